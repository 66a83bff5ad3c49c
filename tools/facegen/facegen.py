#!/usr/bin/env python3
"""Generates Mivo's face parts: the pictures and thumbnails of package "Game" and the tables
"face" and "facelayer".

    python3 tools/facegen/facegen.py [--out REPO_ROOT]

Every part is drawn in the coordinates of the 600 x 600 drawing area. The editor places a
part's picture from the part's table offset (_X, _Y) and the picture's size, so each picture's
viewBox is exactly the window of the drawing area where the editor puts it at that offset:

- a single part is centred on the area's centre moved by (_X, _Y): its viewBox starts at
  (300 + _X - w/2, 300 + _Y - h/2);
- a mirrored pair draws the viewer's left piece; its right edge's middle is the reference
  point, placed at (300 + _X - w/2, 300 + _Y - h/2), so the viewBox starts at
  (300 + _X - 1.5 w, 300 + _Y - h); the editor draws the flipped copy mirrored about x = 300;
- the background is stretched to the whole area.

The output is committed; builds never run this script.
"""

import argparse
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import palette as P  # noqa: E402
from svg import Box, css, fmt, used_roles, AREA, MID  # noqa: E402
import head  # noqa: E402
import features  # noqa: E402
import hair  # noqa: E402
import wear  # noqa: E402
import backgrounds  # noqa: E402

FEMALE, MALE, BOTH = 0, 1, 2

# layer, name, title, plural, tab, left-right, up-down, scale, removable
LAYERS = [
    (0, "Bg", "背景", 0, 14, 0, 0, 0, 0),
    (1, "B.Hair", "后发", 0, 2, 0, 1, 1, 0),
    (2, "Body", "身体", 0, 13, 0, 1, 0, 0),
    (3, "Clothes", "衣服", 0, 12, 0, 1, 0, 0),
    (4, "Ear", "耳朵", 1, 7, 1, 1, 1, 0),
    (5, "Face", "脸型", 0, 0, 0, 0, 1, 0),
    (6, "Blush", "腮红", 1, 8, 1, 1, 1, 1),
    (7, "Mouth", "嘴巴", 0, 6, 0, 1, 1, 0),
    (8, "Beard", "胡子", 0, 9, 0, 1, 1, 1),
    (9, "Nose", "鼻子", 0, 5, 0, 1, 1, 0),
    (10, "Eye", "眼睛", 1, 3, 1, 1, 1, 0),
    (11, "E.Brow", "眉毛", 1, 4, 1, 1, 1, 0),
    (12, "Glasses", "眼镜", 0, 10, 0, 1, 1, 1),
    (13, "F.Hair", "前发", 0, 1, 0, 1, 1, 0),
    (14, "Hat", "头饰", 0, 11, 0, 1, 1, 1),
]
LAYER_BY_NAME = {row[1]: row for row in LAYERS}

# Offsets of the parts, per layer and sex (the default faces' offsets where they exist).
OFFSETS = {
    "Bg": {BOTH: (0, 0)},
    "B.Hair": {MALE: (0, 42), FEMALE: (0, 54), BOTH: (0, 48)},
    "Body": {MALE: (0, 240), FEMALE: (0, 233)},
    "Clothes": {MALE: (0, 328), FEMALE: (0, 321)},
    "Ear": {BOTH: (-87, 81)},
    "Face": {MALE: (0, -35), FEMALE: (0, -35)},
    "Blush": {BOTH: (-30, 52)},
    "Mouth": {MALE: (0, 124), FEMALE: (0, 122)},
    "Beard": {BOTH: (0, 120)},
    "Nose": {BOTH: (-10, 36)},
    "Eye": {MALE: (19, 8), FEMALE: (15, 21)},
    "E.Brow": {BOTH: (32, -42)},
    "Glasses": {BOTH: (0, -26)},
    "F.Hair": {MALE: (0, -168), FEMALE: (0, 14)},
    "Hat": {BOTH: (0, -190)},
}

