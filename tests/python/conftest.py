# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built tool as the reference: its --json for the same inputs."""
import json
import math
import os
import struct
import subprocess

import numpy as np
import pytest

CLI = os.environ.get("DF_CLI", "build/cli/druckflieger-cli")

# Keyword of the module -> option of the tool.
OPTIONS = {
    "volume": "--volume",
    "mass": "--mass",
    "pressure": "--pressure",
    "rocket_diameter": "--rocket-diameter",
    "nozzle_diameter": "--nozzle-diameter",
    "cw": "--cw",
}


def run_tool(*arguments):
    """Exit status, stdout and stderr of the tool."""
    done = subprocess.run([CLI, *arguments], capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


def tool_json(texts, *extra):
    """(status, the tool's JSON or None, its last message or None) for the field texts."""
    status, out, err = run_tool("--json", *extra, *(f"{OPTIONS[k]}={v}" for k, v in texts.items()))
    # parse_int: "-0" is the float -0.0, not the int 0.
    report = json.loads(out, parse_int=float) if out.strip() else None
    message = err.strip().splitlines()[-1].removeprefix("druckflieger-cli: ") if err.strip() else None
    return status, report, message


def bits(value):
    """The double's bit pattern: tells 0.0 from -0.0 and every last bit."""
    return struct.pack("<d", float(value))


def assert_same(actual, expected, what):
    if expected is None:
        assert not math.isfinite(actual), f"{what}: {actual!r}, the tool: null"
    else:
        assert bits(actual) == bits(expected), f"{what}: {actual!r}, the tool: {expected!r}"


def assert_array_same(actual, expected, what):
    assert len(actual) == len(expected), f"{what}: {len(actual)} values, the tool: {len(expected)}"
    for i, (a, e) in enumerate(zip(actual.tolist(), expected)):
        assert_same(a, e, f"{what}[{i}]")


def assert_result_is_tool_json(result, report):
    """Every number and text of `result` equals the tool's JSON object."""
    p, r = report["parameters"], report["results"]
    for key, name in [("DragFactor", "drag_factor"), ("Volume", "volume"),
                      ("EmptyMass", "empty_mass"), ("NozzleArea", "nozzle_area"),
                      ("Overpressure", "overpressure")]:
        assert_same(result.parameters[name], p[key], f"parameters.{name}")
    for key, name in [("ImpactVelocity", "impact_velocity"), ("TerminalVelocity", "terminal_velocity"),
                      ("BurnoutVelocity", "burnout_velocity"), ("BurnoutHeight", "burnout_height"),
                      ("BurnoutTime", "burnout_time"), ("OptimalFill", "optimal_fill"),
                      ("MaxHeight", "max_height")]:
        assert_same(getattr(result, name), r[key], name)
    ends = r["PhaseEndTime"]
    assert_array_same(np.array([ph.end_time for ph in result.phases]), ends, "phase ends")
    assert_same(result.flight_time, ends[-1], "flight_time")
    assert_same(result.ascent_time, ends[1], "ascent_time")
    for key, name in [("ApexHeights", "apex_heights"), ("BurnoutVelocities", "burnout_velocities"),
                      ("SweepWater", "sweep_water")]:
        assert_array_same(getattr(result, name), r[key], name)
    assert list(result.texts) == report["texts"]


@pytest.fixture(scope="session")
def druckflieger():
    import druckflieger as module
    return module
