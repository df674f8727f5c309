#!/usr/bin/env bash
# The installer under Wine, as an administrator would run it silently:
#   installer-under-wine.sh SESSION INSTALLER PROGRAM_DIR OUTPUT
# It installs both programs into Program Files and a Start-menu shortcut
# that starts the launcher in the user's data folder; the launcher started
# from that shortcut keeps its INI files there; the uninstaller removes the
# programs and the shortcut and leaves those files alone.
set -uo pipefail
SESSION=$1
installer=$2
programs=$3
output=$4
source "$(dirname "${BASH_SOURCE[0]}")/wine-lib.sh"
needs_display
if [ ! -f "$installer" ]; then
    echo "FAIL - no installer $installer (scripts/build-windows.sh makes it)"
    exit 1
fi

program_files_win=$(windows_env ProgramW6432)\\Zerivurad
data_win=$(windows_env LOCALAPPDATA)\\Zerivurad
link_win="$(windows_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Zerivurad.lnk"
program_files=$(unix_path "$program_files_win")
data=$(unix_path "$data_win")
link=$(unix_path "$link_win")
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zerivurad'
cp "$programs/shortcuttool.exe" "$scratch/"
shortcuttool=$(windows_path "$scratch/shortcuttool.exe")

if wine_run "$(windows_path "$installer")" /S; then
    ok "the installer ran silently"
else
    not_ok "the installer failed (exit $?)"
fi
missing=()
for file in Zerivurad.exe Virivuz.exe Uninstall.exe qt.conf Qt5Core.dll Qt5Gui.dll Qt5Widgets.dll \
    libstdc++-6.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qico.dll \
    translations/qtbase_de.qm; do
    [ -f "$program_files/$file" ] || missing+=("$file")
done
if [ ${#missing[@]} -eq 0 ]; then
    ok "both programs, Qt, its plugins and the runtime are in $program_files_win"
else
    not_ok "missing from Program Files: ${missing[*]}"
fi
check "the data folder %LOCALAPPDATA%\\Zerivurad exists" test -d "$data"
check "the uninstaller is registered" wine_run reg query "$uninstall_key" /v UninstallString

shown=$(wine_run "$shortcuttool" show "$link_win")
expected_target="$program_files_win\\Zerivurad.exe"
expected_start=$data_win
if [ "${shown,,}" = "$(printf 'target=%s\nstartin=%s' "$expected_target" "$expected_start" | tr '[:upper:]' '[:lower:]')" ]; then
    ok "the Start-menu shortcut starts Zerivurad.exe in the data folder"
else
    not_ok "the Start-menu shortcut: expected target $expected_target, start in $expected_start; got: $shown"
fi

# Started from the shortcut, as from the Start menu.
if start_launcher "$scratch" start "$link_win"; then
    ok "the installed launcher starts from its shortcut"
    sleep 2
    screenshot "$output/installed-launcher.png"
else
    not_ok "the installed launcher's window did not show"
fi
check "it keeps main.ini in the data folder" poll 30 test -f "$data/main.ini"
check "\"Beenden\" closes it" close_launcher
# A tab the user filled meanwhile.
printf '[Tab]\r\n01=Notizen|C:/windows/notepad.exe||\r\n' >"$data/Tools.ini"
before=$(cd "$data" && sha256sum ./*.ini)

wine_run "$(windows_path "$program_files/Uninstall.exe")" /S
# The uninstaller goes on from a copy of itself, so its start returns at once.
check "the uninstaller removes the programs and their folder" poll 120 test ! -e "$program_files"
check "it removes the Start-menu shortcut" test ! -e "$link"
check "it unregisters itself" eval "! wine_run reg query '$uninstall_key' >/dev/null 2>&1"
if [ "$(cd "$data" 2>/dev/null && sha256sum ./*.ini)" = "$before" ]; then
    ok "the user's INI files are left as they were"
else
    not_ok "the user's INI files changed: $(ls -la "$data" 2>&1)"
fi
report
