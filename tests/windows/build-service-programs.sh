#!/usr/bin/env bash
# Cross-compiles the service starter's Windows backend with mingw-w64, together
# with the test driver that calls it and the test service it starts.
#   build-service-programs.sh SOURCE_DIR OUT_DIR
# Needs MINGW_CXX and MINGW_NM in the environment.
set -euo pipefail
src=$1
out=$2
mkdir -p "$out"
cd "$out"

cxx=("$MINGW_CXX" -std=c++17 -O2 -Wall -Wextra -Werror)

# The backend exactly as the Windows build compiles it: on its own, no Qt.
"${cxx[@]}" -c "$src/servicestarter/winservicebackend.cpp" -o winservicebackend.o

# It must only ask the service control manager: anything else it calls (a
# message box, a wait, a console) would show something or hold Virivuz up.
allowed='^(OpenSCManagerW|OpenServiceW|StartServiceW|CloseServiceHandle|GetLastError|SetLastError)$'
unexpected=$("$MINGW_NM" -u winservicebackend.o | awk '{print $2}' | sed -n 's/^__imp_//p' | grep -Ev "$allowed" || true)
if [ -n "$unexpected" ]; then
    echo "winservicebackend.cpp calls more of Windows than the service manager:" >&2
    echo "$unexpected" >&2
    exit 1
fi
for needed in OpenSCManagerW OpenServiceW StartServiceW CloseServiceHandle; do
    "$MINGW_NM" -u winservicebackend.o | grep -q "__imp_$needed\$" || {
        echo "winservicebackend.cpp does not call $needed" >&2
        exit 1
    }
done

# Static, so that Wine needs none of the toolchain's DLLs.
"${cxx[@]}" -static -municode -I"$src/servicestarter" \
    "$src/tests/windows/servicedriver.cpp" winservicebackend.o -ladvapi32 -o servicedriver.exe
"${cxx[@]}" -static -municode \
    "$src/tests/windows/testservice.cpp" -ladvapi32 -o testservice.exe
echo "built servicedriver.exe and testservice.exe"
