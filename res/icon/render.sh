#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the program's icon from its vector source: a 128 x 128 PNG with an
# alpha channel, and an ICO holding that one 32-bit image.
# Needs librsvg2-bin and python3; run it after changing velmora.svg.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rsvg-convert --width 128 --height 128 --format png "$here/velmora.svg" -o "$here/velmora-128.png"
python3 "$here/png_to_ico.py" "$here/velmora-128.png" "$here/velmora.ico"
