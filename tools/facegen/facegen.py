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
import colourtables  # noqa: E402
import legacy  # noqa: E402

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
    "Face": {MALE: (0, -35), FEMALE: (0, -35), BOTH: (0, -35)},
    "Blush": {BOTH: (-30, 52)},
    "Mouth": {MALE: (0, 124), FEMALE: (0, 122), BOTH: (0, 124)},
    "Beard": {BOTH: (0, 120)},
    "Nose": {BOTH: (-10, 36)},
    "Eye": {MALE: (19, 8), FEMALE: (15, 21)},
    "E.Brow": {BOTH: (32, -42)},
    "Glasses": {BOTH: (0, -26)},
    "F.Hair": {MALE: (0, -168), FEMALE: (0, 14), BOTH: (0, -80)},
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

# Every list holds distinct shapes; colour is chosen per face (palette.ROLES). The parts of the
# skin and hair roles are drawn in the role's default swatch, so a face without choices has one
# skin tone and one hair colour; parts of the other roles each have a colour of their own until
# the face chooses one. (sex, style, default colour) per layer, in list order; the first entry
# of a sex with a pin is that sex's default part.

def hair3(name):
    sw = P.HAIR[name]
    return sw["hair"], sw["hair-shade"], sw["hair-shine"]


def cloth2(name):
    sw = P.CLOTH[name]
    return sw["cloth"], sw["cloth-shade"]


def bg3(name):
    sw = P.BG[name]
    return sw["bg"], sw["bg-shade"], sw["bg-accent"]


BACKGROUNDS = [("spot", "sky"), ("dots", "blush"), ("stripes", "mint leaf"), ("stars", "butter"),
               ("hearts", "lilac"), ("clouds", "apricot"), ("rays", "aqua"), ("checker", "night"),
               ("waves", "paper"), ("confetti", "peach"), ("grid", "grey"), ("bubbles", "sea"),
               ("zigzag", "coral"), ("triangles", "sage"), ("leaves", "mint"), ("plaid", "rose"),
               ("scallops", "violet"), ("hexagons", "lemon"), ("sparkles", "plum"), ("rainbow", "aqua")]

FACES = [(MALE, "soft"), (MALE, "square"), (MALE, "round"), (FEMALE, "oval"), (FEMALE, "heart"),
         (FEMALE, "chubby"), (BOTH, "long"), (BOTH, "diamond"), (BOTH, "pear"), (BOTH, "oblong"),
         (BOTH, "baby"), (BOTH, "vline"), (BOTH, "wide"), (BOTH, "angular"), (BOTH, "cleft")]

EARS = ["round", "small", "big", "elf", "tall", "stud", "hoop", "drop", "pearl", "cuff"]

BODIES = [(MALE, "regular"), (MALE, "broad"), (MALE, "narrow"), (MALE, "thick"), (MALE, "long"),
          (MALE, "adam"), (MALE, "collarbone"), (FEMALE, "regular"), (FEMALE, "narrow"), (FEMALE, "broad"),
          (FEMALE, "slim"), (FEMALE, "long"), (FEMALE, "collarbone")]

EYES = {
    MALE: [("round", "brown"), ("dot", None), ("bean", "dark"), ("almond", "green"), ("happy", None),
           ("narrow", "brown"), ("sleepy", "hazel"), ("sparkle", "amber"), ("calm", None), ("star", "amber"),
           ("heart", "pink"), ("spiral", None), ("wide", "blue"), ("anime", "violet"), ("cat", "green"),
           ("droopy", "hazel"), ("fox", "amber"), ("tired", "brown"), ("glare", "grey"), ("teary", "teal"),
           ("dizzy", None)],
    FEMALE: [("round", "brown"), ("sparkle", "blue"), ("liner", "green"), ("bean", "dark"), ("happy", None),
             ("sleepy", "brown"), ("dot", None), ("almond", "blue"), ("narrow", "hazel"), ("calm", None),
             ("heart", "pink"), ("star", "blue"), ("spiral", None), ("wide", "teal"), ("anime", "violet"),
             ("cat", "green"), ("droopy", "hazel"), ("fox", "amber"), ("tired", "brown"), ("glare", "grey"),
             ("teary", "sky"), ("dizzy", None)],
}

