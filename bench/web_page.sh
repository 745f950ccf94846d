#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# The classroom page's figures (bench/web_page.mjs) on the built page
# (build/web, from scripts/build.sh), in Debian's headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -e build/web/index.html ]]; then
  echo "build/web fehlt: zuerst bash scripts/build.sh" >&2
  exit 1
fi
export PUPPETEER_SKIP_DOWNLOAD=1
(cd web && npm ci --no-audit --no-fund --loglevel=error)
DF_WEB_PAGE="$PWD/build/web" \
  DF_CHROMIUM="$(dpkg -L chromium-headless-shell | grep -m1 '/bin/chromium-headless-shell$')" \
  node bench/web_page.mjs
