#!/bin/sh
# Runs the keychain tests that need a Secret Service (SecretServiceTest.*) in a D-Bus session
# of their own, with a fresh GNOME keyring unlocked by a throw-away password, in a private
# home and runtime folder that are removed afterwards: the user's own keyring is never
# touched. Without dbus-run-session or gnome-keyring-daemon the tests run alone and skip.
set -u
program=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -m 700 "$root/home" "$root/runtime"
export HOME="$root/home" XDG_RUNTIME_DIR="$root/runtime"
export XDG_DATA_HOME="$root/home/.local/share" XDG_CONFIG_HOME="$root/home/.config"
export XDG_CACHE_HOME="$root/home/.cache"
export KELVANE_PRIVATE_SECRET_SERVICE=1
unset DBUS_SESSION_BUS_ADDRESS
filter='--gtest_filter=SecretServiceTest.*'

if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  "$program" "$filter"
  exit
fi
# The keyring daemon forks into the background; the tests start once it owns its name.
dbus-run-session -- sh -c '
  printf %s kelvane-test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  for i in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q true && break
    sleep 0.1
  done
  exec "$@"' session "$program" "$filter"
