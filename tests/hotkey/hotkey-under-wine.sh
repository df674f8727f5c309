#!/usr/bin/env bash
# The global key under Wine, pressed with xdotool on the session's virtual
# screen. Wine passes a key to a program only while one of its windows has
# the focus, so hotkeyprobe shows a window, which gets the focus, and takes
# its keys one after the other. A key held down is not checked here: Wine
# sends a held hot key once even without MOD_NOREPEAT, so only Windows can
# show what that flag does.
#
#   hotkey-under-wine.sh SESSION RUNNER... PROBE
# RUNNER is the command ctest runs Windows programs with (cmake/wine-run.sh,
# its session and DLL folders); PROBE the cross-built hotkeyprobe.exe.
set -uo pipefail
SESSION=$1
shift
source "$(dirname "${BASH_SOURCE[0]}")/../windows/wine-lib.sh"
needs_display
probe_out=$scratch/probe.out
: >"$probe_out"

# said LINE : how often the probe said LINE.
said() { tr -d '\r' <"$probe_out" | grep -cxF -- "$1"; }
says() { [ "$(said "$1")" -ge 1 ]; }
ProbeTitle=Tastenprobe

(QT_QPA_PLATFORM=windows exec "$@" Ctrl+Alt+Space Ctrl+Alt+K Ctrl+Alt+L >"$probe_out" 2>>"$wine_log" 9>&-) &
started_pids+=($!)
if ! poll 90 says "held Ctrl+Alt+Space" || ! poll 30 window_shown "$ProbeTitle"; then
    not_ok "the probe did not take Ctrl+Alt+Space and show its window"
    tr -d '\r' <"$probe_out"
    report
    exit 1
fi
# There is no window manager: the focus is given directly.
xdotool windowfocus --sync "$(window_of "$ProbeTitle")"

# press_until LINE XDOTOOL_ARGS... : presses, then waits for the probe to say LINE.
press_until() {
    local line=$1
    shift
    xdotool "$@" && poll 15 says "$line"
}

check "Ctrl+Alt+Space calls the probe" press_until "called Ctrl+Alt+Space" key ctrl+alt+space
# The old key is pressed before the new one: had it called, it would have said so first.
if press_until "called Ctrl+Alt+K" key ctrl+alt+space key ctrl+alt+k; then
    check "after the change to Ctrl+Alt+K the old key calls no more" test "$(said "called Ctrl+Alt+Space")" -eq 1
else
    not_ok "Ctrl+Alt+K, taken in place of Ctrl+Alt+Space, does not call"
fi
xdotool key Num_Lock Caps_Lock
check "with Num Lock and Caps Lock on, Ctrl+Alt+L calls" press_until "called Ctrl+Alt+L" key ctrl+alt+l
xdotool key Num_Lock Caps_Lock
check "no key was refused" test "$(grep -c '^failed' "$probe_out")" -eq 0

echo "The probe said:"
tr -d '\r' <"$probe_out"
report
