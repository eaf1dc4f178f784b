#!/usr/bin/env bash
# Runs every libFuzzer target found in BUILD/fuzz for a bounded time, in parallel.
set -euo pipefail
build=$1
secs=${2:-25}
dir="$build/fuzz"
shopt -s nullglob
targets=("$dir"/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets built"
  exit 0
fi
pids=()
names=()
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus" "$build/fuzz-artifacts"
  seeds="fuzz/seeds/${name#fuzz_}"
  # Inputs that crash or time out are kept in the build tree, not the checkout.
  args=(-max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0
        -artifact_prefix="$build/fuzz-artifacts/$name-")
  ( "$t" "${args[@]}" "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) \
      >"$build/$name.log" 2>&1 ) &
  pids+=($!)
  names+=("$name")
done
passed=0
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: ok"
    passed=$((passed + 1))
  else
    echo "fuzz ${names[$i]}: FAILED"
    tail -n 40 "$build/${names[$i]}.log"
    failed=$((failed + 1))
  fi
done
echo "fuzzing: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
