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
}


def face(shape, skin):
    """A head outline; `skin` is (fill, shade)."""
    pts = sym(FACE_SHAPES[shape])
    shapes = [blob(pts, "skin line")]
    colours = {"skin": skin[0], "line": None}
    return shapes, colours


def ear(style, skin):
    """The viewer's left ear; the right one is its mirror image."""
    if style == "elf":
        outline = [(178, 300), (160, 292), (112, 262), (128, 300), (132, 332), (142, 358),
                   (160, 372), (178, 370)]
        inner = [(150, 308), (128, 282), (138, 320), (146, 344), (156, 350)]
        corners = (0, 2, 7)
    else:
        big = 6 if style == "big" else 0
        outline = [(178, 296), (158, 288 - big), (136 - big, 296), (127 - big, 324),
                   (134 - big, 352), (152, 370 + big / 2), (178, 370)]
        inner = [(160, 304), (146, 304), (140 - big / 2, 322), (146, 344), (158, 350)]
        corners = (0, 6)
    shapes = [blob(outline, "skin line", corners=corners),
              curve(inner, "line thin")]
    # The lobe gets a soft shade so that the ear reads in front of the neck.
    shapes.insert(1, ellipse(150, 330, 9, 18, "skin-shade"))
    colours = {"skin": skin[0], "skin-shade": skin[1], "line": None}
    if style in ("stud", "hoop", "drop"):
        shapes += earring(style)
        colours["metal"] = "#f2c14e"
        colours["accent"] = "#6fc7e8"
    return shapes, colours


def earring(style):
    if style == "stud":
        return [ellipse(147, 362, 5, 5, "accent line thin")]
    if style == "hoop":
        return [path([(134, 364), (160, 400)], "metal",
                     "M147 362a13 13 0 1 0 .1 0zm0 4.5a8.5 8.5 0 1 1-.1 0z",
                     fill_rule="evenodd")]
    return [ellipse(147, 364, 3.5, 3.5, "metal"),
            path([(140, 366), (154, 392)], "accent line thin", "M147 366l7 14-7 12-7-12z")]


def body(build, skin, female):
    """Neck and shoulders. `build` widens or narrows the shoulders."""
    nw = (30 if female else 35) + build * 3
    sw = (150 if female else 170) + build * 12
    top = 420
    base = 532 if female else 540
    right = [(0, top), (nw, top), (nw, base - 30), (nw + 20, base - 8),
             (sw - 40, base + 8), (sw, base + 42), (sw + 14, base + 110), (sw + 16, 680),
             (0, 680)]
    pts = sym(right)
    shapes = [blob(pts, "skin line", corners=(0, 1, len(right) - 1))]
    # Shade that the chin casts on the neck.
    shade = [(300 - nw, 440), (300 + nw, 440), (300 + nw, 470), (300, 490), (300 - nw, 470)]
    shapes.append(blob(shade, "skin-shade", corners=(0, 1)))
    colours = {"skin": skin[0], "skin-shade": skin[1], "line": None}
    return shapes, colours


def ghost_head():
    """A faint head for thumbnails of parts that only make sense on a head."""
    pts = sym(FACE_SHAPES["soft"])
    return [blob(pts, "ghost")]


__all__ = ["face", "ear", "body", "ghost_head", "FACE_SHAPES", "fmt"]
