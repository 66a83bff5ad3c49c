"""Writes the pictures and components of the task window, the achievement tip, the achievement
grid and its badges: NewNumo (TaskWnd, TaskRow, TaskClaimBtn, TaskGoToBtn, TipWnd, task_*,
tip_*, coin_pill), OtherSystem (ChengjiuWnd, ChengjiuBadge, chengjiu_shelf) and PkgNumo_2 (one
badge per achievement of the "Task" table, named like it, and "locked").

Run it from anywhere: python3 tools/taskart/generate.py
"""
import json, math, os
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "UI")
INK = "#3A2E5C"; SOFT = "#7A6E99"

def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)

def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>'

def sparkle(x, y, r, colour, op=0.9):
    k = r * 0.18
    return (f'<path d="M{x},{y-r} Q{x+k},{y-k} {x+r},{y} Q{x+k},{y+k} {x},{y+r} Q{x-k},{y+k} {x-r},{y} '
            f'Q{x-k},{y-k} {x},{y-r} Z" fill="{colour}" opacity="{op}"/>')

def heart(x, y, s, colour, op=0.8):
    return (f'<path d="M{x},{y+s*0.55} C{x-s*0.8},{y} {x-s*0.35},{y-s*0.55} {x},{y-s*0.12} '
            f'C{x+s*0.35},{y-s*0.55} {x+s*0.8},{y} {x},{y+s*0.55} Z" fill="{colour}" opacity="{op}"/>')

# ---------------------------------------------------------------- NewNumo pictures
W, H = 670, 1130
card = (f'<rect x="6" y="22" width="{W-12}" height="{H-22}" rx="64" fill="#2A1F4D" opacity="0.18"/>'
        f'<rect x="0" y="0" width="{W}" height="{H-20}" rx="64" fill="#FFFFFF"/>'
        f'<rect x="0" y="0" width="{W}" height="150" rx="64" fill="#FFF1D6"/>'
        f'<rect x="0" y="80" width="{W}" height="70" fill="#FFF1D6"/>'
        f'<path d="M0,144 Q167,170 335,144 T{W},144 L{W},184 L0,184 Z" fill="#FFFFFF"/>'
        + sparkle(250, 46, 11, "#FFC23D") + sparkle(424, 40, 8, "#FFC23D") + heart(470, 92, 18, "#FF8FAB")
        + heart(205, 98, 16, "#9FC7FF", 0.9) + sparkle(610, 200, 7, "#FFC23D", 0.6))
write(f"{ROOT}/NewNumo/task_card.svg", svg(W, H, card))

row = ('<rect x="2" y="8" width="596" height="132" rx="34" fill="#E9E0F7"/>'
       '<rect x="0" y="0" width="600" height="132" rx="34" fill="#FFFAF3" stroke="#F1E6FF" stroke-width="3"/>'
       '<rect x="18" y="14" width="10" height="104" rx="5" fill="#FFD7E2"/>')
write(f"{ROOT}/NewNumo/task_row.svg", svg(600, 140, row))

pill = ('<rect x="0" y="6" width="190" height="64" rx="32" fill="#E8D9B6"/>'
        '<rect x="0" y="0" width="190" height="64" rx="32" fill="#FFFFFF" stroke="#F3DFA8" stroke-width="3"/>')
write(f"{ROOT}/NewNumo/coin_pill.svg", svg(190, 70, pill))

banner = ('<rect x="6" y="16" width="628" height="144" rx="72" fill="#2A1F4D" opacity="0.22"/>'
          '<rect x="0" y="0" width="640" height="150" rx="75" fill="#FFFFFF"/>'
          '<rect x="8" y="8" width="624" height="134" rx="67" fill="none" stroke="#FFE3EC" stroke-width="6"/>'
          + sparkle(560, 38, 10, "#FFC23D") + sparkle(600, 80, 7, "#FFC23D", 0.7) + heart(585, 118, 14, "#FF8FAB"))
write(f"{ROOT}/NewNumo/tip_banner.svg", svg(640, 160, banner))

