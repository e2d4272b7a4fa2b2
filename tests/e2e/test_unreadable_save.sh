#!/usr/bin/env bash
# Drawings the player may not read (flinter.dat at mode 0200, the game run as an ordinary
# user): the board opens blank, one box says the file is left alone, and leaving the
# board writes nothing over the drawings.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/activity_lib.sh"
source "$(dirname "$0")/boxes_lib.sh"

e2e_private_game
DOCS=$HOME/Documents
SAVE=$DOCS/flinter.dat
mkdir -p "$DOCS"
# Ten pages, the first 960 cells painted with pen 0, the rest empty.
python3 - "$SAVE" <<'PY'
import struct, sys
open(sys.argv[1], "wb").write(struct.pack("<6720i", *([0] * 960 + [10] * 5760)))
PY
chmod 0200 "$SAVE"
before=$(sha256sum <"$SAVE")

BACK=$E2E_DATA/gfx/flinterback.tga
board_shown() { e2e_shows 280x39+90+406 "$BACK"; }
cell_empty() { e2e_shows 8x8+$((70 + 16 * $1 + 4))+$((37 + 16 * $2 + 4)) "$BACK"; }

e2e_start_x
# Root reads any file: the game runs as nobody, in a home of its own. The private X
# server asks for no authority, and the one the caller's may name is root's alone.
RUN_AS=()
if [ "$(id -u)" -eq 0 ]; then
  RUN_AS=(env -u XAUTHORITY setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 0755 "$E2E_WORK"
  chown -R 65534:65534 "$HOME"
fi
export SDL_DISKAUDIOFILE=$HOME/audio.raw
(cd "$HOME" && exec "${RUN_AS[@]}" "$E2E_GAME" >"$E2E_WORK/game.log" 2>&1) &
GAME_PID=$!
e2e_wait_for "the game window" e2e_find_window
e2e_wait_for "the title menu" e2e_menu_shown

e2e_hold_click 165 220 "the drawings' box" e2e_box_shown
e2e_close_box
e2e_wait_past_box "the board" board_shown
for cell in "15 5" "5 10" "20 15"; do
  cell_empty $cell || fail "cell ($cell) is not blank"
done
e2e_hold_keys Escape "the title menu" e2e_menu_shown
e2e_box_shown && fail "leaving the board showed a box"
[ "$(sha256sum <"$SAVE")" = "$before" ] || fail "the drawings were written over"
[ "$(stat -c %a "$SAVE")" = 200 ] || fail "the file's mode changed"
[ "$(ls -A "$DOCS")" = flinter.dat ] || fail "files left: $(ls -A "$DOCS")"

e2e_quit_through_boxes
[ "$GAME_STATUS" -eq 1 ] || fail "exit status $GAME_STATUS, not 1 for drawings that were not kept"
[ "$(sha256sum <"$SAVE")" = "$before" ] || fail "the drawings were written over at the quit"
e2e_log "ok: exit $GAME_STATUS"
