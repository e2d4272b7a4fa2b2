#!/usr/bin/env bash
# A settings file made read-only: quitting the game leaves it as it was, a message box
# says that the settings could not be saved, and the game's exit status says so too.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/activity_lib.sh"

e2e_private_game
mkdir -p "$HOME/Documents"
printf '\x2c\x01\x00\x00\x18\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00' >"$PREFS_FILE"
chmod 0444 "$PREFS_FILE"
before=$(e2e_file_hex "$PREFS_FILE")

# The message box: a window of the game's caption other than the game's own window
# (found in the window tree: xdotool's search passes it over).
BOX=
box_shown() {
  local id
  for id in $(xwininfo -root -tree | awk '$2 == "\"Zarnik\":" { print $1 }'); do
    [ "$((id))" -ne "$GAME_WINDOW" ] && BOX=$((id)) && return 0
  done
  return 1
}

e2e_start_x
e2e_start_at_menu
e2e_tap_until 600 450 "the message box" box_shown
e2e_game_running || fail "the game ended without telling"
e2e_until_after "xdotool key --window $BOX Return" "the box to be closed" e2e_game_ended
e2e_wait_exit
[ "$GAME_STATUS" -ne 0 ] || fail "the game reported success"
[ "$(e2e_file_hex "$PREFS_FILE")" = "$before" ] || fail "the read-only settings file was changed"
[ "$(ls -A "$HOME/Documents")" = "zarnik.prf" ] || fail "files left: $(ls -A "$HOME/Documents")"
e2e_log "ok: exit $GAME_STATUS"
