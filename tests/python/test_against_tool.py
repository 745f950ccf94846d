# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
"""The module gives the tool's numbers, bit for bit, for the same inputs."""
import json

import pytest

from conftest import assert_array_same, assert_result_is_tool_json, assert_same, run_tool, tool_json

# Keyword arguments of simulate() and the field texts the tool gets for them.
CASES = [
    ({}, {}),
    ({"volume": 1.5}, {"volume": "1,5"}),
    ({"volume": "1,5", "mass": 214, "pressure": 6.0}, {"volume": "1,5", "mass": "214", "pressure": "6,0"}),
    ({"pressure": "4,5", "mass": 300, "cw": 0.35}, {"pressure": "4,5", "mass": "300", "cw": "0,35"}),
    ({"volume": 2, "rocket_diameter": 10.5, "nozzle_diameter": 0.9},
     {"volume": "2", "rocket_diameter": "10,5", "nozzle_diameter": "0,9"}),
    # Numbers whose shortest text has many digits or an exponent.
    ({"volume": 0.1 + 0.2, "cw": 1e-3}, {"volume": "0,30000000000000004", "cw": "0,001"}),
    ({"pressure": 2.5e1, "mass": 1234.5678}, {"pressure": "25", "mass": "1234,5678"}),
    # Just above the midpoint between two 32-bit values: fewer digits would round the other way.
    ({"mass": 214.00000762939464, "cw": 0.7000000178813935},
     {"mass": "214,00000762939464", "cw": "0,7000000178813935"}),
    ({"volume": 999, "mass": "0,2"}, {"volume": "999", "mass": "0,2"}),
    ({"pressure": " 3,25 ", "cw": "7E-1"}, {"pressure": " 3,25 ", "cw": "7E-1"}),
    ({"volume": 1e-4, "pressure": 0.8}, {"volume": "0,0001", "pressure": "0,8"}),
    ({"pressure": 1e30}, {"pressure": "1e+30"}),
    ({"volume": 1e-30}, {"volume": "1e-30"}),
    ({"pressure": "1E-30"}, {"pressure": "1E-30"}),
    ({"pressure": "0,5", "mass": "6000"}, {"pressure": "0,5", "mass": "6000"}),
]


@pytest.mark.parametrize("arguments, texts", CASES, ids=[str(t) for _, t in CASES])
def test_simulate_equals_the_tools_json(druckflieger, arguments, texts):
    status, report, message = tool_json(texts)
    try:
        result = druckflieger.simulate(**arguments)
    except druckflieger.FlightError as error:
        assert status == 1, f"module: {error}, the tool: status {status}"
        assert str(error) == message or error.grounded, f"module: {error}, the tool: {message}"
        if error.result is not None:
            assert_result_is_tool_json(error.result, report)
        return
    # The tool may fail after its numbers, in a chart the module does not draw.
    assert report is not None, f"the tool: status {status}, {message}"
    assert_result_is_tool_json(result, report)


def test_a_grounded_rocket_shows_what_the_window_shows(druckflieger):
    # The start-up's fill and thrust time stay: the window's state after its start-up.
    with pytest.raises(druckflieger.FlightError) as caught:
        druckflieger.simulate(pressure="0,5", mass=6000)
    error = caught.value
    status, report, message = tool_json({"pressure": "0,5", "mass": "6000"})
    assert (status, error.grounded, str(error)) == (1, True, message)
    assert_result_is_tool_json(error.result, report)
    default = druckflieger.simulate()
    assert error.result.texts[0] == default.texts[0] and error.result.burnout_time == default.burnout_time
    assert error.result.max_height == 0


# seconds, uncertainty (None: the default), the other inputs
FITS = [
    (5, None, {}),
    ("4,2", "0,05", {"pressure": "4"}),
    (4.5, 0.3, {"mass": "150", "volume": "1"}),
    (5, 0, {}),
]


