#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a desktop entry and its AppStream metadata with the distribution's
# validators: desktop-file-validate must report nothing, not even a hint, and
# appstreamcli nothing beyond pedantic notes. The metadata's id must name
# the desktop entry.
# Usage: scripts/check-metadata.sh DESKTOP_FILE METAINFO_FILE
set -euo pipefail
desktop=$1
metainfo=$2

report=$(desktop-file-validate "$desktop" 2>&1) || { echo "$report"; exit 1; }
if [[ -n $report ]]; then
  echo "$report"
  exit 1
fi
appstreamcli validate --no-net "$metainfo"

id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
if [[ "$(basename "$desktop" .desktop)" != "$id" ]]; then
  echo "AppStream-ID $id passt nicht zum Desktop-Eintrag $(basename "$desktop")" >&2
  exit 1
fi
if ! grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"; then
  echo "Der Starter in $metainfo nennt nicht $id.desktop" >&2
  exit 1
fi
