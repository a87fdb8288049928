#!/bin/sh
# Runs PROGRAM (offscreen) with a build file of an ended process in its temporary folder, which
# it removes at start; then gives it a build file of its own and ends it with SIGTERM: it must
# remove that file too and end on the signal. Started with SIGHUP ignored, as nohup starts it,
# it keeps that: a SIGHUP then a SIGTERM end it by the SIGTERM.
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
# Starts the program (with what stands before it, an env call), with a build file of an ended
# process in its temporary folder, and waits until that file went: the program listens for
# signals then. A program that does not end is ended after a minute, and fails.
start() {
  sh -c 'exit 0' &
  ended=$!
  wait "$ended" || true
  echo built >"$temp/opf$ended.opf"
  "$@" "$program" >"$scratch/out" 2>&1 &
  pid=$!
  (
    i=0
    while [ "$i" -lt 600 ] && kill -0 "$pid"; do
      sleep 0.1
      i=$((i + 1))
    done
    kill -KILL "$pid"
  ) >/dev/null 2>&1 &
  tries=0
  while [ -e "$temp/opf$ended.opf" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 200 ] || { kill -KILL "$pid"; fail "the build file of an ended process stays"; }
    sleep 0.05
  done
}
start env
echo built >"$temp/opf$pid.opf"
echo built >"$temp/.opf$pid.opf.k3J9xq"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] || { cat "$scratch/out" >&2; fail "the program ended with $status, not on SIGTERM"; }
[ ! -e "$temp/opf$pid.opf" ] && [ ! -e "$temp/.opf$pid.opf.k3J9xq" ] ||
  fail "the program's own build files stay"
echo "SIGTERM: the build files were removed"
start env --ignore-signal=HUP
kill -HUP "$pid"
# Time for a SIGHUP that is taken to end the program first (the fault this shows).
sleep 0.3
kill -TERM "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] || {
  cat "$scratch/out" >&2
  fail "started with SIGHUP ignored, SIGHUP and SIGTERM ended it with $status"
}
echo "SIGHUP ignored at the start stays ignored"
