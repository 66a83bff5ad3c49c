"""Backgrounds: flat pastel fields with a light pattern, drawn over the whole drawing area."""

import math
import random

from svg import rect, circle, ellipse, poly, path, blob, star_points, heart_path, fmt, AREA


def background(style, colours):
    bg, shade, accent = colours
    col = {"bg": bg, "bg-shade": shade, "bg-accent": accent}
    s = [rect(0, 0, AREA, AREA, "bg")]
    rnd = random.Random(style)
    if style == "spot":
        s.append(circle(300, 300, 230, "bg-shade"))
        s.append(circle(300, 300, 150, "bg-accent", opacity=".35"))
    elif style == "dots":
        for row in range(7):
            for c in range(7):
                x = 40 + c * 88 + (44 if row % 2 else 0)
                s.append(circle(x, 30 + row * 90, 13, "bg-shade"))
    elif style == "stripes":
        for i in range(-6, 8):
            x = i * 100
            s.append(poly([(x, 0), (x + 50, 0), (x + 50 + AREA, AREA), (x + AREA, AREA)], "bg-shade"))
    elif style == "stars":
        for _ in range(18):
            x, y = rnd.uniform(20, 580), rnd.uniform(20, 580)
            r = rnd.uniform(10, 22)
            s.append(poly(star_points(x, y, r, r * 0.45, rot=rnd.uniform(-110, -70)), "bg-accent"))
        for _ in range(16):
            s.append(circle(rnd.uniform(10, 590), rnd.uniform(10, 590), rnd.uniform(3, 6), "bg-shade"))
    elif style == "hearts":
        for row in range(5):
            for c in range(5):
                x = 60 + c * 120 + (60 if row % 2 else 0)
                y = 60 + row * 120
                s.append(heart_path(x, y, 16, "bg-shade"))
    elif style == "clouds":
        for cx, cy, k in ((110, 110, 1.0), (470, 80, 0.8), (520, 330, 1.1), (80, 420, 0.9), (300, 560, 1.2)):
            for dx, dy, r in ((-40, 10, 30), (0, -6, 40), (42, 8, 30), (0, 18, 30)):
                s.append(circle(cx + dx * k, cy + dy * k, r * k, "bg-accent"))
    elif style == "rays":
        for i in range(16):
            a0 = math.radians(i * 22.5)
            a1 = math.radians(i * 22.5 + 11.25)
            s.append(poly([(300, 300), (300 + 600 * math.cos(a0), 300 + 600 * math.sin(a0)),
                           (300 + 600 * math.cos(a1), 300 + 600 * math.sin(a1))], "bg-shade"))
        s.append(circle(300, 300, 120, "bg-accent", opacity=".4"))
    elif style == "checker":
        for row in range(6):
            for c in range(6):
                if (row + c) % 2 == 0:
                    s.append(rect(c * 100, row * 100, 100, 100, "bg-shade"))
    elif style == "waves":
        for i in range(7):
            y = 40 + i * 90
            d = f"M0 {y}" + "".join(f"q37.5 -24 75 0t75 0" for _ in range(4)) + f"v40" + \
                "".join(f"q-37.5 24 -75 0t-75 0" for _ in range(4)) + "z"
            s.append(path([(0, y - 24), (600, y + 64)], "bg-shade", d))
    elif style == "confetti":
        for _ in range(40):
            x, y = rnd.uniform(0, 600), rnd.uniform(0, 600)
            a = rnd.uniform(0, 180)
            cls = rnd.choice(["bg-shade", "bg-accent", "accent"])
            s.append(rect(x - 9, y - 4, 18, 8, cls, r=4, transform=f"rotate({fmt(a)} {fmt(x)} {fmt(y)})"))
        col["accent"] = "#f59ab8" if bg != "#ffe0e8" else "#7cc0ee"
    else:
        raise ValueError(style)
    used = {n for sh in s for n in sh.cls.split()}
    return s, {k: v for k, v in col.items() if k in used}
