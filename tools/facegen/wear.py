"""Clothes, beards, glasses and hats."""

import math

from svg import blob, curve, circle, ellipse, poly, path, rect, star_points, heart_path, fmt, MID, AREA


def _abs(pts):
    return [(MID + dx, y) for dx, y in pts]


def _sym(right):
    """Full outline from right-half offsets listed from the centre top to the centre bottom."""
    return right + [(-dx, y) for dx, y in reversed(right[1:-1])]


# Shoulder contours (right half) that cover both builds of each body.
SHOULDERS = {
    False: [(140, 536), (190, 572), (204, 640), (206, 720)],
    True: [(122, 528), (174, 560), (186, 630), (188, 720)],
}
NECK_Y = {False: 512, True: 506}


def _half_width(female, y):
    """Half width of the torso outline at height y (between the shoulder points)."""
    pts = SHOULDERS[female]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if y0 <= y <= y1:
            return x0 + (x1 - x0) * (y - y0) / (y1 - y0)
    return pts[-1][0]


def _torso(female, neck, cls="cloth line"):
    """Closed torso: `neck` is the right half of the neckline from its lowest middle point up
    to the shoulder seam (offsets)."""
    right = neck + SHOULDERS[female] + [(0, 720)]
    pts = _sym(right)
    corners = (0, len(neck) - 1, len(pts) - len(neck) + 1, len(right) - 1, len(right) - 2, len(right))
    return blob(_abs(pts), cls, corners=corners)


