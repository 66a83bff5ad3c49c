#!/usr/bin/env python3
"""Composes faces from the committed part pictures by the editor's placement rules and
renders them to PNG (needs rsvg-convert; contact sheets also need ImageMagick's montage).

    python3 tools/facegen/compose.py defaults OUT_DIR      the two default faces
    python3 tools/facegen/compose.py sheets OUT_DIR        one contact sheet of thumbnails per layer
    python3 tools/facegen/compose.py carousel [OUT_DIR]    the main window's ten sample faces
    python3 tools/facegen/compose.py face OUT.png NAME...  one face of the named parts at their offsets
"""

import base64
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from facegen import DEFAULT_FACES, LAYERS, MALE, FEMALE  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAME = os.path.join(ROOT, "assets/UI/Game")
AREA = 600


def load_tables():
    def rows(name):
        with open(os.path.join(ROOT, "assets/cfg", name + ".txt"), encoding="utf-8") as f:
            lines = [l for l in re.split(r"[\r\n]+", f.read()) if l]
        keys = [k for k in lines[1].split("\t") if k]
        return [dict(zip(keys, l.split("\t"))) for l in lines[2:]]
    faces = {r["_Name"]: r for r in rows("face")}
    layers = {int(r["_Layer"]): r for r in rows("facelayer")}
    return faces, layers


FACES, LAYER_ROWS = load_tables()


def svg_size(path):
    with open(path, encoding="utf-8") as f:
        head = f.read(400)
    w = float(re.search(r'width="([\d.]+)"', head).group(1))
    h = float(re.search(r'height="([\d.]+)"', head).group(1))
    return w, h


def placements(parts):
    """(file, x, y, w, h, flipped) rectangles in drawing-area units for (name, x, y, scale)
    parts, back to front: the editor's rules for single parts, pairs and the background."""
    out = []
    ordered = sorted(parts, key=lambda p: int(FACES[p[0]]["_FaceLayer"]))
    for name, bx, by, s in ordered:
        layer = int(FACES[name]["_FaceLayer"])
        f = os.path.join(GAME, name + ".svg")
        w, h = svg_size(f)
        if layer == 0:
            out.append((f, 0, 0, AREA, AREA, False))
            continue
        if LAYER_ROWS[layer]["_Plural"] == "1":
            # Reference point: middle of the right edge, at half the box minus half the picture.
            rx, ry = AREA / 2 - w / 2 + bx, AREA / 2 - h / 2 + by
            out.append((f, rx - w * s, ry - h * s / 2, w * s, h * s, False))
            # The copy's reference point is the middle of its left edge, mirrored about the centre.
            cx = AREA - rx
            out.append((f, cx, ry - h * s / 2, w * s, h * s, True))
        else:
            cx, cy = AREA / 2 + bx, AREA / 2 + by
            out.append((f, cx - w * s / 2, cy - h * s / 2, w * s, h * s, False))
    return out


def face_svg(parts, size=AREA):
    items = []
    for f, x, y, w, h, flip in placements(parts):
        with open(f, "rb") as fh:
            href = "data:image/svg+xml;base64," + base64.b64encode(fh.read()).decode()
        if flip:
            items.append(f'<g transform="translate({x + w:.2f} 0) scale(-1 1)">'
                         f'<image x="0" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" '
                         f'preserveAspectRatio="none" xlink:href="{href}"/></g>')
        else:
            items.append(f'<image x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" '
                         f'preserveAspectRatio="none" xlink:href="{href}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{size}" height="{size}" viewBox="0 0 {AREA} {AREA}">'
            f'<clipPath id="a"><rect width="{AREA}" height="{AREA}"/></clipPath>'
            f'<g clip-path="url(#a)">{"".join(items)}</g></svg>')


def render(parts, out_png, size=AREA):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as t:
        t.write(face_svg(parts, size))
        tmp = t.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out_png, tmp], check=True)
    finally:
        os.unlink(tmp)


def default_parts(sex):
    return [(n, x, y, 1.0) for n, x, y in DEFAULT_FACES[sex]]


