#!/usr/bin/env bash
# Full screen on a 1024x768 desktop (no 640x480 mode) under openbox with its frames, the
# game started windowed: by the keys and by the options screen's box the window covers
# the screen with the picture scaled and the pointer scaled back, and comes back framed at
# its centred place. A window manager that does not answer holds nothing up.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1024x768
source "$(dirname "$0")/fullscreen_lib.sh"

start_windowed
full_screen_by_keys

# The options screen's full-screen box, ticked and unticked.
e2e_hold_click 300 450 "the options screen" options_shown
e2e_hold_click 330 270 "the window over the whole screen" covers_screen
e2e_move 320 240
e2e_wait_for "the options picture over the screen" fills_screen options.bmp
e2e_hold_click 330 270 "the framed window at its centred place" framed_and_centred
e2e_tap_until 600 450 "the title menu" menu_shown

# The window manager stops answering: both switches return and the menu goes on.
e2e_move 320 300
before=$(e2e_picture_shot)
goes_on() {
  local s
  s=$(e2e_picture_shot) && [ "$(e2e_pixels_differing "$before" "$s" 260x312+35+64)" -gt 300 ]
}
kill -STOP "$E2E_WM_PID"
e2e_hold_keys "shift f" "the menu to go on while the window manager is stopped" goes_on
before=$(e2e_picture_shot)
e2e_hold_keys "shift w" "the menu to go on after Shift+W" goes_on
kill -CONT "$E2E_WM_PID"
e2e_wait_for "the framed window at its centred place once the window manager answers" \
  framed_and_centred
e2e_wait_for "the title menu" menu_shown

quit_game
e2e_log "pass"
