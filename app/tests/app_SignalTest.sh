#!/bin/sh
# Runs PROGRAM (offscreen) with a build file of an ended process in its temporary folder, which
# it removes at start; then gives it a build file of its own and ends it with SIGTERM: it must
# remove that file too and end on the signal.
set -eu
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
  XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch" TMPDIR="$scratch/tmp"
temp="$TMPDIR/Kelvane-$(id -u)"
mkdir -p "$temp"
chmod 700 "$temp"
fail() {
  echo "$*" >&2
  exit 1
}
sh -c 'exit 0' &
ended=$!
wait "$ended" || true
echo built >"$temp/opf$ended.opf"
"$program" >"$scratch/out" 2>&1 &
pid=$!
# A program that does not end is ended after a minute, and fails.
(
  i=0
  while [ "$i" -lt 600 ] && kill -0 "$pid"; do
    sleep 0.1
    i=$((i + 1))
  done
  kill -KILL "$pid"
) >/dev/null 2>&1 &
# The leftover goes once the program listens for signals.
tries=0
while [ -e "$temp/opf$ended.opf" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 200 ] || { kill -KILL "$pid"; fail "the build file of an ended process stays"; }
  sleep 0.05
done
echo built >"$temp/opf$pid.opf"
echo built >"$temp/.opf$pid.opf.k3J9xq"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] || { cat "$scratch/out" >&2; fail "the program ended with $status, not on SIGTERM"; }
[ ! -e "$temp/opf$pid.opf" ] && [ ! -e "$temp/.opf$pid.opf.k3J9xq" ] ||
  fail "the program's own build files stay"
echo "SIGTERM: the build files were removed"