BROWS = ["arch", "straight", "soft", "thick", "angry", "worried", "round", "flick", "thin", "bold", "high",
         "short", "dot", "bushy", "unibrow", "split", "feather"]

NOSES = ["button", "hook", "u", "nostrils", "round", "dot", "angle", "shine", "triangle", "wide", "long", "pig",
         "clown", "snub", "roman", "tiny", "ball"]

MOUTHS = [(MALE, "smile", None), (FEMALE, "lips-smile", "rose"), (FEMALE, "smile", None),
          (BOTH, "grin", None), (BOTH, "laugh", None), (BOTH, "cat", None), (BOTH, "smirk", None),
          (BOTH, "flat", None), (BOTH, "o", None), (BOTH, "tongue", None), (BOTH, "fang", None),
          (BOTH, "toothy", None), (BOTH, "sad", None), (BOTH, "wow", None), (BOTH, "wobbly", None),
          (BOTH, "kiss", None), (FEMALE, "lips", "coral"), (FEMALE, "lips-pout", "red"),
          (FEMALE, "lips-small", "berry"), (FEMALE, "lips-open", "rose"), (FEMALE, "lips-grin", "pink"),
          (FEMALE, "lips-kiss", "cherry"), (FEMALE, "lips-smirk", "nude"), (FEMALE, "lips-wide", "plum"),
          (MALE, "open-smile", None), (MALE, "braces", None), (MALE, "whistle", None), (MALE, "bite", None),
          (MALE, "big-grin", None), (MALE, "zigzag", None)]

CHEEKS = [("blush", "pink"), ("rosy", "rose"), ("lines", "pink"), ("freckles", None), ("dots", "rose"),
          ("heart", "#f2668b"), ("star", "#f5c544"), ("swirl", "pink"), ("plaster", None), ("tear", "#7cc7f0")]

FRONT_HAIR = [(MALE, s) for s in ("crew", "curtains", "spiky", "quiff", "curly", "buzz", "messy", "slick", "bowl",
                                  "wavy", "afro", "mohawk")] + \
    [(FEMALE, s) for s in ("long", "side", "bob", "curtain", "hime", "wavylong", "pixie", "bangs", "curlyfringe",
                           "pulled", "swoop", "afropuff")] + \
    [(BOTH, s) for s in ("undercut", "sidepart", "shaggy", "locs", "cornrows", "shaved", "mullet", "topknot",
                         "wolf", "fauxhawk", "twists", "crownbraid")]

BACK_HAIR = [(MALE, s) for s in ("short", "tight", "volume", "nape", "spikes", "manbun")] + \
    [(FEMALE, s) for s in ("long", "twintails", "bob", "ponytail", "wavy", "braids", "verylong")] + \
    [(BOTH, s) for s in ("shoulder", "afro", "curlylong", "shaggy", "buns", "curlyback", "bun", "locs", "mullet",
                         "lowpony", "halfup")]

BEARDS = ["moustache", "full", "goatee", "stubble", "handlebar", "fullshort", "chevron", "circle", "chinstrap",
          "pencil", "soul", "viking", "walrus", "mutton"]

