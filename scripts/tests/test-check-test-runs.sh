#!/usr/bin/env bash
# Checks scripts/check-test-runs.sh itself, in seconds: the real script, copied with its helper
# into a small checkout in a scratch folder, runs the real CTest over a build folder of a few
# trivial tests. As root, the checkout is reached through a chain of links to a folder of mode
# 0700 and lies below a folder of the ordinary user, whose test puts a link to a root file, or
# another folder, where a folder on the way was; after each end (success, a failing test,
# SIGTERM, SIGINT or SIGHUP to the check, SIGTERM or SIGKILL to its process group) every mode
# must be as before and no test left running but after SIGKILL, which nothing can pass on. The
# check must also fail on what a test leaves in /tmp, /var/tmp or /dev/shm, and name it.
# Leaves nothing behind.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/.." && pwd -P)
user=65534
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

base=$(mktemp -d)
base=$(cd "$base" && pwd -P)
left=()
cleanup() {
  rm -rf "${left[@]}" "$base"
}
trap cleanup EXIT

# base (root, 0700) / data (root, 0700), reached as base/chain -> link -> data
#   / other (the ordinary user's, 0755) / inner (root, 0700) / clone / scripts, build
# base / secret (a root file, 0600), base / scratch (the ordinary user's, for the tests' notes)
data=$base/data
inner=$data/other/inner
clone=$inner/clone
mkdir -p "$clone/scripts" "$clone/build" "$base/scratch" "$base/tmp"
cp "$scripts/check-test-runs.sh" "$scripts/open-way-for-user.py" "$clone/scripts/"
: >"$clone/CMakeLists.txt"
ln -s data "$base/link"
ln -s link "$base/chain"
: >"$base/secret"
chmod 0600 "$base/secret"
chmod 0700 "$data" "$inner"
chmod 0755 "$clone" "$clone/build" "$base/scratch"
root=false
if [ "$(id -u)" -eq 0 ]; then
  root=true
  chown "$user:$user" "$data/other" "$base/scratch"
fi
chmod 0755 "$data/other"
chmod 0777 "$base/scratch"
via=$base/chain/other/inner/clone

