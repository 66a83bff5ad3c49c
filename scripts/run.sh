#!/usr/bin/env bash
# Starts Mivo in a window; without a display, plays the bundled demo script headless and says
# where its screenshots went.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/app/mivo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
shots=$(mktemp -d -t mivo-demo-XXXXXX)
echo "No display found: playing the demo script headless."
"$bin" --headless --script assets/scripts/demo.mivo --shots "$shots" "$@"
echo "Screenshots of the demo are in $shots"
