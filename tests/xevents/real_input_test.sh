#!/usr/bin/env bash
# The real program under a virtual X server, driven with real key presses and
# mouse clicks (xdotool's XTest events), as a user drives it: Qt Test's
# synthetic events bypass the native window objects that real input reaches
# first, so only this shows whether dialogs opened by commands take input.
#
# usage: real_input_test.sh VELMORA VELMORA_CLI SOURCE_DIR
# Exits 77 (skipped) when Xvfb or xdotool is missing, unless CI is set.
set -u
app=$1
cli=$2
source_dir=$3

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        if [ -n "${CI:-}" ]; then
            echo "not ok - $tool is missing (scripts/install-deps.sh installs it)"
            exit 1
        fi
        echo "skipped: $tool is missing"
        exit 77
    fi
done

# The window's status bar is read through the accessibility bus, on a
# session bus of the test's own.
if [ -z "${VELMORA_XEVENTS_BUS:-}" ] && command -v dbus-run-session >/dev/null; then
    VELMORA_XEVENTS_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
bus_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null && wait "$bus_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
ok() { echo "ok - $*"; }
not_ok() {
    echo "not ok - $*"
    failures=$((failures + 1))
    if [ -n "${VELMORA_XEVENTS_SHOTS:-}" ] && [ -n "${DISPLAY:-}" ]; then
        command -v import >/dev/null && import -window root "$VELMORA_XEVENTS_SHOTS/failure-$failures.png"
    fi
}
# A screenshot of the whole screen when VELMORA_XEVENTS_SHOTS names a folder.
shot() {
    if [ -n "${VELMORA_XEVENTS_SHOTS:-}" ] && command -v import >/dev/null; then
        import -window root "$VELMORA_XEVENTS_SHOTS/$1.png"
    fi
}

# Runs the condition until it holds, at most $1 seconds of the clock (a
# condition that itself takes time, as `computing` does, is run fewer times).
now_ms() { date +%s%3N; }
wait_until() {
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    while true; do
        if "$@"; then return 0; fi
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# --- the X server and the program --------------------------------------------

exec 3>"$work/display"
# -noreset: the server stays as it is when its last client leaves (as the
# program started again below does), instead of starting over and turning
# the next client away meanwhile.
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_until 10 test -s "$work/display" || { echo "not ok - Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
# The program's settings go to a home of its own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"

# The accessibility bus, where a screen reader (and status_text.py) reads
# what the window shows; without it (outside CI) the status bar's texts are
# not checked.
status_reader=""
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1
}
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -x /usr/libexec/at-spi-bus-launcher ] &&
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y.log" 2>&1 &
    bus_pid=$!
    if wait_until 10 a11y_bus_up; then
        status_reader="$source_dir/tests/xevents/status_text.py"
    fi
fi
if [ -z "$status_reader" ] && [ -n "${CI:-}" ]; then
    not_ok "the accessibility bus is missing (scripts/install-deps.sh installs it)"
fi
status_text() { /usr/bin/python3 "$status_reader" 2>/dev/null; }
status_says() { [ "$(status_text)" = "$1" ]; }

main_window=""
visible_windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | sort; }
# The windows already up (the main window, a map a run has opened); the
# dialogs the input opens are the others.
known_windows=""
settle() {
    sleep 0.5
    known_windows=$(visible_windows)
    focus_main
}
other_windows() { visible_windows | grep -vxF -e "$main_window" ${known_windows:+-e "$known_windows"}; }
has_other_window() { [ -n "$(other_windows)" ]; }
has_no_other_window() { [ -z "$(other_windows)" ]; }

start_program() {
    "$app" >"$work/app.log" 2>&1 &
    app_pid=$!
    # The splash screen comes first, under the same title; the main window
    # shows when it has gone.
    local splash=""
    find_splash() {
        splash=$(xdotool search --onlyvisible --name '^VELMORA$' 2>/dev/null | head -n 1)
        [ -n "$splash" ]
    }
    find_main() {
        main_window=$(xdotool search --onlyvisible --name '^VELMORA$' 2>/dev/null | grep -vx "$splash" | head -n 1)
        [ -n "$main_window" ]
    }
    wait_until 20 find_splash && wait_until 20 find_main ||
        {
            echo "not ok - the main window did not come up; the program's output:"
            cat "$work/app.log"
            exit 1
        }
    # A program started again may get the X ids of the last one's windows
    # back: those ids are no windows of this program, and its dialogs under
    # them must count as dialogs.
    known_windows=""
    sleep 0.5
    focus_main
}

