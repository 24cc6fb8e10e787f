#!/usr/bin/env bash
# Runs every test on a fresh machine: installs what is missing, builds, runs the unit and
# integration tests, runs the core tests again under AddressSanitizer and UBSan, then runs
# each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=$(nproc)
fuzz_seconds=${HEXLOR_FUZZ_SECONDS:-20}

scripts/install-deps.sh

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEXLOR_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

echo "== core tests under AddressSanitizer and UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHEXLOR_CORE_ONLY=ON \
  -DHEXLOR_SANITIZE=ON -DHEXLOR_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && ctest --output-on-failure -j "$jobs")

echo "== fuzz targets, ${fuzz_seconds} s each"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEXLOR_CORE_ONLY=ON \
  -DHEXLOR_TESTS=OFF -DHEXLOR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz -j "$jobs"
corpus="$root/build-fuzz/corpus"
rm -rf "$corpus"
build-fuzz/fuzz/hexlor-fuzz-seeds "$corpus"
for target in build-fuzz/fuzz/fuzz_*; do
  name=$(basename "$target")
  mkdir -p "$corpus/$name"
  if ! "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
      "$corpus/$name" >"build-fuzz/$name.log" 2>&1; then
    tail -n 60 "build-fuzz/$name.log"
    echo "fuzz target $name failed"
    exit 1
  fi
  echo "$name: $(grep -c . "build-fuzz/$name.log") log lines, $(ls "$corpus/$name" | wc -l) corpus files, no fault"
done
echo "all tests passed"
