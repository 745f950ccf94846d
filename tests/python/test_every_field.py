# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every field of results, fits and trajectories against the tool, in both
models and with chosen fills; pickling, process pools and Ctrl-C in a study."""
import _thread
import concurrent.futures
import json
import pickle
import threading
import time

import numpy as np
import pytest

from conftest import OPTIONS, assert_array_same, assert_same, run_tool

# Rockets as field texts: the default, a small low-pressure one, a narrow
# nozzle with little drag, a heavy wide one.
ROCKETS = [
    {},
    {"volume": "1", "mass": "150", "pressure": "3"},
    {"nozzle_diameter": "0,9", "cw": "0,4"},
    {"pressure": "8", "mass": "400", "rocket_diameter": "11"},
]
# Model keywords and the tool's options for them.
MODELS = [
    ({}, []),
    ({"fill": "0,4"}, ["--fill=0,4"]),
    ({"model": "extended"}, ["--model=extended"]),
    ({"model": "extended", "fill": "0,4"}, ["--model=extended", "--fill=0,4"]),
    # The tube's diameter is the tool's default, 2,0 cm.
    ({"model": "extended", "launch_tube_length": 20, "discharge_coefficient": "0,85"},
     ["--model=extended", "--launch-tube-length=20", "--discharge-coefficient=0,85"]),
]
# (A 2-cm tube does not fit the 0,9-cm nozzle: the tool refuses it.)
CASES = [(rocket, *model) for rocket in ROCKETS for model in MODELS
         if not ("launch_tube_length" in model[0] and "nozzle_diameter" in rocket)]

# The module's parameter names and the JSON's, for each model.
PARAMETERS = {
    "basic": [("drag_factor", "DragFactor"), ("volume", "Volume"), ("empty_mass", "EmptyMass"),
              ("nozzle_area", "NozzleArea"), ("overpressure", "Overpressure")],
    "extended": [("volume", "Volume"), ("empty_mass", "EmptyMass"), ("overpressure", "Overpressure"),
                 ("rocket_diameter", "RocketDiameter"), ("nozzle_diameter", "NozzleDiameter"),
                 ("cw", "Cw"), ("launch_tube_length", "TubeLength"),
                 ("launch_tube_diameter", "TubeDiameter"),
                 ("discharge_coefficient", "DischargeCoefficient")],
}
ENERGY = [("air_work", "AirWork"), ("rocket_kinetic", "RocketKinetic"), ("potential", "Potential"),
          ("exhaust", "Exhaust"), ("drag_work", "DragWork"), ("landing_loss", "LandingLoss")]


def tool_report(texts, options):
    status, out, err = run_tool("--json", *options, *(f"{OPTIONS[k]}={v}" for k, v in texts.items()))
    assert status == 0, err
    return json.loads(out, parse_int=float)


def assert_every_field(result, report):
    """Each number of `result` is the tool's, to the last bit; the fall time
    is the total flight time less the ascent time as the tool's text forms it."""
    r = report["results"]
    assert result.model == report["model"]
    for name, key in PARAMETERS[result.model]:
        assert_same(result.parameters[name], report["parameters"][key], f"parameters.{name}")
    assert set(result.parameters) == {name for name, _ in PARAMETERS[result.model]}
    for name, key in [("impact_velocity", "ImpactVelocity"), ("terminal_velocity", "TerminalVelocity"),
                      ("burnout_velocity", "BurnoutVelocity"), ("burnout_height", "BurnoutHeight"),
                      ("burnout_time", "BurnoutTime"), ("optimal_fill", "OptimalFill"),
                      ("max_height", "MaxHeight")]:
        assert_same(getattr(result, name), r[key], name)
    ends = r["PhaseEndTime"]
    ascent, landing = ends[-2], ends[-1]
    assert_same(result.ascent_time, ascent, "ascent_time")
    assert_same(result.flight_time, landing, "flight_time")
    assert_same(result.fall_time, landing - ascent, "fall_time")
    if result.model == "extended":
        for phase, end in zip(result.phases, r["Phases"], strict=True):
            assert phase.name == end["Name"]
            for name, key in [("end_time", "EndTime"), ("end_height", "EndHeight"),
                              ("end_velocity", "EndVelocity")]:
                assert_same(getattr(phase, name), end[key], f"{phase.name}.{name}")
        for name, key in ENERGY:
            assert_same(result.energy[name], r["Energy"][key], f"energy.{name}")
    else:
        ends_by_phase = [(ends[0], r["BurnoutHeight"], r["BurnoutVelocity"]),
                         (ends[1], r["MaxHeight"], 0.0), (ends[2], 0.0, r["ImpactVelocity"])]
        for phase, (end, height, velocity) in zip(result.phases, ends_by_phase, strict=True):
            assert_same(phase.end_time, end, f"{phase.name}.end_time")
            assert_same(phase.end_height, height, f"{phase.name}.end_height")
            assert_same(phase.end_velocity, velocity, f"{phase.name}.end_velocity")
        assert result.energy is None
    for name, key in [("apex_heights", "ApexHeights"), ("burnout_velocities", "BurnoutVelocities"),
                      ("sweep_water", "SweepWater")]:
        if key in r:
            assert_array_same(getattr(result, name), r[key], name)
    assert list(result.texts) == report["texts"]


