// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// As cw -> 0 both models approach the drag-free flight from their own burnout
// state: apex h_b + v_b^2 / (2 g), the fall from it in sqrt(2 H / g) at
// sqrt(2 g H), and their flight curves the parabola.
#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "model/comparison.h"
#include "model/flight_laws.h"

namespace df {
namespace {

constexpr double kGravity = 9.81; // m/s^2

double Relative(double value, double reference) {
    return std::fabs(value - reference) / std::fabs(reference);
}

// The flight of one model as the drag-free limit needs it.
struct Flight {
    double burnoutTime, burnoutHeight, burnoutVelocity; // s, m, m/s
    double apexTime, maxHeight, landingTime, impact;    // s, m, s, m/s
    // Height (m) at time t (s), by the model's own flight curve.
    double (*height)(const ModelFlights&, double);
};

Flight Basic(const ModelFlights& f) {
    const TFlightResults& r = f.basic;
    return {r.BurnoutTime,
            r.BurnoutHeight,
            r.BurnoutVelocity,
            r.PhaseEndTime[2],
            r.MaxHeight,
            r.PhaseEndTime[3],
            r.ImpactVelocity,
            [](const ModelFlights& g, double t) -> double {
                return FlightAt(g.basic, static_cast<float>(t)).height;
            }};
}

Flight Extended(const ModelFlights& f) {
    const ExtendedFlight& e = f.extended.flight;
    return {
        e.burnoutTime,
        e.burnoutHeight,
        e.burnoutVelocity,
        e.apexTime,
        e.maxHeight,
        e.landingTime,
        e.impactVelocity,
        [](const ModelFlights& g, double t) -> double { return g.extended.flight.At(t).height; }};
}

TEST(VanishingDrag, BothModelsApproachTheDragFreeFlightMonotonically) {
    const struct {
        const char* cw;
        std::optional<double> relative; // of the drag-free values, at most; none: only below it
    } cases[] = {{"1", {}},
                 {"0,01", {}},
                 {"1E-4", 1e-3},
                 // Either side of where the basic model's forms change (cw about 5E-7 here).
                 {"1E-6", 1e-5},
                 {"1E-7", 1e-6},
                 {"1E-8", 1e-6},
                 {"1E-12", 1e-6},
                 {"1E-16", 1e-6},
                 {"1E-19", 1e-6},
                 {"1E-20", 1e-6}};
    const struct {
        const char* name;
        Flight (*of)(const ModelFlights&);
        double rounding; // relative, of the model's stored results
    } models[] = {{"Grundmodell", Basic, 3e-7}, {"erweitertes Modell", Extended, 1e-9}};
    for (const char* fill : {"0,1", "0,75"}) {
        for (const auto& model : models) {
            double lower = 0;   // m, the apex with the larger cw before
            double earlier = 0; // s, the landing with the larger cw before
            for (const auto& c : cases) {
                RocketTexts texts{DefaultInputTexts(), DefaultExtraTexts()};
                texts.six[Index(InputField::Cw)] = c.cw;
                texts.extra[Index(ExtraField::Fill)] = fill;
                const auto flown = FlyBothModels(texts);
                ASSERT_TRUE(std::holds_alternative<ModelFlights>(flown)) << c.cw;
                const ModelFlights& flights = std::get<ModelFlights>(flown);
                const Flight f = model.of(flights);
                const std::string where =
                    std::string(model.name) + ", cw " + c.cw + ", Füllung " + fill + " l";
                const double apex =
                    f.burnoutHeight + f.burnoutVelocity * f.burnoutVelocity / (2 * kGravity); // m
                const double rise = f.burnoutVelocity / kGravity;                             // s
                const double landing = f.burnoutTime + rise + std::sqrt(2 * apex / kGravity); // s
                const double impact = -std::sqrt(2 * kGravity * apex);                        // m/s
                // Drag only takes away: up to the rounding of the stored results.
                const double slack = 1 + model.rounding;
                EXPECT_LE(f.maxHeight, apex * slack) << where << ": " << f.maxHeight << " m";
                EXPECT_LE(f.landingTime, landing * slack) << where << ": " << f.landingTime;
                EXPECT_LE(-f.impact, -impact * slack) << where << ": " << f.impact << " m/s";
                EXPECT_GE(f.maxHeight, lower / slack) << where << ": " << f.maxHeight << " m";
                EXPECT_GE(f.landingTime, earlier / slack) << where << ": " << f.landingTime;
                lower = f.maxHeight;
                earlier = f.landingTime;
                if (!c.relative) {
                    continue;
                }
                const double near = *c.relative;
                EXPECT_LT(Relative(f.maxHeight, apex), near) << where << ": " << f.maxHeight;
                EXPECT_LT(Relative(f.apexTime, f.burnoutTime + rise), near)
                    << where << ": " << f.apexTime << " s";
                EXPECT_LT(Relative(f.landingTime, landing), near) << where << ": " << f.landingTime;
                EXPECT_LT(Relative(f.impact, impact), near) << where << ": " << f.impact;
                // The flight curve: the parabola through the apex, halfway up and halfway down.
                for (const double t : {(f.burnoutTime + f.apexTime) / 2,
                                       f.apexTime + (f.landingTime - f.apexTime) / 2}) {
                    const double parabola =
                        f.maxHeight - kGravity / 2 * (t - f.apexTime) * (t - f.apexTime); // m
                    EXPECT_LT(Relative(f.height(flights, t), parabola), near)
                        << where << ", t " << t << " s: " << f.height(flights, t) << " m";
                }
            }
        }
    }
}

} // namespace
} // namespace df
