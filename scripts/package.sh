#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (apt), builds for the prefix /usr and makes the
# Debian package build/package/druckflieger_<version>_<arch>.deb with CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build -j"$(nproc)"
rm -f build/package/druckflieger_*.deb
(cd build && cpack -G DEB)
ls build/package/druckflieger_*.deb
