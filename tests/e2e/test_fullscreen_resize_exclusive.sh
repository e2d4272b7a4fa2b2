#!/usr/bin/env bash
# Another program changes the display mode under the game in exclusive full screen
# (xrandr; Xorg's dummy driver), with no window manager and under openbox: from a window
# on a 1920x1080 desktop, Shift+F switches to 640x480, and the mode then becomes
# 1024x768. The picture follows, scaled over the new screen with its proportions kept,
# and a press on a title button opens it; Shift+W brings the desktop's own mode back,
# with the window at its centre.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xorg_lib.sh"

for E2E_WM in none openbox; do
  e2e_start_xorg 1920x1080 "$E2E_WM"
  source "$(dirname "$0")/fullscreen_lib.sh"
  start_windowed_on 1920x1080
  e2e_hold_keys "shift f" "the window over the 640x480 mode" over_screen_of 640x480
  e2e_set_screen 1024x768
  follows_screen 1024x768
  e2e_move 320 300
  e2e_hold_keys "shift w" "the desktop's mode with the window at its centre" \
    centred_on 1920x1080
  e2e_wait_for "the title menu in the window" menu_shown
  quit_game
  e2e_stop_x
done
e2e_log "pass"
