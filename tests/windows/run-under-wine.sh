#!/usr/bin/env bash
# Runs the cross-compiled test programs in a fresh Wine prefix: the service
# starter's backend against Wine's service control manager, and the manifest
# probes of both programs.
#   run-under-wine.sh PROGRAM_DIR
# Needs WINE and WINESERVER in the environment. Every wait is polled with a
# bound; the prefix is removed afterwards.
set -uo pipefail
programs=$1
: "${WINE:?}" "${WINESERVER:?}"

work=$(mktemp -d "${TMPDIR:-/tmp}/zerivurad-wine.XXXXXX")
export WINEPREFIX=$work/prefix
# Wine keeps its server's socket directory under TMPDIR: keep it in here too.
export TMPDIR=$work
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs during the first boot.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Nothing may be shown: with no display, a window could not even open.
unset DISPLAY WAYLAND_DISPLAY

holder=
cleanup() {
    exec 9>&- 2>/dev/null
    "$WINESERVER" -k 2>/dev/null
    # The server writes the registry back as it goes: let it finish first.
    timeout 60 "$WINESERVER" -w 2>/dev/null
    [ -n "$holder" ] && wait "$holder" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# poll SECONDS COMMAND... : retries COMMAND until it succeeds, for at most SECONDS.
poll() {
    local limit=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$limit" ] && return 1
        sleep 0.2
    done
}

passed=0
failed=0
ok() { echo "ok - $1"; passed=$((passed + 1)); }
not_ok() { echo "FAIL - $1"; failed=$((failed + 1)); }

# wine_run PROGRAM ARGS... : runs a Windows program; its output without CRs.
wine_run() {
    "$WINE" "$@" 2>>"$work/wine.log" | tr -d '\r'
    return "${PIPESTATUS[0]}"
}

echo "booting a Wine prefix in $WINEPREFIX"
if ! timeout 300 "$WINE" wineboot --init >"$work/boot.log" 2>&1; then
    cat "$work/boot.log"
    echo "FAIL - wineboot --init did not finish"
    exit 1
fi
# The first boot goes on in the background (registry, system services): wait
# for the server to become idle, but not forever.
timeout 180 "$WINESERVER" -w || echo "note: the Wine server was still busy after boot; going on"

dir=$WINEPREFIX/drive_c/zertest
mkdir -p "$dir"
if ! cp "$programs"/servicedriver.exe "$programs"/testservice.exe \
    "$programs"/probe-zerivurad.exe "$programs"/probe-virivuz.exe "$dir/"; then
    echo "FAIL - the cross-compiled test programs are missing"
    exit 1
fi
marker=$dir/started.txt

# Wine stops every service once no ordinary program runs any more, so an idle
# command prompt holds the session open for all the checks.
mkfifo "$work/hold"
"$WINE" cmd <"$work/hold" >/dev/null 2>&1 &
holder=$!
exec 9>"$work/hold"

if wine_run sc create ZerTestSvc binPath= 'C:\zertest\testservice.exe' >"$work/sc.log" &&
   wine_run sc create ZerOffSvc binPath= 'C:\zertest\testservice.exe' start= disabled >>"$work/sc.log"; then
    ok "test services registered with sc create"
else
    cat "$work/sc.log"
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

if [ -s "$work/wine.log" ]; then
    echo "Wine said:"
    cat "$work/wine.log"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
