#!/usr/bin/env bash
# How run.sh runs the program with the stand-in: in the user's home folder,
# with a document named from the caller's folder still found; the user's keys
# in Service.ini kept by the build and by the run, also when the stand-in
# cannot start, and settings that cannot be read left as they are; and the
# program and the stand-in ending with run.sh however it ends. How run.sh
# builds: the build ends with it however it ends, a start on a built tree
# with nothing changed configures nothing and builds nothing, and the data
# copy of a build leaves settings that cannot be read as they are. The program is
# played by a script that notes where it runs and what it was given.
# Arguments: scripts/stand-in.sh, the tervalin-service program, cmake, the
# build's script that copies the shipped data folder, the shipped data folder,
# the project's source folder.
set -euo pipefail
stand_in_script="$1"
service="$2"
cmake="$3"
copy_script="$4"
shipped_data="$5"
project="$6"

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
# settings are $work/Data/Service.ini. The command in as_user, if any, runs
# it.
as_user=()
start_run() {
  rm -f "$NOTES"
  (cd "$work/caller" && exec "${as_user[@]}" env --default-signal=INT bash -c \
    'set -euo pipefail; source "$1"; shift; run_with_stand_in "$@"' run \
    "$stand_in_script" "$service" "$work/Data/Service.ini" 0 0 "$program" "$@") >"$work/run.log" 2>&1 &
  runner=$!
}

# Waits until run.sh has written the file; false when it is still missing
# or empty after a minute. Fails when run.sh ends first, before the event
# named.
written_by_run() {
  local tries
  for ((tries = 0; tries < 600; tries++)); do
    [ ! -s "$1" ] || return 0
    running "$runner" || fail "run.sh ended before $2"
    sleep 0.1
  done
  return 1
}

