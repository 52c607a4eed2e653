#!/usr/bin/env bash
# Installs what is missing, builds Zellmar (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
if [ -x build/zellmar ]; then
  exec build/zellmar "$@"
fi
# Without the window: the computer's opening and a reply, as a diagram.
exec build/zellmar-cli board --moves "h8 i9 j7"
