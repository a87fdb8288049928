#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build (`make fuzz`) for the given seconds each, JOBS at
# a time, starting from its seeds in fuzz/<library>/corpus/<name>/ (read only: what a run finds
# is kept in <build>/fuzz-runs/<name>/, never in the repository; the run's temporary folder lies
# there too and goes when the run ends). Prints the executions, the inputs the run added and its
# findings per target; fails when a target found anything (crash, leak, time-out or memory
# limit), whose input lies in <build>/fuzz-runs/<name>/findings/. A target goes on fuzzing
# after a finding (libFuzzer's fork mode, one job at a time), so that a run lasts its seconds
# and keeps every finding, the sanitizers' reports included.
# Usage: scripts/run-fuzzers.sh <build folder> <seconds> [<target>...] (default: every target)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:?seconds}
jobs=${JOBS:-$(nproc)}
runs="$build/fuzz-runs"
# Reports name function, file and line.
symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)
[ -z "$symbolizer" ] || export ASAN_SYMBOLIZER_PATH="$symbolizer" UBSAN_SYMBOLIZER_PATH="$symbolizer"
rm -rf "$runs"
mkdir -p "$runs"

run_one() {
  local program=$1 seconds=$2 root=$3 runs=$4
  local name=${program##*/fuzz_}
  local out="$runs/$name"
  mkdir -p "$out/corpus" "$out/findings" "$out/tmp"
  # The seeds lie in the folder of the library the target reads; target names are unique.
  local seeds=("$root"/fuzz/*/corpus/"$name")
  # The summary reads the log and the findings. A finding can end a process before the target's
  # own clean-up: what the target made in its temporary folder goes with that folder here.
  TMPDIR="$out/tmp" "$program" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/findings/" "$out/corpus" "${seeds[0]}" \
    >"$out/log.txt" 2>&1 || true
  rm -rf "$out/tmp"
}
export -f run_one

shift 2
if [ $# -gt 0 ]; then
  programs=$(for name in "$@"; do echo "$build/fuzz/fuzz_$name"; done | sort)
  for program in $programs; do
    [ -x "$program" ] || { echo "No fuzz program $program" >&2; exit 1; }
  done
else
  programs=$(find "$build/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable | sort)
fi
if [ -z "$programs" ]; then
  echo "No fuzz programs in $build/fuzz: build with KELVANE_FUZZ=ON (make fuzz)" >&2
  exit 1
fi
count=$(wc -l <<<"$programs")
echo "Fuzzing $count targets for $seconds s each, $jobs at a time"
xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$root" "$runs" <<<"$programs"

printf '%-22s %14s %10s %9s\n' target executions "new inputs" findings
failed=0
for program in $programs; do
  name=${program##*/fuzz_}
  out="$runs/$name"
  # The last status line of the fork mode: "#<executions>: cov: ...".
  executions=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$out/log.txt" | tail -1)
  added=$(find "$out/corpus" -type f | wc -l)
  findings=$(find "$out/findings" -type f | wc -l)
  if [ -z "$executions" ]; then
    executions="?"
    # No final statistics: the program stopped before fuzzing (a seed that fails, a bad flag).
    [ "$findings" -gt 0 ] || findings="stopped"
  fi
  printf '%-22s %14s %10s %9s\n' "$name" "$executions" "$added" "$findings"
  if [ "$findings" != 0 ]; then
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "Findings and logs: $runs/<target>/" >&2
  exit 1
fi