# Waits for the program to run; sets program_pid and stand_in_pid (the
# stand-in is the service program given, by default the one of the tests).
program_runs() {
  local running_service="${1:-$service}"
  written_by_run "$NOTES" "the program started" || fail "the program did not start"
  program_pid="$(head -n 1 "$NOTES")"
  stand_in_pid="$(pgrep -P "$runner" -f -- "^$running_service " || true)"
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

# Settings that are there but cannot be read are left as they are: the
# stand-in says why, run.sh says so and starts no program. Root reads any
# file, so the run gives up what lets it.
chmod 000 "$work/Data/Service.ini"
[ "$(id -u)" != 0 ] || as_user=(setpriv --bounding-set=-dac_override,-dac_read_search --)
start_run
status=0
wait "$runner" || status=$?
as_user=()
chmod 600 "$work/Data/Service.ini"
[ "$status" = 1 ] || fail "run.sh ended with $status though the settings could not be read"
[ ! -f "$NOTES" ] || fail "the program started though its settings could not be read"
cmp -s "$work/Data/Service.ini" "$work/settings-before" || fail "settings that could not be read were written over"
grep -q "cannot read $work/Data/Service.ini" "$work/run.log" || fail "the stand-in did not say why"
grep -q "they are left as they were" "$work/run.log" || fail "run.sh did not say that the settings stay"

# run.sh itself, on a tree of its own: its scripts beside a small project
# whose program is built by a step that notes each run and, while
# $work/slow exists, takes ten minutes, and whose data folder the build's
# own script copies as the project's build does; its stand-in is the real
# one. A dpkg-query in front of the real one counts the package checks.
tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/data" "$work/bin"
cp "$project"/scripts/*.sh "$tree/scripts/"
cp "$program" "$tree/program.sh"
cp "$shipped_data/Notes.txt" "$shipped_data/Service.ini" "$tree/data/"
cat >"$tree/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(RunCommand NONE)
file(APPEND "$work/configured" "configured\n")
set(program "\${CMAKE_BINARY_DIR}/src/tervalin")
add_custom_command(OUTPUT "\${program}" COMMAND bash "$tree/compile.sh" DEPENDS "$tree/program.sh")
set(data "\${CMAKE_BINARY_DIR}/src/Data")
add_custom_command(OUTPUT "\${data}/Notes.txt"
  COMMAND "\${CMAKE_COMMAND}" -DSOURCE="$tree/data" -DDESTINATION="\${data}" -P "$copy_script"
  DEPENDS "$tree/data/Notes.txt")
add_custom_target(tervalin ALL DEPENDS "\${program}" "\${data}/Notes.txt")
set(stand_in "\${CMAKE_BINARY_DIR}/service/tervalin-service")
add_custom_command(OUTPUT "\${stand_in}" COMMAND "\${CMAKE_COMMAND}" -E copy "$service" "\${stand_in}" DEPENDS "$service")
add_custom_target(tervalin-service ALL DEPENDS "\${stand_in}")
EOF
cat >"$tree/compile.sh" <<EOF
echo "\$\$" >>"$work/compiled"
if [ -e "$work/slow" ]; then
  echo "\$\$" >"$work/compiling"
  exec sleep 600
fi
mkdir -p src/Data
cp "$tree/program.sh" src/tervalin
EOF
cat >"$work/bin/dpkg-query" <<EOF
#!/usr/bin/env bash
echo query >>"$work/package-checks"
exec /usr/bin/dpkg-query "\$@"
EOF
chmod +x "$work/bin/dpkg-query"
tree_service="$tree/build/release/service/tervalin-service"

start_run_sh() {
  rm -f "$NOTES" "$work/package-checks"
  (cd "$work/caller" && exec "${as_user[@]}" env --default-signal=INT PATH="$work/bin:$PATH" \
    bash "$tree/scripts/run.sh" "$@") >"$work/run.log" 2>&1 &
  runner=$!
}
count() {
  if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi
}
# Runs run.sh until its program starts, then ends the program.
run_sh_to_the_program() {
  start_run_sh
  program_runs "$tree_service"
  kill -TERM "$program_pid"
  status=0
  wait "$runner" || status=$?
  [ "$status" = 143 ] || fail "run.sh ended with $status, not with the program's 143"
}
# Waits until run.sh ends by itself and sets status; fails when it starts
# the program instead, or still runs after a minute.
run_sh_ends_without_the_program() {
  local tries
  for ((tries = 0; tries < 600; tries++)); do
    if [ -s "$NOTES" ]; then
      program_runs "$tree_service"
      fail "the program started, $1"
    fi
    running "$runner" || break
    sleep 0.1
  done
  ! running "$runner" || fail "run.sh still ran after a minute, $1"
  status=0
  wait "$runner" || status=$?
}

run_sh_to_the_program
[ "$(count "$work/configured")" = 1 ] && [ "$(count "$work/compiled")" = 1 ] \
  || fail "the first start did not configure and build once"
# A start on a built tree with nothing changed: no configure, no step run,
# the build tool's log as it was, one package check.
cp "$tree/build/release/.ninja_log" "$work/ninja-log-before" 2>/dev/null || true
run_sh_to_the_program
[ "$(count "$work/configured")" = 1 ] || fail "a start with nothing changed configured again"
[ "$(count "$work/compiled")" = 1 ] || fail "a start with nothing changed built the program again"
cmp -s "$tree/build/release/.ninja_log" "$work/ninja-log-before" || fail "a start with nothing changed ran build steps"
[ "$(count "$work/package-checks")" = 1 ] || fail "the package check ran dpkg-query $(count "$work/package-checks") times"
# A changed CMakeLists.txt is configured again, by the build tool's check.
echo "# changed" >>"$tree/CMakeLists.txt"
run_sh_to_the_program
[ "$(count "$work/configured")" = 2 ] || fail "a changed CMakeLists.txt was not configured again"

# Settings that are there but cannot be read stop run.sh before the program,
# and stay as they are, also when a shipped data file changed and the build
# copies the data folder.
settings="$tree/build/release/src/Data/Service.ini"
cp "$settings" "$work/settings-before"
chmod 000 "$settings"
[ "$(id -u)" != 0 ] || as_user=(setpriv --bounding-set=-dac_override,-dac_read_search --)
for data_changed in no yes; do
  [ "$data_changed" = no ] || echo "a newer list" >>"$tree/data/Notes.txt"
  start_run_sh
  run_sh_ends_without_the_program "though its settings could not be read (data changed: $data_changed)"
  [ "$status" = 1 ] || fail "run.sh ended with $status though the settings could not be read (data changed: $data_changed)"
  [ "$(stat -c %a "$settings")" = 0 ] || fail "the settings that could not be read were replaced (data changed: $data_changed)"
  grep -q "they are left as they were" "$work/run.log" || fail "run.sh did not say that the settings stay"
done
as_user=()
cmp -s "$tree/data/Notes.txt" "$tree/build/release/src/Data/Notes.txt" || fail "the build did not copy the changed data file"
chmod 600 "$settings"
cmp -s "$settings" "$work/settings-before" || fail "settings that could not be read were written over"
left="$(find "$tree/build/release/src/Data" -name '.Service.ini*')"
[ -z "$left" ] || fail "the data copy left $left behind"

# However run.sh ends while it builds, the build ends with it: the step,
# the build tool, cmake and whatever stands between them and run.sh.
for signal in TERM INT HUP KILL; do
  : >"$work/slow"
  touch "$tree/program.sh"
  rm -f "$work/compiling"
  start_run_sh
  written_by_run "$work/compiling" "it built" || fail "the build step did not start"
  build=()
  pid="$(cat "$work/compiling")"
  while [ -n "$pid" ] && [ "$pid" != "$runner" ] && [ "$pid" -gt 1 ]; do
    build+=("$pid")
    pid="$(ps -o ppid= -p "$pid" | tr -d ' ')"
  done
  started+=("${build[@]}")
  disown "$runner"
  kill "-$signal" "$runner"
  ends "$runner" || fail "run.sh outlived its SIG$signal"
  for pid in "${build[@]}"; do
    ends "$pid" || fail "the build outlived run.sh's SIG$signal: $(ps -o pid=,args= -p "$pid")"
  done
done
rm -f "$work/slow"

# A build folder that an older run.sh configured for make, with the user's
# settings in it: the start builds, the settings keep the user's key.
rm -rf "$tree/build/release"
"$cmake" -S "$tree" -B "$tree/build/release" -G "Unix Makefiles" >/dev/null
mkdir -p "$tree/build/release/src/Data"
cp "$work/user-settings" "$tree/build/release/src/Data/Service.ini"
run_sh_to_the_program
[ "$(sed -n 's/^ManualAddress=//p' "$tree/build/release/src/Data/Service.ini")" = "https://example.org/manual" ] \
  || fail "the start in a folder configured for make lost the user's key"

# The project's own steps, built by Ninja as run.sh builds them: a build
# with nothing to do runs no step (no moc, no copy of the data folder). The
# one step the build tool runs every time is cmake's check of the globbed
# source lists, which configures again when they changed.
real="$work/real"
"$cmake" -S "$project" -B "$real" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
"$cmake" --build "$real" --target tervalin_data tervalin_core_autogen >/dev/null
lines="$(count "$real/.ninja_log")"
"$cmake" --build "$real" --target tervalin_data tervalin_core_autogen >/dev/null
ran="$(tail -n "+$((lines + 1))" "$real/.ninja_log" | cut -f 4 | grep -v 'cmake\.verify_globs$' || true)"
[ -z "$ran" ] || fail "a build with nothing to do ran: $ran"
[ -f "$real/src/Data/Notes.txt" ] && [ -f "$real/src/Data/Service.ini" ] || fail "the build did not copy the data folder"

echo "PASS"
