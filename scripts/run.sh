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
status=0
"$bin" --headless --script assets/scripts/demo.mivo --shots "$shots" "$@" || status=$?
if [ "$status" -eq 0 ]; then
  echo "Screenshots of the demo are in $shots:"
else
  echo "The demo stopped (exit status $status); the screenshots it took are in $shots:"
fi
ls -1 "$shots"
exit "$status"
