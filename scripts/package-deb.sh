#!/usr/bin/env bash
# Builds the Debian package build/hexlor_VERSION_amd64.deb: the editor, hexlor-cli and
# hexlor-demo-data with the desktop entry, the icon, the MIME type of the game's maps and the
# AppStream metadata. Installs what the build needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEXLOR_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)" --target hexlor hexlor-cli hexlor-demo-data
rm -f build/hexlor_*.deb
(cd build && cpack -G DEB >/dev/null)
echo "Wrote $(ls build/hexlor_*.deb)"
