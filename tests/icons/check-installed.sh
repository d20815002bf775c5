#!/bin/sh
# Installs the build into a fresh prefix and checks the icon theme's files: one PNG per
# size under share/icons/hicolor/NxN/apps/tarnwhistle.png, each N pixels a side.
set -eu
build=$1
shift
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
# A PNG's width and height are the big-endian words at bytes 16 and 20.
word() { od -An -tu1 -j "$2" -N4 "$1" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}'; }
for size in "$@"; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/tarnwhistle.png
    [ -f "$icon" ] || { echo "not installed: $icon" >&2; exit 1; }
    [ "$(word "$icon" 16)x$(word "$icon" 20)" = "${size}x${size}" ] ||
        { echo "$icon is $(word "$icon" 16)x$(word "$icon" 20)" >&2; exit 1; }
done
found=$(find "$prefix/share/icons" -name '*.png' | wc -l)
[ "$found" -eq $# ] || { echo "$found icons installed, $# expected" >&2; exit 1; }
echo "icons installed: $*"
