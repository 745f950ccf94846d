// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/simulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "model/all_cores.h"
#include "model/flight_laws.h"
#include "platform/checked.h"

namespace df {

namespace {

// Every expression is evaluated in the 80-bit format and rounded once where it
// is stored: 64-bit for the working values, 32-bit for the results.
using Extended = long double;

constexpr Extended kGravity = 9.81L; // m/s^2
// Adiabatic exponent of air minus 1, formed as the difference: one unit in the
// last place below 0.4L.
constexpr Extended kKappaMinus1 = 1.4L - 1;
constexpr Extended kLaunchTemperature = 293; // K
constexpr Extended kHeatCapacity = 720;      // J/(kg K), of air at constant volume
constexpr Extended kAirMassDivisor = 83505;  // J/kg = 285 J/(kg K) * 293 K
constexpr Extended kWaterDensity = 1000;     // kg/m^3
constexpr std::int32_t kSlicesPerFill = 1000;
constexpr std::int32_t kSweepDivisor = 200; // sweep step i fills i / 200 of the bottle

constexpr Extended Ext(double value) {
    return value;
}

// b^y for 0 < b and a non-integral y.
Extended Power(Extended base, Extended exponent) {
    return std::exp(exponent * std::log(base));
}

// Inverse hyperbolic cosine for y >= 1.
double Arcosh(double y) {
    const Extended ey = y;
    return ToDouble(std::log(ey + (ey + 1) * std::sqrt((ey - 1) / (ey + 1))));
}

// Below this, the arguments of the closed forms (the squared velocity ratio,
// g * MaxHeight / TerminalVelocity^2) lose more digits in 1 + x than a 32-bit
// result can hide: a drag so small that the flight is almost the drag-free one.
// There the forms are written in log1p and expm1, which keep their digits; above
// it the ordinary forms stay, so that every rocket with real drag keeps its bits.
constexpr Extended kLittleDrag = 0x1p-20L;

// Height, m, that the empty rocket gains coasting up from the burnout velocity
// ratio * TerminalVelocity to its apex.
Extended CoastHeight(double ratio, const TRocketParameters& params) {
    const Extended square = Ext(ratio) * ratio;
    return (square < kLittleDrag ? std::log1p(square) : std::log(square + 1)) *
           (Extended{params.EmptyMass} / (2 * Extended{params.DragFactor}));
}

// A store into a working value without the flag check: the fast evaluation of
// a fill tests the flags once at its end.
double Rounded(Extended x) {
    return ToDoubleUnchecked(x);
}

// Makes the compiler read `value` from its 64-bit home at the next use instead
// of keeping an 80-bit copy, which it would spill and reload in 80 bits: on
// x87 those two take several times as long as a 64-bit load.
void ReadAfresh(double& value) {
    asm("" : "+m"(value));
}

// The values a fill starts from, each stored through Store.
struct FillStart {
    double water;       // m^3, filled in at launch
    Extended launchAir; // m^3, air volume at launch
    double airMass;     // kg, of the enclosed air at launch
    double mass;        // kg, take-off mass
    double sliceVolume; // m^3, of water per slice
    double sliceMass;   // kg, of water per slice
    SliceRange slices;
};

// The fill of a sweep step, or a chosen one off the grid.
struct FillChoice {
    std::int32_t step = 0; // sweep step, 0 for a fill off the grid
    double water = 0;      // m^3, the fill off the grid

    // m^3; a sweep step's fill is formed here, so that its store comes after
    // the flags of the evaluation were cleared.
    template <double (*Store)(Extended)> double Water(const TRocketParameters& params) const {
        return step != 0 ? Store(step * Extended{params.Volume} / kSweepDivisor) : water;
    }
};

template <double (*Store)(Extended)>
FillStart StartFill(const TRocketParameters& params, const FillChoice& choice) {
    const Extended volume = params.Volume; // m^3
    FillStart fill{};
    fill.water = choice.Water<Store>(params);
    fill.launchAir = volume - fill.water;
    fill.airMass = Store(fill.launchAir * params.Overpressure / kAirMassDivisor);
    fill.mass = Store(kWaterDensity * fill.water + params.EmptyMass);
    fill.sliceVolume = Store(Ext(fill.water) / kSlicesPerFill);
    fill.sliceMass = Store(kWaterDensity * fill.sliceVolume);
    fill.slices = SliceBounds(params.Volume, fill.water, fill.sliceVolume);
    return fill;
}

// The air volume once slice j has left the bottle, m^3: j * sliceVolume before
// and after its store.
struct SliceAir {
    std::int32_t j;
    Extended exact;
    double stored;
};

// The two powers of a slice as exp(y ln b), the evaluation of record.
class PowerExpansion {
public:
    explicit PowerExpansion(const FillStart& fill)
        : launchAir_(fill.launchAir), sliceVolume_(fill.sliceVolume) {}