GLASSES = [("round", "espresso", ("#cfe8fb", 0.35)), ("square", "espresso", ("#cfe8fb", 0.35)),
           ("sun-round", "black", ("#2b2327", 0.85)), ("cateye", "red", ("#ffe0e8", 0.4)),
           ("aviator", "gold", ("#5a4c5a", 0.75)), ("heart", "pink", ("#f38db4", 0.7)),
           ("half", "navy", ("#cfe8fb", 0.35)), ("big", "purple", ("#e9e0fb", 0.4)),
           ("star", "yellow", ("#f5c544", 0.6)), ("visor", "espresso", ("#5ea6ea", 0.7)),
           ("sun-square", "charcoal", ("#33313a", 0.85)), ("monocle", "gold", ("#cfe8fb", 0.35)),
           ("goggles", "teal", ("#d6f3f1", 0.45)), ("wire", "silver", ("#cfe8fb", 0.3)),
           ("hex", "rose gold", ("#ffe2cc", 0.4))]

HATS = [("cap", "red", "#ffffff"), ("beanie", "mustard", "#f7f4ef"), ("catears", "black", "#33313a"),
        ("bow", "pink", "#ffffff"), ("flowers", "pink", "#f0b944"), ("crown", "mustard", "#e4574c"),
        ("tophat", "black", "#e4574c"), ("bunny", "white", "#f59ab8"), ("party", "sky", "#f59ab8"),
        ("beret", "red", "#ffffff"), ("headphones", "grey", "#7cc0ee"), ("halo", "mustard", "#ffffff"),
        ("cowboy", "orange", "#34466e"), ("bucket", "green", "#ffffff"), ("bear", "brown", "#93384a"),
        ("witch", "lilac", "#f0b944"), ("clips", "pink", "#f5c544"), ("tiara", "white", "#7cc0ee"),
        ("chef", "white", "#ffffff"), ("santa", "red", "#ffffff"), ("sprout", "green", "#ffffff"),
        ("headband", "pink", "#ffffff"), ("horns", "red", "#33313a")]

# Clothes: the styles of both sexes first in the colours they had, then the new styles.
CLOTHES = {
    MALE: [("tee", "sky", "#ffffff"), ("hoodie", "white", "#34466e"), ("collar", "green", "#e4574c"),
           ("stripes", "lilac", "#f0b944"), ("vneck", "denim", "#7cc0ee"), ("tie", "red", "#f59ab8"),
           ("polo", "navy", "#5fb277"), ("turtle", "grey", "#ffffff"), ("suit", "black", "#f7f4ef"),
           ("jersey", "mustard", "#e4574c"), ("overalls", "denim", "#f0b944"), ("tank", "orange", "#7cc0ee"),
           ("raglan", "white", "#e4574c"), ("zip", "teal", "#f0b944"), ("knit", "maroon", "#f4e6c9"),
           ("bowtie", "white", "#e4574c"), ("scarf", "navy", "#f0b944"), ("hawaiian", "sky", "#f59ab8"),
           ("check", "red", "#33313a"), ("pocket", "olive", "#f4e6c9")],
    FEMALE: [("ruffle", "pink", "#ffffff"), ("tee", "lilac", "#34466e"), ("sailor", "white", "#34466e"),
             ("straps", "mustard", "#f0b944"), ("cardigan", "mint", "#ffffff"), ("hoodie", "sky", "#f59ab8"),
             ("peterpan", "red", "#ffffff"), ("vneck", "teal", "#e4574c"), ("turtle", "cream", "#5fb277"),
             ("offshoulder", "coral", "#ffffff"), ("necklace", "black", "#f0b944"), ("overalls", "denim", "#f59ab8"),
             ("raglan", "white", "#f2668b"), ("zip", "lilac", "#ffffff"), ("knit", "mustard", "#f7f4ef"),
             ("bowtie", "pink", "#34466e"), ("scarf", "cream", "#e4574c"), ("hawaiian", "mint", "#f59ab8"),
             ("check", "navy", "#e4574c"), ("pocket", "green", "#ffffff")],
}

