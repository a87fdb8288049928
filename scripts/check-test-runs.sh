#!/usr/bin/env bash
# Runs the tests of a build folder with a home that already holds a user's settings and caches
# and a temporary folder of the run's own, and fails when a test fails, when the home is not
# byte for byte as before, when the temporary folder holds anything afterwards, or when the run
# left anything in /tmp, /var/tmp or /dev/shm. Run as root, CTest runs in PID and mount
# namespaces of the run's own: those three folders are fresh there (mode 1777), so that nothing
# another run on the machine makes counts, and everything the tests leave in them does; when
# the run ends, however it ends, the kernel ends every process of it. Run by another user, the
# tests share the machine's folders, where only a new entry named kelvane-* of that user counts
# (another run of the same user's beside counts too), and a process a test leaves outside
# CTest's process group may outlive a killed check; the check says so.
#   scripts/check-test-runs.sh [option...] <build folder> [ctest option...]
#       as the user running it;
#   --as-ordinary-user
#       as root, once more as the ordinary user 65534 over the same build, which that user
#       only reads: CTest keeps its log in a folder of the run's own;
#   --linked-tmpdir
#       TMPDIR is a symbolic link to the run's temporary folder.
# The tests start with the umask and the language the check was started with; the check's own
# folders have modes of their own. CTest starts each test with the default signal actions,
# whatever it was started with. A build folder whose real path holds a backslash is refused:
# CTest reads it as a slash and finds no tests. CTest runs in a process group of its own, which
# SIGINT, SIGTERM or SIGHUP to this script ends as a whole before the script ends; a watcher in
# a session of its own (scripts/watch-test-run.sh) ends it and removes the run's work folder
# when the script is killed, and the namespaces, which end with the script, end the rest.
set -euo pipefail
shared=()
for folder in /tmp /var/tmp /dev/shm; do
  [ -d "$folder" ] && shared+=("$(cd "$folder" && pwd -P)")
