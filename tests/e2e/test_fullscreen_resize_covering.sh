#!/usr/bin/env bash
# The display's size changes under the game in full screen (xrandr, as another program
# would; Xorg's dummy driver), with no window manager and under openbox. The game starts
# in full screen on a 640x480 desktop, which its window covers; the screen grows to
# 1920x1080, then shrinks to 1024x768: each time the picture follows, scaled over the
# new screen with its proportions kept, and a press on a title button opens it. Shift+W
# puts the window at the centre of the screen as it is then.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xorg_lib.sh"

for E2E_WM in none openbox; do
  e2e_start_xorg 640x480 "$E2E_WM"
  source "$(dirname "$0")/fullscreen_lib.sh"
  rm -f "$PREFS_FILE"  # the first run's default: full screen
  e2e_start_game
  follows_screen 640x480
  e2e_set_screen 1920x1080
  follows_screen 1920x1080
  e2e_set_screen 1024x768
  follows_screen 1024x768
  e2e_move 320 300
  e2e_hold_keys "shift w" "the window at its centred place" centred_on 1024x768
  e2e_wait_for "the title menu in the window" menu_shown
  quit_game
  e2e_stop_x
done
e2e_log "pass"