PINS = {("Bg", BOTH): "Bg_2", ("Face", MALE): "Face_1", ("Face", FEMALE): "Face_2", ("Ear", BOTH): "Ear_1",
        ("Body", MALE): "Body_1", ("Body", FEMALE): "Body_2", ("Eye", MALE): "Eye_1", ("Eye", FEMALE): "Eye_31",
        ("E.Brow", BOTH): "E.Brow_1", ("Nose", BOTH): "Nose_1", ("Mouth", MALE): "Mouth_1",
        ("Mouth", FEMALE): "Mouth_31", ("F.Hair", MALE): "F.Hair_1", ("F.Hair", FEMALE): "F.Hair_51",
        ("B.Hair", MALE): "B.Hair_1", ("B.Hair", FEMALE): "B.Hair_10", ("Clothes", MALE): "Clothes_1",
        ("Clothes", FEMALE): "Clothes_25"}


def make_parts():
    parts = []
    pinned = set()

    def add(layer, sex, drawn, style):
        shapes, colours = drawn
        pin = PINS.get((layer, sex))
        if pin in pinned:
            pin = None
        pinned.add(pin)
        parts.append(Part(layer, sex, shapes, colours, pin, style))

    skin = P.default("skin")
    hair_colour = hair3(P.ROLE_BY_NAME["hair"][5])

    for style, colour in BACKGROUNDS:
        add("Bg", BOTH, backgrounds.background(style, bg3(colour)), style)
    for sex, shape in FACES:
        add("Face", sex, head.face(shape, skin), shape)
    for style in EARS:
        add("Ear", BOTH, head.ear(style, skin), style)
    for sex, style in BODIES:
        add("Body", sex, head.body(style, skin, sex == FEMALE), style)
    for sex in (MALE, FEMALE):
        for style, iris in EYES[sex]:
            shapes, col = features.eye("almond" if style == "liner" else style,
                                       P.IRIS[iris or "dark"]["iris"], big=(sex == FEMALE))
            if style == "liner":
                features.liner(shapes)
            add("Eye", sex, (shapes, col), style)
    for style in BROWS:
        add("E.Brow", BOTH, (features.brow(style), {"hair": hair_colour[0]}), style)
    for style in NOSES:
        add("Nose", BOTH, features.nose(style), style)
    for sex, style, lips in MOUTHS:
        add("Mouth", sex, features.mouth(style, P.LIPS[lips]["lips"] if lips else None), style)
    for style, colour in CHEEKS:
        c = colour if colour is None or colour.startswith("#") else P.BLUSH[colour]["blush"]
        add("Blush", BOTH, features.cheek(style, c), style)
    for sex, style in FRONT_HAIR:
        add("F.Hair", sex, hair.front(style, hair_colour), style)
    for sex, style in BACK_HAIR:
        add("B.Hair", sex, hair.back(style, hair_colour), style)
    for sex in (MALE, FEMALE):
        for style, colour, accent in CLOTHES[sex]:
            add("Clothes", sex, wear.clothes(style, sex == FEMALE, cloth2(colour), accent), style)
    for style in BEARDS:
        add("Beard", BOTH, wear.beard(style, hair_colour), style)
    for style, frame, lens in GLASSES:
        add("Glasses", BOTH, wear.glasses(style, P.FRAME[frame]["metal"], lens), style)
    for style, colour, accent in HATS:
        add("Hat", BOTH, wear.hat(style, cloth2(colour), accent), style)
    return parts


# ---------------------------------------------------------------- names

def compatible(new_sex, old_sex):
    return new_sex in (BOTH, old_sex)


def assign_names(parts, old):
    """A part keeps an old name when it has that name's shape and colours (the defaults keep
    theirs); every other part gets the next number of its layer after all old ones."""
    used = set()
    for p in parts:
        if p.pin:
            p.name = p.pin
            used.add(p.pin)
    top = {}
    for r in old:
        top[r.layer] = max(top.get(r.layer, 0), r.number)
    for p in parts:
        if p.name:
            continue
        mine = legacy.role_colour(p.layer, p.colours)
        for r in old:
            if (r.layer == p.layer and r.style == p.tag and compatible(p.sex, r.sex) and r.name not in used
                    and legacy.role_colour(r.layer, r.colours) == mine):
                p.name = r.name
                break
        if not p.name:
            top[p.layer] = top.get(p.layer, 0) + 1
            p.name = f"{p.layer}_{top[p.layer]}"
        used.add(p.name)
    names = [p.name for p in parts]
    assert len(names) == len(set(names)), "part names must be unique"


