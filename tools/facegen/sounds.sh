#!/usr/bin/env bash
# Synthesises the app's short sound clips into assets/sounds/ as small mono OGG files.
# Needs sox with its OGG format (Debian: sox libsox-fmt-all). The clips are committed; builds
# never run this script.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/assets/sounds"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

rate=44100

# note NAME SECONDS FREQ [GAIN]: a soft bell tone (sine with a quieter octave) that decays.
note() {
    local file="$tmp/$1.wav" len="$2" freq="$3" gain="${4:-0.5}"
    sox -n -r $rate -c 1 "$tmp/a.wav" synth "$len" sine "$freq" fade q 0.004 "$len" "$(echo "$len * 0.9" | bc -l)"
    sox -n -r $rate -c 1 "$tmp/b.wav" synth "$len" sine "$(echo "$freq * 2" | bc -l)" fade q 0.002 "$len" "$(echo "$len * 0.95" | bc -l)"
    sox -m -v 0.8 "$tmp/a.wav" -v 0.25 "$tmp/b.wav" "$file" vol "$gain"
}

# chain OUT SPACING NOTE...: notes started SPACING seconds apart, overlapping as they ring.
chain() {
    local name="$1" spacing="$2"
    shift 2
    local inputs=() i=0
    for n in "$@"; do
        sox "$tmp/$n.wav" "$tmp/d$i.wav" pad "$(echo "$spacing * $i" | bc -l)" 0
        inputs+=("$tmp/d$i.wav")
        i=$((i + 1))
    done
    if [ ${#inputs[@]} -eq 1 ]; then
        cp "${inputs[0]}" "$tmp/$name.wav"
    else
        sox -m "${inputs[@]}" "$tmp/$name.wav"
    fi
}

encode() {
    # Normalise to a gentle peak, add a little room, encode small.
    sox "$tmp/$1.wav" -C 3 "$out/$2.ogg" pad 0 0.15 reverb 20 50 40 norm -4 rate 22050
}

# A click is a soft, short pop: a quick downward sweep.
sox -n -r $rate -c 1 "$tmp/click.wav" synth 0.07 sine 1100-420 fade q 0.002 0.07 0.055 vol 0.7
encode click "通用点击（界面）"

# Start: two rising notes.
note s1 0.25 659.25
note s2 0.45 987.77
chain start 0.11 s1 s2
encode start "通用-开始"

# Saved: a bright major arpeggio that rings out.
note c6 0.9 1046.5 0.45
note e6 0.8 1318.5 0.45
note g6 0.9 1568.0 0.45
note c7 1.0 2093.0 0.35
chain save 0.09 c6 e6 g6 c7
encode save "保存成功"

# New part: a quick sparkling run upwards.
note g5 0.3 783.99 0.4
note b5 0.3 987.77 0.4
note d6 0.3 1174.7 0.4
note g6b 0.6 1568.0 0.45
chain got 0.06 g5 b5 d6 g6b
encode got "获得素材"

# Coins: the classic two-step ding.
note k1 0.12 1318.5 0.5
note k2 0.5 1975.5 0.5
chain coin 0.08 k1 k2
encode coin "通用-金币"

# Gift: a small fanfare.
note f1 0.3 523.25
note f2 0.3 659.25
note f3 0.3 783.99
note f4 1.0 1046.5
note f5 1.0 1318.5 0.35
chain gift 0.12 f1 f2 f3 f4 f5
encode gift "通用-礼包奖励1"

# Achievement: a warm chord with a sparkle on top.
note a1 1.2 523.25 0.4
note a2 1.2 659.25 0.4
note a3 1.2 783.99 0.4
note a4 0.8 2093.0 0.25
note a5 0.8 2637.0 0.25
chain chord 0.0 a1 a2 a3
chain sparkle 0.08 a4 a5
sox "$tmp/sparkle.wav" "$tmp/sparkle2.wav" pad 0.25 0
sox -m "$tmp/chord.wav" "$tmp/sparkle2.wav" "$tmp/ach.wav"
encode ach "成就"

ls -l "$out"
