// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/trace_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "model/flight_laws.h"
#include "platform/errors.h"

namespace df {
namespace {

// Points of the coarse scan over cw before the golden-section search.
constexpr int kScanPoints = 40;

// The argument and value of the least of `f` within [low; high], by golden
// sections down to a bracket of `width`.
template <typename Function>
std::pair<long double, double> GoldenMinimum(const Function& f, long double low, long double high,
                                             long double width) {
    const long double golden = (std::sqrt(5.0L) - 1) / 2;
    long double a = high - golden * (high - low);
    long double b = low + golden * (high - low);
    double fa = f(a);
    double fb = f(b);
    while (high - low > width) {
        if (fa <= fb) {
            high = b;
            b = a;
            fb = fa;
            a = high - golden * (high - low);
            fa = f(a);
        } else {
            low = a;
            a = b;
            fa = fb;
            b = low + golden * (high - low);
            fb = f(b);
        }
    }
    return fa <= fb ? std::pair{a, fa} : std::pair{b, fb};
}

// The sum of squared height differences (m²) from the earliest launch to the
// end of the trace's flight, the model on the ground before its launch and
// after its landing, least over the launch times between the samples that
// enclose it: at 20 samples a second the launch drawn back from the first
// samples of the rise still misses by a good part of the thrust.
double SquaredMisfit(const MeasuredTrace& trace, double flightTime, const HeightAt& model) {
    const auto misfit = [&](long double launch) {
        double sum = 0;
        for (const TracePoint& point : trace.points) {
            if (point.time >= trace.launchFrom && point.time <= flightTime) {
                const double difference =
                    model(point.time - static_cast<double>(launch)) - point.height;
                sum += difference * difference;
            }
        }
        return sum;
    };
    return GoldenMinimum(misfit, trace.launchFrom, trace.launchTo, 1e-4).second;
}

// The cw within the fit range with the least misfit: a scan on a geometric
// grid, then golden sections between the best point's neighbours.
std::optional<long double> LeastSquaresCw(const std::function<double(long double)>& misfit) {
    const long double ratio = std::pow(kFitMostCw / kFitLeastCw, 1.0L / (kScanPoints - 1));
    int best = -1;
    double bestMisfit = std::numeric_limits<double>::infinity();
    for (int i = 0; i < kScanPoints; ++i) {
        const double value = misfit(kFitLeastCw * std::pow(ratio, static_cast<long double>(i)));
        if (value < bestMisfit) {
            bestMisfit = value;
            best = i;
        }
    }
    if (best < 0) {
        return std::nullopt;
    }
    long double low =
        kFitLeastCw * std::pow(ratio, static_cast<long double>(std::max(best - 1, 0)));
    const long double high =
        kFitLeastCw *
        std::pow(ratio, static_cast<long double>(std::min(best + 1, kScanPoints - 1)));
    const auto [cw, least] = GoldenMinimum(misfit, low, high, 0.2L / kFitCwDecimals);
    if (!std::isfinite(least)) {
        return std::nullopt;
    }
    return std::round(cw * kFitCwDecimals) / kFitCwDecimals;
}

} // namespace

TraceShape ShapeOf(const MeasuredTrace& trace) {
    const auto& points = trace.points;
    const auto apex = std::max_element(
        points.begin(), points.end(),
        [](const TracePoint& a, const TracePoint& b) { return a.height < b.height; });
    TraceShape shape{apex->height, apex->time, points.back().time};
    // The first sample after the apex back within the ground's noise, and the
    // line from the one before it drawn down to the launch level.
    for (auto p = apex; p + 1 != points.end(); ++p) {
        const TracePoint& next = *(p + 1);
        if (next.height <= 3 * trace.noise) {
            shape.flightTime =
                p->time + (next.time - p->time) * p->height / (p->height - next.height);
            break;
        }
    }
    return shape;
}

HeightAt BasicHeightAt(const TFlightResults& results) {
    return [results](double t) {
        const double landing = results.PhaseEndTime[3];
        if (t <= 0 || t >= landing) {
            return 0.0;
        }
        return static_cast<double>(FlightAt(results, static_cast<float>(t)).height);
    };
}

HeightAt ExtendedHeightAt(const ExtendedFlight& flight) {
    auto shared = std::make_shared<const ExtendedFlight>(flight);
    return [shared](double t) {
        if (t <= 0 || t >= shared->landingTime) {
            return 0.0;
        }
        return shared->At(t).height;
    };
}

std::optional<TraceDeviation> DeviationFromTrace(const MeasuredTrace& trace, const HeightAt& model,
                                                 double landing) {
    const double end = std::min(ShapeOf(trace).flightTime, landing);
    TraceDeviation deviation;
    double squares = 0;
    double absolute = 0;
    for (const TracePoint& point : trace.points) {
        if (point.time < 0 || point.time > end) {
            continue;
        }
        const double difference = model(point.time) - point.height;
        squares += difference * difference;
        absolute += std::abs(difference);
        if (std::abs(difference) > std::abs(deviation.largest)) {
            deviation.largest = difference;
        }
        ++deviation.points;
    }
    if (deviation.points == 0) {
        return std::nullopt;
    }
    const auto count = static_cast<double>(deviation.points);
    deviation.rmse = std::sqrt(squares / count);
    deviation.mae = absolute / count;
    return deviation;
}

TraceFit FitBasicToTrace(const RocketTexts& texts, const ModelFlights& flights,
                         const MeasuredTrace& trace, StopToken stop) {
    TraceFit fit;
    if (const std::optional<HeightLaw> own = BasicCurve(flights)) {
        fit.deviation = DeviationFromTrace(trace, own->height, own->landing);
    }
    const double flightTime = ShapeOf(trace).flightTime;
    fit.cw = LeastSquaresCw([&](long double cw) {
        if (stop.stop_requested()) {
            return std::numeric_limits<double>::infinity();
        }
        const std::optional<HeightLaw> curve = BasicCurveAtCw(texts, flights, cw);
        if (!curve) {
            return std::numeric_limits<double>::infinity();
        }
        try {
            return SquaredMisfit(trace, flightTime, curve->height);
        } catch (const Error&) {
            return std::numeric_limits<double>::infinity();
        }
    });
    if (stop.stop_requested()) {
        fit.cw.reset();
    }
    return fit;
}

TraceFit FitExtendedToTrace(const ModelFlights& flights, const MeasuredTrace& trace,
                            StopToken stop) {
    TraceFit fit;
    if (const std::optional<HeightLaw> own = ExtendedCurve(flights)) {
        fit.deviation = DeviationFromTrace(trace, own->height, own->landing);
    }
    const double flightTime = ShapeOf(trace).flightTime;
    fit.cw = LeastSquaresCw([&](long double cw) {
        if (stop.stop_requested()) {
            return std::numeric_limits<double>::infinity();
        }
        const std::optional<HeightLaw> curve = ExtendedCurveAtCw(flights, cw);
        if (!curve) {
            return std::numeric_limits<double>::infinity();
        }
        return SquaredMisfit(trace, flightTime, curve->height);
    });
    if (stop.stop_requested()) {
        fit.cw.reset();
    }
    return fit;
}

} // namespace df
