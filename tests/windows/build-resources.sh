#!/usr/bin/env bash
# Compiles both programs' resource scripts with mingw-w64's windres, from the
# build directory as a Windows build would, checks what they hold, and links
# each into the manifest probe so that Wine can show what Windows reads.
#   build-resources.sh SOURCE_DIR OUT_DIR
# Needs MINGW_CXX and MINGW_WINDRES in the environment.
set -euo pipefail
src=$1
out=$2
mkdir -p "$out"
cd "$out"

# A stand-in for the default manifest some MinGW toolchains link: language
# neutral like theirs, with a level neither program asks for, so the survivor shows.
cat >default-manifest.xml <<'XML'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">
    <security><requestedPrivileges><requestedExecutionLevel level="requireAdministrator"/></requestedPrivileges></security>
  </trustInfo>
</assembly>
XML
printf 'LANGUAGE 0, 0\n1 24 "default-manifest.xml"\n' >default-manifest.rc
"$MINGW_WINDRES" -O coff -i default-manifest.rc -o default-manifest.o

status=0
for program in launcher/resources/zerivurad servicestarter/virivuz; do
    name=$(basename "$program")
    # A missing icon or manifest, or a broken script, fails here.
    "$MINGW_WINDRES" -O coff -i "$src/$program.rc" -o "$name.res.o"

    # Read the compiled resources back: the icon group must be IDI_ICON1 (the
    # name the icon is known by) and the manifest type 24, id 1 (the one
    # Windows reads when it creates the process).
    "$MINGW_WINDRES" -J coff -i "$name.res.o" -O rc >"$name.res.rc"
    for pattern in '^"IDI_ICON1" 14 ' '^1 3 ' '^1 24 '; do
        if ! grep -q "$pattern" "$name.res.rc"; then
            echo "$name.rc: no resource matching '$pattern'" >&2
            status=1
        fi
    done
    if [ "$(grep -c ' 24 ' "$name.res.rc")" -ne 1 ]; then
        echo "$name.rc: not exactly one manifest" >&2
        status=1
    fi

    # A window program like the real ones, carrying these resources.
    "$MINGW_CXX" -std=c++17 -O2 -Wall -Wextra -Werror -static -mwindows \
        "$src/tests/windows/manifestprobe.cpp" "$name.res.o" -o "probe-$name.exe"

    # Some MinGW toolchains (MSYS2's) link a language-neutral default manifest
    # after every program; the linker must keep ours and drop that one.
    "$MINGW_CXX" -static -mwindows "$src/tests/windows/manifestprobe.cpp" \
        "$name.res.o" default-manifest.o -o "probe-$name-default.exe"
    levels=$("$MINGW_WINDRES" -J coff -i "probe-$name-default.exe" -O rc |
        grep -o 'level=""[A-Za-z]*""' | tr '\n' ' ')
    if [ "$levels" != "$(grep -o 'level="[A-Za-z]*"' "$src/$program.manifest" | sed 's/"/""/g') " ]; then
        echo "$name.rc: with a default manifest linked after it, the program holds: $levels" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "compiled zerivurad.rc and virivuz.rc"
exit "$status"
