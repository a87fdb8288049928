#!/usr/bin/env python3
"""Fails on a source file whose first line of code does not include its own header.

A source file `x_Topic.cpp` beside a header `x_Topic.h` includes that header before anything
else (comments aside). The header is then compiled on its own by its source file, so the header
check of the build (kelvane_header_check in cmake/Kelvane.cmake) compiles separately only the
headers that have no source file of their name.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')


def first_code_line(path):
    """The first line that is neither blank nor a comment, with its number."""
    in_block = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            while text:
                if in_block:
                    end = text.find("*/")
                    if end < 0:
                        text = ""
                        break
                    text, in_block = text[end + 2:].strip(), False
                elif text.startswith("//"):
                    text = ""
                elif text.startswith("/*"):
                    text, in_block = text[2:], True
                else:
                    return number, text
    return None, None


def main():
    files = subprocess.run(["git", "-c", f"safe.directory={ROOT}", "ls-files", "*.cpp"], cwd=ROOT,
                           check=True, capture_output=True, text=True).stdout.split()
    bad = []
    for path in files:
        header = path[:-len(".cpp")] + ".h"
        if not os.path.exists(os.path.join(ROOT, header)):
            continue
        number, line = first_code_line(os.path.join(ROOT, path))
        m = INCLUDE.match(line or "")
        if not m or not ("/" + header).endswith("/" + m.group(1)):
            bad.append(f"{path}:{number or 1}: the first include must be its own header "
                       f"{os.path.basename(header)}")
    for line in bad:
        print(line)
    if bad:
        print(f"Own-header check: {len(bad)} source file(s) do not include their header first",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