# The default faces: part name and offset, male and female.
DEFAULT_FACES = {
    MALE: [("F.Hair_1", 0, -168), ("B.Hair_1", 0, 42), ("E.Brow_1", 32, -42), ("Eye_1", 19, 8),
           ("Nose_1", -10, 36), ("Mouth_1", 0, 124), ("Ear_1", -87, 81), ("Clothes_1", 0, 328),
           ("Bg_2", 0, 0), ("Body_1", 0, 240), ("Face_1", 0, -35)],
    FEMALE: [("F.Hair_51", 0, 14), ("B.Hair_10", 0, 54), ("E.Brow_1", 32, -42), ("Eye_31", 15, 21),
             ("Nose_1", -10, 36), ("Mouth_31", 0, 122), ("Ear_1", -87, 81), ("Clothes_25", 0, 321),
             ("Bg_2", 0, 0), ("Body_2", 0, 233), ("Face_2", 0, -35)],
}

THUMB = 160
THUMB_FIT = 132


class Part:
    def __init__(self, layer, sex, shapes, colours, pin=None, tag=""):
        self.layer = layer
        self.sex = sex
        self.shapes = shapes
        self.colours = {k: (P.LINE if v is None else v) for k, v in colours.items()}
        self.pin = pin
        self.tag = tag
        self.name = None
        self.x, self.y = OFFSETS[layer][sex]
        self.box = Box()
        for s in shapes:
            self.box.merge(s.box)
        missing = used_roles(shapes) - set(self.colours)
        assert not missing, f"{layer} {tag}: no colour for {missing}"

    @property
    def plural(self):
        return LAYER_BY_NAME[self.layer][3] == 1


# ---------------------------------------------------------------- the part lists

