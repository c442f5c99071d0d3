#!/usr/bin/env bash
# The program told to stop by a signal, as a process under a real X server
# with a window manager, each time as a new user (empty folders) with a new
# document whose edits are not saved: SIGTERM, SIGHUP and SIGINT sent to the
# program; a signal while the first start's box, the save prompt or the save
# dialog is up, and while an output request awaits its reply; and run.sh's
# run with the stand-in stopped as a terminal's Ctrl+C, its closing and a
# kill stop it. Each time the program ends through its own close, as far as
# it goes without a user: the edits in an autosave copy, the settings
# written.
#
#   stop_signals.sh PROGRAM SERVICE STAND_IN_SCRIPT OUTPUT_FOLDER
#
# A screenshot of every step is kept in OUTPUT_FOLDER. Exits 77 (skipped)
# only when no X server can be started here.
set -uo pipefail

program_built="$1"
service="$2"
stand_in_script="$3"
output="$4"
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

copy_program "$program_built"
program="$work/program/tervalin"
settings="$work/program/Data/Service.ini"
caption="Тервалин 2.17"
users=0

# A new user, each with empty folders of its own.
next_user() {
  users=$((users + 1))
  new_user "$work/user-$users"
}

# Starts the program in the home folder, as a desktop session does; sets pid.
start_program() {
  (cd "$HOME" && exec "$program" "$@") >"$output/program-$users.log" 2>&1 &
  pid=$!
  pids+=("$pid")
}

# Answers the first start's box; sets main, the main window, named $2
# (by default the program's caption alone).
answer_first_box() {
  local box
  box="$(wait_window "^$caption\$" 30)" || fail "$1: no box about the missing settings file"
  xdotool windowactivate --sync "$box" key Return
  main="$(wait_window "^${2:-$caption}\$" 30 "$box")" || fail "$1: the main window did not appear"
  sleep 0.5
}

# A new document with the mark K77, not saved.
unsaved_document() {
  xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+n
  wait_window "^Новый.tvk - $caption\$" 10 >/dev/null || fail "$1: Ctrl+N made no new document"
  sleep 0.3
  menu_item "$main" 4 0
  wait_window "^Создание марок\$" 10 >/dev/null || fail "$1: the marks dialog did not come up"
  xdotool type --delay 20 K
  xdotool key Tab
  xdotool type --delay 20 77
  xdotool key --clearmodifiers ctrl+Return
  wait_for '[ -z "$(windows "^Создание марок\$")" ]' || fail "$1: the marks dialog stayed up"
  sleep 0.3
}

running() {
  local state
  state="$(ps -o stat= -p "$1" 2>/dev/null)" || return 1
  [ -n "$state" ] && [[ "$state" != Z* ]]
}

