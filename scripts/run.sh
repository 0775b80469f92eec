#!/usr/bin/env bash
# Installs what is missing, builds, and starts brenvik on its embedded SQLite default.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install.sh
scripts/build.sh
exec build/bin/brenvik "$@"
