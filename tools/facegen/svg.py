"""Small vector toolkit for the face part generator.

Every part is drawn in the coordinates of the editor's 600 x 600 drawing area, so that a
part's picture needs no other transform than the window (viewBox) that the placement rules
give it. Shapes carry colour-role classes; the colours live in one <style> block per file.
"""

import math

AREA = 600
MID = AREA / 2

# Roles whose colour is a stroke; every other role is a fill. Stroke roles never set a fill,
# so an element can combine a fill role with "line" ("skin line").
STROKE_ROLES = {"line", "hair-shine", "cloth-line", "blush-line", "metal-line"}
ROLES = {
    "skin", "skin-shade", "hair", "hair-shade", "hair-shine", "iris", "pupil", "sclera", "shine",
    "lips", "mouth", "tongue", "teeth", "cloth", "cloth-shade", "cloth-accent", "cloth-line",
    "blush", "blush-line", "metal", "metal-line", "lens", "bg", "bg-shade", "bg-accent", "accent", "line",
    "tile", "ghost",
}
LINE_COLOUR = "#3a2824"
LINE_WIDTH = 4


def fmt(v):
    """Shortest text for a coordinate: one decimal at most."""
    r = round(v, 1)
    if r == int(r):
        return str(int(r))
    return f"{r:.1f}"


class Box:
    def __init__(self):
        self.x0 = self.y0 = math.inf
        self.x1 = self.y1 = -math.inf

    def add(self, x, y, pad=0.0):
        self.x0 = min(self.x0, x - pad)
        self.y0 = min(self.y0, y - pad)
        self.x1 = max(self.x1, x + pad)
        self.y1 = max(self.y1, y + pad)

    def merge(self, other):
        if other.empty():
            return
        self.add(other.x0, other.y0)
        self.add(other.x1, other.y1)

    def empty(self):
        return self.x0 == math.inf

    @property
    def w(self):
        return self.x1 - self.x0

    @property
    def h(self):
        return self.y1 - self.y0

    @property
    def cx(self):
        return (self.x0 + self.x1) / 2

    @property
    def cy(self):
        return (self.y0 + self.y1) / 2


class Shape:
    """One SVG element with its role classes and the box it covers."""

    def __init__(self, tag, attrs, cls, box):
        self.tag = tag
        self.attrs = attrs
        self.cls = cls
        self.box = box

    def with_attrs(self, **attrs):
        """The shape with more attributes (names with "_" written with "-")."""
        self.attrs.update({k.replace("_", "-"): v for k, v in attrs.items()})
        return self

    def xml(self):
        parts = [f"<{self.tag}"]
        if self.cls:
            parts.append(f' class="{self.cls}"')
        for k, v in self.attrs.items():
            parts.append(f' {k}="{v}"')
        parts.append("/>")
        return "".join(parts)


def _stroke_pad(cls, attrs):
    names = cls.split()
    if any(n in STROKE_ROLES for n in names):
        w = float(attrs.get("stroke-width", LINE_WIDTH if "thin" not in names else 2.5))
        if "hair-shine" in names:
            w = 7
        if "metal-line" in names:
            w = 6
        return w / 2 + 0.5
    return 0.5


def _check_roles(cls):
    names = cls.split()
    assert any(n in ROLES for n in names), f"shape without a colour role: {cls!r}"


def path(d_points, cls, d, **attrs):
    """A path from its data `d`; d_points are the points (controls included) that bound it."""
    _check_roles(cls)
    attrs = {k.replace("_", "-"): v for k, v in attrs.items()}
    b = Box()
    pad = _stroke_pad(cls, attrs)
    for x, y in d_points:
        b.add(x, y, pad)
    a = {"d": d}
    a.update(attrs)
    return Shape("path", a, cls, b)


def _smooth(cls):
    """Classes of an outline without corners: its joins meet at straight angles, where a round
    join looks like any other but costs far more to stroke."""
    names = cls.split()
    return cls + " smooth" if any(n in STROKE_ROLES for n in names) else cls


