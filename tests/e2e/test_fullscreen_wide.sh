#!/usr/bin/env bash
# Full screen on a 1920x1080 desktop under openbox, the game started windowed: the
# picture fills the screen's height with its proportions kept, black bars at the sides,
# a press on a title button opens it, and Shift+W gives the framed window back.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
source "$(dirname "$0")/fullscreen_lib.sh"

start_windowed
full_screen_by_keys
quit_game
e2e_log "pass"
