#!/usr/bin/env bash
# The monster workshop end to end: open it from the title menu, drag a part onto the
# body and move it, throw another into the bin, step between monsters with the keys and
# the arrows, build on and clear another monster, leave, quit; the monsters file holds
# exactly the parts left on the monsters, they come back on the next run, and the
# workshop's tune played while it was open.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/activity_lib.sh"

e2e_private_game
SAVE=$HOME/Documents/zibbermon.dat
BODY=150x150+370+150   # inside both monsters' bodies, clear of the pointer below
# The top of the stage, above every body, where nothing but the background is drawn.
workshop_shown() { e2e_shows 200x60+260+0 "$E2E_DATA/gfx/zibberback.bmp"; }

# e2e_drag_part X1 Y1 X2 Y2 AREA: takes what lies at (X1, Y1), carries it to (X2, Y2)
# until AREA of the screen has changed, and lets go there.
e2e_drag_part() {
  local before
  before=$(e2e_shot)
  e2e_drag "$1" "$2" "$3" "$4" "the part to follow the pointer" e2e_changed_from "$before" "$5"
}

# After a part is let go, the bin sinks back out of sight; once it has, the game has seen
# the release, so the pointer may move on without dragging the part along. (The corner
# looked at lies above and left of where a part is thrown, clear of the pointer.)
let_go() { e2e_wait_for "the bin to sink again" e2e_shows 20x20+575+420 "$E2E_DATA/gfx/zibberback.bmp"; }

tap_right() { xdotool keydown Right; e2e_frames 12; xdotool keyup Right; }
tap_left() { xdotool keydown Left; e2e_frames 12; xdotool keyup Left; }

# kit_grab INI PART: "X Y DX DY W H": a point of the part's tray box that no part with a
# lower number covers (the tray search stops at the lowest box under the pointer), and
# the part's tray corner and size, read from the kit file.
kit_grab() {
  python3 - "$1" "$2" <<'PY'
import re, sys
text = open(sys.argv[1], newline="").read()
data = text.find("[DATA]")
def value(key):
    at = text.find(key + "=", data)
    m = re.match(r"\s*([+-]?\d+)", text[at + len(key) + 1:]) if at >= 0 else None
    return int(m.group(1)) if m else 0
def box(i):
    x1, y1, x2, y2, dx, dy = (value("e%d%s" % (i, k)) for k in ("x1", "y1", "x2", "y2", "dx", "dy"))
    return dx, dy, x2 - x1, y2 - y1
def inside(b, x, y):
    return b[0] < x < b[0] + b[2] and b[1] < y < b[1] + b[3]
n = int(sys.argv[2])
dx, dy, w, h = box(n)
lower = [box(i) for i in range(1, n)]
points = sorted(((x, y) for x in range(dx + 1, dx + w) for y in range(dy + 1, dy + h)),
                key=lambda p: abs(p[0] - dx - w / 2) + abs(p[1] - dy - h / 2))
x, y = next(p for p in points if not any(inside(b, *p) for b in lower))
print(x, y, dx, dy, w, h)
PY
}

# offered_part INI K: the number of the K-th part the tray offers (a switched-off part,
# active 0, is kept for saved monsters only).
offered_part() {
  python3 - "$1" "$2" <<'PY'
import re, sys
text = open(sys.argv[1], newline="").read()
offered = [int(n) for n, v in re.findall(r"active(\d+)=(-?\d+)", text) if int(v) > 0]
print(offered[int(sys.argv[2]) - 1])
PY
}

e2e_start_x
e2e_start_at_menu
e2e_open_activity 500 232 "$TONE_WORKSHOP" workshop_shown
workshop_open=$(e2e_audio_seconds)
e2e_move 300 20

# The first part of monster 1 from the tray onto the body: dropped with the pointer at
# (440, 250), it keeps the offset at which it was taken. The check looks left of the
# pointer, where only the part can change the screen.
first=$(offered_part "$E2E_DATA/monstre1.ini" 1)
read -r gx gy dx dy w h < <(kit_grab "$E2E_DATA/monstre1.ini" "$first")
cx=$((440 - (gx - dx))) cy=$((250 - (gy - dy)))
e2e_drag_part "$gx" "$gy" 440 250 "$((gx - dx))x$h+$cx+$cy"
let_go
e2e_move 300 20

