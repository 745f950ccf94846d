#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the program; with --web
# builds the classroom page and serves it on http://localhost:8080.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [[ ${1:-} == --web ]]; then
  bash scripts/build-web.sh
  echo "Druckflieger im Browser: http://localhost:8080 (beenden mit Strg+C)"
  exec python3 -m http.server 8080 --directory build/web
fi
bash scripts/build.sh
# The window shows its button for the teaching document only when its working
# directory holds Info.pdf: start it in the folder where the build made it.
cd build/doc
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec ../ui/druckflieger "$@"
fi
# No desktop here: the window runs on a virtual X screen; the headless tool
# shows the same results on the terminal.
echo "Keine Bildschirmanzeige gefunden: Druckflieger läuft auf einem virtuellen X-Bildschirm (Xvfb)." >&2
echo "Die Ergebnisse mit den Vorgabewerten (build/cli/druckflieger-cli):" >&2
../cli/druckflieger-cli >&2
exec xvfb-run -a ../ui/druckflieger "$@"
