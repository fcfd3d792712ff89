#!/usr/bin/env bash
# The window host under a virtual display: a whole-game script to the map and to level 1, each
# shot, then the PNG checker over both shots.
# Usage: shots_under_xvfb.sh WINDOW_HOST SHOT_CHECK ASSETS SCRIPT SCRATCH
set -euo pipefail
host="$1" check="$2" assets="$3" script="$4" scratch="$5"
rm -rf "$scratch"
mkdir -p "$scratch/records"
SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1024x1024x24" \
  "$host" --assets "$assets" --records "$scratch/records" --script "$script" --shot-dir "$scratch/shots"
"$check" 480x800 "$scratch/shots/map.png" "$scratch/shots/level.png"