# Waits until the process $1 is gone; false when it still runs after a minute.
ends() {
  local deadline=$((SECONDS + 60))
  while running "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# The program $pid ends with the shell's status for the signal $2.
ends_stopped_by() {
  shot "${1// /-}-stopped"
  ends "$pid" || fail "$1: the program still runs a minute after SIG$2"
  wait "$pid"
  local status=$? expected=$((128 + $(kill -l "$2")))
  [ "$status" = "$expected" ] || fail "$1: the program ended with status $status, not $expected"
}

# The program ended through its close: it said so, and wrote its settings.
closed() {
  program_log | grep -q "Программа закрывается по сигналу SIG" || fail "$1: the log does not say why the program closed"
  [ -s "$XDG_DATA_HOME/Tervalin/Data/Params.ini" ] || fail "$1: Params.ini was not written"
}

# The new document's edits are in its one autosave copy.
edits_kept() {
  local copies
  copies=("$XDG_DATA_HOME"/Tervalin/Autosave/*_Новый.tvk.autosave)
  [ "${#copies[@]}" = 1 ] && [ -f "${copies[0]}" ] || fail "$1: not one autosave copy: ${copies[*]}"
  perl -MCompress::Zlib -e 'local $/; print uncompress(<STDIN>)' <"${copies[0]}" | grep -q '<Mark name="K77"' \
    || fail "$1: the autosave copy does not hold the new mark"
}

# ---- Each signal, sent to the program ----
for signal in TERM HUP INT; do
  next_user
  start_program
  answer_first_box "SIG$signal"
  unsaved_document "SIG$signal"
  kill "-$signal" "$pid"
  ends_stopped_by "SIG$signal" "$signal"
  closed "SIG$signal"
  edits_kept "SIG$signal"
done

# ---- A signal while a box or a dialog is up ----
next_user
start_program
wait_window "^$caption\$" 30 >/dev/null || fail "first box: no box about the missing settings file"
shot first-box
kill -TERM "$pid"
ends_stopped_by "first box" TERM
closed "first box"

next_user
start_program
answer_first_box "save prompt"
unsaved_document "save prompt"
xdotool key --clearmodifiers ctrl+w
wait_window "^$caption\$" 10 "$main" >/dev/null || fail "save prompt: Ctrl+W asked nothing"
shot save-prompt
kill -HUP "$pid"
ends_stopped_by "save prompt" HUP
closed "save prompt"
edits_kept "save prompt"
[ ! -e "$HOME/Новый.tvk" ] || fail "save prompt: the document was saved though no one answered"

next_user
start_program
answer_first_box "save dialog"
unsaved_document "save dialog"
xdotool key --clearmodifiers ctrl+shift+s
wait_window "^Сохранить спецификацию как" 10 >/dev/null || fail "save dialog: Ctrl+Shift+S showed no dialog"
shot save-dialog
kill -INT "$pid"
ends_stopped_by "save dialog" INT
closed "save dialog"
edits_kept "save dialog"

# ---- A signal while an output request awaits its reply ----
# The request ends with its reply, the drawing saved and its box only
# logged; then the program ends.
start_service "$service" "$output/slow-service.log" "$settings" --reply-delay 4000
next_user
make_document "$HOME/k1.tvk" 1 К1
start_program "$HOME/k1.tvk"
answer_first_box "request" "k1.tvk - $caption"
# The local network, where the stand-in's account is the program's own.
xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+alt+w
info="$(wait_window "^$caption\$" 10 "$main")" || fail "request: Ctrl+Alt+W showed no box"
xdotool windowactivate --sync "$info" key Return
menu_item "$main" 5 0
wait_for 'program_log | grep -q "ВЫВОД СПЕЦИФИКАЦИИ В DXF-ФАЙЛ"' || fail "request: the drawing was not asked for"
sleep 1
kill -TERM "$pid"
ends_stopped_by "request" TERM
closed "request"
ls "$XDG_DATA_HOME"/Tervalin/DXF/*.dxf >/dev/null 2>&1 || fail "request: the drawing received was not saved"
program_log | grep -q "ИНФО! Готовая спецификация сохранена в файл" || fail "request: its box was not logged"
kill "${pids[-1]}" 2>/dev/null

# ---- run.sh's run stopped: Ctrl+C and a closed terminal reach its whole
# process group, a kill run.sh alone ----
for signal in INT HUP TERM; do
  next_user
  (setsid env --default-signal=INT bash -c 'source "$1"; shift; run_with_stand_in "$@"' run \
    "$stand_in_script" "$service" "$settings" 0 0 "$program") >"$output/run-$signal.log" 2>&1 &
  runner=$!
  pids+=("$runner")
  answer_first_box "run.sh SIG$signal"
  unsaved_document "run.sh SIG$signal"
  pid="$(pgrep -P "$runner" -x tervalin)" || fail "run.sh SIG$signal: no program runs under run.sh"
  stand_in="$(pgrep -P "$runner" -f -- "^$service ")" || fail "run.sh SIG$signal: no stand-in runs under run.sh"
  if [ "$signal" = TERM ]; then
    kill -TERM "$runner"
  else
    kill "-$signal" -- "-$runner"
  fi
  shot "run.sh-SIG$signal-stopped"
  ends "$pid" || fail "run.sh SIG$signal: the program still runs a minute later"
  ends "$stand_in" || fail "run.sh SIG$signal: the stand-in outlived run.sh"
  ends "$runner" || fail "run.sh SIG$signal: run.sh still runs a minute later"
  closed "run.sh SIG$signal"
  edits_kept "run.sh SIG$signal"
done
echo "PASS"
