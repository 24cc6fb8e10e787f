#!/usr/bin/env bash
# Runs every test on a fresh machine: installs what is missing, builds, runs the unit and
# integration tests, runs the core tests again under AddressSanitizer and UBSan, runs each
# fuzz target for a bounded time, runs the core tests built for Windows under Wine, then
# builds the Debian package and checks what it installs.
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
echo "== core tests built for Windows, under Wine"
scripts/windows-tests.sh

echo "== Debian package"
scripts/package-deb.sh
deb=$(ls "$root"/build/hexlor_*_amd64.deb)
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb" | awk '{print $NF}'
unpacked="$root/build/deb-contents"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
share="$unpacked/usr/share"
desktop-file-validate "$share/applications/org.orrel.hexlor.desktop"
appstreamcli validate --no-net "$share/metainfo/org.orrel.hexlor.metainfo.xml"
"$unpacked/usr/bin/hexlor-cli" --help >/dev/null
"$unpacked/usr/bin/hexlor" --version
# The map type: a file manager knows the game's maps by their first bytes, also beside another
# program that names its files .map (here a made-up text type), whose files stay its own.
mime="$root/build/deb-mime"
rm -rf "$mime"
mkdir -p "$mime/mime/packages" "$mime/maps"
cp "$share/mime/packages/org.orrel.hexlor.xml" "$mime/mime/packages/"
cat >"$mime/mime/packages/other-map.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-other-map"><comment>another map</comment><glob pattern="*.map"/></mime-type>
</mime-info>
XML
XDG_DATA_DIRS="$mime" update-mime-database "$mime/mime"
"$unpacked/usr/bin/hexlor-demo-data" "$mime/maps/demo" >/dev/null
printf 'a map of another program\n' >"$mime/maps/other.map"
content_type() {
  XDG_DATA_HOME="$mime/none" XDG_DATA_DIRS="$mime" gio info -a standard::content-type "$1" |
    awk '/content-type/ {print $2}'
}
for map in demo/ashvale1/data/maps/hollow.map demo/ashvale2/data/maps/millbrk.map other.map; do
  echo "$map: $(content_type "$mime/maps/$map")"
done
[ "$(content_type "$mime/maps/demo/ashvale1/data/maps/hollow.map")" = application/x-ashvale-map ]
[ "$(content_type "$mime/maps/demo/ashvale2/data/maps/millbrk.map")" = application/x-ashvale-map ]
[ "$(content_type "$mime/maps/other.map")" = text/x-other-map ]
# The dependencies resolve on this system (a simulated install changes nothing).
apt-get install -s "$deb" | grep -E "^(Inst|Conf) "
echo "all tests passed"
