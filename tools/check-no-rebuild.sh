#!/usr/bin/env bash
# Configures and builds an up-to-date build folder again and fails when that wrote any
# object, library, program, generated source or data file: an unchanged tree must not be
# compiled or linked again, so that each start of the game does not relink it.
# Usage: tools/check-no-rebuild.sh BUILD_FOLDER (already configured and built).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD_FOLDER}
cmake -S . -B "$build" >/dev/null
stamp=$(mktemp)
trap 'rm -f "$stamp"' EXIT
# File times are finer than a second here, but a coarse file system would hide a write made
# within the same second as the stamp.
sleep 1
cmake --build "$build" -j"$(nproc)" >/dev/null
written=$(find "$build" -type f -newer "$stamp" \
  \( -name '*.o' -o -name '*.a' -o -name '*.cpp' -o -perm -u+x -o -path "$build/data/*" \) -print)
if [ -n "$written" ]; then
  echo "A build of the unchanged tree wrote again:" >&2
  echo "$written" | head -20 >&2
  exit 1
fi
echo "A build of the unchanged tree wrote nothing."
