#!/usr/bin/env bash
# Installs what is missing, builds Zellmar (Release) and starts its window.
# Without a display it says so and plays in the terminal instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
if [ -x build/zellmar ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    exec build/zellmar "$@"
  fi
  echo "start.sh: no display (DISPLAY is not set), so the window cannot open." >&2
  echo "start.sh: playing in the terminal instead: build/zellmar-cli play" >&2
fi
exec build/zellmar-cli play
