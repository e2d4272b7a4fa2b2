#!/usr/bin/env bash
# What the game prints on the terminal: nothing on a desktop with a display and a sound
# output; one line saying it runs silent when no sound output can be opened (ALSA with no
# sound card), none of the audio library's own reports.
source "$(dirname "$0")/lib.sh"
e2e_start_x

# run_closed_after_splash: starts the game, closes its window during the splash (the
# sounds are still loaded after it) and waits for a clean end.
run_closed_after_splash() {
  e2e_start_game
  e2e_close_window
  e2e_wait_exit
  [ "$GAME_STATUS" -eq 0 ] || fail "exit code $GAME_STATUS"
}

export SDL_AUDIODRIVER=dummy
run_closed_after_splash
[ ! -s "$E2E_WORK/game.log" ] || fail "printed on a normal start: $(head -n5 "$E2E_WORK/game.log")"

export SDL_AUDIODRIVER=alsa
run_closed_after_splash
[ "$(cat "$E2E_WORK/game.log")" = "No sound output could be opened: the game runs silent." ] ||
  fail "printed without a sound output: $(head -n5 "$E2E_WORK/game.log")"
e2e_log "pass"
