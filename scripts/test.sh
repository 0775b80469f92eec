#!/usr/bin/env bash
# Installs what is missing, builds, runs every test on SQLite, then starts a PostgreSQL 15
# server of its own in a temporary folder, runs the database tests again on it and stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install.sh
scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(nproc)}"

echo "== tests on SQLite"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300

echo "== database tests on PostgreSQL"
PGBIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1)"
PGDIR="$(mktemp -d /tmp/brenvik-pg.XXXXXX)"
PGPORT="${BRENVIK_PG_PORT:-55432}"
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
[ "$(id -u)" -eq 0 ] && chown postgres "$PGDIR"
stop_pg() {
  as_pg "$PGBIN/pg_ctl" -D "$PGDIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PGDIR"
}
trap stop_pg EXIT
as_pg "$PGBIN/initdb" -D "$PGDIR/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
as_pg "$PGBIN/pg_ctl" -D "$PGDIR/data" -l "$PGDIR/server.log" -w \
  -o "-p $PGPORT -k $PGDIR -c listen_addresses=127.0.0.1 -c max_connections=200 -c fsync=off" start >/dev/null
BRENVIK_TEST_ENGINE=postgresql BRENVIK_PG_HOST=127.0.0.1 BRENVIK_PG_PORT="$PGPORT" BRENVIK_PG_USER=postgres \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300 -L db

echo "== benchmarks (small size: they must keep working; nothing is timed)"
BUILD_DIR="$BUILD_DIR" bench/run.sh --small
