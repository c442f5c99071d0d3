#!/usr/bin/env bash
# Installs what is missing, builds the program in Release mode and starts it
# together with the local stand-in for the drawing service.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
source "$root/scripts/stand-in.sh"
bash "$root/scripts/install-deps.sh"

# The build ends with this script however it ends. The folder is configured
# only when it has no build files for Ninja yet; after that the build tool
# itself runs cmake again when a CMakeLists.txt or the list of sources
# changed. A folder that an older run.sh configured for make is configured
# anew (cmake's own files only: the objects are built again once, the Data
# folder with the user's Service.ini stays).
if [ ! -f "$build/build.ninja" ]; then
  if [ -f "$build/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
  run_tied_group cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
fi
# Only what runs here: the program with its Data folder (the catalogue packed
# on the way) and the stand-in; the benchmarks are built on their own.
run_tied_group cmake --build "$build" -j "$(nproc)" --target tervalin tervalin-service

# The stand-in answers both modes: the local network on 10101, the Internet
# on 10180, or free ports where those are taken. Its keys and account stay in
# its state folder; the program's Service.ini is pointed at it, its other keys
# kept. The program and the stand-in end with this script.
run_with_stand_in "$build/service/tervalin-service" "$build/src/Data/Service.ini" 10101 10180 \
  "$build/src/tervalin" "$@"
