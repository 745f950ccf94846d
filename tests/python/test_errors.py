# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
"""German errors as the tool words them; nothing passed crashes the interpreter."""
import re

import numpy as np
import pytest

from conftest import OPTIONS, tool_json

# keyword, value, the same text for the tool, the reason
REJECTED = [
    ("volume", "1.5", "1.5", "Dezimalkomma statt Punkt verwenden"),
    ("mass", 0, "0", "Wert muss größer als 0 sein"),
    ("pressure", "abc", "abc", "Zahl erwartet"),
    ("cw", -0.7, "-0,7", "Wert muss größer als 0 sein"),
    ("rocket_diameter", float("nan"), "nan", "Zahl erwartet"),
    ("nozzle_diameter", float("-inf"), "-inf", "Zahl erwartet"),
    ("mass", "1E-50", "1E-50", "Wert zu klein"),
    ("mass", "1E39", "1E39", "Wert zu groß"),
    ("volume", 10**39, "1" + "0" * 39, "Wert zu groß"),
    ("pressure", "1E5000", "1E5000", "Wert zu groß"),
]


@pytest.mark.parametrize("keyword, value, text, reason", REJECTED)
def test_a_refused_field_names_its_caption_and_the_tools_reason(druckflieger, keyword, value, text, reason):
    with pytest.raises(druckflieger.InputError) as caught:
        druckflieger.simulate(**{keyword: value})
    error = caught.value
    assert error.reason == reason, str(error)
    assert error.argument == keyword
    assert error.text == text
    status, _, message = tool_json({keyword: text})
    assert status == 2
    caption, tool_reason = re.fullmatch(r"Ungültige Eingabe im Feld »(.*)« \(--.*\): (.*)", message).groups()
    assert (error.field, error.reason) == (caption, tool_reason)
    assert str(error) == f"Ungültige Eingabe im Feld »{caption}« ({keyword}={text}): {tool_reason}"
    assert isinstance(error, ValueError) and isinstance(error, druckflieger.Error)


@pytest.mark.parametrize("keyword, text", [
    ("nozzle_diameter", "1E-30"), ("rocket_diameter", "1E-30"), ("cw", "1E30"), ("cw", "1E-45"),
])
def test_a_failing_computation_gives_the_tools_german_message(druckflieger, keyword, text):
    status, report, message = tool_json({keyword: text})
    assert report is None, "the tool computed it"
    with pytest.raises(druckflieger.Error) as caught:
        druckflieger.simulate(**{keyword: text})
    assert status != 0
    assert isinstance(caught.value, druckflieger.FlightError)
    assert str(caught.value) == message
    assert caught.value.grounded == message.startswith("Die Rakete hebt nicht ab")


def test_control_characters_are_written_out_in_the_message(druckflieger):
    with pytest.raises(druckflieger.InputError) as caught:
        druckflieger.simulate(volume="\x1b[31m1\x00")
    assert "\\x1B[31m1\\x00" in str(caught.value)
    assert "\x1b" not in str(caught.value)
    assert caught.value.text == "\x1b[31m1\x00"