def make_parts():
    parts = []

    def add(layer, sex, drawn, pin=None, tag=""):
        shapes, colours = drawn
        parts.append(Part(layer, sex, shapes, colours, pin, tag))

    tones = range(len(P.SKIN))

    def skin(i):
        return P.SKIN[i][1], P.SKIN[i][2]

    # Backgrounds: ten patterns in three colourways.
    styles = ["spot", "dots", "stripes", "stars", "hearts", "clouds", "rays", "checker", "waves", "confetti"]
    for k in range(3):
        for i, st in enumerate(styles):
            c = P.BG[(i + k * 3) % len(P.BG)] if not (st == "spot" and k == 0) else P.BG[0]
            if st == "clouds" and c[0] == "#2f3a63":
                c = P.BG[0]
            add("Bg", BOTH, backgrounds.background(st, c), pin="Bg_2" if (k == 0 and i == 0) else None,
                tag=f"{st}-{k}")

    # Faces: each shape in every skin tone, so every tone is among the free ones.
    for sex, shapes, pin in ((MALE, ["soft", "square", "round"], "Face_1"),
                             (FEMALE, ["oval", "heart", "chubby"], "Face_2")):
        for shape in shapes:
            for t in tones:
                add("Face", sex, head.face(shape, skin(t)),
                    pin=pin if (shape == shapes[0] and t == P.DEFAULT_SKIN) else None, tag=f"{shape}-{t}")

    # Ears: round ears in every tone first, then earrings and elf ears.
    for style in ["round", "hoop", "elf"]:
        for t in tones:
            add("Ear", BOTH, head.ear(style if style != "hoop" else ("hoop" if t % 2 else "stud"), skin(t)),
                pin="Ear_1" if (style == "round" and t == P.DEFAULT_SKIN) else None, tag=f"{style}-{t}")

    # Necks and shoulders: two builds per sex in every tone.
    for sex, pin in ((MALE, "Body_1"), (FEMALE, "Body_2")):
        for build in (0, 1) if sex == MALE else (0, -1):
            for t in tones:
                add("Body", sex, head.body(build, skin(t), sex == FEMALE),
                    pin=pin if (build == 0 and t == P.DEFAULT_SKIN) else None, tag=f"{build}-{t}")

    # Eyes.
    male_eyes = [("round", "brown"), ("dot", None), ("bean", "dark"), ("almond", "green"), ("round", "blue"),
                 ("happy", None), ("narrow", "brown"), ("sleepy", "hazel"), ("sparkle", "amber"),
                 ("round", "grey"), ("bean", "teal"), ("calm", None), ("almond", "brown"), ("star", "amber"),
                 ("dot", None), ("sparkle", "blue"), ("narrow", "green"), ("round", "hazel"),
                 ("heart", "pink"), ("sleepy", "dark"), ("bean", "violet"), ("spiral", None),
                 ("almond", "grey"), ("round", "violet"), ("sparkle", "green")]
    female_eyes = [("round", "brown"), ("sparkle", "blue"), ("almond", "green"), ("bean", "dark"),
                   ("happy", None), ("round", "hazel"), ("sparkle", "violet"), ("sleepy", "brown"),
                   ("dot", None), ("almond", "blue"), ("narrow", "hazel"), ("calm", None), ("round", "green"),
                   ("heart", "pink"), ("sparkle", "amber"), ("bean", "teal"), ("almond", "dark"),
                   ("star", "blue"), ("round", "grey"), ("sleepy", "violet"), ("sparkle", "brown"),
                   ("almond", "amber"), ("narrow", "dark"), ("round", "teal"), ("spiral", None)]
    for sex, eyes, pin in ((MALE, male_eyes, "Eye_1"), (FEMALE, female_eyes, "Eye_31")):
        for i, (style, iris) in enumerate(eyes):
            shapes, col = features.eye(style, P.IRIS.get(iris or "dark"), big=(sex == FEMALE))
            if sex == FEMALE and style == "almond" and i % 2 == 0:
                features.liner(shapes)
                col["line"] = None
            add("Eye", sex, (shapes, col), pin=pin if i == 0 else None, tag=f"{style}-{iris}")

    # Brows, for everyone.
    brow_styles = ["arch", "straight", "soft", "thick", "angry", "worried", "round", "flick", "thin", "bold",
                   "high", "short", "dot", "bushy"]
    brow_colours = ["espresso", "black", "brown", "blond", "chestnut", "grey", "red", "espresso", "black",
                    "brown", "espresso", "blond", "black", "brown"]
    for i, st in enumerate(brow_styles):
        add("E.Brow", BOTH, (features.brow(st), {"hair": P.HAIR[brow_colours[i]][0]}),
            pin="E.Brow_1" if i == 0 else None, tag=st)
    for i, st in enumerate(["arch", "straight", "thick", "soft", "thin", "round", "angry", "bold", "worried",
                            "flick"]):
        c = ["blond", "ginger", "grey", "red", "platinum", "black", "brown", "pink", "white", "lavender"][i]
        add("E.Brow", BOTH, (features.brow(st), {"hair": P.HAIR[c][0]}), tag=f"{st}-{c}")

    # Noses.
    nose_styles = ["button", "hook", "u", "nostrils", "round", "dot", "angle", "shine", "triangle", "wide",
                   "long", "pig", "clown"]
    for i, st in enumerate(nose_styles):
        add("Nose", BOTH, features.nose(st), pin="Nose_1" if i == 0 else None, tag=st)
    for st in ["button", "u", "round", "hook", "shine", "nostrils", "triangle"]:
        shapes, col = features.nose(st)
        col["skin-shade"] = ("#b8432f", 0.35)
        add("Nose", BOTH, (shapes, col), tag=f"{st}-rosy")

    # Mouths.
    male_mouths = ["smile", "grin", "laugh", "cat", "smirk", "flat", "o", "tongue", "fang", "toothy", "sad",
                   "wow", "wobbly", "kiss", "smile", "grin", "laugh", "cat", "smirk", "fang"]
    female_mouths = [("lips-smile", "rose"), ("smile", None), ("laugh", None), ("lips", "coral"),
                     ("cat", None), ("lips-pout", "red"), ("grin", None), ("lips-small", "berry"),
                     ("o", None), ("lips-open", "rose"), ("tongue", None), ("fang", None), ("lips", "nude"),
                     ("lips-smile", "plum"), ("wow", None), ("kiss", None), ("lips-pout", "coral"),
                     ("smirk", None), ("lips-open", "red"), ("wobbly", None)]
    for i, st in enumerate(male_mouths):
        add("Mouth", MALE, features.mouth(st), pin="Mouth_1" if i == 0 else None, tag=st)
    for i, (st, lips) in enumerate(female_mouths):
        add("Mouth", FEMALE, features.mouth(st, P.LIPS.get(lips)), pin="Mouth_31" if i == 0 else None, tag=st)

    # Cheeks.
    cheek_parts = [("blush", "#f58a9a"), ("rosy", "#f4778a"), ("lines", "#f58a9a"), ("freckles", None),
                   ("dots", "#f4778a"), ("heart", "#f2668b"), ("star", "#f5c544"), ("swirl", "#f58a9a"),
                   ("plaster", None), ("tear", "#7cc7f0"), ("blush", "#f7a36b"), ("rosy", "#e45f7a"),
                   ("lines", "#f7a36b"), ("heart", "#e8473f"), ("star", "#7cc0ee"), ("dots", "#b59ce6"),
                   ("blush", "#d98fe0"), ("freckles", None), ("star", "#f59ab8"), ("heart", "#b59ce6")]
    for i, (st, c) in enumerate(cheek_parts):
        shapes, col = features.cheek(st, c)
        if st == "freckles" and i > 10:
            col["skin-shade"] = ("#5a2a14", 0.5)
        add("Blush", BOTH, (shapes, col), tag=st)

    # Hair: a colour cycle per sex so that every colour has a front and a back piece.
    male_front = ["crew", "curtains", "spiky", "quiff", "curly", "buzz", "messy", "slick", "bowl", "wavy",
                  "afro", "mohawk"]
    male_cols = ["espresso", "black", "brown", "blond", "ginger", "grey", "chestnut", "platinum", "red",
                 "white", "blue", "mint"]
    for rnd in range(2):
        for i, st in enumerate(male_front):
            c = male_cols[(i + rnd * 5) % len(male_cols)] if rnd else male_cols[i]
            add("F.Hair", MALE, hair.front(st, P.HAIR[c]), pin="F.Hair_1" if (rnd == 0 and i == 0) else None,
                tag=f"{st}-{c}")
    female_front = ["long", "side", "bob", "curtain", "hime", "wavylong", "pixie", "bangs", "curlyfringe",
                    "pulled", "swoop", "afropuff"]
    female_cols = ["brown", "black", "blond", "chestnut", "red", "espresso", "pink", "platinum", "lavender",
                   "ginger", "grey", "blue"]
    for rnd in range(2):
        for i, st in enumerate(female_front):
            c = female_cols[(i + rnd * 5) % len(female_cols)] if rnd else female_cols[i]
            add("F.Hair", FEMALE, hair.front(st, P.HAIR[c]), pin="F.Hair_51" if (rnd == 0 and i == 0) else None,
                tag=f"{st}-{c}")

    male_back = ["short", "tight", "volume", "nape", "spikes", "manbun"]
    for rnd in range(2):
        for i, st in enumerate(male_back):
            c = male_cols[i + rnd * 6]
            add("B.Hair", MALE, hair.back(st, P.HAIR[c]), pin="B.Hair_1" if (rnd == 0 and i == 0) else None,
                tag=f"{st}-{c}")
    female_back = ["long", "twintails", "bob", "ponytail", "wavy", "bun", "braids", "verylong"]
    for rnd in range(2):
        for i, st in enumerate(female_back):
            c = female_cols[(i + rnd * 8) % len(female_cols)]
            add("B.Hair", FEMALE, hair.back(st, P.HAIR[c]), pin="B.Hair_10" if (rnd == 0 and i == 0) else None,
                tag=f"{st}-{c}")
    shared_back = [("shoulder", "black"), ("afro", "black"), ("curlylong", "espresso"), ("shaggy", "brown"),
                   ("buns", "pink"), ("curlyback", "ginger"), ("shoulder", "blond"), ("afro", "brown"),
                   ("bun", "grey"), ("shaggy", "blue")]
    for st, c in shared_back:
        add("B.Hair", BOTH, hair.back(st, P.HAIR[c]), tag=f"{st}-{c}")

    # Clothes.
    male_clothes = ["tee", "hoodie", "collar", "stripes", "vneck", "tie", "polo", "turtle", "suit", "jersey",
                    "overalls", "tank"]
    female_clothes = ["ruffle", "tee", "sailor", "straps", "cardigan", "hoodie", "peterpan", "vneck",
                      "turtle", "offshoulder", "necklace", "overalls"]
    cloth_cycle = ["sky", "red", "white", "navy", "mustard", "green", "pink", "grey", "lilac", "teal", "orange",
                   "denim", "black", "cream", "maroon", "mint"]
    accents = ["#ffffff", "#34466e", "#e4574c", "#f0b944", "#7cc0ee", "#f59ab8", "#5fb277"]
    for sex, styles_, pin in ((MALE, male_clothes, "Clothes_1"), (FEMALE, female_clothes, "Clothes_25")):
        for rnd in range(2):
            for i, st in enumerate(styles_):
                c = cloth_cycle[(i * 3 + rnd * 7 + (0 if sex == MALE else 6)) % len(cloth_cycle)]
                a = accents[(i + rnd * 3) % len(accents)]
                if c == "white" and a == "#ffffff":
                    a = "#34466e"
                if st == "suit":
                    a = "#f7f4ef"
                add("Clothes", sex, wear.clothes(st, sex == FEMALE, P.CLOTH[c], a),
                    pin=pin if (rnd == 0 and i == 0) else None, tag=f"{st}-{c}")

    # Beards.
    beard_parts = [("moustache", "espresso"), ("full", "brown"), ("goatee", "black"), ("stubble", "espresso"),
                   ("handlebar", "chestnut"), ("fullshort", "black"), ("chevron", "ginger"), ("circle", "brown"),
                   ("chinstrap", "espresso"), ("pencil", "black"), ("soul", "brown"), ("viking", "ginger"),
                   ("full", "grey"), ("moustache", "white"), ("goatee", "blond"), ("handlebar", "black"),
                   ("fullshort", "red"), ("circle", "grey"), ("chevron", "pink"), ("full", "blue")]
    for st, c in beard_parts:
        add("Beard", BOTH, wear.beard(st, P.HAIR[c]), tag=f"{st}-{c}")

    # Glasses.
    glasses_parts = [("round", "#3a2824", ("#cfe8fb", 0.35)), ("square", "#3a2824", ("#cfe8fb", 0.35)),
                     ("sun-round", "#2b2327", ("#2b2327", 0.85)), ("cateye", "#e4574c", ("#ffe0e8", 0.4)),
                     ("aviator", "#c9a24a", ("#5a4c5a", 0.75)), ("heart", "#f2668b", ("#f38db4", 0.7)),
                     ("half", "#34466e", ("#cfe8fb", 0.35)), ("big", "#a98ce3", ("#e9e0fb", 0.4)),
                     ("star", "#f5c544", ("#f5c544", 0.6)), ("visor", "#3a2824", ("#5ea6ea", 0.7)),
                     ("sun-square", "#33313a", ("#33313a", 0.85)), ("monocle", "#c9a24a", ("#cfe8fb", 0.35)),
                     ("round", "#c9a24a", ("#cfe8fb", 0.3)), ("square", "#e4574c", ("#cfe8fb", 0.35)),
                     ("cateye", "#2b2327", ("#2b2327", 0.8)), ("heart", "#e4574c", ("#e8473f", 0.65)),
                     ("big", "#3fa7a5", ("#d6f3f1", 0.4)), ("star", "#f38db4", ("#f38db4", 0.6))]
    for st, frame, lens in glasses_parts:
        add("Glasses", BOTH, wear.glasses(st, frame, lens), tag=st)

    # Hats and hair pieces.
    hat_parts = [("cap", "red", "#ffffff"), ("beanie", "mustard", "#f7f4ef"), ("catears", "black", "#33313a"),
                 ("bow", "pink", "#ffffff"), ("flowers", "pink", "#f0b944"), ("crown", "mustard", "#e4574c"),
                 ("tophat", "black", "#e4574c"), ("bunny", "white", "#f59ab8"), ("party", "sky", "#f59ab8"),
                 ("beret", "red", "#ffffff"), ("headphones", "grey", "#7cc0ee"), ("halo", "mustard", "#ffffff"),
                 ("cowboy", "orange", "#34466e"), ("bucket", "green", "#ffffff"), ("bear", "chestnut", "#93384a"),
                 ("witch", "lilac", "#f0b944"), ("clips", "pink", "#f5c544"), ("tiara", "white", "#7cc0ee"),
                 ("chef", "white", "#ffffff"), ("santa", "red", "#ffffff"), ("sprout", "green", "#ffffff"),
                 ("headband", "pink", "#ffffff"), ("horns", "red", "#33313a"), ("cap", "navy", "#f0b944")]
    extra_cloth = {"chestnut": ("#c07a4a", "#9c5a30")}
    for st, c, a in hat_parts:
        cc = P.CLOTH.get(c) or extra_cloth[c]
        add("Hat", BOTH, wear.hat(st, cc, a), tag=st)
    return parts


