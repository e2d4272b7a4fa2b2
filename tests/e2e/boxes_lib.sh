# Message boxes of the game, sourced after lib.sh: a box is a window with the game's
# caption other than the game's own window (found in the window tree: xdotool's search
# passes it over), and it is closed with Return.

BOX=
e2e_box_shown() {
  local id
  for id in $(xwininfo -root -tree | awk '$2 == "\"Zarnik\":" { print $1 }'); do
    if [ -z "$GAME_WINDOW" ] || [ "$((id))" -ne "$GAME_WINDOW" ]; then
      BOX=$((id))
      return 0
    fi
  done
  return 1
}
e2e_box_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }

# e2e_close_box: closes the box that is shown, and brings the game back in front.
e2e_close_box() {
  local box=$BOX
  e2e_until_after "xdotool key --window $box Return" "the box to be closed" e2e_box_gone "$box"
  if [ -n "$GAME_WINDOW" ]; then
    e2e_until_after e2e_bring_front "the game in front" e2e_game_in_front
  fi
}

# Once a box is gone the window manager may leave the keyboard focus elsewhere than on
# the game, which then waits for it: the game's window is brought back in front, as the
# player would click it.
e2e_game_in_front() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$GAME_WINDOW" ]; }
e2e_bring_front() {
  xdotool windowactivate "$GAME_WINDOW" 2>/dev/null || true
  xdotool windowfocus "$GAME_WINDOW" 2>/dev/null || true
}

# e2e_wait_box DESCRIPTION: waits for a box and closes it.
e2e_wait_box() {
  e2e_wait_for "$1" e2e_box_shown
  e2e_log "box: $1"
  e2e_close_box
}

# e2e_box_or_end: a box is shown or the game has ended.
e2e_box_or_end() { e2e_box_shown || e2e_game_ended; }

# e2e_quit_through_boxes: presses the quit area, closes whatever boxes the quit shows, and
# waits for the game to end; its exit code goes to GAME_STATUS.
e2e_quit_through_boxes() {
  e2e_wait_for "the title menu" e2e_menu_shown
  e2e_hold_click 600 450 "the game to end or tell" e2e_box_or_end
  while ! e2e_game_ended; do
    e2e_wait_for "the game to end or tell" e2e_box_or_end
    if e2e_box_shown; then e2e_close_box; fi
  done
  e2e_wait_exit
}

# e2e_wait_past_box DESCRIPTION COMMAND...: after a box, waits until COMMAND succeeds,
# keeping the game in front, and fails at once if another box is shown instead.
e2e_wait_past_box() {
  local what=$1
  shift
  e2e_wait_for "$what" e2e_shown_or_box "$@"
  if ! "$@" && e2e_box_shown; then fail "another box was shown instead of $what"; fi
}
e2e_shown_or_box() {
  "$@" && return 0
  e2e_box_shown && return 0
  e2e_game_in_front || e2e_bring_front
  return 1
}
