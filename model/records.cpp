// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/records.h"

namespace df {

TRocketParameters RocketParameters;
TFlightResults FlightResults;

} // namespace df
