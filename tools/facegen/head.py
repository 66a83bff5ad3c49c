"""Face shapes, ears, necks and shoulders: the skin parts that every face is built on."""

from svg import blob, curve, ellipse, sym, path, fmt

# Right halves of the head outlines, from the crown to the chin (x as offsets from the
# centre line). The eyes sit at y 274, the ears between y 290 and 372, so every outline stays
# at least 126 wide on each side from the temples to the ear lobes and covers the ears' roots.
FACE_SHAPES = {
    "soft": [(0, 108), (72, 113), (123, 148), (141, 222), (140, 300), (132, 368), (110, 428),
             (66, 461), (0, 470)],
    "round": [(0, 108), (76, 112), (128, 148), (146, 226), (146, 310), (134, 382), (100, 438),
              (52, 464), (0, 470)],
    "square": [(0, 106), (74, 110), (126, 144), (142, 220), (142, 310), (138, 392), (118, 440),
               (70, 466), (0, 472)],
    "oval": [(0, 110), (72, 115), (122, 150), (139, 225), (137, 302), (126, 372), (98, 430),
             (54, 465), (0, 476)],
    "chubby": [(0, 110), (76, 114), (128, 150), (146, 228), (150, 318), (140, 392), (106, 444),
               (56, 468), (0, 472)],
    "heart": [(0, 110), (74, 114), (126, 150), (143, 222), (141, 298), (126, 370), (90, 430),
              (38, 470), (0, 480)],
    "long": [(0, 104), (70, 108), (118, 144), (134, 220), (134, 300), (130, 380), (110, 446),
             (62, 482), (0, 490)],
    "diamond": [(0, 112), (60, 118), (108, 154), (134, 218), (150, 290), (140, 368), (100, 438),
                (46, 474), (0, 484)],
    "pear": [(0, 112), (64, 116), (110, 152), (130, 222), (140, 300), (150, 380), (134, 440),
             (84, 470), (0, 478)],
    "oblong": [(0, 104), (82, 106), (130, 134), (140, 206), (140, 330), (138, 412), (124, 454),
               (82, 474), (0, 478)],
    "baby": [(0, 114), (82, 116), (136, 154), (154, 234), (156, 322), (144, 402), (108, 452),
             (56, 474), (0, 478)],
    "vline": [(0, 108), (72, 112), (124, 146), (142, 222), (140, 300), (128, 366), (94, 426),
              (34, 472), (0, 488)],
    "wide": [(0, 110), (84, 112), (142, 150), (156, 228), (156, 318), (148, 388), (120, 438),
             (66, 462), (0, 468)],
    "angular": [(0, 108), (72, 112), (124, 146), (140, 222), (140, 322), (132, 398), (92, 452),
                (38, 470), (0, 472)],
    "cleft": [(0, 106), (76, 110), (128, 144), (144, 220), (144, 312), (138, 392), (112, 446),
              (60, 472), (0, 476)],
}
# Outline points that turn sharply instead of bending smoothly.
FACE_CORNERS = {"angular": (6, 10), "oblong": (6, 10), "vline": (8,)}


def face(shape, skin):
    """A head outline; `skin` is the skin swatch."""
    pts = sym(FACE_SHAPES[shape])
    shapes = [blob(pts, "skin line", corners=FACE_CORNERS.get(shape, ()))]
    colours = {"skin": skin["skin"], "line": None}
    if shape == "cleft":
        # A dimpled chin: a short crease above the chin's middle.
        shapes.append(curve([(294, 452), (300, 460), (306, 452)], "line thin"))
    return shapes, colours


def ear(style, skin):
    """The viewer's left ear; the right one is its mirror image."""
    if style in ("elf", "tall"):
        tip = (112, 262) if style == "elf" else (132, 236)
        outline = [(178, 300), (160, 292), tip, (128, 300), (132, 332), (142, 358),
                   (160, 372), (178, 370)]
        inner = [(150, 308), (tip[0] + 16, tip[1] + 20), (138, 320), (146, 344), (156, 350)]
        corners = (0, 2, 7)
    else:
        big = {"big": 6, "small": -6}.get(style, 0)
        outline = [(178, 296), (158, 288 - big), (136 - big, 296), (127 - big, 324),
                   (134 - big, 352), (152, 370 + big / 2), (178, 370)]
        inner = [(160, 304), (146, 304), (140 - big / 2, 322), (146, 344), (158, 350)]
        corners = (0, 6)
    shapes = [blob(outline, "skin line", corners=corners),
              curve(inner, "line thin")]
    # The lobe gets a soft shade so that the ear reads in front of the neck.
    shapes.insert(1, ellipse(150, 330, 9, 18, "skin-shade"))
    colours = {"skin": skin["skin"], "skin-shade": skin["skin-shade"], "line": None}
    if style in EARRINGS:
        shapes += earring(style)
        colours["metal"] = "#f2c14e"
        colours["accent"] = "#6fc7e8" if style != "pearl" else "#fbf6ee"
        if style == "pearl":
            colours["shine"] = "#ffffff"
    return shapes, colours


