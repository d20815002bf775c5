#!/bin/sh
# Paints the launcher icons into RES/mipmap-<density>/ with the game's icon painter:
#   android/paint-icons.sh build/tools/paint_icon android/app/src/main/res
# The launcher icon is 48 units a side, an adaptive icon's layers 108.
set -eu
paint_icon=$1
res=$2
while read -r density full layer; do
    mkdir -p "$res/mipmap-$density"
    "$paint_icon" --size "$full" --layer full --out "$res/mipmap-$density/ic_launcher.png"
    "$paint_icon" --size "$layer" --layer foreground --out "$res/mipmap-$density/ic_launcher_foreground.png"
    "$paint_icon" --size "$layer" --layer background --out "$res/mipmap-$density/ic_launcher_background.png"
done <<'TABLE'
mdpi     48  108
hdpi     72  162
xhdpi    96  216
xxhdpi  144  324
xxxhdpi 192  432
TABLE
