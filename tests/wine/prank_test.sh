#!/usr/bin/env bash
# The whole prank under Wine, driven from outside like a person: keys, a mouse
# double-click, a window move. Checks windows, places, sizes, what the screen
# shows and the timeline with generous tolerances; screenshots go to $shots.
# Runs inside a session (tests/wine/session.sh) with a compositor.
# usage: prank_test.sh Jestro.exe SHOT_DIR
set -uo pipefail
exe=$1
shots=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$shots"

passed=0
failed=0
check() {  # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
  fi
}
is() { [[ $1 == "$2" ]] || { echo "     got '$1', want '$2'"; return 1; }; }
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }' ||
  { echo "     $1 is outside $2..$3"; return 1; }; }

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }
sleep_until() { sleep "$(awk -v t="$1" -v n="$(now)" 'BEGIN { d = t - n; if (d < 0) d = 0; printf "%.3f", d }')"; }
at() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }

# The mapped top-level window with exactly this title, or nothing.
window() {
  local pattern
  pattern=$(printf '%s' "$1" | sed 's/[][\\.*^$()+?{}|]/\\&/g')
  xdotool search --onlyvisible --name "^$pattern\$" 2>/dev/null | head -1
}
shown() { [[ -n $(window "$1") ]]; }
hidden() { [[ -z $(window "$1") ]]; }
# Outer frame on the screen: "left top width height".
geometry() {
  [[ -n $1 ]] || { echo "no window"; return; }
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
wait_shown() {  # wait_shown TITLE SECONDS: 0 once it is mapped
  local end; end=$(at "$(now)" "$2")
  until shown "$1"; do
    awk -v e="$end" -v n="$(now)" 'BEGIN { exit !(n > e) }' && return 1
    sleep 0.05
  done
}
wait_hidden() {
  local end; end=$(at "$(now)" "$2")
  until hidden "$1"; do
    awk -v e="$end" -v n="$(now)" 'BEGIN { exit !(n > e) }' && return 1
    sleep 0.05
  done
}
shot() { import -window root "$shots/$1.png"; }
# Pixels of a region that differ between two screenshots (by more than 1%).
differing() {
  compare -metric AE -fuzz 1% "$shots/$1.png[$3]" "$shots/$2.png[$3]" null: 2>&1 | cut -d' ' -f1
}
# Pixels of exactly one colour in a region of a screenshot.
colour_pixels() {  # colour_pixels SHOT COLOUR REGION
  convert "$shots/$1.png" -crop "$3" +repage -fill black +opaque "$2" -fill white \
    -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Whether the window under the mouse is this one (or the window manager's frame around it).
under_mouse() {
  local WINDOW
  eval "$(xdotool getmouselocation --shell)"
  xwininfo -tree -id "$WINDOW" | grep -qi "$(printf '0x%x' "$1") "
}

not() { ! "$@"; }
skips_taskbar() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
# Whether the window's 32x32 icon shows res/heart.xpm, pixel for pixel.
shows_heart() {
  xprop -id "$1" -notype 32c _NET_WM_ICON | python3 -c '
import re, sys
sys.path.insert(0, sys.argv[1] + "/app/win32")
from xpm_to_ico import PALETTE, read_xpm
values = [int(v) for v in re.findall(r"\d+", sys.stdin.read())]
at = next(i for i in range(len(values) - 1) if values[i:i + 2] == [32, 32])
_, _, rows = read_xpm(open(sys.argv[1] + "/res/heart.xpm").read())
want = [0xFF000000 | PALETTE[index] for row in rows for index in row]
sys.exit(values[at + 2:at + 2 + 1024] != want)' "$root"
}

# A dialog frame: 3-pixel borders, a 19-pixel caption with its line.
frame() { echo "$(($1 + 6)) $(($2 + 25))"; }
centred() { local w=$1 h=$2; echo "$(((1024 - w) / 2)) $(((768 - h) / 2)) $w $h"; }

# --- the offer -------------------------------------------------------------
wine "$exe" &
program=$!
check "the setup window comes up" wait_shown Setup 15
sleep 0.5
shot 1-offer
setup=$(window Setup)
read -r w h <<<"$(frame 365 93)"
check "Setup: centred, client 365x93" is "$(geometry "$setup")" "$(centred "$w" "$h")"
check "the other windows are hidden" hidden "Format - [C:]"
check "  and the about box" hidden About
check "  and the screen cover" hidden FrmTrans
taskbar=$(xdotool search --name '^Format$' | head -1)
check "the taskbar entry reads Format" test -n "$taskbar"
check "  it is on the taskbar" not skips_taskbar "$taskbar"
check "  with the heart icon" shows_heart "$taskbar"
check "the setup window has no taskbar entry of its own" skips_taskbar "$setup"

# --- the countdown ---------------------------------------------------------
xdotool key Return  # Install is the default button
install=$(now)
sleep 0.5
shot 2-warning
check "Enter presses Install: the text turns into the red warning" within "$(colour_pixels 2-warning '#FF0000' 241x65+345+355)" 300 100000
xdotool key alt+F4
sleep 0.5
check "the close keystroke is refused in the countdown" shown Setup
xdotool windowmove "$setup" 200 150
sleep 0.3
read -r moved_x moved_y _ <<<"$(geometry "$setup")"

# --- the imitation ---------------------------------------------------------
check "the format dialog comes up" wait_shown "Format - [C:]" 10
shown_at=$(now)
check "  about 3 s after Install" within "$(since "$install")" 2.5 6
check "the setup window is hidden meanwhile" hidden Setup
dialog=$(window "Format - [C:]")
read -r w h <<<"$(frame 334 327)"
check "the dialog: at 73,25, client 334x327" is "$(geometry "$dialog")" "73 25 $w $h"
cover=$(window FrmTrans)
check "the cover is shown" test -n "$cover"
check "  over the whole screen" is "$(geometry "$cover")" "0 0 1024 768"
sleep 3
shot 3-running
check "the screen beneath the cover looks as it did" is "$(differing 1-offer 3-running 560x300+460+460)" 0
xdotool mousemove 900 600
check "the cover, not the desktop, is under the mouse" under_mouse "$cover"
xdotool click 1
xdotool mousemove 200 200
check "the dialog lies above the cover" under_mouse "$dialog"
sleep_until "$(at "$shown_at" 20)"
xdotool key alt+F4
sleep 1
check "the close keystroke is refused while it runs" shown "Format - [C:]"
shot 4-half-way
sleep_until "$(at "$shown_at" 36)"
xdotool key alt+c
sleep 1
check "there is nothing to close before 42 s" shown "Format - [C:]"
sleep_until "$(at "$shown_at" 45)"
shot 5-finished
xdotool key alt+c
check "after 42 s Close ends the dialog" wait_hidden "Format - [C:]" 5
check "the cover goes with it" wait_hidden FrmTrans 5

# --- the closing message ---------------------------------------------------
check "the setup window comes back" wait_shown Setup 5
sleep 0.5
shot 6-closing
setup=$(window Setup)
read -r x y _ <<<"$(geometry "$setup")"
check "  where it was moved to" is "$x $y" "$moved_x $moved_y"
# Client points of a dialog frame: its client area starts 3,22 inside the frame.
point() { echo "$(($1 + 3 + $3)) $(($2 + 22 + $4))"; }
double_click() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; }
xdotool key alt+a
check "About opens the about box" wait_shown About 5
sleep 0.5
shot 7-about
about=$(window About)
read -r w h <<<"$(frame 298 213)"
check "  centred, client 298x213" is "$(geometry "$about")" "$(centred "$w" "$h")"
read -r ax ay _ <<<"$(geometry "$about")"
xdotool key Escape
sleep 0.5
check "Escape does not close it" shown About
# The picture (client 16,16, 65x65) twice: the dedication slides in, bright green.
double_click $(point "$ax" "$ay" 48 48)
sleep 0.7
double_click $(point "$ax" "$ay" 48 48)
sleep 5
shot 8-dedication
read -r px py <<<"$(point "$ax" "$ay" 8 8)"
check "the second double-click slides the dedication in" \
  within "$(colour_pixels 8-dedication '#00FF00' "281x161+$px+$py")" 30 100000
xdotool key space
check "Space presses OK" wait_hidden About 5
sleep 0.5
# The smiley: client 112,8, 33x33.
double_click $(point "$x" "$y" 128 24)
check "a double-click on the smiley opens it too" wait_shown About 5
sleep 0.5
xdotool mousemove $(point "$x" "$y" 309 68) click 1
sleep 0.5
check "the setup window takes no click meanwhile (its Close)" shown Setup
check "  and the about box stays" shown About
xdotool mousemove $(point "$ax" "$ay" 148 192) click 1
check "a click on OK closes it" wait_hidden About 5
sleep 0.5
# The focus is back on About: Tab goes on to Close, Enter presses it.
xdotool key Tab Return
exited=0
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || { exited=1; break; }; sleep 0.1; done
check "Tab to Close and Enter end the program" is "$exited" 1
wait "$program"
check "  with exit code 0" is "$?" 0

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
