# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
"""Studies, trajectories and the released interpreter lock."""
import sys
import threading
import time
import types

import numpy as np
import pytest

from conftest import run_tool

RESULTS = ["optimal_fill_l", "max_height", "burnout_velocity", "flight_time", "ascent_time",
           "fall_time", "impact_velocity"]


def tool_study(*arguments):
    status, out, err = run_tool(*arguments)
    assert status == 0, err
    rows = [line.split(";") for line in out.lstrip("\ufeff").splitlines()[1:]]
    return rows


def number(text):
    return np.float32(float(text.replace(",", "."))) if text else np.float32("nan")


@pytest.mark.parametrize("vary, options", [
    ({"pressure": "2:8:0,5"}, ["--mass=300"]),
    ({"mass": "100:400:100", "cw": "0,3:0,9:0,3"}, []),
])
def test_a_study_equals_the_tools_rows(druckflieger, vary, options):
    rows = tool_study(*options, *(f"--vary={k}:{v}" for k, v in vary.items()))
    keys = list(vary)
    values = {k: [row[i] for row in rows] for i, k in enumerate(keys)}
    fixed = {o.split("=")[0][2:]: o.split("=")[1] for o in options}
    table = druckflieger.study(vary={k: sorted(set(v), key=values[k].index) for k, v in values.items()},
                               **fixed)
    assert len(table["status"]) == len(rows)
    for n, row in enumerate(rows):
        for i, name in enumerate(RESULTS):
            expected = number(row[len(keys) + i])
            assert table[name][n].tobytes() == expected.tobytes(), f"row {n} {name}: {table[name][n]!r}, the tool: {expected!r}"
        assert table["status"][n] == "ok"


def test_a_study_row_equals_a_single_run(druckflieger):
    table = druckflieger.study(vary={"pressure": [2, "3,5", 6.25, 0]}, cw=0.5)
    for n, pressure in enumerate([2, "3,5", 6.25]):
        single = druckflieger.simulate(pressure=pressure, cw=0.5)
        assert table["pressure"][n] == float(str(pressure).replace(",", "."))
        assert table["max_height"][n] == np.float32(single.max_height)
        assert table["flight_time"][n] == np.float32(single.flight_time)
        assert table["optimal_fill_l"][n] == np.float32(float(single.texts[0].split()[0].replace(",", "."))) or \
            abs(table["optimal_fill_l"][n] - single.optimal_fill * 1000) < 1e-4
    assert "Überdruck" in table["status"][3] and np.isnan(table["max_height"][3])
    assert table["max_height"].dtype == np.float32


def test_a_study_is_a_data_frame_when_pandas_is_there(druckflieger, monkeypatch):
    pandas = types.ModuleType("pandas")
    pandas.DataFrame = lambda columns: ("DataFrame", columns)
    monkeypatch.setitem(sys.modules, "pandas", pandas)
    kind, columns = druckflieger.study(vary={"cw": [0.5, 0.7]})
    assert kind == "DataFrame" and list(columns) == ["cw", "status", *RESULTS]


def test_the_trajectory_holds_the_exact_phase_ends(druckflieger):
    result = druckflieger.simulate()
    t = result.trajectory(points=50)
    assert t.time.dtype == np.float32 and len(t.time) == len(t.height) == len(t.velocity) == len(t.phase)
    assert np.all(np.diff(t.time) >= 0)
    for phase in result.phases:
        at = np.flatnonzero(t.time == np.float32(phase.end_time))
        assert at.size, f"no sample at the end of {phase.name}"
        assert t.phase[at[0]] == phase.name
    burnout = np.flatnonzero(t.time == np.float32(result.phases[0].end_time))[0]
    assert t.velocity.max() == pytest.approx(result.burnout_velocity, rel=1e-6)
    assert t.height[burnout] == pytest.approx(result.burnout_height, rel=1e-6)
    assert t.height[-1] == 0 and t.time[-1] == np.float32(result.flight_time)
    assert len(result.trajectory()) == 4 and len(result.trajectory().time) >= 201


CALLS = [
    ("study", lambda d, _: d.study(vary={"pressure": [2, 4, 6, 8]})),
    ("fit_cw", lambda d, _: d.fit_cw(5)),
    ("simulate", lambda d, _: [d.simulate(pressure=7) for _ in range(5)]),
    ("trajectory", lambda _, result: result.trajectory(points=300000)),
]


@pytest.mark.parametrize("name, call", CALLS, ids=[n for n, _ in CALLS])
def test_the_lock_is_released_while_computing(druckflieger, name, call):
    result = druckflieger.simulate()  # the start-up Start and numpy's import come first
    begin = time.perf_counter()
    call(druckflieger, result)
    alone = time.perf_counter() - begin
    # No forced hand-over of the lock: the main thread gets it back from the
    # working one only where the module lets it go.
    switch = sys.getswitchinterval()
    sys.setswitchinterval(10)
    try:
        started = threading.Event()
        began = []
        thread = threading.Thread(
            target=lambda: (began.append(time.perf_counter()), started.set(), call(druckflieger, result)))
        thread.start()
        started.wait()
        waited = time.perf_counter() - began[0]
        thread.join()
    finally:
        sys.setswitchinterval(switch)
    assert waited < alone / 2, f"{name}: the main thread waited {waited:.3f} s of {alone:.3f} s"
