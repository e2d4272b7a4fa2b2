#!/usr/bin/env bash
# Every way out keeps the work of the visit. While the child is on the drawing board or in
# the monster workshop, the game is asked to end by a signal of the session (SIGTERM on
# logging out or shutting down, SIGHUP, SIGINT), loses its X server, or has its window
# destroyed by another program. Each time the save file then holds what was made in that
# visit, and the exit status is 0 for a request to end, 1 for a lost display as before.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/activity_lib.sh"
source "$(dirname "$0")/work_lib.sh"

e2e_private_game
# Started as a desktop starts a program: with the three signals at their default. (A
# background job of a script has SIGINT ignored, and the game leaves an ignored signal
# ignored.)
cat >"$E2E_WORK/game/zarnik-session" <<EOF
#!/bin/sh
exec env --default-signal=TERM,HUP,INT "$E2E_GAME"
EOF
chmod +x "$E2E_WORK/game/zarnik-session"
E2E_GAME=$E2E_WORK/game/zarnik-session

# ---- The ways out ----

end_by_signal() { kill -s "$1" "$GAME_PID"; }
end_by_lost_display() {
  kill -KILL "$E2E_XVFB_PID"
  E2E_XVFB_PID=
}
end_by_destroyed_window() { xdotool windowclose "$GAME_WINDOW"; }
# Logging out while another program's window is in front: the game waits in the
# background, and the request to end still reaches it.
OTHER_PID=
other_in_front() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) &&
    xdotool search --class '^Xmessage$' 2>/dev/null | grep -qx "$focus"
}
end_in_background() {
  xmessage -center "another program" 2>/dev/null &
  OTHER_PID=$!
  e2e_wait_for "the other window in front" other_in_front
  end_by_signal TERM
}

# A fresh X server for each case (the one before may be gone).
fresh_display() {
  [ -n "$E2E_WM_PID" ] && kill "$E2E_WM_PID" 2>/dev/null || true
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  E2E_WM_PID= E2E_XVFB_PID=
  rm -f "$E2E_WORK/display"   # where the new server writes its number
  e2e_start_x
}

# activity  way out                  status
cases=(
  "board    end_by_signal_TERM       0"
  "board    end_by_signal_HUP        0"
  "board    end_by_signal_INT        0"
  "board    end_by_lost_display      1"
  "board    end_by_destroyed_window  1"
  "board    end_in_background        0"
  "workshop end_by_signal_TERM       0"
  "workshop end_by_signal_HUP        0"
  "workshop end_by_signal_INT        0"
  "workshop end_by_lost_display      1"
  "workshop end_by_destroyed_window  1"
)
for entry in "${cases[@]}"; do
  read -r activity way status <<<"$entry"
  e2e_log "case: $activity, $way"
  rm -rf "$DOCS"
  fresh_display
  e2e_start_game
  "work_in_$activity"
  case $way in
    end_by_signal_*) end_by_signal "${way#end_by_signal_}" ;;
    *) "$way" ;;
  esac
  e2e_wait_exit
  [ -z "$OTHER_PID" ] || { kill "$OTHER_PID" 2>/dev/null || true; OTHER_PID=; }
  [ "$GAME_STATUS" -eq "$status" ] ||
    fail "$activity, $way: exit $GAME_STATUS, not $status: $(tail -n3 "$E2E_WORK/game.log")"
  work_kept "$activity" || fail "$activity, $way: the visit's work is not in its file"
  [ -s "$PREFS_FILE" ] || fail "$activity, $way: the settings were not written"
done
e2e_log "ok"
