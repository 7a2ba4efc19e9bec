#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster and runs every test on
# SQLite and PostgreSQL.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZIVO_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

pgdir=$(mktemp -d /tmp/zivo-pg.XXXXXX)
port=${ZIVO_TEST_PG_PORT:-54329}
trap '"$root/scripts/pg-cluster.sh" stop "$pgdir"' EXIT
export ZIVO_TEST_PG=$("$root/scripts/pg-cluster.sh" start "$pgdir" "$port")
echo "PostgreSQL for the tests: $ZIVO_TEST_PG"

cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
