"""Colours of the part set: skin tones, hair, eyes, lips, cloth and backgrounds."""

LINE = "#3a2824"

# (name, skin, skin-shade), light to deep.
SKIN = [
    ("porcelain", "#ffe4d4", "#f2c6b0"),
    ("fair", "#fad3b5", "#ebb493"),
    ("peach", "#f1bf95", "#dda078"),
    ("tan", "#dea476", "#c6875a"),
    ("olive", "#c99160", "#ad7648"),
    ("brown", "#a66e46", "#8b5834"),
    ("umber", "#7d4e32", "#663e26"),
    ("deep", "#5a3624", "#46291b"),
]
DEFAULT_SKIN = 1

# (name, hair, hair-shade, hair-shine)
HAIR = {
    "black": ("#2b2327", "#19131a", "#5a4c5a"),
    "espresso": ("#4a2f24", "#321e18", "#7a5545"),
    "brown": ("#7a4a2d", "#5a331e", "#a8734c"),
    "chestnut": ("#a2572c", "#7b3e1d", "#cf8552"),
    "red": ("#c2432b", "#93301c", "#e8775a"),
    "ginger": ("#e28b3b", "#bb6a25", "#f6b574"),
    "blond": ("#efc669", "#cfa043", "#fbe3a2"),
    "platinum": ("#f2e6c4", "#d5c497", "#fffaea"),
    "grey": ("#a9a6ab", "#85818a", "#d6d4d8"),
    "white": ("#ecebe7", "#c6c3bd", "#ffffff"),
    "pink": ("#f38db4", "#d66893", "#ffc0d8"),
    "lavender": ("#a98ce3", "#8568c4", "#d2c0f7"),
    "blue": ("#5ea6ea", "#3f83c7", "#9ccdf7"),
    "mint": ("#6ccfae", "#46ae8c", "#a8ead4"),
}

IRIS = {
    "brown": "#7a4a2a",
    "dark": "#3b2a25",
    "hazel": "#9a7432",
    "green": "#4f9c62",
    "blue": "#4a8fd8",
    "grey": "#8b9aa8",
    "amber": "#d08d2c",
    "violet": "#8d6bd8",
    "teal": "#2f9ea0",
    "pink": "#e0679a",
}

LIPS = {
    "rose": "#e07f8c",
    "coral": "#f08a72",
    "red": "#d8404f",
    "berry": "#a8385e",
    "nude": "#cf8f7c",
    "plum": "#8e3d62",
}

CLOTH = {
    "white": ("#f7f4ef", "#dcd6cc"),
    "navy": ("#34466e", "#26344f"),
    "sky": ("#7cc0ee", "#5aa2d4"),
    "red": ("#e4574c", "#bf4037"),
    "mustard": ("#f0b944", "#cf9528"),
    "green": ("#5fb277", "#46925d"),
    "pink": ("#f59ab8", "#dd7b9c"),
    "lilac": ("#b59ce6", "#957cca"),
    "grey": ("#8f949c", "#73787f"),
    "black": ("#33313a", "#211f27"),
    "teal": ("#3fa7a5", "#2e8886"),
    "orange": ("#f28a3c", "#d56f25"),
    "denim": ("#5d7fb8", "#476598"),
    "cream": ("#f4e6c9", "#dcc9a5"),
    "maroon": ("#93384a", "#742a39"),
    "mint": ("#9fdcc4", "#7ac2a6"),
}

BG = [
    ("#cfe8fb", "#b5d9f5", "#ffffff"),  # sky
    ("#ffe0e8", "#ffc9d7", "#ffffff"),  # blush
    ("#e4f5d8", "#cdebbb", "#ffffff"),  # mint leaf
    ("#fff1c9", "#ffe39a", "#ffffff"),  # butter
    ("#e9e0fb", "#d6c8f6", "#ffffff"),  # lilac
    ("#ffe2cc", "#ffcca8", "#ffffff"),  # apricot
    ("#d6f3f1", "#b5e7e3", "#ffffff"),  # aqua
    ("#2f3a63", "#26304f", "#f6e7a8"),  # night
    ("#f7f3ec", "#ebe3d6", "#e7b8a6"),  # paper
    ("#ffd6d1", "#fcb9b1", "#fff4c4"),  # peach sunset
]
