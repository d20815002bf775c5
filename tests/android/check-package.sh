#!/bin/sh
# Builds the resource-only package as Gradle would, as far as Debian's tools reach: aapt2
# compiles the resources and links them with the manifest against framework-res.apk at the
# SDK levels of app/build.gradle, zipalign aligns it, apksigner signs it with a key made
# here and thrown away, and `aapt2 dump badging` must show what a store and a phone read.
set -eu
src=$1
framework=${2:-/usr/share/android-framework-res/framework-res.apk}
app=$src/android/app
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

[ -f "$app/build.gradle" ] || fail "no $app/build.gradle"
level() { sed -n "s/^ *$1 \([0-9][0-9]*\) *$/\1/p" "$app/build.gradle"; }
min=$(level minSdk)
target=$(level targetSdk)
[ -n "$min" ] && [ -n "$target" ] || fail "app/build.gradle names no minSdk or targetSdk"

aapt2 compile --dir "$app/src/main/res" -o "$out/res.zip"
aapt2 link -o "$out/unaligned.apk" -I "$framework" --manifest "$app/src/main/AndroidManifest.xml" \
    --min-sdk-version "$min" --target-sdk-version "$target" "$out/res.zip"
zipalign -p 4 "$out/unaligned.apk" "$out/app.apk"
keytool -genkeypair -keystore "$out/throwaway.p12" -storetype PKCS12 -storepass throwaway -alias tw \
    -keyalg RSA -keysize 2048 -validity 1 -dname "CN=Tarnwhistle check" >/dev/null 2>&1
apksigner sign --ks "$out/throwaway.p12" --ks-pass pass:throwaway --ks-key-alias tw "$out/app.apk"
apksigner verify --min-sdk-version "$min" "$out/app.apk" || fail "the signed package does not verify"

aapt2 dump badging "$out/app.apk" >"$out/badging"
want() { grep -qxF "$1" "$out/badging" || fail "badging lacks: $1"; }
want "sdkVersion:'21'"
[ "$target" -ge 33 ] || fail "targetSdk $target is below 33"
want "targetSdkVersion:'$target'"
want "launchable-activity: name='com.zelbo.tarnwhistle.TarnwhistleActivity'  label='Tarnwhistle' icon=''"
# Exactly the two permissions, none implied by an old target.
perms=$(grep -E "^uses-(implied-)?permission" "$out/badging" | sort | tr '\n' ' ')
[ "$perms" = "uses-permission: name='android.permission.ACCESS_NETWORK_STATE' uses-permission: name='android.permission.INTERNET' " ] ||
    fail "permissions are: $perms"
grep -q "uses-feature: name='android.hardware.screen.landscape'" "$out/badging" || fail "not landscape"
# The launcher's activity is one of ours, not a name only.
activity=$(sed -n "s/^launchable-activity: name='\([^']*\)'.*/\1/p" "$out/badging" | tr . /)
[ -f "$app/src/main/java/$activity.java" ] || fail "no source for the launcher activity $activity"
echo "package checked: sdk $min..$target"