def clothes(style, female, cc, accent):
    """`cc` is (cloth, cloth-shade); `accent` a second colour for trims and prints."""
    y0 = NECK_Y[female]
    col = {"cloth": cc[0], "cloth-shade": cc[1], "cloth-accent": accent, "line": None}
    s = []
    if style == "tee":
        s.append(_torso(female, [(0, y0 + 30), (30, y0 + 26), (50, y0 + 4)]))
        s.append(curve(_abs([(-50, y0 + 4), (-30, y0 + 22), (0, y0 + 26), (30, y0 + 22), (50, y0 + 4)]),
                       "cloth-line"))
        col["cloth-line"] = cc[1]
    elif style == "vneck":
        s.append(_torso(female, [(0, y0 + 62), (24, y0 + 30), (46, y0 + 2)]))
        s.append(curve(_abs([(-46, y0 + 4), (0, y0 + 58), (46, y0 + 4)]), "cloth-line", corners=(1,)))
        col["cloth-line"] = cc[1]
    elif style == "hoodie":
        s.append(blob(_abs(_sym([(0, y0 - 6), (70, y0 - 18), (110, y0 + 6), (120, y0 + 30), (0, y0 + 40)])),
                      "cloth-shade line"))
        s.append(_torso(female, [(0, y0 + 40), (40, y0 + 34), (72, y0 + 12)]))
        s.append(blob(_abs(_sym([(0, y0 + 22), (56, y0 + 10), (76, y0 + 26), (46, y0 + 44), (0, y0 + 46)])),
                      "cloth-shade line"))
        for side in (-1, 1):
            s.append(curve(_abs([(side * 20, y0 + 44), (side * 22, y0 + 90)]), "cloth-line"))
            s.append(circle(MID + side * 22, y0 + 94, 4, "cloth-accent"))
        col["cloth-line"] = accent
    elif style == "collar":
        s.append(_torso(female, [(0, y0 + 40), (24, y0 + 12), (44, y0 - 2)]))
        for side in (-1, 1):
            s.append(poly(_abs([(side * 2, y0 + 40), (side * 46, y0 - 4), (side * 64, y0 + 30),
                                (side * 30, y0 + 50)]), "cloth-accent line thin"))
        for i in range(3):
            s.append(circle(MID, y0 + 62 + i * 24, 4, "cloth-shade"))
    elif style == "tie":
        s.append(_torso(female, [(0, y0 + 40), (24, y0 + 12), (44, y0 - 2)]))
        for side in (-1, 1):
            s.append(poly(_abs([(side * 2, y0 + 34), (side * 46, y0 - 4), (side * 60, y0 + 28),
                                (side * 22, y0 + 44)]), "cloth line thin"))
        s.append(poly(_abs([(-10, y0 + 30), (10, y0 + 30), (6, y0 + 44), (-6, y0 + 44)]), "cloth-accent line thin"))
        s.append(poly(_abs([(-6, y0 + 44), (6, y0 + 44), (16, y0 + 120), (0, y0 + 136), (-16, y0 + 120)]),
                      "cloth-accent line thin"))
    elif style == "suit":
        s.append(_torso(female, [(0, y0 + 40), (24, y0 + 12), (44, y0 - 2)], "cloth-accent line"))
        for side in (-1, 1):
            s.append(poly(_abs([(side * 44, y0 - 2), (side * 140, y0 + 24), (side * 206, y0 + 60),
                                (side * 206, 720), (side * 30, 720), (side * 2, y0 + 90)]), "cloth line"))
            s.append(poly(_abs([(side * 40, y0 - 2), (side * 62, y0 + 20), (side * 48, y0 + 56),
                                (side * 28, y0 + 110)]), "cloth-shade line thin"))
        s.append(poly(_abs([(-8, y0 + 36), (8, y0 + 36), (0, y0 + 46)]), "cloth-shade"))
    elif style == "stripes":
        s.append(_torso(female, [(0, y0 + 30), (30, y0 + 26), (50, y0 + 4)]))
        for i in range(3):
            y = y0 + 52 + i * 30
            hw = _half_width(female, y) - 3
            s.append(path([(MID - hw, y), (MID + hw, y + 12)], "cloth-accent",
                          f"M{fmt(MID - hw)} {y}H{fmt(MID + hw)}v12H{fmt(MID - hw)}z"))
        s.append(curve(_abs([(-50, y0 + 4), (0, y0 + 28), (50, y0 + 4)]), "cloth-line"))
        col["cloth-line"] = cc[1]
    elif style == "tank":
        right = [(0, y0 + 52), (40, y0 + 40), (62, y0 + 4), (92, y0 + 8), (124, y0 + 60), (170, y0 + 96),
                 (192, 640), (194, 720), (0, 720)]
        s.append(blob(_abs(_sym(right)), "cloth line", corners=(2, 3, 4, 12, 13, 14, 7, 8, 9)))
    elif style == "polo":
        s.append(_torso(female, [(0, y0 + 30), (30, y0 + 20), (48, y0 + 2)]))
        for side in (-1, 1):
            s.append(poly(_abs([(side * 2, y0 + 26), (side * 50, y0 - 2), (side * 58, y0 + 26),
                                (side * 24, y0 + 40)]), "cloth-shade line thin"))
        s.append(path([(MID - 10, y0 + 28), (MID + 10, y0 + 80)], "cloth-accent line thin",
                      f"M{MID - 8} {y0 + 30}h16v46h-16z"))
    elif style == "turtle":
        s.append(_torso(female, [(0, y0 + 12), (40, y0 + 8), (56, y0 + 4)]))
        s.append(path([(MID - 44, y0 - 44), (MID + 44, y0 + 16)], "cloth-shade line",
                      f"M{MID - 40} {y0 - 40}h80v50q-40 12-80 0z"))
        for i in range(4):
            x = MID - 26 + i * 17
            s.append(curve([(x, y0 - 34), (x, y0 + 6)], "cloth-line"))
        col["cloth-line"] = cc[0]
    elif style == "overalls":
        s.append(_torso(female, [(0, y0 + 30), (30, y0 + 26), (50, y0 + 4)], "cloth-accent line"))
        s.append(path([(MID - 120, y0 + 70), (MID + 120, 720)], "cloth line",
                      f"M{MID - 110} {y0 + 86}h220v200h-220z"))
        for side in (-1, 1):
            s.append(poly(_abs([(side * 64, y0 + 14), (side * 92, y0 + 14), (side * 104, y0 + 90),
                                (side * 80, y0 + 90)]), "cloth line thin"))
            s.append(circle(MID + side * 92, y0 + 94, 6, "cloth-shade line thin"))
        col["cloth-accent"] = accent
    elif style == "jersey":
        s.append(_torso(female, [(0, y0 + 40), (24, y0 + 30), (46, y0 + 4)]))
        s.append(curve(_abs([(-46, y0 + 4), (0, y0 + 42), (46, y0 + 4)]), "cloth-line"))
        s.append(poly(_abs([(-10, y0 + 70), (8, y0 + 62), (8, y0 + 130)]), "cloth-accent", closed=False,
                      stroke="none"))
        s.append(path([(MID - 24, y0 + 60), (MID + 24, y0 + 132)], "cloth-accent",
                      f"M{MID - 4} {y0 + 64}l14-6v74h-12v-56l-8 4z"))
        col["cloth-line"] = accent
    elif style == "ruffle":
        s.append(_torso(female, [(0, y0 + 30), (30, y0 + 26), (50, y0 + 4)]))
        # A scalloped collar: a band of half circles along the neckline.
        pts = []
        d = f"M{MID - 60} {y0 + 2}"
        for i in range(6):
            t0, t1 = i / 6, (i + 1) / 6
            xa = -60 + 120 * t1
            ya = y0 + 2 + 30 * math.sin(math.pi * t1)
            d += f"A11 11 0 0 0 {fmt(MID + xa)} {fmt(ya)}"
            pts.append((MID + xa, ya + 14))
        d += f"Q{MID} {y0 + 10} {MID - 60} {y0 + 2}z"
        pts += [(MID - 62, y0), (MID + 62, y0 + 46)]
        s.append(path(pts, "cloth-accent line thin", d))
    elif style == "straps":
        right = [(0, y0 + 70), (60, y0 + 56), (110, y0 + 60), (150, y0 + 74), (176, y0 + 110), (186, 640),
                 (188, 720), (0, 720)]
        s.append(blob(_abs(_sym(right)), "cloth line", corners=(3, 4, 10, 11, 6, 7, 8)))
        for side in (-1, 1):
            s.append(poly(_abs([(side * 92, y0 + 62), (side * 106, y0 + 2), (side * 122, y0 + 6),
                                (side * 112, y0 + 64)]), "cloth line thin"))
        s.append(curve(_abs([(-110, y0 + 74), (0, y0 + 84), (110, y0 + 74)]), "cloth-line"))
        col["cloth-line"] = cc[1]
    elif style == "offshoulder":
        right = [(0, y0 + 68), (100, y0 + 60), (176, y0 + 64), (188, 630), (188, 720), (0, 720)]
        s.append(blob(_abs(_sym(right)), "cloth line", corners=(1, 2, 8, 9, 4, 5, 6)))
        s.append(path([(MID - 182, y0 + 54), (MID + 182, y0 + 82)], "cloth-accent line thin",
                      f"M{MID - 180} {y0 + 58}q180 -12 360 0v22q-180 -12 -360 0z"))
    elif style == "sailor":
        s.append(_torso(female, [(0, y0 + 50), (24, y0 + 30), (46, y0 + 2)]))
        for side in (-1, 1):
            s.append(poly(_abs([(0, y0 + 54), (side * 46, y0 + 2), (side * 130, y0 + 26), (side * 70, y0 + 60)]),
                          "cloth-accent line thin"))
        s.append(heart_path(MID, y0 + 64, 12, "accent line thin"))
        col["accent"] = "#e4574c"
    elif style == "cardigan":
        s.append(_torso(female, [(0, y0 + 30), (30, y0 + 26), (50, y0 + 4)], "cloth-accent line"))
        for side in (-1, 1):
            s.append(poly(_abs([(side * 50, y0 + 4), (side * 140, y0 + 24), (side * 188, y0 + 60),
                                (side * 188, 720), (side * 26, 720), (side * 22, y0 + 70)]), "cloth line"))
            for i in range(3):
                s.append(circle(MID + side * 14, y0 + 84 + i * 26, 4, "cloth-shade"))
    elif style == "peterpan":
        s.append(_torso(female, [(0, y0 + 30), (30, y0 + 26), (50, y0 + 4)]))
        for side in (-1, 1):
            s.append(blob(_abs([(0, y0 + 28), (side * 48, y0), (side * 60, y0 + 30), (side * 30, y0 + 48)]),
                          "cloth-accent line thin", corners=(0,)))
        s.append(circle(MID, y0 + 34, 5, "cloth-shade"))
    elif style == "necklace":
        s.append(_torso(female, [(0, y0 + 62), (24, y0 + 30), (46, y0 + 2)]))
        s.append(curve(_abs([(-40, y0 + 2), (-20, y0 + 34), (0, y0 + 42), (20, y0 + 34), (40, y0 + 2)]),
                       "cloth-line"))
        s.append(circle(MID, y0 + 46, 6, "cloth-accent line thin"))
        col["cloth-line"] = "#f2c14e"
    elif style == "raglan":
        s.append(_torso(female, [(0, y0 + 30), (30, y0 + 26), (50, y0 + 4)], "cloth-accent line"))
        s.append(poly(_abs([(-50, y0 + 4), (-30, y0 + 24), (0, y0 + 30), (30, y0 + 24), (50, y0 + 4),
                            (132, 720), (-132, 720)]), "cloth line"))
        s.append(curve(_abs([(-50, y0 + 4), (-30, y0 + 24), (0, y0 + 30), (30, y0 + 24), (50, y0 + 4)]),
                       "cloth-line"))
        col["cloth-line"] = cc[1]
    elif style == "zip":
        s.append(_torso(female, [(0, y0 + 14), (34, y0 + 10), (54, y0 - 4)]))
        s.append(path([(MID - 56, y0 - 26), (MID + 56, y0 + 16)], "cloth-shade line",
                      f"M{MID - 54} {y0 - 22}q54 14 108 0l2 30q-56 12-112 0z"))
        s.append(path([(MID - 3, y0 + 10), (MID + 3, 720)], "cloth-accent", f"M{MID - 3} {y0 + 12}h6V720h-6z"))
        s.append(path([(MID - 7, y0 + 14), (MID + 7, y0 + 40)], "cloth-accent line thin",
                      f"M{MID - 6} {y0 + 16}h12v18a6 6 0 0 1-12 0z"))
    elif style == "knit":
        s.append(_torso(female, [(0, y0 + 26), (30, y0 + 22), (50, y0 + 2)]))
        s.append(path([(MID - 54, y0 - 4), (MID + 54, y0 + 30)], "cloth-shade line thin",
                      f"M{MID - 52} {y0 - 2}q52 40 104 0l4 12q-56 42-112 0z"))
        y = y0 + 66
        hw = _half_width(female, y + 14) - 2
        s.append(path([(MID - hw, y), (MID + hw, y + 28)], "cloth-accent",
                      f"M{fmt(MID - hw)} {y}H{fmt(MID + hw)}v28H{fmt(MID - hw)}z"))
        n = int(2 * hw // 28)
        for i in range(n):
            cx = MID - (n - 1) * 14 + i * 28
            s.append(poly([(cx, y + 4), (cx + 9, y + 14), (cx, y + 24), (cx - 9, y + 14)], "cloth-shade"))
    elif style == "bowtie":
        s.append(_torso(female, [(0, y0 + 40), (24, y0 + 12), (44, y0 - 2)]))
        for side in (-1, 1):
            s.append(poly(_abs([(side * 2, y0 + 34), (side * 46, y0 - 4), (side * 60, y0 + 26),
                                (side * 22, y0 + 42)]), "cloth line thin"))
            s.append(blob(_abs([(side * 4, y0 + 28), (side * 30, y0 + 14), (side * 32, y0 + 44)]),
                          "cloth-accent line thin", corners=(0,)))
        s.append(ellipse(MID, y0 + 29, 7, 8, "cloth-accent line thin"))
        for i in range(3):
            s.append(circle(MID, y0 + 66 + i * 24, 3.5, "cloth-shade"))
    elif style == "scarf":
        s.append(_torso(female, [(0, y0 + 30), (30, y0 + 26), (50, y0 + 4)]))
        s.append(path([(MID - 66, y0 - 30), (MID + 66, y0 + 30)], "cloth-accent line",
                      f"M{MID - 62} {y0 - 20}q62 30 124 0l4 26q-66 34-132 0z"))
        s.append(path([(MID + 12, y0 + 10), (MID + 64, y0 + 130)], "cloth-accent line",
                      f"M{MID + 20} {y0 + 14}l36 -2 8 112-36 4z"))
        for i in range(3):
            yy = y0 + 40 + i * 28
            s.append(curve([(MID + 26, yy + 2), (MID + 58, yy - 1)], "cloth-line"))
        col["cloth-line"] = cc[1]
    elif style == "hawaiian":
        s.append(_torso(female, [(0, y0 + 56), (24, y0 + 26), (46, y0 + 2)]))
        for side in (-1, 1):
            s.append(poly(_abs([(0, y0 + 56), (side * 46, y0 + 2), (side * 70, y0 + 30), (side * 30, y0 + 70)]),
                          "cloth-shade line thin"))
        for cx, cy in ((-110, y0 + 70), (90, y0 + 96), (-60, y0 + 150), (130, y0 + 170), (20, y0 + 180)):
            for k in range(5):
                a = math.radians(k * 72 - 90)
                s.append(circle(MID + cx + 9 * math.cos(a), cy + 9 * math.sin(a), 8, "cloth-accent"))
            s.append(circle(MID + cx, cy, 5, "cloth-shade"))
    elif style == "check":
        s.append(_torso(female, [(0, y0 + 40), (24, y0 + 12), (44, y0 - 2)]))
        for i in range(3):
            y = y0 + 48 + i * 42
            hw = _half_width(female, y) - 3
            s.append(path([(MID - hw, y), (MID + hw, y + 14)], "cloth-shade",
                          f"M{fmt(MID - hw)} {y}H{fmt(MID + hw)}v14H{fmt(MID - hw)}z"))
        for dx in (-120, -60, 60, 120):
            top = y0 + 40 if abs(dx) < 100 else y0 + 70
            s.append(path([(MID + dx - 7, top), (MID + dx + 7, 720)], "cloth-shade",
                          f"M{MID + dx - 7} {top}h14V720h-14z"))
        for side in (-1, 1):
            s.append(poly(_abs([(side * 2, y0 + 40), (side * 46, y0 - 4), (side * 64, y0 + 30),
                                (side * 30, y0 + 50)]), "cloth-accent line thin"))
    elif style == "pocket":
        s.append(_torso(female, [(0, y0 + 30), (30, y0 + 26), (50, y0 + 4)]))
        s.append(curve(_abs([(-50, y0 + 4), (-30, y0 + 22), (0, y0 + 26), (30, y0 + 22), (50, y0 + 4)]),
                       "cloth-line"))
        s.append(path([(MID - 116, y0 + 60), (MID - 64, y0 + 116)], "cloth-shade line thin",
                      f"M{MID - 114} {y0 + 62}h48v44q-24 10-48 0z"))
        s.append(path([(MID - 100, y0 + 74), (MID - 80, y0 + 92)], "cloth-accent",
                      f"M{MID - 90} {y0 + 76}l4 8 9 1-7 6 2 9-8-5-8 5 2-9-7-6 9-1z"))
        col["cloth-line"] = cc[1]
    else:
        raise ValueError(style)
    used = {n for sh in s for n in sh.cls.split()}
    return s, {k: v for k, v in col.items() if k in used}


# ---------------------------------------------------------------- beards


def beard(style, hc):
    col = {"hair": hc[0], "hair-shade": hc[1], "line": None}
    s = []
    my = 388  # moustache line, between the nose tip and the mouth
    if style == "moustache":
        s.append(blob(_abs([(0, my - 8), (20, my - 12), (42, my - 2), (50, my + 12), (30, my + 6), (0, my + 4),
                            (-30, my + 6), (-50, my + 12), (-42, my - 2), (-20, my - 12)]), "hair line",
                      corners=(3, 7)))
    elif style == "handlebar":
        s.append(blob(_abs([(0, my - 6), (24, my - 10), (46, my), (60, my - 12), (64, my - 20), (58, my + 6),
                            (30, my + 8), (0, my + 4), (-30, my + 8), (-58, my + 6), (-64, my - 20),
                            (-60, my - 12), (-46, my), (-24, my - 10)]), "hair line", corners=(4, 10)))
    elif style == "pencil":
        s.append(blob(_abs([(0, my - 2), (34, my - 2), (38, my + 4), (0, my + 4), (-38, my + 4),
                            (-34, my - 2)]), "hair"))
    elif style == "chevron":
        s.append(blob(_abs([(0, my - 14), (36, my - 10), (48, my + 10), (0, my + 8), (-48, my + 10),
                            (-36, my - 10)]), "hair line", corners=(2, 4)))
    elif style == "goatee":
        s.append(blob(_abs([(0, 436), (22, 438), (26, 462), (0, 486), (-26, 462), (-22, 438)]), "hair line"))
    elif style == "soul":
        s.append(blob(_abs([(0, 432), (8, 434), (6, 448), (0, 452), (-6, 448), (-8, 434)]), "hair"))
    elif style == "walrus":
        s.append(blob(_abs([(0, my - 16), (26, my - 18), (48, my - 6), (56, my + 16), (44, my + 26),
                            (30, my + 18), (14, my + 24), (0, my + 16), (-14, my + 24), (-30, my + 18),
                            (-44, my + 26), (-56, my + 16), (-48, my - 6), (-26, my - 18)]), "hair line"))
        for dx in (-34, -18, 18, 34):
            s.append(curve(_abs([(dx * 0.9, my - 8), (dx, my + 14)]), "hair-shade line thin"))
    elif style == "mutton":
        for side in (-1, 1):
            s.append(blob(_abs([(side * 134, 296), (side * 146, 300), (side * 144, 392), (side * 120, 436),
                                (side * 64, 404), (side * 40, my + 6), (side * 60, my - 6), (side * 100, 380),
                                (side * 126, 340)]), "hair line"))
        s.append(blob(_abs([(0, my - 8), (30, my - 10), (46, my - 2), (30, my + 6), (0, my + 4), (-30, my + 6),
                            (-46, my - 2), (-30, my - 10)]), "hair line"))
    elif style in ("full", "fullshort", "chinstrap", "stubble", "viking", "circle"):
        if style == "stubble":
            s.append(blob(_abs(_sym([(0, 370), (60, 372), (126, 340), (134, 380), (110, 432), (64, 466),
                                     (0, 476)])), "hair-shade", fill_opacity=".25"))
            s.append(blob(_abs([(0, my - 6), (40, my - 4), (44, my + 8), (0, my + 6), (-44, my + 8),
                                (-40, my - 4)]), "hair-shade", fill_opacity=".3"))
        elif style == "circle":
            ring = _sym([(0, 372), (44, 378), (56, 410), (40, 452), (0, 464)])
            hole = _sym([(0, 396), (26, 400), (32, 414), (24, 436), (0, 444)])
            s.append(_ring(ring, hole, "hair line"))
        elif style == "chinstrap":
            outer = _sym([(0, 446), (60, 458), (120, 400), (140, 300), (150, 300), (144, 420), (84, 482),
                          (0, 494)])
            s.append(blob(_abs(outer), "hair line", corners=(3, 4, 10, 11)))
        else:
            long = {"full": 520, "fullshort": 490, "viking": 560}[style]
            ring = _sym([(0, 366), (60, 364), (136, 300), (146, 320), (142, 420), (110, long - 40),
                         (50, long - 6), (0, long)])
            hole = _sym([(0, 392), (30, 396), (38, 410), (28, 432), (0, 438)])
            s.append(_ring(ring, hole, "hair line"))
            s.append(blob(_abs([(0, my - 10), (30, my - 12), (52, my + 2), (30, my + 10), (0, my + 6),
                                (-30, my + 10), (-52, my + 2), (-30, my - 12)]), "hair-shade"))
            if style == "viking":
                for side in (-1, 1):
                    s.append(ellipse(MID + side * 22, long - 4, 8, 6, "cloth-accent line thin"))
                col["cloth-accent"] = "#f2c14e"
    else:
        raise ValueError(style)
    used = {n for sh in s for n in sh.cls.split()}
    return s, {k: v for k, v in col.items() if k in used}


def _ring(outer, hole, cls):
    from svg import _spline
    d1, b1 = _spline(_abs(outer), True)
    d2, b2 = _spline(_abs(list(reversed(hole))), True)
    return path(b1 + b2, cls, d1 + d2, fill_rule="evenodd")


# ---------------------------------------------------------------- glasses

GY = 274
GX = 66  # half the distance between the lens centres


def glasses(style, frame, lens):
    col = {"metal": frame, "metal-line": frame, "lens": lens, "line": None}
    s = []
    lx, rx = MID - GX, MID + GX

    def bridge(half, dy=-6, lift=14):
        return curve([(lx + half, GY + dy), (MID, GY - lift), (rx - half, GY + dy)], "metal-line")

    if style in ("round", "sun-round", "big"):
        r = 40 if style != "big" else 48
        for cx in (lx, rx):
            s.append(circle(cx, GY, r, "lens"))
            s.append(_ring_circle(cx, GY, r + 3, r - 3, "metal"))
        s.append(bridge(r))
    elif style in ("square", "sun-square"):
        for cx in (lx, rx):
            s.append(rect(cx - 44, GY - 30, 88, 62, "lens", r=10))
            s.append(_ring_rect(cx - 47, GY - 33, 94, 68, 13, 6, "metal"))
        s.append(bridge(47, -8))
    elif style == "cateye":
        for side in (-1, 1):
            cx = MID + side * GX
            pts = [(cx - side * 44, GY - 26), (cx - side * 10, GY - 22), (cx + side * 38, GY - 22),
                   (cx + side * 46, GY - 10), (cx + side * 30, GY + 28), (cx - side * 30, GY + 28),
                   (cx - side * 46, GY - 6)]
            s.append(blob(pts, "lens metal-line", corners=(0,)))
        s.append(bridge(44, -10, 16))
    elif style == "aviator":
        left = [(lx - 44, GY - 26), (lx + 44, GY - 26), (lx + 40, GY + 8), (lx + 12, GY + 34),
                (lx - 30, GY + 26), (lx - 46, GY)]
        for side in (-1, 1):
            pts = left if side < 0 else [(AREA - x, y) for x, y in left]
            s.append(blob(pts, "lens metal-line", corners=(0, 1)))
        s.append(poly([(lx + 44, GY - 26), (rx - 44, GY - 26)], "metal-line", closed=False))
        s.append(bridge(40, -12, 18))
    elif style == "heart":
        for cx in (lx, rx):
            s.append(heart_path(cx, GY + 6, 36, "lens metal-line"))
        s.append(bridge(30, -14, 20))
    elif style == "star":
        for cx in (lx, rx):
            s.append(poly(star_points(cx, GY + 4, 50, 24), "lens metal-line"))
        s.append(bridge(26, -8))
    elif style == "half":
        for cx in (lx, rx):
            s.append(path([(cx - 44, GY - 30), (cx + 44, GY + 30)], "lens",
                          f"M{cx - 44} {GY - 22}h88q0 48-44 50q-44-2-44-50z"))
            s.append(rect(cx - 46, GY - 30, 92, 12, "metal", r=6))
        s.append(bridge(44, -24, 28))
    elif style == "visor":
        s.append(path([(MID - 120, GY - 34), (MID + 120, GY + 34)], "lens metal-line",
                      f"M{MID - 118} {GY - 30}H{MID + 118}q6 40-24 60H{MID + 24}l-24-14-24 14"
                      f"H{MID - 94}q-30-20-24-60z"))
        s.append(path([(MID - 96, GY - 22), (MID - 30, GY - 12)], "shine",
                      f"M{MID - 94} {GY - 14}q30-8 60-6l-2 6q-28-2-56 6z", fill_opacity=".7"))
        col["shine"] = "#ffffff"
    elif style == "monocle":
        s.append(circle(rx, GY, 38, "lens"))
        s.append(_ring_circle(rx, GY, 41, 35, "metal"))
        s.append(curve([(rx + 30, GY + 26), (rx + 40, GY + 90), (rx + 20, GY + 160)], "line thin"))
    elif style == "goggles":
        s.append(path([(MID - 150, GY - 12), (MID + 150, GY + 12)], "metal",
                      f"M{MID - 150} {GY - 10}H{MID + 150}v20H{MID - 150}z"))
        for cx in (lx, rx):
            s.append(ellipse(cx, GY, 46, 38, "lens"))
            s.append(path([(cx - 54, GY - 46), (cx + 54, GY + 46)], "metal line thin",
                          f"M{cx - 54} {GY}a54 46 0 1 0 108 0a54 46 0 1 0-108 0z"
                          f"M{cx - 44} {GY}a44 36 0 1 1 88 0a44 36 0 1 1-88 0z", fill_rule="evenodd"))
        s.append(path([(MID - 14, GY - 8), (MID + 14, GY + 8)], "metal", f"M{MID - 14} {GY - 8}h28v16h-28z"))
    elif style == "wire":
        for cx in (lx, rx):
            s.append(ellipse(cx, GY + 2, 42, 32, "lens"))
            s.append(ellipse(cx, GY + 2, 42, 32, "metal-line", fill="none"))
        s.append(bridge(42, -8, 12))
    elif style == "hex":
        for cx in (lx, rx):
            pts = [(cx + 46 * math.cos(math.radians(a)), GY + 38 * math.sin(math.radians(a)))
                   for a in range(0, 360, 60)]
            s.append(poly(pts, "lens metal-line"))
        s.append(bridge(46, -4, 12))
    else:
        raise ValueError(style)
    used = {n for sh in s for n in sh.cls.split()}
    return s, {k: v for k, v in col.items() if k in used}


def _ring_circle(cx, cy, r_out, r_in, cls):
    d = (f"M{fmt(cx - r_out)} {fmt(cy)}a{fmt(r_out)} {fmt(r_out)} 0 1 0 {fmt(2 * r_out)} 0"
         f"a{fmt(r_out)} {fmt(r_out)} 0 1 0 {fmt(-2 * r_out)} 0z"
         f"M{fmt(cx - r_in)} {fmt(cy)}a{fmt(r_in)} {fmt(r_in)} 0 1 1 {fmt(2 * r_in)} 0"
         f"a{fmt(r_in)} {fmt(r_in)} 0 1 1 {fmt(-2 * r_in)} 0z")
    return path([(cx - r_out, cy - r_out), (cx + r_out, cy + r_out)], cls, d, fill_rule="evenodd")


def _ring_rect(x, y, w, h, r, t, cls):
    def rr(x, y, w, h, r):
        return (f"M{fmt(x + r)} {fmt(y)}h{fmt(w - 2 * r)}a{fmt(r)} {fmt(r)} 0 0 1 {fmt(r)} {fmt(r)}"
                f"v{fmt(h - 2 * r)}a{fmt(r)} {fmt(r)} 0 0 1 {fmt(-r)} {fmt(r)}h{fmt(-(w - 2 * r))}"
                f"a{fmt(r)} {fmt(r)} 0 0 1 {fmt(-r)} {fmt(-r)}v{fmt(-(h - 2 * r))}"
                f"a{fmt(r)} {fmt(r)} 0 0 1 {fmt(r)} {fmt(-r)}z")
    d = rr(x, y, w, h, r) + rr(x + t, y + t, w - 2 * t, h - 2 * t, max(r - t, 1))
    return path([(x, y), (x + w, y + h)], cls, d, fill_rule="evenodd")


# ---------------------------------------------------------------- hats and hair pieces


def hat(style, c1, c2):
    col = {"cloth": c1[0], "cloth-shade": c1[1], "cloth-accent": c2, "line": None}
    s = []
    if style == "cap":
        s.append(path([(MID - 160, 30), (MID + 160, 170)], "cloth line",
                      f"M{MID - 158} 168q-10-150 158-150q168 0 158 150z"))
        s.append(path([(MID - 170, 150), (MID + 60, 200)], "cloth-shade line",
                      f"M{MID - 170} 166q80-30 220 0l8 22q-120-20-232 4z"))
        s.append(circle(MID, 22, 10, "cloth-accent line thin"))
        s.append(curve([(MID, 30), (MID + 4, 160)], "line thin"))
    elif style == "beanie":
        s.append(path([(MID - 164, 20), (MID + 164, 170)], "cloth line",
                      f"M{MID - 156} 150q-6-130 156-130q162 0 156 130z"))
        s.append(rect(MID - 166, 136, 332, 40, "cloth-shade line", r=16))
        for i in range(7):
            x = MID - 132 + i * 44
            s.append(curve([(x, 144), (x, 168)], "line thin"))
        s.append(circle(MID, 32, 22, "cloth-accent line"))
    elif style == "tophat":
        s.append(rect(MID - 84, 8, 168, 132, "cloth line", r=8))
        s.append(rect(MID - 84, 96, 168, 26, "cloth-accent"))
        s.append(path([(MID - 150, 130), (MID + 150, 170)], "cloth line",
                      f"M{MID - 146} 150q146-36 292 0q-146 30-292 0z"))
    elif style == "crown":
        s.append(poly([(MID - 90, 130), (MID - 100, 40), (MID - 50, 84), (MID, 24), (MID + 50, 84),
                       (MID + 100, 40), (MID + 90, 130)], "metal line"))
        for cx, cy in ((MID - 100, 36), (MID, 20), (MID + 100, 36)):
            s.append(circle(cx, cy, 9, "cloth-accent line thin"))
        s.append(rect(MID - 90, 110, 180, 22, "metal line", r=4))
        s.append(circle(MID, 121, 7, "cloth-accent"))
        col["metal"] = "#f5c544"
    elif style in ("catears", "bunny", "bear", "horns"):
        s.append(path([(MID - 150, 120), (MID + 150, 150)], "cloth-accent line",
                      f"M{MID - 148} 150q148-130 296 0l-10 10q-138-110-276 0z"))
        for side in (-1, 1):
            cx = MID + side * 96
            if style == "catears":
                s.append(poly([(cx - 40, 100), (cx + side * 20, 14), (cx + 44, 86)], "cloth line"))
                s.append(poly([(cx - 20, 92), (cx + side * 16, 42), (cx + 24, 84)], "cloth-shade"))
            elif style == "bunny":
                s.append(ellipse(cx - side * 16, 76, 24, 60, "cloth line",
                                 transform=f"rotate({side * 12} {cx - side * 16} 76)"))
                s.append(ellipse(cx - side * 16, 80, 11, 42, "cloth-shade",
                                 transform=f"rotate({side * 12} {cx - side * 16} 80)"))
            elif style == "bear":
                s.append(circle(cx + side * 10, 70, 38, "cloth line"))
                s.append(circle(cx + side * 10, 72, 20, "cloth-shade"))
            else:
                s.append(path([(cx - 24, 20), (cx + 30, 100)], "cloth line",
                              f"M{cx - 22} 100q{-side * 2 - 10}-50 {side * 30 + 22}-80q-10 50 {22 - side * 30} 80z"))
    elif style == "bow":
        cx, cy = MID + 96, 108
        s.append(blob([(cx, cy), (cx - 56, cy - 34), (cx - 60, cy + 30)], "cloth line", corners=(0,)))
        s.append(blob([(cx, cy), (cx + 56, cy - 34), (cx + 60, cy + 30)], "cloth line", corners=(0,)))
        s.append(circle(cx, cy, 14, "cloth-shade line"))
    elif style == "flowers":
        for i, (dx, dy) in enumerate([(-130, 150), (-96, 112), (-50, 90), (0, 84), (50, 90), (96, 112),
                                      (130, 150)]):
            cx, cy = MID + dx, dy
            for k in range(5):
                a = math.radians(k * 72 - 90)
                s.append(circle(cx + 11 * math.cos(a), cy + 11 * math.sin(a), 10,
                                "cloth line thin" if i % 2 == 0 else "cloth-shade line thin"))
            s.append(circle(cx, cy, 7, "cloth-accent"))
    elif style == "party":
        s.append(poly([(MID - 60, 124), (MID + 6, 24), (MID + 66, 120)], "cloth line"))
        s.append(poly([(MID - 33, 84), (MID + 41, 82), (MID + 50, 100), (MID - 43, 104)], "cloth-accent"))
        s.append(circle(MID + 6, 24, 14, "cloth-shade line"))
    elif style == "beret":
        s.append(ellipse(MID - 20, 110, 170, 58, "cloth line", transform=f"rotate(-8 {MID - 20} 110)"))
        s.append(curve([(MID - 10, 54), (MID, 36)], "line", stroke_width="6"))
    elif style == "cowboy":
        s.append(path([(MID - 110, 40), (MID + 110, 150)], "cloth line",
                      f"M{MID - 104} 150q-10-100 40-108q36 20 64 0q64 8 104 108z"))
        s.append(path([(MID - 210, 120), (MID + 210, 180)], "cloth-shade line",
                      f"M{MID - 206} 130q30 44 206 44t206-44q-20 26-60 20q-146 16-292 0q-40 6-60-20z"))
        s.append(rect(MID - 104, 126, 208, 18, "cloth-accent"))
    elif style == "bucket":
        s.append(path([(MID - 130, 50), (MID + 130, 150)], "cloth line",
                      f"M{MID - 124} 150l20-90q104-40 208 0l20 90z"))
        s.append(path([(MID - 196, 140), (MID + 196, 200)], "cloth-shade line",
                      f"M{MID - 190} 190q190-80 380 0q-40-40-90-44h-200q-50 4-90 44z"))
    elif style == "headphones":
        s.append(path([(MID - 170, 20), (MID + 170, 250)], "cloth line",
                      f"M{MID - 164} 230q-10-210 164-210t164 210h-22q0-180-142-180t-142 180z"))
        for side in (-1, 1):
            s.append(rect(MID + side * 158 - 22, 214, 44, 84, "cloth-accent line", r=18))
    elif style == "halo":
        s.append(ellipse(MID, 44, 96, 22, "metal line"))
        s.append(ellipse(MID, 44, 66, 10, "cloth-shade"))
        col["metal"] = "#f8d54a"
    elif style == "chef":
        for dx in (-66, 0, 66):
            s.append(circle(MID + dx, 64, 48, "cloth line"))
        s.append(rect(MID - 110, 78, 220, 74, "cloth line", r=10))
        s.append(curve([(MID - 60, 92), (MID - 56, 144)], "line thin"))
        s.append(curve([(MID + 60, 92), (MID + 56, 144)], "line thin"))
    elif style == "witch":
        s.append(path([(MID - 100, 10), (MID + 70, 140)], "cloth line",
                      f"M{MID - 90} 140q40-70 90-124q40-8 58 24q-38-8-46 8q26 50 48 92z"))
        s.append(path([(MID - 200, 130), (MID + 200, 175)], "cloth line",
                      f"M{MID - 196} 150q196-44 392 0q-196 44-392 0z"))
        s.append(path([(MID - 90, 116), (MID + 120, 146)], "cloth-accent",
                      f"M{MID - 86} 130q100-20 204 0l4 16q-104-18-206 0z"))
    elif style == "clips":
        for cx, cy in ((MID - 98, 150), (MID - 64, 126)):
            s.append(poly(star_points(cx, cy, 18, 8), "cloth-accent line thin"))
    elif style == "tiara":
        s.append(path([(MID - 120, 100), (MID + 120, 160)], "metal line",
                      f"M{MID - 116} 150q116-50 232 0l-4 10q-112-44-224 0z"))
        s.append(poly([(MID - 30, 128), (MID, 70), (MID + 30, 128)], "metal line"))
        s.append(circle(MID, 110, 10, "cloth-accent line thin"))
        col["metal"] = "#e9e6f2"
    elif style == "santa":
        s.append(path([(MID - 150, 10), (MID + 230, 160)], "cloth line",
                      f"M{MID - 146} 150q0-140 146-140q120 0 200 120q-60-60-90-30q10 20 10 50z"))
        s.append(rect(MID - 166, 130, 332, 44, "cloth-accent line", r=22))
        s.append(circle(MID + 214, 130, 24, "cloth-accent line"))
        col["cloth-accent"] = "#ffffff"
    elif style == "sprout":
        s.append(path([(MID - 4, 40), (MID + 8, 104)], "cloth-shade", f"M{MID - 3} 104q6-34 0-62h6q6 28 0 62z"))
        s.append(blob([(MID, 44), (MID - 40, 14), (MID - 50, 40), (MID - 16, 56)], "cloth line thin",
                      corners=(0,)))
        s.append(blob([(MID + 2, 40), (MID + 36, 4), (MID + 52, 28), (MID + 20, 48)], "cloth-shade line thin",
                      corners=(0,)))
    elif style == "headband":
        s.append(path([(MID - 150, 110), (MID + 150, 160)], "cloth line",
                      f"M{MID - 148} 156q148-64 296 0l-6 16q-142-56-284 0z"))
        cx, cy = MID + 84, 124
        for k in range(6):
            a = math.radians(k * 60)
            s.append(ellipse(cx + 16 * math.cos(a), cy + 16 * math.sin(a), 14, 9, "cloth-accent line thin",
                             transform=f"rotate({k * 60} {fmt(cx + 16 * math.cos(a))} {fmt(cy + 16 * math.sin(a))})"))
        s.append(circle(cx, cy, 9, "cloth-shade"))
    else:
        raise ValueError(style)
    used = {n for sh in s for n in sh.cls.split()}
    return s, {k: v for k, v in col.items() if k in used}
