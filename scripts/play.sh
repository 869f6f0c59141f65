#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: in a window when a display is present,
# otherwise a headless run that prints its progress. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${RAILSHOT_BUILD:-build/release}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAILSHOT_TESTS=OFF -DRAILSHOT_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target railshot
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$BUILD/src/railshot" "$@"
else
  echo "play: no display found; the test-lab driver plays the stored level headless to its end" >&2
  exec "$BUILD/src/railshot" --headless --test-loop "$@"
fi
