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
done
[ "$status" -eq 0 ] && echo "compiled zerivurad.rc and virivuz.rc"
exit "$status"
