#!/usr/bin/env bash
# Installs what is missing, builds the program in Release mode and starts it
# together with the local stand-in for the drawing service.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
# Only what runs here: the program with its Data folder (the catalogue packed
# on the way) and the stand-in; the benchmarks are built on their own.
cmake --build "$build" -j "$(nproc)" --target tervalin tervalin-service

# The stand-in answers both modes: the local network on 10101, the Internet
# on 10180, or free ports where those are taken. Its keys and account stay in
# its state folder; the program's Service.ini is pointed at it, its other keys
# kept. The program and the stand-in end with this script.
source "$root/scripts/stand-in.sh"
run_with_stand_in "$build/service/tervalin-service" "$build/src/Data/Service.ini" 10101 10180 \
  "$build/src/tervalin" "$@"
