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
        s.append(circle(300, 300, 150, "bg-accent", fill_opacity=".35"))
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
        s.append(circle(300, 300, 120, "bg-accent", fill_opacity=".4"))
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
    elif style == "grid":
        for i in range(1, 10):
            s.append(rect(i * 60 - 3, 0, 6, AREA, "bg-shade"))
            s.append(rect(0, i * 60 - 3, AREA, 6, "bg-shade"))
        for i in range(1, 10, 3):
            for k in range(1, 10, 3):
                s.append(circle(i * 60, k * 60, 9, "bg-accent"))
    elif style == "bubbles":
        for _ in range(26):
            x, y, r = rnd.uniform(0, 600), rnd.uniform(0, 600), rnd.uniform(10, 46)
            s.append(circle(x, y, r, rnd.choice(["bg-shade", "bg-accent"]), fill_opacity=".7"))
    elif style == "zigzag":
        for row in range(8):
            y = 20 + row * 80
            pts = [(x * 50 - 25, y + (0 if x % 2 else 26)) for x in range(0, 14)]
            band = pts + [(px, py + 22) for px, py in reversed(pts)]
            s.append(poly(band, "bg-shade"))
    elif style == "triangles":
        for row in range(7):
            for c in range(8):
                x = c * 90 - (45 if row % 2 else 0)
                y = row * 92 + 20
                s.append(poly([(x, y + 60), (x + 34, y), (x + 68, y + 60)], "bg-shade" if (row + c) % 3 else "bg-accent"))
    elif style == "leaves":
        for _ in range(22):
            x, y, a = rnd.uniform(0, 600), rnd.uniform(0, 600), rnd.uniform(0, 180)
            s.append(ellipse(x, y, 26, 11, "bg-shade", transform=f"rotate({fmt(a)} {fmt(x)} {fmt(y)})"))
        for _ in range(10):
            x, y, a = rnd.uniform(0, 600), rnd.uniform(0, 600), rnd.uniform(0, 180)
            s.append(ellipse(x, y, 18, 8, "bg-accent", transform=f"rotate({fmt(a)} {fmt(x)} {fmt(y)})"))
    elif style == "plaid":
        for i in range(4):
            s.append(rect(i * 160 + 40, 0, 60, AREA, "bg-shade", fill_opacity=".6"))
            s.append(rect(0, i * 160 + 40, AREA, 60, "bg-shade", fill_opacity=".6"))
        for i in range(4):
            s.append(rect(i * 160 + 130, 0, 5, AREA, "bg-accent"))
            s.append(rect(0, i * 160 + 130, AREA, 5, "bg-accent"))
    elif style == "scallops":
        for row in range(10):
            for c in range(9):
                x = c * 72 + (36 if row % 2 else 0)
                y = row * 64 + 10
                s.append(path([(x - 36, y), (x + 36, y + 36)], "bg-shade" if row % 2 else "bg-accent",
                              f"M{fmt(x - 32)} {y}a32 32 0 0 0 64 0z"))
    elif style == "hexagons":
        r = 40
        for row in range(9):
            for c in range(9):
                cx = c * r * 1.5
                cy = row * r * math.sqrt(3) + (r * math.sqrt(3) / 2 if c % 2 else 0)
                pts = [(cx + (r - 5) * math.cos(math.radians(a)), cy + (r - 5) * math.sin(math.radians(a)))
                       for a in range(0, 360, 60)]
                s.append(poly(pts, "bg-shade" if (row * 7 + c * 3) % 5 else "bg-accent"))
    elif style == "sparkles":
        for _ in range(18):
            x, y, r = rnd.uniform(20, 580), rnd.uniform(20, 580), rnd.uniform(10, 22)
            s.append(poly(star_points(x, y, r, r * 0.28, n=4, rot=-90), "bg-accent"))
        for _ in range(30):
            s.append(circle(rnd.uniform(0, 600), rnd.uniform(0, 600), rnd.uniform(2, 4), "bg-shade"))
    elif style == "rainbow":
        for i, r in enumerate((430, 370, 310, 250)):
            s.append(circle(300, 640, r, "bg-shade" if i % 2 == 0 else "bg-accent"))
        s.append(circle(300, 640, 190, "bg"))
        for cx, cy in ((120, 130), (470, 90)):
            for dx, dy, r in ((-30, 8, 24), (0, -6, 32), (32, 6, 24)):
                s.append(circle(cx + dx, cy + dy, r, "bg-accent"))
    else:
        raise ValueError(style)
    used = {n for sh in s for n in sh.cls.split()}
    return s, {k: v for k, v in col.items() if k in used}
