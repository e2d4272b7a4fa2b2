#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test.
# Tests that need a display run on their own Xvfb server (640x480, so full screen works).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
xvfb-run -a -s "-screen 0 640x480x24" ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
