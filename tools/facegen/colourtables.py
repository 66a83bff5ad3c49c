"""Writes the colour tables "facecolorrole" (the roles and the layers whose parts take them) and
"facecolor" (every role's swatches, in the order the editor offers them)."""

import os

import palette as P


def write(out, layer_numbers):
    lines = ["编号\t角色\t类\t层\t跟随",
             "_ID\t_Role\t_Classes\t_Layers\t_Follow"]
    for i, (role, classes, layers, follow, _pal, _default) in enumerate(P.ROLES, 1):
        nums = " ".join(str(layer_numbers[l]) for l in layers)
        lines.append(f"{i}\t{role}\t{' '.join(classes)}\t{nums}\t{follow or ''}")
    with open(os.path.join(out, "assets/cfg/facecolorrole.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")

    lines = ["编号\t角色\t名称\t颜色",
             "_ID\t_Role\t_Name\t_Colors"]
    n = 0
    for role, classes, _layers, follow, pal, _default in P.ROLES:
        if follow:
            continue  # a following role offers the swatches of the role it follows
        for name, sw in pal.items():
            n += 1
            cols = " ".join(f"{c}:{sw[c]}" for c in classes)
            lines.append(f"{n}\t{role}\t{name}\t{cols}")
    with open(os.path.join(out, "assets/cfg/facecolor.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
