# Shared by the test scripts that drive Windows programs in the ctest run's
# Wine session (wine-session.sh). Source it after setting SESSION.
# shellcheck shell=bash

: "${SESSION:?the Wine session folder}"
export WINEPREFIX=$SESSION/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WAYLAND_DISPLAY WINEPATH
if [ -s "$SESSION/display" ]; then
    DISPLAY=:$(cat "$SESSION/display")
    export DISPLAY
else
    unset DISPLAY
fi
if [ ! -d "$WINEPREFIX" ]; then
    echo "FAIL - no Wine session in $SESSION (the fixture wine_session sets it up)"
    exit 1
fi

# Scratch space for this script, removed when it ends (see cleanup).
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zerivurad-wine.XXXXXX")
wine_log=$scratch/wine.log

passed=0
failed=0
ok() { echo "ok - $1"; passed=$((passed + 1)); }
not_ok() { echo "FAIL - $1"; failed=$((failed + 1)); }
# check WHAT COMMAND... : ok when COMMAND succeeds.
check() {
    local what=$1
    shift
    if "$@"; then ok "$what"; else not_ok "$what"; fi
}

# poll SECONDS COMMAND... : retries COMMAND until it succeeds, for at most SECONDS.
poll() {
    local limit=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$limit" ] && return 1
        sleep 0.2
    done
}

# wine_run PROGRAM ARGS... : runs a Windows program to its end; its output without CRs.
# Wine's system processes started on the way inherit the program's files:
# none of them may keep the holding pipe (see hold_session) open.
wine_run() {
    wine "$@" 2>>"$wine_log" 9>&- | tr -d '\r'
    return "${PIPESTATUS[0]}"
}

# unix_path WINDOWS_PATH : where a path of the prefix lies on this machine.
unix_path() { winepath -u "$1" 2>>"$wine_log" 9>&-; }
# windows_path UNIX_PATH
windows_path() { winepath -w "$1" 2>>"$wine_log" 9>&-; }
# windows_env NAME : a variable as Windows programs see it (%LOCALAPPDATA% ...).
# On a loaded machine Wine now and then fails to start the command prompt
# ("ShellExecuteEx failed: Internal error"); the question is then asked again.
windows_env() {
    local value attempt
    for attempt in 1 2 3; do
        if value=$(wine_run cmd /c echo "%$1%") && [ -n "$value" ] && [[ "$value" != *$'\n'* ]]; then
            printf '%s\n' "$value"
            return 0
        fi
        sleep 1
    done
    echo "windows_env: no value for $1: $value" >&2
    return 1
}

# Wine ends services (and its other system processes) once no ordinary
# program runs any more: an idle command prompt holds the session open.
holder=
hold_session() {
    [ -n "$holder" ] && return 0
    mkfifo "$scratch/hold"
    wine cmd <"$scratch/hold" >/dev/null 2>&1 &
    holder=$!
    exec 9>"$scratch/hold"
}

# The programs a script started, ended when it finishes.
started_pids=()
# start_in FOLDER PROGRAM ARGS... : starts a Windows program in the background
# with FOLDER (a Unix path) as its working directory.
start_in() {
    local folder=$1
    shift
    (cd "$folder" && exec wine "$@" >>"$wine_log" 2>&1 9>&-) &
    started_pids+=($!)
}

# window_of TITLE : the X window whose title is exactly TITLE, once mapped.
window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
window_shown() { [ -n "$(window_of "$1")" ]; }

# screenshot FILE : the whole virtual screen.
screenshot() {
    mkdir -p "$(dirname "$1")"
    if import -display "$DISPLAY" -window root "$1" 2>>"$wine_log"; then
        echo "screenshot: $1"
    else
        echo "note: no screenshot could be taken"
    fi
}

# needs_display : ends the script as skipped when nothing can show windows.
needs_display() {
    local tool
    for tool in Xvfb xdotool import; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed"
            exit 0
        fi
    done
    if [ -z "${DISPLAY:-}" ]; then
        echo "SKIP: the Wine session has no X display"
        exit 0
    fi
}

# Ends what the script started and removes its scratch space; runs on exit.
cleanup() {
    local pid
    exec 9>&- 2>/dev/null
    # At the end of its input the prompt ends; it is not waited for forever.
    if [ -n "$holder" ] && ! poll 30 eval "! kill -0 $holder 2>/dev/null"; then
        kill "$holder" 2>/dev/null
    fi
    for pid in "${started_pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

# report : what Wine said and the tally; fails when a check failed or none ran.
report() {
    if [ -s "$wine_log" ]; then
        echo "Wine said:"
        grep -v '^$' "$wine_log" | head -n 50
    fi
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
}

# The launcher's window, driven as a user would with the real X mouse and
# keyboard (xdotool). There is no window manager, so keyboard focus is given
# explicitly.
LauncherTitle=MirvoZerivurad

launcher_window() { window_of "$LauncherTitle"; }
launcher_shown() { window_shown "$LauncherTitle"; }
launcher_gone() { ! window_shown "$LauncherTitle"; }

# start_launcher FOLDER PROGRAM ARGS... : starts the launcher (PROGRAM is its
# Windows path, or "start" and a shortcut) with FOLDER (a Unix path) as the
# working directory; true once its window shows.
start_launcher() {
    start_in "$@"
    poll 90 launcher_shown
}

# double_click_cell COLUMN ROW : a double click on the icon in that grid cell
# of the tab shown. The positions follow the main window's fixed layout: the
# tab widget at (10, 40), its tab bar, and cells of 75 x 75 pixels.
# launcher_geometry : sets X and Y (and WINDOW, WIDTH, HEIGHT, SCREEN) to
# the launcher window's; a busy Wine may unmap and map the window again
# between two looks, so it looks again for a while.
launcher_geometry() {
    local window attempt
    for attempt in $(seq 30); do
        window=$(launcher_window)
        if [ -n "$window" ]; then
            eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
            [ -n "${X:-}" ] && [ -n "${Y:-}" ] && return 0
        fi
        sleep 0.5
    done
    return 1
}

double_click_cell() {
    local WINDOW X Y WIDTH HEIGHT SCREEN
    launcher_geometry || return 1
    xdotool mousemove --sync $((X + CellLeft + 75 * $1)) $((Y + CellTop + 75 * $2)) click --repeat 2 --delay 80 1
}
# Where the first cell's icon lies, from the window's top left corner.
CellLeft=50
CellTop=118

# close_launcher : a click on "Beenden" (the first button, at 10, 5 with
# 71 x 23 pixels); true once the window has gone.
close_launcher() {
    local WINDOW X Y WIDTH HEIGHT SCREEN
    # A busy Wine may take a moment to map the window again after a start.
    if ! poll 15 launcher_shown; then
        screenshot "$output/launcher-not-found-$(date +%s).png"
        return 1
    fi
    if ! launcher_geometry; then
        screenshot "$output/launcher-not-found-$(date +%s).png"
        return 1
    fi
    # Without a window manager, a window that a started program has taken
    # the focus from may spend the first click on becoming active again.
    local attempt
    for attempt in 1 2 3; do
        xdotool mousemove --sync $((X + 45)) $((Y + 16)) click 1
        poll 10 launcher_gone && return 0
    done
    screenshot "$output/launcher-not-closed-$(date +%s).png"
    return 1
}

# ini_value FILE GROUP KEY : one value of an INI file, CRs dropped.
ini_value() {
    tr -d '\r' <"$1" | awk -v group="[$2]" -v key="$3" '
        /^\[/ { inside = ($0 == group); next }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }'
}
