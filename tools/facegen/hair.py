"""Front and back hair.

Front hair lies over the brows and covers the crown of every head outline (top at y 106,
sides at x +-146); back hair lies behind the head and the body, so only its rim shows.
Points are written as (offset from the centre line, y).
"""

import math

from svg import blob, curve, circle, ellipse, path, rect, fmt, MID


def _abs(pts):
    return [(MID + dx, y) for dx, y in pts]


def _mirror(pts):
    """Left-hand copy of right-hand offset points, in reverse order."""
    return [(-dx, y) for dx, y in reversed(pts)]


def _colours(hc):
    return {"hair": hc[0], "hair-shade": hc[1], "hair-shine": hc[2], "line": None}


def _shine(x0, y0, x1, y1, bend=-10):
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2 + bend
    return curve(_abs([(x0, y0), (mx, my), (x1, y1)]), "hair-shine")


def _bumps(cx, cy, rx, ry, n, r, a0=180, a1=360, cls="hair line"):
    """Circles along an elliptic arc: the outline of curly hair."""
    out = []
    for i in range(n):
        a = math.radians(a0 + (a1 - a0) * i / (n - 1))
        out.append(circle(cx + rx * math.cos(a), cy + ry * math.sin(a), r, cls))
    return out


# Outer contour of short hair from the right sideburn up over the crown (right half).
SHORT_OUT = [(0, 72), (62, 78), (122, 104), (154, 160), (158, 220), (150, 270)]


