#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the package that scripts/package.sh made, then installs it (as root)
# and checks the installed program: its file list and dependencies, the
# metadata validators, both programs started from their installed paths, and
# the Info button of a window started as the desktop entry starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "FEHLER: $*" >&2
  exit 1
}

debs=(build/package/druckflieger_*.deb)
[[ -f ${debs[0]} ]] || fail "kein Paket in build/package: erst scripts/package.sh"
deb=$(realpath "${debs[0]}")
id=de.druckflieger.Druckflieger

echo "== Dateien"
files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
expected=(
  /usr/bin/druckflieger
  /usr/bin/druckflieger-cli
  /usr/share/druckflieger/Info.pdf
  /usr/share/applications/$id.desktop
  /usr/share/metainfo/$id.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/druckflieger.svg
  /usr/share/man/de/man1/druckflieger.1.gz
  /usr/share/man/de/man1/druckflieger-cli.1.gz
  /usr/share/man/man1/druckflieger.1.gz
  /usr/share/man/man1/druckflieger-cli.1.gz
  /usr/share/doc/druckflieger/copyright
)
python_module=$(grep -x '/usr/lib/python3/dist-packages/druckflieger\.cpython-.*\.so' <<<"$files") ||
  fail "fehlt im Paket: das Python-Modul in /usr/lib/python3/dist-packages"
expected+=("$python_module")
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/druckflieger.png")
done
for file in "${expected[@]}"; do
  grep -qx "$file" <<<"$files" || fail "fehlt im Paket: $file"
done
# Only the two programs: no test, benchmark or build helper.
programs=$(grep '^/usr/bin/.' <<<"$files" | sort | tr '\n' ' ')
[[ $programs == "/usr/bin/druckflieger /usr/bin/druckflieger-cli " ]] ||
  fail "unerwartete Programme im Paket: $programs"

echo "== Abhängigkeiten"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
# One package name a line, without versions.
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for package in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6 \
  qt6-qpa-plugins qt6-translations-l10n fonts-wine fonts-liberation xdg-utils python3 python3-numpy; do
  grep -qxF "$package" <<<"$names" || fail "Abhängigkeit fehlt: $package"
done

echo "== Installieren"
export DEBIAN_FRONTEND=noninteractive
apt-get install --reinstall -y -qq --no-install-recommends "$deb" >/dev/null
for file in "${expected[@]}"; do
  [[ -f $file ]] || fail "nicht installiert: $file"
done
bash scripts/check-metadata.sh "/usr/share/applications/$id.desktop" \
  "/usr/share/metainfo/$id.metainfo.xml"

echo "== Programme starten"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && /usr/bin/druckflieger-cli) >"$work/results.txt" ||
  fail "druckflieger-cli endet mit Status $?"
grep -q '40,72 m' "$work/results.txt" || fail "druckflieger-cli rechnet falsch: $(cat "$work/results.txt")"
# The module from the installed package, not from a build folder.
(cd "$work" && env -u PYTHONPATH /usr/bin/python3 -c \
  "import druckflieger; print(druckflieger.__file__); print(druckflieger.simulate().texts)") \
  >"$work/python.txt" || fail "das Python-Modul endet mit Status $?"
grep -q '^/usr/lib/python3/dist-packages/druckflieger' "$work/python.txt" &&
  grep -q '40,72 m' "$work/python.txt" || fail "das Python-Modul rechnet falsch: $(cat "$work/python.txt")"
# The window has no end of its own: still running after some seconds is a start.
status=0
(cd "$work" && xvfb-run -a timeout 10 /usr/bin/druckflieger) || status=$?
[[ $status == 124 ]] || fail "druckflieger endet nach dem Start mit Status $status"

echo "== Info-Knopf beim Start wie aus dem Menü"
QT_QPA_PLATFORM=offscreen build/tests/package/installed_test
echo "Paket in Ordnung: $deb"
