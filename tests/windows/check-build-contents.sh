#!/usr/bin/env bash
# Reads the Windows build's files back, without running them:
#   check-build-contents.sh SOURCE_DIR BACKEND_OBJECT ZERIVURAD_EXE VIRIVUZ_EXE
#                           PROBE_ZERIVURAD_DEFAULT PROBE_VIRIVUZ_DEFAULT
# - the service starter's backend asks only the service control manager;
# - each program carries its icon as IDI_ICON1 and exactly one manifest, its own;
# - linked after a toolchain's language-neutral default manifest, ours survives.
# Needs MINGW_NM and MINGW_WINDRES in the environment.
set -uo pipefail
src=$1
backend=$2
: "${MINGW_NM:?}" "${MINGW_WINDRES:?}"
status=0
fail() { echo "FAIL - $1"; status=1; }

# Anything else it called (a message box, a wait, a console) would show
# something or hold Virivuz up.
imports=$("$MINGW_NM" -u "$backend" | awk '{print $2}' | sed -n 's/^__imp_//p')
allowed='^(OpenSCManagerW|OpenServiceW|StartServiceW|CloseServiceHandle|GetLastError|SetLastError)$'
unexpected=$(grep -Ev "$allowed" <<<"$imports")
[ -z "$unexpected" ] || fail "the service backend calls more of Windows than the service manager: $unexpected"
for needed in OpenSCManagerW OpenServiceW StartServiceW CloseServiceHandle; do
    grep -qx "$needed" <<<"$imports" || fail "the service backend does not call $needed"
done
[ "$status" -eq 0 ] && echo "ok - the service backend imports only: $(echo $imports)"

# resources FILE : the resource script windres reads back from a program.
resources() { "$MINGW_WINDRES" -J coff -i "$1" -O rc; }
# levels FILE : the execution levels of every manifest the file holds.
levels() { resources "$1" | grep -o 'level=""[A-Za-z]*""' | tr -d '"' | tr '\n' ' '; }
# wanted MANIFEST : the level the source manifest asks for.
wanted() { grep -o 'level="[A-Za-z]*"' "$1" | tr -d '"' | tr '\n' ' '; }

check_program() {
    local exe=$1 manifest=$2 probe=$3 name rc
    name=$(basename "$exe")
    rc=$(resources "$exe")
    # The icon group by the name the shell knows it by, and the manifest as
    # type 24, id 1: the one Windows reads when it creates the process.
    grep -q '^"IDI_ICON1" 14 ' <<<"$rc" || fail "$name holds no icon group IDI_ICON1"
    grep -q '^1 24 ' <<<"$rc" || fail "$name holds no manifest 1"
    [ "$(grep -c ' 24 ' <<<"$rc")" -eq 1 ] || fail "$name holds more than one manifest"
    [ "$(levels "$exe")" = "$(wanted "$manifest")" ] || fail "$name asks for '$(levels "$exe")', not '$(wanted "$manifest")'"
    [ "$(levels "$probe")" = "$(wanted "$manifest")" ] ||
        fail "with a default manifest linked after it, $(basename "$probe") holds: $(levels "$probe")"
    [ "$status" -eq 0 ] && echo "ok - $name: icon IDI_ICON1, one manifest: $(levels "$exe")"
}
check_program "$3" "$src/launcher/resources/zerivurad.manifest" "$5"
check_program "$4" "$src/servicestarter/virivuz.manifest" "$6"
exit "$status"
