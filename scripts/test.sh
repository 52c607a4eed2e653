#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# Release build (the engine's tests, the window's tests on Qt's offscreen
# platform, the end-to-end test of the program under xvfb-run, the Debian
# package in a fresh Debian 12 root), then the
# engine's tests again under AddressSanitizer with UndefinedBehaviorSanitizer,
# the threaded game tests under ThreadSanitizer, and every fuzz target for
# 20 seconds over its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The Debian package, installed into a fresh Debian 12 root and removed again.
(cd build && cpack --config CPackConfig.cmake >/dev/null)
bash scripts/package_test.sh build/package/zellmar_*.deb

bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZELLMAR_SANITIZE=address,undefined -DZELLMAR_GUI=OFF -DZELLMAR_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
bash scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZELLMAR_SANITIZE=thread -DZELLMAR_GUI=OFF -DZELLMAR_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/zellmar-tests --gtest_filter='GameFlow*:Jobs*:CliPlay*'
bash scripts/fuzz.sh 20
echo "all tests passed"
