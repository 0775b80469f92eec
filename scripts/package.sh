#!/usr/bin/env bash
# Builds the programs and makes the Debian package build/package/brenvik_<version>_<arch>.deb.
# Install it with: sudo apt install ./build/package/brenvik_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
scripts/install.sh
scripts/build.sh programs
rm -rf "$BUILD_DIR/package"
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_DIR/package" >/dev/null
ls "$BUILD_DIR"/package/brenvik_*.deb
