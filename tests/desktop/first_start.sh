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
rm -rf "$output"
mkdir -p "$output"
work="$(mktemp -d)"
pids=()

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

step=0
shot() {
  step=$((step + 1))
  local name
  name="$(printf '%02d-%s' "$step" "$1")"
  import -window root "$output/$name.png" 2>/dev/null
}

fail() {
  echo "FAIL: $*" >&2
  shot failure
  echo "Screenshots: $output" >&2
  exit 1
}

for tool in Xvfb openbox xdotool xprop xwininfo xdg-open import convert perl; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done

# ---- The X server and the window manager ----
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$output/xvfb.log" 2>&1 &
pids+=($!)
# A busy machine may take seconds to start it: no skip before half a minute.
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
exec 3>&-
if [ ! -s "$work/display" ]; then
  echo "SKIP: Xvfb could not start here:"
  cat "$output/xvfb.log"
  exit 77
fi
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM XDG_CURRENT_DESKTOP DESKTOP_SESSION
openbox >"$output/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# ---- A new user: empty folders, the program in a folder of its own ----
home="$work/home"
mkdir -p "$home" "$work/program" "$work/documents" "$work/sheets"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
       XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache"
cp "$program_built" "$work/program/tervalin"
cp -r "$(dirname "$program_built")/Data" "$work/program/Data"
program="$work/program/tervalin"
params="$XDG_DATA_HOME/Tervalin/Data/Params.ini"
# The user's own document, kept in the home folder the program starts in.
document="$home/rama.tvk"
caption="Тервалин 2.17"

# The visible windows with the given name, one id a line.
windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null | sort; }

# Waits up to $2 seconds (default 10) for a visible window whose name
# matches $1 and is not among the ids in $3; prints its id.
wait_window() {
  local deadline=$((SECONDS + ${2:-10})) id
  while [ $SECONDS -lt $deadline ]; do
    for id in $(windows "$1"); do
      if ! grep -qx "$id" <<<"${3:-}"; then echo "$id"; return 0; fi
    done
    sleep 0.1
  done
  return 1
}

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

# Waits up to $2 seconds (default 10) until the command $1 succeeds.
wait_for() {
  local deadline=$((SECONDS + ${2:-10}))
  until eval "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# The program's windows on the screen that the window manager does not
# manage (menus, completion lists), one id a line.
popups() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^tervalin$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$id"
  done
}

# What the program logged so far.
program_log() { cat "$XDG_STATE_HOME"/Tervalin/Log/* 2>/dev/null; }
# How many replies the program has waited for so far.
replies_awaited() { program_log | grep -cF "Ожидание от сервера ответа с данными"; }

# A document with one mark of one plate, as another engineer's program saved
# it: make_document FILE DRAWING MARK.
make_document() {
  perl -MCompress::Zlib -e 'local $/; print compress(<STDIN>, 9)' >"$1" <<END
<Specification>
  <Info><FileID value="drawing-$2" /><TVKFileVersion value="1.4" /></Info>
  <Parameters><Weld ratio="0.01" /><Heavier ratio="1" /></Parameters>
  <Sheets><Drawing number="$2" note="" /></Sheets>
  <Positions>
    <Position name="1" width="200" length="500" area_real="0">
      <Note></Note>
      <Profile is_curved="False">
        <Usual name="-10" gost="ГОСТ 19903-2015" kind="6" weight="78.5" steel_name="С245" steel_info="ГОСТ 27772-2015" />
        <Curved public_name="" private_name="" gost="" kind="0" is_equal_regiments="True" thickness="0" width1="0" width2="0" height="0" note="" radius="0" weight="0" steel_name="" steel_info="" weight_list_metal="7.85" />
      </Profile>
    </Position>
  </Positions>
  <Marks>
    <Mark name="$3" count="1" weld_presence="True" enumeration_mark_name="" enumeration_is_inverse="True" empty_mark_positions_count="1" pseudo_mark_count_list="" note="" description="" forced_unrounded="False">
      <Position name="1" count_t="2" count_n="0" is_enumerated="False" />
    </Mark>
  </Marks>
</Specification>
END
}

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

# A menu item, by keys as a user without a mouse reaches it: the first menu
# is opened by a click, then, once it is on the screen to take them, Right $2
# times and Down $3 times.
menu_item() {
  xdotool mousemove --window "$1" 20 10 click 1
  wait_for '[ -n "$(popups)" ]' || fail "the click on the menu bar opened no menu"
  for _ in $(seq "$2"); do xdotool key Right; sleep 0.05; done
  for _ in $(seq "$3"); do xdotool key Down; sleep 0.05; done
  xdotool key Return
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
"$service" --port 0 >"$output/service.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -q 'Listening on' "$output/service.log" && break; sleep 0.1; done
port="$(sed -n 's/.*Listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$output/service.log" | head -1)"
[ -n "$port" ] || fail "the stand-in service did not start"
"$service" --port "$port" --write-client-settings "$work/program/Data/Service.ini" >/dev/null \
  || fail "the stand-in service wrote no client settings"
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
"$service" --port 0 --reply-delay 20000 >"$output/slow-service.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -q 'Listening on' "$output/slow-service.log" && break; sleep 0.1; done
port="$(sed -n 's/.*Listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$output/slow-service.log" | head -1)"
[ -n "$port" ] || fail "the slow stand-in service did not start"
"$service" --port "$port" --write-client-settings "$work/program/Data/Service.ini" >/dev/null \
  || fail "the slow stand-in service wrote no client settings"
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
