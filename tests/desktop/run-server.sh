#!/usr/bin/env bash
# Two games started by scripts/run on one server: the first starts it, the second finds it;
# the server stays when the first game ends, serves the sample catalogue (no digest
# failures), and stops once the second has ended. Usage: run-server.sh SOURCE_DIR
set -euo pipefail
root="$1"
tmp="$(mktemp -d)"
games=()
cleanup() {
  for pid in "${games[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export TW_RUN_NO_BUILD=1 TW_SERVER_PORT="$port" TW_SERVER_STATE="$tmp/server"
answers() { curl -s -o /dev/null --max-time 1 "http://127.0.0.1:$port/health"; }
fail() { echo "$1"; for f in "$tmp"/*.err "$tmp/server/server.log"; do [ -f "$f" ] && { echo "== $f"; cat "$f"; }; done; exit 1; }
# The game that scripts/run started (its only long-lived child).
game_of() { pgrep -P "$1" -x tarnwhistle; }
started() {  # waits until the game in $1 has run its first frame
  for _ in $(seq 1 200); do [ -f "$1/prefs.json" ] && return 0; sleep 0.05; done
  return 1
}

"$root/scripts/run" --headless --data-dir "$tmp/one" 2>"$tmp/one.err" &
first=$!; games+=("$first")
started "$tmp/one" || fail "the first game did not start"
answers || fail "no server for the first game"
"$root/scripts/run" --headless --data-dir "$tmp/two" 2>"$tmp/two.err" &
second=$!; games+=("$second")
started "$tmp/two" || fail "the second game did not start"

kill -TERM "$(game_of "$first")"
wait "$first" || fail "the first game did not end well"
sleep 0.5
answers || fail "the server stopped while the second game still played"
grep -q 'check md5 failed' "$tmp/one.err" "$tmp/two.err" && fail "a game found no catalogue"

kill -TERM "$(game_of "$second")"
wait "$second" || fail "the second game did not end well"
for _ in $(seq 1 100); do answers || break; sleep 0.1; done
answers && fail "the server outlived the last game"
[ -s "$tmp/server/server.log" ] || fail "no server log in the server's data folder"
echo "one server served both games and stopped after the last"