# Modes by inode, so that a folder moved away still counts; links left out.
modes() {
  find "$base" ! -type l -printf '%i %m %U\n' | LC_ALL=C sort
}
# Whether a process runs, a zombie left unreaped not counted.
running() {
  local rest
  read -r rest 2>/dev/null <"/proc/$1/stat" || return 1
  rest=${rest##*) }
  [ "${rest%% *}" != Z ]
}
tests() {
  printf '%s\n' "$@" >"$clone/build/CTestTestfile.cmake"
}
# Runs the check in a process group of its own (so that it may take SIGINT) with the given
# options; leaves its status in `status` and its standard error in $base/errors.
check() {
  status=0
  set -m
  TMPDIR=$base/tmp "$via/scripts/check-test-runs.sh" "$@" >"$base/output" 2>"$base/errors" &
  set +m
  wait $! || status=$?
}
# The status expected, or "failure" for any but 0.
expect_status() {
  local want=$1 what=$2
  if [ "$want" = failure ] && [ "$status" -ne 0 ] || [ "$status" = "$want" ]; then
    return
  fi
  fail "$what: status $status, expected $want"
  cat "$base/output" "$base/errors" >&2
}
# A run whose tests make nothing outside: it must pass, but on a machine where other test runs
# go on, one may make a kelvane-* entry in /tmp meanwhile, which the check rightly names.
expect_pass() {
  if [ "$status" = 1 ] && grep -q '^100% tests passed' "$base/output" &&
    grep -q '^The tests left in /tmp' "$base/errors" &&
    ! grep -q -e 'changed the home' -e 'in the temporary folder' -e '^open-way-for-user: c' \
      "$base/errors"; then
    echo "Left out, made meanwhile by another run:" \
      "$(awk 'shown; /^The tests left in/ { shown = 1 }' "$base/errors" | tr '\n' ' ')" >&2
    return
  fi
  expect_status 0 "$1"
}
# The modes of what was there at the start, as they were then.
expect_modes() {
  local now
  now=$(modes | awk 'NR == FNR { known[$1]; next } $1 in known' <(echo "$before") -)
  [ "$now" = "$before" ] ||
    fail "$1: modes changed: $(diff <(echo "$before") <(echo "$now") | tr '\n' ' ')"
}
before=$(modes)

if $root; then
  # A passing run during which the ordinary user moves the opened folder away and puts a link
  # to the root file in its place: names exactly the folders it opens, on the real way.
  tests "add_test(swap sh -c \"mv '$inner' '$inner.moved' && ln -s '$base/secret' '$inner'\")"
  check --as-ordinary-user "$via/build"
  expect_pass "a passing run as the ordinary user"
  opened=$(sed -n 's/^open-way-for-user: opened for user .*: //p' "$base/errors")
  [ "$opened" = "$(printf '%s\n' "$base" "$data" "$inner")" ] ||
    fail "the folders named as opened: $opened"
  expect_modes "a passing run as the ordinary user"
  if [ -L "$inner" ]; then
    rm "$inner"
    mv "$inner.moved" "$inner"
  else
    fail "the test did not swap the folder"
  fi

  # A failing run during which another folder takes the opened folder's place: left as made.
  tests "add_test(fails sh -c \"mv '$inner' '$inner.moved' && mkdir -m 0750 '$inner' && exit 3\")"
  check --as-ordinary-user "$via/build"
  expect_status failure "a failing run as the ordinary user"
  expect_modes "a failing run as the ordinary user"
  if [ -d "$inner.moved" ]; then
    [ "$(stat -c %a "$inner")" = 750 ] ||
      fail "the folder put in the opened one's place is $(stat -c %a "$inner")"
    rmdir "$inner"
    mv "$inner.moved" "$inner"
  else
    fail "the failing test did not swap the folder"
  fi

  # A signal to the script alone, or to its process group, ends the tests too, and the modes
  # come back: "signal:status:whom". SIGKILL cannot end the tests, but the modes come back.
  tests "add_test(waits sh -c \"echo \$\$ >'$base/scratch/pid' && exec sleep 60\")"
  for case in TERM:143:script INT:130:script HUP:129:script TERM:143:group KILL:137:group; do
    signal=${case%%:*}
    whom=${case##*:}
    code=${case#*:}
    code=${code%:*}
    rm -f "$base/scratch/pid"
    set -m
    TMPDIR=$base/tmp "$via/scripts/check-test-runs.sh" --as-ordinary-user "$via/build" \
      >"$base/output" 2>"$base/errors" &
    set +m
    script=$!
    for _ in {1..400}; do
      [ -s "$base/scratch/pid" ] && break
      sleep 0.05
    done
    target=$script
    [ "$whom" = group ] && target=-$script
    what="SIG$signal to the check's $whom during a run as the ordinary user"
    kill -"$signal" -- "$target" ||
      { fail "$what: the check ended before"; cat "$base/output" "$base/errors" >&2; }
    status=0
    wait "$script" 2>/dev/null || status=$?
    expect_status "$code" "$what"
    if [ -s "$base/scratch/pid" ]; then
      pid=$(<"$base/scratch/pid")
      if [ "$signal" = KILL ]; then
        # The helper gives the modes back once the script's end closes its input.
        for _ in {1..100}; do
          [ "$(modes | awk 'NR == FNR { known[$1]; next } $1 in known' <(echo "$before") -)" = \
            "$before" ] && break
          sleep 0.05
        done
        kill -KILL -- "-$(ps -o pgid= -p "$pid" | tr -d ' ')"
      elif running "$pid"; then
        fail "$what: the test $pid still runs"
        kill -KILL "$pid"
      fi
    else
      fail "$what: the test did not start"
    fi
    expect_modes "$what"
  done

  # What the ordinary user leaves in /tmp, /var/tmp or /dev/shm, by any name, fails the run and
  # is named.
  shared=()
  making=()
  for folder in /tmp /var/tmp /dev/shm; do
    [ -d "$folder" ] || continue
    shared+=("$folder")
    making+=("mktemp -d $folder/check-test-runs.XXXXXX >>'$base/scratch/left'")
  done
  tests "add_test(leaves sh -c \"$(IFS=';'; echo "${making[*]}")\")"
  check --as-ordinary-user "$via/build"
  made=()
  [ -f "$base/scratch/left" ] && mapfile -t made <"$base/scratch/left"
  left+=("${made[@]}")
  expect_status 1 "a run as the ordinary user that leaves folders in ${shared[*]}"
  [ ${#made[@]} = ${#shared[@]} ] || fail "the test made ${made[*]}"
  for entry in "${made[@]}"; do
    grep -qxF "$entry" "$base/errors" || fail "$entry, left by the ordinary user, is not named"
  done
else
  echo "Not root: the checks of a run as the ordinary user are left out." >&2
fi

# Any run fails on a new kelvane-* entry in /tmp, and names it; a clean run passes.
tests "add_test(leaves sh -c \"mktemp /tmp/kelvane-check.XXXXXX >'$base/scratch/left'\")"
check "$via/build"
[ -s "$base/scratch/left" ] && left+=("$(<"$base/scratch/left")")
expect_status 1 "a run that leaves a kelvane-* file in /tmp"
grep -qxF "${left[-1]:-?}" "$base/errors" || fail "the file left in /tmp is not named"
tests "add_test(passes true)"
check "$via/build"
expect_pass "a run that leaves nothing"
expect_modes "the runs as the user running the check"

if [ $failures -ne 0 ]; then
  echo "check-test-runs.sh: $failures checks failed" >&2
  exit 1
fi
echo "check-test-runs.sh: all checks passed"
