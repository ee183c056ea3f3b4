#!/usr/bin/env bash
# Installs what is needed, builds and runs every test: the whole suite, the non-GUI suites
# again under AddressSanitizer + UndefinedBehaviorSanitizer, and a short fuzz smoke run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
fuzz_seconds=${QUILLON_FUZZ_SECONDS:-20}

bash "$root/scripts/setup.sh" "$root/scripts/packages.txt" "$root/scripts/test-packages.txt"

echo "== Build and test"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_WERROR=$werror >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")

echo "== Sanitizer build and test (non-GUI)"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON \
  -DQUILLON_GUI=OFF -DQUILLON_WERROR=$werror >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
(cd "$root/build-asan" && ctest --output-on-failure -j"$jobs")

echo "== Fuzz smoke run (${fuzz_seconds}s per target)"
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_FUZZ=ON \
  -DQUILLON_GUI=OFF -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build-fuzz" -j"$jobs" --target quillon_fuzzers
for target in "$root"/build-fuzz/fuzz/fuzz_*; do
  [[ -x "$target" ]] || continue
  corpus=$(mktemp -d)
  seeds="$root/fuzz/seeds/$(basename "$target")"
  [[ -d "$seeds" ]] && cp -r "$seeds"/. "$corpus"/
  echo "-- $(basename "$target")"
  "$target" -max_total_time="$fuzz_seconds" -max_len=4096 -timeout=10 "$corpus" 2>&1 | tail -n 3
  rm -rf "$corpus"
done
echo "All test stages passed."
