#!/usr/bin/env bash
# The program end to end: the first run (full screen, splash, bobbing menu with hover
# pictures, the menu tune, Shift+W and Shift+F, the quit area, and the preferences written
# at exit, still full screen since the keys leave the preference alone), then a run whose
# window is closed during the splash.
source "$(dirname "$0")/lib.sh"

GFX=$(dirname "$E2E_GAME")/data/gfx
[ -f "$GFX/zarnik.bmp" ] || fail "no data/ beside $E2E_GAME"

# The splash: black above the logo, the logo fading in from y 200.
splash_shown() {
  local shot
  shot=$(e2e_shot) || return 1
  [ "$(e2e_mean_brightness "$shot" 640x150+0+20)" -le 3 ] &&
    [ "$(e2e_mean_brightness "$shot" 640x112+0+200)" -ge 30 ]
}

# The menu: its background's top strip, above the buttons' reach.
menu_in() { e2e_matches "$1" 640x60+0+0 "$GFX/zarnik.bmp"; }
menu_shown() { MENU_SHOT=$(e2e_shot) && menu_in "$MENU_SHOT"; }

# Percentage of a strip along button 0's left edge in the hover picture's yellow frame.
hover_yellow() {
  convert "$1" -crop 5x200+35+130 +repage -fuzz 12% -fill black +opaque 'rgb(255,243,107)' \
    -fill white -opaque 'rgb(255,243,107)' -colorspace Gray -format '%[fx:int(100*mean)]' info:
}
hovered() { local s; s=$(e2e_shot) && [ "$(hover_yellow "$s")" -ge 60 ]; }

bobbed() {
  local s
  s=$(e2e_shot) && [ "$(e2e_pixels_differing "$MENU_SHOT" "$s" 260x312+35+64)" -gt 300 ]
}

audio_playing() { awk -v s="$(e2e_audio_seconds)" -v t="$AUDIO_FROM" 'BEGIN { exit !(s >= t + 2) }'; }

e2e_start_x

# ---- First run: no preferences file ----
e2e_start_game
e2e_move 320 300
e2e_wait_for "full screen" e2e_is_fullscreen
e2e_wait_for "the splash" splash_shown
xprop -id "$GAME_WINDOW" _NET_WM_ICON | grep -q 'Icon (' || fail "the window has no icon"
e2e_wait_for "the title menu" menu_shown
e2e_log "menu shown"
[ "$(hover_yellow "$MENU_SHOT")" -lt 10 ] || fail "button 0 shows its hover picture without the pointer"

e2e_wait_for "the buttons to bob" bobbed
e2e_move 165 220
e2e_wait_for "the hover picture under the pointer" hovered
e2e_move 320 300

AUDIO_FROM=$(e2e_audio_seconds)
e2e_wait_for "two seconds of audio" audio_playing
rms=$(e2e_audio_rms "$AUDIO_FROM" 2)
e2e_log "menu audio RMS $rms"
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || fail "the menu tune is not in the audio output (RMS $rms)"

e2e_hold_keys "shift w" "Shift+W to give a window" e2e_is_windowed
e2e_hold_keys "shift f" "Shift+F to give full screen" e2e_is_fullscreen
e2e_hold_keys "shift w" "Shift+W to give a window again" e2e_is_windowed
e2e_log "windowed"

e2e_hold_click 600 450 "the quit area to end the game" e2e_game_ended
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || fail "exit code $GAME_STATUS"
[ "$(e2e_file_hex "$PREFS_FILE")" = "2c 01 00 00 18 01 00 00 01 00 00 00 00 00 00 00" ] ||
  fail "preferences file holds $(e2e_file_hex "$PREFS_FILE")"

# ---- Second run: the window is closed during the splash ----
rm -rf "$HOME/Documents"
e2e_start_game
e2e_wait_for "the splash" splash_shown
e2e_close_window
deadline=$((SECONDS + E2E_TIMEOUT))
while e2e_game_running; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the game did not end after its window was closed"
  shot=$(e2e_shot) || continue
  if e2e_game_running && menu_in "$shot"; then fail "a menu frame was shown after the close"; fi
done
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || fail "exit code $GAME_STATUS after the close"
[ "$(stat -c %s "$PREFS_FILE")" -eq 16 ] || fail "no 16-byte preferences file after the close"
e2e_log "pass"
