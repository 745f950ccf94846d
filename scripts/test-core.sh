#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and tests the computing core (platform, model, charts, road) as a
# machine without Qt would: any reach for Qt fails the configuration or the
# build. Then once more with the floating-point flags kept in software, as the
# WebAssembly build keeps them: the same errors from the same tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-core -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDF_CORE_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
cmake --build build-core -j"$(nproc)"
ctest --test-dir build-core --output-on-failure -j"$(nproc)"
cmake -S . -B build-core-soft -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDF_CORE_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DDF_SOFT_FP_FLAGS=ON
cmake --build build-core-soft -j"$(nproc)"
ctest --test-dir build-core-soft --output-on-failure -j"$(nproc)"
