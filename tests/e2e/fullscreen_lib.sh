# Full screen over a desktop larger than the game, under a window manager that frames
# windows: sourced by the test_fullscreen_*.sh scripts after lib.sh.

GFX=$(dirname "$E2E_GAME")/data/gfx
[ -f "$GFX/zarnik.bmp" ] || fail "no data/ beside $E2E_GAME"

read -r SCREEN_W SCREEN_H <<<"$(tr x ' ' <<<"$E2E_SCREEN")"

# The picture shows PICTURE's REGION (WxH+X+Y, in the game's 640x480 coordinates).
picture_shows() {
  local s
  s=$(e2e_picture_shot) && resembles "$s" "$2" "$GFX/$1"
}
menu_shown() { picture_shows zarnik.bmp 640x60+0+0; }
options_shown() { picture_shows options.bmp 640x100+0+0; }
workshop_shown() { picture_shows zibberback.bmp 200x60+260+0; }

# The window in the window manager's full-screen state, over the whole screen.
covers_screen() {
  e2e_is_fullscreen && [ "$(e2e_geometry)" = "0 0 $SCREEN_W $SCREEN_H" ]
}

# The window in its frame, 640x480, at its centred place: its client area at the centre
# of the screen to within the frame's size (a window manager may put the frame's corner or
# the client area's where the window asks).
framed_and_centred() {
  e2e_is_windowed || return 1
  local x y w h left right top bottom
  read -r x y w h <<<"$(e2e_geometry)"
  read -r left right top bottom <<<"$(xprop -id "$GAME_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/.*= //p' | tr -d ,)"
  [ "$w" -eq 640 ] && [ "$h" -eq 480 ] && [ "$((${top:-0} + ${left:-0}))" -gt 0 ] || return 1
  local dx=$((x - (SCREEN_W - 640) / 2)) dy=$((y - (SCREEN_H - 480) / 2))
  [ "${dx#-}" -le $((left + right)) ] && [ "${dy#-}" -le $((top + bottom)) ]
}

# pixel_matches A AX AY B BX BY: the pixel (AX, AY) of A has the colour of (BX, BY) of B.
pixel_matches() {
  local differing
  differing=$(e2e_regions_differing "$1" "1x1+$2+$3" "$4" "1x1+$5+$6")
  [ "${differing%.*}" = 0 ]
}

# resembles SHOT GEOMETRY PICTURE: the region shows the picture's region once scaled up and
# back down (all but a tenth of its pixels, the edges being resampled twice).
resembles() {
  local w=${2%%x*} rest=${2#*x} differing
  local h=${rest%%+*}
  differing=$(e2e_pixels_differing "$1" "$3" "$2")
  [ "${differing%.*}" -le $((w * h / 10)) ] 2>/dev/null
}

# fills_screen BACKGROUND: the picture lies over the screen scaled to fit, its proportions
# kept (black bars at the sides of a wider screen): its top-left and bottom-right pixels
# are at the corners of that box, and its corners show BACKGROUND's.
fills_screen() {
  local background=$GFX/$1 full s box
  read -r -a box <<<"$(e2e_picture_box)"
  local expect_w=$((SCREEN_H * 640 / 480 < SCREEN_W ? SCREEN_H * 640 / 480 : SCREEN_W))
  local expect_h=$((expect_w * 480 / 640))
  local expect="$(((SCREEN_W - expect_w) / 2)) $(((SCREEN_H - expect_h) / 2)) $expect_w $expect_h"
  [ "${box[*]}" = "$expect" ] || return 1
  full=$(e2e_shot) || return 1
  pixel_matches "$full" "${box[0]}" "${box[1]}" "$background" 0 0 &&
    pixel_matches "$full" $((box[0] + box[2] - 1)) $((box[1] + box[3] - 1)) "$background" 639 479 ||
    return 1
  s=$(e2e_picture_shot) || return 1
  resembles "$s" 64x48+0+0 "$background" && resembles "$s" 64x48+576+432 "$background" || return 1
  if [ "${box[0]}" -gt 0 ]; then  # the bars
    [ "$(e2e_mean_brightness "$full" "${box[0]}x${SCREEN_H}+0+0")" -le 2 ] &&
      [ "$(e2e_mean_brightness "$full" "${box[0]}x${SCREEN_H}+$((box[0] + box[2]))+0")" -le 2 ]
  fi
}

# The game starts windowed (preferences: default volumes, full screen off).
start_windowed() {
  e2e_write_prefs 2c 01 00 00 18 01 00 00 00 00 00 00 00 00 00 00
  e2e_start_game
  e2e_wait_for "the framed window at its centred place" framed_and_centred
  e2e_move 320 300
  e2e_wait_for "the title menu" menu_shown
}

# Shift+F on the title menu: the covering full screen; a press at the screen position of
# the workshop's button opens it (the pointer is scaled back); Escape, then Shift+W: the
# framed window at its centred place again.
full_screen_by_keys() {
  e2e_hold_keys "shift f" "the window over the whole screen" covers_screen
  e2e_move 320 240
  e2e_wait_for "the title picture over the screen" fills_screen zarnik.bmp
  e2e_tap_until 520 240 "the monster workshop" workshop_shown
  e2e_hold_keys "Escape" "the title menu" menu_shown
  e2e_move 320 300
  e2e_hold_keys "shift w" "the framed window at its centred place" framed_and_centred
  e2e_wait_for "the title menu in the window" menu_shown
}

quit_game() {
  e2e_hold_click 600 450 "the quit area to end the game" e2e_game_ended
  e2e_wait_exit
  [ "$GAME_STATUS" -eq 0 ] || fail "exit code $GAME_STATUS"
}