# There is no window manager: the test gives the focus a user's click would.
# The main window comes on top of others (a map a run opened), as a click
# on it would bring it there.
focus_main() {
    xdotool windowraise "$main_window" 2>/dev/null
    xdotool windowfocus --sync "$main_window" 2>/dev/null
}

# Waits for the dialog the last input opened and gives it the focus; its id
# goes to $dialog.
dialog=""
wait_for_dialog() {
    wait_until 10 has_other_window || return 1
    dialog=$(other_windows | tail -n 1)
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    sleep 0.3
}
dialog_gone() { ! visible_windows | grep -qx "$dialog"; }
# Waits until the dialog has closed and gives the main window the focus back.
wait_dialog_closed() {
    wait_until 10 dialog_gone || return 1
    focus_main
    sleep 0.2
}

# Opens a dialog from the File menu and the keys after it (menus to the
# right, entries down) and waits for it as wait_for_dialog does. A key lost
# on a loaded machine leaves a menu open or none: the menus are closed and
# the keys pressed again, three times at most.
menu_dialog() { # keys...
    local attempt
    for attempt in 1 2 3; do
        xdotool key alt+f
        sleep 0.4
        xdotool key "$@"
        if wait_for_dialog; then return 0; fi
        xdotool key Escape Escape
        sleep 0.5
        focus_main
    done
    return 1
}

type_path() {
    xdotool type --delay 15 "$1"
    # The file name completer lists its choices once the folder is read.
    sleep 0.5
}

# The main window's controls, by their place in twips at Qt's 96 dots per
# inch (15 twips a pixel), below the menu bar.
client_height=615
click_control() { # left top width height (twips)
    local height menu_bar
    height=$(xdotool getwindowgeometry "$main_window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
    menu_bar=$((height - client_height))
    focus_main
    sleep 0.2
    xdotool mousemove --window "$main_window" $((($1 + $3 / 2) / 15)) $((menu_bar + ($2 + $4 / 2) / 15))
    xdotool click 1
}

same_bytes() { cmp -s "$1" "$2"; }

retry() { # times command...
    local times=$1
    shift
    while [ "$times" -gt 0 ]; do
        if "$@"; then return 0; fi
        times=$((times - 1))
    done
    return 1
}

# Processor time the cone engine's threads have used, in clock ticks: the
# program's own threads other than the main one, whose event loop also
# answers the file dialog's folder watching (busy while other programs
# write to /tmp). On one core the engine runs on the main thread alone.
cpu_ticks() {
    if [ "$(nproc)" -eq 1 ]; then
        awk '{ print $14 + $15 }' "/proc/$app_pid/stat"
        return
    fi
    local main_comm
    main_comm=$(cat "/proc/$app_pid/comm")
    for task in /proc/"$app_pid"/task/*; do
        [ "${task##*/}" = "$app_pid" ] && continue
        [ "$(cat "$task/comm" 2>/dev/null)" = "$main_comm" ] || continue
        awk '{ print $14 + $15 }' "$task/stat" 2>/dev/null
    done | awk '{ sum += $1 } END { print sum + 0 }'
}
ticks_per_second=$(getconf CLK_TCK)
# True when the program computes: more than half a second of processor time
# in the next second.
computing() {
    local before
    before=$(cpu_ticks)
    sleep 1
    [ $(($(cpu_ticks) - before)) -gt $((ticks_per_second / 2)) ]
}
idle() { ! computing; }

# Keys that come while a command still ends (on a loaded machine) are thrown
# away as the window intends: the keys are pressed again every 3 s until the
# condition holds, at most $1 seconds.
press_until() { # seconds "keys" condition...
    local rounds=$(($1 / 3)) keys=$2
    shift 2
    while [ "$rounds" -gt 0 ]; do
        # shellcheck disable=SC2086
        xdotool key $keys
        if wait_until 3 "$@"; then return 0; fi
        rounds=$((rounds - 1))
    done
    return 1
}

# --- the projects --------------------------------------------------------------

gui=$work/gui
batch=$work/batch
cp -r "$source_dir/examples/alpine" "$gui"
cp -r "$source_dir/examples/alpine" "$batch"
rm -f "$gui/output/velocity.asc" "$batch/output/velocity.asc"
"$cli" run -q "$batch/alpine.prc" >/dev/null || { echo "not ok - the batch tool's run failed"; exit 1; }

start_program

