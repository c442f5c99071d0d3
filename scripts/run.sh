#!/usr/bin/env bash
# Installs what is missing, builds the program in Release mode and starts it
# together with the local stand-in for the drawing service.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$root/build/release" -j "$(nproc)"

# The stand-in answers both modes: the local network on 10101, the Internet
# on 10180. Its keys and account stay in its state folder; the program's
# Service.ini is written anew to point at it.
service="$root/build/release/service/tervalin-service"
ports=(--port 10101 --port 10180)
"$service" "${ports[@]}" --write-client-settings "$root/build/release/src/Data/Service.ini"
"$service" "${ports[@]}" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT
sleep 0.3
if ! kill -0 "$service_pid" 2>/dev/null; then
  echo "The stand-in drawing service did not start; output commands will fail." >&2
fi

"$root/build/release/src/tervalin" "$@"
