#!/usr/bin/env bash
# The Wine session that every Windows test of one ctest run shares: a fresh
# prefix, booted once, and a virtual X server on a free display for the
# tests that show windows.
#   wine-session.sh start SESSION    (the fixture's set-up)
#   wine-session.sh stop SESSION     (its clean-up)
# SESSION is a folder: prefix/, display (the X display's number), xvfb.pid,
# holder.pid, fonts/.
# cmake/wine-run.sh and tests/windows/wine-lib.sh read it.
set -uo pipefail
action=$1
session=$2
export WINEPREFIX=$session/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

stop() {
    if [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null
        # The server writes the registry back as it goes: let it finish first.
        timeout 60 wineserver -w 2>/dev/null
    fi
    local pid
    pid=$(cat "$session/holder.pid" 2>/dev/null)
    if [ -n "$pid" ] && grep -q sleep "/proc/$pid/cmdline" 2>/dev/null; then
        kill "$pid"
    fi
    pid=$(cat "$session/xvfb.pid" 2>/dev/null)
    if [ -n "$pid" ] && grep -q Xvfb "/proc/$pid/cmdline" 2>/dev/null; then
        kill "$pid"
    fi
    rm -rf "$session"
}

case $action in
stop)
    stop
    exit 0
    ;;
start) ;;
*)
    echo "usage: wine-session.sh start|stop SESSION" >&2
    exit 2
    ;;
esac

# Whatever an earlier run left goes first: every run starts from a fresh prefix.
stop
mkdir -p "$session"

if command -v Xvfb >/dev/null; then
    # -displayfd: the server takes the first free display and writes its number.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$session/display.new" \
        </dev/null >"$session/xvfb.log" 2>&1 &
    echo $! >"$session/xvfb.pid"
    limit=$((SECONDS + 30))
    until [ -s "$session/display.new" ]; do
        if [ "$SECONDS" -ge "$limit" ] || ! kill -0 "$(cat "$session/xvfb.pid")" 2>/dev/null; then
            echo "Xvfb did not start:"
            cat "$session/xvfb.log"
            exit 1
        fi
        sleep 0.1
    done
    tr -d '\n' <"$session/display.new" >"$session/display"
    rm -f "$session/display.new"
    export DISPLAY=:$(cat "$session/display")
    echo "virtual X server on display $DISPLAY"
else
    echo "no Xvfb: the tests that show windows cannot run"
    unset DISPLAY
fi
unset WAYLAND_DISPLAY

# Qt's offscreen platform on Windows reads fonts from one folder of files
# (cmake/wine-run.sh names it), not from the system.
mkdir -p "$session/fonts"
for font in /usr/share/fonts/truetype/dejavu/*.ttf /usr/share/fonts/truetype/liberation*/*.ttf; do
    [ -f "$font" ] && ln -sf "$font" "$session/fonts/"
done

started=$SECONDS
if ! timeout 300 wine wineboot --init >"$session/boot.log" 2>&1; then
    cat "$session/boot.log"
    echo "wineboot --init did not finish"
    exit 1
fi
# The first boot goes on in the background (registry, system services): it
# is done once the server has nothing left to run.
timeout 180 wineserver -w || echo "note: the Wine server was still busy after boot; going on"
# One server for the whole run, started here so that it holds none of a
# test's files open.
wineserver -p </dev/null >/dev/null 2>&1
# Wine ends its system processes (services.exe and the like) once no ordinary
# program runs, and the next program starts them again with its own output
# inherited: ctest would then wait for the end of a test's output as long as
# the session lasts. An idle command prompt, reading a pipe that a sleep here
# holds open, keeps them running from now on with nothing of a test's.
mkfifo "$session/hold"
setsid sleep infinity >"$session/hold" </dev/null 2>/dev/null &
echo $! >"$session/holder.pid"
setsid wine cmd <"$session/hold" >/dev/null 2>&1 &
limit=$((SECONDS + 60))
until pgrep -f 'system32.services\.exe' >/dev/null; do
    if [ "$SECONDS" -ge "$limit" ]; then
        echo "Wine's service manager did not start"
        exit 1
    fi
    sleep 0.2
done
# The desktop, and with it the screen every window of the session is drawn
# on, is made by the first program that needs it, from that program's
# environment: a test on the offscreen platform, run without the screen,
# would leave every window after it without one ("no driver could be
# loaded"). It is made here on the virtual screen; the command prompt above
# keeps it for the whole run.
if [ -n "${DISPLAY:-}" ]; then
    if ! timeout 60 wine rundll32 user32.dll,GetDesktopWindow >>"$session/boot.log" 2>&1; then
        echo "the desktop on the virtual screen could not be made"
        exit 1
    fi
fi
echo "Wine prefix $WINEPREFIX booted in $((SECONDS - started)) s"