# Level badges of the tip: a rosette with ribbons, one colour per level.
LEVELS = [("#B8C4E0", "#8E9BBE"), ("#F2B07E", "#D9875A"), ("#D5DAE6", "#A7AFC2"), ("#FFD25C", "#F0A91E"),
          ("#8FE0BF", "#4FBF93"), ("#9CCBFF", "#5F9FEA"), ("#C7B2FF", "#9577F0"), ("#FFA6BE", "#F0708F"),
          ("#FF9E86", "#EE6A4D"), ("#B69BFF", "#7E5CF0")]

def star(cx, cy, r, colour, op=1.0):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{colour}" opacity="{op}" stroke-linejoin="round"/>'

def rosette(fill, edge, level):
    teeth = []
    for i in range(24):
        a = i * math.pi / 12
        r = 46 if i % 2 == 0 else 40
        teeth.append(f"{60 + r * math.cos(a):.1f},{52 + r * math.sin(a):.1f}")
    body = (f'<path d="M36,78 L24,118 L40,110 L48,124 L58,86 Z" fill="{edge}"/>'
            f'<path d="M84,78 L96,118 L80,110 L72,124 L62,86 Z" fill="{edge}"/>'
            f'<polygon points="{" ".join(teeth)}" fill="{edge}"/>'
            f'<circle cx="60" cy="52" r="36" fill="{fill}" stroke="#FFFFFF" stroke-width="4"/>'
            + star(60, 53, 21, "#FFFFFF", 0.95))
    if level == 9:
        body += '<path d="M38,14 L48,26 L60,8 L72,26 L82,14 L78,34 L42,34 Z" fill="#FFC23D" stroke="#E89A00" stroke-width="2"/>'
    return svg(120, 128, body)

for i, (fill, edge) in enumerate(LEVELS):
    write(f"{ROOT}/NewNumo/tip_lv{i}.svg", rosette(fill, edge, i))

rank = ('<circle cx="60" cy="60" r="50" fill="#DDF4EA" stroke="#FFFFFF" stroke-width="4"/>'
        '<path d="M40,36 L80,36 L78,62 Q60,84 42,62 Z" fill="#FFC23D" stroke="#E89A00" stroke-width="3"/>'
        '<path d="M40,42 Q26,42 28,54 Q30,64 44,64" fill="none" stroke="#E89A00" stroke-width="4"/>'
        '<path d="M80,42 Q94,42 92,54 Q90,64 76,64" fill="none" stroke="#E89A00" stroke-width="4"/>'
        '<rect x="54" y="74" width="12" height="12" fill="#E89A00"/><rect x="42" y="86" width="36" height="10" rx="4" fill="#E89A00"/>'
        '<path d="M60,42 L70,54 L63,54 L63,64 L57,64 L57,54 L50,54 Z" fill="#FFFFFF"/>')
write(f"{ROOT}/NewNumo/tip_rank.svg", svg(120, 128, rank))

# ---------------------------------------------------------------- PkgNumo_2: achievement badges
BADGES = {
    "常来常往": ("#FFE0CF", "#FF9E7A", "house"),
    "分享达人": ("#FFE3EC", "#FF7FA2", "share"),
    "再来一局": ("#DDEEFF", "#5F9FEA", "again"),
    "金币收藏家": ("#FFF1C7", "#F0A91E", "coins"),
    "每日打卡": ("#DDF4EA", "#45B98B", "calendar"),
    "时光旅人": ("#E7E0FF", "#8B6CF0", "clock"),
    "视频达人": ("#FFE6DA", "#F27A5A", "play"),
    "任务能手": ("#E2F3FF", "#3F9BD9", "check"),
    "locked": ("#EEEAF4", "#B9B2C9", "lock"),
}

