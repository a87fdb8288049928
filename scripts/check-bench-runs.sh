#!/usr/bin/env bash
# Runs every benchmark of a build folder once, each of its rows at its smallest size for a
# single iteration where the row does not ask for more, and fails when a benchmark fails,
# leaves something in the temporary folders or leaves a process running. Each run is the first
# process of a PID namespace of its own (in a user namespace that maps the running user to
# itself, when not run as root): what is left of the benchmark there when it ends, in a session
# of its own too, is named, then ends with the namespace, so that its output is never waited
# for. As root, each benchmark also runs with /tmp, /var/tmp and /dev/shm fresh (TMPDIR=/tmp),
# holding only the entries of the machine's folders that the build, this script and its work
# folder lie in, and must leave nothing else in them, whatever else runs on the machine. Elsewhere its TMPDIR is a folder of the script's own, which
# must be empty after it, and nothing new of the running user's may appear in /tmp, /var/tmp or
# /dev/shm meanwhile (another run of that user's beside would count too). Where no PID
# namespace can be had, the benchmarks run without one, and the check says that processes they
# leave are not looked for. It needs a build with KELVANE_BENCH=ON (make build BENCH=ON
# BUILD_DIR=build-bench), whose programs bench/bench_<name> it runs: bench_check, of a build with
# KELVANE_BENCH=CHECK, runs none.
#   scripts/check-bench-runs.sh <build folder> [name...]
#       every benchmark program of the build, or the ones named.
set -euo pipefail
shared=()
for folder in /tmp /var/tmp /dev/shm; do
  [ -d "$folder" ] && shared+=("$(cd "$folder" && pwd -P)")
done
if [ "${1:-}" = --in-namespaces ]; then
  # The first process of the namespaces of one run: the command, then on descriptor 4 the
  # processes it left ("<number>: <arguments>", numbers of the namespace). Given a free folder
  # (as root), the command runs with fresh shared folders, each holding only the entries of the
  # machine's folder that the paths given lie in, bound in and left out of the look, and what
  # the folders hold after it goes to descriptor 3.
  #   --in-namespaces <free folder, or ""> <path>... -- <command>...
  stage=$2
  shift 2
  paths=()
  while [ "$1" != -- ]; do
    paths+=("$1")
    shift
  done
  shift
  kept=()
  if [ -n "$stage" ]; then
    for folder in "${shared[@]}"; do
      mount -t tmpfs -o mode=1777 kelvane-bench "$stage"
      for path in "${paths[@]}"; do
        case $path/ in "$folder"/?*) ;; *) continue ;; esac
        top=${path#"$folder"/}
        top=${top%%/*}
        [ -e "$stage/$top" ] && continue
        mkdir "$stage/$top"
        mount --bind "$folder/$top" "$stage/$top"
        kept+=(-path "$folder/$top" -prune -o)
      done
      mount --move "$stage" "$folder"
    done
    export TMPDIR=/tmp
  fi
  status=0
  "$@" 3>&- 4>&- || status=$?
  # Builtins only, so that each process found is one the command left.
  for stat in /proc/[0-9]*/stat; do
    number=${stat#/proc/}
    number=${number%/stat}
    [ "$number" != $$ ] && read -r rest 2>/dev/null <"$stat" || continue
    rest=${rest##*) }
    [ "${rest%% *}" != Z ] && mapfile -d '' arguments 2>/dev/null <"/proc/$number/cmdline" ||
      continue
    # A process that is changing its program, or ending, shows no arguments: its name then.
    [ ${#arguments[@]} -gt 0 ] || read -r arguments 2>/dev/null <"/proc/$number/comm" || true
    echo "$number: ${arguments[*]}" >&4
  done
  [ -z "$stage" ] || find "${shared[@]}" -mindepth 1 "${kept[@]}" -print | sort >&3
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

namespaces=(unshare --pid --fork --kill-child --mount-proc)
[ "$(id -u)" -eq 0 ] || namespaces+=(--map-current-user)
if ! refused=$("${namespaces[@]}" true 2>&1); then
  echo "Benchmark check: no PID namespace here ($refused): processes a benchmark leaves" \
    "running are not looked for, and its output is read until they end."
  namespaces=()
fi
isolated=false
if [ ${#namespaces[@]} -gt 0 ] && [ "$(id -u)" -eq 0 ]; then
  isolated=true
  mkdir "$work/stage"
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
# $work/left, the processes it left running to $work/running.
run_bench() {
  local name=$1 status=0 before
  shift
  local command=(timeout -k 10 "$limit" "$build/bench/bench_$name" "$@")
  if $isolated; then
    "${namespaces[@]}" "$self" --in-namespaces "$work/stage" "$build" "$self" "$work" -- \
      "${command[@]}" 3>>"$work/left" 4>>"$work/running" || status=$?
    return $status
  fi
  before=$(outside)
  if [ ${#namespaces[@]} -gt 0 ]; then
    TMPDIR=$temp "${namespaces[@]}" "$self" --in-namespaces "" -- "${command[@]}" \
      4>>"$work/running" || status=$?
  else
    TMPDIR=$temp "${command[@]}" || status=$?
  fi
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
  : >"$work/running"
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
  [ ! -s "$work/running" ] || fail "$name left running, ended now:" "$(cat "$work/running")"
  echo "$name: $((SECONDS - start)) s"
done
if [ $failed -ne 0 ]; then
  echo "Benchmark check: FAILED (above)" >&2
  exit 1
fi
echo "Benchmark check: ${#names[@]} benchmarks ran, left no process running and the temporary" \
  "folders as they were"
