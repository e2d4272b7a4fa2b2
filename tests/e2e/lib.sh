# The end-to-end harness, sourced by tests/e2e/test_*.sh with the path of zarnik as $1.
#
# Each script gets its own world: a private Xvfb (640x480x24 unless the script asks for
# another size, see e2e_start_x) with openbox as window manager, HOME in a fresh temporary
# folder (documents folder and save files included), SDL's disk audio driver writing what
# the game plays to a file, and input through xdotool. Everything is torn down when the
# script exits.
#
# Waits are bounded polls for a state ("until the window is there"), never a fixed sleep
# followed by a check.

set -euo pipefail

E2E_GAME=${1:?usage: $0 path/to/zarnik}
E2E_GAME=$(readlink -f "$E2E_GAME")
E2E_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_TIMEOUT=${E2E_TIMEOUT:-60}   # seconds for any one wait; generous for a loaded machine
E2E_WORK=$(mktemp -d -t zarnik-e2e.XXXXXX)
E2E_XVFB_PID=
E2E_WM_PID=
GAME_PID=
GAME_WINDOW=

export HOME=$E2E_WORK/home
export XDG_CONFIG_HOME=$HOME/.config
unset XDG_DOCUMENTS_DIR
mkdir -p "$HOME"
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=$E2E_WORK/audio.raw
export PREFS_FILE=$HOME/Documents/zarnik.prf

# The disk driver writes what the mixer gives it: 16-bit signed stereo at this rate.
E2E_AUDIO_RATE=${E2E_AUDIO_RATE:-44100}

e2e_log() { echo "[$(date +%T)] $*" >&2; }
fail() {
  e2e_log "FAIL: $*"
  if [ -n "${E2E_KEEP:-}" ]; then e2e_log "work folder kept: $E2E_WORK"; fi
  exit 1
}

e2e_teardown() {
  local status=$?
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$E2E_WM_PID" ] && kill "$E2E_WM_PID" 2>/dev/null || true
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -z "${E2E_KEEP:-}" ]; then rm -rf "$E2E_WORK"; fi
  exit "$status"
}
trap e2e_teardown EXIT

# e2e_wait_for DESCRIPTION COMMAND...: runs COMMAND until it succeeds or the time is up.
e2e_wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.05
  done
}

# ---- X server and window manager ----

# e2e_start_x [WIDTHxHEIGHT]: the X server and openbox. On the default 640x480 screen the
# game's 640x480 window fills the screen: with neither title bar nor border it lies at the
# screen's origin once it leaves full screen, so screen and game coordinates agree in both
# modes. On any other size openbox runs as a desktop has it, framing and placing windows
# itself (the game still asks for its centred place).
e2e_start_x() {
  E2E_SCREEN=${1:-640x480}
  local fd_file=$E2E_WORK/display
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN}x24" -nolisten tcp 3>"$fd_file" \
    2>"$E2E_WORK/xvfb.log" &
  E2E_XVFB_PID=$!
  e2e_wait_for "Xvfb to choose a display" test -s "$fd_file"
  export DISPLAY=:$(head -n1 "$fd_file")
  e2e_wait_for "the X server to answer" e2e_x_answers
  if [ "$E2E_SCREEN" = 640x480 ]; then e2e_start_wm frameless; else e2e_start_wm; fi
}

# e2e_start_wm [frameless]: openbox on $DISPLAY, framing and placing windows as a desktop
# has it, or with neither frames nor placement (see e2e_start_x).
e2e_start_wm() {
  if [ "${1:-}" = frameless ]; then
    local theme=$HOME/.themes/zarnik-e2e/openbox-3
    mkdir -p "$theme"
    sed -E 's/^(border\.width|window\.client\.padding\.(width|height)):.*/\1: 0/' \
      /usr/share/themes/Clearlooks/openbox-3/themerc >"$theme/themerc"
    sed -e 's|<name>Clearlooks</name>|<name>zarnik-e2e</name>|' \
      -e 's|</applications>|<application class="*"><decor>no</decor><position force="yes"><x>0</x><y>0</y></position></application></applications>|' \
      /etc/xdg/openbox/rc.xml >"$E2E_WORK/openbox.xml"
  else
    cp /etc/xdg/openbox/rc.xml "$E2E_WORK/openbox.xml"
  fi
  e2e_launch_wm
  e2e_wait_for "openbox to manage the screen" e2e_wm_running
  e2e_log "X server $DISPLAY ($E2E_SCREEN) with openbox"
}

