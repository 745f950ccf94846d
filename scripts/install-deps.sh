#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, running and testing need.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n
  libgtest-dev libbenchmark-dev
  # Boost, header-only: Odeint integrates the fuller model, Math's quadrature
  # serves the teaching document
  libboost-dev
  # DejaVu has the narrow no-break space that the teaching document needs
  fonts-wine fonts-liberation fonts-dejavu-core
  xvfb xauth
  locales poppler-utils
  dpkg-dev appstream desktop-file-utils
  # the Python module, its tests and the README's plotting example
  python3-dev python3-pybind11 pybind11-dev python3-numpy python3-pytest python3-matplotlib
  # the web build of the core and its tests under node
  emscripten nodejs
  # the page's font: DejaVu Sans subset and compressed to WOFF2 at build time
  fonttools python3-brotli
  # the page's tests in a real browser (their driver comes from npm)
  chromium-headless-shell
  # the fuzzers (clang with libFuzzer and the sanitizer runtimes, llvm-symbolizer)
  clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# NodeSource's nodejs brings its own npm, Debian's needs the npm package.
if ! command -v npm >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq --no-install-recommends npm
fi

# The tests run under a German and an English locale of the C library.
for locale in de_DE.UTF-8 en_US.UTF-8; do
  if ! locale -a 2>/dev/null | grep -qix "${locale%.UTF-8}.utf8"; then
    sed -i "s/^# *\($locale UTF-8\)/\1/" /etc/locale.gen
    grep -qx "$locale UTF-8" /etc/locale.gen || echo "$locale UTF-8" >>/etc/locale.gen
    generate=1
  fi
done
if [[ -n ${generate:-} ]]; then
  locale-gen
fi
