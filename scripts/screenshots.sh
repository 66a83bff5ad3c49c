#!/usr/bin/env bash
# Remakes the screenshots the metainfo shows (packaging/screenshots/*.png) with the headless
# runner of the release build, at the size the metainfo states.
set -euo pipefail
cd "$(dirname "$0")/.."
out=packaging/screenshots
mkdir -p "$out"
build/release/app/mivo --headless --script packaging/screenshots.mivo --shots "$out"
ls -1 "$out"
