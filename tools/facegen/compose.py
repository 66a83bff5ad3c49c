#!/usr/bin/env python3
"""Composes faces from the committed part pictures by the editor's placement rules, in the
colours a face chooses, and renders them to PNG (needs rsvg-convert; contact sheets also need
ImageMagick's montage).

    python3 tools/facegen/compose.py defaults OUT_DIR        the two default faces
    python3 tools/facegen/compose.py sheets OUT_DIR          every list as the editor's tiles, one
                                                             sheet per sex (parts-male.png, ...)
    python3 tools/facegen/compose.py tryon OUT_DIR           every part on the default face of its
                                                             sex, one sheet per list and sex
    python3 tools/facegen/compose.py random OUT.png [N] [SEED]  N random faces (default 12)
    python3 tools/facegen/compose.py face OUT.png NAME... [role=#rrggbb...]
                                                             one face of the named parts at their
                                                             offsets, in the colours given
"""

import base64
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from facegen import DEFAULT_FACES, MALE, FEMALE, BOTH  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAME = os.path.join(ROOT, "assets/UI/Game")
AREA = 600
SEXES = {MALE: "male", FEMALE: "female"}


def rows(name):
    with open(os.path.join(ROOT, "assets/cfg", name + ".txt"), encoding="utf-8") as f:
        lines = [line for line in re.split(r"[\r\n]+", f.read()) if line]
    keys = [k for k in lines[1].split("\t") if k]
    return [dict(zip(keys, line.split("\t"))) for line in lines[2:]]


FACES = {r["_Name"]: r for r in rows("face")}
LAYER_ROWS = {int(r["_Layer"]): r for r in rows("facelayer")}
ROLES = rows("facecolorrole")
SWATCHES = rows("facecolor")


def role_of_layer(layer):
    for r in ROLES:
        if str(layer) in r["_Layers"].split():
            return r
    return None


def palette_role(role):
    return role.get("_Follow") or role["_Role"]


def swatches(role):
    return [dict(w.rsplit(":", 1) for w in s["_Colors"].split()) for s in SWATCHES
            if s["_Role"] == palette_role(role)]


def layer_css(layer, colours):
    """Rules that paint a part of the layer in the face's colours (later rules of a style sheet
    win over earlier ones of the same weight, so they are appended to the part's own)."""
    role = role_of_layer(layer)
    if role is None:
        return ""
    main = colours.get(role["_Role"]) or (colours.get(role["_Follow"]) if role.get("_Follow") else None)
    if not main:
        return ""
    classes = role["_Classes"].split()
    sw = next((s for s in swatches(role) if s.get(classes[0]) == main), None)
    if sw is None:
        return ""
    css = ""
    for c in classes:
        prop = "stroke" if c == "line" or c.endswith("-line") or c.endswith("-shine") else "fill"
        css += f".{c}{{{prop}:{sw[c]}}}"
    return css


def svg_size(path):
    with open(path, encoding="utf-8") as f:
        head = f.read(400)
    w = float(re.search(r'width="([\d.]+)"', head).group(1))
    h = float(re.search(r'height="([\d.]+)"', head).group(1))
    return w, h


def styled(path, css):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return text.replace("</style>", css + "</style>", 1) if css else text


def placements(parts):
    """(file, layer, x, y, w, h, flipped) rectangles in drawing-area units for (name, x, y, scale)
    parts, back to front: the editor's rules for single parts, pairs and the background."""
    out = []
    ordered = sorted(parts, key=lambda p: int(FACES[p[0]]["_FaceLayer"]))
    for name, bx, by, s in ordered:
        layer = int(FACES[name]["_FaceLayer"])
        f = os.path.join(GAME, name + ".svg")
        w, h = svg_size(f)
        if layer == 0:
            out.append((f, layer, 0, 0, AREA, AREA, False))
            continue
        if LAYER_ROWS[layer]["_Plural"] == "1":
            # Reference point: middle of the right edge, at half the box minus half the picture.
            rx, ry = AREA / 2 - w / 2 + bx, AREA / 2 - h / 2 + by
            out.append((f, layer, rx - w * s, ry - h * s / 2, w * s, h * s, False))
            # The copy's reference point is the middle of its left edge, mirrored about the centre.
            cx = AREA - rx
            out.append((f, layer, cx, ry - h * s / 2, w * s, h * s, True))
        else:
            cx, cy = AREA / 2 + bx, AREA / 2 + by
            out.append((f, layer, cx - w * s / 2, cy - h * s / 2, w * s, h * s, False))
    return out


def face_svg(parts, colours, size=AREA):
    items = []
    for f, layer, x, y, w, h, flip in placements(parts):
        data = styled(f, layer_css(layer, colours)).encode()
        href = "data:image/svg+xml;base64," + base64.b64encode(data).decode()
        image = (f'<image x="0" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" '
                 f'preserveAspectRatio="none" xlink:href="{href}"/>')
        if flip:
            items.append(f'<g transform="translate({x + w:.2f} 0) scale(-1 1)">{image}</g>')
        else:
            items.append(image.replace('x="0"', f'x="{x:.2f}"', 1))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{size}" height="{size}" viewBox="0 0 {AREA} {AREA}">'
            f'<clipPath id="a"><rect width="{AREA}" height="{AREA}"/></clipPath>'
            f'<g clip-path="url(#a)">{"".join(items)}</g></svg>')


def rasterise(svg_text, out_png, size):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as t:
        t.write(svg_text)
        tmp = t.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out_png, tmp], check=True)
    finally:
        os.unlink(tmp)


