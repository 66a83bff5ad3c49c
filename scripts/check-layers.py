#!/usr/bin/env python3
"""Checks that the production code's folders depend only downwards.

Every folder of production code sits on one row of LAYERS. A file may include headers of its own
folder and of folders on lower rows; folders on one row are peers and never include each other
(the app's subsystems talk through the bus). The same holds for the libraries each folder's
CMakeLists.txt links. Production code never includes a top-level folder that is not a layer
(tests/, bench/). Every finding is printed as FILE:LINE: what is wrong, and the exit status is 1
when there is any.

docs/architecture.md shows this table too; the check fails when the two differ, so the map and
the rule cannot drift apart.

Usage: check-layers.py [ROOT]    (ROOT defaults to the repository this script lives in)
"""

import pathlib
import re
import sys

# The layers, bottom row first.
LAYERS = [
    ["engine"],
    ["toolkit"],
    ["sdk"],
    ["core"],
    ["data"],
    ["platform"],
    ["ui"],
    ["effects"],
    ["rank", "ads", "face"],
    ["tasks"],
    ["start"],
    ["app"],
    ["tools"],
]

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
LIBRARY = re.compile(r"\bmivo_([A-Za-z0-9]+)\b")
DOC_ROW = re.compile(r"^\|\s*(\d+)\s*\|([^|]*)\|")


def rank_of():
    return {folder: row for row, folders in enumerate(LAYERS) for folder in folders}


def order_text():
    return " < ".join("{" + ", ".join(row) + "}" if len(row) > 1 else row[0] for row in LAYERS)


def problem(own, other, rank):
    """Why `own` may not depend on `other`, or None when it may."""
    if other == own:
        return None
    if rank[other] > rank[own]:
        return f"{other} is above {own}"
    if rank[other] == rank[own]:
        return f"{other} and {own} are peers"
    return None


def source_files(root, folder):
    base = root / folder
    if not base.is_dir():
        return []
    return sorted(p for p in base.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES)


def check_includes(root, rank, findings):
    top_folders = {p.name for p in root.iterdir() if p.is_dir() and not p.name.startswith(".")}
    for own in rank:
        for path in source_files(root, own):
            relative = path.relative_to(root).as_posix()
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(1):
                    continue
                included = match.group(1)
                other = included.split("/", 1)[0]
                if other in rank:
                    why = problem(own, other, rank)
                elif other in top_folders:
                    why = f"{other} is not production code"
                else:
                    continue  # a system header
                if why:
                    findings.append(f'{relative}:{number}: includes "{included}": {why}')


def check_libraries(root, rank, findings):
    for own in rank:
        base = root / own
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("CMakeLists.txt")):
            relative = path.relative_to(root).as_posix()
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                code = line.split("#", 1)[0]
                for match in LIBRARY.finditer(code):
                    other = match.group(1)
                    why = problem(own, other, rank) if other in rank else None
                    if why:
                        findings.append(f"{relative}:{number}: links mivo_{other}: {why}")


def check_map(root, findings):
    doc = root / "docs" / "architecture.md"
    if not doc.is_file():
        return
    rows = {}
    first_line = None
    for number, line in enumerate(doc.read_text(encoding="utf-8").splitlines(), 1):
        match = DOC_ROW.match(line)
        if match:
            first_line = first_line or number
            rows[int(match.group(1))] = re.findall(r"`([^`/]+)/`", match.group(2))
    shown = [rows[k] for k in sorted(rows)]
    if shown != LAYERS:
        where = f"docs/architecture.md:{first_line or 1}"
        findings.append(f"{where}: the layer table differs from the checked order {order_text()}")


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    rank = rank_of()
    findings = []
    check_includes(root, rank, findings)
    check_libraries(root, rank, findings)
    check_map(root, findings)
    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} findings against the layer order {order_text()}", file=sys.stderr)
        return 1
    print(f"layers in order: {order_text()}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
