#!/usr/bin/env bash
# The options screen end to end: the knobs change what is heard and what is saved, the
# full-screen box leaves full screen, the print box shows the workshop's print button.
source "$(dirname "$0")/lib.sh"

GFX=$(dirname "$E2E_GAME")/data/gfx
[ -f "$GFX/options.bmp" ] || fail "no data/ beside $E2E_GAME"

shows() { local s; s=$(e2e_shot) && e2e_matches "$s" "$2" "$GFX/$1" ${3:+"$3"}; }
menu_shown() { shows zarnik.bmp 640x60+0+0; }
options_shown() { shows options.bmp 640x100+0+0; }
workshop_shown() { shows zibberback.bmp 200x60+260+0; }

# The print button: the workshop's region of it no longer shows the bare background.
print_button_shown() {
  local s
  s=$(e2e_shot) || return 1
  local differing
  differing=$(e2e_pixels_differing "$s" "$GFX/zibberback.bmp" 70x60+290+412)
  [ "${differing%.*}" -gt 1000 ]
}

print_marked() { e2e_move 500 420 && shows cross.bmp 56x56+302+309 56x56+2+62; }

# knob_at X Y: the knob picture stands at (X, Y): the part of its box left of the pointer
# (which is drawn 16 pixels to the right) differs from the bare background.
knob_at() {
  local s differing
  s=$(e2e_shot) || return 1
  differing=$(e2e_pixels_differing "$s" "$GFX/options.bmp" "14x40+$(($1 + 1))+$2")
  [ "${differing%.*}" -gt 250 ]
}

rms_of() { e2e_audio_rms "$1" "$2"; }
audio_reached() { awk -v s="$(e2e_audio_seconds)" -v t="$1" 'BEGIN { exit !(s >= t) }'; }
louder_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# With the music master at 0 the only sound is a box's click, played when the game sees
# the press: the loudest sample from the press on tells whether it sounded.
peak_from() {
  sox -t raw -r "$E2E_AUDIO_RATE" -e signed -b 16 -c 2 "$SDL_DISKAUDIOFILE" -n trim "$1" \
    stat 2>&1 | awk '/Maximum amplitude/ { print $3 }'
}
clicked_since() { louder_than "$(peak_from "$1")" 0.01; }

e2e_start_x
e2e_start_game
e2e_move 320 300
e2e_wait_for "the title menu" menu_shown

# The menu tune at the default music master (72).
t=$(e2e_audio_seconds)
e2e_wait_for "audio to play" audio_reached "$(awk -v t="$t" 'BEGIN { print t + 1.5 }')"
music_before=$(rms_of "$t" 1.5)
e2e_log "music before: RMS $music_before"
louder_than "$music_before" 0.01 || fail "the menu tune is not playing (RMS $music_before)"

e2e_hold_click 300 450 "the options screen" options_shown
e2e_frames 4

# The lower knob to its left end: music master 0, the tune goes silent.
e2e_drag 300 220 137 220 "the lower knob at its left end" knob_at 121 203
t=$(e2e_audio_seconds)
start=$(awk -v t="$t" 'BEGIN { print t + 0.5 }')
e2e_wait_for "audio past the change" audio_reached "$(awk -v t="$start" 'BEGIN { print t + 1 }')"
music_after=$(rms_of "$start" 1)
e2e_log "music after the lower knob went left: RMS $music_after"
louder_than 0.002 "$music_after" || fail "the music did not go quiet with the lower knob (RMS $music_after)"

# The upper knob to its left end: effects master 0; the print box's click is silent (in
# all the recording from the press to two seconds after the mark shows).
e2e_drag 300 140 137 140 "the upper knob at its left end" knob_at 121 127
e2e_tap_until 330 340 "the print box's mark" print_marked
pressed=$E2E_PRESSED_AT
e2e_wait_for "audio two seconds past the mark" audio_reached "$(awk -v t="$(e2e_audio_seconds)" 'BEGIN { print t + 2 }')"
click_silent=$(peak_from "$pressed")
e2e_log "click at effects master 0: peak $click_silent"
louder_than 0.01 "$click_silent" || fail "a click sounded at effects master 0 (peak $click_silent)"

# The upper knob to its right end: effects master 99; the full-screen box's click sounds.
e2e_drag 200 140 355 140 "the upper knob at its right end" knob_at 339 127
e2e_hold_click 330 270 "a window" e2e_is_windowed
e2e_wait_for "the full-screen box's click" clicked_since "$E2E_PRESSED_AT"
e2e_log "click at effects master 99: peak $(peak_from "$E2E_PRESSED_AT")"

# Back to the menu, then the workshop shows its print button.
e2e_tap_until 600 450 "the title menu" menu_shown
e2e_move 320 300
e2e_frames 4
e2e_tap_until 520 240 "the monster workshop" workshop_shown
e2e_move 600 200
e2e_wait_for "the print button" print_button_shown
e2e_hold_keys "Escape" "the title menu" menu_shown
e2e_hold_click 600 450 "the quit area to end the game" e2e_game_ended
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || fail "exit code $GAME_STATUS"
# upper knob 339, lower 121, windowed, printing on
expected="53 01 00 00 79 00 00 00 00 01 00 00 00 00 00 00"
[ "$(e2e_file_hex "$PREFS_FILE")" = "$expected" ] ||
  fail "preferences file holds $(e2e_file_hex "$PREFS_FILE"), not $expected"
e2e_log "pass"
