#!/usr/bin/env bash
# The grid viewer, the point eraser and the Map window under a virtual X
# server with a window manager (openbox), driven with real pointer and key
# events (xdotool): windows open fitted, Ctrl+wheel zooms, a fast stroke
# erases every cell it passes over, and the eraser stays in front after
# "Save GRD". A table of drives, one line each.
#
# usage: viewer_drives_test.sh VELMORA VELMORA_CLI SOURCE_DIR
# Screenshots go to VELMORA_XEVENTS_SHOTS when it names a folder.
# Exits 77 (skipped) when a tool is missing, unless CI is set.
set -u
app=$1
cli=$2
source_dir=$3

for tool in Xvfb xdotool openbox import convert; do
    if ! command -v "$tool" >/dev/null; then
        if [ -n "${CI:-}" ]; then
            echo "not ok - $tool is missing (scripts/install-deps.sh installs it)"
            exit 1
        fi
        echo "skipped: $tool is missing"
        exit 77
    fi
done

work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2>/dev/null && wait "${pids[$i]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
ok() { echo "ok - $*"; }
not_ok() {
    echo "not ok - $*"
    failures=$((failures + 1))
    shot "failure-$failures"
}
shot() { # name [window]
    [ -n "${VELMORA_XEVENTS_SHOTS:-}" ] || return 0
    import -window "${2:-root}" "$VELMORA_XEVENTS_SHOTS/$1.png"
}
wait_until() {
    local tries=$(($1 * 10))
    shift
    while [ "$tries" -gt 0 ]; do
        if "$@"; then return 0; fi
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

exec 3>"$work/display"
# -noreset: the server stays as it is when its last client leaves, instead
# of starting over and turning the next client away meanwhile.
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_until 10 test -s "$work/display" || { echo "not ok - Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# --- fixtures ------------------------------------------------------------------
gui=$work/gui
cp -r "$source_dir/examples/alpine" "$gui"
# 40 x 30 sources at 90 degrees: a stroke across them shows every cell it took.
awk 'BEGIN {
    printf "ncols\t40\nnrows\t30\nxllcorner\t0.\nyllcorner\t0.\ncellsize\t5.\nNODATA_value\t-9999.\n"
    for (r = 0; r < 30; r++) { line = ""; for (c = 0; c < 40; c++) line = line "90\t"; print line }
}' >"$gui/stroke.asc"

"$app" "$gui/alpine.prc" >"$work/app.log" 2>&1 &
pids+=($!)
main_window=""
find_main() {
    main_window=$(xdotool search --onlyvisible --name 'alpine.prc' 2>/dev/null | head -n 1)
    [ -n "$main_window" ]
}
if ! wait_until 30 find_main; then
    # An older start-up opens no project from its command line.
    find_plain() { main_window=$(xdotool search --onlyvisible --name '^VELMORA$' | tail -n 1); [ -n "$main_window" ]; }
    wait_until 20 find_plain || { echo "not ok - the main window did not come up"; exit 1; }
fi
sleep 1

window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
# True once a window of that title shows (for wait_until: the search runs each time).
window_shows() { [ -n "$(window_named "$1")" ]; }
focus() { xdotool windowactivate --sync "$1" 2>/dev/null; sleep 0.3; }
# The Tools menu's entry n (0 the first), by the keyboard.
tools_entry() {
    focus "$main_window"
    xdotool key alt+t
    # A loaded machine opens the menu late; keys before it would be lost.
    sleep 1
    # shellcheck disable=SC2046
    xdotool key $(printf 'Down %.0s' $(seq 1 "$1")) Return
}
# Answers the file dialog that comes up with a typed path and Return.
answer_dialog() {
    local before=$1 path=$2 dialog=""
    find_dialog() { dialog=$(xdotool search --onlyvisible --name '.' | grep -vxF "$before" | tail -n 1); [ -n "$dialog" ]; }
    wait_until 10 find_dialog || return 1
    focus "$dialog"
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 10 "$path"
    sleep 0.5
    xdotool key Return
    sleep 0.5
}
# The colour at a window's middle, as r,g,b.
middle_colour() {
    import -window "$1" "$work/w.png"
    convert "$work/w.png" -gravity center -crop 1x1+0-20 +repage -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}
window_sum() { import -window "$1" "$work/s.png"; md5sum <"$work/s.png"; }
geometry_of() { # id -> W H
    xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'
}

# --- the drives ----------------------------------------------------------------
# Each drive: a name and the function that makes it; the function answers
# through ok / not_ok.

drive_viewer_opens_fitted_and_zooms() {
    local before viewer colour w h sum_before
    before=$(xdotool search --onlyvisible --name '.')
    tools_entry 9
    answer_dialog "$before" "$gui/dem.asc" || { not_ok "Tools > View file opened no dialog"; return; }
    wait_until 30 window_shows '^View: dem.asc$' || { not_ok "no viewer came up"; return; }
    viewer=$(window_named '^View: dem.asc$')
    sleep 1
    shot viewer-fitted "$viewer"
    colour=$(middle_colour "$viewer")
    if [ "$colour" != "255,255,255" ] && [ "$colour" != "240,240,240" ]; then
        ok "the viewer opens fitted: its middle shows the DEM ($colour)"
    else
        not_ok "the viewer's middle is blank ($colour)"
    fi
    read -r w h < <(geometry_of "$viewer")
    sum_before=$(window_sum "$viewer")
    xdotool mousemove --window "$viewer" $((w / 3)) $((h / 3))
    sleep 0.3
    xdotool keydown ctrl click --repeat 3 4 keyup ctrl
    sleep 0.8
    shot viewer-zoomed "$viewer"
    if [ "$(window_sum "$viewer")" != "$sum_before" ]; then
        ok "Ctrl+wheel zooms the viewer"
    else
        not_ok "Ctrl+wheel left the viewer as it was"
    fi
    xdotool mousemove --window "$viewer" $((w / 2)) $((h / 2))
    sleep 0.2
    sum_before=$(window_sum "$viewer")
    xdotool click --repeat 3 5
    sleep 0.8
    shot viewer-scrolled "$viewer"
    if [ "$(window_sum "$viewer")" != "$sum_before" ]; then
        ok "the wheel scrolls the zoomed viewer"
    else
        not_ok "the wheel did not scroll the zoomed viewer"
    fi
    xdotool windowclose "$viewer" 2>/dev/null || xdotool key --window "$viewer" alt+F4
}

drive_stroke_erases_every_cell_and_eraser_stays_in_front() {
    local before eraser w h active
    before=$(xdotool search --onlyvisible --name '.')
    tools_entry 2
    answer_dialog "$before" "$gui/stroke.asc" || { not_ok "Tools > Erase point opened no dialog"; return; }
    wait_until 30 window_shows '^stroke.asc$' || { not_ok "no eraser came up"; return; }
    eraser=$(window_named '^stroke.asc$')
    sleep 1
    read -r w h < <(geometry_of "$eraser")
    # One fast stroke: the button down near the left edge, a single jump to
    # the right, the button up.
    xdotool mousemove --window "$eraser" 30 $((h / 3))
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    xdotool mousemove --window "$eraser" $((w * 3 / 4)) $((h / 3 + 15))
    sleep 0.1
    xdotool mouseup 1
    sleep 0.5
    shot eraser-stroke "$eraser"
    # File > Save GRD.
    before=$(xdotool search --onlyvisible --name '.')
    xdotool mousemove --window "$eraser" 20 10 click 1
    sleep 1
    xdotool key Down Return
    answer_dialog "$before" "$gui/erased.asc" || { not_ok "Save GRD opened no dialog"; return; }
    wait_until 10 test -f "$gui/erased.asc" || { not_ok "Save GRD wrote nothing"; return; }
    sleep 1
    # Erased sources are written empty (-9999). The stroke crossed every
    # column between its ends: the columns with an erased cell are one run.
    local runs erased span
    runs=$(awk 'NR > 6 { for (c = 1; c <= NF; c++) if ($c == -9999) hit[c] = 1 }
        END { first = 0; n = 0
              for (c = 1; c <= 40; c++) if (c in hit) { if (!first) first = c; last = c; n++ }
              print n, (n ? last - first + 1 : 0) }' "$gui/erased.asc")
    read -r erased span <<<"$runs"
    if [ "${erased:-0}" -ge 20 ] && [ "$erased" -eq "$span" ]; then
        ok "a fast stroke erases every cell it passes over ($erased columns in one run)"
    else
        not_ok "a fast stroke left sources between its cells ($erased erased columns over $span)"
    fi
    active=$(xdotool getactivewindow)
    shot eraser-after-save
    if [ "$active" = "$eraser" ]; then
        ok "the eraser stays in front after Save GRD"
    else
        not_ok "after Save GRD the active window is $(xdotool getwindowname "$active"), not the eraser"
    fi
    xdotool windowclose "$eraser" 2>/dev/null
}

drive_run_opens_a_readable_map() {
    local map
    focus "$main_window"
    rm -f "$gui/output/velocity.asc"
    xdotool key F5
    wait_until 120 test -f "$gui/output/velocity.asc" || { not_ok "F5 wrote no output"; return; }
    find_map() { map=$(xdotool search --onlyvisible --name '^Map' 2>/dev/null | head -n 1); [ -n "$map" ]; }
    if wait_until 30 find_map; then
        sleep 2
        shot map-window "$map"
        ok "F5 opens the Map window"
    else
        not_ok "F5 opened no Map window"
    fi
    focus "$main_window"
    shot main-window "$main_window"
}

drives=(
    drive_viewer_opens_fitted_and_zooms
    drive_stroke_erases_every_cell_and_eraser_stays_in_front
    drive_run_opens_a_readable_map
)
for drive in "${drives[@]}"; do
    "$drive"
done

[ "$failures" -eq 0 ]
