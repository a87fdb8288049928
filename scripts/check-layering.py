#!/usr/bin/env python3
"""Fails on any #include "X/..." of a library folder that the including file may not use.

The allowed table comes from the build files alone: a library folder may include its own
target's folders and those of the targets it links (libs/CMakeLists.txt, kelvane_library, and
the files it includes), transitively; its tests/ and linux/ sub-folders follow its row, and
tests/ may also include the shared test support (libs/TST), which every test program links.
The folders of a target declared ONE_WAY are in a one-way order: each may include only its
own target's earlier folders and itself (besides what the target links). Where a target lists
its public headers (kelvane_public_headers), the files of other libraries and their tests may
include only those of its headers (and the headers of its folders' tests/); benchmarks and fuzz
targets may include all. A
benchmark or fuzz program (kelvane_bench and kelvane_fuzz in bench/ and fuzz/ and the folders
their CMakeLists.txt add, one per library) follows the rows of the targets it links; its sources'
paths are its rows.
A top-level folder of classes above the libraries (Pentavel/) follows the rows of the targets
its CMakeLists.txt names in `target_link_libraries(<its library> PUBLIC ...)`.
Prints the table with --table.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CALL = re.compile(r"\b(kelvane_library|kelvane_bench|kelvane_fuzz|kelvane_xsd_sources|"
                  r"kelvane_public_headers)\s*\(([^)]*)\)", re.S)
KEYS = {"FOLDERS", "FOLDER", "SCHEMAS", "LINKS", "PRIVATE_LINKS", "SANITIZE", "SOURCES", "QT_TESTS",
        "RESOURCES", "INCLUDES", "OPTIONS", "ONE_WAY"}
# Every test program links the shared test support as well.
TEST_SUPPORT = "tst"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# A CMake file that libs/CMakeLists.txt reads in place (a library's generated sources).
INCLUDE_FILE = re.compile(r"\binclude\(\s*([^)\s$]+)\s*\)")
SUBDIRECTORY = re.compile(r"\badd_subdirectory\(\s*([^)\s$]+)\s*\)")
# Top-level folders holding one library each, with the name of that library's target.
TOP_FOLDERS = {"Pentavel": "pentavel"}


def text_of(path, folder):
    """The file without comments, each include() of a file of the tree replaced by its text
    (CMake finds a relative one in the folder of the CMakeLists.txt being read)."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"#[^\n]*", "", f.read())

    def included(m):
        name = os.path.join(folder, m.group(1))
        return text_of(name, folder) if os.path.isfile(name) else m.group(0)

    return INCLUDE_FILE.sub(included, text)


def calls(path):
    text = text_of(path, os.path.dirname(path))
    for m in CALL.finditer(text):
        words = m.group(2).split()
        args, key = {}, None
        if m.group(1) == "kelvane_public_headers":
            # Folders (a word with a slash; "PRO/" a folder right below libs/), each followed
            # by its header names.
            args["HEADERS"] = []
            for w in words[1:]:
                if "/" in w:
                    key = w.rstrip("/")
                else:
                    args["HEADERS"].append(f"{key}/{w}")
            yield m.group(1), words[0], args
            continue
        for w in words[1:]:
            if w in KEYS:
                key = w
                args.setdefault(key, [])
            elif key:
                args[key].append(w)
        yield m.group(1), words[0], args


def build_files(folder):
    """The CMakeLists.txt of folder, then those of the folders it adds, in their order."""
    path = os.path.join(folder, "CMakeLists.txt")
    if not os.path.exists(path):
        return
    yield path
    for m in SUBDIRECTORY.finditer(text_of(path, folder)):
        yield from build_files(os.path.join(folder, m.group(1)))


