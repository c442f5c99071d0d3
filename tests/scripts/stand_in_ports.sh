#!/usr/bin/env bash
# run.sh's start of the stand-in drawing service: it keeps the ports asked for
# when they are free, takes free ones in place of those another process
# holds, writes the program's Service.ini for exactly the ports it holds, and
# when it cannot start leaves the settings untouched and nothing running.
# Arguments: scripts/stand-in.sh, the tervalin-service program.
set -euo pipefail
stand_in_script="$1"
service="$2"

work="$(mktemp -d)"
export XDG_STATE_HOME="$work/state"
holders=()
cleanup() {
  stop_stand_in
  for pid in "${holders[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# shellcheck source=../../scripts/stand-in.sh
source "$stand_in_script"

# Another process on a free port, left running: the port is taken.
hold_port() {
  local log="$work/holder-${#holders[@]}.log"
  "$service" --port 0 --state-dir "$work/holder" >"$log" 2>/dev/null &
  holders+=($!)
  for _ in $(seq 300); do grep -q 'Listening on' "$log" && break; sleep 0.1; done
  held="$(sed -n 's/^Listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")"
  [ -n "$held" ] || fail "no process holds a port"
}

# A port that was free a moment ago: one the kernel gave and took back.
free_port() {
  hold_port
  local pid="${holders[-1]}"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  unset 'holders[-1]'
  free="$held"
}

setting() {
  sed -n "s/^$1=//p" "$work/Service.ini"
}

accepts() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Starts the stand-in on the ports asked for and checks that it runs, on
# ports of its own, with the settings naming exactly those.
check_started() {
  start_stand_in "$service" "$work/Service.ini" "$1" "$2" >/dev/null 2>&1 \
    || fail "the stand-in did not start for ports $1 and $2"
  kill -0 "$stand_in_pid" 2>/dev/null || fail "the stand-in is not running"
  [ "${#stand_in_ports[@]}" = 2 ] || fail "the stand-in reported ${#stand_in_ports[@]} ports"
  [ "$(setting LocalServicePort)" = "${stand_in_ports[0]}" ] || fail "LocalServicePort is $(setting LocalServicePort)"
  [ "$(setting InternetServicePort)" = "${stand_in_ports[1]}" ] \
    || fail "InternetServicePort is $(setting InternetServicePort)"
  [ "$(setting InternetServiceHost)" = "127.0.0.1:${stand_in_ports[1]}" ] \
    || fail "InternetServiceHost is $(setting InternetServiceHost)"
  [ -n "$(setting ServicePublicKey)" ] || fail "no public key in the settings"
  for port in "${stand_in_ports[@]}"; do
    accepts "$port" || fail "nothing accepts on the stand-in's port $port"
  done
}

cp "$(dirname "$stand_in_script")/../data/Service.ini" "$work/Service.ini"

# Both ports free: both kept.
free_port; local_port="$free"
free_port; internet_port="$free"
check_started "$local_port" "$internet_port"
[ "${stand_in_ports[*]}" = "$local_port $internet_port" ] \
  || fail "free ports $local_port $internet_port, the stand-in took ${stand_in_ports[*]}"
stop_stand_in

# The local-network port taken: a free one instead, the Internet port kept.
hold_port; taken_local="$held"
free_port; internet_port="$free"
check_started "$taken_local" "$internet_port"
[ "${stand_in_ports[0]}" != "$taken_local" ] || fail "the stand-in claims the taken port $taken_local"
[ "${stand_in_ports[1]}" = "$internet_port" ] || fail "the free Internet port $internet_port was not kept"
stop_stand_in

# Both taken: two free ones.
hold_port; taken_internet="$held"
check_started "$taken_local" "$taken_internet"
for port in "${stand_in_ports[@]}"; do
  [ "$port" != "$taken_local" ] && [ "$port" != "$taken_internet" ] \
    || fail "the stand-in claims the taken port $port"
done
stop_stand_in

# The stand-in cannot start at all (its state folder is a file): the settings
# stay as they were and nothing is left running.
cp "$work/Service.ini" "$work/Service.ini.before"
: >"$work/not-a-folder"
if start_stand_in "$service" "$work/Service.ini" 0 0 --state-dir "$work/not-a-folder" >/dev/null 2>&1; then
  fail "the stand-in started without its state folder"
fi
[ -z "$stand_in_pid" ] || fail "a stand-in is left as running"
[ -z "$(jobs -pr | grep -vxF -f <(printf '%s\n' "${holders[@]}") || true)" ] || fail "a process is left running"
cmp -s "$work/Service.ini" "$work/Service.ini.before" || fail "the settings changed though the stand-in did not start"

echo "PASS"
