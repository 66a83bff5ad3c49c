"""Colours of the part set.

A face chooses one colour per colour role (skin, hair, eyes, ...); the editor lays the chosen
swatch over every part of the role's layers by restyling the role's classes. The parts are
drawn in each role's default swatch, so a face without choices is coherent as it is.

Each swatch is a dict from class to colour; the first class of a role is its main colour, the
one a swatch shows and a saved face stores.
"""

import colorsys

LINE = "#3a2824"


def _rgb(c):
    return tuple(int(c[i:i + 2], 16) / 255 for i in (1, 3, 5))


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(v * 255))):02x}" for v in rgb)


def shade(c, dl=-0.08, ds=0.04):
    """The colour a little darker (HLS lightness moved by dl, saturation by ds)."""
    h, l, s = colorsys.rgb_to_hls(*_rgb(c))
    return _hex(colorsys.hls_to_rgb(h, max(0.0, min(1.0, l + dl)), max(0.0, min(1.0, s + ds))))


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


# ---------------------------------------------------------------- skin, light to deep

SKIN_TONES = [
    ("porcelain", "#ffe4d4", "#f2c6b0"),
    ("fair", "#fad3b5", "#ebb493"),
    ("light", "#f5c8a4", "#e3aa84"),
    ("peach", "#f1bf95", "#dda078"),
    ("tan", "#dea476", "#c6875a"),
    ("olive", "#c99160", "#ad7648"),
    ("caramel", "#b67e52", "#9a6640"),
    ("brown", "#a66e46", "#8b5834"),
    ("chestnut", "#8d5a3b", "#744830"),
    ("umber", "#7d4e32", "#663e26"),
    ("mahogany", "#6b4029", "#55311f"),
    ("deep", "#5a3624", "#46291b"),
]
SKIN = {n: {"skin": c, "skin-shade": s} for n, c, s in SKIN_TONES}

# ---------------------------------------------------------------- hair: natural, then bold

_HAIR = [
    ("black", "#2b2327", "#19131a", "#5a4c5a"),
    ("soft black", "#3b3130", "#261e1e", "#6a5a57"),
    ("espresso", "#4a2f24", "#321e18", "#7a5545"),
    ("dark brown", "#5e3b27", "#432819", "#8d6447"),
    ("brown", "#7a4a2d", "#5a331e", "#a8734c"),
    ("light brown", "#9b6a42", "#7a4f2d", "#c8976a"),
    ("chestnut", "#a2572c", "#7b3e1d", "#cf8552"),
    ("auburn", "#8e3424", "#6c2418", "#c4644e"),
    ("red", "#c2432b", "#93301c", "#e8775a"),
    ("copper", "#cf6a2c", "#a8501c", "#ef9a5e"),
    ("ginger", "#e28b3b", "#bb6a25", "#f6b574"),
    ("strawberry", "#e3a878", "#c4865a", "#f7cfa8"),
    ("dark blond", "#c4985a", "#a17a40", "#e3c28c"),
    ("blond", "#efc669", "#cfa043", "#fbe3a2"),
    ("platinum", "#f2e6c4", "#d5c497", "#fffaea"),
    ("grey", "#a9a6ab", "#85818a", "#d6d4d8"),
    ("white", "#ecebe7", "#c6c3bd", "#ffffff"),
    ("pink", "#f38db4", "#d66893", "#ffc0d8"),
    ("magenta", "#c94f9a", "#a3377a", "#ec8cc4"),
    ("lavender", "#a98ce3", "#8568c4", "#d2c0f7"),
    ("blue", "#5ea6ea", "#3f83c7", "#9ccdf7"),
    ("teal", "#2f9c9a", "#1f7a78", "#6fcfcb"),
    ("mint", "#6ccfae", "#46ae8c", "#a8ead4"),
]
HAIR = {n: {"hair": c, "hair-shade": s, "hair-shine": h} for n, c, s, h in _HAIR}

# ---------------------------------------------------------------- eyes (iris)

