#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks it as a desktop would read it: the
# desktop entry, the AppStream metadata, the device access rule, and the installed program
# finding its resources from another folder. Then builds the Debian package and checks it.
# Usage: scripts/check-install.sh <build folder>
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/com.orvelt.Kelvane.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/com.orvelt.Kelvane.metainfo.xml"
for size in 48 128 256; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/com.orvelt.Kelvane.png"
done
rule=$(find "$prefix" -name 60-kelvane.rules)
test -n "$rule"
if udevadm verify --help >/dev/null 2>&1; then
  udevadm verify "$rule"
else
  echo "udevadm has no verify here: the rule's syntax is checked by the install_UdevRule tests"
fi
# From another folder, without the variables of the build tree.
(cd / && env -u KELVANE_RESOURCES -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$prefix/bin/kelvane" --version) | grep -qx "Resources: $prefix/share/kelvane"

(cd "$build" && cpack -G DEB -B "$prefix/package" >/dev/null)
deb=$(ls "$prefix"/package/kelvane_*.deb)
# Listings are read whole: grep -q ending a pipe early would fail it under pipefail.
dpkg-deb --field "$deb" Section | grep -qx utils
dpkg-deb --field "$deb" Depends | grep -q "libqt6widgets6"
contents=$(dpkg-deb --contents "$deb")
grep -q "./usr/share/applications/com.orvelt.Kelvane.desktop" <<<"$contents"
grep -q "./usr/share/doc/kelvane/copyright" <<<"$contents"
grep -q "./usr/lib/udev/rules.d/60-kelvane.rules" <<<"$contents"
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
grep -q "postinst" <<<"$control"
echo "Installed tree and package: $(basename "$deb") checked"