def ellipse(cx, cy, rx, ry, cls, **attrs):
    _check_roles(cls)
    cls = _smooth(cls)
    attrs = {k.replace("_", "-"): v for k, v in attrs.items()}
    b = Box()
    pad = _stroke_pad(cls, attrs)
    b.add(cx - rx, cy - ry, pad)
    b.add(cx + rx, cy + ry, pad)
    if "transform" in attrs:
        r = max(rx, ry)
        b = Box()
        b.add(cx - r, cy - r, pad)
        b.add(cx + r, cy + r, pad)
    if rx == ry and "transform" not in attrs:
        a = {"cx": fmt(cx), "cy": fmt(cy), "r": fmt(rx)}
        a.update(attrs)
        return Shape("circle", a, cls, b)
    a = {"cx": fmt(cx), "cy": fmt(cy), "rx": fmt(rx), "ry": fmt(ry)}
    a.update(attrs)
    return Shape("ellipse", a, cls, b)


def circle(cx, cy, r, cls, **attrs):
    return ellipse(cx, cy, r, r, cls, **attrs)


def rect(x, y, w, h, cls, r=0, **attrs):
    _check_roles(cls)
    attrs = {k.replace("_", "-"): v for k, v in attrs.items()}
    b = Box()
    pad = _stroke_pad(cls, attrs)
    b.add(x, y, pad)
    b.add(x + w, y + h, pad)
    a = {"x": fmt(x), "y": fmt(y), "width": fmt(w), "height": fmt(h)}
    if r:
        a["rx"] = fmt(r)
    a.update(attrs)
    return Shape("rect", a, cls, b)


