#!/usr/bin/env bash
# Runs every benchmark of build/bin/bench. Each prints its figures as ratios to its baseline,
# one line each: "<figure>: <ratio>x (<measured> against <baseline>)".
#   bench/run.sh          full size (the figures of docs/design.md)
#   bench/run.sh --small  small size, as CI runs it: checks that they keep working, times nothing
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
SIZE="${1:---full}"
shopt -s nullglob
status=0
for b in "$BUILD_DIR"/bin/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$b" "$SIZE" || { echo "failed: $(basename "$b")"; status=1; }
done
exit $status
