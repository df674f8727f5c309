#!/usr/bin/env bash
# The launcher from the folder a user unzips, under Wine on the session's
# virtual screen, driven with the real mouse and keyboard:
#   launcher-under-wine.sh CASE SESSION DIST PROGRAM_DIR OUTPUT
# DIST is the laid-out Windows folder, PROGRAM_DIR holds the cross-built
# test programs, OUTPUT keeps the screenshots. CASE is one of
#   first_start   started in an empty working directory, it writes main.ini
#                 with the twelve default tabs and shows its window;
#   double_click  a double click on an entry starts its companion, the
#                 program in its own folder, and the service starter through
#                 the shell, which has the service manager start the entry's
#                 service and removes the hand-off file;
#   shortcut      an entry whose path is a shortcut (.lnk) starts its target;
#   second_start  a second start in the same folder ends and brings the
#                 first window forward;
#   outside_change a tab file written by someone else while the launcher runs
#                 shows within seconds: its new entry's icon starts its program.
set -uo pipefail
case_name=$1
SESSION=$2
dist=$3
programs=$4
output=$5
source "$(dirname "${BASH_SOURCE[0]}")/wine-lib.sh"
needs_display
if [ ! -f "$dist/Zerivurad.exe" ] || [ ! -f "$dist/Virivuz.exe" ]; then
    echo "FAIL - $dist does not hold both programs (scripts/build-windows.sh lays the folder out)"
    exit 1
fi
launcher=$(windows_path "$dist/Zerivurad.exe")
drive_c=$WINEPREFIX/drive_c

# marker_is FILE TEXT : the marker a started copy of startmarker.exe wrote.
marker_is() { [ -f "$1" ] && [ "$(tr -d '\r' <"$1")" = "$2" ]; }

# launcher_in FOLDER : the unzipped launcher started there; told as a failure
# when its window does not show.
launcher_in() {
    start_launcher "$1" "$launcher" && return
    not_ok "the window \"$LauncherTitle\" did not show"
    return 1
}

first_start() {
    local work=$drive_c/zer-first defaults tab i expected path wrong=0
    mkdir -p "$work"
    if ! launcher_in "$work"; then
        screenshot "$output/launcher-first-start-failed.png"
        return
    fi
    ok "the window \"$LauncherTitle\" shows"
    # The splash screen closes shortly after the window shows.
    sleep 2
    screenshot "$output/launcher-first-start.png"

    if poll 30 test -f "$work/main.ini"; then
        defaults=(Internet Tools Brenner AudioVisuell Spiele Programmierung 3D-Tools Sicherheit Office Grafik Treiber Programme)
        for i in "${!defaults[@]}"; do
            tab=$(ini_value "$work/main.ini" TabControl "$(printf '%02d' $((i + 1)))")
            path=$(ini_value "$work/main.ini" Path "${defaults[$i]}")
            expected="C:/zer-first/${defaults[$i]}.ini"
            if [ "$tab" != "${defaults[$i]}" ] || [ "${path,,}" != "${expected,,}" ]; then
                not_ok "main.ini tab $((i + 1)): expected ${defaults[$i]} in $expected, got '$tab' in '$path'"
                wrong=1
            fi
        done
        if [ -n "$(ini_value "$work/main.ini" TabControl 13)" ]; then
            not_ok "main.ini holds more than twelve tabs"
            wrong=1
        fi
        [ "$wrong" -eq 0 ] && ok "main.ini holds the twelve default tabs in order, each with its file in the working directory"
    else
        not_ok "no main.ini in the working directory"
    fi

    check "\"Beenden\" closes the window" close_launcher
    local size
    size="$(ini_value "$work/main.ini" Size width)x$(ini_value "$work/main.ini" Size height)"
    check "closing keeps the window's size in main.ini: $size" test "$size" = 800x433
}

