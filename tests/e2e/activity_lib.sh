# Helpers shared by the drawing-board and workshop end-to-end scripts, sourced after
# lib.sh: a private copy of the game whose tunes are pure tones, so that the recorded
# audio tells which tune played, and the way into an activity from the title menu.

# Tone of each tune, in Hz.
TONE_MENU=400
TONE_BOARD=1000
TONE_WORKSHOP=1600
TONE_CLOUD=2500

# e2e_private_game: copies the game and its data folder into the work folder, with the
# three tunes and the cloud effect replaced by tones; later starts run the copy.
e2e_private_game() {
  local copy=$E2E_WORK/game
  mkdir -p "$copy"
  cp "$E2E_GAME" "$copy/zarnik"
  cp -r "$(dirname "$E2E_GAME")/data" "$copy/data"
  mkdir -p "$copy/data/audio"
  sox -n -r 44100 -c 2 "$copy/data/audio/musicintro.ogg" synth 20 sine "$TONE_MENU" vol 0.5
  sox -n -r 44100 -c 2 "$copy/data/audio/game2.ogg" synth 20 sine "$TONE_BOARD" vol 0.5
  sox -n -r 44100 -c 2 "$copy/data/audio/game3.ogg" synth 20 sine "$TONE_WORKSHOP" vol 0.5
  sox -n -r 44100 -c 2 "$copy/data/audio/cloud.ogg" synth 0.5 sine "$TONE_CLOUD"
  E2E_GAME=$copy/zarnik
  E2E_DATA=$copy/data
}

# e2e_band_rms FROM LENGTH HZ: the RMS level of the recorded audio within 60 Hz of HZ.
e2e_band_rms() {
  sox -t raw -r "$E2E_AUDIO_RATE" -e signed -b 16 -c 2 "$SDL_DISKAUDIOFILE" -n \
    trim "$1" "$2" sinc "$(($3 - 60))-$(($3 + 60))" stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'
}

# e2e_tone_dominates FROM LENGTH HZ OTHER_HZ: the tone HZ is at least three times as
# loud as the tone OTHER_HZ over that stretch of the recording.
e2e_tone_dominates() {
  local a b
  a=$(e2e_band_rms "$1" "$2" "$3")
  b=$(e2e_band_rms "$1" "$2" "$4")
  awk -v a="$a" -v b="$b" 'BEGIN { exit !(a > 0.002 && a > 3 * b) }' ||
    fail "from ${1}s for ${2}s: $3 Hz at $a, $4 Hz at $b"
}

# e2e_tone_heard FROM LENGTH HZ OTHER_HZ: somewhere within that stretch of the recording,
# for a quarter of a second, the tone HZ is heard (level above 0.002) at least three times
# as loud as the tone OTHER_HZ: a short sound that starts at some point after FROM.
e2e_tone_heard() {
  local band
  for band in "$3" "$4"; do
    sox -t raw -r "$E2E_AUDIO_RATE" -e signed -b 16 -c 2 "$SDL_DISKAUDIOFILE" \
      -t raw -e floating-point -b 32 -c 1 "$E2E_WORK/band-$band.raw" \
      trim "$1" "$2" sinc "$((band - 60))-$((band + 60))" remix 1
  done
  python3 - "$E2E_WORK/band-$3.raw" "$E2E_WORK/band-$4.raw" "$E2E_AUDIO_RATE" <<'PY' ||
import array, itertools, math, sys
def energy(name):  # running sums of the squared samples
    a = array.array("f")
    with open(name, "rb") as f:
        a.frombytes(f.read())
    return [0.0] + list(itertools.accumulate(v * v for v in a))
tone, other, rate = energy(sys.argv[1]), energy(sys.argv[2]), int(sys.argv[3])
span, hop = rate // 4, rate // 50
def level(e, at):
    return math.sqrt((e[at + span] - e[at]) / span)
best = (0, 0, 0)
for at in range(0, min(len(tone), len(other)) - span, hop):
    a, b = level(tone, at), level(other, at)
    if a > 0.002 and a > 3 * b:
        sys.exit(0)
    best = max(best, (a, b, at / rate))
print("the loudest quarter second, at %.2fs: %.6f against %.6f" % (best[2], best[0], best[1]),
      file=sys.stderr)
sys.exit(1)
PY
    fail "from ${1}s for ${2}s: no $3 Hz above $4 Hz"
}

