#!/usr/bin/env bash
# Renders the game's pictures, sounds and monster kits from the sources in assets/ into
# data/, and the program's icons into game/icon/. Installs the Debian packages it needs.
# Arguments go to the renderer (for instance --only btns to redo one picture, --no-sound).
# Afterwards build-assets/preview/ holds a contact sheet and each screen composed from its
# pictures, to look at.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --only librsvg2-bin python3 python3-numpy vorbis-tools fonts-dejavu-core

# Debian's own interpreter, which has python3-numpy, whatever python3 comes first on PATH.
python=/usr/bin/python3
"$python" assets/tools/render.py "$@"
"$python" assets/tools/preview.py build-assets/preview
