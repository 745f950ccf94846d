# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
"""fit_trace: a measured flight in each dialect gives the tool's numbers, bit for bit."""
import _thread
import json
import pathlib
import pickle
import sys
import threading
import time

import numpy as np
import pytest

from conftest import assert_same, run_tool

TRUE_CW = 0.45
LAUNCH = 1.2345  # s, the recorder's clock at launch, between samples
SEA_LEVEL = 101325.0  # Pa


def flown(druckflieger, model, step, noise, seed):
    """(times in s, heights in m) of the default rocket at cw 0,45, sampled every
    `step` s from LAUNCH before the launch to 1 s after landing, with normal noise."""
    result = druckflieger.simulate(cw=TRUE_CW, model=model)
    flight = result.trajectory(points=20000)
    times = np.arange(0, LAUNCH + result.flight_time + 1, step)
    heights = np.interp(times - LAUNCH, flight.time, flight.height, left=0, right=0)
    return times, heights + np.random.RandomState(seed).normal(0, noise, times.size)


def pressure(height):
    """Pa at `height` m above sea level, by the international barometric formula."""
    return SEA_LEVEL * (1 - height / 44330.77) ** (1 / 0.190295)


def tracker(times, heights):
    """The track's name, then t, x, y by tabs, decimal comma."""
    rows = [f"{t:.4f}\t{0.01 * t:.3f}\t{h:.4f}".replace(".", ",") for t, h in zip(times, heights)]
    return "Rakete A\nt\tx\ty\n" + "\n".join(rows) + "\n"


def phyphox(times, heights):
    """Quoted header, pressure in hPa, exponent numbers, a NaN cell."""
    rows = [f"{t:.6f}," + ("NaN" if i == 7 else f"{pressure(h) / 100:.9E}")
            for i, (t, h) in enumerate(zip(times, heights))]
    return '"Time (s)","Pressure (hPa)"\n' + "\n".join(rows) + "\n"


def micropeak(times, heights):
    """Space-padded, comma and point, heights in m and feet, at 300 m."""
    rows = [f"  {t:.3f},   {pressure(300 + h):.1f},  {300 + h:.2f},  {(300 + h) / 0.3048:.3f},  0.0"
            for t, h in zip(times, heights)]
    return "Time, Press(Pa), Height(m), Height(f), Speed(m/s)\n" + "\n".join(rows) + "\n"


def arduino(times, heights):
    """German header, semicolons, decimal comma, a height above sea level."""
    rows = [f"{t:.3f};{312.4 + h:.3f};21.5".replace(".", ",") for t, h in zip(times, heights)]
    return "Zeit in s;Höhe in m;Temperatur in °C\n" + "\n".join(rows) + "\n"


# name, writer, columns (None: guessed), model, s between samples, noise in m
DIALECTS = [
    ("Tracker", tracker, None, "extended", 1 / 30, 0.05),
    ("phyphox", phyphox, None, "extended", 0.05, 0.08),
    ("MicroPeak", micropeak, ("Time", 4), "basic", 0.05, 0.1),
    ("Arduino", arduino, None, "basic", 0.05, 0.1),
]


@pytest.fixture
def trace_file(druckflieger, tmp_path):
    """Writes the dialect's file of a flight at cw 0,45; returns its path."""
    def write(writer, model, step, noise, seed=1):
        path = tmp_path / f"{writer.__name__}.txt"
        path.write_text(writer(*flown(druckflieger, model, step, noise, seed)), encoding="utf-8")
        return path
    return write


def tool_trace(path, columns=None, model="basic", cw="0,3"):
    """The tool's JSON object Trace for the file."""
    options = [f"--measured-trace={path}", f"--model={model}", f"--cw={cw}", "--json"]
    if columns is not None:
        options.append("--trace-columns=" + ",".join(str(c) for c in columns))
    status, out, err = run_tool(*options)
    assert status == 0, err
    return json.loads(out)["Trace"]


def assert_same_fit(actual, expected, what):
    for name in ["points", "apex", "apex_time", "flight_time", "rmse", "mae", "max_deviation", "fitted_cw"]:
        a, e = getattr(actual, name), getattr(expected, name)
        assert a == e, f"{what}: {name} {a!r}, expected {e!r}"
    assert np.array_equal(actual.time, expected.time), what
    assert np.array_equal(actual.height, expected.height), what


