#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests the built page (build/web, from scripts/build.sh) in Debian's headless
# Chromium against the desktop's tool (build/cli/druckflieger-cli).
set -euo pipefail
cd "$(dirname "$0")/.."
for built in build/web/index.html build/cli/druckflieger-cli; do
  if [[ ! -e $built ]]; then
    echo "$built fehlt: zuerst bash scripts/build.sh" >&2
    exit 1
  fi
done
# The browser is Debian's: the driver never downloads one.
export PUPPETEER_SKIP_DOWNLOAD=1
(cd web && npm ci --no-audit --no-fund --loglevel=error)
DF_WEB_PAGE="$PWD/build/web" DF_CLI="$PWD/build/cli/druckflieger-cli" \
  DF_CHROMIUM="$(dpkg -L chromium-headless-shell | grep -m1 '/bin/chromium-headless-shell$')" \
  node --test web/tests/
