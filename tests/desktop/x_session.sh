# The X server, window manager and tools under which the desktop tests run
# the built program, and what they look at it with. Sourced by each test
# after it has set `output` (the folder its screenshots go to, made empty
# here); starts the server, exports DISPLAY and sets `work` (a temporary
# folder) and `pids` (processes to stop at the end). Exits 77 (skipped) only
# when no X server can be started here.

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

# A new user: empty folders under $1, which becomes the home folder.
new_user() {
  mkdir -p "$1"
  export HOME="$1" XDG_DATA_HOME="$1/.local/share" XDG_CONFIG_HOME="$1/.config" \
         XDG_STATE_HOME="$1/.local/state" XDG_CACHE_HOME="$1/.cache"
}

# The built program $1 with a copy of its Data folder, in a folder of its
# own: $work/program/tervalin.
copy_program() {
  mkdir -p "$work/program"
  cp "$1" "$work/program/tervalin"
  cp -r "$(dirname "$1")/Data" "$work/program/Data"
}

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

# Waits up to $2 seconds (default 10) until the command $1 succeeds.
wait_for() {
  local deadline=$((SECONDS + ${2:-10}))
  until eval "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# What the program logged so far.
program_log() { cat "$XDG_STATE_HOME"/Tervalin/Log/* 2>/dev/null; }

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

# The program's windows on the screen that the window manager does not
# manage (menus, completion lists), one id a line.
popups() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^tervalin$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$id"
  done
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

# Starts the stand-in drawing service SERVICE on a free port with the
# options given, its output in FILE, and points the program's settings
# SETTINGS at it: start_service SERVICE FILE SETTINGS [OPTION...].
start_service() {
  local service="$1" log="$2" settings="$3" port
  shift 3
  "$service" --port 0 "$@" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do grep -q 'Listening on' "$log" && break; sleep 0.1; done
  port="$(sed -n 's/.*Listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$log" | head -1)"
  [ -n "$port" ] || fail "the stand-in service did not start"
  "$service" --port "$port" --write-client-settings "$settings" >/dev/null \
    || fail "the stand-in service wrote no client settings"
}