e2e_x_answers() {
  kill -0 "$E2E_XVFB_PID" 2>/dev/null || fail "the X server ended"
  xwininfo -root >/dev/null 2>&1
}

e2e_launch_wm() {
  openbox --config-file "$E2E_WORK/openbox.xml" >"$E2E_WORK/openbox.log" 2>&1 &
  E2E_WM_PID=$!
}

# openbox manages the screen. On a loaded machine it now and then fails to reach the X
# server as it starts, and ends; it is then started again.
e2e_wm_running() {
  if ! kill -0 "$E2E_WM_PID" 2>/dev/null; then
    e2e_log "openbox ended ($(tail -n1 "$E2E_WORK/openbox.log")); starting it again"
    e2e_x_answers || true
    e2e_launch_wm
    return 1
  fi
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# ---- The game ----

# e2e_start_game: starts zarnik in the background and waits for its window.
e2e_start_game() {
  (cd "$HOME" && exec "$E2E_GAME" >"$E2E_WORK/game.log" 2>&1) &
  GAME_PID=$!
  e2e_wait_for "the game window" e2e_find_window
  e2e_log "game $GAME_PID, window $GAME_WINDOW"
}

e2e_find_window() {
  e2e_game_running || fail "the game ended early: $(tail -n5 "$E2E_WORK/game.log")"
  GAME_WINDOW=$(xdotool search --onlyvisible --name '^Zarnik$' 2>/dev/null | head -n1) || true
  [ -n "$GAME_WINDOW" ]
}

e2e_game_running() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }
e2e_game_ended() { ! e2e_game_running; }

# e2e_wait_exit: waits for the game to end; its exit code goes to GAME_STATUS.
e2e_wait_exit() {
  e2e_wait_for "the game to end" e2e_game_ended
  GAME_STATUS=0
  wait "$GAME_PID" || GAME_STATUS=$?
  GAME_PID=
}

e2e_is_fullscreen() { xprop -id "$GAME_WINDOW" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }
e2e_is_windowed() { ! e2e_is_fullscreen; }

# ---- Input: presses are held until the game has seen them ----

# e2e_press, e2e_release: the left button down or up. Each first notes how long the
# recording is (E2E_PRESSED_AT, E2E_RELEASED_AT, in seconds): a sound that the press or the
# release sets off lies after that point, however long the steps before it took.
e2e_press() {
  E2E_PRESSED_AT=$(e2e_audio_seconds)
  xdotool mousedown 1
}
e2e_release() {
  E2E_RELEASED_AT=$(e2e_audio_seconds)
  xdotool mouseup 1 2>/dev/null || true
}

# e2e_geometry: the game window's client area on the screen, as "X Y WIDTH HEIGHT"
# (from xwininfo: xdotool counts a frame's offset twice).
e2e_geometry() {
  xwininfo -id "$GAME_WINDOW" 2>/dev/null | awk -F: '
    /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
    /^ *Width/ { w = $2 } /^ *Height/ { h = $2 }
    END { print x+0, y+0, w+0, h+0 }'
}

