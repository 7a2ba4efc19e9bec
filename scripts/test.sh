#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster and runs every test on
# SQLite and PostgreSQL. Without a working cluster the run fails: it never passes on SQLite alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZIVO_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

pgdir=$(mktemp -d /tmp/zivo-pg.XXXXXX)
templatehome=$(mktemp -d /tmp/zivo-template.XXXXXX)
trap '"$root/scripts/pg-cluster.sh" stop "$pgdir"; rm -rf "$templatehome"' EXIT
# The first free port from 54329 on, unless one is given.
port=${ZIVO_TEST_PG_PORT:-}
if [ -z "$port" ]; then
  for candidate in $(seq 54329 54399); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
  done
fi
if ! url=$("$root/scripts/pg-cluster.sh" start "$pgdir" "$port"); then
  echo "No PostgreSQL cluster for the tests: the run stops here." >&2
  exit 1
fi
export ZIVO_TEST_PG=$url
# Every test program checks that it got PostgreSQL.
export ZIVO_TEST_REQUIRE_PG=1
echo "PostgreSQL for the tests: $ZIVO_TEST_PG"

# One database of a new installation, made once; each PostgreSQL test database is copied from it
# (CREATE DATABASE ... TEMPLATE), which spares every test the schema and seed work. It takes no
# connections, since a copy fails while anyone is connected to its template.
template=zivo_template
sql() { "$root/scripts/pg-cluster.sh" psql -X -q -v ON_ERROR_STOP=1 -d "$ZIVO_TEST_PG" -c "$1"; }
sql "CREATE DATABASE $template ENCODING 'UTF8' TEMPLATE template0"
QT_QPA_PLATFORM=offscreen "$build/src/zivo" --home "$templatehome" --database "${ZIVO_TEST_PG%/*}/$template" init
sql "ALTER DATABASE $template WITH IS_TEMPLATE true ALLOW_CONNECTIONS false"
export ZIVO_TEST_PG_TEMPLATE=$template

cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
