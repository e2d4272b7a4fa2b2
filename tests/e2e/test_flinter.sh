#!/usr/bin/env bash
# The drawing board end to end: open it from the title menu, pick a pen, paint a stroke,
# paint on other pages, clear one, leave, quit; the saved pages hold exactly what was
# painted and come back on the next run; its tune played while it was open.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/activity_lib.sh"

e2e_private_game
SAVE=$HOME/Documents/flinter.dat
BACK=$E2E_DATA/gfx/flinterback.tga
PEN0=$E2E_DATA/gfx/pen0.tga

# A cell (column, row) shows the picture of pen 0, or the background: the middle 8 by 8
# pixels (the pen pictures have rounded corners), clear of the pointer when it points at
# the cell's bottom-right corner.
cell_geometry() { echo "8x8+$((70 + 16 * $1 + 4))+$((37 + 16 * $2 + 4))"; }
cell_painted() { e2e_shows "$(cell_geometry "$1" "$2")" "$PEN0" 8x8+4+4; }
cell_empty() { e2e_shows "$(cell_geometry "$1" "$2")" "$BACK"; }
point_at_cell() { e2e_move $((70 + 16 * $1 + 14)) $((37 + 16 * $2 + 14)); }
point_away() { e2e_move 600 200; }   # off the grid, clear of the cat
board_shown() { e2e_shows 280x39+90+406 "$BACK"; }
pen0_current() { e2e_shows 8x8+506+420 "$PEN0" 8x8+4+4; }

e2e_start_x
e2e_start_at_menu
e2e_open_activity 165 220 "$TONE_BOARD" board_shown
board_open=$(e2e_audio_seconds)
e2e_log "board open at ${board_open}s of audio"

e2e_hold_click 100 425 "pen 0 to be chosen" pen0_current

# A stroke along row 10, columns 5 to 9, with the button held all the way.
point_at_cell 5 10
e2e_press
for column in 5 6 7 8 9; do
  point_at_cell "$column" 10
  e2e_wait_for "cell ($column, 10) to be painted" cell_painted "$column" 10
done
e2e_release
point_away

e2e_hold_keys F2 "page 1 to be shown" cell_empty 5 10
e2e_hold_click $((70 + 16 * 20 + 14)) $((37 + 16 * 3 + 14)) "cell (20, 3) of page 1" cell_painted 20 3
point_away

e2e_hold_keys F3 "page 2 to be shown" cell_empty 20 3
e2e_hold_click $((70 + 16 * 15 + 14)) $((37 + 16 * 8 + 14)) "cell (15, 8) of page 2" cell_painted 15 8
point_away
board_before_clear=$(e2e_audio_seconds)
e2e_tap_until 30 445 "page 2 to be cleared" cell_empty 15 8
point_away

e2e_hold_keys F1 "page 0 again" cell_painted 7 10
e2e_hold_keys Escape "the title menu" e2e_menu_shown
e2e_quit_from_menu

# Page 0 row 10 columns 5 to 9 and page 1 cell (20, 3) hold pen 0; every other cell of
# the ten pages is empty.
python3 - "$SAVE" <<'PY' || fail "the saved pages are not what was painted"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert len(data) == 26880, len(data)
cells = struct.unpack("<6720i", data)
painted = {0 * 672 + 10 * 32 + c for c in range(5, 10)} | {1 * 672 + 3 * 32 + 20}
wrong = [(i // 672, i % 672 % 32, i % 672 // 32, v) for i, v in enumerate(cells)
         if v != (0 if i in painted else 10)]
assert not wrong, wrong[:10]
PY
ls "$HOME/Documents" | grep -qv -e '^flinter.dat$' -e '^zarnik.prf$' &&
  fail "files left beside the save file: $(ls "$HOME/Documents")"

# The board's tune played while it was open, the menu's before.
e2e_tone_dominates "$(e2e_plus "$MENU_AT" 0.2)" 0.6 "$TONE_MENU" "$TONE_BOARD"
e2e_tone_dominates "$(e2e_plus "$board_open" 0.3)" \
  "$(awk -v a="$board_open" -v b="$board_before_clear" 'BEGIN { print b - a - 0.3 }')" \
  "$TONE_BOARD" "$TONE_MENU"

# The second run shows the pages again.
saved=$(e2e_file_hex "$SAVE")
e2e_start_game
e2e_open_activity 165 220 "$TONE_BOARD" board_shown
e2e_wait_for "the stroke again" cell_painted 9 10
cell_painted 5 10 || fail "cell (5, 10) lost"
e2e_hold_keys F2 "page 1 again" cell_painted 20 3
e2e_hold_keys Escape "the title menu" e2e_menu_shown
e2e_quit_from_menu
[ "$(e2e_file_hex "$SAVE")" = "$saved" ] || fail "a visit without painting changed the pages"
e2e_log "ok"
