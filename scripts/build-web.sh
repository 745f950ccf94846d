#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the classroom page with Debian's emscripten into build/web, on the
# web preset's build of the core (which its tests share).
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its acorn only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
cmake --preset web
cmake --build --preset web --target df_web_page
rm -rf build/web
mkdir -p build
cp -r build-web-core/web/page build/web
# The Flugmappe from the desktop's build, when it made one: the page links it.
if [[ -e build/doc/Info.pdf ]]; then
  cp build/doc/Info.pdf build/web/
  sed -i 's/ data-text="flugmappe" hidden>/ data-text="flugmappe">/' build/web/index.html
fi