# Moved by its middle, 30 pixels right and 60 down.
mx=$((cx + w / 2)) my=$((cy + h / 2))
e2e_drag_part "$mx" "$my" $((mx + 30)) $((my + 60)) "$((w / 2))x$h+$((cx + 30))+$((cy + 60))"
let_go
e2e_move 300 20
final_x=$((cx + 30)) final_y=$((cy + 60))

# Then the next part into the bin, which rises while a part is held: the cloud's sound
# follows the moment the part is let go.
read -r gx gy dx dy w h < <(kit_grab "$E2E_DATA/monstre1.ini" "$(offered_part "$E2E_DATA/monstre1.ini" 2)")
before_throw=$(e2e_audio_seconds)
e2e_drag_part "$gx" "$gy" 600 450 40x30+580+415
thrown=$E2E_RELEASED_AT
let_go
e2e_move 300 20
e2e_wait_for "three seconds past the throw" e2e_audio_past "$(e2e_plus "$thrown" 3)"
e2e_tone_heard "$thrown" 3 "$TONE_CLOUD" "$TONE_MENU"

monster1=$(e2e_shot)
e2e_until_after tap_right "monster 2 (Right key)" e2e_changed_from "$monster1" "$BODY"
e2e_until_after tap_left "monster 1 again (Left key)" e2e_same_as "$monster1" "$BODY"
e2e_tap_until 620 30 "monster 2 (next arrow)" e2e_changed_from "$monster1" "$BODY"
monster2=$(e2e_shot)

# The first part of monster 2 onto its body, then the monster cleared.
read -r gx gy dx dy w h < <(kit_grab "$E2E_DATA/monstre2.ini" "$(offered_part "$E2E_DATA/monstre2.ini" 1)")
part2="$((gx - dx))x$h+$((420 - (gx - dx)))+$((200 - (gy - dy)))"
e2e_drag_part "$gx" "$gy" 420 200 "$part2"
let_go
e2e_tap_until 230 450 "monster 2 to be cleared" e2e_same_as "$monster2" "$part2"
e2e_tap_until 530 30 "monster 1 again (previous arrow)" e2e_same_as "$monster1" "$BODY"
e2e_move 300 20
workshop_end=$(e2e_audio_seconds)
final=$(e2e_shot)

e2e_hold_keys Escape "the title menu" e2e_menu_shown
e2e_quit_from_menu

# Only monster 1 slot 1 holds a part: the first part where it was moved to.
python3 - "$SAVE" "$final_x" "$final_y" "$first" <<'PY' || fail "the monsters file is not what was built"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert len(data) == 120000, len(data)
values = struct.unpack("<30000i", data)
parts = [(i // 500, i % 500, values[3 * i], values[3 * i + 1], values[3 * i + 2])
          for i in range(10000) if values[3 * i] > 0]
assert parts == [(1, 1, int(sys.argv[4]), int(sys.argv[2]), int(sys.argv[3]))], parts
PY

e2e_tone_dominates "$(e2e_plus "$MENU_AT" 0.2)" 0.6 "$TONE_MENU" "$TONE_WORKSHOP"
e2e_tone_dominates "$(e2e_plus "$workshop_open" 0.3)" \
  "$(awk -v a="$workshop_open" -v b="$before_throw" 'BEGIN { print b - a - 0.3 }')" \
  "$TONE_WORKSHOP" "$TONE_MENU"

# The second run opens on monster 1 with its part where it was left.
e2e_start_game
e2e_open_activity 500 232 "$TONE_WORKSHOP" workshop_shown
e2e_move 300 20
e2e_wait_for "the part again" e2e_same_as "$final" "40x40+$final_x+$final_y"
e2e_hold_keys Escape "the title menu" e2e_menu_shown
e2e_quit_from_menu
e2e_log "ok"