def table():
    """Folder of each library target, the targets each links, and what each program links."""
    folders, links, programs, generated, one_way = {}, {}, {}, {}, set()
    public = {}
    for kind, name, args in calls(os.path.join(ROOT, "libs", "CMakeLists.txt")):
        if kind == "kelvane_public_headers":
            public[name] = set(args["HEADERS"])
        if kind == "kelvane_xsd_sources":
            # Generated headers lie in the folder they are included from ("GPXEX/...").
            generated["${" + name + "}"] = args.get("FOLDER", [])
        if kind == "kelvane_library":
            folders[name] = args.get("FOLDERS", []) + [
                f for s in args.get("SOURCES", []) for f in generated.get(s, [])]
            links[name] = args.get("LINKS", []) + args.get("PRIVATE_LINKS", [])
            if "ONE_WAY" in args:
                one_way.add(name)
    for sub in ("bench", "fuzz"):
        for path in build_files(os.path.join(ROOT, sub)):
            folder = os.path.relpath(os.path.dirname(path), ROOT)
            for kind, name, args in calls(path):
                for source in args.get("SOURCES", []):
                    programs[f"{folder}/{source}"] = args.get("LINKS", [])

    def reach(targets, seen):
        for t in targets:
            if t in folders and t not in seen:
                seen.add(t)
                reach(links[t], seen)
        return seen

    def allowed(targets):
        return sorted({f for t in reach(targets, set()) for f in folders[t]})

    for top, target in TOP_FOLDERS.items():
        path = os.path.join(ROOT, top, "CMakeLists.txt")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                text = re.sub(r"#[^\n]*", "", f.read())
            link = re.compile(r"target_link_libraries\(\s*" + target + r"\s+PUBLIC\s+([^)]*)\)")
            programs[top] = [w for m in link.finditer(text) for w in m.group(1).split()]

    # A folder shared by several libraries follows the last of them (the highest).
    rows = {f: allowed([t]) for t in folders for f in folders[t]}
    # A one-way target's folder: the target's links, its earlier folders and itself.
    for t in one_way:
        below = allowed(links[t])
        for i, f in enumerate(folders[t]):
            rows[f] = sorted(set(below) | set(folders[t][:i + 1]))
    program_rows = {p: allowed(l) for p, l in programs.items()}
    test_support = allowed([TEST_SUPPORT]) if TEST_SUPPORT in folders else []
    # The public headers of each folder of a target that lists them.
    surfaces = {f: (t, public[t]) for t in public for f in folders[t]}
    return rows, program_rows, test_support, surfaces


def folder_of(path, folders):
    """The longest library folder that path (relative to libs/) lies in."""
    best = None
    for f in folders:
        if (path + "/").startswith(f + "/") and (best is None or len(f) > len(best)):
            best = f
    return best


def main():
    rows, program_rows, test_support, surfaces = table()
    if "--table" in sys.argv:
        for f in sorted(rows):
            print(f"{f}: {' '.join(rows[f])}")
        for p in sorted(program_rows):
            print(f"{p}: {' '.join(program_rows[p])}")
        return 0
    files = subprocess.run(["git", "-c", f"safe.directory={ROOT}", "ls-files", "libs", "bench", "fuzz",
                            *TOP_FOLDERS], cwd=ROOT, check=True,
                           capture_output=True, text=True).stdout.split()
    bad = []
    for path in files:
        if not path.endswith((".h", ".cpp")):
            continue
        if path.startswith("libs/"):
            own = folder_of(path[len("libs/"):], rows)
            if own is None:
                bad.append(f"{path}: its folder is not declared with kelvane_library")
                continue
            allowed, row = rows[own], own
            if "/tests/" in path:
                allowed = sorted(set(allowed) | set(test_support))
        elif path in program_rows:
            allowed, row = program_rows[path], path
        elif path.split("/")[0] in TOP_FOLDERS and path.split("/")[0] in program_rows:
            row = path.split("/")[0]
            allowed = program_rows[row]
            if "/tests/" in path:
                allowed = sorted(set(allowed) | set(test_support))
        else:
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            text = f.read()
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m or "/" not in m.group(1):
                continue
            target = folder_of(m.group(1), rows)
            if target is None and os.path.isdir(os.path.join(ROOT, "libs", m.group(1).split("/")[0])):
                target = m.group(1).split("/")[0]
            if target is not None and target not in allowed:
                bad.append(f"{path}:{number}: includes {m.group(1)}, but {row} may include only "
                           f"{' '.join(allowed)}")
            elif (path.startswith("libs/") and target in surfaces and row not in surfaces
                  and "/tests/" not in m.group(1) and m.group(1) not in surfaces[target][1]):
                bad.append(f"{path}:{number}: includes {m.group(1)}, which is not among the "
                           f"public headers of {surfaces[target][0]} (kelvane_public_headers)")
    for line in bad:
        print(line)
    if bad:
        print(f"Layering check: {len(bad)} include(s) against libs/CMakeLists.txt", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
