# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
"""The fuller model and a chosen fill, through the module."""
import numpy as np
import pytest
from conftest import run_tool


@pytest.fixture(scope="module")
def extended(druckflieger):
    return druckflieger.simulate(model="extended")


def test_the_fuller_models_best_fill_is_its_highest_apex(extended):
    best = int(np.argmax(extended.apex_heights))
    assert extended.apex_heights.dtype == np.float64 and len(extended.sweep_water) == 171
    assert extended.max_height == extended.apex_heights[best]
    assert extended.optimal_fill == extended.sweep_water[best]
    assert 0.30 <= extended.optimal_fill / extended.parameters["volume"] <= 0.40
    assert [p.name for p in extended.phases] == ["Wasser", "Luftstoß", "Steigflug", "Fall"]
    assert extended.flight_time == extended.phases[-1].end_time
    assert extended.texts[1].strip() == f"{extended.max_height:.2f} m".replace(".", ",")


def test_a_chosen_fill_of_the_fuller_model_flies_as_in_the_sweep(druckflieger, extended):
    chosen = druckflieger.simulate(model="extended", fill=extended.optimal_fill * 1000)
    assert len(chosen.sweep_water) == 0
    assert (chosen.max_height, chosen.flight_time) == (extended.max_height, extended.flight_time)


def test_a_tube_of_length_0_is_no_tube(druckflieger, extended):
    tube = druckflieger.simulate(model="extended", launch_tube_length=0, launch_tube_diameter=2)
    assert tube.max_height == extended.max_height
    longer = druckflieger.simulate(model="extended", launch_tube_length="20", launch_tube_diameter="2,0")
    assert longer.phases[0].name == "Startrohr" and longer.max_height > extended.max_height


def test_the_fuller_models_trajectory_holds_its_phase_ends(extended):
    t = extended.trajectory(points=100)
    assert t.time.dtype == np.float64 and np.all(np.diff(t.time) > 0)
    for phase in extended.phases:
        assert phase.end_time in t.time, phase.name
    assert t.velocity.max() >= extended.burnout_velocity


@pytest.mark.parametrize("index", [0, 57, 126, 170])
def test_the_basic_models_chosen_fill_on_the_grid_is_its_sweep_entry(druckflieger, index):
    sweep = druckflieger.simulate()
    chosen = druckflieger.simulate(fill=sweep.sweep_water[index] * 1000)
    assert chosen.burnout_velocity == sweep.burnout_velocities[index]
    # The apex of the flight in closed form; the sweep's entry is the same to a rounding.
    assert chosen.max_height == pytest.approx(sweep.apex_heights[index], rel=1e-6)
    assert chosen.optimal_fill == pytest.approx(sweep.sweep_water[index], rel=1e-6)


def test_a_chosen_fill_keeps_the_sweep_of_the_window_and_the_fuller_model_has_none(druckflieger):
    sweep = druckflieger.simulate(pressure="4,5")
    chosen = druckflieger.simulate(pressure="4,5", fill="0,5")
    for name in ["sweep_water", "apex_heights", "burnout_velocities"]:
        assert np.array_equal(getattr(chosen, name), getattr(sweep, name)), name
    extended = druckflieger.simulate(model="extended", fill="0,5")
    assert len(extended.sweep_water) == len(extended.apex_heights) == 0


def test_the_basic_models_best_fill_chosen_is_the_window_start(druckflieger):
    sweep = druckflieger.simulate()
    best = int(np.argmax(sweep.burnout_velocities))
    chosen = druckflieger.simulate(fill=sweep.sweep_water[best] * 1000)
    assert chosen.texts == sweep.texts
    assert (chosen.max_height, chosen.flight_time, chosen.optimal_fill) == \
        (sweep.max_height, sweep.flight_time, sweep.optimal_fill)


# arguments, the argument refused, the reason, the tool's options for the same
REFUSED = [
    ({"fill": 2}, "fill", "Füllung muss kleiner als das Flaschenvolumen sein", ["--fill=2"]),
    ({"fill": "0"}, "fill", "Wert muss größer als 0 sein", ["--fill=0"]),
    ({"fill": "0.5"}, "fill", "Dezimalkomma statt Punkt verwenden oder »optimal«", ["--fill=0.5"]),
    ({"model": "extended", "discharge_coefficient": 1.5}, "discharge_coefficient",
     "Wert darf höchstens 1 sein", ["--model=extended", "--discharge-coefficient=1,5"]),
    ({"model": "extended", "discharge_coefficient": 0}, "discharge_coefficient",
     "Wert muss größer als 0 sein", ["--model=extended", "--discharge-coefficient=0"]),
    ({"model": "extended", "launch_tube_length": -1}, "launch_tube_length",
     "Wert darf nicht negativ sein", ["--model=extended", "--launch-tube-length=-1"]),
    ({"model": "extended", "launch_tube_length": 20, "launch_tube_diameter": 0}, "launch_tube_diameter",
     "Wert muss größer als 0 sein", ["--model=extended", "--launch-tube-length=20",
                                     "--launch-tube-diameter=0"]),
    ({"model": "extended", "launch_tube_length": 20, "launch_tube_diameter": 3}, "launch_tube_diameter",
     "Das Startrohr muss in die Düse passen: höchstens der Düsendurchmesser",
     ["--model=extended", "--launch-tube-length=20", "--launch-tube-diameter=3"]),
    ({"model": "extended", "volume": "1.5"}, "volume", "Dezimalkomma statt Punkt verwenden",
     ["--model=extended", "--volume=1.5"]),
    ({"model": "extended", "mass": "1E39"}, "mass", "Wert zu groß", ["--model=extended", "--mass=1E39"]),
    ({"model": "extended", "cw": "0"}, "cw", "Wert muss größer als 0 sein", ["--model=extended", "--cw=0"]),
]


@pytest.mark.parametrize("arguments, argument, reason, options", REFUSED)
def test_the_extra_inputs_are_refused_as_the_tool_refuses_them(druckflieger, arguments, argument, reason,
                                                                options):
    with pytest.raises(druckflieger.InputError) as caught:
        druckflieger.simulate(**arguments)
    assert (caught.value.argument, caught.value.reason) == (argument, reason), str(caught.value)
    status, _, err = run_tool(*options)
    told = err.strip().splitlines()[-1]
    assert status == 2 and told.endswith(f"»{caught.value.field}« ({options[-1]}): {reason}"), told


def test_tube_options_need_the_fuller_model(druckflieger):
    with pytest.raises(ValueError):
        druckflieger.simulate(launch_tube_length=20, launch_tube_diameter=2)


def test_the_fuller_model_says_when_the_rocket_stays_on_the_ground(druckflieger):
    with pytest.raises(druckflieger.FlightError) as caught:
        druckflieger.simulate(model="extended", pressure="0,5", mass=6000)
    assert caught.value.grounded and str(caught.value).startswith("Die Rakete hebt nicht ab")
