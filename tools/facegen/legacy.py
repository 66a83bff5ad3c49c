"""The part names that faces were saved with before colours were chosen apart from shapes.

legacy_parts.tsv lists every part of that library: name, layer, sex, the style it was drawn in
and its colours by class. Each name either lives on (a part of the same shape in the same
colours) or becomes an alias: the part of that shape now, and the colours that make it look as
it did. The editor reads the aliases from the table "facealias".
"""

import os

import palette as P

HERE = os.path.dirname(os.path.abspath(__file__))
FEMALE, MALE, BOTH = 0, 1, 2


class Old:
    def __init__(self, line):
        name, layer, sex, tag, colours = (line.rstrip("\n").split("\t") + [""])[:5]
        self.name, self.layer, self.sex, self.tag = name, layer, int(sex), tag
        self.colours = dict(kv.split("=", 1) for kv in colours.split())
        self.style = None

    @property
    def number(self):
        return int(self.name.rsplit("_", 1)[1])


def load():
    with open(os.path.join(HERE, "legacy_parts.tsv"), encoding="utf-8") as f:
        rows = [Old(line) for line in f if line.strip()]
    female_eye = 0
    for r in rows:
        r.style = _style(r)
        if r.layer == "Eye" and r.sex == FEMALE:
            # The old female almond eyes alternated with and without a cat-eye wing.
            if r.style == "almond" and female_eye % 2 == 0:
                r.style = "liner"
            female_eye += 1
    return rows


def _style(r):
    if r.layer in ("Mouth", "Blush", "Glasses", "Hat"):
        return r.tag
    if r.layer == "Nose":
        return r.tag.replace("-rosy", "")
    if r.layer == "Body":
        build = r.tag.rsplit("-", 1)[0]
        return {"0": "regular", "1": "broad", "-1": "narrow"}[build]
    head, _, rest = r.tag.partition("-")
    if r.layer == "Ear" and head == "hoop":
        return "hoop" if int(rest) % 2 else "stud"
    return head


def role_of(layer):
    for role in P.ROLES:
        if layer in role[2]:
            return role
    return None


def role_colour(layer, colours):
    """The main colour a part's colours give its layer's role, or None."""
    role = role_of(layer)
    if role is None:
        return None
    for cls in role[1]:
        if cls in colours:
            c = colours[cls]
            c = c[0] if isinstance(c, tuple) else c
            if cls != role[1][0]:
                # Drawn in a secondary class only (back hair in its shade): the swatch it is from.
                for sw in role[4].values():
                    if sw.get(cls) == c:
                        return sw[role[1][0]]
            return c
    if layer == "Glasses":
        return P.LINE  # frames drawn with the outline colour
    return None
