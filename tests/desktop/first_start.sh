#!/usr/bin/env bash
# The program as a new user meets it, as a process under a real X server with
# a window manager: the first start and its box, a new document saved, then
# opened by its typed path twice in one session and closed by its shortcut,
# the close through the window manager, a second start without a box, the
# windows and boxes that must come up above the always-on-top main window
# (the sheet lists after their duplicates box too), a drawing received on a
# machine without a program for drawings, and a document opened by xdg-open.
#
#   first_start.sh PROGRAM SERVICE OUTPUT_FOLDER
#
# A screenshot of every step is kept in OUTPUT_FOLDER. Exits 77 (skipped)
# only when no X server can be started here.
set -uo pipefail

program_built="$1"
service="$2"
output="$3"
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

# ---- A new user: empty folders, the program in a folder of its own ----
home="$work/home"
new_user "$home"
mkdir -p "$work/documents" "$work/sheets"
copy_program "$program_built"
program="$work/program/tervalin"
params="$XDG_DATA_HOME/Tervalin/Data/Params.ini"
# The user's own document, kept in the home folder the program starts in.
document="$home/rama.tvk"
caption="Тервалин 2.17"

# Stacking order of the managed windows, lowest first, as decimal ids.
stacking() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | while read -r hex; do printf '%d\n' "$hex"; done
}
above() {  # true when window $1 is stacked above window $2
  local order
  order="$(stacking)"
  [ "$(grep -nx "$1" <<<"$order" | cut -d: -f1)" -gt "$(grep -nx "$2" <<<"$order" | cut -d: -f1)" ]
}

# How bright the window looks on the screen, 0 (black) to 1: a window that
# does not paint itself shows black where it was covered.
brightness() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root png:- 2>/dev/null | convert png:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -format '%[fx:mean]' info:
}
painted() { awk -v light="$(brightness "$1")" 'BEGIN { exit !(light > 0.3) }'; }

active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# How many replies the program has waited for so far.
replies_awaited() { program_log | grep -cF "Ожидание от сервера ответа с данными"; }

# Closes the window through the window manager, as its close button does.
close_window() { xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4; }

wait_exit() {  # waits for the process $1 to end; fails unless its status is 0
  local deadline=$((SECONDS + 15))
  while kill -0 "$1" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  kill -0 "$1" 2>/dev/null && fail "$2: the program did not end after its window was closed"
  wait "$1"
  local status=$?
  [ "$status" -eq 0 ] || fail "$2: the program ended with status $status"
}

# "Получить ведомости..." of the source dialog: a click into the empty part of
# the file list, then, once the dialog has the keyboard, the next control.
request_sheets() {
  local dialog="$1"
  xdotool mousemove --window "$dialog" 230 300 click 1
  wait_for 'active "$dialog"' || fail "the sheet-list source dialog did not take the keyboard"
  xdotool key Tab space
}

# ---- First start, from the home folder as a desktop session starts it ----
(cd "$home" && exec "$program") >"$output/first-start.log" 2>&1 &
first=$!
box="$(wait_window "^$caption\$" 15)" || fail "first start: no box about the missing settings file"
shot first-box
sleep 1.5  # the box stays up for a while: the program must live through its ticks
kill -0 "$first" 2>/dev/null || fail "first start: the program died while its first box was up"
xdotool windowactivate --sync "$box" key Return
main="$(wait_window "^$caption\$" 15 "$box")" || fail "first start: the main window did not appear"
sleep 2
kill -0 "$first" 2>/dev/null || fail "first start: the program died after its first box"
shot first-main-window

xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+n
wait_window "^Новый.tvk - $caption\$" 10 >/dev/null || fail "Ctrl+N made no new document"
shot new-document
# An untouched document is saved with "Сохранить как...".
xdotool key --clearmodifiers ctrl+shift+s
save="$(wait_window "^Сохранить спецификацию как" 10)" || fail "Ctrl+Shift+S showed no save dialog"
shot save-dialog
xdotool windowactivate --sync "$save" key --clearmodifiers ctrl+a
xdotool type --delay 15 "$document"
xdotool key Return
wait_window "^rama.tvk - $caption\$" 10 >/dev/null || fail "the saved document's name is not in the caption"
[ -f "$document" ] || fail "the document was not saved"
shot saved

# Opened by its typed path, Enter while the name's completion shows: the
# keyboard belongs to the main window at once, and nothing of the dialog stays.
# Twice: the dialog is kept, and its second use starts with the name typed at
# the first in its name edit and marked in its list.
open_by_typed_path() {
  local round="$1" open
  xdotool key --clearmodifiers ctrl+o
  open="$(wait_window "^Открыть спецификацию\$" 10)" || fail "$round: Ctrl+O showed no open dialog"
  xdotool windowactivate --sync "$open" key --clearmodifiers ctrl+a
  xdotool type --delay 15 "$document"
  wait_for '[ -n "$(popups)" ]' || fail "$round: the name's completion did not show"
  shot "${round// /-}-completion"
  xdotool key Return
  wait_for '[ "$(xdotool getwindowname "$main")" = "rama.tvk - $caption" ]' \
    || fail "$round: the document did not open"
  [ -z "$(windows "^Открыть спецификацию\$")" ] || fail "$round: the open dialog stayed on the screen"
  sleep 0.5
  shot "${round// /-}-opened"
  xdotool key --clearmodifiers ctrl+w
  wait_for '[ "$(xdotool getwindowname "$main")" = "$caption" ]' \
    || fail "$round: Ctrl+W after the open dialog did not close the document"
  [ -z "$(popups)" ] || fail "$round: a list of the open dialog stayed on the screen"
  shot "${round// /-}-closed"
}
open_by_typed_path "typed path"
open_by_typed_path "typed path again"
close_window "$main"
wait_exit "$first" "first start"
[ -f "$params" ] || fail "Params.ini was not written at close"