@pytest.mark.parametrize("texts, keywords, options", CASES,
                         ids=[f"{t}-{k}" for t, k, _ in CASES])
def test_every_field_equals_the_tools_json(druckflieger, texts, keywords, options):
    assert_every_field(druckflieger.simulate(**keywords, **texts), tool_report(texts, options))


def tool_trajectory(options):
    status, out, err = run_tool("--trajectory-csv=-", *options)
    assert status == 0, err
    rows = [line.split(";") for line in out.lstrip("\ufeff").splitlines()[1:]]
    return [[float(cell.replace(",", ".")) for cell in row[:3]] + [row[3]] for row in rows]


@pytest.mark.parametrize("texts, keywords, options",
                         [c for c in CASES if "fill" not in c[1] or "model" in c[1]],
                         ids=[f"{t}-{k}" for t, k, _ in CASES if "fill" not in k or "model" in k])
def test_the_trajectory_is_the_tools_csv_and_its_phase_ends_the_results(druckflieger, texts,
                                                                         keywords, options):
    result = druckflieger.simulate(**keywords, **texts)
    trajectory = result.trajectory()
    expected = tool_trajectory([*options, *(f"{OPTIONS[k]}={v}" for k, v in texts.items())])
    actual = [list(row) for row in zip(trajectory.time.tolist(), trajectory.height.tolist(),
                                       trajectory.velocity.tolist(), trajectory.phase.tolist())]
    assert len(actual) == len(expected)
    for n, (a, e) in enumerate(zip(actual, expected)):
        assert a[3] == e[3] and all(trajectory.time.dtype.type(x) == trajectory.time.dtype.type(y)
                                    for x, y in zip(a[:3], e[:3])), f"row {n}: {a}, the tool: {e}"
    # The phase ends are the results themselves, not the flight laws re-evaluated there.
    value = trajectory.time.dtype.type
    for phase in result.phases:
        at = np.flatnonzero(trajectory.time == value(phase.end_time))
        assert at.size, f"no sample at the end of {phase.name}"
        row = (trajectory.height[at[0]], trajectory.velocity[at[0]])
        expected = (value(phase.end_height), value(phase.end_velocity))
        assert row == expected, f"{phase.name}: {row}, the results: {expected}"
    burnout = np.flatnonzero(trajectory.time == value(result.burnout_time))[0]
    assert trajectory.velocity[burnout] == value(result.burnout_velocity)


# The burnout row of rockets where the flight laws at the burnout time miss
# the burnout velocity by a float32 unit.
@pytest.mark.parametrize("pressure", ["2", "3,5", "5", "7"])
@pytest.mark.parametrize("nozzle", ["0,6", "1,5", "2,2"])
def test_the_burnout_row_is_the_burnout_velocity(druckflieger, pressure, nozzle):
    result = druckflieger.simulate(pressure=pressure, nozzle_diameter=nozzle)
    t = result.trajectory(points=10)
    burnout = np.flatnonzero(t.time == np.float32(result.burnout_time))[0]
    assert (t.height[burnout], t.velocity[burnout]) == (np.float32(result.burnout_height),
                                                        np.float32(result.burnout_velocity))


# seconds given to fit_cw, the tool's option, the model keywords and options
FITS = [
    ([5, "5,2", 5.4], "5;5,2 5,4", {}, []),
    ("4,9; 5,3", "4,9;5,3:0,2", {"uncertainty": "0,2"}, []),
    ((5.5, 5.7), "5,5 5,7", {"model": "extended"}, ["--model=extended"]),
    ([5.8], "5,8", {"model": "extended", "fill": "0,5", "launch_tube_length": 10},
     ["--model=extended", "--fill=0,5", "--launch-tube-length=10"]),
    (np.array([4.2, 4.4]), "4,2;4,4", {"fill": "0,5"}, ["--fill=0,5"]),
]


