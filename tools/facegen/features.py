"""Eyes, brows, noses, mouths and cheeks.

Eyes, brows and cheeks are mirrored pairs: only the piece on the viewer's left is drawn, with
its inner side (towards the nose) on the right; the editor adds the flipped copy.
"""

import math

from svg import blob, curve, ellipse, circle, poly, path, rect, star_points, heart_path, fmt

EYE_X, EYE_Y = 234, 274


# ---------------------------------------------------------------- eyes

def eye(style, iris, big=False):
    """One eye. `big` is the taller female set; both share the centre (234, 274)."""
    x, y = EYE_X, EYE_Y
    s = 1.12 if big else 1.0
    shapes = []
    col = {"line": None}

    def pupil_set(rx, ry, dx=2, dy=2, iris_r=None):
        out = []
        if iris_r:
            out.append(ellipse(x + dx, y + dy, iris_r[0], iris_r[1], "iris"))
            col["iris"] = iris
        out.append(ellipse(x + dx, y + dy + 1, rx, ry, "pupil"))
        out.append(circle(x + dx - rx * 0.45, y + dy - ry * 0.5, max(3.5, rx * 0.42), "shine"))
        out.append(circle(x + dx + rx * 0.55, y + dy + ry * 0.55, max(1.8, rx * 0.2), "shine"))
        col["pupil"] = "#241a1c"
        col["shine"] = "#ffffff"
        return out

    if style == "round":
        shapes.append(ellipse(x, y, 27 * s, 25 * s, "sclera line"))
        shapes += pupil_set(9 * s, 10 * s, iris_r=(17 * s, 18 * s))
        shapes.append(curve([(x - 30 * s, y - 2), (x - 16 * s, y - 24 * s), (x + 8, y - 27 * s),
                             (x + 28 * s, y - 10 * s)], "line", stroke_width="6"))
        col["sclera"] = "#ffffff"
    elif style == "dot":
        shapes += pupil_set(13 * s, 16 * s, dx=0, dy=0)
    elif style == "bean":
        shapes.append(ellipse(x, y + 2, 16 * s, 21 * s, "iris line"))
        col["iris"] = iris
        shapes.append(ellipse(x + 2, y + 6, 9 * s, 12 * s, "pupil"))
        shapes.append(circle(x - 4, y - 6 * s, 6 * s, "shine"))
        shapes.append(circle(x + 6, y + 12 * s, 2.5, "shine"))
        col.update(pupil="#241a1c", shine="#ffffff")
    elif style == "sparkle":
        shapes.append(ellipse(x, y + 2, 25 * s, 29 * s, "sclera line"))
        shapes.append(ellipse(x + 2, y + 5, 19 * s, 24 * s, "iris"))
        shapes += pupil_set(10 * s, 13 * s, dx=2, dy=4)
        shapes.append(circle(x - 8, y + 14 * s, 4, "shine"))
        shapes.append(curve([(x - 29 * s, y + 2), (x - 18 * s, y - 26 * s), (x + 6, y - 30 * s),
                             (x + 27 * s, y - 14 * s)], "line", stroke_width="7"))
        col.update(sclera="#ffffff", iris=iris)
    elif style == "almond":
        pts = [(x - 30 * s, y + 2), (x - 10, y - 20 * s), (x + 16, y - 19 * s), (x + 30 * s, y - 2),
               (x + 12, y + 15 * s), (x - 14, y + 15 * s)]
        shapes.append(blob(pts, "sclera line", corners=(0, 3)))
        shapes.append(ellipse(x + 1, y - 1, 14 * s, 16 * s, "iris"))
        shapes += pupil_set(7 * s, 8 * s, dx=1, dy=-1)
        shapes.append(curve([(x - 31 * s, y + 1), (x - 10, y - 22 * s), (x + 16, y - 21 * s),
                             (x + 30 * s, y - 3)], "line", stroke_width="6", corners=()))
        col.update(sclera="#ffffff", iris=iris)
    elif style == "sleepy":
        pts = [(x - 28 * s, y - 4), (x + 28 * s, y - 4), (x + 18, y + 14 * s), (x, y + 19 * s),
               (x - 18, y + 14 * s)]
        shapes.append(blob(pts, "sclera line", corners=(0, 1)))
        shapes.append(path([(x - 12, y - 4), (x + 14, y + 16 * s)], "iris",
                           f"M{fmt(x - 13 * s)} {y - 4}a{fmt(14 * s)} {fmt(14 * s)} 0 0 0 "
                           f"{fmt(28 * s)} 0z"))
        shapes.append(path([(x - 6, y - 4), (x + 10, y + 6)], "pupil",
                           f"M{fmt(x - 6 * s)} {y - 4}a{fmt(7 * s)} {fmt(7 * s)} 0 0 0 {fmt(14 * s)} 0z"))
        shapes.append(curve([(x - 31 * s, y - 4), (x + 30 * s, y - 5)], "line", stroke_width="6"))
        col.update(sclera="#ffffff", iris=iris, pupil="#241a1c")
    elif style == "happy":
        shapes.append(curve([(x - 24 * s, y + 8), (x, y - 16 * s), (x + 24 * s, y + 8)], "line",
                            stroke_width="7"))
    elif style == "calm":
        shapes.append(curve([(x - 24 * s, y - 4), (x, y + 12 * s), (x + 24 * s, y - 4)], "line",
                            stroke_width="6"))
        shapes.append(curve([(x - 24 * s, y - 4), (x - 31 * s, y - 10 * s)], "line", stroke_width="4"))
    elif style == "narrow":
        pts = [(x - 28, y), (x, y - 11 * s), (x + 28, y - 2), (x, y + 9 * s)]
        shapes.append(blob(pts, "sclera line", corners=(0, 2)))
        shapes.append(ellipse(x + 2, y - 1, 8 * s, 9 * s, "iris"))
        shapes.append(circle(x + 2, y - 1, 4.5 * s, "pupil"))
        shapes.append(circle(x - 1, y - 4, 2.2, "shine"))
        shapes.append(curve([(x - 30, y), (x, y - 13 * s), (x + 29, y - 3)], "line", stroke_width="5"))
        col.update(sclera="#ffffff", iris=iris, pupil="#241a1c", shine="#ffffff")
    elif style == "star":
        shapes.append(ellipse(x, y, 25 * s, 25 * s, "sclera line"))
        shapes.append(poly(star_points(x + 1, y + 1, 19 * s, 8.5 * s), "iris"))
        shapes.append(circle(x - 7, y - 8, 4, "shine"))
        col.update(sclera="#ffffff", iris=iris, shine="#ffffff")
    elif style == "heart":
        shapes.append(ellipse(x, y, 25 * s, 25 * s, "sclera line"))
        shapes.append(heart_path(x + 1, y + 3, 14 * s, "iris"))
        shapes.append(circle(x - 8, y - 7, 3.5, "shine"))
        col.update(sclera="#ffffff", iris=iris, shine="#ffffff")
    elif style == "spiral":
        shapes.append(ellipse(x, y, 24 * s, 24 * s, "sclera line"))
        d = []
        pts = []
        for i in range(0, 46):
            a = i * 0.42
            r = 2 + i * 0.42 * s
            px, py = x + r * math.cos(a), y + r * math.sin(a)
            pts.append((px, py))
            d.append(f"{'M' if i == 0 else 'L'}{fmt(px)} {fmt(py)}")
        shapes.append(path(pts, "line thin", "".join(d), fill="none"))
        col.update(sclera="#ffffff")
    elif style == "wide":
        shapes.append(ellipse(x, y, 29 * s, 27 * s, "sclera line"))
        shapes.append(circle(x + 3, y + 1, 10 * s, "iris"))
        shapes.append(circle(x + 3, y + 1, 5.5 * s, "pupil"))
        shapes.append(circle(x, y - 3, 3, "shine"))
        col.update(sclera="#ffffff", iris=iris, pupil="#241a1c", shine="#ffffff")
    elif style == "anime":
        shapes.append(ellipse(x, y + 2, 24 * s, 30 * s, "sclera line"))
        shapes.append(ellipse(x + 3, y + 6, 17 * s, 24 * s, "iris"))
        shapes.append(ellipse(x + 3, y + 9, 10 * s, 15 * s, "pupil"))
        shapes.append(ellipse(x - 4, y - 4, 7 * s, 8 * s, "shine"))
        shapes.append(circle(x + 9, y + 18 * s, 3.5, "shine"))
        shapes.append(curve([(x - 27 * s, y - 6), (x - 12 * s, y - 30 * s), (x + 10, y - 32 * s),
                             (x + 26 * s, y - 16 * s)], "line", stroke_width="8"))
        col.update(sclera="#ffffff", iris=iris, pupil="#241a1c", shine="#ffffff")
    elif style == "cat":
        pts = [(x - 30 * s, y - 4), (x - 8, y - 19 * s), (x + 18, y - 17 * s), (x + 29 * s, y),
               (x + 10, y + 15 * s), (x - 14, y + 12 * s)]
        shapes.append(blob(pts, "sclera line", corners=(0, 3)))
        shapes.append(circle(x + 1, y - 1, 14 * s, "iris"))
        shapes.append(ellipse(x + 1, y - 1, 3.2 * s, 11 * s, "pupil"))
        shapes.append(circle(x - 5, y - 7, 3, "shine"))
        shapes.append(curve([(x - 34 * s, y - 9), (x - 8, y - 21 * s), (x + 18, y - 19 * s), (x + 29 * s, y - 1)],
                            "line", stroke_width="6"))
        col.update(sclera="#ffffff", iris=iris, pupil="#241a1c", shine="#ffffff")
    elif style == "droopy":
        pts = [(x - 28 * s, y + 10), (x - 10, y - 13 * s), (x + 16, y - 17 * s), (x + 29 * s, y - 4),
               (x + 14, y + 13 * s), (x - 12, y + 15 * s)]
        shapes.append(blob(pts, "sclera line", corners=(0, 3)))
        shapes.append(circle(x + 3, y, 13 * s, "iris"))
        shapes += pupil_set(6 * s, 6.5 * s, dx=3, dy=0)
        shapes.append(curve([(x - 31 * s, y + 12), (x - 12, y - 15 * s), (x + 16, y - 19 * s), (x + 29 * s, y - 5)],
                            "line", stroke_width="6"))
        col.update(sclera="#ffffff", iris=iris)
    elif style == "fox":
        pts = [(x - 30 * s, y - 12), (x - 6, y - 16 * s), (x + 18, y - 12 * s), (x + 28 * s, y + 3),
               (x + 8, y + 13 * s), (x - 16, y + 8 * s)]
        shapes.append(blob(pts, "sclera line", corners=(0, 3)))
        shapes.append(circle(x + 1, y - 1, 12 * s, "iris"))
        shapes += pupil_set(6 * s, 6.5 * s, dx=1, dy=-1)
        shapes.append(curve([(x - 38 * s, y - 20), (x - 8, y - 18 * s), (x + 18, y - 14 * s), (x + 28 * s, y + 2)],
                            "line", stroke_width="6"))
        col.update(sclera="#ffffff", iris=iris)
    elif style == "tired":
        pts = [(x - 28 * s, y - 6), (x + 28 * s, y - 6), (x + 22, y + 10 * s), (x, y + 16 * s),
               (x - 22, y + 10 * s)]
        shapes.append(blob(pts, "sclera line", corners=(0, 1)))
        shapes.append(path([(x - 11, y - 6), (x + 15, y + 12 * s)], "iris",
                           f"M{fmt(x - 11 * s)} {y - 6}a{fmt(13 * s)} {fmt(13 * s)} 0 0 0 {fmt(26 * s)} 0z"))
        shapes.append(path([(x - 4, y - 6), (x + 9, y + 4)], "pupil",
                           f"M{fmt(x - 4 * s)} {y - 6}a{fmt(6 * s)} {fmt(6 * s)} 0 0 0 {fmt(12 * s)} 0z"))
        shapes.append(curve([(x - 31 * s, y - 7), (x, y - 9), (x + 30 * s, y - 7)], "line", stroke_width="6"))
        shapes.append(curve([(x - 20 * s, y + 23 * s), (x, y + 28 * s), (x + 18 * s, y + 22 * s)], "line thin"))
        col.update(sclera="#ffffff", iris=iris, pupil="#241a1c")
    elif style == "glare":
        pts = [(x - 28 * s, y - 12), (x + 28 * s, y + 2), (x + 18, y + 14 * s), (x - 2, y + 18 * s),
               (x - 22, y + 10 * s)]
        shapes.append(blob(pts, "sclera line", corners=(0, 1)))
        shapes.append(path([(x - 12, y - 8), (x + 16, y + 16)], "iris",
                           f"M{fmt(x - 12 * s)} {fmt(y - 6)}L{fmt(x + 14 * s)} {fmt(y + 0.5)}"
                           f"A{fmt(13 * s)} {fmt(13 * s)} 0 0 1 {fmt(x - 12 * s)} {fmt(y - 6)}z"))
        shapes.append(circle(x + 2, y + 4, 5 * s, "pupil"))
        shapes.append(curve([(x - 31 * s, y - 14), (x + 30 * s, y + 2)], "line", stroke_width="7"))
        col.update(sclera="#ffffff", iris=iris, pupil="#241a1c")
    elif style == "teary":
        shapes.append(ellipse(x, y + 2, 25 * s, 28 * s, "sclera line"))
        shapes.append(ellipse(x + 2, y + 4, 19 * s, 23 * s, "iris"))
        shapes.append(ellipse(x + 2, y + 6, 10 * s, 13 * s, "pupil"))
        shapes.append(ellipse(x - 5, y - 5, 8 * s, 9 * s, "shine"))
        shapes.append(circle(x + 8, y + 12, 4, "shine"))
        shapes.append(circle(x - 10, y + 14, 2.5, "shine"))
        shapes.append(blob([(x - 22 * s, y + 26 * s), (x - 16 * s, y + 36 * s), (x - 22 * s, y + 42 * s),
                            (x - 28 * s, y + 36 * s)], "accent line thin", corners=(0,)))
        shapes.append(curve([(x - 28 * s, y), (x - 16 * s, y - 26 * s), (x + 8, y - 28 * s),
                             (x + 26 * s, y - 12 * s)], "line", stroke_width="6"))
        col.update(sclera="#ffffff", iris=iris, pupil="#241a1c", shine="#ffffff", accent="#9fdcf7")
    elif style == "dizzy":
        for a, b in (((x - 18 * s, y - 16 * s), (x + 18 * s, y + 16 * s)),
                     ((x - 18 * s, y + 16 * s), (x + 18 * s, y - 16 * s))):
            shapes.append(path([a, b], "line", f"M{fmt(a[0])} {fmt(a[1])}L{fmt(b[0])} {fmt(b[1])}",
                               fill="none", stroke_width="7"))
    else:
        raise ValueError(style)

    if big and style not in ("happy", "calm", "spiral", "dot", "bean", "dizzy"):
        # Lashes flick out at the outer corner; the lower lash adds softness.
        for k, (ax, ay, bx, by) in enumerate(((-0.98, -0.32, -1.32, -0.62), (-0.8, -0.66, -1.04, -1.02),
                                               (-0.5, -0.9, -0.64, -1.22))):
            p0 = (x + ax * 28 * s, y + ay * 27 * s)
            p1 = (x + bx * 28 * s, y + by * 27 * s)
            shapes.append(path([p0, p1], "line", f"M{fmt(p0[0])} {fmt(p0[1])}L{fmt(p1[0])} {fmt(p1[1])}",
                               fill="none", stroke_width="4.5" if k else "5.5"))
    if big and style in ("happy", "calm"):
        shapes.append(curve([(x - 24 * s, y + (8 if style == "happy" else -4)),
                             (x - 33 * s, y + (2 if style == "happy" else -12))], "line",
                            stroke_width="5"))
    return shapes, col


