#!/usr/bin/env bash
# Finds every place that turns wide text into a std::filesystem::path or a path into wide text
# by libstdc++'s own conversion, which goes through the classic "C" locale and throws on every
# character outside ASCII. The project converts through win::FsPath and win::WidePath instead.
# A path narrowed through the ASCII encoding is found by scripts/check-ascii-paths.py.
#
# Each source of a configured build tree is compiled for its syntax only against a copy of
# libstdc++'s <bits/fs_path.h> in which wchar_t is not a path's source character and
# path::wstring() is deleted, so that each such place is a compile error. Not part of CI (it
# parses every source once more); run it after adding code that handles paths.
#
#   scripts/check-wide-paths.sh [build folder, default build] [jobs, default nproc]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-$(nproc)}
[ -f "$build/compile_commands.json" ] || {
  echo "no $build/compile_commands.json: configure and build first" >&2
  exit 2
}
header=$(echo '#include <filesystem>' | g++ -std=c++20 -x c++ -M - | tr ' \\' '\n\n' |
  grep '/bits/fs_path\.h$' | head -n 1)
shadow=$(mktemp -d)
trap 'rm -rf "$shadow"' EXIT
mkdir -p "$shadow/bits"
python3 - "$header" "$shadow/bits/fs_path.h" <<'EOF'
import sys

text = open(sys.argv[1]).read()
edits = [
    ("__is_encoded_char<wchar_t> = true;", "__is_encoded_char<wchar_t> = false;"),
    ("std::wstring   wstring() const;", "std::wstring   wstring() const = delete;"),
    ("std::wstring   generic_wstring() const;", "std::wstring   generic_wstring() const = delete;"),
    ("  inline std::wstring\n  path::wstring() const { return string<wchar_t>(); }\n", ""),
    ("  inline std::wstring\n  path::generic_wstring() const\n  { return generic_string<wchar_t>(); }\n", ""),
]
for old, new in edits:
    if text.count(old) != 1:
        sys.exit(f"{sys.argv[1]} has changed its form: update this script")
    text = text.replace(old, new)
open(sys.argv[2], "w").write(text)
EOF
python3 - "$build" "$shadow" "$jobs" <<'EOF'
import json, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

build, shadow, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
entries = [e for e in json.load(open(f"{build}/compile_commands.json"))
           if e["file"].endswith(".cpp")]

def check(entry):
    words = shlex.split(entry["command"])
    command, skip = [words[0], "-isystem", shadow, "-fsyntax-only"], False
    for word in words[1:]:
        if skip:
            skip = False
        elif word in ("-o", "-include", "-c"):
            # The object, the precompiled header (made against the real header) and the
            # source, which comes last.
            skip = True
        elif word != "-Winvalid-pch":
            command.append(word)
    command.append(entry["file"])
    result = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
    return result.returncode, result.stderr

failed = 0
with ThreadPoolExecutor(jobs) as pool:
    for code, errors in pool.map(check, entries):
        if code:
            failed += 1
            sys.stderr.write(errors)
print(f"{len(entries)} sources checked, {failed} with a wide path conversion or another error")
sys.exit(1 if failed else 0)
EOF