def _spline(pts, closed, corners=()):
    """Catmull-Rom through the points as cubic Bezier data; a point whose index is in
    `corners` gets no tangent, so the outline turns sharply there. Also returns points sampled
    along the curve, which bound it."""
    n = len(pts)
    ctrl = []

    def tangent(i):
        if i in corners:
            return (0.0, 0.0)
        if closed:
            p0, p2 = pts[(i - 1) % n], pts[(i + 1) % n]
        else:
            if i == 0 or i == n - 1:
                # The ends of an open line bend like a parabola rather than starting straight.
                p0, p2 = (pts[0], pts[1]) if i == 0 else (pts[-2], pts[-1])
                return ((p2[0] - p0[0]) / 3, (p2[1] - p0[1]) / 3)
            p0 = pts[i - 1]
            p2 = pts[i + 1]
        return ((p2[0] - p0[0]) / 6, (p2[1] - p0[1]) / 6)

    d = [f"M{fmt(pts[0][0])} {fmt(pts[0][1])}"]
    segs = n if closed else n - 1
    for i in range(segs):
        a, b = pts[i], pts[(i + 1) % n]
        ta, tb = tangent(i), tangent((i + 1) % n)
        c1 = (a[0] + ta[0], a[1] + ta[1])
        c2 = (b[0] - tb[0], b[1] - tb[1])
        for k in range(1, 9):
            t = k / 8
            u = 1 - t
            ctrl.append((u ** 3 * a[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * b[0],
                         u ** 3 * a[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * b[1]))
        d.append(f"C{fmt(c1[0])} {fmt(c1[1])} {fmt(c2[0])} {fmt(c2[1])} {fmt(b[0])} {fmt(b[1])}")
    if closed:
        d.append("Z")
    return "".join(d), list(pts) + ctrl


def blob(pts, cls, corners=(), **attrs):
    """A closed smooth shape through the points."""
    d, bound = _spline(pts, True, corners)
    return path(bound, cls if corners else _smooth(cls), d, **attrs)


def curve(pts, cls, corners=(), **attrs):
    """An open smooth line through the points (no fill); three points make one even arc."""
    if len(pts) == 3 and not corners:
        (x0, y0), (x1, y1), (x2, y2) = pts
        cx, cy = 2 * x1 - (x0 + x2) / 2, 2 * y1 - (y0 + y2) / 2
        d = f"M{fmt(x0)} {fmt(y0)}Q{fmt(cx)} {fmt(cy)} {fmt(x2)} {fmt(y2)}"
        bound = [(x0, y0), (x1, y1), (x2, y2), ((x0 + cx) / 2, (y0 + cy) / 2), ((x2 + cx) / 2, (y2 + cy) / 2)]
        attrs.setdefault("fill", "none")
        return path(bound, _smooth(cls), d, **attrs)
    d, bound = _spline(pts, False, corners)
    attrs.setdefault("fill", "none")
    return path(bound, cls if corners else _smooth(cls), d, **attrs)


def poly(pts, cls, closed=True, **attrs):
    d = "M" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + ("Z" if closed else "")
    if not closed:
        attrs.setdefault("fill", "none")
    return path(pts, cls, d, **attrs)


def mirror_x(p):
    return (AREA - p[0], p[1])


def sym(right_half, cx=MID):
    """Closed outline from the right half listed from top centre to bottom centre (x as
    offsets from the centre line): right side down, then the left side back up."""
    right = [(cx + x, y) for x, y in right_half]
    left = [(2 * cx - x, y) for x, y in reversed(right[1:-1])]
    return right + left


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_path(cx, cy, s, cls, **attrs):
    """A heart of width about 2s centred at (cx, cy)."""
    pts = [(cx, cy - 0.35 * s), (cx + 0.5 * s, cy - 1.05 * s), (cx + 1.25 * s, cy - 0.6 * s),
           (cx + 1.0 * s, cy + 0.2 * s), (cx, cy + 0.95 * s), (cx - 1.0 * s, cy + 0.2 * s),
           (cx - 1.25 * s, cy - 0.6 * s), (cx - 0.5 * s, cy - 1.05 * s)]
    return blob(pts, cls, corners=(0, 4), **attrs)


def translate(shapes, dx, dy):
    """Shapes wrapped in a group moved by (dx, dy)."""
    return Group(shapes, f"translate({fmt(dx)} {fmt(dy)})", dx, dy)


class Group:
    def __init__(self, shapes, transform, dx=0, dy=0):
        self.shapes = shapes
        self.transform = transform
        self.box = Box()
        for s in shapes:
            if not s.box.empty():
                self.box.add(s.box.x0 + dx, s.box.y0 + dy)
                self.box.add(s.box.x1 + dx, s.box.y1 + dy)
        self.cls = " ".join(s.cls for s in shapes)

    def xml(self):
        return f'<g transform="{self.transform}">' + "".join(s.xml() for s in self.shapes) + "</g>"


def css(colours):
    """The style block for the roles used, with each role's colour."""
    rules = []
    for role in sorted(colours, key=lambda r: (r in STROKE_ROLES, r)):
        c = colours[role]
        if role == "line":
            rules.append(f".line{{stroke:{c};stroke-width:{LINE_WIDTH}px;stroke-linecap:round;"
                         "stroke-linejoin:round}")
        elif role == "metal-line":
            rules.append(f".metal-line{{stroke:{c};stroke-width:6px;stroke-linecap:round;stroke-linejoin:round}}")
        elif role == "hair-shine":
            rules.append(f".hair-shine{{stroke:{c};stroke-width:7px;stroke-linecap:round;stroke-opacity:.55}}")
        elif role in STROKE_ROLES:
            rules.append(f".{role}{{stroke:{c};stroke-width:3px;stroke-linecap:round}}")
        elif role in ("blush", "lens", "skin-shade-soft"):
            col, op = c if isinstance(c, tuple) else (c, 0.6)
            rules.append(f".{role}{{fill:{col};fill-opacity:{op}}}")
        elif isinstance(c, tuple):
            rules.append(f".{role}{{fill:{c[0]};fill-opacity:{c[1]}}}")
        else:
            rules.append(f".{role}{{fill:{c}}}")
    rules.append(".thin{stroke-width:2.5px}")
    rules.append(".smooth{stroke-linejoin:miter}")
    return "<style>" + "".join(rules) + "</style>"


def used_roles(shapes):
    roles = set()
    for s in shapes:
        for n in s.cls.split():
            if n in ROLES:
                roles.add(n)
    return roles
