#!/bin/sh
# Compiles the Android bridge class against the stand-ins of the Android classes it uses,
# runs its check, and checks that the manifest keeps the game in landscape.
set -eu
src=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
here=$src/tests/android
javac -Xlint:all -Werror -d "$out" \
    $(find "$here/stubs" "$src/android/src" "$here/check" -name '*.java' | sort)
java -cp "$out" com.zelbo.common.ToolCheck
grep -q 'android:screenOrientation="sensorLandscape"' "$src/android/AndroidManifest.xml"
