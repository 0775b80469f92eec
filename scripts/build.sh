#!/usr/bin/env bash
# Configures and builds into build/ (Ninja): everything, or the targets given as arguments
# (scripts/run.sh builds only "programs").
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
# JOBS limits the parallel compilations (default: every core); a compiler cache is used when
# one is installed. EXTRA_CMAKE_ARGS go to the first configuration of the build folder.
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
[ -f "$BUILD_DIR/build.ninja" ] ||
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" ${EXTRA_CMAKE_ARGS:-} >/dev/null
TARGETS=()
[ $# -gt 0 ] && TARGETS=(--target "$@")
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" "${TARGETS[@]}"