@pytest.mark.parametrize("seconds, uncertainty, texts", FITS)
def test_fit_cw_equals_the_tools_stopwatch(druckflieger, seconds, uncertainty, texts):
    option = str(seconds).replace(".", ",") + ("" if uncertainty is None else f":{uncertainty}".replace(".", ","))
    status, report, message = tool_json(texts, f"--measured-flight-time={option}")
    assert status == 0, message
    fit = (druckflieger.fit_cw(seconds, **texts) if uncertainty is None
           else druckflieger.fit_cw(seconds, uncertainty, **texts))
    assert fit.cw_text == report["cw"]
    assert list(fit.cw_range_texts) == report["cwRange"]
    assert fit.cw_range[0] <= fit.cw <= fit.cw_range[1]
    assert_result_is_tool_json(fit.result, report)
    assert_same(fit.cw, float(report["cw"].replace(",", ".")), "cw")


@pytest.mark.parametrize("seconds, texts", [(1000, {}), (5, {"pressure": "0,5", "mass": "6000"})])
def test_a_stopwatch_without_a_fit_says_why_as_the_tool(druckflieger, seconds, texts):
    status, _, message = tool_json(texts, f"--measured-flight-time={seconds}")
    with pytest.raises(druckflieger.FlightError) as caught:
        druckflieger.fit_cw(seconds, **texts)
    assert status == 1 and str(caught.value) == message


# The fuller model and chosen fills: every number of the result equals the
# tool's JSON of the same inputs, to the last bit.
EXTENDED = [
    ({}, []),
    ({"launch_tube_length": 20, "launch_tube_diameter": 2.0},
     ["--launch-tube-length=20", "--launch-tube-diameter=2,0"]),
    ({"discharge_coefficient": 0.9, "fill": 0.5}, ["--discharge-coefficient=0,9", "--fill=0,5"]),
    ({"pressure": "4,5", "fill": "0,6", "cw": 0.45}, ["--pressure=4,5", "--fill=0,6", "--cw=0,45"]),
]


@pytest.mark.parametrize("arguments, options", EXTENDED)
def test_the_fuller_model_equals_the_tools_json(druckflieger, arguments, options):
    status, out, err = run_tool("--model=extended", "--json", *options)
    assert status == 0, err
    report = json.loads(out, parse_int=float)
    result = druckflieger.simulate(model="extended", **arguments)
    r = report["results"]
    for key, name in [("ImpactVelocity", "impact_velocity"), ("TerminalVelocity", "terminal_velocity"),
                      ("BurnoutVelocity", "burnout_velocity"), ("BurnoutHeight", "burnout_height"),
                      ("BurnoutTime", "burnout_time"), ("OptimalFill", "optimal_fill"),
                      ("MaxHeight", "max_height")]:
        assert_same(getattr(result, name), r[key], name)
    for phase, end in zip(result.phases, r["Phases"], strict=True):
        assert phase.name == end["Name"]
        assert_same(phase.end_time, end["EndTime"], f"end of {phase.name}")
    for key, name in [("ApexHeights", "apex_heights"), ("BurnoutVelocities", "burnout_velocities"),
                      ("SweepWater", "sweep_water")]:
        if key in r:
            assert_array_same(getattr(result, name), r[key], name)
    assert list(result.texts) == report["texts"]


@pytest.mark.parametrize("fill", ["0,5", "0,7425", "1,2"])
def test_a_chosen_fill_of_the_basic_model_equals_the_tools_json(druckflieger, fill):
    status, out, err = run_tool("--json", f"--fill={fill}")
    assert status == 0, err
    r = json.loads(out, parse_int=float)["results"]
    result = druckflieger.simulate(fill=fill)
    for key, name in [("BurnoutVelocity", "burnout_velocity"), ("OptimalFill", "optimal_fill"),
                      ("MaxHeight", "max_height"), ("ImpactVelocity", "impact_velocity")]:
        assert_same(getattr(result, name), r[key], name)