@pytest.mark.parametrize("name, writer, columns, model, step, noise", DIALECTS, ids=[d[0] for d in DIALECTS])
def test_each_dialect_gives_the_tools_trace_and_the_cw_it_was_flown_with(druckflieger, trace_file, name, writer,
                                                                        columns, model, step, noise):
    path = trace_file(writer, model, step, noise)
    fit = druckflieger.fit_trace(path, columns=columns, model=model, cw=0.3)
    expected = tool_trace(path, columns, model)
    assert fit.model == model and fit.points == expected["Points"]
    for key, value in [("Apex", fit.apex), ("FlightTime", fit.flight_time), ("Rmse", fit.rmse), ("Mae", fit.mae),
                       ("MaxDeviation", fit.max_deviation), ("FittedCw", fit.fitted_cw)]:
        assert_same(value, expected[key], key)
    assert fit.fitted_cw == pytest.approx(TRUE_CW, rel=0.005)
    # The rocket as given (cw 0,3) flies higher than the trace.
    assert fit.max_deviation > 0 and fit.rmse >= fit.mae
    # The arrays are the trace the numbers come from: t = 0 at launch, the ground at 0 m.
    assert (fit.time.size, fit.height.size) == (fit.points, fit.points)
    top = int(np.argmax(fit.height))
    assert (fit.apex, fit.apex_time) == (fit.height[top], fit.time[top])
    assert fit.time[0] == pytest.approx(-LAUNCH, abs=step) and abs(np.median(fit.height[:10])) < 3 * noise


def test_a_file_and_its_columns_already_read_give_the_same_fit(druckflieger, trace_file):
    path = trace_file(arduino, "basic", 0.05, 0.1)
    table = np.loadtxt(path, delimiter=";", skiprows=1, converters=lambda cell: float(cell.replace(",", ".")),
                       encoding="utf-8")
    expected = druckflieger.fit_trace(str(path))
    forms = [
        ("Path", path, None),
        ("bytes", bytes(path), None),
        ("columns by number", path, (1, "2")),
        ("numpy", (table[:, 0], table[:, 1]), None),
        ("lists", [table[:, 0].tolist(), table[:, 1].tolist()], None),
    ]
    for form, argument, columns in forms:
        assert_same_fit(druckflieger.fit_trace(argument, columns=columns), expected, form)
    # A NaN in the arrays leaves its pair out, as a NaN cell leaves out its row.
    times, heights = table[:, 0].copy(), table[:, 1].copy()
    heights[3] = np.nan
    assert druckflieger.fit_trace((times, heights)).points == expected.points - 1


# contents, the reason the tool gives after »path«
BROKEN = [
    ("", "Die Datei ist leer."),
    ("Zeit\n0\n1\n2\n", "Die Datei hat keine Zeile mit mindestens zwei Zahlen (Zeit und Höhe)."),
    ("Zeit in s;Höhe in m\n0;0\n0,05;zehn\n", "Zeile 3: „zehn“ ist keine Zahl."),
    ("t;h\n0;0\n1;5\n0,5;10\n2;0\n", "Zeile 4: die Zeit steigt nicht an (0,5 nach einem späteren Wert)."),
    ("t;h\n0;1\n1;1\n2;1,1\n3;1\n", "Die Messreihe zeigt keinen Start: die Höhe steigt nirgends deutlich über den Anfang."),
    ("t;h\n0;0\n1;5\x00\n", "Zeile 3: Die Datei ist keine Textdatei (sie enthält Nullbytes)."),
]


@pytest.mark.parametrize("contents, reason", BROKEN, ids=[r[:30] for _, r in BROKEN])
def test_a_refused_file_raises_the_tools_reason_and_stays_as_it_was(druckflieger, tmp_path, contents, reason):
    path = tmp_path / "broken.txt"
    path.write_bytes(contents.encode("utf-8"))
    with pytest.raises(druckflieger.InputError) as caught:
        druckflieger.fit_trace(path)
    error = caught.value
    message = f"Messreihe »{path}«: {reason}"
    status, _, err = run_tool(f"--measured-trace={path}")
    assert (status, err.strip().splitlines()[-1].removeprefix("druckflieger-cli: ")) == (2, message)
    assert (str(error), error.reason, error.argument, error.text) == (message, reason, "path_or_arrays", str(path))
    assert isinstance(error, ValueError)
    assert path.read_bytes() == contents.encode("utf-8")


def test_refused_columns_and_samples_name_what_they_refuse(druckflieger, trace_file):
    path = trace_file(arduino, "basic", 0.05, 0.1)
    with pytest.raises(druckflieger.InputError) as caught:
        druckflieger.fit_trace(path, columns=("Zeit", "Tiefe"))
    assert caught.value.reason == "Die Messreihe hat keine Spalte „Tiefe“."
    rising = [0.0, 0.1, 0.2, 0.3, 0.4]
    for times, heights, reason in [
        (rising, [0, 0, 5, np.inf, 0], "Messpunkt 4: der Wert liegt außerhalb des Möglichen."),
        ([0.0, 0.1, 0.1, 0.3], [0, 0, 5, 0], "Messpunkt 3: die Zeit steigt nicht an."),
        ([0.0, np.nan, 0.2, 0.3], [0, 1, 5, np.nan], "Die Messreihe hat weniger als drei vollständige Messpunkte."),
        (rising, [2, 2, 2, 2, 2], "Die Messreihe zeigt keinen Start: die Höhe steigt nirgends deutlich über den Anfang."),
    ]:
        with pytest.raises(druckflieger.InputError) as caught:
            druckflieger.fit_trace((times, heights))
        assert (caught.value.reason, str(caught.value)) == (reason, f"Messreihe »(Zeiten, Höhen)«: {reason}")


