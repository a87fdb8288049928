#!/usr/bin/env bash
# Runs the tests of a build folder with a home that already holds a user's settings and caches
# and a temporary folder of the run's own, and fails when a test fails, when the home is not
# byte for byte as before, when the temporary folder holds anything afterwards, or when the run
# left something new in /tmp, /var/tmp or /dev/shm: an entry named kelvane-*, and in the
# ordinary user's run anything of that user.
#   scripts/check-test-runs.sh <build folder> [ctest option...]
#       as the user running it;
#   scripts/check-test-runs.sh --as-ordinary-user <build folder> [ctest option...]
#       as root, once more as the ordinary user 65534 over the same build, which that user
#       only reads: CTest keeps its log in a folder of the run's own.
# CTest runs in a process group of its own, which SIGINT, SIGTERM or SIGHUP to this script ends
# as a whole before the script ends.
set -euo pipefail
ordinary=false
if [ "${1:-}" = --as-ordinary-user ]; then
  ordinary=true
  shift
fi
build=$(cd "$1" && pwd -P)
shift
source=$(cd "$(dirname "$0")/.." && pwd -P)
user=65534

work=$(mktemp -d)
work=$(cd "$work" && pwd -P)
run=     # the process group of the running tests
way=     # the helper that holds the ordinary user's way open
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
# Ends the tests' group: SIGTERM, and SIGKILL to what is left after 5 seconds.
stop_run() {
  local tries=0
  kill -TERM -- "-$run" 2>/dev/null || true
  while run_alive && [ $tries -lt 50 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  kill -KILL -- "-$run" 2>/dev/null || true
  wait "$run" 2>/dev/null || true
  run=
}
finish() {
  local status=$?
  trap '' INT TERM HUP
  if [ -n "$run" ]; then
    echo "Stopping the tests." >&2
    stop_run
  fi
  if [ -n "$way" ]; then
    # The end of its input tells the helper to give the modes back.
    exec {way_in}>&-
    wait "$way" || [ "$status" -ne 0 ] || status=1
  fi
  rm -rf "$work"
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
  listed=$(find "${shared[@]}" -mindepth 1 -maxdepth 1 ! -path "$work" \( "$@" \) \
    -printf '%i %p\n' 2>"$work/find-errors") || status=$?
  if [ $status -ne 0 ] && grep -v ': No such file or directory$' "$work/find-errors" >&2; then
    return 1
  fi
  LC_ALL=C sort <<<"$listed"
}
watched=(-name 'kelvane-*')

as=()
tests=$build
if $ordinary; then
  [ "$(id -u)" -eq 0 ] || { echo "--as-ordinary-user: run as root" >&2; exit 2; }
  as=(setpriv "--reuid=$user" "--regid=$user" --clear-groups)
  watched+=(-o -user "$user")
  # The checkout may lie below a folder others may not pass (one made by mktemp, a home): the
  # helper opens each such folder on the real way to the checkout, the build and the work
  # folder for passing only, not for listing, names it, and gives its mode back when its input
  # ends, whichever way this script ends: in a session of its own, it outlives even a SIGKILL
  # to this script's process group.
  coproc WAY { exec setsid -w python3 "$source/scripts/open-way-for-user.py" --user "$user" \
    "$source" "$build" "$work"; }
  way=$WAY_PID
  way_in=${WAY[1]}
  answer=
  read -r answer <&"${WAY[0]}" || true
  [ "$answer" = ready ] || exit 1
  for needed in "$build/CTestTestfile.cmake" "$source/CMakeLists.txt"; do
    "${as[@]}" test -r "$needed" || {
      echo "The ordinary user ($user) cannot read $needed: the checkout and its build must" \
        "lie where others may read them." >&2
      exit 1
    }
  done
  # CTest writes its log below the folder it is given, which reads the build's tests.
  tests=$work/ctest
  mkdir "$tests"
  echo "subdirs(\"$build\")" >"$tests/CTestTestfile.cmake"
  chown -R "$user:$user" "$home" "$temp" "$tests"
fi

before=$(snapshot "$home")
shared_before=$(shared_entries "${watched[@]}")
status=0
set -m
"${as[@]}" env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$home" TMPDIR="$temp" \
  ctest --test-dir "$tests" --output-on-failure -j "${JOBS:-$(nproc)}" "$@" </dev/null &
run=$!
set +m
wait "$run" || status=$?
run=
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
