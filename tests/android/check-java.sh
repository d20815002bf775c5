#!/bin/sh
# Compiles the Android Java classes against the stand-ins of the Android and SDL classes they
# use, runs their checks (the bridge's answers; the activity's libraries and arguments), and
# checks that the manifest keeps the game in landscape.
set -eu
src=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
here=$src/tests/android
java_src=$src/android/app/src/main/java
# SDL's own classes are copied into the Java tree on a machine that builds the package
# (README, "Android"); here the stand-ins take their place.
javac -Xlint:all -Werror -d "$out" \
    $(find "$here/stubs" "$java_src/com" "$here/check" -name '*.java' | sort)
java -cp "$out" com.zelbo.common.ToolCheck
# The libraries the activity loads are the ones the build makes: SDL2 and the game's own.
grep -q "add_library(tarnwhistle SHARED" "$src/CMakeLists.txt"
java -cp "$out" com.zelbo.tarnwhistle.ActivityCheck SDL2 tarnwhistle
grep -q 'android:screenOrientation="sensorLandscape"' "$src/android/app/src/main/AndroidManifest.xml"