# The entry's programs live apart from the working directory, as they would.
double_click() {
    local work=$drive_c/zer-click progs=$drive_c/zer-click-progs
    mkdir -p "$work" "$progs/app" "$progs/begleiter" "$progs/dienst"
    cp "$programs/startmarker.exe" "$progs/app/Programm.exe"
    cp "$programs/startmarker.exe" "$progs/begleiter/Begleiter.exe"
    cp "$programs/testservice.exe" "$progs/dienst/"
    printf '[TabControl]\r\n01=Tools\r\n\r\n[Path]\r\nTools=C:/zer-click/Tools.ini\r\n' >"$work/main.ini"
    printf '[Tab]\r\n01=Probe|C:/zer-click-progs/app/Programm.exe|ZerClickSvc|C:/zer-click-progs/begleiter/Begleiter.exe\r\n' \
        >"$work/Tools.ini"

    hold_session
    if ! wine_run sc create ZerClickSvc binPath= 'C:\zer-click-progs\dienst\testservice.exe' >/dev/null; then
        not_ok "sc create ZerClickSvc"
        return
    fi
    launcher_in "$work" || return
    sleep 2
    double_click_cell 0 0
    if poll 30 marker_is "$progs/begleiter/Begleiter.exe.marker" "cwd=C:\\zer-click-progs\\begleiter args=0"; then
        ok "the companion started once, in its own folder, without arguments"
    else
        not_ok "the companion did not start once: $(cat "$progs/begleiter/Begleiter.exe.marker" 2>/dev/null)"
        screenshot "$output/launcher-double-click-failed.png"
    fi
    check "the program started once, in its own folder, without arguments" \
        poll 30 marker_is "$progs/app/Programm.exe.marker" "cwd=C:\\zer-click-progs\\app args=0"
    check "the service starter had the service manager start ZerClickSvc, without arguments" \
        poll 60 marker_is "$progs/dienst/started.txt" "argc=1 name=ZerClickSvc"
    check "the hand-off file Virivuz.txt is gone" poll 30 test ! -e "$work/Virivuz.txt"
    check "\"Beenden\" closes the window" close_launcher
}

shortcut() {
    local work=$drive_c/zer-lnk progs=$drive_c/zer-lnk-progs
    mkdir -p "$work" "$progs"
    cp "$programs/startmarker.exe" "$progs/Ziel.exe"
    cp "$programs/shortcuttool.exe" "$scratch/"
    if ! wine_run "$(windows_path "$scratch/shortcuttool.exe")" make 'C:\zer-lnk-progs\Ziel.lnk' \
        'C:\zer-lnk-progs\Ziel.exe' 'C:\zer-lnk-progs'; then
        not_ok "the shell made no shortcut"
        return
    fi
    ok "the shell made the shortcut Ziel.lnk"
    printf '[TabControl]\r\n01=Tools\r\n\r\n[Path]\r\nTools=C:/zer-lnk/Tools.ini\r\n' >"$work/main.ini"
    printf '[Tab]\r\n01=Verknuepfung|C:/zer-lnk-progs/Ziel.lnk||\r\n' >"$work/Tools.ini"

    launcher_in "$work" || return
    sleep 2
    double_click_cell 0 0
    if poll 30 marker_is "$progs/Ziel.exe.marker" "cwd=C:\\zer-lnk-progs args=0"; then
        ok "the shortcut's target started in the shortcut's folder, without arguments"
    else
        not_ok "the shortcut's target did not start once as expected: $(cat "$progs/Ziel.exe.marker" 2>/dev/null)"
        screenshot "$output/launcher-shortcut-failed.png"
    fi
    check "\"Beenden\" closes the window" close_launcher
}

# launcher_count : how many windows of the launcher show.
launcher_count() { xdotool search --onlyvisible --name "^$LauncherTitle\$" 2>/dev/null | wc -l; }
# foreground_title : the window Windows holds in the foreground.
foreground_title() { wine_run "$(windows_path "$programs/foregroundprobe.exe")" | tr -d '\r' | sed -n 's/^title=//p'; }
# launcher_has_focus : the launcher's window is the foreground window.
launcher_has_focus() { [ "$(foreground_title)" = "$LauncherTitle" ]; }