# e2e_shows GEOMETRY PICTURE [PICTURE_GEOMETRY]: a fresh screenshot shows the picture's
# region there.
e2e_shows() {
  local shot
  shot=$(e2e_shot) || return 1
  e2e_matches "$shot" "$@"
}

# e2e_audio_past SECONDS: the recording has gone beyond SECONDS.
e2e_audio_past() { awk -v now="$(e2e_audio_seconds)" -v t="$1" 'BEGIN { exit !(now > t) }'; }

# e2e_plus A B: A + B, for times in seconds.
e2e_plus() { awk -v a="$1" -v b="$2" 'BEGIN { print a + b }'; }

# The title menu is up: a stretch of its background between the two bobbing buttons.
e2e_menu_shown() { e2e_shows 60x40+150+15 "$E2E_DATA/gfx/zarnik.bmp"; }

# e2e_tone_playing HZ: the last quarter of a second of the recording holds the tone.
e2e_tone_playing() {
  local from level
  from=$(awk -v t="$(e2e_audio_seconds)" 'BEGIN { print (t > 0.3 ? t - 0.25 : 0) }')
  level=$(e2e_band_rms "$from" 0.25 "$1")
  awk -v a="$level" 'BEGIN { exit !(a > 0.01) }'
}

# e2e_open_activity X Y TONE SHOWN...: presses the menu button at (X, Y) and holds the
# press until the activity's tune has started (the activity itself waits for the release
# before its first frame), lets go, then waits until SHOWN succeeds.
e2e_open_activity() {
  local x=$1 y=$2 tone=$3
  shift 3
  e2e_wait_for "the title menu" e2e_menu_shown
  e2e_hold_click "$x" "$y" "the activity's tune" e2e_tone_playing "$tone"
  e2e_wait_for "the activity" "$@"
}

# e2e_quit_from_menu: presses the quit area until the game has ended.
e2e_quit_from_menu() {
  e2e_wait_for "the title menu" e2e_menu_shown
  e2e_hold_click 600 450 "the game to end" e2e_game_ended
  e2e_wait_exit
  [ "$GAME_STATUS" -eq 0 ] || fail "the game exited with $GAME_STATUS"
}

# e2e_differs_now SHOT GEOMETRY: a fresh screenshot differs from SHOT in more than a
# 50th of GEOMETRY's pixels (status 0), or not (status 1); 2 when no screenshot was had.
e2e_differs_now() {
  local now n w=${2%%x*} rest=${2#*x}
  local h=${rest%%+*}
  now=$(e2e_shot) || return 2
  n=$(e2e_pixels_differing "$1" "$now" "$2")
  [ "${n%.*}" -gt $((w * h / 50)) ] 2>/dev/null
}
e2e_changed_from() { e2e_differs_now "$@"; }
e2e_same_as() {
  local status=0
  e2e_differs_now "$@" || status=$?
  [ "$status" -eq 1 ]
}

# e2e_start_at_menu: starts the game, waits for the title menu and lets its tune play for
# a second; MENU_AT is where the menu's stretch of the recording begins.
e2e_start_at_menu() {
  e2e_start_game
  e2e_wait_for "the title menu" e2e_menu_shown
  MENU_AT=$(e2e_audio_seconds)
  e2e_wait_for "a second of the menu tune" e2e_audio_past "$(e2e_plus "$MENU_AT" 1)"
}

