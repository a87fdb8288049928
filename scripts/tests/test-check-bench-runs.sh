#!/usr/bin/env bash
# Checks scripts/check-bench-runs.sh itself, in seconds: the real script runs stand-ins for
# benchmark programs, in a build folder of a scratch folder, each listing one row and passing.
# A benchmark that leaves a process running, in its process group or in a session of its own,
# holding its output, fails the check at once and is named, and the process does not outlive
# the check; one that leaves nothing passes. Leaves nothing behind but after a SIGKILL to itself.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/.." && pwd -P)
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The processes whose arguments hold $1.
processes_holding() {
  local cmdline arguments
  for cmdline in /proc/[0-9]*/cmdline; do
    mapfile -d '' arguments 2>/dev/null <"$cmdline" || continue
    [[ "${arguments[*]}" == *"$1"* ]] || continue
    cmdline=${cmdline#/proc/}
    echo "${cmdline%/cmdline}"
  done
}

base=$(mktemp -d)
base=$(cd "$base" && pwd -P)
cleanup() {
  trap '' INT TERM HUP
  kill -KILL $(processes_holding "$base/") 2>/dev/null || true
  rm -rf "$base"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# A stand-in named $1 that runs the shell lines $2 before its row's line. What it leaves marks
# that it has started, for the stand-in to wait for, then waits for ever on a pipe that no one
# opens for writing.
mkdir -p "$base/build/bench"
mkfifo "$base/never"
stand_in() {
  cat >"$base/build/bench/bench_$1" <<EOF
#!/bin/sh
[ "\$1" != --benchmark_list_tests=true ] || { echo BM_Row/8; exit; }
$2
echo "BM_Row/8 1 ns 1 ns 1"
EOF
  chmod 0755 "$base/build/bench/bench_$1"
}
leaves="sh -c ': >\"\$1\" && read line <\"\$0\"' '$base/never' \"\$TMPDIR/started\" &
until [ -e \"\$TMPDIR/started\" ]; do sleep 0.01; done
rm \"\$TMPDIR/started\""
stand_in child "$leaves"
stand_in detached "setsid $leaves"
stand_in clean :

# "name:status": what the check must end with, within seconds; a status 1 names the process.
for case in child:1 detached:1 clean:0; do
  name=${case%:*}
  want=${case#*:}
  what="a benchmark run that leaves $([ "$want" = 0 ] && echo nothing || echo "a $name process")"
  start=$SECONDS
  status=0
  timeout -k 5 30 "$scripts/check-bench-runs.sh" "$base/build" "$name" >"$base/output" \
    2>"$base/errors" || status=$?
  took=$((SECONDS - start))
  [ "$status" = "$want" ] || fail "$what: status $status, expected $want"
  [ $took -le 10 ] || fail "$what: the check took $took s"
  if [ "$want" = 1 ]; then
    grep -qx "FAILED: $name left running, ended now:" "$base/errors" &&
      grep -E '^  [0-9]+: sh -c ' "$base/errors" | grep -qF " $base/never " ||
      fail "$what: not named: $(cat "$base/errors")"
  fi
  left=$(processes_holding "$base/")
  if [ -n "$left" ]; then
    fail "$what: left running $(ps -o pid=,args= -p "${left//$'\n'/,}" | tr '\n' ' ')"
    kill -KILL $left 2>/dev/null || true
  fi
done

if [ $failures -ne 0 ]; then
  echo "check-bench-runs.sh: $failures checks failed" >&2
  exit 1
fi
echo "check-bench-runs.sh: all checks passed"