    // K, after expanding adiabatically from the launch air volume to air.stored.
    Extended Temperature(const SliceAir& air) const {
        return kLaunchTemperature * Power(launchAir_ / air.stored, kKappaMinus1);
    }
    // (1 - sliceVolume / air)^-0.4 - 1, no unit: times the internal energy of
    // the air, what the air gives up in expanding by the slice.
    Extended EnergyShare(const SliceAir& air) const {
        return Power(1 - sliceVolume_ / Ext(air.stored), -kKappaMinus1) - 1;
    }

private:
    Extended launchAir_;
    double sliceVolume_;
};

// An extended value kept as the sum of two doubles: loads faster than 80 bits.
struct SplitExtended {
    double high;
    double low;

    static SplitExtended Of(Extended x) {
        const double high = static_cast<double>(x);
        return {high, static_cast<double>(x - high)}; // x - high is exact and fits
    }
    Extended Joined() const { return Ext(high) + low; }
};

// Per slice number j, the powers of the slice's two bases (launch air / air
// and 1 - sliceVolume / air) in the shape they take when the air volume is
// exactly j * sliceVolume, built once per process. The slice numbers of any
// sweep lie within about 112 and 20000: the quotients of SliceBounds are
// 200000 / i - 1000 and 200000 / i up to rounding.
class SliceTable {
public:
    static constexpr std::int32_t kFirst = 100;
    static constexpr std::int32_t kLast = 20100;

    struct Entry {
        SplitExtended jPower;  // j^-0.4
        SplitExtended inverse; // 1 / j; base = 1 - inverse, rounded
        SplitExtended gain;    // base^-0.4 - 1
        double gainSlope;      // d gain / d base
    };

    static const SliceTable& Instance() {
        static const SliceTable table;
        return table;
    }

    bool Covers(const SliceRange& slices) const {
        return slices.first >= kFirst && slices.last <= kLast;
    }
    const Entry& operator[](std::int32_t j) const {
        return entries_[static_cast<std::size_t>(j - kFirst)];
    }

private:
    std::vector<Entry> entries_;

    SliceTable() : entries_(static_cast<std::size_t>(kLast - kFirst + 1)) {
        for (std::int32_t j = kFirst; j <= kLast; ++j) {
            const Extended slice = j;
            const Extended inverse = 1 / slice;
            const Extended base = 1 - inverse;
            entries_[static_cast<std::size_t>(j - kFirst)] = {
                SplitExtended::Of(Power(slice, -kKappaMinus1)),
                SplitExtended::Of(inverse),
                SplitExtended::Of(std::expm1(-kKappaMinus1 * std::log1p(-inverse))),
                static_cast<double>(-kKappaMinus1 * Power(base, -kKappaMinus1 - 1)),
            };
        }
    }
};

// The two powers of a slice from the table and one power per fill. The stored
// air volume falls short of j * sliceVolume by a relative amount of the order of
// 1e-16, which enters to first order. The energy share follows the evaluation
// of record through its two roundings that matter: of the base 1 - sliceVolume
// / air, and of the power near 1 before 1 is taken off. So the slice's
// temperature and exhaust velocity come out as that evaluation stores them in
// all but about one slice in 1500, and then one unit in the last place apart.
class TabledExpansion {
public:
    TabledExpansion(const FillStart& fill, const SliceTable& table)
        : table_(table),
          temperatureScale_(SplitExtended::Of(
              kLaunchTemperature * Power(fill.launchAir / fill.sliceVolume, kKappaMinus1))),
          inverseSlice_(Rounded(1 / Ext(fill.sliceVolume))) {}

