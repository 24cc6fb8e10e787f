#!/usr/bin/env bash
# Cross-builds the core library, the writers and the core's tests for 64-bit Windows with
# MinGW-w64 and runs the tests under Wine. Installs what it needs first (apt-get only when
# something is missing). Exits non-zero on any failure.
#   HEXLOR_JOBS   parallel jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-windows"
deps="$build/deps"
jobs=${HEXLOR_JOBS:-$(nproc)}
started=$(date +%s)

scripts/install-deps.sh g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 googletest

toolchain="$root/cmake/mingw-w64-x86_64.cmake"
# GoogleTest from Debian's sources, built for Windows once.
if [ ! -f "$deps/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$build/googletest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_GMOCK=OFF >/dev/null
  cmake --build "$build/googletest" -j "$jobs" >/dev/null
  cmake --install "$build/googletest" >/dev/null
fi
# The JSON library is header-only: its headers and package files alone, so that the build
# machine's other headers stay out of the cross compiler's way.
if [ ! -f "$deps/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  mkdir -p "$deps/include" "$deps/share/cmake"
  cp -r /usr/include/nlohmann "$deps/include/"
  cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"
fi

# -O2 as on Linux: at -O3 GCC 12 warns falsely about copies inside std::string (-Wrestrict).
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DHEXLOR_CORE_ONLY=ON -DHEXLOR_WERROR=ON \
  -DGTest_DIR="$deps/lib/cmake/GTest" -Dnlohmann_json_DIR="$deps/share/cmake/nlohmann_json" \
  >/dev/null
cmake --build "$build" -j "$jobs" --target hexlor_core_tests hexlor_edit_check_tests

# A Wine of its own inside the build folder, without a display and without the installers of
# Mono and Gecko, so that no first run can stop at a prompt.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init >"$build/wineboot.log" 2>&1
fi
(cd "$build" && ctest --output-on-failure -j "$jobs")
echo "Windows tests passed under Wine in $(($(date +%s) - started)) s"
