#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/
# and runs the tests once on SQLite: any memory error or undefined behaviour fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR="${SANITIZE_BUILD_DIR:-build-sanitize}"
EXTRA_CMAKE_ARGS="-DBRENVIK_SANITIZE=ON" scripts/build.sh
# Leaks are not errors here: Qt's and fontconfig's one-time allocations outlive main.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
