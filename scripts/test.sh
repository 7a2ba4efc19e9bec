#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster and runs every test on
# SQLite and PostgreSQL.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZIVO_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

pgdir=$(mktemp -d /tmp/zivo-pg.XXXXXX)
# The first free port from 54329 on, unless one is given.
port=${ZIVO_TEST_PG_PORT:-}
if [ -z "$port" ]; then
  for candidate in $(seq 54329 54399); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
  done
fi
trap '"$root/scripts/pg-cluster.sh" stop "$pgdir"' EXIT
export ZIVO_TEST_PG=$("$root/scripts/pg-cluster.sh" start "$pgdir" "$port")
echo "PostgreSQL for the tests: $ZIVO_TEST_PG"

cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
