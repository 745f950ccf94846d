// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The values behind the two charts as CSV that a German spreadsheet opens as
// it stands: UTF-8 with a byte order mark, semicolons between the columns,
// decimal commas, CRLF line ends, a header row with the units.
#pragma once

#include <string>
#include <vector>

#include "model/extended_model.h"
#include "model/flight_laws.h"
#include "model/records.h"

namespace df {

// Shortest text that reads back as the same 32-bit float, with the decimal
// comma ("0,7425", "-22,00548", "1,5E-07").
std::string CsvNumber(float value);
// The same for a double.
std::string CsvNumber(double value);

// The start of every table (the byte order mark), and one row of cells.
std::string CsvStart();
void AppendCsvRow(std::string& out, const std::vector<std::string>& cells);

// m^3, the water of the sweep entry of array index `index`: (index + 10) / 200
// of the bottle volume `volume` (m^3), from 5 % to 90 %.
long double SweepWater(int index, float volume);

// The fill sweep: one row per sweep step with the water (l), the apex height
// (m) and the burnout velocity (m/s); `volume` is the bottle volume in m^3.
std::string SweepCsv(const TFlightResults& results, float volume);

// The flight in `steps` equal time steps from launch to landing: time (s),
// height (m), velocity (m/s, positive upwards) and the phase's name. Raises
// what the flight laws raise (a rocket that never lifted off has none).
// With `phaseEnds` the exact burnout, apex and landing stand among the steps
// as rows of their own, in time order, each time once.
std::string FlightCsv(const TFlightResults& results, int steps, bool phaseEnds = false);
// The rows of FlightCsv with `phaseEnds`.
std::vector<FlightPoint> FlightTableWithEnds(const TFlightResults& results, int steps);

// The fuller model's sweep, as SweepCsv (water in l from its m^3).
std::string ExtendedSweepCsv(const ExtendedResults& results);

// The fuller model's flight as FlightCsv with its phase ends, and the instant
// of its top velocity, among the steps; its phases by name ("Startrohr",
// "Wasser", "Luftstoß", "Steigflug", "Fall").
std::string ExtendedFlightCsv(const ExtendedFlight& flight, int steps);

// Names of the phases 1 to 3 as the tables write them.
const char* PhaseName(int phase);

} // namespace df