# call(module, path of a good file), the exception (a name: the module's), words of its message
BAD_CALLS = [
    (lambda d, p: d.fit_trace(([0, 1, 2], [0, 1])), ValueError, "gleich lange"),
    (lambda d, p: d.fit_trace(([[0, 1]], [[0, 1]])), ValueError, "gleich lange"),
    (lambda d, p: d.fit_trace(([0, 1, 2], [0, 5, 0]), columns=(1, 2)), ValueError, "nur mit einer Datei"),
    (lambda d, p: d.fit_trace(42), TypeError, "Pfad oder"),
    (lambda d, p: d.fit_trace(([0, 1, 2], [0, 5, 0], [1, 1, 1])), TypeError, "Pfad oder"),
    (lambda d, p: d.fit_trace(p, columns="Zeit,Höhe"), TypeError, "columns"),
    (lambda d, p: d.fit_trace(p, columns=(1, 2, 3)), TypeError, "columns"),
    (lambda d, p: d.fit_trace(p, cw="viel"), "InputError", "(cw=viel)"),
    (lambda d, p: d.fit_trace(p, launch_tube_length=30), ValueError, "model=\"extended\""),
    (lambda d, p: d.fit_trace(p, model="fuller"), ValueError, "model"),
    (lambda d, p: d.fit_trace(p, wind=3), TypeError, "wind"),
]


@pytest.mark.parametrize("call, expected, words", BAD_CALLS, ids=[w for _, _, w in BAD_CALLS])
def test_bad_arguments_raise_and_never_crash(druckflieger, trace_file, call, expected, words):
    path = trace_file(arduino, "basic", 0.05, 0.1)
    expected = getattr(druckflieger, expected) if isinstance(expected, str) else expected
    with pytest.raises(expected) as caught:
        call(druckflieger, path)
    assert words in str(caught.value)


def test_a_grounded_rocket_raises_as_simulate_does(druckflieger, trace_file):
    path = trace_file(arduino, "basic", 0.05, 0.1)
    with pytest.raises(druckflieger.FlightError) as caught:
        druckflieger.fit_trace(path, pressure="0,5", mass=6000)
    assert caught.value.grounded


def test_a_fit_pickles(druckflieger, trace_file):
    fit = druckflieger.fit_trace(trace_file(arduino, "basic", 0.05, 0.1))
    assert_same_fit(pickle.loads(pickle.dumps(fit)), fit, "pickled")


def test_the_lock_is_free_all_through_the_fit(druckflieger):
    times, heights = flown(druckflieger, "extended", 0.002, 0.05, 3)
    begin = time.perf_counter()
    druckflieger.fit_trace((times, heights), model="extended")
    alone = time.perf_counter() - begin
    # No forced hand-over of the lock: this thread runs only while the
    # module lets it go, between its looks for Ctrl-C.
    switch = sys.getswitchinterval()
    sys.setswitchinterval(10)
    try:
        thread = threading.Thread(target=druckflieger.fit_trace, args=((times, heights),),
                                  kwargs={"model": "extended"})
        ticks = [time.perf_counter()]
        thread.start()
        while thread.is_alive():
            time.sleep(0.005)
            ticks.append(time.perf_counter())
        thread.join()
    finally:
        sys.setswitchinterval(switch)
    longest = max(np.diff(ticks))
    assert longest < alone / 4, f"this thread waited {longest:.3f} s of the fit's {alone:.3f} s"


def test_ctrl_c_stops_a_fit_at_once(druckflieger):
    # A million samples: the fuller model's fit takes seconds, far longer
    # than the time after Ctrl-C that the test allows.
    times, heights = flown(druckflieger, "extended", 1e-5 * 6.7, 0.05, 2)
    assert times.size > 10 ** 5
    interrupted = []
    timer = threading.Timer(0.3, lambda: (interrupted.append(time.perf_counter()), _thread.interrupt_main()))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            druckflieger.fit_trace((times, heights), model="extended")
        stopped = time.perf_counter()
    finally:
        timer.cancel()
        timer.join()
    assert stopped - interrupted[0] < 1.0, f"{stopped - interrupted[0]:.2f} s after Ctrl-C"