done
if [ "${1:-}" = --in-namespaces ]; then
  # The first process of the run's namespaces, as root: makes each of the shared folders fresh,
  # holding only the entries of the machine's folder that the paths given lie in, bound in and
  # left out of the look; runs the command under the umask, then writes on descriptor 3 what
  # the folders hold, one entry a line. The free folder serves to make each fresh one.
  #   --in-namespaces <umask> <free folder> <path>... -- <command>...
  umask=$2
  stage=$3
  shift 3
  paths=()
  while [ "$1" != -- ]; do
    paths+=("$1")
    shift
  done
  shift
  kept=()
  for folder in "${shared[@]}"; do
    mount -t tmpfs -o mode=1777 kelvane-tests "$stage"
    for path in "${paths[@]}"; do
      case $path/ in "$folder"/?*) ;; *) continue ;; esac
      top=${path#"$folder"/}
      top=${top%%/*}
      [ -e "$stage/$top" ] && continue
      mkdir "$stage/$top"
      mount --bind "$folder/$top" "$stage/$top"
      kept+=(! -path "$folder/$top")
    done
    mount --move "$stage" "$folder"
  done
  umask "$umask"
  status=0
  "$@" 3>&- || status=$?
  LC_ALL=C find "${shared[@]}" -mindepth 1 -maxdepth 1 "${kept[@]}" | LC_ALL=C sort >&3
  exit $status
fi
ordinary=false
linked=false
while [ $# -gt 0 ]; do
  case $1 in
    --as-ordinary-user) ordinary=true ;;
    --linked-tmpdir) linked=true ;;
    *) break ;;
  esac
  shift
done
build=$(cd "$1" && pwd -P)
shift
case $build in
  *\\*)
    echo "$build: CTest reads a backslash in the build folder's path as a slash and finds no" \
      "tests there; build in a folder without one." >&2
    exit 2
    ;;
esac
source=$(cd "$(dirname "$0")/.." && pwd -P)
self=$source/scripts/$(basename "$0")
user=65534
umask=$(umask)
umask 022
isolated=false
if [ "$(id -u)" -eq 0 ]; then
  isolated=true
  namespaces=(unshare --mount --propagation private --pid --fork --kill-child --mount-proc)
  refused=$("${namespaces[@]}" true 2>&1) || {
    echo "The tests cannot have PID and mount namespaces of their own here ($refused): as root" \
      "they never share /tmp, /var/tmp or /dev/shm with the machine; run with CAP_SYS_ADMIN," \
      "or as another user." >&2
    exit 1
  }
elif $ordinary; then
  echo "--as-ordinary-user: run as root" >&2
  exit 2
else
  echo "Not run as root: the tests share /tmp, /var/tmp and /dev/shm with the machine, where" \
    "what another run of user $(id -u) makes meanwhile counts too, and a process a test leaves" \
    "outside CTest's process group may outlive this check if it is killed."
fi

work=$(mktemp -d)
work=$(cd "$work" && pwd -P)
# The end of this pipe, whichever way the script ends, tells the watcher to end the tests if
# they still run and to remove the work folder. No program that may outlive the script keeps it.
exec {watch}> >(exec setsid -w "$source/scripts/watch-test-run.sh" "$work")
watcher=$!
run=             # the process group of the running tests
watched_end=true # whether the watcher was there to hear that the tests ended
way=             # the helper that holds the ordinary user's way open
opened=          # the folders the helper opened ("mode path" lines)
finish() {
  local status=$? watcher_status=0 way_status=0
  trap '' INT TERM HUP
  exec {watch}>&-
  wait "$watcher" || watcher_status=$?
  if [ $watcher_status -gt 128 ]; then
    local before="it removed the work folder"
    { [ -n "$run" ] || ! $watched_end; } && before="the tests did"
    echo "scripts/watch-test-run.sh ended by signal $((watcher_status - 128)) before $before:" \
      "had this check been killed meanwhile, its work folder would have stayed; the check ends" \
      "the tests and removes the folder itself." >&2
    [ -z "$run" ] || kill -KILL -- "-$run" 2>/dev/null || true
  fi
  [ $watcher_status -eq 0 ] || [ "$status" -ne 0 ] || status=1
  if [ -n "$run" ]; then
    wait "$run" 2>/dev/null || true
  fi
  [ $watcher_status -le 128 ] || rm -rf "$work"
  if [ -n "$way" ]; then
    # The end of its input tells the helper to give the modes back. Ended otherwise, as by
    # SIGKILL, it gave none back: the folders it opened stay open until mended by hand.
    [ -z "${WAY[1]:-}" ] || exec {WAY[1]}>&-
    wait "$way" 2>/dev/null || way_status=$?
    if [ $way_status -gt 128 ]; then
      echo "scripts/open-way-for-user.py ended by signal $((way_status - 128)) before it gave" \
        "the modes back: these folders stay open for user $user to pass (mode before, path):" >&2
      printf '%s' "$opened" >&2
    fi
    [ $way_status -eq 0 ] || [ "$status" -ne 0 ] || status=1
  fi
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
chmod 755 "$work"
home=$work/home
temp=$work/tmp
mkdir -p "$home/.config/Orvelt" "$home/.cache/Orvelt/com.orvelt.Kelvane" "$temp"
cat >"$home/.config/Orvelt/com.orvelt.Kelvane.plist" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>ApplicationWorkspace</key>
	<string>/srv/kelvane/workspace</string>
	<key>POI</key>
	<dict>
		<key>Directory</key>
		<string>/srv/kelvane/points</string>
	</dict>
</dict>
</plist>
EOF
echo "kept from an earlier run" >"$home/.cache/Orvelt/com.orvelt.Kelvane/earlier.txt"

# What a folder holds: names, types, modes, sizes, link targets and contents, read as the user
# the tests run as, whose home it is: a link the tests left there leads only where that user
# may go.
snapshot() {
  "${as[@]}" sh -c 'cd "$1" && find . -printf "%p %y %m %s %l\n" | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum' snapshot "$1"
}

# Not run as root, the new entries of the shared folders named kelvane-* of the running user
# ("inode path"). An entry that another program removes while it is listed is none left: find's
# word on it (which its -ignore_readdir_race does not always keep back) is no failure.
shared_entries() {
  local listed status=0
  listed=$(LC_ALL=C find "${shared[@]}" -mindepth 1 -maxdepth 1 ! -path "$work" \
    -name 'kelvane-*' -user "$(id -u)" -printf '%i %p\n' 2>"$work/find-errors") || status=$?
  if [ $status -ne 0 ] && grep -v ': No such file or directory$' "$work/find-errors" >&2; then
    return 1
  fi
  LC_ALL=C sort <<<"$listed"
}

as=()
tests=$build
if $ordinary; then
  as=(setpriv "--reuid=$user" "--regid=$user" --clear-groups)
  # The checkout may lie below a folder others may not pass (one made by mktemp, a home): the
  # helper opens each such folder on the real way to the checkout, the build and the work
  # folder for passing only, not for listing, names it, and gives its mode back when its input
  # ends, whichever way this script ends: in a session of its own, it outlives even a SIGKILL
  # to this script's process group. It tells each folder it opens, then "ready".
  coproc WAY { exec {watch}>&- setsid -w python3 "$source/scripts/open-way-for-user.py" \
    --user "$user" "$source" "$build" "$work"; }
  way=$WAY_PID
  answer=
  while read -r answer mode path <&"${WAY[0]}" && [ "$answer" = opening ]; do
    opened+="$mode $path"$'\n'
  done
  [ "$answer" = ready ] || exit 1
  for needed in "$build/CTestTestfile.cmake" "$source/CMakeLists.txt"; do
    "${as[@]}" test -r "$needed" || {
      echo "The ordinary user ($user) cannot read $needed: the checkout and its build must" \
        "lie where others may read them." >&2
      exit 1
    }
  done
  # CTest writes its log below the folder it is given, which reads the build's tests through a
  # link: a path written in the file would be read as CMake text, where a quote or a dollar
  # means something else.
  tests=$work/ctest
  mkdir "$tests"
  ln -s "$build" "$tests/build"
  echo 'subdirs(build)' >"$tests/CTestTestfile.cmake"
  chown -R "$user:$user" "$home" "$temp" "$tests"
fi

before=$(snapshot "$home")
$isolated || shared_before=$(shared_entries)
tmpdir=$temp
if $linked; then
  tmpdir=$work/linked-tmp
  ln -s "$temp" "$tmpdir"
fi
command=("${as[@]}" env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME
  HOME="$home" TMPDIR="$tmpdir" ctest --test-dir "$tests" --output-on-failure
  -j "${JOBS:-$(nproc)}" "$@")
if $isolated; then
  # The namespaces end when this script ends, a SIGKILL too: the kernel ends the first process
  # of the PID namespace as the one that made it ends, and with it every other process there.
  mkdir "$work/stage"
  command=(setpriv --pdeathsig KILL "${namespaces[@]}" "$self" --in-namespaces "$umask"
    "$work/stage" "$source" "$build" "$work" -- "${command[@]}")
fi
status=0
# The tests' group is told to the watcher before CTest starts, and CTest keeps no end of the
# watcher's pipe: a SIGKILL to this script ends it.
set -m
(
  if $isolated; then
    exec 3>"$work/left-shared"
  else
    umask "$umask"
  fi
  echo "started $BASHPID" >&"$watch"
  exec {watch}>&- "${command[@]}" </dev/null
) &
run=$!
set +m
wait "$run" || status=$?
run=
# A watcher that is gone already takes no word: the check is told in the end.
(trap '' PIPE && echo ended >&"$watch") 2>/dev/null || watched_end=false
after=$(snapshot "$home")
if [ "$before" != "$after" ]; then
  echo "The tests changed the home they ran in:" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  status=1
fi
left=$(find "$temp" -mindepth 1 -maxdepth 1)
if [ -n "$left" ]; then
  echo "The tests left in the temporary folder:" >&2
  echo "$left" >&2
  status=1
fi
if $isolated; then
  left=$(cat "$work/left-shared")
else
  left=$(LC_ALL=C comm -13 <(echo "$shared_before") <(shared_entries) | cut -d' ' -f2-)
fi
if [ -n "$left" ]; then
  echo "The tests left in ${shared[*]}:" >&2
  echo "$left" >&2
  status=1
fi
# The rows that skipped, as GoogleTest named them in CTest's log, to be read beside another
# pass's: a row that skips only under one umask or one user shows here.
log=$tests/Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
  echo "Rows skipped in this pass:"
  sed -n 's/^\[  SKIPPED \] \([^ ]*\) ([0-9]* ms)$/  \1/p' "$log" | LC_ALL=C sort -u
fi
exit $status
