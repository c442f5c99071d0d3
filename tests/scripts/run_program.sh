#!/usr/bin/env bash
# How run.sh runs the program with the stand-in: in the user's home folder,
# with a document named from the caller's folder still found; the user's keys
# in Service.ini kept by the build and by the run, also when the stand-in
# cannot start; and the program and the stand-in ending with run.sh however
# it ends. The program is played by a script that notes where it runs and
# what it was given.
# Arguments: scripts/stand-in.sh, the tervalin-service program, cmake, the
# build's script that copies the shipped data folder, the shipped data folder.
set -euo pipefail
stand_in_script="$1"
service="$2"
cmake="$3"
copy_script="$4"
shipped_data="$5"

work="$(mktemp -d)"
export HOME="$work/home" XDG_STATE_HOME="$work/state" NOTES="$work/notes"
mkdir -p "$HOME" "$work/caller" "$work/Data"
runner=""
started=()
cleanup() {
  # Whatever a failed check left: the run and what it started.
  local pid
  for pid in $runner "${started[@]}"; do
    kill -KILL "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ ! -f "$work/run.log" ] || sed 's/^/run: /' "$work/run.log" >&2
  exit 1
}

program="$work/program"
cat >"$program" <<'EOF'
#!/usr/bin/env bash
{ echo "$$"; pwd; printf '%s\n' "$@"; } >"$NOTES.new"
mv "$NOTES.new" "$NOTES"
exec sleep 600
EOF
chmod +x "$program"

running() {
  local state
  state="$(ps -o stat= -p "$1" 2>/dev/null)" || return 1
  [ -n "$state" ] && [[ "$state" != Z* ]]
}

# Waits until the process is gone; false when it still runs after 20 s.
ends() {
  local tries
  for ((tries = 0; tries < 200; tries++)); do
    running "$1" || return 0
    sleep 0.1
  done
  return 1
}

# Starts run.sh's last step, as run.sh runs it (SIGINT not ignored, as
# from a terminal), from the caller's folder with the given arguments; the
# settings are $work/Data/Service.ini.
start_run() {
  rm -f "$NOTES"
  (cd "$work/caller" && exec env --default-signal=INT bash -c \
    'set -euo pipefail; source "$1"; shift; run_with_stand_in "$@"' run \
    "$stand_in_script" "$service" "$work/Data/Service.ini" 0 0 "$program" "$@") >"$work/run.log" 2>&1 &
  runner=$!
}

# Waits for the program to run; sets program_pid and stand_in_pid.
program_runs() {
  local tries
  for ((tries = 0; tries < 600; tries++)); do
    [ ! -f "$NOTES" ] || break
    running "$runner" || fail "run.sh ended before the program started"
    sleep 0.1
  done
  [ -f "$NOTES" ] || fail "the program did not start"
  program_pid="$(head -n 1 "$NOTES")"
  stand_in_pid="$(pgrep -P "$runner" -f -- "^$service " || true)"
  started+=("$program_pid" $stand_in_pid)
  [ -n "$stand_in_pid" ] || fail "no stand-in runs beside the program"
}

setting() {
  sed -n "s/^$1=//p" "$work/Data/Service.ini"
}

# A build copies the shipped data folder, but not over the user's settings.
cp "$shipped_data/Service.ini" "$work/Data/Service.ini"
echo "ManualAddress=https://example.org/manual" >>"$work/Data/Service.ini"
cp "$work/Data/Service.ini" "$work/user-settings"
echo "an older list" >"$work/Data/Notes.txt"
"$cmake" -DSOURCE="$shipped_data" -DDESTINATION="$work/Data" -P "$copy_script"
cmp -s "$work/Data/Service.ini" "$work/user-settings" || fail "the build replaced the user's Service.ini"
for file in "$shipped_data"/*; do
  cmp -s "$file" "$work/Data/$(basename "$file")" || [ "$(basename "$file")" = Service.ini ] \
    || fail "the build did not bring $(basename "$file") up to date"
done
"$cmake" -DSOURCE="$shipped_data" -DDESTINATION="$work/fresh" -P "$copy_script"
cmp -s "$shipped_data/Service.ini" "$work/fresh/Service.ini" || fail "a first build wrote no Service.ini"

# A run: the program starts in the home folder with the document named from
# the caller's folder; the settings point at the stand-in, the user's key
# kept; when the program ends, the stand-in ends and run.sh gives the
# program's exit status.
echo "document" >"$work/caller/plan.tvk"
start_run plan.tvk -style fusion "$work/caller/plan.tvk"
program_runs
expected="$(printf '%s\n' "$program_pid" "$HOME" "$work/caller/plan.tvk" -style fusion "$work/caller/plan.tvk")"
[ "$(cat "$NOTES")" = "$expected" ] || fail "the program ran as $(cat "$NOTES"), not as $expected"
[ "$(setting LocalServicePort)" -gt 0 ] || fail "the settings do not point at the stand-in"
[ "$(setting ManualAddress)" = "https://example.org/manual" ] || fail "the run lost the user's key"
kill -TERM "$program_pid"
ends "$stand_in_pid" || fail "the stand-in outlived the program"
status=0
wait "$runner" || status=$?
[ "$status" = 143 ] || fail "run.sh ended with $status, not with the program's 143"

# However run.sh ends, the program and the stand-in end with it.
for signal in TERM INT HUP KILL; do
  start_run
  program_runs
  # Reaped without a word on how it ended.
  disown "$runner"
  kill "-$signal" "$runner"
  ends "$program_pid" || fail "the program outlived run.sh's SIG$signal"
  ends "$stand_in_pid" || fail "the stand-in outlived run.sh's SIG$signal"
  ends "$runner" || fail "run.sh outlived its SIG$signal"
done

# The stand-in cannot start (its state folder is a file): the program is
# not started and the settings stay as they were.
cp "$work/Data/Service.ini" "$work/settings-before"
: >"$work/not-a-folder"
XDG_STATE_HOME="$work/not-a-folder" start_run
status=0
wait "$runner" || status=$?
[ "$status" = 1 ] || fail "run.sh ended with $status without its stand-in"
[ ! -f "$NOTES" ] || fail "the program started without the stand-in"
cmp -s "$work/Data/Service.ini" "$work/settings-before" || fail "the settings changed though the stand-in did not start"

echo "PASS"