# ---------------------------------------------------------------- names

def name_sequences(layer):
    """Numbers handed out to the parts of a layer, per sex, in list order."""
    def rng(a, b):
        return list(range(a, b))
    if layer in ("Face", "Body"):
        return {MALE: rng(1, 200)[0::2], FEMALE: rng(2, 200)[0::2], BOTH: rng(201, 400)}
    if layer == "F.Hair":
        return {MALE: rng(1, 51), FEMALE: rng(51, 101), BOTH: rng(101, 200)}
    if layer == "B.Hair":
        return {MALE: rng(1, 10) + rng(41, 60), FEMALE: rng(10, 30) + rng(60, 80), BOTH: rng(30, 41) + rng(80, 99)}
    if layer in ("Eye", "Mouth"):
        return {MALE: rng(1, 31), FEMALE: rng(31, 61), BOTH: rng(61, 99)}
    if layer == "Clothes":
        return {MALE: rng(1, 25), FEMALE: rng(25, 49), BOTH: rng(49, 99)}
    return {BOTH: rng(1, 200), MALE: rng(200, 300), FEMALE: rng(300, 400)}


def assign_names(parts):
    pinned = {p.pin for p in parts if p.pin}
    by_layer = {}
    for p in parts:
        by_layer.setdefault(p.layer, []).append(p)
    for layer, ps in by_layer.items():
        seq = name_sequences(layer)
        pos = {k: 0 for k in seq}
        for p in ps:
            if p.pin:
                p.name = p.pin
                continue
            while True:
                n = f"{layer}_{seq[p.sex][pos[p.sex]]}"
                pos[p.sex] += 1
                if n not in pinned:
                    break
            p.name = n
    names = [p.name for p in parts]
    assert len(names) == len(set(names)), "part names must be unique"


