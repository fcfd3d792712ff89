#!/usr/bin/env bash
# Installs what is missing, builds the headless host and runs its commands on the sample assets.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install_deps.sh"
build="${HOST_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target host
host="$build/tools/host"
assets="$root/assets"
run() { echo "\$ host $*"; "$host" --assets "$assets" "$@"; echo; }

# One host command a line; each step of the work appends its own.
run text samples/demo_level row_count column_count color_count moves_total screen missing_key
run map samples/demo_level_standard1.tmx map jelly symbol
run --clock 1700000000 levels 001
run layout vekt_ui_csb/sample_dialog.csb
run board screen/lv_002 --frame help_hammer_1.png --legend
run convert old_002
run --clock 1700000000 economy --award "coin_big,100;hammer,2;life_one,1" --deliver 731904.com.grendoly.solvarinth.free.coinspack3.799
run tap screen/lv_012 --taps "5,8 8,1"
run launch --frames 3 --native buyItemOk:731904.com.grendoly.solvarinth.free.1000coins.99 --native buyItemOk:VIDEO_PLAY_SUCC --native buyItemOk:../x --native buyItemFail --native showGDPR
run game
run autoplay screen/lv_001
run level-all
run level 2
run view 2
run view 10 --check --legend
