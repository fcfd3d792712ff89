#!/usr/bin/env bash
# Installs what is missing, builds the window host and runs the game in a desktop window.
# Usage: tools/run_window.sh [window_host options...] (see the README)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install_deps.sh" --window
build="${HOST_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_REQUIRE_WINDOW=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target window_host
exec "$build/tools/window_host" --assets "$root/assets" "$@"
