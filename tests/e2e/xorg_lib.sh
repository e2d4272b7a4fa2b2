# An Xorg server with real display modes, sourced after lib.sh by the scripts that need
# them (Xvfb has one mode only, its screen's size): the dummy video driver with the modes
# of xorg-dummy.conf beside this file, started as root without a console of its own.
# Display modes are changed with xrandr, as another program (or the user) would.

# e2e_start_xorg WIDTHxHEIGHT [openbox]: the server, its screen in that mode, and openbox
# when asked (without it no window manager runs).
e2e_start_xorg() {
  command -v Xorg >/dev/null || fail "no Xorg (tools/install-deps.sh --test installs it)"
  local fd_file config_dir=$E2E_WORK/xorg.conf.d
  fd_file=$(mktemp -p "$E2E_WORK" display.XXXXXX)
  # In place of the machine's own snippets, one that says nothing (Xorg refuses a folder
  # with none).
  mkdir -p "$config_dir"
  : >"$config_dir/00-none.conf"
  # It shares the console's virtual terminal and never switches it: CI has no console.
  Xorg -displayfd 3 -config "$E2E_SOURCE_DIR/tests/e2e/xorg-dummy.conf" \
    -configdir "$config_dir" -logfile "$E2E_WORK/xorg.log" -nolisten tcp -noreset \
    -novtswitch -sharevts 3>"$fd_file" >"$E2E_WORK/xorg.out" 2>&1 &
  E2E_XVFB_PID=$!  # torn down with the rest
  e2e_wait_for "Xorg to choose a display" xorg_ready "$fd_file"
  export DISPLAY=:$(head -n1 "$fd_file")
  E2E_OUTPUT=$(xrandr | awk '/ connected/ { print $1; exit }')
  [ -n "$E2E_OUTPUT" ] || fail "Xorg has no connected output"
  e2e_set_screen "$1"
  if [ "${2:-}" = openbox ]; then
    e2e_start_wm
  else
    e2e_log "X server $DISPLAY ($E2E_SCREEN) with no window manager"
  fi
}

xorg_ready() {
  kill -0 "$E2E_XVFB_PID" 2>/dev/null || fail "Xorg did not start: $(tail -n5 "$E2E_WORK/xorg.out")"
  test -s "$1"
}

# e2e_screen_size: the screen's size as the X server has it now, as WIDTHxHEIGHT.
e2e_screen_size() {
  xwininfo -root 2>/dev/null | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
    END { print w "x" h }'
}

# screen_is WIDTHxHEIGHT: the screen has that size; then E2E_SCREEN, SCREEN_W and SCREEN_H
# (which the full-screen checks measure against) are that size.
screen_is() {
  [ "$(e2e_screen_size)" = "$1" ] || return 1
  E2E_SCREEN=$1
  read -r SCREEN_W SCREEN_H <<<"$(tr x ' ' <<<"$1")"
}

# e2e_set_screen WIDTHxHEIGHT: the display mode of that size, the screen's size with it.
e2e_set_screen() {
  xrandr --output "$E2E_OUTPUT" --mode "$1" || fail "xrandr refused the mode $1"
  e2e_wait_for "the screen to be $1" screen_is "$1"
}

# e2e_stop_x: ends the game, the window manager and the server, for the next to start.
e2e_stop_x() {
  local pid
  for pid in "$GAME_PID" "$E2E_WM_PID" "$E2E_XVFB_PID"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  GAME_PID= E2E_WM_PID= E2E_XVFB_PID=
}

# Where the window is, with or without a window manager (set E2E_WM to openbox with one):
# over the whole screen (in the window manager's full-screen state with one), or at its
# centred place on the screen of the size given (in its frame with a window manager).
over_screen_of() {
  screen_is "$1" || return 1
  if [ "${E2E_WM:-}" = openbox ]; then
    covers_screen
  else
    [ "$(e2e_geometry)" = "0 0 $SCREEN_W $SCREEN_H" ]
  fi
}
centred_on() {
  screen_is "$1" || return 1
  if [ "${E2E_WM:-}" = openbox ]; then
    framed_and_centred
  else
    [ "$(e2e_geometry)" = "$(((SCREEN_W - 640) / 2)) $(((SCREEN_H - 480) / 2)) 640 480" ]
  fi
}

# follows_screen WIDTHxHEIGHT (after fullscreen_lib.sh): the window over the screen of
# that size, the title picture scaled over it, and a press on the workshop's button
# reaches it; then back to the title menu.
follows_screen() {
  e2e_wait_for "the window over the $1 screen" over_screen_of "$1"
  e2e_move 320 240
  e2e_wait_for "the title picture over the $1 screen" fills_screen zarnik.bmp
  e2e_tap_until 520 240 "the monster workshop" workshop_shown
  e2e_hold_keys "Escape" "the title menu" menu_shown
}

# start_windowed_on WIDTHxHEIGHT (after fullscreen_lib.sh): the game started windowed
# (preferences: default volumes, full screen off), at its centred place on the screen of
# that size, showing the title menu.
start_windowed_on() {
  e2e_write_prefs 2c 01 00 00 18 01 00 00 00 00 00 00 00 00 00 00
  e2e_start_game
  e2e_wait_for "the window at its centred place" centred_on "$1"
  e2e_move 320 300
  e2e_wait_for "the title menu" menu_shown
}