# ---------------------------------------------------------------- placement

def canvas(p):
    """The picture's size and viewBox origin for its offset, enclosing what it draws."""
    if p.layer == "Bg":
        return AREA, AREA, 0, 0
    b = p.box
    if p.plural:
        # The reference point (middle of the right edge) sits at (300 + X - w/2, 300 + Y - h/2).
        if not p.pin:
            # A piece that does not fit the layer's offset moves its own reference point.
            need_right = math.ceil((3 * math.ceil(b.x1 + 1) - b.x0) / 2) + 1
            p.x = int(max(p.x, need_right - MID))
            p.y = int(max(p.y, math.ceil(b.y1 - MID)))
        right = MID + p.x
        w = int(2 * (right - math.ceil(b.x1 + 1)))
        w -= w % 2
        x0 = right - 1.5 * w
        assert x0 <= b.x0, f"{p.name}: pair too wide for its offset ({x0} > {b.x0})"
        bottom = MID + p.y
        assert b.y1 <= bottom, f"{p.name}: pair reaches below its reference line ({b.y1} > {bottom})"
        h = math.ceil(bottom - b.y0 + 1)
        h += h % 2
        return w, h, x0, bottom - h
    cx, cy = MID + p.x, MID + p.y
    w = math.ceil(2 * max(cx - b.x0, b.x1 - cx) + 2)
    h = math.ceil(2 * max(cy - b.y0, b.y1 - cy) + 2)
    w += w % 2
    h += h % 2
    return w, h, cx - w / 2, cy - h / 2


