#!/usr/bin/env python3
"""Fails on a conversion of text through the ASCII encoding that the allow-list does not name.

`glo::string(text, win::AsciiEncoding())` turns every character outside ASCII into '?' (or its
base letter), and `glo::wstring(bytes, win::AsciiEncoding())` gives an empty text for any byte
above 0x7F: a path or a file name converted so names another file, or none, as soon as it holds
an accent. Paths go through win::FsPath and win::WidePath (win_FsPath.h) instead, whose UTF-8 is
the encoding of every path here; scripts/check-wide-paths.sh finds libstdc++'s own conversions.

Every call of glo::string or glo::wstring whose encoding is the ASCII one (win::AsciiEncoding()
or win::gcEncodingAscii) in the sources of libs/, app/ and Pentavel/ (their tests aside: the
foundation's tests check the conversion itself) must be named in scripts/check-ascii-paths.allow
with the reason its text is never a path: a GUID, a protocol token, a locale code. An entry that
no longer names a call fails too, so that the list says what the code does.

    scripts/check-ascii-paths.py
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ALLOW = os.path.join(ROOT, "scripts", "check-ascii-paths.allow")
FOLDERS = ("libs/", "app/", "Pentavel/")
# A call of the conversion, qualified or from inside namespace glo; not std::string(...) nor a
# member such as path.string().
CALL = re.compile(r"(?<![\w:.>])(?:glo::)?w?string\s*\(")
ASCII = {"win::AsciiEncoding()", "AsciiEncoding()", "win::gcEncodingAscii", "gcEncodingAscii"}


def blank_comments_and_literals(text):
    """The text with comments and string and character literals blanked, lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:end]))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def top_level_arguments(text, start):
    """The arguments of the call whose "(" is at start, split at top-level commas, and the end."""
    depth, arguments, begin = 0, [], start + 1
    for i in range(start, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                arguments.append(text[begin:i])
                return arguments, i + 1
        elif c == "," and depth == 1:
            arguments.append(text[begin:i])
            begin = i + 1
    return arguments, len(text)


def normalized(text):
    text = re.sub(r"\s+", " ", text).strip()
    return re.sub(r"\( ", "(", re.sub(r" \)", ")", text))


def ascii_calls(path):
    """(line, call text) of each conversion through the ASCII encoding in the file."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        original = f.read()
    text = blank_comments_and_literals(original)
    found = []
    for match in CALL.finditer(text):
        arguments, end = top_level_arguments(text, match.end() - 1)
        if len(arguments) >= 2 and normalized(arguments[1]) in ASCII:
            line = text.count("\n", 0, match.start()) + 1
            found.append((line, normalized(original[match.start():end])))
    return found


def read_allow_list():
    """{(file, call): reason}, and the malformed lines."""
    allowed, bad = {}, []
    with open(ALLOW, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            parts = [part.strip() for part in text.split(" | ")]
            if len(parts) != 3 or not all(parts):
                bad.append(f"{ALLOW}:{number}: want 'file | call | reason'")
                continue
            allowed[(parts[0], normalized(parts[1]))] = parts[2]
    return allowed, bad


def main():
    files = subprocess.run(["git", "-c", f"safe.directory={ROOT}", "ls-files", "*.h", "*.cpp"],
                           cwd=ROOT, capture_output=True, text=True, check=True).stdout.split()
    files = [f for f in files if f.startswith(FOLDERS) and "/tests/" not in f]
    allowed, failures = read_allow_list()
    used = set()
    for path in files:
        for line, call in ascii_calls(path):
            if (path, call) in allowed:
                used.add((path, call))
            else:
                failures.append(f"{path}:{line}: {call}: a path goes through win::FsPath and "
                                f"win::WidePath; other text is named in {ALLOW}")
    for path, call in sorted(set(allowed) - used):
        failures.append(f"{ALLOW}: {path} | {call}: no such call any more")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
