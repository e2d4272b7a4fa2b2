#!/usr/bin/env bash
# Configures and builds an up-to-date build folder again and fails when that wrote any
# object, library, program, generated source or data file: an unchanged tree must not be
# compiled or linked again, so that each start of the game does not relink it.
# Usage: tools/check-no-rebuild.sh BUILD_FOLDER (already configured and built).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD_FOLDER}
stamp=$(mktemp)
trap 'rm -f "$stamp"' EXIT
# On a file system with whole-second times, a write within the stamp's second would not be
# newer than the stamp.
sleep 1
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
written=$(find "$build" -type f -newer "$stamp" \
  \( -name '*.o' -o -name '*.a' -o -name '*.cpp' -o -perm -u+x -o -path "$build/data/*" \) -print)
if [ -n "$written" ]; then
  echo "A build of the unchanged tree wrote again:" >&2
  echo "$written" | head -20 >&2
  exit 1
fi
echo "A build of the unchanged tree wrote nothing."
