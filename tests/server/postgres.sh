#!/usr/bin/env bash
# Starts or stops the throw-away PostgreSQL 15 of the storage tests: `postgres.sh start|stop DIR`.
# The cluster lives in DIR, listens only on a unix socket there, and runs as the user
# "postgres" when we are root (PostgreSQL refuses root). Writes the connection URI to DIR/uri.
set -euo pipefail
action="$1"
dir="$2"
bin=/usr/lib/postgresql/15/bin
as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "$action" in
  start)
    [ -x "$bin/initdb" ] || { echo "PostgreSQL 15 is not installed ($bin/initdb); run scripts/setup" >&2; exit 1; }
    if [ -f "$dir/data/postmaster.pid" ]; then as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true; fi
    rm -rf "$dir"
    mkdir -p "$dir"
    if [ "$(id -u)" = 0 ]; then chown postgres "$dir"; owner=postgres; else owner="$(id -un)"; fi
    chmod 700 "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -A trust -U "$owner" -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -k $dir -p 5432 -c fsync=off -c max_connections=100" start >/dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }
    as_owner "$bin/createdb" -h "$dir" -p 5432 -U "$owner" tarnwhistle
    # The tests read the URI; the folder stays private to the cluster's owner otherwise.
    echo "postgresql:///tarnwhistle?host=$dir&port=5432&user=$owner" >"$dir/uri"
    chmod 755 "$dir"; chmod 644 "$dir/uri"
    echo "PostgreSQL 15 running in $dir"
    ;;
  stop)
    if [ -f "$dir/data/postmaster.pid" ]; then as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null; fi
    rm -rf "$dir"
    ;;
  *) echo "usage: postgres.sh start|stop DIR" >&2; exit 2 ;;
esac
