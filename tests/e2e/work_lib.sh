# A little work in each activity and the check that its save file holds it, for the
# scripts that look after the work on the way out; sourced after activity_lib.sh, for a
# game copied by e2e_private_game. Each visit starts from an empty documents folder.

DOCS=$HOME/Documents

# ---- The board: one cell painted with the pen it opens with (pen 4) ----

board_shown() { e2e_shows 280x39+90+406 "$E2E_DATA/gfx/flinterback.tga"; }
cell_painted() { e2e_shows 8x8+154+201 "$E2E_DATA/gfx/pen4.tga" 8x8+4+4; }   # cell (5, 10)

work_in_board() {
  e2e_open_activity 165 220 "$TONE_BOARD" board_shown
  e2e_hold_click 164 211 "cell (5, 10) to be painted" cell_painted
  e2e_move 600 200
}

# ---- The workshop: the first part of monster 1's tray put on its body ----

workshop_shown() { e2e_shows 200x60+260+0 "$E2E_DATA/gfx/zibberback.bmp"; }
# The bin rises while a part is held and sinks once it is let go.
bin_sunk() { e2e_shows 20x20+575+420 "$E2E_DATA/gfx/zibberback.bmp"; }
bin_risen() {
  local shot
  shot=$(e2e_shot) && ! e2e_matches "$shot" 20x20+575+420 "$E2E_DATA/gfx/zibberback.bmp"
}

# A value of the first part in monster 1's kit.
kit_value() { sed -n "s/^$1=\([-0-9]*\).*/\1/p" "$E2E_DATA/monstre1.ini" | head -n1; }

# The kit's first part is taken by its middle in the tray (the button held until the game
# has it), carried to (440, 250) and let go there.
work_in_workshop() {
  e2e_open_activity 500 232 "$TONE_WORKSHOP" workshop_shown
  e2e_move 300 20
  local w=$(($(kit_value e1x2) - $(kit_value e1x1))) h=$(($(kit_value e1y2) - $(kit_value e1y1)))
  local gx=$(($(kit_value e1dx) + w / 2)) gy=$(($(kit_value e1dy) + h / 2)) before step
  before=$(e2e_shot)
  e2e_move "$gx" "$gy"
  xdotool mousedown 1
  e2e_wait_for "the part to be taken" bin_risen
  for step in 1 2 3 4; do e2e_move $((gx + (440 - gx) * step / 4)) $((gy + (250 - gy) * step / 4)); done
  # The part follows with its middle under the pointer: left of the pointer only the part
  # changes the screen.
  e2e_wait_for "the part to follow the pointer" \
    e2e_changed_from "$before" "$((w / 2 - 4))x$((h - 8))+$((440 - w / 2 + 2))+$((250 - h / 2 + 4))"
  xdotool mouseup 1
  e2e_wait_for "the part to be let go" bin_sunk
  e2e_move 300 20
}

# ---- The check ----

# work_kept ACTIVITY: its save file holds what work_in_board (page 0 cell (5, 10) painted
# with pen 4, every other cell of the ten pages empty) or work_in_workshop (the kit's
# first part on monster 1, no other part anywhere) made.
work_kept() {
  python3 - "$1" "$DOCS" <<'PY'
import struct, sys
activity, docs = sys.argv[1:]
name, size = {"board": ("flinter.dat", 26880), "workshop": ("zibbermon.dat", 120000)}[activity]
data = open(docs + "/" + name, "rb").read()
assert len(data) == size, len(data)
values = struct.unpack("<%di" % (size // 4), data)
if activity == "board":
    wrong = [(i, v) for i, v in enumerate(values) if v != (4 if i == 10 * 32 + 5 else 10)]
    assert not wrong, wrong[:10]
else:
    parts = [(i // 500, values[3 * i]) for i in range(10000) if values[3 * i] > 0]
    assert parts == [(1, 1)], parts
PY
}
