#!/usr/bin/env bash
# Started where there is no display, the game says it cannot open its window, in one line
# and nothing else, and ends with a failure instead of running unseen.
set -u
game=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
err="$home/stderr"
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR HOME="$home" SDL_AUDIODRIVER=dummy \
  timeout 60 "$game" >"$err" 2>&1
status=$?
if [ "$status" -eq 124 ]; then echo "FAIL: the game kept running without a display"; exit 1; fi
if [ "$status" -eq 0 ]; then echo "FAIL: the game reported success without a window"; exit 1; fi
[ "$(cat "$err")" = "Zarnik: The game window could not be opened." ] ||
  { echo "FAIL: not the one message:"; cat "$err"; exit 1; }
echo "ok: exit $status with the message"