_IRIS = [
    ("dark", "#3b2a25"), ("brown", "#7a4a2a"), ("chestnut", "#94562e"), ("hazel", "#9a7432"),
    ("amber", "#d08d2c"), ("honey", "#c9a040"), ("olive", "#7a8a3a"), ("green", "#4f9c62"),
    ("emerald", "#2f8f5a"), ("teal", "#2f9ea0"), ("blue", "#4a8fd8"), ("sky", "#7db8e8"),
    ("navy", "#35508f"), ("grey", "#8b9aa8"), ("violet", "#8d6bd8"), ("pink", "#e0679a"),
    ("red", "#c8413f"), ("gold", "#e2b33c"),
]
IRIS = {n: {"iris": c} for n, c in _IRIS}

# ---------------------------------------------------------------- lips

_LIPS = [
    ("nude", "#cf8f7c"), ("rose", "#e07f8c"), ("pink", "#ef8fb0"), ("peach", "#f3a08a"),
    ("coral", "#f08a72"), ("orange", "#ec7045"), ("red", "#d8404f"), ("cherry", "#b8243c"),
    ("berry", "#a8385e"), ("wine", "#7e2a3e"), ("plum", "#8e3d62"), ("mauve", "#b27a8e"),
    ("fuchsia", "#d93f8f"), ("violet", "#8a56b8"), ("brick", "#a9503f"), ("brown", "#8a5546"),
    ("mocha", "#6b4438"),
]
LIPS = {n: {"lips": c} for n, c in _LIPS}

# ---------------------------------------------------------------- cloth (clothes and hats)

_CLOTH = [
    ("white", "#f7f4ef", "#dcd6cc"), ("cream", "#f4e6c9", "#dcc9a5"), ("grey", "#8f949c", "#73787f"),
    ("black", "#33313a", "#211f27"), ("navy", "#34466e", "#26344f"), ("denim", "#5d7fb8", "#476598"),
    ("sky", "#7cc0ee", "#5aa2d4"), ("teal", "#3fa7a5", "#2e8886"), ("mint", "#9fdcc4", "#7ac2a6"),
    ("green", "#5fb277", "#46925d"), ("olive", "#8a8a4a", "#6f6f36"), ("mustard", "#f0b944", "#cf9528"),
    ("orange", "#f28a3c", "#d56f25"), ("coral", "#f27d6d", "#d66254"), ("red", "#e4574c", "#bf4037"),
    ("maroon", "#93384a", "#742a39"), ("pink", "#f59ab8", "#dd7b9c"), ("lilac", "#b59ce6", "#957cca"),
    ("purple", "#7a55b8", "#5f3f98"), ("brown", "#a06a45", "#815234"),
]
CLOTH = {n: {"cloth": c, "cloth-shade": s} for n, c, s in _CLOTH}

# ---------------------------------------------------------------- glasses frames

_FRAME = [
    ("black", "#2b2327"), ("espresso", "#3a2824"), ("charcoal", "#33313a"), ("tortoise", "#7a4a2a"),
    ("gold", "#c9a24a"), ("silver", "#b9bcc4"), ("rose gold", "#d9a08e"), ("white", "#f2efe9"),
    ("red", "#e4574c"), ("coral", "#f28a72"), ("pink", "#f2668b"), ("rose", "#f38db4"),
    ("purple", "#a98ce3"), ("navy", "#34466e"), ("blue", "#4a8fd8"), ("teal", "#3fa7a5"),
    ("green", "#5fb277"), ("yellow", "#f5c544"),
]
FRAME = {n: {"metal": c, "metal-line": c} for n, c in _FRAME}

# ---------------------------------------------------------------- cheeks

_BLUSH = [
    ("pink", "#f58a9a"), ("rose", "#f4778a"), ("raspberry", "#e45f7a"), ("coral", "#f7a36b"),
    ("peach", "#f8b08f"), ("red", "#e8473f"), ("berry", "#d0507a"), ("magenta", "#e65fb0"),
    ("lilac", "#d98fe0"), ("lavender", "#b59ce6"), ("apricot", "#f5b971"), ("salmon", "#f08878"),
    ("mauve", "#c98a9e"), ("plum", "#a55a8a"), ("orange", "#f28a3c"), ("brick", "#c0604a"),
]
BLUSH = {n: {"blush": c, "accent": c} for n, c in _BLUSH}