# File > Open project by the keyboard, a typed path and Return.
if menu_dialog o; then
    type_path "$gui/alpine.prc"
    xdotool key Return
    if wait_dialog_closed; then ok "Open project takes a typed path and Return"; else not_ok "the Open project dialog stays open after a typed path and Return"; fi
else
    not_ok "File > Open project opened no dialog"
fi
shot open-project

# F5 runs the project: the same bytes as the batch tool's run.
if press_until 60 F5 test -f "$gui/output/velocity.asc" && sleep 0.5 &&
    same_bytes "$gui/output/velocity.asc" "$batch/output/velocity.asc"; then
    ok "F5 writes the same output as velmora-cli run"
else
    not_ok "F5 wrote no output or other bytes than velmora-cli run"
fi
settle
shot run

# File > Save keeps the project's relative paths.
touch -d 2000-01-01 "$gui/alpine.prc"
rewritten() { [ "$gui/alpine.prc" -nt "$work/display" ]; }
save_by_menu() {
    xdotool key alt+f
    sleep 0.4
    xdotool key s
    wait_until 3 rewritten
}
if retry 8 save_by_menu && grep -q $'^DTM_filename:\tdem.asc\r$' "$gui/alpine.prc" &&
    grep -q $'^Source_point_file_name:\tsources.asc\r$' "$gui/alpine.prc" &&
    grep -q $'^Output_file:\toutput/velocity.asc\r$' "$gui/alpine.prc"; then
    ok "Save writes the relative paths the project was opened with"
else
    not_ok "Save changed the project's relative paths: $(tr '\r\n' ' |' <"$gui/alpine.prc")"
fi

# A click on the first "Change" button opens its file dialog; Escape closes it.
click_change() {
    click_control 7800 720 1215 375
    wait_for_dialog
}
if retry 3 click_change; then
    xdotool key Escape
    if wait_dialog_closed; then ok "Escape cancels a Change dialog"; else not_ok "Escape left the Change dialog open"; fi
else
    not_ok "a click on Change opened no dialog"
fi

# Tools > Change format file, end to end: the DEM written again as a Surfer grid.
if menu_dialog Right Down Down Down Return; then
    type_path "$gui/dem.asc"
    xdotool key Return
    wait_dialog_closed
    # The save dialog proposes the name with the other format's ending.
    if wait_for_dialog; then
        xdotool key Return
        wait_dialog_closed
    fi
fi
"$cli" convert "$batch/dem.asc" "$batch/dem.GRD" >/dev/null 2>&1
if wait_until 30 test -f "$gui/dem.GRD" && sleep 0.5 && same_bytes "$gui/dem.GRD" "$batch/dem.GRD"; then
    ok "Tools > Change format file writes what velmora-cli convert writes"
else
    not_ok "Tools > Change format file wrote no file or other bytes than velmora-cli convert"
fi
settle
shot change-format

# A file viewed is no output proposed: after Tools > View file on the DEM,
# Tools > Reach-angle map must not offer the DEM for Return (and "Yes" to
# the overwrite question) to replace it.
cp "$gui/dem.asc" "$work/dem-before"
tools_entry() { # entries below the first of the Tools menu
    # shellcheck disable=SC2046
    menu_dialog Right $(printf 'Down %.0s' $(seq 1 "$1")) Return
}
if tools_entry 9; then
    type_path "$gui/dem.asc"
    xdotool key Return
    wait_dialog_closed
fi
# The viewer opened on the DEM stays up beside the main window.
wait_until 10 has_other_window
settle
if tools_entry 10; then
    shot reach-angle-dialog
    xdotool key Return
    sleep 1
    # Whatever came (the overwrite question, or nothing), answer Yes as a
    # hasty user would, then leave the dialog.
    xdotool key alt+y
    sleep 1
    press_until 12 Escape has_no_other_window
fi
# A map the overwrite started is computed and written before the DEM is compared.
retry 60 idle
if wait_until 5 has_no_other_window && same_bytes "$gui/dem.asc" "$work/dem-before"; then
    ok "Return in the reach-angle map's save dialog after viewing the DEM leaves the DEM as it was"
else
    not_ok "the reach-angle map's save dialog offered the viewed DEM, and Return replaced it"
    cp "$work/dem-before" "$gui/dem.asc"
fi
settle

# An empty project: F5 shows the error box, Return closes it.
xdotool key ctrl+n
sleep 0.5
if press_until 30 F5 has_other_window && wait_for_dialog; then
    shot empty-project-error
    xdotool key Return
    if wait_dialog_closed; then ok "Return closes the error box of an empty project"; else not_ok "Return left the error box open"; fi
