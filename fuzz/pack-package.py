#!/usr/bin/env python3
"""Writes a UI package folder as one input of the package fuzzer (see PackageFuzzer.cpp).

    fuzz/pack-package.py assets/UI/Sample > fuzz/corpus/package/Sample
    fuzz/pack-package.py assets/UI/Game --component MainWnd > fuzz/corpus/package/Game-MainWnd

The package's own name becomes "Fuzz", the name the fuzzer adds it under, so that its
components still find each other. Image items go in when a component refers to them and they
are small (a seed of hundreds of kilobytes would slow the fuzzer down for nothing).
"""
import argparse
import json
import pathlib
import re
import sys

MAX_IMAGE_BYTES = 16 * 1024
MAX_SEED_BYTES = 48 * 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--component", help="only this component (from components/NAME.json) and those it uses")
    args = parser.parse_args()

    folder = args.folder
    name = folder.name
    manifest = folder / "package.json"
    files = []  # (relative path, text)
    if args.component:
        components = {}
        wanted = [args.component]
        while wanted:
            component = wanted.pop()
            path = folder / "components" / f"{component}.json"
            if component in components or not path.exists():
                continue
            text = path.read_text(encoding="utf-8")
            components[component] = json.loads(text)
            wanted += re.findall(r"ui://" + re.escape(name) + r"/([^\"/]+)", text)
        files.append(("package.json", json.dumps({"components": components}, ensure_ascii=False)))
    else:
        files.append(("package.json", manifest.read_text(encoding="utf-8") if manifest.exists() else "{}"))
        for path in sorted((folder / "components").glob("*.json")):
            files.append((f"components/{path.name}", path.read_text(encoding="utf-8")))

    text = "".join(body for _, body in files)
    size = sum(len(body.encode()) for _, body in files)
    for item in sorted(set(re.findall(r"ui://" + re.escape(name) + r"/([^\"/]+)", text))):
        for extension in (".svg", ".png"):
            image = folder / f"{item}{extension}"
            if not image.exists() or image.stat().st_size > MAX_IMAGE_BYTES:
                continue
            body = image.read_bytes().decode("latin-1")
            if size + len(body) > MAX_SEED_BYTES:
                continue
            files.append((image.name, body))
            size += len(body)
            break

    out = sys.stdout.buffer
    for index, (path, body) in enumerate(files):
        body = body.replace(f"ui://{name}/", "ui://Fuzz/") if path.endswith(".json") else body
        if index > 0:
            out.write(f"\n=== {path}\n".encode())
        out.write(body.encode("utf-8") if path.endswith(".json") else body.encode("latin-1"))


if __name__ == "__main__":
    main()