def liner(shapes):
    """A cat-eye wing at the outer corner."""
    x, y = EYE_X, EYE_Y
    shapes.append(path([(x - 48, y - 22), (x - 22, y)], "line",
                       f"M{x - 24} {y - 6}L{x - 46} {y - 20}L{x - 30} {y - 1}z", fill="#241a1c"))
    return shapes


# ---------------------------------------------------------------- brows

BROW_X, BROW_Y = 232, 218


def brow(style):
    """One brow as a tapered band from its outer end (left) to its inner end (right)."""
    x, y = BROW_X, BROW_Y
    # (outer point, control, inner point, outer width, inner width)
    styles = {
        "arch": ((x - 34, y + 6), (x - 4, y - 16), (x + 34, y + 2), 7, 10),
        "straight": ((x - 34, y + 2), (x, y - 4), (x + 34, y + 1), 7, 10),
        "thick": ((x - 34, y + 5), (x - 4, y - 12), (x + 33, y + 3), 11, 16),
        "thin": ((x - 33, y + 5), (x - 4, y - 12), (x + 32, y), 3.5, 5),
        "angry": ((x - 32, y - 8), (x, y - 4), (x + 32, y + 12), 8, 12),
        "worried": ((x - 32, y + 10), (x, y - 2), (x + 30, y - 10), 6, 10),
        "round": ((x - 30, y + 4), (x - 2, y - 18), (x + 28, y + 2), 9, 9),
        "flick": ((x - 34, y - 2), (x - 12, y - 8), (x + 30, y + 5), 4, 12),
        "soft": ((x - 30, y + 3), (x, y - 8), (x + 30, y + 3), 6, 8),
        "bold": ((x - 33, y + 2), (x, y - 6), (x + 32, y + 4), 13, 15),
        "high": ((x - 32, y + 2), (x - 6, y - 24), (x + 30, y - 2), 6, 9),
        "short": ((x - 16, y + 2), (x + 2, y - 8), (x + 24, y + 2), 8, 10),
    }
    if style == "dot":
        return [ellipse(x + 12, y, 15, 9, "hair", transform=f"rotate(-8 {x + 12} {y})")]
    if style == "unibrow":
        # Reaches the middle, where it meets its mirror image.
        return [_band((x - 34, y + 4), (x + 10, y - 10), (299, y + 6), 9, 7, taper_in=False)]
    if style == "split":
        return [_band((x - 34, y + 6), (x - 14, y - 10), (x + 6, y - 8), 8, 9),
                _band((x + 13, y - 6), (x + 24, y - 4), (x + 34, y + 2), 9, 10)]
    if style == "feather":
        out = []
        for i in range(7):
            t = i / 6
            bx = x - 30 + 62 * t
            by = y + 4 - 14 * math.sin(math.pi * (0.2 + 0.7 * t))
            out.append(blob([(bx - 7, by + 6), (bx + 6, by - 7), (bx + 9, by - 5), (bx - 3, by + 8)], "hair"))
        return out
    if style == "bushy":
        out = []
        for i, (dx, dy, r) in enumerate([(-26, 4, 8), (-14, -2, 10), (0, -5, 11), (14, -4, 11),
                                         (27, 0, 10)]):
            out.append(ellipse(x + dx, y + dy, r + 2, r, "hair"))
        return out
    p0, c, p1, w0, w1 = styles[style]
    return [_band(p0, c, p1, w0, w1, taper_in=style != "round")]