# ---------------------------------------------------------------- backgrounds

_BG = [
    ("sky", "#cfe8fb", "#b5d9f5", "#ffffff"),
    ("blush", "#ffe0e8", "#ffc9d7", "#ffffff"),
    ("mint leaf", "#e4f5d8", "#cdebbb", "#ffffff"),
    ("butter", "#fff1c9", "#ffe39a", "#ffffff"),
    ("lilac", "#e9e0fb", "#d6c8f6", "#ffffff"),
    ("apricot", "#ffe2cc", "#ffcca8", "#ffffff"),
    ("aqua", "#d6f3f1", "#b5e7e3", "#ffffff"),
    ("paper", "#f7f3ec", "#ebe3d6", "#e7b8a6"),
    ("peach", "#ffd6d1", "#fcb9b1", "#fff4c4"),
    ("lemon", "#fbf3a6", "#f4e27a", "#ffffff"),
    ("sage", "#dbe6cf", "#c3d4b2", "#f5f9ef"),
    ("rose", "#f7b9c6", "#f09aad", "#ffe6ec"),
    ("coral", "#ffbfa8", "#ffa385", "#fff0e6"),
    ("sea", "#9fd6e0", "#7fc2d0", "#e6f7fa"),
    ("violet", "#c9b6f0", "#b39ce6", "#f2ecff"),
    ("mint", "#bfeadb", "#9edcc6", "#effcf7"),
    ("grey", "#e2e2e6", "#cfcfd6", "#ffffff"),
    ("night", "#2f3a63", "#26304f", "#f6e7a8"),
    ("plum", "#5b3a6b", "#4a2f58", "#f2c8e6"),
    ("forest", "#2f5a4a", "#264a3c", "#d8f0c0"),
]
BG = {n: {"bg": c, "bg-shade": s, "bg-accent": a} for n, c, s, a in _BG}

# ---------------------------------------------------------------- roles

# (role, classes, layers, the role it follows, palette, default swatch). A role that follows
# another takes that role's colour until the face chooses its own; it offers the same swatches.
ROLES = [
    ("skin", ["skin", "skin-shade"], ["Face", "Ear", "Body"], None, SKIN, "fair"),
    ("hair", ["hair", "hair-shade", "hair-shine"], ["F.Hair", "B.Hair"], None, HAIR, "espresso"),
    ("brow", ["hair", "hair-shade", "hair-shine"], ["E.Brow"], "hair", HAIR, "espresso"),
    ("beard", ["hair", "hair-shade", "hair-shine"], ["Beard"], "hair", HAIR, "espresso"),
    ("eyes", ["iris"], ["Eye"], None, IRIS, "brown"),
    ("lips", ["lips"], ["Mouth"], None, LIPS, "rose"),
    ("cloth", ["cloth", "cloth-shade"], ["Clothes"], None, CLOTH, "sky"),
    ("hat", ["cloth", "cloth-shade"], ["Hat"], None, CLOTH, "red"),
    ("glasses", ["metal", "metal-line"], ["Glasses"], None, FRAME, "black"),
    ("blush", ["blush", "accent"], ["Blush"], None, BLUSH, "pink"),
    ("bg", ["bg", "bg-shade", "bg-accent"], ["Bg"], None, BG, "sky"),
]
ROLE_BY_NAME = {r[0]: r for r in ROLES}
# Roles whose colour every part of their layers shares, so that a face without choices is
# coherent: one skin, one hair colour.
UNIFORM = {"skin", "hair", "brow", "beard"}


def swatch(role, name):
    return ROLE_BY_NAME[role][4][name]


def default(role):
    r = ROLE_BY_NAME[role]
    return r[4][r[5]]
