#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix, and starts the game from
# it: the game must read its assets from the prefix's share/tarnwhistle, and the desktop
# entry and the metainfo must pass their validators. Usage: install.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/first" >/dev/null
# Nothing may point at the place it was installed to, nor at the build tree's assets.
mv "$tmp/first" "$tmp/moved"
prefix="$tmp/moved"
desktop-file-validate "$prefix/share/applications/com.zelbo.tarnwhistle.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/com.zelbo.tarnwhistle.metainfo.xml"
grep -qx 'Icon=tarnwhistle' "$prefix/share/applications/com.zelbo.tarnwhistle.desktop"
printf 'frames 5\ntap ButtonPlay\nwait-log "game ready" 60\nquit\n' >"$tmp/play.txt"
status=0
"$prefix/bin/tarnwhistle" --headless --seed 3 --language German --data-dir "$tmp/data" --script "$tmp/play.txt" \
  >/dev/null 2>"$tmp/err" || status=$?
fail() { echo "$1"; cat "$tmp/err"; exit 1; }
[ "$status" -eq 0 ] || fail "the installed game ended with status $status"
grep -qF "assets: $(cd "$prefix/share/tarnwhistle" && pwd -P)" "$tmp/err" || fail "the game did not read its assets from the prefix"
! grep -q 'resource not found' "$tmp/err" || fail "the installed game misses a resource"
echo "installed, moved and started from $prefix"
