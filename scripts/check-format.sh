#!/usr/bin/env bash
# Fails with the list of tracked C++ files that clang-format, with the project's
# .clang-format, would change.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
report=$(git -c safe.directory="$PWD" ls-files -z '*.h' '*.cpp' |
  xargs -0 -r -n 40 -P "${JOBS:-$(nproc)}" clang-format --dry-run --Werror --style=file 2>&1) || status=$?
differ=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
if [ -n "$differ" ]; then
  echo "$differ"
  echo "Format check: these files differ from clang-format's output (run clang-format -i on them)" >&2
  exit 1
fi
if [ $status -ne 0 ]; then
  echo "$report" >&2
  echo "Format check: clang-format failed" >&2
  exit 1
fi
