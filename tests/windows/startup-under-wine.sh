#!/usr/bin/env bash
# How long the launcher from the unzipped folder takes to show its window
# under Wine, against a bare Qt window made with the same Qt:
#   startup-under-wine.sh SESSION DIST PROGRAM_DIR OUTPUT
# Each start is timed from the command to the window on the screen, the
# median of STARTUP_RUNS (3) starts: the bare window (the floor), the
# launcher in an empty folder (twelve tabs, splash screen included), and the
# launcher over 30 tabs of 50 entries naming 1,500 copies of one program
# with an icon of its own (hard links at distinct paths). The figures are
# printed, not asserted; the test fails only when a window does not show.
# Screenshots of the first moments go to OUTPUT.
set -uo pipefail
SESSION=$1
dist=$2
programs=$3
output=$4
source "$(dirname "${BASH_SOURCE[0]}")/wine-lib.sh"
needs_display
runs=${STARTUP_RUNS:-3}
drive_c=$WINEPREFIX/drive_c
root=$drive_c/zer-startup
FloorTitle=ZerivuradBoden

# The launcher's folder with the bare window beside it, so both load the
# same Qt.
rm -rf "$root"
mkdir -p "$root/app"
cp -r "$dist/." "$root/app/"
cp "$programs/barewindow.exe" "$root/app/"
launcher=$(windows_path "$root/app/Zerivurad.exe")
floor=$(windows_path "$root/app/barewindow.exe")

# 30 tabs of 50 entries, each naming its own hard link of the program.
layout=$root/distinct
mkdir -p "$layout"
{
    printf '[TabControl]\r\n'
    for tab in $(seq 1 30); do printf '%02d=Tab%02d\r\n' "$tab" "$tab"; done
    printf '\r\n[Path]\r\n'
    for tab in $(seq 1 30); do printf 'Tab%02d=C:/zer-startup/distinct/Tab%02d.ini\r\n' "$tab" "$tab"; done
} >"$layout/main.ini"
for tab in $(seq 1 30); do
    mkdir -p "$root/progs/t$tab"
    {
        printf '[Tab]\r\n'
        for entry in $(seq 1 50); do
            ln "$programs/probe-zerivurad.exe" "$root/progs/t$tab/p$entry.exe"
            printf '%02d=Programm %d-%d|C:/zer-startup/progs/t%d/p%d.exe||\r\n' "$entry" "$tab" "$entry" "$tab" "$entry"
        done
    } >"$layout/Tab$(printf %02d "$tab").ini"
done

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# shown_after FOLDER PROGRAM TITLE : starts PROGRAM in FOLDER; sets taken
# to the milliseconds until a window TITLE shows; false when none does in
# 120 s.
shown_after() {
    local begin
    begin=$(now_ms)
    start_in "$1" "$2"
    local limit=$((SECONDS + 120))
    until window_shown "$3"; do
        [ "$SECONDS" -ge "$limit" ] && return 1
    done
    taken=$(($(now_ms) - begin))
}

# ended : the program started last has ended (a launcher still ending would
# take the next start in its folder for a second one and hand it over).
ended() { poll 30 eval "! kill -0 ${started_pids[-1]} 2>/dev/null"; }

# median VALUES...
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

# time_starts NAME FOLDER PROGRAM TITLE : the median of the runs into $NAME.
time_starts() {
    local name=$1 folder=$2 program=$3 title=$4 run taken times=()
    for run in $(seq 1 "$runs"); do
        if ! shown_after "$folder" "$program" "$title"; then
            not_ok "$name: the window \"$title\" did not show"
            screenshot "$output/startup-$name-failed.png"
            return 1
        fi
        times+=("$taken")
        if [ "$title" = "$LauncherTitle" ]; then
            if [ "$run" = 1 ] && [ "$name" = distinct_ms ]; then
                # What the user sees first, and a moment later.
                screenshot "$output/startup-distinct-shown.png"
                sleep 2
                screenshot "$output/startup-distinct-2s.png"
            fi
            close_launcher || return 1
        fi
        if ! ended; then
            not_ok "$name: the program did not end"
            return 1
        fi
    done
    printf -v "$name" '%s' "$(median "${times[@]}")"
    ok "$name: ${times[*]} ms, median ${!name} ms"
}

mkdir -p "$root/empty"
# One start before the figures: Wine loads its libraries once.
shown_after "$root/app" "$floor" "$FloorTitle" && ended

time_starts floor_ms "$root/app" "$floor" "$FloorTitle" &&
    time_starts empty_ms "$root/empty" "$launcher" "$LauncherTitle" &&
    time_starts distinct_ms "$layout" "$launcher" "$LauncherTitle"
if [ -n "${distinct_ms:-}" ]; then
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
    echo "figure: bare Qt window (floor) $floor_ms ms; launcher, empty folder $empty_ms ms" \
        "($(ratio "$empty_ms" "$floor_ms") x the floor); 30 x 50 entries, 1,500 distinct programs $distinct_ms ms" \
        "($(ratio "$distinct_ms" "$empty_ms") x the empty launcher, goal <= 1.3)"
fi
report
