#!/bin/sh
# Builds the bridge's JNI code against the JDK into a library, loads it into the JDK's VM
# beside the bridge class (on the stand-ins), and lets the check call Java through it.
set -eu
src=$1
cxx=$2
jni=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
here=$src/tests/android
"$cxx" -std=c++20 -shared -fPIC -Wall -Wextra -Werror -DTW_JNI_ON_JDK -I"$src/src" -I"$jni" -I"$jni/linux" \
    "$src/src/platform/AndroidJni.cpp" "$here/jni/BridgeProbe.cpp" -o "$out/libtwbridge.so"
javac -Xlint:all -Werror -d "$out" \
    $(find "$here/stubs" "$src/android/app/src/main/java/com/zelbo/common" "$here/jni" -name '*.java' | sort)
java -Xcheck:jni -cp "$out" com.zelbo.common.BridgeCheck "$out/libtwbridge.so"
