#!/usr/bin/env bash
# Installs what is missing, builds the programs (not the tests and benchmarks: scripts/test.sh
# builds those), and starts brenvik on its embedded SQLite default.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install.sh
scripts/build.sh programs
exec build/bin/brenvik "$@"