# ---- Second start: no box; windows above the always-on-top main window ----
start_service "$service" "$output/service.log" "$work/program/Data/Service.ini"
cp "$document" "$work/sheets/"
sed -i "s|^RecentWorkDirectoryForSheets=.*|RecentWorkDirectoryForSheets=$work/sheets|" "$params"

"$program" >"$output/second-start.log" 2>&1 &
second=$!
main="$(wait_window "^$caption\$" 15)" || fail "second start: the main window did not appear"
sleep 2
[ "$(windows "^$caption\$" | wc -l)" -eq 1 ] || fail "second start: a box came up"
shot second-start

# The local network, where the stand-in's account is the program's own.
xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+alt+w
info="$(wait_window "^$caption\$" 10 "$main")" || fail "Ctrl+Alt+W showed no box"
xdotool windowactivate --sync "$info" key Return

# The sheet lists of the folder: the sheet-list window comes up above the main window.
menu_item "$main" 6 2
sources="$(wait_window "^Выбор спецификаций для получения ведомостей\$" 10)" || fail "no sheet-list source dialog"
sleep 0.5
shot sheets-source
request_sheets "$sources"
sheets="$(wait_window "^Ведомости" 30)" || fail "the sheet-list window did not appear"
sleep 1
shot sheet-list-window
above "$sheets" "$main" || fail "the sheet-list window opened behind the main window"
close_window "$sheets"

# Two documents of the folder share a mark name: after the box that says so,
# the sheet lists are on top and active, not the main window.
make_document "$work/documents/k1-1.tvk" 1 К1
make_document "$work/documents/k1-2.tvk" 2 К1
cp "$work/documents/k1-1.tvk" "$work/documents/k1-2.tvk" "$work/sheets/"
menu_item "$main" 6 2
sources="$(wait_window "^Выбор спецификаций для получения ведомостей\$" 10)" || fail "no sheet-list source dialog"
sleep 0.5
request_sheets "$sources"
duplicates="$(wait_window "^$caption\$" 30 "$main")" || fail "no box about the duplicate mark names"
sheets="$(wait_window "^Ведомости" 5)" || fail "the sheet-list window is not shown with the duplicates box"
shot duplicates-box
xdotool windowactivate --sync "$duplicates" key Return
wait_for '[ -z "$(windows "^$caption\$" | grep -vx "$main")" ]' || fail "the duplicates box did not close"
wait_for 'active "$sheets" && above "$sheets" "$main"' \
  || fail "after the duplicates box the sheet-list window is not active above the main window"
shot sheet-list-after-duplicates
wait_for 'program_log | grep -qF "ПРЕДУПРЕЖДЕНИЕ! В наименованиях марок обнаружены дубликаты!"' \
  || fail "the box was not the duplicates warning"
close_window "$sheets"

# A box raised from a dialog comes up above the dialog.
menu_item "$main" 6 2
sources="$(wait_window "^Выбор спецификаций для получения ведомостей\$" 10)" || fail "no sheet-list source dialog"
sleep 0.5
rm -rf "$work/sheets"
request_sheets "$sources"
warning="$(wait_window "^$caption\$" 10 "$main")" || fail "the source dialog raised no box for a missing folder"
sleep 0.5
shot box-over-dialog
above "$warning" "$sources" || fail "the box opened under the dialog that raised it"
xdotool windowactivate --sync "$warning" key Return
wait_for '[ -z "$(windows "^$caption\$" | grep -vx "$main")" ]' || fail "the box over the dialog did not close"
xdotool windowactivate --sync "$sources" key Escape
close_window "$main"
wait_exit "$second" "second start"

# ---- A drawing received where no program opens drawings (none here) ----
# A box says where the drawing is saved; then the main window is minimised.
"$program" "$work/documents/k1-1.tvk" >"$output/drawing.log" 2>&1 &
drawing_start=$!
main="$(wait_window "^k1-1.tvk - $caption\$" 15)" || fail "drawing: the document with a mark did not open"
sleep 2
menu_item "$main" 5 0
saved="$(wait_window "^$caption\$" 30 "$main")" || fail "drawing: no box says where the received drawing is"
shot drawing-saved-box
drawing="$(ls "$XDG_DATA_HOME/Tervalin/DXF/"*.dxf 2>/dev/null)"
[ "$(wc -l <<<"$drawing")" -eq 1 ] && [ -s "$drawing" ] || fail "drawing: not one drawing was saved: $drawing"
xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN && fail "drawing: the main window was minimised before the box"
xdotool windowactivate --sync "$saved" key Return
wait_for 'program_log | grep -qF "ИНФО! Готовая спецификация сохранена в файл \"$drawing\" в формате DXF."' \
  || fail "drawing: the box did not name the saved drawing"
