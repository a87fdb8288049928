#!/usr/bin/env bash
# Fails when one external symbol is defined in two static libraries of a build folder (or in
# two objects of one): the linker takes the first definition it meets and silently leaves the
# other unused. Weak definitions (inline functions, templates) may repeat and are not counted.
# Usage: scripts/check-duplicate-symbols.sh <build folder>
set -euo pipefail
build=${1:-build}
mapfile -t archives < <(find "$build" -name '*.a' -type f | sort)
if [ ${#archives[@]} -eq 0 ]; then
  echo "check-duplicate-symbols: no static library under $build" >&2
  exit 1
fi
# Lines "archive[object]: symbol type value size"; T, D, B, R (and G, S) are strong definitions.
duplicates=$(nm --defined-only --extern-only --print-file-name --portability "${archives[@]}" |
  awk '$3 ~ /^[TDBRGS]$/ {
         place = $1; sub(/:$/, "", place)
         if ($2 in first) {
           if (!($2 in reported)) { print $2 "\t" first[$2]; reported[$2] = 1 }
           print $2 "\t" place
         } else {
           first[$2] = place
         }
       }')
if [ -n "$duplicates" ]; then
  echo "Symbols defined more than once (symbol, where):" >&2
  paste <(cut -f1 <<<"$duplicates" | c++filt) <(cut -f2 <<<"$duplicates") | sort >&2
  exit 1
fi
echo "check-duplicate-symbols: no symbol defined twice in ${#archives[@]} static libraries"