second_start() {
    local work=$drive_c/zer-second
    mkdir -p "$work"
    launcher_in "$work" || return
    sleep 2
    # Another program in front: Wine's own text editor, focused by hand.
    start_in "$work" notepad
    local editor
    if poll 30 window_shown "Unbenannt - Editor" || poll 1 window_shown "Untitled - Notepad"; then
        editor=$(window_of "Unbenannt - Editor")
        [ -n "$editor" ] || editor=$(window_of "Untitled - Notepad")
        xdotool windowfocus --sync "$editor" 2>/dev/null
    fi
    check "another window has the focus before the second start" eval '! launcher_has_focus'

    start_in "$work" "$launcher"
    local second=${started_pids[-1]}
    check "the second start ends by itself" poll 60 eval "! kill -0 $second 2>/dev/null"
    check "one launcher window shows, not two" test "$(launcher_count)" = 1
    if poll 15 launcher_has_focus; then
        ok "the first window has come forward with the focus"
    else
        not_ok "the first window did not get the focus"
        screenshot "$output/launcher-second-start-failed.png"
    fi
    check "\"Beenden\" closes the window" close_launcher
}

outside_change() {
    local work=$drive_c/zer-outside progs=$drive_c/zer-outside-progs
    mkdir -p "$work" "$progs"
    cp "$programs/startmarker.exe" "$progs/Alt.exe"
    cp "$programs/startmarker.exe" "$progs/Neu.exe"
    printf '[TabControl]\r\n01=Tools\r\n\r\n[Path]\r\nTools=C:/zer-outside/Tools.ini\r\n' >"$work/main.ini"
    printf '[Tab]\r\n01=Alt|C:/zer-outside-progs/Alt.exe||\r\n' >"$work/Tools.ini"
    launcher_in "$work" || return
    sleep 2
    # Another launcher (or an editor) adds an entry, saving by rename.
    printf '[Tab]\r\n01=Alt|C:/zer-outside-progs/Alt.exe||\r\n02=Neu|C:/zer-outside-progs/Neu.exe||\r\n' \
        >"$work/Tools.ini.neu"
    mv "$work/Tools.ini.neu" "$work/Tools.ini"
    sleep 3
    screenshot "$output/launcher-outside-change.png"
    double_click_cell 1 0
    check "the entry added from outside shows and starts its program" \
        poll 30 marker_is "$progs/Neu.exe.marker" "cwd=C:\\zer-outside-progs args=0"
    check "the entry shown before started nothing" test ! -e "$progs/Alt.exe.marker"
    check "\"Beenden\" closes the window" close_launcher
}

# The global key and --toggle. Wine passes keys to a program only while one
# of its windows has the focus: the key can send the window away, but only
# --toggle (through the running launcher's named pipe) brings it back here.
summon() {
    local work=$drive_c/zer-summon
    mkdir -p "$work"
    launcher_in "$work" || return
    sleep 2
    xdotool windowfocus --sync "$(launcher_window)" 2>/dev/null
    poll 15 launcher_has_focus
    xdotool key ctrl+alt+space
    check "Ctrl+Alt+Space hides the window in front (RegisterHotKey)" poll 15 eval '[ "$(launcher_count)" = 0 ]'
    start_in "$work" "$launcher" --toggle
    check "--toggle brings it back" poll 30 eval '[ "$(launcher_count)" = 1 ]'
    check "in front, with the focus" poll 15 launcher_has_focus
    start_in "$work" "$launcher" --toggle
    check "--toggle again hides it" poll 30 eval '[ "$(launcher_count)" = 0 ]'
    start_in "$work" "$launcher" --toggle
    check "and shows it again" poll 30 eval '[ "$(launcher_count)" = 1 ]'
    screenshot "$output/launcher-summoned.png"
    check "\"Beenden\" closes the window" close_launcher
}

case $case_name in
first_start | double_click | shortcut | second_start | outside_change | summon) "$case_name" ;;
*)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
report