# e2e_picture_box: where the game's 640x480 picture lies on the screen, as
# "X Y WIDTH HEIGHT": the window itself, or, when the window is larger (full screen over
# a larger desktop), the picture scaled to fit it, centred, its proportions kept.
e2e_picture_box() {
  e2e_geometry | awk '{
    x = $1; y = $2; w = $3; h = $4
    if (w == 640 && h == 480) { print x, y, w, h; exit }
    if (w * 480 <= h * 640) { bw = w; bh = int(480 * w / 640) }
    else { bh = h; bw = int(640 * h / 480) }
    print x + int((w - bw) / 2), y + int((h - bh) / 2), bw, bh
  }'
}

# e2e_screen_point X Y: the screen position of the picture's point (X, Y).
e2e_screen_point() {
  e2e_picture_box |
    awk -v px="$1" -v py="$2" '{ print $1 + int(px * $3 / 640), $2 + int(py * $4 / 480) }'
}

# e2e_move X Y: the pointer to (X, Y) of the game's 640x480 picture. Shortly after the
# game leaves full screen the pointer is put back where it was, undoing a move: the move
# is made again until the pointer stays there.
e2e_move() {
  local deadline=$((SECONDS + E2E_TIMEOUT)) x y
  while :; do
    read -r x y <<<"$(e2e_screen_point "$1" "$2")"
    xdotool mousemove "$x" "$y" 2>/dev/null || true
    if e2e_pointer_at "$x" "$y"; then
      sleep 0.1
      e2e_pointer_at "$x" "$y" && return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "the pointer does not go to ($1, $2)"
    sleep 0.05
  done
}

e2e_pointer_at() {
  [ "$(xdotool getmouselocation --shell | grep -E '^[XY]=' | cut -d= -f2 | tr '\n' ' ')" = "$1 $2 " ]
}

# e2e_hold_click X Y DESCRIPTION COMMAND...: presses the left button at (X, Y) and holds
# it until COMMAND succeeds, then lets go.
e2e_hold_click() {
  local x=$1 y=$2 what=$3
  shift 3
  e2e_move "$x" "$y"
  e2e_press
  e2e_wait_for "$what" "$@"
  e2e_release
}

# e2e_until_after "ACTION [ARG...]" DESCRIPTION COMMAND...: runs a short action (a press,
# a key tap), gives COMMAND a while to succeed (E2E_SETTLE seconds, long enough for a
# loaded machine), and runs the action again only if it did not, so an action the game
# missed is made again but one it saw is not.
E2E_SETTLE=${E2E_SETTLE:-10}
e2e_until_after() {
  local action=$1 what=$2
  shift 2
  local deadline=$((SECONDS + E2E_TIMEOUT)) settle
  while :; do
    $action
    settle=$((SECONDS + E2E_SETTLE))
    while [ "$SECONDS" -lt "$settle" ]; do
      "$@" && return 0
      sleep 0.05
    done
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
  done
}

# e2e_tap X Y: a short press at (X, Y), held for a dozen frames so that a game slowed down
# by a loaded machine still sees it.
e2e_tap() {
  e2e_move "$1" "$2"
  e2e_press
  e2e_frames 12
  e2e_release
}

# e2e_tap_until X Y DESCRIPTION COMMAND...: a short press at (X, Y), for screens that
# act once the button is up again, made again until COMMAND succeeds (see
# e2e_until_after). COMMAND may move the pointer away (to look under it).
e2e_tap_until() {
  local x=$1 y=$2 what=$3
  shift 3
  e2e_until_after "e2e_tap $x $y" "$what" "$@"
}

# e2e_drag X1 Y1 X2 Y2 DESCRIPTION COMMAND...: presses at the first point, moves to the
# second with the button down, holds until COMMAND succeeds, lets go.
e2e_drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 what=$5
  shift 5
  e2e_move "$x1" "$y1"
  e2e_press
  local step
  for step in 1 2 3 4; do
    e2e_move $((x1 + (x2 - x1) * step / 4)) $((y1 + (y2 - y1) * step / 4))
    e2e_frames 2
  done
  e2e_wait_for "$what" "$@"
  e2e_release
}

