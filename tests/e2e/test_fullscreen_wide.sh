#!/usr/bin/env bash
# Full screen on a 1920x1080 desktop under openbox, the game started windowed: the
# picture fills the screen's height with its proportions kept, black bars at the sides,
# a press on a title button opens it, and Shift+W gives the framed window back. Then a
# start in full screen (the first run's default): the window covers the screen at once.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
source "$(dirname "$0")/fullscreen_lib.sh"

start_windowed
full_screen_by_keys
quit_game

rm -f "$PREFS_FILE"
e2e_start_game
e2e_wait_for "the window over the whole screen" covers_screen
e2e_move 320 240
e2e_wait_for "the title picture over the screen" fills_screen zarnik.bmp
quit_game
e2e_log "pass"