def picture_svg(p):
    w, h, x0, y0 = canvas(p)
    body = "".join(s.xml() for s in p.shapes)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="{fmt(x0)} {fmt(y0)} {w} {h}">{css(p.colours)}{body}</svg>\n')


GHOST = "#e3dcd3"
TILE = "#f6f1ea"


def thumb_svg(p):
    """The part framed in a square rounded tile for the part lists."""
    shapes = list(p.shapes)
    box = Box()
    box.merge(p.box)
    ghost = []
    mirror = ""
    # Both pieces of a pair show, except ears, which would be too small to tell apart.
    both = p.plural and p.layer != "Ear"
    if both:
        box.add(AREA - p.box.x0, p.box.y0)
        box.add(AREA - p.box.x1, p.box.y1)
    if p.layer in ("F.Hair", "B.Hair", "Hat"):
        ghost = head.ghost_head()
        for g in ghost:
            box.merge(g.box)
    # Only what lies inside the drawing area is ever seen.
    box.x0, box.y0 = max(box.x0, 0), max(box.y0, 0)
    box.x1, box.y1 = min(box.x1, AREA), min(box.y1, AREA)
    colours = dict(p.colours)
    colours["tile"] = TILE
    if ghost:
        colours["ghost"] = GHOST
    if p.layer == "Bg":
        s = THUMB / AREA
        tx = ty = 0
    else:
        s = min(THUMB_FIT / box.w, THUMB_FIT / box.h, 2.0)
        tx = THUMB / 2 - box.cx * s
        ty = THUMB / 2 - box.cy * s
    inner = "".join(x.xml() for x in shapes)
    if both:
        mirror = f'<use xlink:href="#p" transform="matrix(-1 0 0 1 {AREA} 0)"/>'
        inner = f'<g id="p">{inner}</g>{mirror}'
    ghost_xml = "".join(g.xml() for g in ghost)
    if p.layer == "B.Hair":
        inner = inner + ghost_xml
    else:
        inner = ghost_xml + inner
    r = 28
    clip = f'<clipPath id="t"><rect class="tile" width="{THUMB}" height="{THUMB}" rx="{r}"/></clipPath>'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{THUMB}" height="{THUMB}" viewBox="0 0 {THUMB} {THUMB}">{css(colours)}{clip}'
            f'<rect class="tile" width="{THUMB}" height="{THUMB}" rx="{r}"/>'
            f'<g clip-path="url(#t)"><g transform="matrix({fmt3(s)} 0 0 {fmt3(s)} {fmt(tx)} {fmt(ty)})">'
            f'{inner}</g></g></svg>\n')