def _band(p0, c, p1, w0, w1, taper_in=True):
    """A band along a quadratic curve from p0 to p1, w0 wide at p0 and w1 at p1, thinning at
    the ends unless `taper_in` is off."""
    upper, lower = [], []
    n = 8
    for i in range(n + 1):
        t = i / n
        px = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0]
        py = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1]
        tx = 2 * (1 - t) * (c[0] - p0[0]) + 2 * t * (p1[0] - c[0])
        ty = 2 * (1 - t) * (c[1] - p0[1]) + 2 * t * (p1[1] - c[1])
        ln = math.hypot(tx, ty)
        nx, ny = -ty / ln, tx / ln
        taper = math.sin(math.pi * min(t, 0.85) / 1.7) if taper_in else 1
        w = (w0 + (w1 - w0) * t) / 2 * (0.45 + 0.55 * taper)
        upper.append((px + nx * w, py + ny * w))
        lower.append((px - nx * w, py - ny * w))
    pts = upper + list(reversed(lower))
    return blob(pts, "hair")


# ---------------------------------------------------------------- noses

NOSE_X, NOSE_Y = 300, 338


def nose(style):
    x, y = NOSE_X, NOSE_Y
    col = {}
    if style == "button":
        shapes = [ellipse(x, y, 11, 8, "skin-shade")]
    elif style == "hook":
        shapes = [curve([(x + 2, y - 24), (x - 10, y + 2), (x - 4, y + 9), (x + 8, y + 6)], "line")]
    elif style == "nostrils":
        shapes = [ellipse(x - 8, y + 2, 4, 3, "skin-shade"), ellipse(x + 8, y + 2, 4, 3, "skin-shade"),
                  curve([(x - 14, y - 2), (x, y + 8), (x + 14, y - 2)], "line thin")]
    elif style == "u":
        shapes = [curve([(x - 10, y - 4), (x - 8, y + 6), (x, y + 9), (x + 8, y + 6), (x + 10, y - 4)],
                        "line")]
    elif style == "dot":
        shapes = [ellipse(x, y + 2, 5, 4, "line", fill="#3a2824", stroke_width="1")]
    elif style == "angle":
        shapes = [poly([(x + 1, y - 22), (x - 9, y + 6), (x + 6, y + 6)], "line", closed=False)]
    elif style == "triangle":
        shapes = [blob([(x, y - 14), (x + 12, y + 8), (x - 12, y + 8)], "skin-shade", corners=())]
    elif style == "round":
        shapes = [ellipse(x, y, 13, 11, "skin-shade"),
                  curve([(x - 15, y + 2), (x - 9, y + 11), (x, y + 12), (x + 9, y + 11), (x + 15, y + 2)],
                        "line thin")]
    elif style == "clown":
        shapes = [circle(x, y, 15, "accent line"), circle(x - 5, y - 5, 4, "shine")]
        col.update(accent="#e8473f", shine="#ffffff")
    elif style == "long":
        shapes = [curve([(x - 2, y - 34), (x - 6, y), (x - 12, y + 8), (x - 2, y + 12), (x + 8, y + 8)],
                        "line"),
                  ellipse(x - 6, y + 6, 6, 4, "skin-shade")]
    elif style == "wide":
        shapes = [curve([(x - 18, y), (x - 12, y + 9), (x - 4, y + 6), (x, y + 10), (x + 4, y + 6),
                         (x + 12, y + 9), (x + 18, y)], "line")]
    elif style == "pig":
        shapes = [ellipse(x, y, 14, 10, "skin-shade"), ellipse(x - 5, y, 2.5, 4, "line", fill="#3a2824",
                                                                  stroke_width="1"),
                  ellipse(x + 5, y, 2.5, 4, "line", fill="#3a2824", stroke_width="1")]
    elif style == "shine":
        shapes = [ellipse(x, y + 1, 16, 11, "skin-shade"), ellipse(x - 5, y - 3, 6, 3.5, "shine")]
        col.update(shine="#ffffff")
    elif style == "snub":
        shapes = [curve([(x - 12, y + 2), (x, y - 6), (x + 12, y + 2)], "line thin"),
                  ellipse(x - 5, y + 4, 3, 2.5, "line", fill="#3a2824", stroke_width="1"),
                  ellipse(x + 5, y + 4, 3, 2.5, "line", fill="#3a2824", stroke_width="1")]
    elif style == "roman":
        shapes = [curve([(x + 4, y - 40), (x + 1, y - 24), (x - 4, y - 14), (x - 8, y + 2), (x - 14, y + 8),
                         (x - 4, y + 12), (x + 6, y + 8)], "line"),
                  ellipse(x - 4, y + 4, 7, 5, "skin-shade")]
    elif style == "tiny":
        shapes = [curve([(x - 5, y + 2), (x, y + 6), (x + 5, y + 2)], "line", stroke_width="3.5")]
    elif style == "ball":
        shapes = [circle(x, y - 2, 11, "skin-shade"),
                  curve([(x - 9, y - 8), (x - 12, y + 2), (x - 6, y + 9), (x, y + 10), (x + 6, y + 9),
                         (x + 12, y + 2), (x + 9, y - 8)], "line thin"),
                  curve([(x - 18, y + 2), (x - 13, y + 8)], "line thin"),
                  curve([(x + 18, y + 2), (x + 13, y + 8)], "line thin")]
    else:
        raise ValueError(style)
    col.setdefault("line", None)
    # A translucent shade darkens any skin tone alike.
    col["skin-shade"] = ("#8a3f2a", 0.28)
    return shapes, col