def front(style, hc):
    shapes = []
    col = _colours(hc)
    if style == "crew":
        outer = _mirror(SHORT_OUT[1:]) + SHORT_OUT
        line = [(134, 272), (134, 232), (120, 196), (84, 182), (40, 176), (0, 184), (-44, 198),
                (-92, 212), (-124, 220), (-134, 238), (-134, 272)]
        pts = outer + line
        n = len(outer)
        shapes.append(blob(_abs(pts), "hair line", corners=(0, n - 1, n, len(pts) - 1)))
        shapes.append(blob(_abs([(20, 182), (60, 178), (96, 186), (60, 190)]), "hair-shade"))
        shapes.append(_shine(-78, 106, -22, 90))
    elif style == "spiky":
        outer = [(-148, 292), (-160, 226), (-170, 168), (-146, 150), (-150, 104), (-110, 100),
                 (-100, 52), (-56, 72), (-30, 30), (2, 64), (40, 28), (60, 72), (104, 48), (112, 100),
                 (156, 100), (150, 150), (172, 170), (160, 226), (148, 292)]
        line = [(134, 272), (136, 236), (120, 200), (96, 208), (80, 178), (50, 198), (24, 172), (0, 196),
                (-30, 176), (-56, 202), (-86, 184), (-104, 214), (-126, 210), (-136, 240), (-134, 272)]
        pts = outer + line
        corners = tuple(range(len(pts)))
        shapes.append(blob(_abs(pts), "hair line", corners=corners))
        shapes.append(_shine(-70, 100, -24, 86, -6))
    elif style == "curly":
        shapes += _bumps(MID, 170, 138, 88, 11, 30)
        shapes.append(blob(_abs([(-150, 292), (-160, 200), (-120, 110), (0, 84), (120, 110), (160, 200),
                                 (150, 292), (130, 292), (124, 210), (0, 196), (-124, 210), (-130, 292)]),
                           "hair", corners=(0, 6, 7, 11)))
        shapes += _bumps(MID, 200, 118, 18, 7, 17, 200, 340, "hair")
        shapes.append(blob(_abs([(-150, 292), (-160, 200), (-120, 110), (0, 84), (120, 110), (160, 200),
                                 (150, 292), (130, 292), (124, 222), (0, 210), (-124, 222), (-130, 292)]),
                           "hair", corners=(0, 6, 7, 11)))
        shapes.append(_shine(-70, 110, -20, 96))
    elif style == "quiff":
        outer = [(-148, 292), (-158, 226), (-152, 158), (-120, 102), (-70, 76), (-20, 40), (50, 26),
                 (120, 50), (132, 86), (154, 150), (158, 226), (148, 292)]
        line = [(134, 272), (134, 232), (126, 196), (90, 170), (30, 168), (-20, 178), (-80, 200),
                (-124, 214), (-134, 238), (-134, 272)]
        pts = outer + line
        n = len(outer)
        shapes.append(blob(_abs(pts), "hair line", corners=(0, n - 1, n, len(pts) - 1)))
        shapes.append(curve(_abs([(-40, 90), (20, 58), (96, 66)]), "hair-shade line thin"))
        shapes.append(_shine(-10, 56, 60, 44, -8))
    elif style == "buzz":
        outer = _mirror([(62, 92), (118, 114), (146, 162), (148, 226), (142, 280)]) + \
            [(0, 88), (62, 92), (118, 114), (146, 162), (148, 226), (142, 280)]
        line = [(132, 282), (134, 220), (112, 170), (60, 156), (0, 154), (-60, 156), (-112, 170),
                (-134, 220), (-132, 282)]
        pts = outer + line
        n = len(outer)
        shapes.append(blob(_abs(pts), "hair line", corners=(0, n - 1, n, len(pts) - 1)))
        shapes.append(_shine(-60, 110, -20, 102, -4))
    elif style == "curtains":
        outer = _mirror(SHORT_OUT[1:]) + SHORT_OUT
        line = [(134, 272), (136, 250), (128, 210), (90, 196), (40, 176), (6, 140), (-6, 140),
                (-40, 176), (-90, 196), (-128, 210), (-136, 250), (-134, 272)]
        pts = outer + line
        n = len(outer)
        shapes.append(blob(_abs(pts), "hair line", corners=(0, n - 1, n, len(pts) - 1, n + 5, n + 6)))
        shapes.append(curve(_abs([(0, 80), (2, 138)]), "hair-shade line thin"))
        shapes.append(_shine(-90, 112, -40, 92))
    elif style == "bowl":
        outer = _mirror(SHORT_OUT[1:]) + SHORT_OUT
        line = [(134, 272), (138, 240), (136, 206), (80, 200), (0, 198), (-80, 200), (-136, 206),
                (-138, 240), (-134, 272)]
        pts = outer + line
        n = len(outer)
        shapes.append(blob(_abs(pts), "hair line", corners=(0, n - 1, n, n + 2, n + 6, len(pts) - 1)))
        for dx in (-90, -45, 0, 45, 90):
            shapes.append(curve(_abs([(dx, 176), (dx + 2, 198)]), "hair-shade line thin"))
        shapes.append(_shine(-76, 106, -20, 90))
    elif style == "messy":
        outer = _mirror(SHORT_OUT[1:]) + SHORT_OUT
        outer[len(outer) // 2] = (0, 62)
        line = [(134, 272), (136, 236), (128, 200), (104, 216), (96, 184), (64, 206), (50, 176), (20, 204),
                (4, 174), (-24, 206), (-44, 178), (-74, 210), (-92, 186), (-112, 218), (-136, 232),
                (-134, 272)]
        pts = outer + line
        n = len(outer)
        corners = (0, n - 1, n) + tuple(range(n + 2, len(pts)))
        shapes.append(blob(_abs(pts), "hair line", corners=corners))
        shapes.append(_shine(-80, 104, -30, 88))
    elif style == "afro":
        # A round mass above and beside the head; its front edge is the hairline.
        shapes += _bumps(MID, 150, 170, 100, 15, 34, 170, 370)
        shapes.append(blob(_abs([(-168, 290), (-176, 200), (-150, 100), (-80, 54), (0, 44), (80, 54), (150, 100),
                                 (176, 200), (168, 290), (136, 290), (132, 214), (96, 184), (0, 174), (-96, 184),
                                 (-132, 214), (-136, 290)]), "hair", corners=(0, 8, 9, 15)))
        shapes += _bumps(MID, 176, 104, 10, 7, 16, 200, 340, "hair")
        shapes.append(_shine(-100, 90, -40, 66))
    elif style == "slick":
        outer = _mirror(SHORT_OUT[1:]) + SHORT_OUT
        line = [(134, 272), (134, 226), (112, 170), (60, 150), (0, 146), (-60, 152), (-112, 172),
                (-134, 228), (-134, 272)]
        pts = outer + line
        n = len(outer)
        shapes.append(blob(_abs(pts), "hair line", corners=(0, n - 1, n, len(pts) - 1)))
        for dx in (-60, -20, 20, 60):
            shapes.append(curve(_abs([(dx * 1.1, 152), (dx * 0.9, 110), (dx * 0.6, 82)]),
                                "hair-shade line thin"))
    elif style == "mohawk":
        shapes.append(blob(_abs(_mirror([(62, 96), (118, 116), (146, 164), (148, 226), (142, 280)]) +
                                [(0, 92), (62, 96), (118, 116), (146, 164), (148, 226), (142, 280),
                                 (132, 282), (134, 222), (112, 174), (0, 160), (-112, 174), (-134, 222),
                                 (-132, 282)]), "hair-shade", corners=(0, 10, 11, 17)))
        spikes = [(-34, 190), (-40, 120), (-70, 40), (-20, 70), (0, 14), (20, 70), (70, 40), (40, 120),
                  (34, 190)]
        shapes.append(blob(_abs(spikes), "hair line", corners=tuple(range(len(spikes)))))
    elif style == "wavy":
        outer = _mirror(SHORT_OUT[1:]) + SHORT_OUT
        line = [(134, 272), (140, 240), (124, 204), (100, 216), (76, 190), (44, 206), (16, 182),
                (-14, 200), (-44, 180), (-74, 204), (-104, 190), (-126, 214), (-138, 244), (-134, 272)]
        pts = outer + line
        n = len(outer)
        shapes.append(blob(_abs(pts), "hair line", corners=(0, n - 1, n, len(pts) - 1)))
        shapes.append(curve(_abs([(-60, 120), (-20, 110), (10, 130)]), "hair-shade line thin"))
        shapes.append(_shine(-84, 108, -36, 90))
    elif style in SHARED_FRONT:
        shapes += SHARED_FRONT[style]()
    # ---------------------------------------------------------- long front hair
    elif style in ("long", "side", "curtain", "bob", "hime", "wavylong", "pulled", "swoop",
                   "pixie", "curlyfringe", "afropuff", "bangs"):
        shapes += _front_long(style)
    else:
        raise ValueError(style)
    used = {n for s in shapes for n in s.cls.split()}
    return shapes, {k: v for k, v in col.items() if k in used}


BUZZ_OUT = [(0, 88), (62, 92), (118, 114), (146, 162), (148, 226), (142, 280)]
BUZZ_LINE = [(132, 282), (134, 220), (112, 170), (60, 156), (0, 154), (-60, 156), (-112, 170),
             (-134, 220), (-132, 282)]


def _cap(outer_right, line, cls="hair line", extra_corners=()):
    """A closed piece: the outer contour (right half, from the top middle down to the right
    sideburn, mirrored to the left) and the hairline back from right to left."""
    outer = _mirror(outer_right[1:]) + outer_right
    pts = outer + line
    n = len(outer)
    return blob(_abs(pts), cls, corners=(0, n - 1, n, len(pts) - 1) + extra_corners)


def _undercut():
    sides = _cap(BUZZ_OUT, BUZZ_LINE, "hair-shade line")
    top = [(-128, 178), (-142, 128), (-106, 82), (-40, 56), (40, 52), (112, 68), (154, 108), (166, 158),
           (160, 200), (130, 180), (84, 162), (24, 150), (-40, 152), (-92, 164)]
    return [sides, blob(_abs(top), "hair line", corners=(0, 8)), _shine(-60, 80, 0, 66, -6),
            curve(_abs([(-70, 100), (30, 92), (120, 130)]), "hair-shade line thin")]


def _sidepart():
    line = [(134, 272), (134, 236), (124, 200), (96, 184), (50, 176), (0, 172), (-40, 166), (-70, 146),
            (-90, 172), (-120, 196), (-134, 230), (-134, 272)]
    return [_cap(SHORT_OUT, line, extra_corners=(len(SHORT_OUT) * 2 - 1 + 7,)),
            curve(_abs([(-70, 146), (-66, 110), (-56, 80)]), "hair-shade line thin"),
            curve(_abs([(-30, 100), (40, 90), (110, 120)]), "hair-shade line thin"),
            _shine(20, 92, 80, 100, -6)]


def _shaggy():
    outer = [(0, 46), (30, 36), (50, 52), (80, 44), (116, 54), (146, 86), (172, 118), (164, 158),
             (178, 200), (166, 250), (160, 300)]
    line = [(138, 298), (138, 242), (126, 202), (110, 198), (96, 176), (80, 194), (62, 172), (44, 192), (24, 170),
            (4, 192), (-18, 170), (-38, 192), (-58, 172), (-76, 194), (-96, 176), (-112, 198), (-128, 204),
            (-138, 246), (-138, 298)]
    corners = tuple(range(2 * len(outer) - 1, 2 * len(outer) - 1 + len(line)))
    return [_cap(outer, line, extra_corners=corners), _shine(-80, 86, -30, 70, -6)]


def _strand(x, top, length, width, sway):
    """A loc: a rounded band hanging from (x, top), swaying sideways by `sway` as it falls."""
    n = 8
    centre = [(x + sway * math.sin(math.pi * i / n * 1.5), top + length * i / n) for i in range(n + 1)]
    left = [(cx - width / 2, cy) for cx, cy in centre]
    right = [(cx + width / 2, cy) for cx, cy in reversed(centre)]
    end = centre[-1]
    return blob(left + [(end[0], end[1] + width / 2)] + right + [(x, top - width / 2)], "hair line")


def _locs():
    out = []
    for dx, length, sway in ((-168, 250, 6), (-150, 280, -5), (-132, 230, 4), (132, 230, -4), (150, 280, 5),
                             (168, 250, -6)):
        out.append(_strand(MID + dx, 196, length, 17, sway))
    line = [(132, 272), (136, 232), (122, 198), (84, 186), (40, 182), (0, 186), (-40, 182), (-84, 186),
            (-122, 198), (-136, 232), (-132, 272)]
    out.append(_cap(SHORT_OUT, line))
    for dx in (-96, -48, 0, 48, 96):
        out.append(curve(_abs([(dx, 184), (dx * 1.04, 130), (dx * 0.7, 84)]), "hair-shade line thin"))
    return out


def _cornrows():
    line = [(132, 282), (134, 220), (116, 186), (60, 176), (0, 174), (-60, 176), (-116, 186), (-134, 220),
            (-132, 282)]
    out = [_cap(BUZZ_OUT, line)]
    for dx in (-104, -66, -26, 26, 66, 104):
        out.append(curve(_abs([(dx, 180), (dx * 1.06, 130), (dx * 0.78, 94)]), "hair-shade line thin"))
    return out


def _shaved():
    return [_cap(BUZZ_OUT, BUZZ_LINE, "hair", extra_corners=()).with_attrs(fill_opacity=".42")]


def _mullet():
    outer = [(0, 62), (62, 70), (122, 98), (156, 150), (164, 220), (166, 300), (174, 380), (178, 440)]
    line = [(152, 446), (146, 380), (140, 300), (136, 236), (122, 204), (104, 216), (96, 184), (64, 206),
            (50, 176), (20, 204), (4, 174), (-24, 206), (-44, 178), (-74, 210), (-92, 186), (-112, 218),
            (-124, 206), (-136, 236), (-140, 300), (-146, 380), (-152, 446)]
    corners = tuple(range(2 * len(outer) - 1 + 4, 2 * len(outer) - 1 + len(line) - 4))
    return [_cap(outer, line, extra_corners=corners), _shine(-80, 90, -30, 74)]


def _topknot():
    out = [circle(MID, 52, 44, "hair line"), curve(_abs([(-30, 48), (0, 30), (30, 46)]), "hair-shade line thin")]
    right = [(0, 70), (80, 78), (140, 110), (160, 172), (158, 240), (150, 296)]
    line = [(134, 298), (136, 226), (116, 170), (60, 150), (0, 146), (-60, 150), (-116, 170), (-136, 226),
            (-134, 298)]
    out.append(_cap(right, line))
    out.append(path([(MID - 30, 84), (MID + 30, 96)], "hair-shade line thin", f"M{MID - 28} 86h56v10h-56z"))
    for dx in (-70, -24, 24, 70):
        out.append(curve(_abs([(dx * 1.1, 150), (dx * 0.9, 110), (dx * 0.5, 88)]), "hair-shade line thin"))
    return out


def _wolf():
    right = [(0, 58), (40, 52), (70, 64), (112, 72), (136, 100), (164, 150), (170, 230), (164, 320), (170, 370),
             (150, 398)]
    inner = [(136, 396), (138, 320), (132, 250), (112, 212), (82, 194), (48, 174), (16, 142), (0, 136)]
    pts = right + inner
    full = pts + [(-dx, y) for dx, y in reversed(pts[1:-1])]
    n = len(right)
    m = len(full)
    return [blob(_abs(full), "hair line", corners=(n - 1, n, m - n, m - n + 1, n + len(inner) - 1)),
            curve(_abs([(0, 64), (4, 132)]), "hair-shade line thin"), _shine(-96, 100, -46, 82)]


def _fauxhawk():
    sides = _cap(BUZZ_OUT, BUZZ_LINE, "hair-shade line")
    ridge = [(-54, 172), (-62, 120), (-50, 70), (-28, 88), (-14, 34), (4, 76), (22, 30), (36, 80), (54, 62),
             (62, 118), (54, 172), (0, 164)]
    return [sides, blob(_abs(ridge), "hair line", corners=tuple(range(11))), _shine(-30, 110, -10, 80, -2)]


def _twists():
    cap = [(132, 272), (136, 232), (122, 198), (84, 186), (40, 180), (0, 184), (-40, 180), (-84, 186),
           (-122, 198), (-136, 232), (-132, 272)]
    out = [_cap(SHORT_OUT, cap)]
    out += _bumps(MID, 170, 152, 104, 15, 22, 175, 365)
    out += _bumps(MID, 172, 112, 74, 11, 19, 185, 355)
    out += _bumps(MID, 166, 62, 44, 6, 18, 195, 345)
    out += _bumps(MID, 180, 118, 2, 9, 14, 180, 360)
    return out


def _crownbraid():
    right = [(0, 70), (80, 78), (140, 110), (160, 172), (158, 240), (150, 296)]
    line = [(134, 298), (136, 226), (116, 176), (60, 160), (0, 156), (-60, 160), (-116, 176), (-136, 226),
            (-134, 298)]
    out = [_cap(right, line)]
    n = 13
    for i in range(n):
        t = math.radians(200 + 140 * i / (n - 1))
        cx, cy = MID + 150 * math.cos(t), 250 + 140 * math.sin(t)
        ang = math.degrees(t) + 90 + (18 if i % 2 else -18)
        out.append(ellipse(cx, cy, 22, 13, "hair line", transform=f"rotate({fmt(ang)} {fmt(cx)} {fmt(cy)})"))
    return out


SHARED_FRONT = {"undercut": _undercut, "sidepart": _sidepart, "shaggy": _shaggy, "locs": _locs,
                "cornrows": _cornrows, "shaved": _shaved, "mullet": _mullet, "topknot": _topknot,
                "wolf": _wolf, "fauxhawk": _fauxhawk, "twists": _twists, "crownbraid": _crownbraid}


def _front_long(style):
    shapes = []
    top = [(0, 66), (80, 74), (140, 108), (168, 178)]
    if style == "long":
        right = top + [(172, 270), (170, 380), (168, 470), (160, 524)]
        inner = [(138, 520), (140, 430), (142, 330), (140, 250), (132, 202)]
        bangs = [(108, 198), (70, 203), (36, 196), (0, 201)]
    elif style == "bangs":
        right = top + [(170, 260), (164, 330)]
        inner = [(140, 328), (140, 250), (134, 204)]
        bangs = [(104, 196), (70, 200), (36, 194), (0, 198)]
    elif style == "curtain":
        right = top + [(174, 270), (172, 380), (168, 480), (160, 520)]
        inner = [(138, 516), (140, 420), (142, 320), (134, 240), (96, 200), (40, 168), (6, 130)]
        bangs = [(0, 132)]
    elif style == "bob":
        right = top + [(176, 260), (176, 350), (170, 420), (150, 446)]
        inner = [(128, 436), (138, 360), (140, 270), (132, 206)]
        bangs = [(100, 196), (60, 200), (20, 192), (0, 196)]
    elif style == "hime":
        right = top + [(170, 270), (168, 352), (168, 400)]
        inner = [(136, 400), (136, 330), (138, 250), (136, 204)]
        bangs = [(136, 194), (0, 194)]
    elif style == "wavylong":
        right = top + [(176, 260), (164, 330), (178, 400), (168, 470), (176, 540)]
        inner = [(150, 536), (144, 470), (152, 400), (138, 330), (146, 260), (134, 214)]
        bangs = [(104, 210), (74, 194), (44, 212), (14, 194), (0, 200)]
    elif style == "pulled":
        right = [(0, 70), (80, 78), (140, 110), (160, 172), (158, 240), (150, 296)]
        inner = [(134, 298), (136, 226), (116, 170), (60, 150), (0, 146)]
        bangs = []
    elif style == "pixie":
        right = [(0, 70), (70, 74), (130, 104), (160, 162), (162, 240), (156, 310)]
        inner = [(136, 314), (136, 240), (124, 200), (90, 184), (60, 196), (20, 180), (0, 188)]
        bangs = []
    elif style == "curlyfringe":
        right = top + [(176, 260), (174, 360), (170, 440)]
        inner = [(140, 440), (142, 350), (140, 260), (132, 206)]
        bangs = [(0, 194)]
    elif style == "afropuff":
        right = [(0, 80), (80, 84), (138, 114), (160, 170), (160, 240), (150, 296)]
        inner = [(134, 298), (136, 226), (118, 180), (60, 168), (0, 166)]
        bangs = []
    else:  # side / swoop: asymmetric, parted on the viewer's left
        right = top + [(172, 270), (170, 380), (166, 470 if style == "side" else 360),
                       (158, 516 if style == "side" else 380)]
        inner = [(136, 512 if style == "side" else 378), (140, 420 if style == "side" else 330),
                 (142, 320 if style == "side" else 280), (136, 240), (120, 210)]
        left_outer = [(-168, 178), (-172, 270), (-170, 360), (-162, 400)]
        left_inner = [(-138, 398), (-140, 320), (-136, 240), (-126, 212)]
        # The fringe sweeps across the forehead above the brows.
        fringe = [(90, 178), (40, 184), (0, 190), (-40, 194), (-84, 196), (-112, 200)] \
            if style == "side" else [(80, 172), (30, 180), (-30, 188), (-80, 194), (-120, 200)]
        pts = [(-80, 74), (-40, 66), (0, 66), (80, 74), (140, 108)] + right[3:] + inner + fringe + \
            list(reversed(left_inner)) + list(reversed(left_outer)) + [(-140, 108)]
        n_r = 5 + len(right[3:])
        corners = (n_r - 1, n_r, n_r + len(inner) + len(fringe) + len(left_inner) - 1,
                   n_r + len(inner) + len(fringe) + len(left_inner))
        shapes.append(blob(_abs(pts), "hair line", corners=corners))
        shapes.append(curve(_abs([(-30, 78), (30, 120), (90, 180)]), "hair-shade line thin"))
        shapes.append(_shine(40, 86, 100, 104, -6))
        return shapes
    pts = right + inner + bangs
    assert pts[-1][0] == 0, style
    full = pts + [(-dx, y) for dx, y in reversed(pts[1:-1])]
    n_out = len(right)
    m = len(full)
    corners = (n_out - 1, n_out, m - n_out, m - n_out + 1)
    if style == "hime":
        corners += (n_out + len(inner) - 1, n_out + len(inner), m - n_out - len(inner) + 1,
                    m - n_out - len(inner))
    if style == "curtain":
        corners += (n_out + len(inner),)
    shapes.append(blob(_abs(full), "hair line", corners=corners))
    if style == "curlyfringe":
        shapes += _bumps(MID, 192, 118, 12, 7, 15, 200, 340, "hair")
    if style == "afropuff":
        pass
    if style in ("long", "hime", "bob", "bangs"):
        for dx in (-70, -24, 24, 70):
            shapes.append(curve(_abs([(dx * 0.9, 150), (dx, 200)]), "hair-shade line thin"))
    shapes.append(_shine(-90, 110, -30, 88))
    return shapes


def back(style, hc):
    shapes = []
    col = _colours(hc)
    if style == "short":
        right = [(0, 78), (80, 84), (140, 118), (166, 180), (170, 250), (160, 320), (132, 372), (0, 390)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
    elif style == "tight":
        right = [(0, 92), (80, 96), (134, 126), (154, 190), (154, 260), (144, 330), (110, 380), (0, 390)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
    elif style == "volume":
        right = [(0, 64), (90, 70), (160, 110), (186, 180), (186, 262), (172, 334), (132, 380), (0, 390)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
    elif style == "nape":
        right = [(0, 78), (80, 84), (142, 118), (168, 180), (172, 260), (166, 350), (150, 430), (110, 462),
                 (0, 470)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
    elif style == "manbun":
        shapes.append(ellipse(MID, 70, 44, 36, "hair line"))
        shapes.append(curve(_abs([(-30, 80), (0, 60), (30, 80)]), "hair-shade line thin"))
        right = [(0, 86), (80, 90), (140, 120), (162, 180), (166, 250), (156, 320), (130, 372), (0, 390)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
        shapes.append(rect_band(MID - 30, 96, 60, 12))
        col["cloth"] = "#3a2824"
    elif style == "spikes":
        pts = [(0, 60), (40, 80), (90, 54), (110, 100), (168, 96), (160, 150), (196, 178), (170, 222),
               (196, 270), (166, 300), (170, 350), (130, 372), (0, 390)]
        shapes.append(blob(_abs(pts + _mirror(pts[1:-1])), "hair-shade line",
                           corners=tuple(range(2 * len(pts) - 2))))
    elif style == "shaggy":
        right = [(0, 76), (84, 82), (148, 116), (176, 180), (182, 270), (178, 360), (186, 420), (156, 440),
                 (150, 480), (110, 470), (0, 480)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line", corners=(6, 7, 8, 9, 13, 14, 15, 16)))
    elif style == "afro":
        shapes += _bumps(MID, 200, 186, 150, 16, 36, 0, 360, "hair-shade line")
        shapes.append(ellipse(MID, 200, 188, 152, "hair-shade"))
    elif style == "curlyback":
        shapes += _bumps(MID, 230, 160, 150, 14, 30, -30, 210, "hair-shade line")
        right = [(0, 80), (100, 90), (160, 150), (180, 240), (176, 330), (150, 400), (0, 420)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade"))
    elif style == "locs":
        right = [(0, 78), (80, 84), (140, 118), (166, 180), (170, 250), (160, 320), (132, 372), (0, 390)]
        for dx, length, sway in ((-198, 360, 7), (-178, 400, -6), (-158, 380, 5), (158, 380, -5),
                                 (178, 400, 6), (198, 360, -7)):
            shapes.append(_strand(MID + dx, 170, length, 19, sway))
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
    elif style == "mullet":
        right = [(0, 78), (80, 84), (142, 118), (168, 180), (172, 260), (170, 360), (182, 440), (196, 508),
                 (168, 520), (150, 500), (120, 512), (0, 510)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line",
                           corners=(7, 8, 9, 10, 12, 13, 14, 15)))
    elif style == "lowpony":
        right = [(0, 78), (80, 84), (140, 118), (166, 180), (170, 250), (160, 320), (132, 372), (0, 390)]
        shapes.append(blob(_abs([(118, 400), (168, 420), (198, 480), (196, 560), (172, 616), (150, 580),
                                 (160, 520), (146, 460)]), "hair line"))
        shapes.append(curve(_abs([(160, 440), (182, 500), (176, 580)]), "hair-shade line thin"))
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
        shapes.append(ellipse(MID + 140, 408, 16, 12, "cloth line", transform=f"rotate(30 {MID + 140} 408)"))
        col["cloth"] = "#5ea6ea"
    elif style == "halfup":
        shapes.append(circle(MID, 82, 38, "hair line"))
        right = [(0, 64), (90, 70), (156, 108), (184, 180), (186, 270), (190, 380), (188, 480), (178, 536),
                 (0, 536)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair line", corners=(7, 8, 9)))
        shapes.append(blob(_abs([(0, 300), (110, 320), (130, 526), (-130, 526), (-110, 320)]), "hair-shade",
                           corners=(2, 3)))
    # ---------------------------------------------------------- longer hair
    elif style in ("long", "bob", "shoulder", "wavy", "verylong", "curlylong"):
        bottom = {"long": 640, "bob": 452, "shoulder": 540, "wavy": 630, "verylong": 700,
                  "curlylong": 620}[style]
        wide = {"bob": 182, "shoulder": 184, "verylong": 214}.get(style, 190)
        if style == "wavy":
            right = [(0, 64), (90, 70), (156, 108), (184, 180), (194, 270), (182, 340), (198, 420), (184, 500),
                     (200, 580), (190, bottom), (0, bottom)]
        else:
            right = [(0, 64), (90, 70), (156, 108), (184, 180), (wide, 270), (wide + 4, 380),
                     (wide + 6, bottom - 60), (wide - 6, bottom), (0, bottom)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair line",
                           corners=(len(right) - 2, len(right) - 1, len(right))))
        shapes.append(blob(_abs([(0, 300), (110, 320), (130, bottom - 10), (-130, bottom - 10), (-110, 320)]),
                           "hair-shade", corners=(2, 3)))
        if style == "curlylong":
            for side in (-1, 1):
                for i in range(5):
                    shapes.append(circle(MID + side * (wide - 6), 300 + i * 62, 26, "hair line"))
        if style == "bob":
            shapes.append(curve(_abs([(-150, 444), (0, 452), (150, 444)]), "hair-shade line thin"))
    elif style == "twintails":
        for side in (-1, 1):
            pts = [(side * 150, 170), (side * 200, 180), (side * 226, 260), (side * 214, 380),
                   (side * 230, 470), (side * 196, 540), (side * 176, 470), (side * 182, 380),
                   (side * 160, 280)]
            shapes.append(blob(_abs(pts), "hair line"))
            shapes.append(curve(_abs([(side * 190, 230), (side * 196, 340), (side * 200, 460)]),
                                "hair-shade line thin"))
            shapes.append(ellipse(MID + side * 158, 176, 18, 14, "cloth line"))
        col["cloth"] = "#f2668b"
        right = [(0, 78), (80, 84), (140, 118), (166, 180), (170, 250), (160, 320), (132, 372), (0, 390)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
    elif style == "ponytail":
        shapes.append(blob(_abs([(60, 90), (150, 70), (214, 120), (230, 220), (220, 330), (236, 430),
                                 (196, 500), (196, 400), (186, 300), (168, 200), (120, 130)]), "hair line"))
        shapes.append(curve(_abs([(170, 110), (204, 200), (206, 330), (214, 430)]), "hair-shade line thin"))
        right = [(0, 78), (80, 84), (140, 118), (166, 180), (170, 250), (160, 320), (132, 372), (0, 390)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
        shapes.append(ellipse(MID + 140, 100, 16, 14, "cloth line", transform=f"rotate(30 {MID + 140} 100)"))
        col["cloth"] = "#f5b640"
    elif style == "bun":
        shapes.append(circle(MID, 64, 50, "hair line"))
        shapes.append(curve(_abs([(-34, 60), (0, 38), (34, 56)]), "hair-shade line thin"))
        right = [(0, 78), (80, 84), (140, 118), (166, 180), (170, 250), (160, 320), (132, 372), (0, 390)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
    elif style == "buns":
        for side in (-1, 1):
            shapes.append(circle(MID + side * 128, 96, 44, "hair line"))
            shapes.append(curve(_abs([(side * 100, 84), (side * 130, 66), (side * 156, 84)]),
                                "hair-shade line thin"))
        right = [(0, 78), (80, 84), (140, 118), (166, 180), (170, 250), (160, 320), (132, 372), (0, 390)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
    elif style == "braids":
        right = [(0, 78), (80, 84), (140, 118), (166, 180), (170, 250), (160, 320), (132, 372), (0, 390)]
        shapes.append(blob(_abs(right + _mirror(right[1:-1])), "hair-shade line"))
        for side in (-1, 1):
            for i in range(6):
                shapes.append(ellipse(MID + side * 166, 300 + i * 44, 22, 27, "hair line"))
            shapes.append(ellipse(MID + side * 166, 300 + 6 * 44 - 12, 12, 8, "cloth line"))
            shapes.append(blob(_abs([(side * 158, 560), (side * 174, 560), (side * 184, 600),
                                     (side * 148, 600)]), "hair line"))
        col["cloth"] = "#69bfe8"
    else:
        raise ValueError(style)
    used = {n for s in shapes for n in s.cls.split()}
    return shapes, {k: v for k, v in col.items() if k in used}


def rect_band(x, y, w, h):
    return path([(x, y), (x + w, y + h)], "cloth", f"M{fmt(x)} {fmt(y)}h{fmt(w)}v{fmt(h)}h{fmt(-w)}z")
