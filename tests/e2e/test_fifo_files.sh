#!/usr/bin/env bash
# FIFOs, and links to FIFOs, in place of the save files and of some of the game's own
# files (a kit, the monster count, the board's tune, a sound effect, a picture): the game
# waits on none of them. It starts, says that each save file is left alone, opens the
# board and the workshop, plays, and quits; nothing is written over the FIFOs.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/activity_lib.sh"
source "$(dirname "$0")/boxes_lib.sh"

e2e_private_game
DOCS=$HOME/Documents
PIPES=$HOME/pipes
mkdir -p "$DOCS" "$PIPES"
mkfifo "$DOCS/zarnik.prf" "$DOCS/zibbermon.dat" "$PIPES/pages" "$PIPES/count"
ln -s "$PIPES/pages" "$DOCS/flinter.dat"
for file in monstre1.ini audio/game2.ogg audio/click.ogg gfx/cloud.tga; do
  rm -f "$E2E_DATA/$file"
  mkfifo "$E2E_DATA/$file"
done
rm -f "$E2E_DATA/monstercount.ini"
ln -s "$PIPES/count" "$E2E_DATA/monstercount.ini"
before=$(ls -l "$DOCS" "$PIPES" "$E2E_DATA" "$E2E_DATA/audio" "$E2E_DATA/gfx")

BACK=$E2E_DATA/gfx/flinterback.tga
board_shown() { e2e_shows 280x39+90+406 "$BACK"; }
cell_empty() { e2e_shows 8x8+$((70 + 16 * $1 + 4))+$((37 + 16 * $2 + 4)) "$BACK"; }
cell_painted() { ! cell_empty "$@"; }
workshop_shown() { e2e_shows 200x60+260+0 "$E2E_DATA/gfx/zibberback.bmp"; }
BODY=150x150+370+150

e2e_start_x
(cd "$HOME" && exec "$E2E_GAME" >"$E2E_WORK/game.log" 2>&1) &
GAME_PID=$!
e2e_wait_box "the settings' box, before the window"
e2e_wait_for "the game window" e2e_find_window
e2e_wait_for "the title menu" e2e_menu_shown

# The board: its box on opening, then it plays.
e2e_hold_click 165 220 "the drawings' box" e2e_box_shown
e2e_close_box
e2e_wait_past_box "the board" board_shown
cell_empty 5 10 || fail "the board did not open blank"
e2e_hold_click $((70 + 16 * 5 + 14)) $((37 + 16 * 10 + 14)) "a cell to be painted" cell_painted 5 10
e2e_move 600 200
e2e_hold_keys Escape "the title menu" e2e_menu_shown
e2e_box_shown && fail "leaving the board showed a box"

# The workshop: its box on opening, then it steps to another monster.
e2e_hold_click 500 232 "the monsters' box" e2e_box_shown
e2e_close_box
e2e_wait_past_box "the workshop" workshop_shown
e2e_move 300 20
monster1=$(e2e_shot)
e2e_tap_until 620 30 "monster 2 (next arrow)" e2e_changed_from "$monster1" "$BODY"
e2e_move 300 20
e2e_hold_keys Escape "the title menu" e2e_menu_shown
e2e_box_shown && fail "leaving the workshop showed a box"

e2e_quit_through_boxes
[ "$GAME_STATUS" -eq 1 ] || fail "exit status $GAME_STATUS, not 1 for work that was not kept"
[ -p "$DOCS/zarnik.prf" ] && [ -p "$DOCS/zibbermon.dat" ] && [ -p "$PIPES/pages" ] &&
  [ -L "$DOCS/flinter.dat" ] || fail "a FIFO was replaced"
[ "$(ls -l "$DOCS" "$PIPES" "$E2E_DATA" "$E2E_DATA/audio" "$E2E_DATA/gfx")" = "$before" ] ||
  fail "files were added or changed: $(ls -lA "$DOCS")"
e2e_log "ok: exit $GAME_STATUS"