    Extended Temperature(const SliceAir& air) const {
        // Joined afresh each time: a joined copy kept for the whole fill costs more.
        SplitExtended scale = temperatureScale_;
        ReadAfresh(scale.high);
        ReadAfresh(scale.low);
        const Extended scaled = scale.Joined() * table_[air.j].jPower.Joined();
        return scaled + scaled * (kKappaMinus1Short * Shortfall(air));
    }
    Extended EnergyShare(const SliceAir& air) const {
        const SliceTable::Entry& e = table_[air.j];
        const Extended inverse = e.inverse.Joined();
        // 1 - sliceVolume / air, rounded as the evaluation of record rounds it.
        const Extended base = 1 - (inverse + e.inverse.high * Shortfall(air));
        return (1 + (e.gain.Joined() + e.gainSlope * (base - (1 - inverse)))) - 1;
    }

private:
    const SliceTable& table_;
    SplitExtended temperatureScale_; // K, 293 * (launch air / sliceVolume)^0.4
    // Precise enough for a correction of the order of 1e-16.
    static constexpr double kKappaMinus1Short = 0.4;
    double inverseSlice_; // 1/m^3

    // (exact - stored) / exact, no unit.
    double Shortfall(const SliceAir& air) const {
        return Rounded(air.exact - air.stored) * inverseSlice_ * table_[air.j].inverse.high;
    }
};

// Integrates the thrust phase of a fill slice by slice, storing through Store.
template <double (*Store)(Extended), typename Expansion>
FillOutcome ThrustPhase(const TRocketParameters& params, const FillStart& fill,
                        const Expansion& expansion) {
    double sliceVolume = fill.sliceVolume;   // m^3
    const double sliceMass = fill.sliceMass; // kg
    double airMass = fill.airMass;           // kg
    double mass = fill.mass;                 // kg
    double time = 0;                         // s
    double height = 0;                       // m
    double velocity = 0;                     // m/s, upwards
    for (std::int32_t j = fill.slices.first; j <= fill.slices.last; ++j) {
        // Each slice loads these from their 64-bit homes; see ReadAfresh.
        ReadAfresh(sliceVolume);
        ReadAfresh(airMass);
        ReadAfresh(velocity);
        const Extended exactAir = Ext(j) * sliceVolume;
        const SliceAir air{j, exactAir, Store(exactAir)}; // m^3, once the slice has left
        mass = Store(Ext(mass) - sliceMass);
        const double temperature = Store(expansion.Temperature(air)); // K
        // All the internal energy that the air gives up in expanding by the slice
        // becomes kinetic energy of the slice.
        const double exhaust = Store(std::sqrt( // m/s
            expansion.EnergyShare(air) * (((2 * Ext(airMass)) * kHeatCapacity) * temperature) /
            sliceMass));
        const double duration = // s, for the slice to leave through the nozzle
            Store(Divide(sliceVolume, Extended{params.NozzleArea} * exhaust));
        time = Store(Ext(time) + duration);
        const double thrust = Store((Ext(sliceMass) * exhaust) / duration); // N
        // Drag acts with the velocity at the start of the slice, on the mass after it.
        const Extended acceleration = // m/s^2, upwards
            ((thrust / Ext(mass)) - kGravity) -
            ((Ext(velocity) * velocity) * params.DragFactor) / mass;
        double next = Store(acceleration * duration + velocity); // m/s, at the end of the slice
        // A rocket too heavy to rise stays on the ground; one that has slowed to 0
        // keeps its height.
        if (!(next >= 0)) {
            next = 0;
        }
        height = Store(((Ext(next) + velocity) / 2) * duration + height);
        velocity = next;
    }
    return {fill.water, time, height, velocity};
}

// The fill with every store checked, as the error it raises and the values it
// leaves are defined.
FillOutcome CheckedThrustPhase(const TRocketParameters& params, const FillChoice& choice) {
    const FillStart fill = StartFill<ToDouble>(params, choice);
    return ThrustPhase<ToDouble>(params, fill, PowerExpansion(fill));
}

// The fill by the table, the flags tested once at its end. Nothing when a flag
// or an error came up or the slices lie beyond the table: that fill must run
// again checked, to raise its error at the same store.
std::optional<FillOutcome> FastThrustPhase(const TRocketParameters& params,
                                           const FillChoice& choice, const SliceTable& table) {
    ClearFpuFlags();
    try {
        const FillStart fill = StartFill<Rounded>(params, choice);
        if (!table.Covers(fill.slices)) {
            return std::nullopt;
        }
        const FillOutcome outcome =
            ThrustPhase<Rounded>(params, fill, TabledExpansion(fill, table));
        if (FpuErrorPending()) {
            return std::nullopt;
        }
        return outcome;
    } catch (const Error&) {
        return std::nullopt;
    }
}

using FastFills = std::array<std::optional<FillOutcome>, kSweepLastIndex + 1>;

// The fast fills of the whole sweep on all cores.
void IntegrateFills(const TRocketParameters& params, FastFills& fills) {
    const SliceTable& table = SliceTable::Instance();
    ForEachOnAllCores(kSweepLastIndex + 1, [&](int n) {
        fills[static_cast<std::size_t>(n)] =
            FastThrustPhase(params, {.step = n + kSweepFirstStep}, table);
    });
}

// The fill that the fast evaluation gave, else the checked one. Flags of a fill
// that failed fast belong to no store of ours: they must be cleared before.
FillOutcome Outcome(const TRocketParameters& params, const FillChoice& choice,
                    const std::optional<FillOutcome>& fast) {
    return fast ? *fast : CheckedThrustPhase(params, choice);
}

// The sweep step whose fill `water` (m^3) is, within the 2^-22 relative that
// the 32-bit rounding of a bottle volume and a fill entered as texts can move
// it; grid fills lie at least 1/180 apart. 0 for a fill off the grid.
std::int32_t GridStep(float volume, double water) {
    const Extended bottle = volume; // m^3
    const Extended nearest = std::round(water * Extended{kSweepDivisor} / bottle);
    if (!(nearest >= kSweepFirstStep && nearest <= kSweepFirstStep + kSweepLastIndex)) {
        return 0;
    }
    const auto step = static_cast<std::int32_t>(nearest);
    const Extended gridWater = step * bottle / kSweepDivisor;
    return std::fabs(water - gridWater) <= gridWater * 0x1p-22L ? step : 0;
}

// The fill's burnout values, whatever they are.
void MakeBest(const FillOutcome& fill, TFlightResults& results) {
    results.BurnoutVelocity = ToSingle(fill.velocity);
    results.BurnoutHeight = ToSingle(fill.height);
    results.BurnoutTime = ToSingle(fill.time);
    results.OptimalFill = ToSingle(fill.water);
}

} // namespace

SliceRange SliceBounds(float volume, double water, double sliceVolume) {
    const Extended bottle = volume;
    return {AddChecked<std::int32_t>(Round32((bottle - water) / sliceVolume), 1),
            Round32(bottle / sliceVolume)};
}

void KeepIfBest(const FillOutcome& fill, TFlightResults& results) {
    if (fill.velocity > results.BurnoutVelocity) {
        MakeBest(fill, results);
    }
}

void StartSweep(const TRocketParameters& params, TFlightResults& results) {
    results.TerminalVelocity =
        ToSingle(std::sqrt(Divide(kGravity * params.EmptyMass, params.DragFactor)));
    results.BurnoutVelocity = 0;
    results.BurnoutHeight = 0;
}

void StoreFill(const TRocketParameters& params, int index, const FillOutcome& fill,
               TFlightResults& results) {
    const double ratio = ToDouble(Ext(fill.velocity) / results.TerminalVelocity);
    results.ApexHeights[index] = ToSingle(CoastHeight(ratio, params) + fill.height);
    results.BurnoutVelocities[index] = ToSingle(fill.velocity);
    KeepIfBest(fill, results);
}

void CoastAndFall(const TRocketParameters& params, TFlightResults& results) {
    const Extended terminal = results.TerminalVelocity; // m/s
    results.PhaseEndTime[1] = results.BurnoutTime;
    const double ratio = ToDouble(Extended{results.BurnoutVelocity} / terminal);
    results.PhaseEndTime[2] =
        ToSingle(std::atan(Ext(ratio)) * (terminal / kGravity) + results.BurnoutTime);
    results.MaxHeight = ToSingle(CoastHeight(ratio, params) + results.BurnoutHeight);
    // g * MaxHeight / TerminalVelocity^2, no unit, >= 0: sets the fall.
    const Extended fallExponent = (kGravity / (terminal * terminal)) * results.MaxHeight;
    if (fallExponent < kLittleDrag && fallExponent > 0) {
        // acosh(e^x) = ln(1 + (e^x - 1) + sqrt(e^2x - 1)) and tanh(acosh(e^x)) =
        // sqrt(1 - e^-2x), in expm1: sqrt(2x) and its time as x -> 0.
        results.PhaseEndTime[3] = ToSingle(
            std::log1p(std::expm1(fallExponent) + std::sqrt(std::expm1(2 * fallExponent))) *
                (terminal / kGravity) +
            results.PhaseEndTime[2]);
        results.ImpactVelocity = ToSingle(std::sqrt(-std::expm1(-2 * fallExponent)) * -terminal);
        return;
    }
    const double fallFactor = ToDouble(std::exp(fallExponent)); // e^x, no unit, >= 1
    results.PhaseEndTime[3] =
        ToSingle(Arcosh(fallFactor) * (terminal / kGravity) + results.PhaseEndTime[2]);
    // Negative (downwards); -0 when the rocket never left the ground.
    results.ImpactVelocity =
        ToSingle(std::sqrt(1 - 1 / (Ext(fallFactor) * fallFactor)) * -terminal);
}

void Simulate(const TRocketParameters& params, TFlightResults& results) {
    Simulate(params, SweepGoal{}, results);
}

void Simulate(const TRocketParameters& params, const SweepGoal& goal, TFlightResults& results) {
    ClearFpuFlags();
    StartSweep(params, results);
    FastFills fills;
    IntegrateFills(params, fills);
    ClearFpuFlags();
    // The velocity's best starts at 0, as KeepIfBest's: a sweep that never lifts
    // off keeps the best fill it had.
    double bestScore =
        goal.criterion == Criterion::Velocity ? 0 : -std::numeric_limits<double>::infinity();
    std::optional<FillOutcome> best;
    for (int n = 0; n <= kSweepLastIndex; ++n) {
        const FillOutcome fill =
            Outcome(params, {.step = n + kSweepFirstStep}, fills[static_cast<std::size_t>(n)]);
        StoreFill(params, n, fill, results);
        if (!goal.Eligible(fill.water)) {
            continue;
        }
        double score = fill.velocity; // m/s
        if (goal.criterion == Criterion::Height) {
            score = results.ApexHeights[n]; // m
        } else if (goal.criterion == Criterion::FlightTime) {
            score = FlyUnpowered(params.EmptyMass, params.DragFactor,
                                 {fill.time, fill.height, fill.velocity}, goal.parachute)
                        .landingTime; // s
        }
        if (score > bestScore) {
            bestScore = score;
            best = fill;
        }
    }
    if (best) {
        MakeBest(*best, results);
    }
    CoastAndFall(params, results);
}

ChuteFlight FlyAfterBurnout(const TRocketParameters& params, const TFlightResults& results,
                            const Parachute& parachute) {
    return FlyUnpowered(params.EmptyMass, params.DragFactor,
                        {results.BurnoutTime, results.BurnoutHeight, results.BurnoutVelocity},
                        parachute);
}

double HeightAfterBurnout(const TRocketParameters& params, const TFlightResults& results,
                          const Parachute& parachute, double t) {
    if (t <= results.BurnoutTime) {
        return FlightAt(results, static_cast<float>(t)).height;
    }
    return UnpoweredAt(params.EmptyMass, params.DragFactor,
                       {results.BurnoutTime, results.BurnoutHeight, results.BurnoutVelocity},
                       parachute, t)
        .height;
}

void SimulateFill(const TRocketParameters& params, double water, TFlightResults& results) {
    ClearFpuFlags();
    StartSweep(params, results);
    // A grid fill goes the sweep's road to the bit: formed from its step, fast or checked.
    const FillChoice choice{.step = GridStep(params.Volume, water), .water = water};
    const std::optional<FillOutcome> fast = FastThrustPhase(params, choice, SliceTable::Instance());
    ClearFpuFlags();
    MakeBest(Outcome(params, choice, fast), results);
    CoastAndFall(params, results);
}

bool LiftsOff(const TRocketParameters& params) {
    // Neither raises nor leaves flags: a rocket whose slices cannot be computed does not fly.
    const FpuFlagsKeeper keeper;
    for (std::int32_t step = kSweepFirstStep; step <= kSweepFirstStep + kSweepLastIndex; ++step) {
        try {
            FillStart fill = StartFill<Rounded>(params, {.step = step});
            fill.slices.last = std::min(fill.slices.last, fill.slices.first); // the first slice
            if (ThrustPhase<Rounded>(params, fill, PowerExpansion(fill)).velocity > 0) {
                return true;
            }
        } catch (const Error&) {
            // No slice of this fill can be numbered: it stays on the ground.
        }
    }
    return false;
}

} // namespace df
