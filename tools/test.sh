#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test.
# Tests that need a display run on their own Xvfb server (640x480, so full screen works).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --test

# The music refill thread's tests under ThreadSanitizer.
cmake -S . -B build-tsan -DZARNIK_TSAN=ON -DZARNIK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-tsan -j"$(nproc)" --target test_sound_stream test_sound_module
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_sound_stream
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/test_sound_module

# Everything, in the ordinary build.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DZARNIK_BENCH=ON \
  -DZARNIK_REQUIRE_TEST_LIBRARIES=ON
cmake --build build -j"$(nproc)"
xvfb-run -a -s "-screen 0 640x480x24" ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
