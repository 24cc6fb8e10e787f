#!/usr/bin/env bash
# Builds Hexlor and runs it on demo data. Until the editor window exists this packs a small
# demo game folder into archives of both generations and shows them with hexlor-cli.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target hexlor-cli

demo=build/demo
rm -rf "$demo"
mkdir -p "$demo/src/scripts" "$demo/src/text/english/game" "$demo/game/data"
head -c 768 /dev/urandom >"$demo/src/color.pal"
printf 'door.int ; Old door # local_vars=4\r\ngate.int ; Town gate\r\n' >"$demo/src/scripts/scripts.lst"
printf '{100}{}{Crate}\r\n{101}{}{A worn wooden crate.}\r\n' >"$demo/src/text/english/game/pro_item.msg"
printf 'loose.int ; A loose override\r\n' >"$demo/game/data/scripts.lst"

cli=build/src/hexlor-cli
$cli dat pack --generation 1 "$demo/src" -o "$demo/game/master.dat"
$cli dat pack --generation 2 "$demo/src" -o "$demo/game/patch000.dat"
echo "-- master.dat"
$cli dat list "$demo/game/master.dat"
echo "-- patch000.dat"
$cli dat list "$demo/game/patch000.dat"
echo "-- where the editor reads resources from"
$cli resolve --game-dir "$demo/game" "color.pal"
$cli resolve --game-dir "$demo/game" --data-dir "$demo/game/data" "scripts.lst"
$cli dat extract "$demo/game/master.dat" 'TEXT\ENGLISH\GAME\PRO_ITEM.MSG'
