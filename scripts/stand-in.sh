# Starts the local stand-in for the drawing service, points the program's
# Service.ini at it and runs the program with it. Sourced by run.sh (and by
# the tests of these steps); defines run_with_stand_in, start_stand_in and
# stop_stand_in.

source "$(dirname "${BASH_SOURCE[0]}")/tied.sh"

# run_with_stand_in SERVICE SETTINGS LOCAL_PORT INTERNET_PORT PROGRAM [ARGUMENT...]
#
# Starts the stand-in as start_stand_in does, then PROGRAM with the arguments
# in the user's home folder, so that its file dialogs begin there; an
# argument that names a file from the caller's folder is made absolute first.
# Once PROGRAM ends, stops the stand-in and returns PROGRAM's exit status.
# Both end with this shell however it ends: on SIGTERM, SIGINT or SIGHUP it
# stops them, on SIGKILL the kernel does. Returns 1 without starting PROGRAM
# when the stand-in cannot start. Sets traps: call it last, from the shell's
# own process.
run_with_stand_in() {
  local service="$1" settings="$2" local_port="$3" internet_port="$4" program="$5"
  shift 5
  local argument status=0
  local -a arguments=()
  for argument in "$@"; do
    if [[ "$argument" != /* && "$argument" != -* && -e "$argument" ]]; then
      argument="$PWD/$argument"
    fi
    arguments+=("$argument")
  done
  trap 'stop_program; stop_stand_in' EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  if ! start_stand_in "$service" "$settings" "$local_port" "$internet_port"; then
    echo "The program is not started: its output commands would not reach the stand-in." >&2
    return 1
  fi
  (cd -- "$HOME" && run_tied "$program" "${arguments[@]}") &
  program_pid=$!
  wait "$program_pid" || status=$?
  program_pid=""
  stop_stand_in
  return "$status"
}

stop_program() {
  if [ -n "${program_pid:-}" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
  fi
}

# start_stand_in SERVICE SETTINGS LOCAL_PORT INTERNET_PORT [SERVICE_OPTION...]
#
# Starts SERVICE in the background on 127.0.0.1: LOCAL_PORT serves the
# local-network mode, INTERNET_PORT the Internet mode, and each that another
# process already holds is replaced by a free one. Only then is SETTINGS
# written, for exactly the ports the stand-in holds, so it never points at a
# port held by someone else. The options go to both calls of SERVICE, so that
# the settings name the account and key of the stand-in that runs.
# Sets stand_in_pid and stand_in_ports (local, Internet). When the stand-in
# cannot start: returns 1, SETTINGS untouched, nothing left running.
start_stand_in() {
  local service="$1" settings="$2" local_port="$3" internet_port="$4"
  shift 4
  stand_in_pid=""
  stand_in_ports=()
  local listening attempt
  local -a ports
  local -A tried=()
  listening="$(mktemp)"
  # The ports asked for first, then a free one in place of each in turn.
  for attempt in "$local_port $internet_port" "$local_port 0" "0 $internet_port" "0 0"; do
    [ -z "${tried[$attempt]:-}" ] || continue
    tried[$attempt]=1
    read -r -a ports <<<"$attempt"
    run_tied "$service" --port "${ports[0]}" --port "${ports[1]}" "$@" >"$listening" &
    stand_in_pid=$!
    if stand_in_listens "$stand_in_pid" "$listening"; then
      mapfile -t stand_in_ports < <(sed -n 's/^Listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$listening")
      break
    fi
    stand_in_pid=""
  done
  rm -f "$listening"
  if [ -z "$stand_in_pid" ]; then
    echo "The stand-in drawing service could not listen on 127.0.0.1 (its message is above)." >&2
    return 1
  fi
  if ! "$service" --port "${stand_in_ports[0]}" --port "${stand_in_ports[1]}" "$@" \
      --write-client-settings "$settings" >/dev/null; then
    stop_stand_in
    echo "The settings $settings could not be pointed at the stand-in drawing service" \
      "(its message is above): they are left as they were." >&2
    return 1
  fi
  [ "${stand_in_ports[0]}" = "$local_port" ] || [ "$local_port" = 0 ] \
    || echo "Port $local_port is taken: the stand-in serves the local network on ${stand_in_ports[0]} instead."
  [ "${stand_in_ports[1]}" = "$internet_port" ] || [ "$internet_port" = 0 ] \
    || echo "Port $internet_port is taken: the stand-in serves the Internet mode on ${stand_in_ports[1]} instead."
  echo "The stand-in drawing service listens on 127.0.0.1:${stand_in_ports[0]} (local network)" \
    "and 127.0.0.1:${stand_in_ports[1]} (Internet); $settings points at it."
}

# Waits until the service PID has printed both of its ports into FILE; false
# when it ends first (a port is taken) or is still silent after a minute (it
# is then stopped). The first start makes the service's RSA key, which may
# take seconds on a busy machine; later ones listen within a tenth of a
# second, and the program waits for it: it is looked for every 20 ms.
stand_in_listens() {
  local pid="$1" file="$2" tries
  for ((tries = 0; tries < 3000; tries++)); do
    if [ "$(grep -c '^Listening on ' "$file")" -ge 2 ]; then
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" 2>/dev/null || true
      return 1
    fi
    sleep 0.02
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return 1
}

stop_stand_in() {
  if [ -n "${stand_in_pid:-}" ]; then
    kill "$stand_in_pid" 2>/dev/null || true
    wait "$stand_in_pid" 2>/dev/null || true
    stand_in_pid=""
  fi
}
