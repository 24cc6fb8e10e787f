#!/usr/bin/env bash
# Builds Hexlor, makes the demo game data once (demo/), and opens the editor on the demo
# town. Without a display it says so and renders the town to demo/millbrk.png instead.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target hexlor hexlor-cli hexlor-demo-data

demo="$root/demo"
if [ ! -d "$demo/ashvale2" ]; then
  build/src/hexlor-demo-data "$demo"
fi
game="$demo/ashvale2"
town="$game/data/maps/millbrk.map"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/src/hexlor --game-dir "$game" "$town"
fi
echo "No display found: rendering the demo town to demo/millbrk.png with hexlor-cli instead."
build/src/hexlor-cli render --game-dir "$game" "$town" -o "$demo/millbrk.png"
echo "Wrote $demo/millbrk.png"
