#!/usr/bin/env bash
# Runs the tests of a build folder with a home that already holds a user's settings and caches
# and a temporary folder of the run's own, and fails when a test fails, when the home is not
# byte for byte as before, or when the temporary folder holds anything afterwards.
#   scripts/check-test-runs.sh <build folder> [ctest option...]
#       as the user running it;
#   scripts/check-test-runs.sh --as-ordinary-user <build folder> [ctest option...]
#       as root, once more as the ordinary user 65534 over the same build, which that user
#       only reads: CTest keeps its log in a folder of the run's own.
set -euo pipefail
ordinary=false
if [ "${1:-}" = --as-ordinary-user ]; then
  ordinary=true
  shift
fi
build=$(cd "$1" && pwd)
shift
source=$(cd "$(dirname "$0")/.." && pwd)
user=65534

work=$(mktemp -d)
# Folders on the way to the checkout opened to others for the ordinary user's run: "mode path".
reopened=()
finish() {
  local entry
  for entry in "${reopened[@]}"; do
    chmod "${entry%% *}" "${entry#* }"
  done
  rm -rf "$work"
}
trap finish EXIT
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

# What a folder holds: names, types, modes, sizes, link targets and contents.
snapshot() {
  (cd "$1" && find . -printf '%p %y %m %s %l\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum)
}

as=()
tests=$build
if $ordinary; then
  [ "$(id -u)" -eq 0 ] || { echo "--as-ordinary-user: run as root" >&2; exit 2; }
  as=(setpriv "--reuid=$user" "--regid=$user" --clear-groups)
  # The checkout may lie below a folder others may not pass (one made by mktemp, a home): each
  # such folder on the way is opened to others for passing only, not for listing, during the
  # run, and given back its mode at the end.
  for top in "$source" "$build"; do
    way=()
    while [ "$top" != / ]; do
      way=("$top" "${way[@]}")
      top=$(dirname "$top")
    done
    for folder in "${way[@]}"; do
      if ! "${as[@]}" test -x "$folder"; then
        reopened+=("$(stat -c %a "$folder") $folder")
        chmod o+x "$folder"
      fi
    done
  done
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
status=0
"${as[@]}" env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$home" TMPDIR="$temp" \
  ctest --test-dir "$tests" --output-on-failure -j "${JOBS:-$(nproc)}" "$@" || status=$?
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
exit $status
