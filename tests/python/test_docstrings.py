# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
"""The examples in the module's documentation run and give what they say."""
import doctest
import inspect


def test_the_documented_examples_hold(druckflieger):
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
    tests = [t for t in finder.find(druckflieger, globs=vars(druckflieger)) if t.examples]
    assert {t.name for t in tests} >= {"druckflieger", "druckflieger.simulate", "druckflieger.study"}
    for test in tests:
        runner.run(test)
    assert runner.failures == 0, f"{runner.failures} documented examples fail (see above)"


def test_help_shows_the_signature_with_its_defaults(druckflieger):
    signature = inspect.signature(druckflieger.simulate)
    assert str(signature).startswith("(volume=1.5, mass=214, pressure=6.0, rocket_diameter=9.0")
    assert signature.parameters["model"].kind is inspect.Parameter.KEYWORD_ONLY
    assert "Bottle volume in l." in druckflieger.simulate.__doc__
