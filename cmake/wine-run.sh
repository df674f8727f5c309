#!/usr/bin/env bash
# Runs one cross-built Windows program under Wine; ctest calls it for every
# Windows test program (CMAKE_CROSSCOMPILING_EMULATOR):
#   wine-run.sh SESSION DLL_DIRS PROGRAM [ARGS...]
# SESSION is the build folder's Wine session (tests/windows/wine-session.sh
# makes it): its prefix, and the X display it started, if any. DLL_DIRS
# (separated by ':') hold the DLLs the program loads, Qt's and the compiler's.
set -euo pipefail
session=$1
dll_dirs=$2
shift 2

export WINEPREFIX=$session/prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs should a prefix be made here, and no
# menu entries of this machine's desktop made from the shortcuts the tests
# put into the Start menu (winemenubuilder would also run in the test's
# working folder and keep it from being removed).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
winepath=
IFS=: read -ra dirs <<<"$dll_dirs"
for dir in "${dirs[@]}"; do
    winepath+="${winepath:+;}Z:${dir//\//\\}"
done
# Wine keeps the host's QT_ variables from Windows programs and passes each
# one given as WINEQT_ instead: the tests' QT_QPA_PLATFORM=offscreen must
# reach them. Without a console, Qt's test library would write to the
# debugger's log alone; ctest reads the output.
export QT_FORCE_STDERR_LOGGING=1
if [ -d "$session/fonts" ] && [ -z "${QT_QPA_FONTDIR:-}" ]; then
    export QT_QPA_FONTDIR="Z:${session//\//\\}\\fonts"
fi
while IFS= read -r name; do
    export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_')
export WINEPATH="$winepath${WINEPATH:+;$WINEPATH}"
# A test on the offscreen platform needs no screen; without one, neither it
# nor what it starts can take the focus or the mouse from the tests that
# drive windows on the session's screen beside it.
if [ -s "$session/display" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
    DISPLAY=:$(cat "$session/display")
    export DISPLAY
else
    unset DISPLAY
fi
exec wine "$@"