def fmt3(v):
    return f"{v:.4f}".rstrip("0").rstrip(".")


def empty_thumb_svg():
    c = THUMB / 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{THUMB}" height="{THUMB}" '
            f'viewBox="0 0 {THUMB} {THUMB}"><style>.tile{{fill:{TILE}}}.ghost{{fill:none;stroke:#cbbfb2;'
            f'stroke-width:9px;stroke-linecap:round}}</style>'
            f'<rect class="tile" width="{THUMB}" height="{THUMB}" rx="28"/>'
            f'<circle class="ghost" cx="{c}" cy="{c}" r="38"/>'
            f'<path class="ghost" d="M{c - 26} {c + 26}L{c + 26} {c - 26}"/></svg>\n')


# ---------------------------------------------------------------- tables

def ordered(parts):
    """Parts per layer in list order, with the sort values written to the table."""
    by_layer = {}
    for p in parts:
        by_layer.setdefault(p.layer, []).append(p)
    return by_layer


def unlock_num(layer, ps):
    """Last free list position: about half of the shorter of the two sexes' lists."""
    removable = LAYER_BY_NAME[layer][8]
    counts = []
    for sex in (MALE, FEMALE):
        counts.append(sum(1 for p in ps if p.sex in (sex, BOTH)) + removable)
    return math.ceil(min(counts) / 2) - 1


