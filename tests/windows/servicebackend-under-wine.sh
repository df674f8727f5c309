#!/usr/bin/env bash
# The service starter's Windows backend against Wine's service control
# manager, and what Windows reads from both programs' manifests, with the
# cross-built test programs in the ctest run's Wine session:
#   servicebackend-under-wine.sh SESSION PROGRAM_DIR
# PROGRAM_DIR holds servicedriver.exe, testservice.exe and the manifest
# probes. Every wait is polled with a bound.
set -uo pipefail
SESSION=$1
programs=$2
source "$(dirname "${BASH_SOURCE[0]}")/wine-lib.sh"

dir=$WINEPREFIX/drive_c/zertest
mkdir -p "$dir"
if ! cp "$programs"/servicedriver.exe "$programs"/testservice.exe \
    "$programs"/probe-zerivurad.exe "$programs"/probe-virivuz.exe "$dir/"; then
    echo "FAIL - the cross-compiled test programs are missing"
    exit 1
fi
marker=$dir/started.txt

hold_session

if wine_run sc create ZerTestSvc binPath= 'C:\zertest\testservice.exe' >"$scratch/sc.log" &&
   wine_run sc create ZerOffSvc binPath= 'C:\zertest\testservice.exe' start= disabled >>"$scratch/sc.log"; then
    ok "test services registered with sc create"
else
    cat "$scratch/sc.log"
    echo "FAIL - sc create"
    exit 1
fi

# start NAME EXPECTED WHAT : runs the driver once and matches its report
# against the pattern EXPECTED: "accepted" with exit code 0, or
# "refused <GetLastError()>" with exit code 1.
start() {
    local output code expected_code=1
    [ "$2" = accepted ] && expected_code=0
    output=$(wine_run 'C:\zertest\servicedriver.exe' "$1")
    code=$?
    if [[ "$output" =~ ^($2)$ ]] && [ "$code" -eq "$expected_code" ]; then
        ok "$3: $output"
    else
        not_ok "$3: expected '$2' (exit $expected_code), got '$output' (exit $code)"
    fi
}

# state NAME STATE : whether the service manager reports NAME in STATE.
state() { wine_run sc query "$1" | grep -q "STATE *: *[0-9]* *$2"; }
marker_lines() { [ -f "$marker" ] && [ "$(wc -l <"$marker")" -ge "$1" ]; }

start ZerTestSvc accepted "a stopped service is started"
if poll 60 marker_lines 1 && [ "$(sed -n 1p "$marker" | tr -d '\r')" = "argc=1 name=ZerTestSvc" ]; then
    ok "the service ran, with no start arguments"
else
    not_ok "the started service wrote no marker, or an unexpected one: $(cat "$marker" 2>/dev/null)"
fi
if poll 60 state ZerTestSvc RUNNING; then ok "the service reports running"; else not_ok "the service never reported running"; fi

start ZerTestSvc "refused 1056" "a service that is already running"
start NoSuchSvc "refused 1060" "a name no service bears"
start " ZerTestSvc" "refused 1060" "a name with a leading blank"
start "" "refused 123" "an empty name"
start --null "refused 123" "a null name"
start 'No\Such' "refused 123" "a name with a backslash"
# Windows refuses names over 256 characters as invalid; Wine only finds none.
start "$(printf 'L%.0s' {1..300})" "refused (123|1060)" "a name of 300 characters"
start ZerOffSvc "refused 1058" "a disabled service"

# Stopped again, the service starts again, and names compare without case.
wine_run sc stop ZerTestSvc >/dev/null
if poll 60 state ZerTestSvc STOPPED; then ok "the service stops when asked"; else not_ok "the service did not stop"; fi
start zertestsvc accepted "a stopped service named in other case"
if poll 60 marker_lines 2; then ok "the service ran a second time: $(sed -n 2p "$marker" | tr -d '\r')"; else not_ok "no second start of the service"; fi

# probe NAME RUNLEVEL : what Windows made of that program's manifest.
probe() {
    local output
    output=$(wine_run "C:\\zertest\\probe-$1.exe")
    if [[ "$output" = "runlevel=$2 uiaccess=0 comctl32="* ]] &&
       [[ "${output,,}" = *'_microsoft.windows.common-controls_6595b64144ccf1df_6.0.'*'\comctl32.dll' ]]; then
        ok "$1 manifest read: $output"
    else
        not_ok "$1 manifest: expected run level $2, no uiAccess, common controls 6: got '$output'"
    fi
}
probe zerivurad 1 # as invoker
probe virivuz 2   # highest available

report
