#!/usr/bin/env bash
# A throw-away PostgreSQL cluster on loopback for the tests.
#   pg-cluster.sh start DIR PORT   creates and starts it; prints the URL for ZIVO_TEST_PG
#   pg-cluster.sh stop DIR         stops it and removes DIR
#   pg-cluster.sh psql ARGS...     runs the cluster version's psql
# As root the cluster runs as the postgres user, since PostgreSQL refuses to run as root.
set -euo pipefail
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bindir/initdb" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "${1:-}" in
start)
  dir=$2 port=$3
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  as_owner "$bindir/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
  if ! as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/log" -w \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null; then
    echo "PostgreSQL did not start on port $port. Its log ($dir/log):" >&2
    cat "$dir/log" >&2 2>/dev/null || echo "(no log)" >&2
    exit 1
  fi
  echo "postgresql://postgres@127.0.0.1:$port/postgres"
  ;;
stop)
  dir=$2
  [ -d "$dir/data" ] && as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
psql)
  shift
  exec "$bindir/psql" "$@"
  ;;
*)
  echo "usage: $0 start DIR PORT | stop DIR | psql ARGS..." >&2; exit 2 ;;
esac