# e2e_hold_keys "KEY..." DESCRIPTION COMMAND...: holds the keys until COMMAND succeeds.
e2e_hold_keys() {
  local keys=$1 what=$2
  shift 2
  local key
  for key in $keys; do xdotool keydown "$key"; done
  e2e_wait_for "$what" "$@"
  for key in $keys; do xdotool keyup "$key"; done
}

# Asks the window manager to close the game window, as the close box does.
e2e_close_window() { xdotool key --clearmodifiers alt+F4; }

# ---- Screenshots ----

# e2e_shot: takes a screenshot of the whole screen and prints its file name (a new file
# each time, kept until the end of the script).
e2e_shot() {
  local file
  file=$(mktemp -p "$E2E_WORK" --suffix=.png shot.XXXXXX) || return 1
  import -window root "$file" 2>/dev/null || return 1
  echo "$file"
}

# e2e_picture_shot: takes a screenshot of the game's picture alone, brought back to
# 640x480 when it is shown scaled, and prints its file name.
e2e_picture_shot() {
  local shot box
  shot=$(e2e_shot) || return 1
  read -r -a box <<<"$(e2e_picture_box)"
  convert "$shot" -crop "${box[2]}x${box[3]}+${box[0]}+${box[1]}" +repage -resize '640x480!' \
    "$shot.picture.png" || return 1
  echo "$shot.picture.png"
}

# e2e_regions_differing A A_GEOMETRY B B_GEOMETRY: how many pixels of A's region
# (WxH+X+Y) differ from B's region of the same size by more than a 16-bit colour's
# rounding.
e2e_regions_differing() {
  compare -metric AE -fuzz 6% -alpha off "$1[$2]" "$3[$4]" null: 2>&1 | cut -d' ' -f1
}

# e2e_pixels_differing A B GEOMETRY: the same, with one region in both pictures.
e2e_pixels_differing() { e2e_regions_differing "$1" "$3" "$2" "$3"; }

# e2e_matches SHOT GEOMETRY PICTURE [PICTURE_GEOMETRY]: the screenshot's region shows the
# picture's region (all but 2% of the pixels within a 16-bit colour's rounding).
e2e_matches() {
  local shot=$1 geometry=$2 picture=$3 source=${4:-$2}
  local w=${geometry%%x*} rest=${geometry#*x}
  local h=${rest%%+*}
  local differing
  differing=$(e2e_regions_differing "$shot" "$geometry" "$picture" "$source")
  [ "${differing%.*}" -le $((w * h / 50)) ] 2>/dev/null
}

# e2e_mean_brightness SHOT GEOMETRY: the region's mean grey level, 0 to 255.
e2e_mean_brightness() {
  convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:int(255*mean)]' info:
}

# e2e_frames N: lets about N frames (14 ms each) pass, for pacing input, not for checks.
e2e_frames() { sleep "$(awk -v n="$1" 'BEGIN { print n * 0.014 }')"; }

# ---- Audio ----

# Seconds of audio written so far.
e2e_audio_seconds() {
  local bytes
  bytes=$(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0)
  awk -v b="$bytes" -v r="$E2E_AUDIO_RATE" 'BEGIN { printf "%.3f", b / (4 * r) }'
}

# e2e_audio_rms FROM LENGTH: the RMS level (0 to 1) of LENGTH seconds from FROM seconds.
e2e_audio_rms() {
  sox -t raw -r "$E2E_AUDIO_RATE" -e signed -b 16 -c 2 "$SDL_DISKAUDIOFILE" -n \
    trim "$1" "$2" stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'
}

# ---- Save files ----

# e2e_write_prefs HEX...: writes the preferences file from two-digit hex numbers, so the
# game starts with them.
e2e_write_prefs() {
  mkdir -p "$(dirname "$PREFS_FILE")"
  printf "$(printf '\\x%s' "$@")" >"$PREFS_FILE"
}

# e2e_file_hex FILE: the file's bytes as one line of two-digit hex numbers.
e2e_file_hex() { od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
