#!/usr/bin/env bash
# Installs what is missing, builds Zellmar (Release) and makes its Debian
# package: build/package/zellmar_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
(cd build && cpack --config CPackConfig.cmake)
ls build/package/*.deb