wait_for 'xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN' \
  || fail "drawing: the main window was not minimised after the box"
shot drawing-minimised
xdotool windowactivate --sync "$main"
close_window "$main"
wait_exit "$drawing_start" "drawing"

# ---- A slow reply: the window lives while it is awaited ----
start_service "$service" "$output/slow-service.log" "$work/program/Data/Service.ini" --reply-delay 20000
mkdir -p "$work/sheets"
cp "$document" "$work/sheets/"
# A start while the folder was gone put the setting back to its default.
sed -i "s|^RecentWorkDirectoryForSheets=.*|RecentWorkDirectoryForSheets=$work/sheets|" "$params"

"$program" >"$output/slow-reply.log" 2>&1 &
slow=$!
main="$(wait_window "^$caption\$" 15)" || fail "slow reply: the main window did not appear"
sleep 2
menu_item "$main" 6 2
sources="$(wait_window "^Выбор спецификаций для получения ведомостей\$" 10)" || fail "no sheet-list source dialog"
sleep 0.5
awaited_before="$(replies_awaited)"
request_sheets "$sources"
wait_for '[ "$(replies_awaited)" -gt "$awaited_before" ]' 30 || fail "slow reply: the request was not sent"
# The request is on its way and the reply 20 s off: time for the tries
# below however busy the machine is.
close_window "$main"
sleep 0.5
kill -0 "$slow" 2>/dev/null || fail "slow reply: the program ended when its window was closed during the request"
[ "$(windows "^$caption\$")" = "$main" ] || fail "slow reply: the main window went away during the request"
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/before_/')"
xdotool windowminimize "$main"
sleep 0.5
xdotool windowactivate "$main"
xdotool windowmove "$main" 120 90
sleep 1
shot slow-reply-moved
[ -z "$(windows "^Ведомости")" ] || fail "slow reply: the reply came before the window was tried"
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/after_/')"
[ "$after_X,$after_Y" != "$before_X,$before_Y" ] || fail "slow reply: the window did not move"
wait_for 'painted "$main"' || fail "slow reply: the window did not paint itself (brightness $(brightness "$main"))"
sheets="$(wait_window "^Ведомости" 60)" || fail "slow reply: the sheet-list window did not appear"
sleep 1
shot slow-reply-sheets
close_window "$sheets"
sleep 0.5
kill -0 "$slow" 2>/dev/null || fail "slow reply: a close during the request was carried out after it"
[ "$(windows "^$caption\$")" = "$main" ] || fail "slow reply: the main window went away after the request"
close_window "$main"
wait_exit "$slow" "slow reply"

# ---- A damaged document on the command line: its box over the main window ----
damaged_document="$work/documents/damaged.tvk"
printf 'not a document' >"$damaged_document"
"$program" "$damaged_document" >"$output/damaged-start.log" 2>&1 &
damaged=$!
deadline=$((SECONDS + 15))
while [ "$(windows "^$caption\$" | wc -l)" -lt 2 ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
sleep 0.5
shot damaged-start
box="" main=""
for id in $(windows "^$caption\$"); do
  if xprop -id "$id" WM_TRANSIENT_FOR | grep -q 'window id'; then box="$id"; else main="$id"; fi
done
[ -n "$box" ] && [ -n "$main" ] || fail "damaged start document: its box and the main window are not both on the screen"
owner="$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')"
[ "$(printf '%d' "$owner")" = "$main" ] || fail "damaged start document: the box does not belong to the main window"
above "$box" "$main" || fail "damaged start document: the box is under the main window"
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/main_/')"
eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/box_/')"
centre_x=$((box_X + box_WIDTH / 2)) centre_y=$((box_Y + box_HEIGHT / 2))
[ "$centre_x" -ge "$main_X" ] && [ "$centre_x" -le $((main_X + main_WIDTH)) ] \
  && [ "$centre_y" -ge "$main_Y" ] && [ "$centre_y" -le $((main_Y + main_HEIGHT)) ] \
  || fail "damaged start document: the box is not over the main window"
xdotool windowactivate --sync "$box" key Return
wait_for '[ "$(windows "^$caption\$")" = "$main" ]' \
  || fail "damaged start document: the main window did not stay alone after the box"
close_window "$main"
wait_exit "$damaged" "damaged start document"

# ---- A document opened by xdg-open, without a desktop environment ----
xdg-open "$document" >"$output/xdg-open.log" 2>&1 &
opener=$!
opened="$(wait_window "^rama.tvk - $caption\$" 20)" || fail "xdg-open did not start the program with the document"
shot opened-by-xdg-open
close_window "$opened"
wait_exit "$opener" "xdg-open"
echo "PASS"
