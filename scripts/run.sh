#!/usr/bin/env bash
# Installs what is missing, builds the program in Release mode and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$root/build/release" -j "$(nproc)"
exec "$root/build/release/src/tervalin" "$@"