def write_tables(parts, out):
    by_layer = ordered(parts)
    rows = []
    for (num, lname, *_rest) in LAYERS:
        for k, p in enumerate(by_layer[lname]):
            p.id = num * 1000 + k + 1
            p.sort = (k + 1) * 10
            rows.append(p)
    lines = ["编号\t名称\t横向偏移\t纵向偏移\t层\t性别\t缩略图\t图片\t排序",
             "_ID\t_Name\t_X\t_Y\t_FaceLayer\t_Sex\t_ImgFileSM\t_ImgFile\t_Sort"]
    for p in rows:
        num = LAYER_BY_NAME[p.layer][0]
        lines.append(f"{p.id}\t{p.name}\t{p.x}\t{p.y}\t{num}\t{p.sex}\tui://Game/{p.name}s\tui://Game/{p.name}"
                     f"\t{p.sort}")
    with open(os.path.join(out, "assets/cfg/face.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")

    lines = ["编号\t层\t层名\t成对\t页签\t左右\t上下\t缩放\t可移除\t免费数\t标题",
             "_ID\t_Layer\t_LayerName\t_Plural\t_UILayer\t_LR\t_UD\t_Scale\t_CanRemove\t_UnlockNum\t_Title"]
    for (num, lname, title, plural, tab, lr, ud, scale, removable) in LAYERS:
        u = unlock_num(lname, by_layer[lname])
        lines.append(f"{num + 1}\t{num}\t{lname}\t{plural}\t{tab}\t{lr}\t{ud}\t{scale}\t{removable}\t{u}\t{title}")
    with open(os.path.join(out, "assets/cfg/facelayer.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def check_defaults(parts):
    by_name = {p.name: p for p in parts}
    for sex, face in DEFAULT_FACES.items():
        for name, x, y in face:
            p = by_name[name]
            assert (p.x, p.y) == (x, y), f"{name} offset {(p.x, p.y)} != {(x, y)}"
            assert p.sex in (sex, BOTH), name
            ps = [q for q in parts if q.layer == p.layer and q.sex in (sex, BOTH)]
            assert ps.index(p) <= unlock_num(p.layer, [q for q in parts if q.layer == p.layer]), \
                f"default part {name} is not free"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
    args = ap.parse_args()
    parts = make_parts()
    assign_names(parts)
    check_defaults(parts)
    game = os.path.join(args.out, "assets/UI/Game")
    os.makedirs(game, exist_ok=True)
    os.makedirs(os.path.join(args.out, "assets/cfg"), exist_ok=True)
    # Pictures of parts that no longer exist go; files of other kinds in the package stay.
    pattern = re.compile(r"^(" + "|".join(re.escape(row[1]) for row in LAYERS) + r")_\d+s?\.svg$")
    keep = {p.name + ".svg" for p in parts} | {p.name + "s.svg" for p in parts}
    for f in os.listdir(game):
        if pattern.match(f) and f not in keep:
            os.remove(os.path.join(game, f))
    for p in parts:
        with open(os.path.join(game, p.name + ".svg"), "w", encoding="utf-8") as f:
            f.write(picture_svg(p))
        with open(os.path.join(game, p.name + "s.svg"), "w", encoding="utf-8") as f:
            f.write(thumb_svg(p))
    with open(os.path.join(game, "缩略图_空.svg"), "w", encoding="utf-8") as f:
        f.write(empty_thumb_svg())
    write_tables(parts, args.out)
    counts = {}
    for p in parts:
        counts.setdefault(p.layer, [0, 0])
        for sex in (MALE, FEMALE):
            if p.sex in (sex, BOTH):
                counts[p.layer][sex == FEMALE] += 1
    for (num, lname, *_r) in LAYERS:
        m, f = counts[lname]
        print(f"{num:2} {lname:8} male {m:3} female {f:3}")
    print(f"{len(parts)} parts")


if __name__ == "__main__":
    main()