# (callable, the exception it must raise)
BAD_CALLS = [
    (lambda d: d.simulate(volume=None), TypeError),
    (lambda d: d.simulate(volume=b"1,5"), TypeError),
    (lambda d: d.simulate(mass=True), TypeError),
    (lambda d: d.simulate(pressure=[6]), TypeError),
    (lambda d: d.simulate(cw=1 + 2j), TypeError),
    (lambda d: d.simulate(volume=object()), TypeError),
    (lambda d: d.simulate(volume="\ud800"), UnicodeError),
    (lambda d: d.simulate(volume=10**400), Exception),
    (lambda d: d.simulate(volume=10**5000), ValueError),
    (lambda d: d.simulate(volume=1e308, mass=1e308, pressure=1e308), Exception),
    (lambda d: d.simulate(volume="9" * 100000), Exception),
    (lambda d: d.simulate(model=3), TypeError),
    (lambda d: d.simulate(model="fancy"), ValueError),
    (lambda d: d.simulate(colour="red"), TypeError),
    (lambda d: d.simulate(1, 2, 3, 4, 5, 6, 7), TypeError),
    (lambda d: d.simulate().trajectory(points=0), ValueError),
    (lambda d: d.simulate().trajectory(points=10**30), TypeError),
    (lambda d: d.simulate().trajectory(points="200"), TypeError),
    (lambda d: d.study(vary="pressure"), TypeError),
    (lambda d: d.study(vary={"pressure": "2,4"}), TypeError),
    (lambda d: d.study(vary={"pressure": []}), ValueError),
    (lambda d: d.study(vary={"colour": [1]}), TypeError),
    (lambda d: d.study(vary={"pressure": [2]}, pressure=3), TypeError),
    (lambda d: d.study(vary={"pressure": range(10001)}), ValueError),
    (lambda d: d.study(vary={"pressure": [1], "mass": [1], "cw": [1]}), ValueError),
    (lambda d: d.study(vary={"pressure": [None]}), TypeError),
    # A bad fixed input stops a study before its first run (InputError is a ValueError).
    (lambda d: d.study(vary={"pressure": [2]}, mass="0"), ValueError),
    (lambda d: d.study(vary={"pressure": [2]}, model="extended", discharge_coefficient=2), ValueError),
    (lambda d: d.study(vary={"pressure": [2]}, launch_tube_length=20), ValueError),
    (lambda d: d.fit_cw([]), ValueError),
    (lambda d: d.fit_cw([5, None]), TypeError),
    (lambda d: d.fit_cw(None), TypeError),
    (lambda d: d.fit_cw(5, cw=0.5), TypeError),
    (lambda d: d.fit_cw(1000), RuntimeError),
    (lambda d: d.fit_cw(5, uncertainty=-0.1), ValueError),
    (lambda d: d.fit_cw("5:0,2"), ValueError),
    (lambda d: d.fit_cw(5, uncertainty="0:1"), ValueError),
]


@pytest.mark.parametrize("call, expected", BAD_CALLS, ids=range(len(BAD_CALLS)))
def test_bad_arguments_raise_and_never_crash(druckflieger, call, expected):
    with pytest.raises(expected):
        call(druckflieger)


def test_numpy_numbers_read_as_python_numbers(druckflieger):
    plain = druckflieger.simulate(volume=2, cw=0.7)
    numpy = druckflieger.simulate(volume=np.int64(2), cw=np.float32(0.7))
    assert numpy.parameters == plain.parameters
    assert numpy.texts == plain.texts


# seconds, uncertainty, the tool's option text, the argument refused
MEASURED = [
    (-1, 0.1, "-1", "measured_flight_time"),
    ("abc", 0.1, "abc", "measured_flight_time"),
    ("4.5", 0.1, "4.5", "measured_flight_time"),
    (float("nan"), 0.1, "nan", "measured_flight_time"),
    ("1E40", 0.1, "1E40", "measured_flight_time"),
    (5, -0.1, "5:-0,1", "uncertainty"),
    (5, "x", "5:x", "uncertainty"),
    # Several stopwatch times: the one refused is named.
    ([5, "x"], 0.1, "5;x", "measured_flight_time"),
    ("5,2 0", 0.1, "5,2 0", "measured_flight_time"),
    ([5.1, "5.3"], 0.1, "5,1;5.3", "measured_flight_time"),
    ([1e30, 1e30], 0.1, "1e+30;1e+30", "measured_flight_time"),
]


@pytest.mark.parametrize("seconds, uncertainty, option, argument", MEASURED)
def test_a_refused_measured_time_is_worded_as_the_tool_words_it(druckflieger, seconds, uncertainty,
                                                                 option, argument):
    with pytest.raises(druckflieger.InputError) as caught:
        druckflieger.fit_cw(seconds, uncertainty)
    status, _, message = tool_json({}, f"--measured-flight-time={option}")
    assert status == 2
    usage = message.removesuffix(" (Hilfe: druckflieger-cli --help)")
    assert str(caught.value) == usage.replace("--measured-flight-time", argument)
    assert caught.value.argument == argument
    assert caught.value.text == option.split(":")[-1 if argument == "uncertainty" else 0]