@pytest.mark.parametrize("seconds, option, keywords, options", FITS, ids=[f[1] for f in FITS])
def test_a_fit_of_several_times_equals_the_tools_stopwatch(druckflieger, seconds, option, keywords,
                                                           options):
    fit = druckflieger.fit_cw(seconds, **keywords)
    report = tool_report({}, [f"--measured-flight-time={option}", *options])
    assert (fit.cw_text, list(fit.cw_range_texts)) == (report["cw"], report["cwRange"])
    assert_every_field(fit.result, report)
    times = [float(str(t).replace(",", ".")) for t in option.split(":")[0].replace(";", " ").split()]
    assert fit.measured_flight_time == pytest.approx(sum(times) / len(times), rel=1e-15)
    # The range as the tool prints it before its results.
    status, out, err = run_tool(f"--measured-flight-time={option}", *options)
    assert status == 0, err
    line = f"cw-Bereich {fit.uncertainty_text}\t{fit.cw_range_texts[0]} bis {fit.cw_range_texts[1]}"
    assert out.splitlines()[1] == line


# Objects as a process pool returns them: each field after a pickle round trip.
def pickled(value):
    return pickle.loads(pickle.dumps(value))


@pytest.mark.parametrize("keywords", [{}, {"fill": 0.5}, {"model": "extended", "launch_tube_length": 20}])
def test_a_result_pickles_with_every_field(druckflieger, keywords):
    result = druckflieger.simulate(pressure="4,5", **keywords)
    again = pickled(result)
    report = tool_report({"pressure": "4,5"}, [{"fill": "--fill=0,5"}.get(k, f"--{k.replace('_', '-')}={v}")
                                                for k, v in keywords.items()])
    assert_every_field(again, report)
    assert [pickled(p).end_velocity for p in result.phases] == [p.end_velocity for p in result.phases]
    assert np.array_equal(again.trajectory().velocity, result.trajectory().velocity)


def test_fits_studies_and_errors_pickle(druckflieger):
    fit = druckflieger.fit_cw([5, 5.2])
    again = pickled(fit)
    assert (again.cw, again.cw_text, again.cw_range, again.cw_range_texts, again.measured_flight_time,
            again.uncertainty_text) == (fit.cw, fit.cw_text, fit.cw_range, fit.cw_range_texts,
                                        fit.measured_flight_time, fit.uncertainty_text)
    assert again.result.texts == fit.result.texts
    table = druckflieger.study(vary={"pressure": [3, 0]})
    copy = pickled(table)
    assert len(copy) == 2 and list(copy) == list(table)
    assert all(np.array_equal(copy[k], table[k], equal_nan=True) for k in table if k != "status")
    assert list(copy["status"]) == list(table["status"])
    with pytest.raises(druckflieger.FlightError) as grounded:
        druckflieger.simulate(pressure="0,5", mass=6000)
    error = pickled(grounded.value)
    assert type(error) is druckflieger.FlightError and error.grounded
    assert str(error) == str(grounded.value) and error.result.texts == grounded.value.result.texts
    with pytest.raises(druckflieger.InputError) as refused:
        druckflieger.simulate(volume="1.5")
    error = pickled(refused.value)
    assert (type(error), str(error), error.field, error.argument, error.text, error.reason) == (
        druckflieger.InputError, str(refused.value), refused.value.field, refused.value.argument,
        refused.value.text, refused.value.reason)


def fly(keywords):
    import druckflieger
    return druckflieger.simulate(**keywords)


def test_a_process_pool_returns_results_and_errors(druckflieger):
    with concurrent.futures.ProcessPoolExecutor(2) as pool:
        done = {k: pool.submit(fly, dict(v)) for k, v in
                {"ok": {"pressure": 5}, "grounded": {"pressure": "0,5", "mass": 6000},
                 "refused": {"mass": "0"}}.items()}
        assert done["ok"].result().texts == druckflieger.simulate(pressure=5).texts
        with pytest.raises(druckflieger.FlightError) as grounded:
            done["grounded"].result()
        assert grounded.value.grounded
        with pytest.raises(druckflieger.InputError) as refused:
            done["refused"].result()
        assert refused.value.argument == "mass"


def test_ctrl_c_stops_a_study_at_once_and_keeps_its_rows(druckflieger):
    # The most runs a study takes: far longer than the half second before
    # Ctrl-C, on any machine.
    pressures = [2 + n / 10000 for n in range(10000)]
    interrupted = []
    timer = threading.Timer(0.5, lambda: (interrupted.append(time.perf_counter()),
                                          _thread.interrupt_main()))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt) as caught:
            druckflieger.study(vary={"pressure": pressures})
        stopped = time.perf_counter()
    finally:
        timer.cancel()
        timer.join()
    # No new run after Ctrl-C: the study ends with the runs under way.
    assert stopped - interrupted[0] < 1.0, f"{stopped - interrupted[0]:.2f} s after Ctrl-C"
    rows = caught.value.rows
    assert isinstance(rows, druckflieger.StudyTable) and 0 < len(rows) < len(pressures)
    assert list(rows["pressure"]) == pressures[:len(rows)]
    again = druckflieger.study(vary={"pressure": pressures[:len(rows)]})
    for name in again:
        assert list(rows[name]) == list(again[name]), name