def aliases(parts, old):
    """(old name, part now, "role:#colour" words) for every old name that is no part any more, or
    whose part is drawn in another colour now."""
    by_name = {p.name: p for p in parts}
    out = []
    for r in old:
        kept = by_name.get(r.name)
        if kept and legacy.role_colour(r.layer, r.colours) == legacy.role_colour(kept.layer, kept.colours):
            continue
        targets = [p for p in parts if p.layer == r.layer and p.tag == r.style and compatible(p.sex, r.sex)]
        if kept:
            targets = [kept]  # a default part keeps its name in its new colour
        assert targets, f"{r.name}: no part of style {r.style} now"
        target = min(targets, key=lambda p: p.sex == BOTH)  # the part of its own sex first
        colours = []
        role = legacy.role_of(r.layer)
        was = legacy.role_colour(r.layer, r.colours)
        if role and was and was != legacy.role_colour(target.layer, target.colours):
            colours.append(f"{role[0]}:{was}")
        out.append((r.name, target.name, " ".join(colours)))
    return out


def write_aliases(rows, out):
    lines = ["编号\t旧名\t名称\t颜色", "_ID\t_Old\t_Name\t_Colors"]
    for i, (old, name, colours) in enumerate(rows, 1):
        lines.append(f"{i}\t{old}\t{name}\t{colours}")
    with open(os.path.join(out, "assets/cfg/facealias.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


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
BG_WINDOW = (130, 470)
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
    # Only what lies inside the drawing area is ever seen. A part that reaches beyond it is
    # fitted by what is inside and cut at the tile's edge; any other lies within the tile, where
    # a clip would only cost time every time the tile is drawn.
    spills = box.x0 < 0 or box.y0 < 0 or box.x1 > AREA or box.y1 > AREA
    box.x0, box.y0 = max(box.x0, 0), max(box.y0, 0)
    box.x1, box.y1 = min(box.x1, AREA), min(box.y1, AREA)
    colours = dict(p.colours)
    colours["tile"] = TILE
    if ghost:
        colours["ghost"] = GHOST
    if p.layer == "Bg":
        # The middle of the background, where the face is, enlarged: its pattern reads better
        # in a small tile, and a tile with fewer shapes is quicker to draw in a new colour.
        lo, hi = BG_WINDOW
        s = THUMB / (hi - lo)
        tx = ty = -lo * s
        shapes = [x for x in shapes if x.box.x1 >= lo and x.box.x0 <= hi and x.box.y1 >= lo and x.box.y0 <= hi]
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
    spills = spills or p.layer == "Bg"
    clip = f'<clipPath id="t"><rect class="tile" width="{THUMB}" height="{THUMB}" rx="{r}"/></clipPath>' \
        if spills else ""
    content = f'<g transform="matrix({fmt3(s)} 0 0 {fmt3(s)} {fmt(tx)} {fmt(ty)})">{inner}</g>'
    if spills:
        content = f'<g clip-path="url(#t)">{content}</g>'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{THUMB}" height="{THUMB}" viewBox="0 0 {THUMB} {THUMB}">{css(colours)}{clip}'
            f'<rect class="tile" width="{THUMB}" height="{THUMB}" rx="{r}"/>{content}</svg>\n')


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
    old = legacy.load()
    assign_names(parts, old)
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
    write_aliases(aliases(parts, old), args.out)
    colourtables.write(args.out, {row[1]: row[0] for row in LAYERS})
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
