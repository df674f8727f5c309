#!/usr/bin/env bash
# A stick that Windows gives another drive letter, under Wine: two letters
# map one folder, both typed removable, and tst_storedpath's
# driveLettersOfOneStick checks storing and resolving paths with the
# working directory on the second letter, first with both letters there,
# then with the first one gone; then tst_entrypaths' stickUnderAnotherLetter
# starts entries stored under the first letter from a launcher window
# working on the second.
#   storedpath-under-wine.sh SESSION WINE_RUN DLL_DIRS TEST_PROGRAM WINDOW_TEST_PROGRAM
#
# Wine's mount manager reads the drive types (HKLM\Software\Wine\Drives:
# "floppy" is a removable drive, "hd" a fixed one) only when it starts, and
# a letter it did not know then counts as a fixed disk. The shared session
# must not be restarted under the other tests, so this runs in a prefix of
# its own: the session's registry with the two drives added, its drive C:
# shared, its own Wine server.
set -uo pipefail
SESSION=$1
wine_run_script=$2
dll_dirs=$3
test_program=$4
window_test_program=$5
source "$(dirname "${BASH_SOURCE[0]}")/../windows/wine-lib.sh"

session=$scratch/session
prefix=$session/prefix
mkdir -p "$prefix/dosdevices"
cp -p "$SESSION/prefix/"*.reg "$SESSION/prefix/.update-timestamp" "$prefix/"
ln -s "$SESSION/prefix/drive_c" "$prefix/drive_c"
ln -s ../drive_c "$prefix/dosdevices/c:"
ln -s / "$prefix/dosdevices/z:"
# The fonts the offscreen platform draws the window's texts with.
[ -d "$SESSION/fonts" ] && ln -s "$SESSION/fonts" "$session/fonts"

stick=$scratch/stick
mkdir -p "$stick/Zerivurad" "$stick/Programme/X"
: >"$stick/Programme/X/X.exe"
old=m
current=n
for letter in $old $current; do
    ln -s "$stick" "$prefix/dosdevices/$letter:"
done
printf '\n[Software\\\\Wine\\\\Drives] %s\n"%s:"="floppy"\n"%s:"="floppy"\n' "$(date +%s)" $old $current \
    >>"$prefix/system.reg"
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null; cleanup' EXIT

# run PHASE PROGRAM FUNCTION : the test function in that phase; true when it passed.
run() {
    local output
    output=$(ZERIVURAD_STICK_DRIVES="${old^^}: ${current^^}:" ZERIVURAD_STICK_PHASE=$1 QT_QPA_PLATFORM=offscreen \
        "$wine_run_script" "$session" "$dll_dirs" "$2" "$3" 2>&1 | tr -d '\r')
    local status=$?
    echo "$output" | grep -E '^(PASS|FAIL|SKIP|XFAIL|QWARN|QDEBUG|   |Totals)' | grep -v 'initTestCase\|cleanupTestCase'
    [ "$status" -eq 0 ] && grep -q "^PASS   : Test[A-Za-z]*::$3()" <<<"$output"
}

check "both letters there: stored relative on its own letter, the other letter left alone" \
    run plugged "$test_program" driveLettersOfOneStick
rm "$prefix/dosdevices/$old:"
check "the first letter gone: its paths found on the second" run moved "$test_program" driveLettersOfOneStick
check "the first letter gone: the window shows them found on the second and starts them from there" \
    run moved "$window_test_program" stickUnderAnotherLetter
report
