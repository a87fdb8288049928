#!/usr/bin/env bash
# Ends what a run of scripts/check-test-runs.sh leaves when the check ends, however it ends, a
# SIGKILL too: the check starts it in a session of its own with a pipe on its standard input, on
# which the check writes "started <process group>" when the tests start and "ended" once they
# have ended. When that input ends, the watcher ends the tests' process group if it still runs
# (SIGTERM, SIGKILL to what is left after 5 seconds), then removes the check's work folder. A
# check that outlives its watcher says so, and does both itself.
#   scripts/watch-test-run.sh <work folder>
set -uo pipefail
work=$1
run=
while read -r what group; do
  case $what in
    started) run=$group ;;
    ended) run= ;;
  esac
done

# Whether a process of the tests' group is alive (one that is not a zombie).
run_alive() {
  local stat rest state group
  for stat in /proc/[0-9]*/stat; do
    read -r rest 2>/dev/null <"$stat" || continue
    read -r state _ group _ <<<"${rest##*) }"
    [ "$group" = "$run" ] && [ "$state" != Z ] && return 0
  done
  return 1
}

if [ -n "$run" ] && run_alive; then
  echo "Stopping the tests." >&2
  kill -TERM -- "-$run" 2>/dev/null
  for _ in {1..50}; do
    run_alive || break
    sleep 0.1
  done
  run_alive && kill -KILL -- "-$run" 2>/dev/null
fi
rm -rf "$work"