# ---------------------------------------------------------------- mouths

MOUTH_X, MOUTH_Y = 300, 410


def mouth(style, lips=None):
    x, y = MOUTH_X, MOUTH_Y
    col = {"line": None, "mouth": "#7d2f35", "tongue": "#f07a7d", "teeth": "#ffffff"}
    if style == "smile":
        shapes = [curve([(x - 24, y - 6), (x, y + 10), (x + 24, y - 6)], "line", stroke_width="5")]
    elif style == "grin":
        shapes = [blob([(x - 28, y - 8), (x + 28, y - 8), (x + 18, y + 12), (x, y + 18), (x - 18, y + 12)],
                       "mouth line", corners=(0, 1)),
                  path([(x - 22, y - 8), (x + 22, y + 2)], "teeth",
                       f"M{x - 23} {y - 6}H{x + 23}L{x + 20} {y}H{x - 20}z")]
    elif style == "laugh":
        shapes = [blob([(x - 30, y - 10), (x + 30, y - 10), (x + 22, y + 14), (x, y + 24), (x - 22, y + 14)],
                       "mouth line", corners=(0, 1)),
                  blob([(x - 14, y + 16), (x, y + 8), (x + 14, y + 16), (x, y + 22)], "tongue")]
    elif style == "o":
        shapes = [ellipse(x, y + 2, 10, 12, "mouth line")]
    elif style == "cat":
        shapes = [curve([(x - 22, y - 4), (x - 11, y + 7), (x, y - 1), (x + 11, y + 7), (x + 22, y - 4)],
                        "line", stroke_width="5")]
    elif style == "smirk":
        shapes = [curve([(x - 18, y + 2), (x + 4, y + 6), (x + 22, y - 8)], "line", stroke_width="5")]
    elif style == "flat":
        shapes = [curve([(x - 16, y + 2), (x + 16, y + 2)], "line", stroke_width="5")]
    elif style == "tongue":
        shapes = [blob([(x - 9, y), (x + 9, y), (x + 9, y + 14), (x, y + 20), (x - 9, y + 14)], "tongue line",
                       corners=(0, 1)),
                  curve([(x - 24, y - 6), (x, y + 4), (x + 24, y - 6)], "line", stroke_width="5")]
    elif style == "sad":
        shapes = [curve([(x - 20, y + 8), (x, y - 4), (x + 20, y + 8)], "line", stroke_width="5")]
    elif style == "fang":
        shapes = [blob([(x - 24, y - 6), (x + 24, y - 6), (x + 14, y + 10), (x, y + 14), (x - 14, y + 10)],
                       "mouth line", corners=(0, 1)),
                  poly([(x + 6, y - 5), (x + 14, y - 5), (x + 10, y + 3)], "teeth")]
    elif style == "wow":
        shapes = [blob([(x - 14, y - 4), (x, y - 10), (x + 14, y - 4), (x + 12, y + 14), (x, y + 20),
                        (x - 12, y + 14)], "mouth line"),
                  ellipse(x, y + 12, 7, 4, "tongue")]
    elif style == "kiss":
        shapes = [curve([(x - 4, y - 10), (x + 6, y - 5), (x, y), (x + 7, y + 5), (x - 3, y + 10)], "line",
                        stroke_width="5")]
    elif style == "wobbly":
        shapes = [curve([(x - 22, y + 4), (x - 11, y - 2), (x, y + 4), (x + 11, y - 2), (x + 22, y + 4)],
                        "line", stroke_width="4.5")]
    elif style == "toothy":
        shapes = [blob([(x - 26, y - 6), (x + 26, y - 6), (x + 16, y + 12), (x - 16, y + 12)], "mouth line",
                       corners=(0, 1)),
                  path([(x - 8, y - 6), (x + 8, y + 4)], "teeth", f"M{x - 8} {y - 5}h16v8h-16z")]
    elif style == "open-smile":
        shapes = [blob([(x - 26, y - 6), (x + 26, y - 6), (x + 16, y + 14), (x, y + 20), (x - 16, y + 14)],
                       "mouth line", corners=(0, 1)),
                  path([(x - 20, y - 6), (x + 20, y)], "teeth", f"M{x - 21} {y - 4}H{x + 21}L{x + 18} {y + 1}H{x - 18}z"),
                  blob([(x - 10, y + 15), (x, y + 9), (x + 10, y + 15), (x, y + 19)], "tongue")]
    elif style == "braces":
        shapes = [blob([(x - 28, y - 8), (x + 28, y - 8), (x + 18, y + 12), (x, y + 16), (x - 18, y + 12)],
                       "mouth line", corners=(0, 1)),
                  path([(x - 23, y - 7), (x + 23, y + 6)], "teeth", f"M{x - 24} {y - 6}H{x + 24}L{x + 19} {y + 5}H{x - 19}z"),
                  path([(x - 22, y - 3), (x + 22, y + 1)], "metal", f"M{x - 22} {y - 2}H{x + 22}v3H{x - 22}z")]
        shapes += [rect(x + dx - 2.5, y - 3.5, 5, 5, "metal", r=1) for dx in (-15, -5, 5, 15)]
        col["metal"] = "#aab3bd"
    elif style == "whistle":
        shapes = [ellipse(x + 8, y, 7, 8, "mouth line"),
                  curve([(x - 18, y + 2), (x - 8, y - 2), (x, y)], "line", stroke_width="4.5")]
    elif style == "bite":
        shapes = [curve([(x - 24, y - 4), (x, y + 8), (x + 24, y - 4)], "line", stroke_width="5"),
                  path([(x - 10, y), (x + 10, y + 10)], "teeth line thin",
                       f"M{x - 9} {y + 2}h8v8h-8zM{x + 1} {y + 2}h8v8h-8z")]
    elif style == "big-grin":
        shapes = [blob([(x - 34, y - 12), (x + 34, y - 12), (x + 22, y + 12), (x, y + 20), (x - 22, y + 12)],
                       "teeth line", corners=(0, 1)),
                  curve([(x - 30, y - 2), (x, y + 4), (x + 30, y - 2)], "line thin")]
        shapes += [curve([(x + dx, y - 11), (x + dx, y + 14 - abs(dx) * 0.3)], "line thin")
                   for dx in (-16, 0, 16)]
    elif style == "zigzag":
        pts = [(x - 24, y + 2), (x - 16, y - 4), (x - 8, y + 4), (x, y - 4), (x + 8, y + 4), (x + 16, y - 4),
               (x + 24, y + 2)]
        shapes = [poly(pts, "line", closed=False, stroke_width="4.5")]
    elif style in ("lips-grin", "lips-kiss", "lips-smirk", "lips-wide"):
        col["lips"] = lips
        if style == "lips-grin":
            shapes = [blob([(x - 28, y - 6), (x - 12, y - 12), (x, y - 9), (x + 12, y - 12), (x + 28, y - 6),
                            (x + 14, y + 16), (x - 14, y + 16)], "lips line", corners=(0, 4)),
                      blob([(x - 21, y - 4), (x + 21, y - 4), (x + 10, y + 8), (x - 10, y + 8)], "teeth",
                           corners=(0, 1))]
        elif style == "lips-kiss":
            shapes = [blob([(x - 10, y - 2), (x - 5, y - 9), (x, y - 6), (x + 5, y - 9), (x + 10, y - 2),
                            (x + 7, y + 8), (x, y + 11), (x - 7, y + 8)], "lips line", corners=(0, 4)),
                      curve([(x - 7, y), (x, y + 2), (x + 7, y)], "line thin")]
        elif style == "lips-smirk":
            shapes = [blob([(x - 22, y + 2), (x - 8, y - 6), (x + 2, y - 4), (x + 12, y - 10), (x + 26, y - 10),
                            (x + 12, y + 10), (x - 8, y + 10)], "lips line", corners=(0, 4)),
                      curve([(x - 20, y + 2), (x + 2, y + 1), (x + 24, y - 9)], "line thin")]
        else:
            shapes = [blob([(x - 32, y - 6), (x - 14, y - 12), (x, y - 8), (x + 14, y - 12), (x + 32, y - 6),
                            (x + 16, y + 14), (x - 16, y + 14)], "lips line", corners=(0, 4)),
                      curve([(x - 30, y - 6), (x, y + 4), (x + 30, y - 6)], "line thin")]
    elif style in ("lips", "lips-smile", "lips-pout", "lips-open", "lips-small"):
        col["lips"] = lips
        if style == "lips":
            shapes = [blob([(x - 24, y), (x - 10, y - 10), (x, y - 6), (x + 10, y - 10), (x + 24, y),
                            (x + 10, y + 12), (x - 10, y + 12)], "lips line", corners=(0, 4)),
                      curve([(x - 22, y), (x, y + 2), (x + 22, y)], "line thin")]
        elif style == "lips-smile":
            shapes = [blob([(x - 26, y - 6), (x - 10, y - 10), (x, y - 7), (x + 10, y - 10), (x + 26, y - 6),
                            (x + 12, y + 12), (x - 12, y + 12)], "lips line", corners=(0, 4)),
                      curve([(x - 24, y - 6), (x, y + 3), (x + 24, y - 6)], "line thin")]
        elif style == "lips-pout":
            shapes = [blob([(x - 14, y), (x - 6, y - 8), (x, y - 5), (x + 6, y - 8), (x + 14, y),
                            (x + 6, y + 10), (x - 6, y + 10)], "lips line", corners=(0, 4)),
                      curve([(x - 12, y), (x + 12, y)], "line thin")]
        elif style == "lips-open":
            shapes = [blob([(x - 24, y - 4), (x - 10, y - 12), (x, y - 9), (x + 10, y - 12), (x + 24, y - 4),
                            (x + 12, y + 14), (x - 12, y + 14)], "lips line", corners=(0, 4)),
                      blob([(x - 17, y - 2), (x + 17, y - 2), (x + 8, y + 6), (x - 8, y + 6)], "mouth"),
                      path([(x - 14, y - 2), (x + 14, y + 1)], "teeth",
                           f"M{x - 14} {y - 2}H{x + 14}L{x + 12} {y + 1}H{x - 12}z")]
        else:
            shapes = [blob([(x - 11, y), (x - 5, y - 6), (x, y - 4), (x + 5, y - 6), (x + 11, y),
                            (x + 5, y + 7), (x - 5, y + 7)], "lips line thin", corners=(0, 4))]
    else:
        raise ValueError(style)
    used = {n for s in shapes for n in s.cls.split()}
    col = {k: v for k, v in col.items() if k in used}
    return shapes, col


