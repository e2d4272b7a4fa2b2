#!/usr/bin/env bash
# Start-up to the first frame, full screen beside windowed, on a private X server with
# openbox, as a desktop has it:
#   bash bench/startup.sh build/bench/bench_startup [WIDTHxHEIGHT] [ROUNDS]
# (640x480 by default: the display has the game's mode; 1024x768: it is covered, scaled).
bench=${1:?usage: $0 path/to/bench_startup [WIDTHxHEIGHT] [ROUNDS]}
source "$(dirname "$0")/../tests/e2e/lib.sh" "$bench"
e2e_start_x "${2:-640x480}"
"$E2E_GAME" "${3:-9}"