EARRINGS = ("stud", "hoop", "drop", "pearl", "cuff")


def earring(style):
    if style == "stud":
        return [ellipse(147, 362, 5, 5, "accent line thin")]
    if style == "pearl":
        return [ellipse(148, 368, 7.5, 7.5, "accent line thin"), ellipse(146, 365.5, 2.5, 2.5, "shine")]
    if style == "hoop":
        return [path([(134, 364), (160, 400)], "metal",
                     "M147 362a13 13 0 1 0 .1 0zm0 4.5a8.5 8.5 0 1 1-.1 0z",
                     fill_rule="evenodd")]
    if style == "cuff":
        # Two rings round the rim of the upper ear.
        return [path([(134, 296), (146, 312)], "metal line thin", "M136 300l10-4 2 6-10 4z"),
                path([(128, 316), (140, 330)], "metal line thin", "M129 320l10-2 1 6-10 2z")]
    return [ellipse(147, 364, 3.5, 3.5, "metal"),
            path([(140, 366), (154, 392)], "accent line thin", "M147 366l7 14-7 12-7-12z")]


# Necks and shoulders. The clothes cover every build from the neckline down, so what sets the
# builds apart is mostly the neck: its width, its length and what it shows.
BODIES = {
    # male: (neck half width, shoulder half width, shoulder line y, extra)
    False: {
        "regular": (35, 170, 540, None),
        "broad": (38, 182, 540, None),
        "narrow": (32, 156, 540, None),
        "thick": (44, 176, 542, None),
        "long": (31, 166, 558, None),
        "adam": (35, 170, 540, "adam"),
        "collarbone": (34, 168, 540, "collarbone"),
    },
    True: {
        "regular": (30, 150, 532, None),
        "narrow": (27, 138, 532, None),
        "broad": (33, 162, 536, None),
        "slim": (24, 146, 532, None),
        "long": (27, 146, 552, None),
        "collarbone": (30, 150, 532, "collarbone"),
    },
}


def body(style, skin, female):
    """Neck and shoulders of a build."""
    nw, sw, base, extra = BODIES[female][style]
    top = 420
    right = [(0, top), (nw, top), (nw, base - 30), (nw + 20, base - 8),
             (sw - 40, base + 8), (sw, base + 42), (sw + 14, base + 110), (sw + 16, 680),
             (0, 680)]
    pts = sym(right)
    shapes = [blob(pts, "skin line", corners=(0, 1, len(right) - 1))]
    # Shade that the chin casts on the neck.
    shade = [(300 - nw, 440), (300 + nw, 440), (300 + nw, 470), (300, 490), (300 - nw, 470)]
    shapes.append(blob(shade, "skin-shade", corners=(0, 1)))
    if extra == "adam":
        # An Adam's apple: a soft bump lit from above.
        shapes.append(ellipse(300, 500, 9, 12, "skin-shade"))
        shapes.append(curve([(292, 494), (300, 506), (308, 494)], "line thin"))
    if extra == "collarbone":
        for side in (-1, 1):
            shapes.append(curve([(300 + side * 14, base - 6), (300 + side * 44, base - 2),
                                 (300 + side * 70, base + 4)], "line thin"))
    colours = {"skin": skin["skin"], "skin-shade": skin["skin-shade"], "line": None}
    return shapes, colours


def ghost_head():
    """A faint head for thumbnails of parts that only make sense on a head."""
    pts = sym(FACE_SHAPES["soft"])
    return [blob(pts, "ghost")]


__all__ = ["face", "ear", "body", "ghost_head", "FACE_SHAPES", "fmt"]
