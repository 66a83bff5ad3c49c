#!/usr/bin/env python3
"""Format and lint: clang-format over every tracked C++ file, clang-tidy over the production code.

clang-format runs with --dry-run --Werror and the committed .clang-format; clang-tidy with the
committed .clang-tidy, every finding an error, on each production source of the build's
compile_commands.json (the production folders are the layers of check-layers.py). Both run in
parallel, one process per core. Every finding is printed and the exit status is 1 when there is
any.

A source that passed clang-tidy is not checked again until one of the files its last compile
read (the build's depfile lists them), its compile command, .clang-tidy or clang-tidy itself
changes; the record of passes is kept in the build folder. --all checks everything anyway.

Usage: lint.py [--build DIR] [--jobs N] [--all]
"""

import argparse
import concurrent.futures
import hashlib
import importlib.util
import json
import os
import pathlib
import shlex
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CXX_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
FORMAT_BATCH = 40
CACHE_NAME = "lint-passed.json"


def production_folders():
    spec = importlib.util.spec_from_file_location("check_layers", ROOT / "scripts" / "check-layers.py")
    layers = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(layers)
    return [folder for row in layers.LAYERS for folder in row]


def tracked_sources():
    listed = subprocess.run(["git", "ls-files", "-z", "--", *(f"*{s}" for s in CXX_SUFFIXES)],
                            cwd=ROOT, capture_output=True, text=True, check=True)
    return sorted(name for name in listed.stdout.split("\0") if name)


def run(command):
    done = subprocess.run(command, cwd=ROOT, capture_output=True, text=True)
    return done.returncode, (done.stdout + done.stderr).strip()


def format_batch(files):
    status, out = run(["clang-format", "--dry-run", "--Werror", *files])
    return out if status != 0 or out else ""


def tidy_file(build, source):
    status, out = run(["clang-tidy", "-p", str(build), "--quiet", "--warnings-as-errors=*", source])
    # clang-tidy reports the count of warnings it suppressed (system headers) even when quiet.
    lines = [line for line in out.splitlines() if not line.endswith("warnings generated.")
             and not line.endswith("warning generated.")]
    return "\n".join(lines) if status != 0 or lines else ""


def depfile_inputs(entry):
    """The files the last compile of a compile_commands entry read, or None when unknown."""
    words = entry.get("arguments") or shlex.split(entry.get("command", ""))
    output = entry.get("output") or next((b for a, b in zip(words, words[1:]) if a == "-o"), None)
    if not output:
        return None
    depfile = pathlib.Path(entry["directory"]) / (output + ".d")
    try:
        text = depfile.read_text(encoding="utf-8", errors="replace")
    except OSError:
        return None
    text = text.replace("\\\n", " ")
    _, _, deps = text.partition(": ")
    # Blanks inside names are escaped with a backslash.
    names = deps.replace("\\ ", "\0").split()
    return sorted(name.replace("\0", " ") for name in names)


def input_key(entry, common):
    inputs = depfile_inputs(entry)
    if inputs is None:
        return None
    digest = hashlib.sha256(common.encode())
    digest.update(entry.get("command", " ".join(entry.get("arguments", []))).encode())
    for name in inputs:
        try:
            stat = os.stat(pathlib.Path(entry["directory"]) / name)
        except OSError:
            return None
        digest.update(f"{name}:{stat.st_size}:{stat.st_mtime_ns}\n".encode())
    return digest.hexdigest()


def tidy_entries(build, folders):
    database = json.loads((build / "compile_commands.json").read_text(encoding="utf-8"))
    entries = {}
    for entry in database:
        source = pathlib.Path(entry["directory"]) / entry["file"]
        try:
            relative = source.resolve().relative_to(ROOT).as_posix()
        except ValueError:
            continue
        if relative.split("/", 1)[0] in folders:
            entries[relative] = entry
    return entries


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build" / "dev"),
                        help="the build folder whose compile_commands.json clang-tidy reads")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--all", action="store_true", help="check every source, passed or not")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    if not (build / "compile_commands.json").is_file():
        print(f"lint: no compile_commands.json in {build}; configure the build first", file=sys.stderr)
        return 2

    sources = tracked_sources()
    entries = tidy_entries(build, set(production_folders()))
    common = "\n".join([run(["clang-tidy", "--version"])[1], (ROOT / ".clang-tidy").read_text()])
    cache_file = build / CACHE_NAME
    try:
        passed = {} if args.all else json.loads(cache_file.read_text())
    except (OSError, ValueError):
        passed = {}
    keys = {name: input_key(entry, common) for name, entry in entries.items()}
    to_tidy = [name for name in sorted(entries) if keys[name] is None or passed.get(name) != keys[name]]

    findings = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(args.jobs, 1)) as pool:
        formats = [pool.submit(format_batch, sources[i:i + FORMAT_BATCH])
                   for i in range(0, len(sources), FORMAT_BATCH)]
        tidies = {name: pool.submit(tidy_file, build, name) for name in to_tidy}
        findings += [f.result() for f in formats if f.result()]
        for name, future in tidies.items():
            out = future.result()
            if out:
                findings.append(out)
                passed.pop(name, None)
            elif keys[name] is not None:
                passed[name] = keys[name]
    current = {name: key for name, key in passed.items() if name in entries}
    cache_file.write_text(json.dumps(current, indent=0, sort_keys=True))

    for finding in findings:
        print(finding)
    summary = (f"clang-format checked {len(sources)} files, clang-tidy {len(to_tidy)} of {len(entries)} "
               f"production sources (the others are unchanged since they passed)")
    if findings:
        print(f"lint: findings in {len(findings)} checks; {summary}", file=sys.stderr)
        return 1
    print(f"lint: clean; {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
