// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The document's charts, from the runs it reports.
#pragma once

#include "doc/flugmappe_chute.h"
#include "doc/print_chart.h"
#include "doc/rocket_runs.h"
#include "model/extended_model.h"

namespace df::doc {

// Height and velocity of the basic model's flight over time.
PrintChart FlightChartOf(const RocketRun& run);
// Apex height and burnout velocity over the fill, the basic model's sweep.
PrintChart OptimumChartOf(const RocketRun& run);
// Apex height over the fill: basic model, fuller model, fuller model with
// launch tube and nozzle losses.
PrintChart FillsChartOf(const RocketRun& basic, const ExtendedResults& extended,
                        const ExtendedResults& losses);
// Height over time of both models' best fills.
PrintChart ModelsChartOf(const RocketRun& basic, const ExtendedResults& extended);
// The example's trace over time with the basic model at the given and at the
// fitted cw.
PrintChart TraceChartOf(const TraceExample& example);
// The example's residuals over time, model less trace, at both cw.
PrintChart ResidualChartOf(const TraceExample& example);
// Height over time of both models' best fills, without and with the canopy
// of the chapter "Fallschirm und Flugzeit".
PrintChart ChuteChartOf(const ChuteRuns& runs);

} // namespace df::doc
