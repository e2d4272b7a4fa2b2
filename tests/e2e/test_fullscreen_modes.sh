#!/usr/bin/env bash
# Exclusive full screen on a display with a 640x480 mode (Xorg's dummy driver), from a
# window on a 1024x768 desktop: with no window manager and under openbox, Shift+F puts
# the display in that mode with the window over all of it, a press on a title button
# opens it, and Shift+W brings the desktop's mode back with the window at its centre.
# Then a start in full screen: the window over the mode at once.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xorg_lib.sh"

for E2E_WM in none openbox; do
  e2e_start_xorg 1024x768 "$E2E_WM"
  source "$(dirname "$0")/fullscreen_lib.sh"

  start_windowed_on 1024x768

  e2e_hold_keys "shift f" "the window over the 640x480 mode" over_screen_of 640x480
  follows_screen 640x480
  e2e_move 320 300
  e2e_hold_keys "shift w" "the desktop's mode with the window at its centre" \
    centred_on 1024x768
  e2e_wait_for "the title menu in the window" menu_shown
  quit_game

  rm -f "$PREFS_FILE"  # the first run's default: full screen
  e2e_start_game
  follows_screen 640x480
  quit_game
  e2e_stop_x
done
e2e_log "pass"
