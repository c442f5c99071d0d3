#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build "$root/build/test" -j "$(nproc)"
cd "$root/build/test"
export QT_QPA_PLATFORM=offscreen
# A test's limit only stops a hang: on a busy machine the service tests
# take several minutes.
ctest --output-on-failure -j "$(nproc)" --timeout 1500
