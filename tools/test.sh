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
bash tools/check-no-rebuild.sh build
xvfb-run -a -s "-screen 0 640x480x24" ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"

# Everything again under AddressSanitizer and UndefinedBehaviorSanitizer: any finding fails
# its test. Leaks inside the system's libraries are suppressed, each for the reason the
# file gives; ours stay visible. intercept_tls_get_addr=0: this compiler's sanitizer runtime
# takes some of glibc's dynamic thread-local blocks (Mesa's threads have them) for an old
# layout that glibc no longer has, and the leak checker then crashes at the program's exit
# without any finding; the interceptor only serves that old layout.
cmake -S . -B build-asan -DZARNIK_SANITIZE=ON -DZARNIK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=intercept_tls_get_addr=0 \
LSAN_OPTIONS="suppressions=$PWD/tools/sanitizer-suppressions.txt:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1 \
  xvfb-run -a -s "-screen 0 640x480x24" ctest --test-dir build-asan --output-on-failure \
  -j"$(nproc)" "$@"
