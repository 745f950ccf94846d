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

RESULTS = ["optimal_fill", "max_height", "burnout_velocity", "flight_time", "ascent_time",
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
        # The tool's fill in l, from the model's m^3 in extended precision as it forms it.
        litres = np.float32(np.longdouble(table["optimal_fill"][n]) * 1000)
        assert litres == number(row[len(keys)]), f"row {n} fill: {litres!r} l, the tool: {row[len(keys)]}"
        for i, name in enumerate(RESULTS[1:], start=1):
            expected = number(row[len(keys) + i])
            assert table[name][n].tobytes() == expected.tobytes(), f"row {n} {name}: {table[name][n]!r}, the tool: {expected!r}"
        assert table["status"][n] == "ok"


# Study keywords beside `vary`: the model switch and the fixed inputs.
STUDIES = [
    {"cw": 0.5},
    {"model": "extended"},
    {"model": "extended", "fill": "0,4", "launch_tube_length": 20, "mass": 150},
    {"fill": 0.6, "volume": 2},
    {"model": "extended", "discharge_coefficient": "0,8"},
]


@pytest.mark.parametrize("fixed", STUDIES, ids=[str(f) for f in STUDIES])
def test_a_study_row_equals_a_single_run_column_by_column(druckflieger, fixed):
    pressures = [2, "3,5", 6.25, 0]
    table = druckflieger.study(vary={"pressure": pressures}, **fixed)
    assert len(table) == len(pressures) and list(table) == ["pressure", "status", *RESULTS]
    for n, pressure in enumerate(pressures[:-1]):
        single = druckflieger.simulate(pressure=pressure, **fixed)
        assert table["pressure"][n] == float(str(pressure).replace(",", "."))
        assert table["status"][n] == "ok"
        for name in RESULTS:
            expected = np.float32(getattr(single, name))
            assert table[name][n].tobytes() == expected.tobytes(), \
                f"{pressure} bar, {name}: {table[name][n]!r}, simulate(): {expected!r}"
    assert "Überdruck" in table["status"][3] and np.isnan(table["max_height"][3])
    assert all(table[name].dtype == np.float32 for name in RESULTS)


def test_a_study_is_one_table_with_or_without_pandas(druckflieger, monkeypatch):
    table = druckflieger.study(vary={"cw": [0.5, 0.7]})
    monkeypatch.setitem(sys.modules, "pandas", None)  # import pandas fails
    assert isinstance(druckflieger.study(vary={"cw": [0.5, 0.7]}), druckflieger.StudyTable)
    with pytest.raises(ImportError):
        table.to_dataframe()
    pandas = types.ModuleType("pandas")
    pandas.DataFrame = lambda columns: ("DataFrame", columns)
    monkeypatch.setitem(sys.modules, "pandas", pandas)
    assert isinstance(druckflieger.study(vary={"cw": [0.5, 0.7]}), druckflieger.StudyTable)
    kind, columns = table.to_dataframe()
    assert kind == "DataFrame" and list(columns) == ["cw", "status", *RESULTS]
    assert all(columns[k] is table[k] for k in table)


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