else
    not_ok "F5 on an empty project showed no message"
fi

# A long run stopped with Escape, then one stopped with the Cancel button
# (a source on every cell of a steep slope under a flat cone, the mean
# velocity of every block: half a minute on many cores, and an output the
# run would write, as mean velocities know no range limit): the previous
# output stays as it was and the window takes input again.
big=$work/big
mkdir -p "$big"
cells=900
awk -v n=$cells 'BEGIN {
    printf "ncols\t%d\nnrows\t%d\nxllcorner\t0.\nyllcorner\t0.\ncellsize\t5.\nNODATA_value\t-9999.\n", n, n
    for (r = 0; r < n; r++) { line = ""; for (c = 0; c < n; c++) line = line (3000 - 2 * r + c % 7) " "; print line }
}' >"$big/dem.asc"
awk -v n=$cells 'BEGIN {
    printf "ncols\t%d\nnrows\t%d\nxllcorner\t0.\nyllcorner\t0.\ncellsize\t5.\nNODATA_value\t-9999.\n", n, n
    for (r = 0; r < n; r++) { line = ""; for (c = 0; c < n; c++) line = line "1 "; print line }
}' >"$big/sources.asc"
printf 'DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsources.asc\r\nOutput_file:\tout.asc\r\nMethod:\t3\r\nValue_method:\t1\r\nAngle_option:\t0\r\nUse_all_values:\t1\r\nCone_angle:\t20.0\r\nSpeed_factor:\t1.0\r\nMean_bloc_mass:\t1000.0\r\n' >"$big/big.prc"
echo "previous output" >"$big/out.asc"
cp "$big/out.asc" "$work/previous"

# The long runs in a program started afresh that shows its widgets on the
# accessibility bus, so that the status bar can be read (the drives above
# run without it, at the pace a user's program has).
if [ -n "$status_reader" ]; then
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    start_program
    unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
fi

if menu_dialog o; then
    type_path "$big/big.prc"
    xdotool key Return
    wait_dialog_closed
fi

no_temporary_left() { [ -z "$(find "$big" -name '.*.tmp')" ]; }

# The window takes input again after a stop when F5 starts the next run:
# a run is the window's one command that leaves no dialog behind, so a key
# that comes too early, while the work still winds down and is thrown away
# as the window intends, is simply pressed again.
runs_started=0
start_long_run() {
    if press_until 30 F5 computing; then
        runs_started=$((runs_started + 1))
        return 0
    fi
    if [ "$runs_started" -eq 0 ]; then
        not_ok "F5 did not start the long run"
    else
        not_ok "the window takes no input after a stopped run: F5 starts no run"
    fi
    return 1
}

stop_run() { # how the run is stopped: a key name or "button"
    start_long_run || return
    sleep 1
    shot "running-$1"
    # On a machine loaded far beyond its cores a key or click may be lost on
    # its way to the window: the stop is asked again while the work goes on
    # 10 s after, as a user would (a stop taken late is the engine's test).
    local asked presses=0
    asked=$(date +%s.%N)
    while [ "$presses" -lt 3 ]; do
        presses=$((presses + 1))
        if [ "$1" = button ]; then
            click_control 6060 8040 735 375
        else
            xdotool key "$1"
        fi
        wait_until 10 idle && break
    done
    [ "$presses" -gt 1 ] && echo "# $1 pressed $presses times before the work stopped"
    shot "stopped-$1"
    if ! idle; then
        not_ok "$1 did not stop the run: the program still computes"
    elif ! same_bytes "$big/out.asc" "$work/previous" || ! no_temporary_left; then
        not_ok "$1 stopped the run but the previous output changed or a temporary stayed"
    elif [ -n "$status_reader" ] && ! wait_until 5 status_says "Run cancelled"; then
        not_ok "$1 stopped the run but the status bar says \"$(status_text)\", not \"Run cancelled\""
    else
        ok "$1 stops a long run and leaves the previous output as it was" \
            "(stopped after $(awk -v a="$asked" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s)"
    fi
}
stop_run Escape
stop_run button
# The window takes input after the button's stop too.
start_long_run && ok "F5 starts a run again after the runs stopped"

if [ "$failures" -gt 0 ]; then
    echo "$failures failed; the program's output:"
    cat "$work/app.log"
    exit 1
fi
