#!/usr/bin/env bash
# Runs the tests of a build folder with a home that already holds a user's settings and caches
# and a temporary folder of the run's own, and fails when a test fails, when the home is not
# byte for byte as before, when the temporary folder holds anything afterwards, or when the run
# left something new of the tests' own users in /tmp, /var/tmp or /dev/shm: an entry named
# kelvane-* of the user running the check (and, run as root, of the ordinary user its tests
# become), and in the ordinary user's run anything of that user.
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
# when the script is killed.
set -euo pipefail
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
user=65534
umask=$(umask)
umask 022

work=$(mktemp -d)
work=$(cd "$work" && pwd -P)
# The end of this pipe, whichever way the script ends, tells the watcher to end the tests if
# they still run and to remove the work folder. No program that may outlive the script keeps it.
exec {watch}> >(exec setsid -w "$source/scripts/watch-test-run.sh" "$work")
watcher=$!
run=     # the process group of the running tests
way=     # the helper that holds the ordinary user's way open
opened=  # the folders the helper opened ("mode path" lines)
finish() {
  local status=$? way_status=0
  trap '' INT TERM HUP
  exec {watch}>&-
  wait "$watcher" || [ "$status" -ne 0 ] || status=1
  if [ -n "$run" ]; then
    wait "$run" 2>/dev/null || true
  fi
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

# The entries of the shared temporary folders that the tests must not leave behind ("inode path").
shared=()
for folder in /tmp /var/tmp /dev/shm; do
  [ -d "$folder" ] && shared+=("$folder")
done
# An entry that another program removes while it is listed is none left: find's word on it
# (which its -ignore_readdir_race does not always keep back) is no failure.
shared_entries() {
  local listed status=0
  listed=$(LC_ALL=C find "${shared[@]}" -mindepth 1 -maxdepth 1 ! -path "$work" \( "$@" \) \
    -printf '%i %p\n' 2>"$work/find-errors") || status=$?
  if [ $status -ne 0 ] && grep -v ': No such file or directory$' "$work/find-errors" >&2; then
    return 1
  fi
  LC_ALL=C sort <<<"$listed"
}
# What the tests' own users leave: the user running the check, and the ordinary user that root's
# tests become for some bodies; never what another user's run makes meanwhile.
if $ordinary; then
  watched=(-user "$user")
elif [ "$(id -u)" -eq 0 ]; then
  watched=(-name 'kelvane-*' \( -user 0 -o -user "$user" \))
else
  watched=(-name 'kelvane-*' -user "$(id -u)")
fi

as=()
tests=$build
if $ordinary; then
  [ "$(id -u)" -eq 0 ] || { echo "--as-ordinary-user: run as root" >&2; exit 2; }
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
shared_before=$(shared_entries "${watched[@]}")
tmpdir=$temp
if $linked; then
  tmpdir=$work/linked-tmp
  ln -s "$temp" "$tmpdir"
fi
status=0
# The tests' group is told to the watcher before CTest starts, and CTest keeps no end of the
# watcher's pipe: a SIGKILL to this script ends it.
set -m
(
  umask "$umask"
  echo "started $BASHPID" >&"$watch"
  exec {watch}>&- "${as[@]}" env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME \
    HOME="$home" TMPDIR="$tmpdir" \
    ctest --test-dir "$tests" --output-on-failure -j "${JOBS:-$(nproc)}" "$@" </dev/null
) &
run=$!
set +m
wait "$run" || status=$?
run=
echo ended >&"$watch"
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
shared_after=$(shared_entries "${watched[@]}")
left=$(LC_ALL=C comm -13 <(echo "$shared_before") <(echo "$shared_after") | cut -d' ' -f2-)
if [ -n "$left" ]; then
  echo "The tests left in ${shared[*]}:" >&2
  echo "$left" >&2
  status=1
fi
exit $status
