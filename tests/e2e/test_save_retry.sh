#!/usr/bin/env bash
# Work whose save failed is written again at quit. The documents folder is made read-only
# (a read-only bind mount: root ignores mode bits), the child paints on the board or builds
# in the workshop and leaves it: the save fails and a message box says so. Then:
# - the folder is writable again and the game is quit through the door: the work is in
#   its file and the exit status is 0;
# - the folder is still read-only at quit: one more message box, while the game window is
#   still there, says what could not be kept; none after it; the exit status is 1.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/activity_lib.sh"
source "$(dirname "$0")/work_lib.sh"

e2e_private_game

read_only() { mount --bind -o ro "$DOCS" "$DOCS"; }
writable() { while mountpoint -q "$DOCS"; do umount "$DOCS"; done; }
still_read_only() { :; }
# The mount goes before the harness removes the work folder; the script's status stays.
finish() {
  local status=$?
  set +e
  writable
  (exit "$status")
  e2e_teardown
}
trap finish EXIT

# The message boxes: windows of the game's caption other than the game's own window
# (found in the window tree: xdotool's search passes them over).
boxes() {
  local id
  for id in $(xwininfo -root -tree | awk '$2 == "\"Zarnik\":" { print $1 }'); do
    [ "$((id))" -ne "$GAME_WINDOW" ] && echo "$((id))"
  done
  return 0
}
BOX=
box_shown() { BOX=$(boxes | head -n1) && [ -n "$BOX" ]; }
no_box() { [ -z "$(boxes)" ]; }
box_or_end() { box_shown || { e2e_game_ended && fail "the game ended without a message box"; }; }
close_box() {
  e2e_until_after "xdotool key --window $BOX Return" "the box to be closed" no_box
}

tap_escape() { xdotool keydown Escape; e2e_frames 6; xdotool keyup Escape; }

e2e_start_x

# activity  at quit          status
cases=(
  "board    writable         0"
  "board    still_read_only  1"
  "workshop writable         0"
  "workshop still_read_only  1"
)
for entry in "${cases[@]}"; do
  read -r activity at_quit status <<<"$entry"
  e2e_log "case: $activity, $at_quit at quit"
  rm -rf "$DOCS"
  mkdir -p "$DOCS"
  e2e_start_game
  read_only
  "work_in_$activity"
  e2e_until_after tap_escape "the message box of the failed save" box_or_end
  close_box
  e2e_wait_for "the title menu" e2e_menu_shown

  "$at_quit"
  e2e_tap_until 600 450 "the game to end or tell" eval 'box_shown || e2e_game_ended'
  if [ "$at_quit" = still_read_only ]; then
    [ -n "$BOX" ] || fail "$activity: the game ended without telling what was not kept"
    xwininfo -id "$GAME_WINDOW" >/dev/null 2>&1 || fail "$activity: the window went before the box"
    close_box
    e2e_wait_for "the game to end" eval 'box_shown && fail "$activity: a second box"; e2e_game_ended'
    e2e_wait_exit
    [ "$GAME_STATUS" -eq "$status" ] || fail "$activity: exit $GAME_STATUS, not $status"
    [ -z "$(ls -A "$DOCS")" ] || fail "$activity: written to a read-only folder: $(ls -A "$DOCS")"
    writable
  else
    [ -z "$BOX" ] || fail "$activity: a message box at quit, though every file could be written"
    e2e_wait_exit
    [ "$GAME_STATUS" -eq "$status" ] || fail "$activity: exit $GAME_STATUS, not $status"
    work_kept "$activity" || fail "$activity: the work is not in its file"
    [ -s "$PREFS_FILE" ] || fail "$activity: the settings were not written"
  fi
done
e2e_log "ok"
