#!/usr/bin/env bash
# Runs every benchmark of a build folder once, each of its rows at its smallest size for a
# single iteration where the row does not ask for more, and fails when a benchmark fails or
# leaves something in the temporary folders. As root, where a mount namespace can be had,
# each benchmark runs with /tmp, /var/tmp and /dev/shm fresh and empty (TMPDIR=/tmp), which
# must be empty again after it, whatever else runs on the machine. Elsewhere its TMPDIR is a
# folder of the script's own, which must be empty after it, and nothing new of the running
# user's may appear in /tmp, /var/tmp or /dev/shm meanwhile (another run of that user's beside
# would count too). It needs a build with KELVANE_BENCH=ON (make build BENCH=ON
# BUILD_DIR=build-bench), whose programs bench/bench_<name> it runs: bench_check, of a build with
# KELVANE_BENCH=CHECK, runs none.
#   scripts/check-bench-runs.sh <build folder> [name...]
#       every benchmark program of the build, or the ones named.
set -euo pipefail
shared=(/tmp /var/tmp /dev/shm)
if [ "${1:-}" = --isolated ]; then
  # In the mount namespace of one run: the command with fresh shared folders, then on
  # descriptor 3 what they hold after it.
  shift
  for folder in "${shared[@]}"; do
    mount -t tmpfs -o mode=1777 kelvane-bench "$folder"
  done
  status=0
  TMPDIR=/tmp "$@" || status=$?
  find "${shared[@]}" -mindepth 1 | sort >&3
  exit $status
fi
build=$(cd "${1:?usage: $0 <build folder with KELVANE_BENCH=ON> [name...]}" && pwd -P)
shift
self=$(cd "$(dirname "$0")" && pwd -P)/$(basename "$0")
# A benchmark that runs longer than this is ended as hung.
limit=600

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
temp=$work/tmp
mkdir "$temp"

# Below a shared folder, the build or the script would be hidden by the fresh ones.
below_shared() {
  local folder
  for folder in "${shared[@]}"; do
    case "$1/" in "$(cd "$folder" && pwd -P)"/*) return 0 ;; esac
  done
  return 1
}
isolated=false
if [ "$(id -u)" -eq 0 ] && ! below_shared "$build" && ! below_shared "$self" &&
  unshare --mount --propagation private true 2>/dev/null; then
  isolated=true
fi

names=("$@")
if [ $# -eq 0 ]; then
  for program in "$build"/bench/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] && [ "$program" != "$build/bench/bench_check" ] &&
      names+=("${program##*/bench_}")
  done
fi
if [ ${#names[@]} -eq 0 ]; then
  echo "Benchmark check: $build holds no benchmark programs; build with KELVANE_BENCH=ON" \
    "(make build BENCH=ON BUILD_DIR=build-bench) and give that folder" >&2
  exit 1
fi
for name in "${names[@]}"; do
  if [ ! -x "$build/bench/bench_$name" ]; then
    echo "Benchmark check: $build holds no program bench/bench_$name; build it with" \
      "KELVANE_BENCH=ON (cmake --build $build --target bench_$name)" >&2
    exit 1
  fi
done

# The running user's entries of the shared folders, one a line.
outside() {
  find "${shared[@]}" -mindepth 1 -maxdepth 1 -user "$(id -u)" 2>/dev/null | sort
}

# Runs the benchmark with the arguments; adds what it left in the temporary folders to
# $work/left.
run_bench() {
  local name=$1 status=0 before
  shift
  local command=(timeout -k 10 "$limit" "$build/bench/bench_$name" "$@")
  if $isolated; then
    unshare --mount --propagation private "$self" --isolated "${command[@]}" 3>>"$work/left" ||
      status=$?
    return $status
  fi
  before=$(outside)
  TMPDIR=$temp "${command[@]}" || status=$?
  {
    find "$temp" -mindepth 1 | sort | sed "s|^$temp|\$TMPDIR|"
    comm -13 <(echo "$before") <(outside)
  } >>"$work/left"
  rm -rf "${temp:?}" && mkdir "$temp"
  return $status
}

# From the rows listed, one a line among the benchmark's own lines (a row is a name, its template
# arguments, then "/" and what follows without a space), the row of each family, the name up to
# its first "/", with the smallest numbers after it; as a filter matching exactly those rows.
smallest_rows() {
  awk '
    !/^[A-Za-z_][A-Za-z0-9_]*(<[^>]*>)?(\/[^ ]*)?$/ { next }
    {
      family = $0
      sub(/>\/.*/, ">", family)
      if (family == $0)
        sub(/\/.*/, "", family)
      rest = substr($0, length(family) + 1)
      size = 0
      while (match(rest, /[0-9]+/)) {
        size += substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
      }
      if (!(family in best) || size < best[family]) {
        if (!(family in best))
          order[++count] = family
        best[family] = size
        row[family] = $0
      }
    }
    END {
      for (i = 1; i <= count; ++i) {
        name = row[order[i]]
        gsub(/[][.()*+?{}|^$\\]/, "\\\\&", name)
        filter = filter (i > 1 ? "|" : "") name
      }
      if (count > 0)
        print "^(" filter ")$"
    }'
}

# Says what went wrong with the benchmark, and its output.
fail() {
  echo "FAILED: $1" >&2
  sed 's/^/  /' <<<"$2" >&2
  failed=1
}

failed=0
for name in "${names[@]}"; do
  start=$SECONDS
  : >"$work/left"
  status=0
  listed=$(run_bench "$name" --benchmark_list_tests=true 2>&1) || status=$?
  filter=$(smallest_rows <<<"$listed")
  if [ $status -ne 0 ] || [ -z "$filter" ]; then
    fail "$name lists no rows (status $status):" "$listed"
  else
    output=$(run_bench "$name" --benchmark_filter="$filter" --benchmark_min_time=0 2>&1) ||
      status=$?
    [ $status -eq 0 ] || fail "$name ended with status $status:" "$output"
  fi
  [ ! -s "$work/left" ] || fail "$name left in the temporary folders:" "$(cat "$work/left")"
  echo "$name: $((SECONDS - start)) s"
done
if [ $failed -ne 0 ]; then
  echo "Benchmark check: FAILED (above)" >&2
  exit 1
fi
echo "Benchmark check: ${#names[@]} benchmarks ran and left the temporary folders as they were"
