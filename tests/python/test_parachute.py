# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
"""The canopy, the criterion and the contest: the module gives the tool's JSON."""
import json
import pickle

import pytest

from conftest import assert_same, run_tool, tool_json
from test_trace import arduino, flown

# Keys of the module's parachute dict -> of the tool's "Parachute" object.
PARACHUTE_KEYS = {"diameter": "Diameter", "cw": "Cw", "open_time": "OpenTime",
                  "open_height": "OpenHeight", "descent_rate": "DescentRate",
                  "landing_speed": "LandingSpeed", "required_diameter": "RequiredDiameter"}

# simulate()'s keywords and the tool's options for them.
CASES = [
    ({"parachute_diameter": 60}, ["--parachute-diameter=60"]),
    ({"model": "extended", "parachute_diameter": "40", "parachute_cw": 1.1, "parachute_opens": 1.5,
      "optimise": "time", "landing_speed": 2.5},
     ["--model=extended", "--parachute-diameter=40", "--parachute-cw=1,1", "--parachute-opens=1,5",
      "--optimise=time", "--landing-speed=2,5"]),
    ({"contest": "flugzeit", "optimise": "time", "parachute_diameter": 60, "volume": 2},
     ["--contest=flugzeit", "--optimise=time", "--parachute-diameter=60", "--volume=2"]),
    ({"model": "extended", "landing_speed": "3"}, ["--model=extended", "--landing-speed=3"]),
    ({"parachute_diameter": 60, "parachute_opens": 100}, ["--parachute-diameter=60", "--parachute-opens=100"]),
    ({"optimise": "height", "fill": 0.5}, ["--optimise=height", "--fill=0,5"]),
    ({"parachute_diameter": 0}, ["--parachute-diameter=0"]),
]


@pytest.mark.parametrize("arguments, options", CASES, ids=[" ".join(o) for _, o in CASES])
def test_simulate_equals_the_tools_json(druckflieger, arguments, options):
    status, report, _ = tool_json({}, *options)
    assert status == 0
    result = druckflieger.simulate(**arguments)
    assert list(result.texts) == report["texts"]
    assert_same(result.optimal_fill, report["results"]["OptimalFill"], "optimal_fill")
    assert result.criterion == report.get("Criterion")
    if "Parachute" not in report:
        assert result.parachute is None
    else:
        assert set(result.parachute) == set(PARACHUTE_KEYS)
        for key, name in PARACHUTE_KEYS.items():
            expected = report["Parachute"][name]
            if expected is None:
                assert result.parachute[key] is None, key
            else:
                assert_same(result.parachute[key], expected, key)
    # The contest's warnings are the tool's lines on stderr.
    _, _, err = run_tool(*options)
    assert list(result.broken_limits) == [line.removeprefix("druckflieger-cli: ")
                                          for line in err.splitlines()]


def test_the_numbers_are_the_flight_with_the_canopy(druckflieger):
    bare = druckflieger.simulate()
    chute = druckflieger.simulate(parachute_diameter=60)
    # Opened at the apex: the ascent stays (the canopy's closed forms in double
    # precision, the basic model's in single), the fall is slow and long.
    assert chute.ascent_time == pytest.approx(bare.ascent_time, rel=1e-6)
    assert chute.max_height == pytest.approx(bare.max_height, rel=1e-6)
    assert chute.flight_time > 2 * bare.flight_time
    assert chute.impact_velocity == -chute.parachute["landing_speed"]
    assert chute.flight_time == pytest.approx(chute.ascent_time + chute.fall_time, rel=1e-12)


def test_refused_canopy_and_plan_arguments(druckflieger):
    status, _, err = run_tool("--parachute-diameter=-5")
    with pytest.raises(druckflieger.InputError) as caught:
        druckflieger.simulate(parachute_diameter=-5)
    assert status == 2
    assert str(caught.value) == err.strip().removeprefix("druckflieger-cli: ").replace(
        "--parachute-diameter", "parachute_diameter")
    assert caught.value.argument == "parachute_diameter"
    for arguments in [{"optimise": "apex"}, {"contest": "höhe"}, {"landing_speed": 0},
                      {"landing_speed": "abc"}, {"optimise": 1}]:
        with pytest.raises(ValueError):
            druckflieger.simulate(**arguments)


def test_pickle_flies_the_canopy_again(druckflieger):
    result = druckflieger.simulate(model="extended", parachute_diameter=50, parachute_opens=2,
                                   optimise="time", contest="flugzeit", landing_speed=3)
    again = pickle.loads(pickle.dumps(result))
    assert list(again.texts) == list(result.texts)
    assert again.parachute == result.parachute
    assert again.criterion == result.criterion == "time"
    assert list(again.broken_limits) == list(result.broken_limits)


PLAN = {"parachute_diameter": 60, "parachute_opens": "apex", "optimise": "time"}
PLAN_OPTIONS = ["--parachute-diameter=60", "--parachute-opens=apex", "--optimise=time"]


def test_the_stopwatch_fit_flies_the_canopy_as_the_tool(druckflieger):
    # 13 s is a canopy's flight time: the bare rocket has no cw for it.
    status, report, message = tool_json({}, "--measured-flight-time=13", *PLAN_OPTIONS)
    assert status == 0, message
    fit = druckflieger.fit_cw(13, **PLAN)
    assert fit.cw_text == report["cw"]
    assert list(fit.cw_range_texts) == report["cwRange"]


def test_a_study_flies_the_canopy_as_the_tool(druckflieger):
    status, out, err = run_tool(*PLAN_OPTIONS, "--vary=cw:0,3:0,9:0,3")
    assert status == 0, err
    rows = [line.split(";") for line in out.lstrip("\ufeff").splitlines()[1:]]
    table = druckflieger.study(vary={"cw": ["0,3", "0,6", "0,9"]}, **PLAN)
    bare = druckflieger.study(vary={"cw": ["0,3", "0,6", "0,9"]})
    for n, row in enumerate(rows):
        flight_time = float(row[4].replace(",", "."))
        assert table["flight_time"][n] == pytest.approx(flight_time, abs=0.005), row
        assert table["flight_time"][n] > 2 * bare["flight_time"][n]


def test_a_trace_fit_flies_the_canopy_as_the_tool(druckflieger, tmp_path):
    # A bare flight's trace held against the rocket under a canopy: the
    # module's fit is the tool's with the same options, not the bare one's.
    path = tmp_path / "flug.csv"
    path.write_text(arduino(*flown(druckflieger, "basic", 0.05, 0.1, 1)), encoding="utf-8")
    fit = druckflieger.fit_trace(path, cw=0.3, **PLAN)
    status, out, err = run_tool(f"--measured-trace={path}", "--cw=0,3", "--json", *PLAN_OPTIONS)
    assert status == 0, err
    expected = json.loads(out)["Trace"]
    for name, key in [("rmse", "Rmse"), ("max_deviation", "MaxDeviation"), ("fitted_cw", "FittedCw")]:
        assert_same(getattr(fit, name), expected[key], key)
    bare = druckflieger.fit_trace(path, cw=0.3)
    assert fit.rmse != bare.rmse
