#!/bin/sh
# The Android resources against what they are made from: the app's name per language from
# each text table's title, plain HTTP allowed for exactly the hosts of the settings' http://
# addresses, and the launcher icons as the icon painter paints them now.
set -eu
src=$1
paint_icon=$2
res=$src/android/app/src/main/res
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "check-resources: $*" >&2; failures=$((failures + 1)); }

# table        resource folders
cat >"$out/languages" <<'TABLE'
loc_en        values
loc_ar        values-ar
loc_de        values-de
loc_fr        values-fr
loc_jp        values-ja
loc_ko        values-ko
loc_ru        values-ru
loc_zh        values-zh
loc_zh_tw     values-zh-rTW values-zh-rHK values-b+zh+Hant
TABLE
tables=$(ls "$src/assets/loc_src" | sed -n 's/\.tsv$//p' | sort)
listed=$(awk '{print $1}' "$out/languages" | sort)
[ "$tables" = "$listed" ] || fail "the text tables ($tables) and the languages here ($listed) differ"
while read -r table folders; do
    title=$(awk -F '\t' '$1 == "title" {print $2}' "$src/assets/loc_src/$table.tsv")
    for folder in $folders; do
        name=$(sed -n 's:.*<string name="app_name">\(.*\)</string>.*:\1:p' "$res/$folder/strings.xml" 2>/dev/null || true)
        [ -n "$title" ] && [ "$name" = "$title" ] || fail "$folder/strings.xml names the app \"$name\", $table's title is \"$title\""
    done
done <"$out/languages"

config=$res/xml/network_security_config.xml
grep -q '<base-config cleartextTrafficPermitted="false"' "$config" || fail "plain HTTP is not refused by default"
allowed=$(sed -n 's:.*<domain[^>]*>\([^<]*\)</domain>.*:\1:p' "$config" | sort -u | tr '\n' ' ')
wanted=$(grep -o '"http://[^/":]*' "$src/assets/settings.json" | sed 's:"http\://::' | sort -u | tr '\n' ' ')
[ -n "$allowed" ] && [ "$allowed" = "$wanted" ] || fail "plain HTTP is allowed for \"$allowed\", the settings use it for \"$wanted\""
grep -q 'android:networkSecurityConfig="@xml/network_security_config"' "$src/android/app/src/main/AndroidManifest.xml" ||
    fail "the manifest does not use the network security config"

sh "$src/android/paint-icons.sh" "$paint_icon" "$out/res"
for painted in "$out"/res/mipmap-*/*.png; do
    name=${painted#"$out/res/"}
    cmp -s "$painted" "$res/$name" || fail "$name is not what the icon painter paints now (android/paint-icons.sh)"
done
[ "$failures" -eq 0 ] || exit 1
echo "resources checked"
