#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds everything into build/; with emscripten also the
# classroom page into build/web (from the web preset's build of the core).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
if command -v emcc >/dev/null; then
  bash scripts/build-web.sh
fi
