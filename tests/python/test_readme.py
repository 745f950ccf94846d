# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's Python example runs as written."""
import os
import pathlib
import re
import subprocess
import sys


def test_the_readme_example_runs_and_draws(druckflieger, tmp_path):
    readme = pathlib.Path(os.environ.get("DF_SOURCE_DIR", ".")) / "README.md"
    section = readme.read_text(encoding="utf-8").split("\n## Python\n", 1)[1].split("\n## ", 1)[0]
    examples = re.findall(r"```python\n(.*?)```", section, re.S)
    assert len(examples) == 1
    # The module this test imports, wherever the example runs.
    env = dict(os.environ, PYTHONPATH=os.path.dirname(druckflieger.__file__))
    done = subprocess.run([sys.executable, "-c", examples[0]], cwd=tmp_path, env=env,
                          capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    assert "6 bar: 40,72 m, Füllung 0,74 l" in done.stdout
    picture = (tmp_path / "gipfelhoehe.png").read_bytes()
    assert picture.startswith(b"\x89PNG") and len(picture) > 10000
