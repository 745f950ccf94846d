// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The physics the document adds: its own booking of the thrust phase must fly
// the model's flight, and its fall law inverted must give back the apex.
#include <gtest/gtest.h>

#include "doc/flugmappe_physics.h"
#include "doc/rocket_runs.h"
#include "model/fields.h"

namespace {

using df::doc::RocketRun;

struct Rocket {
    const char* name;
    df::InputField field;
    const char* text;
};

const Rocket kRockets[] = {
    {"default", df::InputField::Pressure, "6,0"},
    {"1 bar", df::InputField::Pressure, "1,0"},
    {"narrow nozzle", df::InputField::NozzleDiameter, "1,0"},
    {"heavy", df::InputField::Mass, "600"},
};

// The booking walks the equations the document prints; the burnout it reaches
// must be the model's, and the energy it books must add up to what the air gave.
TEST(DocPhysics, BookingFliesTheModelsThrustPhaseAndClosesItsBudget) {
    for (const Rocket& rocket : kRockets) {
        const RocketRun run = df::doc::Vary(rocket.field, {rocket.text}).front();
        const df::doc::ThrustBook book = df::doc::BookThrust(run.params, run.results.OptimalFill);
        EXPECT_NEAR(book.burnoutVelocity, run.results.BurnoutVelocity,
                    1e-5 * run.results.BurnoutVelocity)
            << rocket.name;
        EXPECT_NEAR(book.burnoutTime, run.results.BurnoutTime, 1e-5 * run.results.BurnoutTime)
            << rocket.name;
        EXPECT_NEAR(book.burnoutHeight, run.results.BurnoutHeight, 1e-4 * run.results.BurnoutHeight)
            << rocket.name;
        const double booked = book.rocketKinetic + book.rocketPotential + book.waterKinetic +
                              book.waterPotential + book.dragWork;
        EXPECT_NEAR(booked, book.released, 0.01 * book.released) << rocket.name;
    }
}

TEST(DocPhysics, FallTimeGivesBackTheApex) {
    for (const Rocket& rocket : kRockets) {
        const RocketRun run = df::doc::Vary(rocket.field, {rocket.text}).front();
        const auto& r = run.results;
        const double fall = double(r.PhaseEndTime[3]) - r.PhaseEndTime[2];
        EXPECT_NEAR(df::doc::HeightFromFallTime(fall, r.TerminalVelocity), r.MaxHeight,
                    1e-4 * r.MaxHeight)
            << rocket.name;
    }
}

// With the right gas law the air mass grows by the ambient pressure's share,
// and the bottle with air alone gives a big start thrust but a small impulse.
TEST(DocPhysics, GasLawsAndAirAlone) {
    const RocketRun run = df::doc::RunRocket(df::DefaultInputTexts());
    const double water = run.results.OptimalFill;
    const df::doc::GasLaws gas = df::doc::CompareGasLaws(run.params, water);
    const double absolute = run.params.Overpressure + df::doc::kAmbientPressure;
    EXPECT_NEAR(gas.airMassAbsolute / gas.airMassModel,
                absolute / run.params.Overpressure * 285 / 287, 1e-12);
    EXPECT_LT(gas.burnoutPressureRight, gas.burnoutPressureModel);
    EXPECT_NEAR(gas.burnoutPressureRight + df::doc::kAmbientPressure,
                absolute * gas.burnoutPressureModel / run.params.Overpressure, 1e-6);
    const df::doc::AirOnly air = df::doc::AirAlone(run.params);
    const df::doc::ThrustBook book = df::doc::BookThrust(run.params, water);
    EXPECT_GT(air.startThrust, 250) << air.startThrust;
    EXPECT_LT(air.startThrust, 350) << air.startThrust;
    EXPECT_LT(air.impulse, 0.25 * book.impulse) << air.impulse << " " << book.impulse;
    // The impulse lies between the expelled mass times the lowest and the
    // highest exhaust velocity of a choked nozzle (sound speed at launch, about 343 m/s).
    EXPECT_GT(air.impulse, air.airMass * 150) << air.impulse;
    EXPECT_LT(air.impulse, air.airMass * 500) << air.impulse;
}

} // namespace