def render(parts, out_png, colours=None, size=AREA):
    rasterise(face_svg(parts, colours or {}, size), out_png, size)


def default_parts(sex):
    return [(n, x, y, 1.0) for n, x, y in DEFAULT_FACES[sex]]


def part(name, s=1.0, dx=0, dy=0):
    r = FACES[name]
    return (name, int(r["_X"]) + dx, int(r["_Y"]) + dy, s)


def listed(layer, sex):
    """The list of a layer for a sex in the editor's order."""
    items = [r for r in FACES.values()
             if int(r["_FaceLayer"]) == layer and int(r["_Sex"]) in (sex, BOTH)]
    return [r["_Name"] for r in sorted(items, key=lambda r: (int(r["_Sort"]), int(r["_ID"])))]


def montage(files, out, tile, labels=True, columns=10):
    args = ["montage", "-background", "white", "-geometry", f"{tile}x{tile}+4+4", "-tile", f"{columns}x"]
    if labels:
        args += ["-pointsize", "13", "-label", "%t"]
    subprocess.run(args + files + [out], check=True)


def sheets(out):
    """One contact sheet per sex: every list as the editor's tiles, a row of tiles per list."""
    for sex, word in SEXES.items():
        with tempfile.TemporaryDirectory() as tmp:
            rows_ = []
            for layer, row in sorted(LAYER_ROWS.items()):
                files = []
                for n in listed(layer, sex):
                    png = os.path.join(tmp, n + ".png")
                    subprocess.run(["rsvg-convert", "-w", "88", "-h", "88", "-o", png,
                                    os.path.join(GAME, n + "s.svg")], check=True)
                    files.append(png)
                strip = os.path.join(tmp, f"{layer:02}.png")
                subprocess.run(["montage", "-background", "white", "-geometry", "88x88+3+3", "-tile", "12x",
                                "-pointsize", "11", "-label", "%t"] + files + ["-title",
                               f"{row['_LayerName']} ({len(files)})", strip], check=True)
                rows_.append(strip)
            subprocess.run(["convert", "-background", "white"] + rows_ +
                           ["-append", "+dither", "-colors", "255", os.path.join(out, f"parts-{word}.png")], check=True)


def on_default_face(sex, name):
    """The default face of a sex with one part exchanged (or added)."""
    layer = int(FACES[name]["_FaceLayer"])
    parts = [p for p in default_parts(sex) if int(FACES[p[0]]["_FaceLayer"]) != layer]
    return parts + [part(name)]


def tryon(out):
    for layer, row in sorted(LAYER_ROWS.items()):
        for sex, word in SEXES.items():
            with tempfile.TemporaryDirectory() as tmp:
                files = []
                for n in listed(layer, sex):
                    png = os.path.join(tmp, n + ".png")
                    render(on_default_face(sex, n), png, size=200)
                    files.append(png)
                montage(files, os.path.join(out, f"tryon_{word}_{layer:02}_{row['_LayerName']}.png"), 200,
                        columns=8)


# How often a random face has something on a layer it may leave empty, per sex.
OPTIONAL = {"Beard": {MALE: 0.4, FEMALE: 0.0}, "Glasses": {MALE: 0.3, FEMALE: 0.3},
            "Hat": {MALE: 0.3, FEMALE: 0.35}, "Blush": {MALE: 0.2, FEMALE: 0.5}}


def random_face(rnd):
    """A face of random parts and random colours: every layer a default face fills, and now
    and then one it may leave empty."""
    sex = rnd.choice((MALE, FEMALE))
    parts = []
    for layer, row in sorted(LAYER_ROWS.items()):
        chance = OPTIONAL.get(row["_LayerName"], {}).get(sex, 1.0)
        if row["_CanRemove"] == "1" and rnd.random() >= chance:
            continue
        parts.append(part(rnd.choice(listed(layer, sex))))
    colours = {}
    for role in ROLES:
        if role.get("_Follow"):
            continue
        options = swatches(role)
        if role["_Role"] == "hair" and rnd.random() < 0.85:
            options = options[:17]  # natural colours mostly
        colours[role["_Role"]] = rnd.choice(options)[role["_Classes"].split()[0]]
    return parts, colours


def random_sheet(out, n, seed):
    rnd = random.Random(seed)
    with tempfile.TemporaryDirectory() as tmp:
        files = []
        for i in range(n):
            parts, colours = random_face(rnd)
            png = os.path.join(tmp, f"{i + 1:02}.png")
            render(parts, png, colours, size=300)
            files.append(png)
        montage(files, out, 300, labels=False, columns=4)
        subprocess.run(["convert", out, "+dither", "-colors", "255", out], check=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    cmd = sys.argv[1]
    if cmd in ("defaults", "sheets", "tryon"):
        out = sys.argv[2]
        os.makedirs(out, exist_ok=True)
        if cmd == "defaults":
            render(default_parts(MALE), os.path.join(out, "default_male.png"))
            render(default_parts(FEMALE), os.path.join(out, "default_female.png"))
        elif cmd == "sheets":
            sheets(out)
        else:
            tryon(out)
    elif cmd == "random":
        n = int(sys.argv[3]) if len(sys.argv) > 3 else 12
        seed = int(sys.argv[4]) if len(sys.argv) > 4 else 17
        random_sheet(sys.argv[2], n, seed)
    elif cmd == "face":
        names = [a for a in sys.argv[3:] if "=" not in a]
        colours = dict(a.split("=", 1) for a in sys.argv[3:] if "=" in a)
        render([part(n) for n in names], sys.argv[2], colours)
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
