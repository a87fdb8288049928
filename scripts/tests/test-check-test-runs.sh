#!/usr/bin/env bash
# Checks scripts/check-test-runs.sh itself, in seconds: the real script, copied with its helpers
# into a small checkout in a scratch folder, runs the real CTest over a build folder of a few
# trivial tests. Each case makes a tree of its own. As root, the checkout is reached through a
# chain of links to a folder of mode 0700 and lies below a folder of the ordinary user, whose test
# puts a link to a root file, or another folder, where a folder on the way was; after each end
# (success, a failing test, SIGTERM, SIGINT, SIGHUP or SIGKILL to the check, SIGTERM or SIGKILL to
# its process group) every mode must be as before, no test left running (nor what a test left in a
# session of its own) and the check's work folder gone; nothing of the run may go on when the
# watcher and then the check are killed; a killed way helper must be told, naming the folders it
# left open, and a killed watcher too, the checks after the tests still run and the work folder
# gone; as root without CAP_SYS_ADMIN, which the namespaces of its runs need, the check must
# refuse at once, saying so. The check must fail on what the tests leave in /tmp, /var/tmp or
# /dev/shm, and name it, as root never on what another process makes in the machine's folders
# meanwhile (not as root, only a kelvane-* entry of the running user counts); it must work in a
# checkout whose path holds quotes and dollars (refusing a backslash, which CTest cannot read),
# and start the tests with the umask and the language it was started with. The check starts with
# the default action of every signal, however this test was started; this test ends the check it
# started on any end it sees (SIGTERM to its process group among them, which a case proves), the
# kernel on any other. Leaves nothing behind but after a SIGKILL to itself, which leaves its
# scratch folder.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/.." && pwd -P)
self=$(cd "$(dirname "$0")" && pwd -P)/$(basename "$0")
user=65534
stranger=65533 # neither root nor the tests' ordinary user
umask 022
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
root=false
[ "$(id -u)" -eq 0 ] && root=true

