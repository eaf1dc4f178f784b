#!/usr/bin/env bash
# `make run`: the test host loads the module, identifies it, and reads a sample
# made with the lame command: its info, then a decode to a float wave file.
# Then it writes the generated signal through the module and decodes it back.
set -euo pipefail
build=$1
host="$build/host/pylo-host"
"$host" identify
dir="$build/sample"
mkdir -p "$dir"
if [ ! -s "$dir/sample.mp3" ]; then
  sox -q -n -r 44100 -c 2 -b 16 "$dir/sample.wav" synth 3 sine 220-1760 sine 660 vol 0.5
  lame --quiet -b 192 "$dir/sample.wav" "$dir/sample.mp3"
fi
echo "== info $dir/sample.mp3"
"$host" info "$dir/sample.mp3"
echo "== decode to $dir/sample-decoded.wav"
"$host" decode "$dir/sample.mp3" "$dir/sample-decoded.wav"
echo "== encode $dir/sample.wav through the module to $dir/sample-written.mp3"
"$host" encode "$dir/sample.wav" "$dir/sample-written.mp3" \
  --settings 'BitsPerSecond:0:128000;CompressionQuality:0:4;CompressionType:0:0;'
echo "== decode it back to $dir/sample-written.wav"
"$host" decode "$dir/sample-written.mp3" "$dir/sample-written.wav"
