#!/usr/bin/env bash
# Runs every benchmark of the release tree; each prints its figures next to their targets.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 || status=1
done
exit $status
