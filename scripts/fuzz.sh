#!/usr/bin/env bash
# Runs every fuzz harness of the fuzz build (`make fuzz`) for FUZZ_SECONDS each (default 60),
# FUZZ_JOBS at a time (default: one per core), and fails when any of them finds a crash, a
# leak, a time-out or an out-of-memory, printing its reproducer. FUZZ_ONLY="png script" runs
# only those harnesses.
#
# Each harness reads its seed corpus fuzz/corpus/<name>/ and grows a working corpus of its own
# in build/fuzz/work/<name>/corpus, kept between runs; the seeds are never written to. A
# finding lands in build/fuzz/work/<name>/findings/: fix the fault and copy the file into
# fuzz/corpus/<name>/, so that `make test` replays it ever after.
set -euo pipefail

cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
only=${FUZZ_ONLY:-}
list=build/fuzz/fuzzers.tsv
work=build/fuzz/work

if [ ! -f "$list" ]; then
  echo "fuzz: $list is missing; build the fuzz preset first (make fuzz does)" >&2
  exit 1
fi

# Per input: a time-out after 10 s, and at most 512 MB in one allocation: reading what the app
# did not write must never cost that much (sizes from files are bounded before memory is taken).
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512
         -print_final_stats=1 -detect_leaks=1)

names=()
running=0
while IFS=$'\t' read -r name binary corpus dict; do
  [ -n "$name" ] || continue
  if [ -n "$only" ] && [[ " $only " != *" $name "* ]]; then
    continue
  fi
  names+=("$name")
  mkdir -p "$work/$name/corpus" "$work/$name/findings"
  args=("${options[@]}" -artifact_prefix="$work/$name/findings/")
  [ "$dict" != "-" ] && args+=(-dict="$dict")
  (
    status=0
    "$binary" "${args[@]}" "$work/$name/corpus" "$corpus" >"$work/$name/log" 2>&1 || status=$?
    echo "$status" >"$work/$name/status"
  ) &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done <"$list"
wait

if [ ${#names[@]} -eq 0 ]; then
  echo "fuzz: no harness to run${only:+ (FUZZ_ONLY=$only)}" >&2
  exit 1
fi

stat() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1; }

failed=0
printf '%-10s %10s %10s %8s %8s %s\n' harness execs "execs/s" corpus "rss MB" result
for name in "${names[@]}"; do
  log="$work/$name/log"
  status=$(cat "$work/$name/status" 2>/dev/null || echo 1)
  corpus=$(find "$work/$name/corpus" -type f | wc -l)
  result=ok
  if [ "$status" != 0 ]; then
    result="FINDING (exit $status)"
    failed=1
  fi
  printf '%-10s %10s %10s %8s %8s %s\n' "$name" "$(stat number_of_executed_units "$log")" \
    "$(stat average_exec_per_sec "$log")" "$corpus" "$(stat peak_rss_mb "$log")" "$result"
done

for name in "${names[@]}"; do
  [ "$(cat "$work/$name/status" 2>/dev/null || echo 1)" = 0 ] && continue
  log="$work/$name/log"
  echo
  echo "== $name: $log"
  grep -E "^==[0-9]+==ERROR|SUMMARY:|runtime error:|ERROR: libFuzzer" "$log" | head -n 5 || true
  for artifact in $(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log"); do
    echo "reproducer: $artifact"
    echo "  replay it: $(sed -n "s/^$name\t\([^\t]*\)\t.*/\1/p" "$list") $artifact"
    echo "  once fixed, keep it: cp $artifact fuzz/corpus/$name/"
  done
done
exit $failed
