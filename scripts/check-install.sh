#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks it as a desktop would read it: the
# desktop entry, the AppStream metadata, the device access rule, and the installed program
# finding its resources from another folder, stripped. Then builds the Debian package and checks
# it as Debian policy asks (lintian: no error).
# Usage: scripts/check-install.sh <build folder>
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
# The tools' own temporary files go with the prefix: lintian leaves its ELF cache behind.
mkdir "$prefix/tmp"
export TMPDIR="$prefix/tmp"

cmake --install "$build" --prefix "$prefix" --strip >/dev/null
stripped() { file -b "$1" | grep -q ", stripped" || { echo "$1 is not stripped" >&2; return 1; }; }
stripped "$prefix/bin/kelvane"
test -s "$prefix/share/man/man1/kelvane.1.gz"
gzip -t "$prefix/share/man/man1/kelvane.1.gz"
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
for file in ./usr/share/applications/com.orvelt.Kelvane.desktop \
  ./usr/share/doc/kelvane/copyright ./usr/share/doc/kelvane/changelog.Debian.gz \
  ./usr/share/man/man1/kelvane.1.gz ./usr/lib/udev/rules.d/60-kelvane.rules; do
  grep -q " $file\$" <<<"$contents" || { echo "$(basename "$deb") lacks $file" >&2; exit 1; }
done
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
grep -q "postinst" <<<"$control"
unpacked="$prefix/unpacked"
dpkg-deb --extract "$deb" "$unpacked"
stripped "$unpacked/usr/bin/kelvane"
size=$(stat -c %s "$deb")
if [ "$size" -ge $((15 * 1024 * 1024)) ]; then
  echo "$(basename "$deb") is $size bytes: more than 15 MiB" >&2
  exit 1
fi
# Errors fail the check; warnings are listed.
lintian --tag-display-limit 0 "$deb" | tee "$prefix/lintian.txt"
if grep -q "^E:" "$prefix/lintian.txt"; then
  echo "lintian reports errors for $(basename "$deb")" >&2
  exit 1
fi
echo "Installed tree and package: $(basename "$deb") ($((size / 1024)) KiB) checked"