base=      # the running case's tree
check_pid= # the running check
left=()    # what the cases made in the shared temporary folders
# Not run as root, the entries a case's test made in the machine's shared folders, listed in its
# tree, join those to remove at the end.
note_made() {
  if ! $root && [ -n "$base" ] && [ -f "$base/scratch/made" ]; then
    mapfile -t -O "${#left[@]}" left <"$base/scratch/made"
  fi
}
cleanup() {
  trap '' INT TERM HUP
  if [ -n "$check_pid" ]; then
    kill -TERM "$check_pid" 2>/dev/null || true
    wait "$check_pid" 2>/dev/null || true
  fi
  note_made
  rm -rf "${left[@]}" ${base:+"$base"}
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Modes by inode, so that a folder moved away still counts; links left out.
modes() {
  find "$base" ! -type l -printf '%i %m %U\n' | LC_ALL=C sort
}
# A case's own tree, the checkout in the folder named $1 (default "clone"):
# base (root, 0700) / data (root, 0700), reached as base/chain -> link -> data
#   / other (the ordinary user's, 0755) / inner (root, 0700) / clone / scripts, build
# base / secret (a root file, 0600), base / scratch (the ordinary user's, for the tests' notes),
# base / tmp (the check's temporary folder). Sets `before` to its modes.
new_tree() {
  local name=${1:-clone}
  base=$(mktemp -d)
  base=$(cd "$base" && pwd -P)
  data=$base/data
  inner=$data/other/inner
  clone=$inner/$name
  mkdir -p "$clone/scripts" "$clone/build" "$base/scratch" "$base/tmp"
  cp "$scripts/check-test-runs.sh" "$scripts/open-way-for-user.py" "$scripts/watch-test-run.sh" \
    "$clone/scripts/"
  : >"$clone/CMakeLists.txt"
  ln -s data "$base/link"
  ln -s link "$base/chain"
  : >"$base/secret"
  chmod 0600 "$base/secret"
  chmod 0700 "$data" "$inner"
  chmod 0755 "$clone" "$clone/build" "$base/scratch"
  if $root; then
    chown "$user:$user" "$data/other" "$base/scratch"
  fi
  chmod 0755 "$data/other"
  chmod 0777 "$base/scratch"
  via=$base/chain/other/inner/$name
  before=$(modes)
}
drop_tree() {
  note_made
  rm -rf "$base"
  base=
}
tests() {
  printf '%s\n' "$@" >"$clone/build/CTestTestfile.cmake"
}
# A test that runs the shell lines given, then writes its process number to scratch/pid and
# waits for a line on scratch/go.
waiting_test() {
  mkfifo -m 0666 "$base/scratch/go" "$base/scratch/stays"
  {
    echo '#!/bin/sh'
    printf '%s\n' "$@"
    echo "echo \$\$ >'$base/scratch/pid'"
    echo "read go <'$base/scratch/go'"
  } >"$base/scratch/waits"
  chmod 0755 "$base/scratch/waits"
  tests "add_test(waits \"$base/scratch/waits\")"
}
# A line for the waiting test that leaves a process in a session of its own, which waits for ever.
leaving() {
  echo "setsid sh -c 'read line <\"\$0\"' '$base/scratch/stays' </dev/null >/dev/null 2>&1 &"
}
# Until the waiting test has started: the process number it wrote is the one it has in the check's
# PID namespace, if any.
await_test() {
  for _ in {1..400}; do
    [ -s "$base/scratch/pid" ] && return
    sleep 0.05
  done
  fail "$1: the test did not start"
  cat "$base/output" "$base/errors" >&2
}
release_test() {
  timeout 5 sh -c 'echo go >"$1"' release "$base/scratch/go" || fail "$1: the test was not waiting"
}

# Starts the check with the given options in a process group of its own (so that it may take
# SIGINT) and the default action of every signal; the kernel sends it SIGTERM should this test
# end unseen. Its standard output and error go to $base/output and $base/errors.
start_check() {
  set -m
  TMPDIR=$base/tmp setpriv --pdeathsig TERM env --default-signal \
    "$via/scripts/check-test-runs.sh" "$@" >"$base/output" 2>"$base/errors" &
  set +m
  check_pid=$!
}
# Waits for the check to end; leaves its status in `status`.
end_check() {
  status=0
  wait "$check_pid" 2>/dev/null || status=$?
  check_pid=
}
check() {
  start_check "$@"
  end_check
}
# Whether a process runs, a zombie left unreaped not counted.
running() {
  local rest
  read -r rest 2>/dev/null <"/proc/$1/stat" || return 1
  rest=${rest##*) }
  [ "${rest%% *}" != Z ]
}
# The processes whose arguments hold $1 (those of a case's run: CTest, the tests, the check's
# helpers, all name a path of its tree).
processes_holding() {
  local cmdline arguments
  for cmdline in /proc/[0-9]*/cmdline; do
    mapfile -d '' arguments 2>/dev/null <"$cmdline" || continue
    [[ "${arguments[*]}" == *"$1"* ]] || continue
    cmdline=${cmdline#/proc/}
    echo "${cmdline%/cmdline}"
  done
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
# A run whose tests make nothing outside: it must pass, but not run as root, where the tests share
# the machine's /tmp, another run of the same user's may make a kelvane-* entry there meanwhile,
# which the check rightly names.
expect_pass() {
  if ! $root && [ "$status" = 1 ] && grep -q '^100% tests passed' "$base/output" &&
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
same_modes() {
  [ "$(modes | awk 'NR == FNR { known[$1]; next } $1 in known' <(echo "$before") -)" = "$before" ]
}
expect_modes() {
  same_modes || fail "$1: modes changed: $(diff <(echo "$before") <(modes) | tr '\n' ' ')"
}
# Within seconds of the check's end, however it ended: nothing of its run running, the check's
# work folder gone from its temporary folder (unless "kept": nothing is left to remove it), the
# modes as before.
expect_all_ended() {
  local what=$1 work_goes=true still
  [ "${2:-}" = kept ] && work_goes=false
  for _ in {1..200}; do
    [ -z "$(processes_holding "$base/")" ] && { ! $work_goes || [ -z "$(ls -A "$base/tmp")" ]; } &&
      same_modes && break
    sleep 0.05
  done
  still=$(processes_holding "$base/")
  if [ -n "$still" ]; then
    fail "$what: left running $(ps -o pid=,user=,args= -p "${still//$'\n'/,}" | tr '\n' ' ')"
    kill -KILL $still 2>/dev/null || true
  fi
  ! $work_goes || [ -z "$(ls -A "$base/tmp")" ] || fail "$what: the check left $(ls -A "$base/tmp")"
  expect_modes "$what"
}

if $root; then
  # A passing run during which the ordinary user moves the opened folder away and puts a link
  # to the root file in its place: names exactly the folders it opens, on the real way.
  new_tree
  tests "add_test(swap sh -c \"mv '$inner' '$inner.moved' && ln -s '$base/secret' '$inner'\")"
  check --as-ordinary-user "$via/build"
  expect_pass "a passing run as the ordinary user"
  opened=$(sed -n 's/^open-way-for-user: opened for user .*: //p' "$base/errors")
  [ "$opened" = "$(printf '%s\n' "$base" "$data" "$inner")" ] ||
    fail "the folders named as opened: $opened"
  expect_modes "a passing run as the ordinary user"
  [ -L "$inner" ] || fail "the test did not swap the folder"
  drop_tree

  # A failing run during which another folder takes the opened folder's place: left as made.
  new_tree
  tests "add_test(fails sh -c \"mv '$inner' '$inner.moved' && mkdir -m 0750 '$inner' && exit 3\")"
  check --as-ordinary-user "$via/build"
  expect_status failure "a failing run as the ordinary user"
  expect_modes "a failing run as the ordinary user"
  if [ -d "$inner.moved" ]; then
    [ "$(stat -c %a "$inner")" = 750 ] ||
      fail "the folder put in the opened one's place is $(stat -c %a "$inner")"
  else
    fail "the failing test did not swap the folder"
  fi
  drop_tree

  # A signal to the script alone, or to its process group, ends the tests too, and the process a
  # test left in a session of its own, the modes come back and the work folder goes:
  # "signal:status:whom". What the script cannot see, a SIGKILL, its watcher sees, and the
  # kernel ends its PID namespace.
  for case in TERM:143:script INT:130:script HUP:129:script KILL:137:script TERM:143:group \
    KILL:137:group; do
    signal=${case%%:*}
    whom=${case##*:}
    code=${case#*:}
    code=${code%:*}
    what="SIG$signal to the check's $whom during a run as the ordinary user"
    new_tree
    waiting_test "$(leaving)"
    start_check --as-ordinary-user "$via/build"
    await_test "$what"
    target=$check_pid
    [ "$whom" = group ] && target=-$check_pid
    kill -"$signal" -- "$target" ||
      { fail "$what: the check ended before"; cat "$base/output" "$base/errors" >&2; }
    end_check
    expect_status "$code" "$what"
    expect_all_ended "$what"
    drop_tree
  done

  # The watcher killed, then the check: no one removes the work folder, but nothing of the run
  # goes on, CTest and the tests as the ordinary user, the process left in a session of its own.
  what="a run as the ordinary user killed by SIGKILL after its watcher"
  new_tree
  waiting_test "$(leaving)"
  start_check --as-ordinary-user "$via/build"
  await_test "$what"
  kill -KILL $(processes_holding "$clone/scripts/watch-test-run.sh") "$check_pid"
  end_check
  expect_status 137 "$what"
  expect_all_ended "$what" kept
  drop_tree

  # Where root may not have the namespaces, the check fails at once, saying so, and runs nothing.
  what="a run as root without CAP_SYS_ADMIN"
  new_tree
  tests "add_test(passes true)"
  status=0
  TMPDIR=$base/tmp setpriv --inh-caps=-all --bounding-set=-sys_admin env --default-signal \
    "$via/scripts/check-test-runs.sh" "$via/build" >"$base/output" 2>"$base/errors" || status=$?
  expect_status 1 "$what"
  grep -q '^The tests cannot have PID and mount namespaces of their own here' "$base/errors" &&
    ! grep -q 'tests passed' "$base/output" || fail "$what: not told, or the tests ran"
  expect_all_ended "$what"
  drop_tree

  # The way helper killed during the run: the check fails and names each folder left open.
  what="a run as the ordinary user whose way helper is killed"
  new_tree
  waiting_test
  start_check --as-ordinary-user "$via/build"
  await_test "$what"
  helpers=$(processes_holding "$clone/scripts/open-way-for-user.py")
  [ -n "$helpers" ] || fail "$what: no helper found"
  kill -KILL $helpers
  release_test "$what"
  end_check
  expect_status 1 "$what"
  grep -q '^scripts/open-way-for-user.py ended by signal 9 before it gave the modes back' \
    "$base/errors" || fail "$what: not told"
  for folder in "$base" "$data" "$inner"; do
    grep -qxF "0700 $folder" "$base/errors" || fail "$what: $folder is not named"
  done
  drop_tree
fi

passes=(own)
$root && passes=(ordinary own)
for pass in "${passes[@]}"; do
  options=()
  [ "$pass" = ordinary ] && options=(--as-ordinary-user)

  # What the tests leave in /tmp, /var/tmp or /dev/shm fails the run and is named. Run as root,
  # where the tests have fresh folders of their own, nothing another process makes in the
  # machine's folders meanwhile counts, whoever makes it; not run as root, the tests share
  # those, where only a new kelvane-* entry of the running user counts: "named|unnamed:user:
  # folder" rows, made in the machine's folders while the run's test waits.
  if $root; then
    rows=("unnamed:0:/tmp" "unnamed:$user:/tmp" "unnamed:$stranger:/tmp")
    for folder in /var/tmp /dev/shm; do
      [ -d "$folder" ] && rows+=("unnamed:$user:$folder")
    done
  else
    rows=("named:$(id -u):/tmp")
  fi
  what="a run as the $pass user during which entries are made in the shared folders"
  new_tree
  waiting_test "for folder in /tmp /var/tmp /dev/shm; do [ ! -d \"\$folder\" ] ||
    mktemp -p \"\$folder\" kelvane-left.XXXXXX; done >'$base/scratch/made'"
  start_check "${options[@]}" "$via/build"
  await_test "$what"
  made=()
  for row in "${rows[@]}"; do
    IFS=: read -r named maker folder <<<"$row"
    as=()
    [ "$maker" = "$(id -u)" ] || as=(setpriv "--reuid=$maker" "--regid=$maker" --clear-groups)
    entry=$("${as[@]}" mktemp -p "$folder" kelvane-check.XXXXXX)
    left+=("$entry")
    made+=("$named $maker $entry")
  done
  release_test "$what"
  end_check
  expect_status 1 "$what"
  for row in "${made[@]}"; do
    read -r named maker entry <<<"$row"
    if grep -qxF "$entry" "$base/errors"; then
      [ "$named" = named ] || fail "$what: $entry, made by user $maker outside the run, is named"
    else
      [ "$named" = unnamed ] || fail "$what: $entry, made by user $maker, is not named"
    fi
  done
  mapfile -t entries <"$base/scratch/made"
  [ ${#entries[@]} -gt 0 ] || fail "$what: the test made no entries"
  for entry in "${entries[@]}"; do
    grep -qxF "$entry" "$base/errors" || fail "$what: $entry, left by the test, is not named"
  done
  drop_tree

  # The watcher killed during the run: the check says so and fails, still checks what the tests
  # left, and removes its work folder itself.
  what="a run as the $pass user whose watcher is killed"
  new_tree
  waiting_test ": >\"\$TMPDIR/left-by-the-test\""
  start_check "${options[@]}" "$via/build"
  await_test "$what"
  kill -KILL $(processes_holding "$clone/scripts/watch-test-run.sh") ||
    fail "$what: no watcher found"
  release_test "$what"
  end_check
  expect_status 1 "$what"
  grep -q '^scripts/watch-test-run.sh ended by signal 9 before the tests did' "$base/errors" ||
    fail "$what: not told"
  grep -qx "$base/tmp/tmp\..*/tmp/left-by-the-test" "$base/errors" ||
    fail "$what: the test's file is not named"
  expect_all_ended "$what"
  drop_tree
done

# A clean run passes in a checkout whose path holds quotes, dollars and spaces; the tests start
# with the umask and the language the check was started with, TMPDIR a link with
# --linked-tmpdir; the check's own folders keep their modes. A backslash is refused, and said.
for pass in "${passes[@]}"; do
  options=()
  [ "$pass" = ordinary ] && options=(--as-ordinary-user)
  what="a run as the $pass user in a checkout named with quotes and dollars, under umask 077"
  new_tree 'clone "$x" ${y}'
  cat >"$base/scratch/sees" <<'EOF'
#!/bin/sh
{
  umask
  echo "$LANG"
  if [ -L "$TMPDIR" ]; then echo link; else echo folder; fi
  stat -L -c %a "$TMPDIR"
} >"${0%/*}/seen"
EOF
  chmod 0755 "$base/scratch/sees"
  tests "add_test(sees \"$base/scratch/sees\")"
  umask 077
  LANG=de_DE.UTF-8 start_check "${options[@]}" --linked-tmpdir "$via/build"
  umask 022
  end_check
  expect_pass "$what"
  seen=$(tr '\n' ' ' <"$base/scratch/seen" 2>/dev/null) || true
  [ "$seen" = "0077 de_DE.UTF-8 link 755 " ] || fail "$what: the test saw $seen"
  drop_tree

  what="a run as the $pass user in a checkout named with a backslash"
  new_tree 'clone\z'
  tests "add_test(passes true)"
  check "${options[@]}" "$via/build"
  expect_status 2 "$what"
  grep -qF "$clone/build: CTest reads a backslash" "$base/errors" || fail "$what: not told"
  drop_tree
done

# Ended as a CI job is, SIGTERM to its process group, this test ends the check it started and
# leaves nothing: run once more with a temporary folder of its own, until its first test waits.
what="this test ended by SIGTERM to its process group"
new_tree
mkdir -m 0755 "$base/nested"
set -m
TMPDIR=$base/nested env --default-signal "$self" >"$base/output" 2>"$base/errors" &
set +m
nested=$!
pid=
for _ in {1..400}; do
  for file in "$base"/nested/*/scratch/pid; do
    [ -s "$file" ] && pid=$(<"$file")
  done
  [ -n "$pid" ] && break
  sleep 0.05
done
[ -n "$pid" ] || fail "$what: its first test did not start"
kill -TERM -- "-$nested"
for _ in {1..200}; do
  running "$nested" || break
  sleep 0.05
done
if running "$nested"; then
  fail "$what: it still runs"
  kill -KILL -- "-$nested"
fi
status=0
wait "$nested" || status=$?
expect_status 143 "$what"
left_running=$(processes_holding "$base/nested/")
if [ -n "$left_running" ]; then
  fail "$what: left running $(ps -o pid=,args= -p $left_running | tr '\n' ' ')"
  kill -KILL $left_running 2>/dev/null || true
fi
[ -z "$(ls -A "$base/nested")" ] || fail "$what: it left $(ls -A "$base/nested")"
expect_modes "$what"
drop_tree

if [ $failures -ne 0 ]; then
  echo "check-test-runs.sh: $failures checks failed" >&2
  exit 1
fi
echo "check-test-runs.sh: all checks passed"
