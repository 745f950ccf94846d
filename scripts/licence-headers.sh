#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence header on every source, CMake and shell file of the
# repository that lacks it (after a shebang line); with --check only lists
# the files without it and fails if there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
check=${1:-}
spdx="SPDX-License-Identifier: GPL-3.0-or-later"
copyright="SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger"

missing=0
while IFS= read -r file; do
  if head -n 4 "$file" | grep -q "$spdx"; then
    continue
  fi
  if [[ $check == --check ]]; then
    echo "ohne Lizenzkopf: $file"
    missing=1
    continue
  fi
  case $file in
    *.cpp | *.h) prefix="//" ;;
    *) prefix="#" ;;
  esac
  header="$prefix $copyright"$'\n'"$prefix $spdx"
  if [[ $(head -c 2 "$file") == "#!" ]]; then
    { head -n 1 "$file"; echo "$header"; tail -n +2 "$file"; } >"$file.tmp"
  else
    { echo "$header"; cat "$file"; } >"$file.tmp"
  fi
  chmod --reference="$file" "$file.tmp"
  mv "$file.tmp" "$file"
done < <(git ls-files '*.cpp' '*.h' '*CMakeLists.txt' '*.cmake' '*.sh' '.ci/run')
exit $missing