def glyph(kind, c):
    if kind == "house":
        return (f'<path d="M48,82 L48,116 L112,116 L112,82" fill="#FFFFFF" stroke="{c}" stroke-width="7" stroke-linejoin="round"/>'
                f'<path d="M38,88 L80,50 L122,88" fill="none" stroke="{c}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<rect x="70" y="92" width="20" height="24" rx="4" fill="{c}"/>' + heart(80, 76, 12, "#FF8FAB", 1))
    if kind == "share":
        return (f'<path d="M60,80 L100,58 M60,80 L100,104" stroke="{c}" stroke-width="7" stroke-linecap="round"/>'
                f'<circle cx="58" cy="80" r="15" fill="{c}"/><circle cx="102" cy="56" r="15" fill="{c}"/><circle cx="102" cy="104" r="15" fill="{c}"/>')
    if kind == "again":
        return (f'<path d="M110,80 A30,30 0 1 1 98,56" fill="none" stroke="{c}" stroke-width="10" stroke-linecap="round"/>'
                f'<path d="M92,40 L112,54 L90,66 Z" fill="{c}" stroke="{c}" stroke-width="4" stroke-linejoin="round"/>'
                + star(80, 82, 12, c))
    if kind == "coins":
        out = ""
        for i, (x, y) in enumerate([(66, 102), (94, 102), (80, 80)]):
            out += (f'<ellipse cx="{x}" cy="{y+5}" rx="20" ry="20" fill="#D98A0B"/>'
                    f'<circle cx="{x}" cy="{y}" r="20" fill="#FFD25C" stroke="#C97A06" stroke-width="3"/>'
                    + star(x, y, 9, "#FFF8DD"))
        return out
    if kind == "calendar":
        return (f'<rect x="46" y="50" width="68" height="64" rx="12" fill="#FFFFFF" stroke="{c}" stroke-width="6"/>'
                f'<rect x="46" y="50" width="68" height="18" rx="9" fill="{c}"/>'
                f'<path d="M60,42 L60,56 M100,42 L100,56" stroke="{c}" stroke-width="6" stroke-linecap="round"/>'
                f'<path d="M62,90 L76,102 L98,78" fill="none" stroke="{c}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
    if kind == "clock":
        return (f'<circle cx="80" cy="82" r="34" fill="#FFFFFF" stroke="{c}" stroke-width="7"/>'
                f'<path d="M80,62 L80,84 L96,94" fill="none" stroke="{c}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<circle cx="80" cy="84" r="5" fill="{c}"/>' + sparkle(112, 52, 9, "#FFC23D", 1))
    if kind == "play":
        return (f'<rect x="42" y="54" width="76" height="56" rx="14" fill="{c}"/>'
                f'<path d="M72,68 L94,82 L72,96 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>'
                + heart(112, 52, 14, "#FF8FAB", 1))
    if kind == "check":
        return (f'<rect x="50" y="46" width="60" height="74" rx="10" fill="#FFFFFF" stroke="{c}" stroke-width="6"/>'
                f'<rect x="66" y="40" width="28" height="14" rx="6" fill="{c}"/>'
                f'<path d="M60,74 L66,80 L76,68 M60,100 L66,106 L76,94" fill="none" stroke="{c}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<path d="M84,75 L100,75 M84,101 L100,101" stroke="{c}" stroke-width="5" stroke-linecap="round"/>')
    if kind == "lock":
        return (f'<path d="M64,74 L64,62 A16,16 0 0 1 96,62 L96,74" fill="none" stroke="{c}" stroke-width="8"/>'
                f'<rect x="54" y="72" width="52" height="42" rx="10" fill="{c}"/>'
                f'<circle cx="80" cy="90" r="6" fill="#FFFFFF"/><rect x="77" y="92" width="6" height="12" rx="3" fill="#FFFFFF"/>')
    raise ValueError(kind)

def badge(fill, edge, kind):
    scallops = []
    for i in range(28):
        a = i * math.pi / 14
        r = 74 if i % 2 == 0 else 69
        scallops.append(f"{80 + r * math.cos(a):.1f},{80 + r * math.sin(a):.1f}")
    body = (f'<circle cx="80" cy="86" r="72" fill="#2A1F4D" opacity="0.12"/>'
            f'<polygon points="{" ".join(scallops)}" fill="{edge}" stroke="{edge}" stroke-width="4" stroke-linejoin="round"/>'
            f'<circle cx="80" cy="80" r="60" fill="{fill}" stroke="#FFFFFF" stroke-width="5"/>'
            f'<path d="M36,62 Q44,32 80,26" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.7"/>'
            + glyph(kind, edge))
    return svg(160, 160, body)

for name, (fill, edge, kind) in BADGES.items():
    write(f"{ROOT}/PkgNumo_2/{name}.svg", badge(fill, edge, kind))
# A package of pictures only still needs its package.json.
write(f"{ROOT}/PkgNumo_2/package.json", "{}\n")

# ---------------------------------------------------------------- components
def dump(path, obj):
    write(path, json.dumps(obj, ensure_ascii=False, indent=1) + "\n")

def text(name, xy, size, value, fontSize, color=INK, align="center", font="DOSIS-BOLD", **extra):
    d = {"kind": "text", "name": name, "xy": xy, "size": size, "text": value, "font": font, "fontSize": fontSize,
         "color": color, "align": align, "valign": "middle", "shrink": True}
    d.update(extra)
    return d

def fade_scale_transitions(panel):
    return [
        {"name": "up_in", "tracks": [
            {"target": "dim", "property": "alpha", "keys": [{"time": 0, "value": 0, "ease": "quadOut"}, {"time": 0.2, "value": 1}]},
            {"target": panel, "property": "alpha", "keys": [{"time": 0, "value": 0, "ease": "quadOut"}, {"time": 0.14, "value": 1}]},
            {"target": panel, "property": "scale", "keys": [{"time": 0, "value": [0.8, 0.8], "ease": "backOut"}, {"time": 0.34, "value": [1, 1]}]}]},
        {"name": "down_out", "tracks": [
            {"target": "dim", "property": "alpha", "keys": [{"time": 0, "value": 1, "ease": "quadIn"}, {"time": 0.2, "value": 0}]},
            {"target": panel, "property": "alpha", "keys": [{"time": 0, "value": 1, "ease": "quadIn"}, {"time": 0.18, "value": 0}]},
            {"target": panel, "property": "scale", "keys": [{"time": 0, "value": [1, 1], "ease": "quadIn"}, {"time": 0.18, "value": [0.88, 0.88]}]}]},
    ]

def row_button(bg, down, stroke):
    return {"kind": "button", "size": [150, 72], "pivot": [0.5, 0.5],
            "controllers": [{"name": "button", "pages": ["up", "down"]}],
            "children": [
                {"kind": "image", "name": "bg", "url": f"ui://UtilsPkg/{bg}", "size": [150, 72], "pages": {"button": {"visible": ["up"]}}},
                {"kind": "image", "name": "bgDown", "url": f"ui://UtilsPkg/{down}", "size": [150, 72], "pages": {"button": {"visible": ["down"]}}},
                text("title", [8, 0], [134, 66], "", 32, "#FFFFFF", strokeColor=stroke, strokeWidth=2,
                     pages={"button": {"xy": {"down": [8, 5]}}})]}

dump(f"{ROOT}/NewNumo/components/TaskClaimBtn.json", row_button("btn_pink_s", "btn_pink_s_down", "#D94A70"))
dump(f"{ROOT}/NewNumo/components/TaskGoToBtn.json", row_button("btn_blue_s", "btn_blue_s_down", "#3C7FD6"))

task_row = {
    "size": [600, 140],
    "pivot": [0.5, 0.5],
    "children": [
        {"kind": "image", "name": "bg", "url": "ui://NewNumo/task_row", "size": [600, 140]},
        text("desc", [44, 14], [380, 58], "", 30, INK, "left"),
        {"kind": "progress", "name": "bar", "xy": [44, 80], "size": [246, 34], "max": 1, "value": 0,
         "titleType": "valueAndMax", "children": [
             {"kind": "shape", "name": "track", "shape": "roundRect", "size": [246, 34], "fill": "#EFE8F8", "radius": 17},
             {"kind": "shape", "name": "bar", "shape": "roundRect", "size": [246, 34], "fill": "#FF9BB5", "radius": 17},
             text("title", [0, 0], [246, 34], "", 22, INK)]},
        {"kind": "image", "name": "icon", "url": "ui://NewNumo/js_jinb", "xy": [300, 76], "size": [42, 42]},
        text("coinLab", [346, 76], [86, 42], "x0", 28, "#E08A00", "left", strokeColor="#FFFFFF", strokeWidth=2),
        {"kind": "button", "name": "_ClaimBtn", "url": "ui://NewNumo/TaskClaimBtn", "xy": [432, 34], "title": "领取"},
        {"kind": "button", "name": "_GoToBtn", "url": "ui://NewNumo/TaskGoToBtn", "xy": [432, 34], "title": "前往"},
    ],
    "transitions": [{"name": "Hidden", "tracks": [
        {"target": "", "property": "alpha", "keys": [{"time": 0, "value": 1, "ease": "quadIn"}, {"time": 0.3, "value": 0}]},
        {"target": "", "property": "scale", "keys": [{"time": 0, "value": [1, 1], "ease": "backIn"}, {"time": 0.3, "value": [0.86, 0.86]}]}]}],
}
dump(f"{ROOT}/NewNumo/components/TaskRow.json", task_row)

CX, CY = 40, 240
task_wnd = {
    "size": [750, 1624],
    "children": [
        {"kind": "shape", "name": "dim", "size": [750, 1624], "fill": "#2A1F4D99"},
        {"kind": "component", "name": "_BtmPanel", "size": [750, 1624], "pivot": [0.5, 0.5], "opaque": False,
         "children": [
             {"kind": "shape", "name": "_Blank", "size": [750, 1624], "fill": "#00000000"},
             {"kind": "image", "name": "card", "url": "ui://NewNumo/task_card", "xy": [CX, CY], "size": [670, 1130]},
             text("title", [CX + 185, CY + 28], [300, 84], "任务！", 54, INK, font="DOSIS-EXTRABOLD"),
             {"kind": "button", "name": "_CloseBtn", "xy": [CX + 566, CY - 24], "size": [84, 84], "children": [
                 {"kind": "image", "name": "bg", "url": "ui://OtherSystem/share_close"}]},
         ]},
        {"kind": "list", "name": "_List", "xy": [CX + 35, CY + 178], "size": [600, 884], "item": "ui://NewNumo/TaskRow",
         "lineGap": 14, "virtual": True, "selection": "none"},
        {"kind": "button", "name": "_CoinBtn", "xy": [CX + 26, CY + 40], "size": [190, 70], "children": [
            {"kind": "image", "name": "bg", "url": "ui://NewNumo/coin_pill", "size": [190, 70]},
            {"kind": "image", "name": "icon", "url": "ui://NewNumo/js_jinb", "xy": [6, 2], "size": [60, 60], "pivot": [0.5, 0.5]},
            text("title", [70, 0], [108, 64], "0", 32, INK)]},
    ],
    "transitions": fade_scale_transitions("_BtmPanel"),
}
# The coin button belongs to the panel's motion too.
for t in task_wnd["transitions"]:
    for track in list(t["tracks"]):
        if track["target"] == "_BtmPanel" and track["property"] == "alpha":
            t["tracks"].append(dict(track, target="_CoinBtn"))
            t["tracks"].append(dict(track, target="_List"))
dump(f"{ROOT}/NewNumo/components/TaskWnd.json", task_wnd)

tip_wnd = {
    "size": [750, 1624],
    "opaque": False,
    "children": [
        {"kind": "button", "name": "tips", "xy": [55, -200], "size": [640, 160], "touchable": False,
         "controllers": [{"name": "Model", "pages": ["achievement", "rank"]},
                         {"name": "lv", "pages": [str(i) for i in range(10)]}],
         "children": [
             {"kind": "image", "name": "bg", "url": "ui://NewNumo/tip_banner", "size": [640, 160]},
             {"kind": "loader", "name": "badge", "xy": [26, 12], "size": [120, 128], "url": "ui://NewNumo/tip_lv0",
              "pages": {"lv": {"icon": {str(i): f"ui://NewNumo/tip_lv{i}" for i in range(10)}},
                        "Model": {"visible": ["achievement"]}}},
             {"kind": "image", "name": "rankIcon", "xy": [26, 12], "size": [120, 128], "url": "ui://NewNumo/tip_rank",
              "pages": {"Model": {"visible": ["rank"]}}},
             text("caption", [168, 18], [300, 44], "达成成就！", 26, SOFT, "left",
                  pages={"Model": {"text": {"rank": "排名上升！"}}}),
             text("title", [168, 58], [290, 70], "", 40, INK, "left", font="DOSIS-EXTRABOLD"),
             {"kind": "shape", "name": "lvPill", "shape": "roundRect", "xy": [466, 56], "size": [144, 48], "fill": "#FF8FAB",
              "radius": 24, "pages": {"Model": {"visible": ["achievement"]}}},
             text("_LvLab", [474, 56], [128, 48], "Lv.1", 28, "#FFFFFF", localise=False, pages={"Model": {"visible": ["achievement"]}}),
         ]},
    ],
    "transitions": [{"name": "show", "tracks": [
        {"target": "tips", "property": "xy", "keys": [
            {"time": 0, "value": [55, -200], "ease": "backOut"}, {"time": 0.45, "value": [55, 80]},
            {"time": 2.3, "value": [55, 80], "ease": "quadIn"}, {"time": 2.65, "value": [55, -200]}]},
        {"target": "tips", "property": "alpha", "keys": [
            {"time": 0, "value": 0}, {"time": 0.2, "value": 1}, {"time": 2.45, "value": 1}, {"time": 2.65, "value": 0}]}]}],
}
dump(f"{ROOT}/NewNumo/components/TipWnd.json", tip_wnd)

badge_cell = {
    "kind": "button", "size": [200, 236], "pivot": [0.5, 0.5], "icon": "ui://PkgNumo_2/locked",
    "controllers": [{"name": "Model", "pages": ["plain", "level"]}],
    "children": [
        {"kind": "loader", "name": "icon", "xy": [20, 0], "size": [160, 160]},
        {"kind": "shape", "name": "lvPill", "shape": "roundRect", "xy": [118, 118], "size": [76, 40], "fill": "#FF8FAB",
         "radius": 20, "pages": {"Model": {"visible": ["level"]}}},
        text("_LvLab", [118, 118], [76, 40], "lv.1", 24, "#FFFFFF", localise=False, pages={"Model": {"visible": ["level"]}}),
        text("title", [-15, 166], [230, 64], "敬请期待", 28, INK, wrap=True),
    ],
}
dump(f"{ROOT}/OtherSystem/components/ChengjiuBadge.json", badge_cell)

panel_children = []
# Thirteen badges in rows of 3, 2, 3, 2, 3, the short rows between the long ones.
index = 0
y = 0
for count in (3, 2, 3, 2, 3):
    xs = [25, 275, 525] if count == 3 else [150, 400]
    for x in xs:
        panel_children.append({"kind": "button", "name": str(index), "url": "ui://OtherSystem/ChengjiuBadge",
                               "xy": [x, y], "grayed": True})
        index += 1
    y += 236
chengjiu = {
    "size": [750, 1624],
    "children": [
        {"kind": "image", "name": "bg", "url": "ui://UtilsPkg/bg_main", "size": [750, 1624]},
        text("title", [175, 70], [400, 90], "成就！", 56, INK, font="DOSIS-EXTRABOLD"),
        {"kind": "button", "name": "_ExitBtn", "xy": [40, 65], "size": [100, 100], "children": [
            {"kind": "image", "name": "bg", "url": "ui://Game/save_back"}]},
        {"kind": "image", "name": "shelf", "url": "ui://OtherSystem/chengjiu_shelf", "xy": [20, 200], "size": [710, 1300]},
        {"kind": "component", "name": "Panel", "xy": [0, 250], "size": [750, 1180], "opaque": False,
         "children": panel_children},
    ],
    "transitions": [
        {"name": "up_in", "tracks": [
            {"target": "", "property": "alpha", "keys": [{"time": 0, "value": 0, "ease": "quadOut"}, {"time": 0.2, "value": 1}]},
            {"target": "Panel", "property": "scale", "keys": [{"time": 0, "value": [0.9, 0.9], "ease": "backOut"}, {"time": 0.35, "value": [1, 1]}]}]},
        {"name": "down_out", "tracks": [
            {"target": "", "property": "alpha", "keys": [{"time": 0, "value": 1, "ease": "quadIn"}, {"time": 0.2, "value": 0}]}]},
    ],
}
dump(f"{ROOT}/OtherSystem/components/ChengjiuWnd.json", chengjiu)

shelf = ('<rect x="4" y="20" width="702" height="1280" rx="60" fill="#2A1F4D" opacity="0.10"/>'
         '<rect x="0" y="0" width="710" height="1280" rx="60" fill="#FFFFFF" fill-opacity="0.78" stroke="#FFFFFF" stroke-width="4"/>'
         + sparkle(60, 60, 12, "#FFC23D") + sparkle(650, 1210, 10, "#FFC23D", 0.7) + heart(660, 70, 16, "#FF8FAB")
         + heart(52, 1220, 14, "#9FC7FF", 0.9))
write(f"{ROOT}/OtherSystem/chengjiu_shelf.svg", svg(710, 1300, shelf))
