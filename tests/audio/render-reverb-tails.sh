#!/usr/bin/env bash
# Renders a click dry and through each level reverb with OpenAL Soft's wave writer, then
# measures the click and its tail with sox. Usage: render-reverb-tails.sh TESTS_AUDIO [OUT_DIR]
set -euo pipefail

tests=${1:?path to the tests_audio executable}
out=${2:-$(mktemp -d)}
mkdir -p "$out"

for preset in dry "stone corridor" "living room" dizzy; do
  name=${preset// /-}
  conf="$out/$name.conf"
  printf '[general]\ndrivers = wave\n\n[wave]\nfile = %s\n' "$out/$name.wav" > "$conf"
  ALSOFT_CONF="$conf" TW_WAVE_RENDER_PRESET="$preset" TW_WAVE_RENDER_FILE="$out/$name.wav" \
    "$tests" --gtest_also_run_disabled_tests --gtest_filter='OpenAlWaveRender.*' --gtest_brief=1 \
    | grep -E '^\[ wave|FAILED' || true
done

echo
echo "sox, after trimming the silence before the click (RMS in dB of full scale):"
printf '%-16s %12s %16s %12s\n' preset "click RMS" "tail RMS" "rings for (s)"
for preset in dry "stone corridor" "living room" dizzy; do
  name=${preset// /-}
  trimmed="$out/$name-trimmed.wav"
  sox -V1 "$out/$name.wav" "$trimmed" silence 1 0.0001 2%
  click=$(sox -V1 "$trimmed" -n trim 0 0.03 stats 2>&1 | awk '/RMS lev dB/ {print $4}')
  tail=$(sox -V1 "$trimmed" -n trim 0.06 1.94 stats 2>&1 | awk '/RMS lev dB/ {print $4}')
  # Seconds from the click until the sound stays below -80 dB.
  audible=$(sox -V1 "$trimmed" -n reverse silence 1 0.001 -80d reverse stat 2>&1 | awk '/Length/ {print $3}')
  printf '%-16s %12s %16s %12s\n' "$preset" "$click" "$tail" "${audible:-0}"
done
echo "files in $out"