def part(name, s=1.0, dx=0, dy=0):
    r = FACES[name]
    return (name, int(r["_X"]) + dx, int(r["_Y"]) + dy, s)


# Ten varied faces for the main window's carousel.
CAROUSEL = [
    "Bg_11 B.Hair_13 Body_6 Clothes_27 Ear_3 Face_6 Blush_1 Mouth_31 Nose_1 Eye_32 E.Brow_3 F.Hair_54 Hat_4",
    "Bg_7 B.Hair_2 Body_13 Clothes_2 Ear_7 Face_13 Mouth_3 Nose_3 Eye_1 E.Brow_2 Glasses_1 F.Hair_2",
    "Bg_5 B.Hair_16 Body_8 Clothes_31 Ear_4 Face_24 Blush_2 Mouth_35 Nose_3 Eye_37 E.Brow_22 F.Hair_57",
    "Bg_16 B.Hair_7 Body_21 Clothes_9 Ear_3 Face_21 Mouth_5 Beard_2 Nose_2 Eye_13 E.Brow_4 F.Hair_7",
    "Bg_24 B.Hair_17 Body_4 Clothes_34 Ear_17 Face_4 Blush_7 Mouth_40 Nose_8 Eye_40 E.Brow_19 F.Hair_58 Hat_18",
    "Bg_9 B.Hair_4 Body_9 Clothes_10 Ear_5 Face_41 Blush_4 Mouth_2 Nose_5 Eye_5 E.Brow_15 F.Hair_4",
    "Bg_28 B.Hair_31 Body_14 Clothes_35 Ear_15 Face_14 Mouth_33 Nose_1 Eye_47 E.Brow_20 F.Hair_71 Hat_5",
    "Bg_20 B.Hair_6 Body_17 Clothes_8 Ear_2 Face_17 Mouth_1 Beard_13 Nose_11 Eye_12 E.Brow_17 Glasses_13 F.Hair_13",
    "Bg_15 B.Hair_11 Body_10 Clothes_42 Ear_5 Face_42 Blush_6 Mouth_41 Nose_6 Eye_44 E.Brow_20 F.Hair_52 Hat_3",
    "Bg_27 B.Hair_3 Body_11 Clothes_14 Ear_6 Face_43 Blush_3 Mouth_9 Nose_4 Eye_16 E.Brow_5 F.Hair_3 Hat_11",
]


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    cmd = sys.argv[1]
    if cmd == "defaults":
        out = sys.argv[2]
        os.makedirs(out, exist_ok=True)
        render(default_parts(MALE), os.path.join(out, "default_male.png"))
        render(default_parts(FEMALE), os.path.join(out, "default_female.png"))
    elif cmd == "sheets":
        out = sys.argv[2]
        os.makedirs(out, exist_ok=True)
        by_layer = {}
        for name, r in FACES.items():
            by_layer.setdefault(int(r["_FaceLayer"]), []).append((int(r["_Sort"]), int(r["_ID"]), name))
        for layer, items in sorted(by_layer.items()):
            lname = LAYER_ROWS[layer]["_LayerName"]
            with tempfile.TemporaryDirectory() as tmp:
                files = []
                for _, _, n in sorted(items):
                    png = os.path.join(tmp, n + ".png")
                    subprocess.run(["rsvg-convert", "-w", "120", "-h", "120", "-o", png,
                                    os.path.join(GAME, n + "s.svg")], check=True)
                    files.append(png)
                subprocess.run(["montage", "-background", "white", "-geometry", "120x120+4+4", "-tile", "10x",
                                "-label", "%t"] + files + [os.path.join(out, f"sheet_{layer:02}_{lname}.png")],
                               check=True)
    elif cmd == "face":
        out = sys.argv[2]
        render([part(n) for n in sys.argv[3:]], out)
    elif cmd == "carousel":
        out = sys.argv[2] if len(sys.argv) > 2 else GAME
        for i, names in enumerate(CAROUSEL, 1):
            render([part(n) for n in names.split()], os.path.join(out, f"轮播图_{i}.png"))
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