# ---------------------------------------------------------------- cheeks

CHEEK_X, CHEEK_Y = 216, 334


def cheek(style, colour):
    x, y = CHEEK_X, CHEEK_Y
    col = {}
    if style == "blush":
        shapes = [ellipse(x, y, 24, 13, "blush")]
        col["blush"] = (colour, 0.55)
    elif style == "rosy":
        shapes = [circle(x, y, 16, "blush")]
        col["blush"] = (colour, 0.6)
    elif style == "lines":
        shapes = [ellipse(x, y, 24, 12, "blush")] + [
            curve([(x - 12 + i * 10, y + 6), (x - 6 + i * 10, y - 6)], "blush-line") for i in range(3)]
        col["blush"] = (colour, 0.45)
        col["blush-line"] = "#e0596e"
    elif style == "freckles":
        pts = [(-12, -4), (-2, -8), (8, -3), (-6, 4), (4, 5), (14, 3)]
        shapes = [circle(x + dx, y + dy - 6, 2.6, "skin-shade") for dx, dy in pts]
        col["skin-shade"] = ("#8a4a2a", 0.55)
    elif style == "heart":
        shapes = [heart_path(x - 4, y, 11, "accent line thin")]
        col["accent"] = colour
        col["line"] = None
    elif style == "star":
        shapes = [poly(star_points(x - 4, y, 13, 6), "accent line thin")]
        col["accent"] = colour
        col["line"] = None
    elif style == "swirl":
        pts = []
        d = []
        for i in range(36):
            a = i * 0.45
            r = 1 + i * 0.42
            px, py = x + r * math.cos(a), y + 0.7 * r * math.sin(a)
            pts.append((px, py))
            d.append(f"{'M' if i == 0 else 'L'}{fmt(px)} {fmt(py)}")
        shapes = [ellipse(x, y, 22, 13, "blush"), path(pts, "blush-line", "".join(d), fill="none")]
        col["blush"] = (colour, 0.4)
        col["blush-line"] = "#e0596e"
    elif style == "dots":
        shapes = [circle(x - 10, y, 5, "blush"), circle(x + 4, y - 4, 5, "blush"), circle(x + 2, y + 9, 4, "blush")]
        col["blush"] = (colour, 0.7)
    elif style == "plaster":
        shapes = [path([(x - 24, y - 16), (x + 24, y + 16)], "cloth line thin",
                       f"M{x - 20} {y - 14}l40 20a6 6 0 0 1-5 10l-40-20a6 6 0 0 1 5-10z"),
                  path([(x - 8, y - 8), (x + 8, y + 8)], "cloth-shade",
                       f"M{x - 4} {y - 8}l14 7-4 8-14-7z")]
        col.update({"cloth": "#f6d2a8", "cloth-shade": "#e8b27e", "line": None})
    elif style == "tear":
        shapes = [blob([(x + 16, y - 30), (x + 24, y - 12), (x + 16, y - 6), (x + 8, y - 12)], "accent line thin",
                       corners=(0,))]
        col["accent"] = colour
        col["line"] = None
    else:
        raise ValueError(style)
    return shapes, col
