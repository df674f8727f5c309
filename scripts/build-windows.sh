#!/usr/bin/env bash
# Cross-builds the Windows product with mingw-w64 and packages it:
#   build-windows/bin/                        both programs and the test programs
#   build-windows/dist/Zerivurad/             the folder a user unzips and runs
#   build-windows/Zerivurad-<version>-win64.zip
#   build-windows/Zerivurad-<version>-win64-setup.exe
# Qt for Windows comes from scripts/qt-windows.sh (made once, then kept).
# Arguments go to cmake's configure step; WINDOWS_BUILD_DIR moves the build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
WINDOWS_BUILD_DIR=${WINDOWS_BUILD_DIR:-$ROOT/build-windows}

ensure_packages "${WINDOWS_BUILD_PACKAGES[@]}"
qt_answer=$("$ROOT/scripts/qt-windows.sh")
qt=$(tail -n1 <<<"$qt_answer")
qt_origin=$(sed -n 's/^from: //p' <<<"$qt_answer" | tail -n1)
mkdir -p "$WINDOWS_BUILD_DIR"
# The stage's closing line names it.
echo "$qt_origin" >"$WINDOWS_BUILD_DIR/qt-origin.txt"

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$ROOT" -B "$WINDOWS_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DZERIVURAD_QT_PREFIX="$qt" -DZERIVURAD_BUILD_BENCH=OFF "$@" >/dev/null
# Both programs, the project's tests and the small Windows programs the
# tests under Wine drive.
cmake --build "$WINDOWS_BUILD_DIR" -- -j"$(nproc)"

# The folder is laid out anew, so nothing of an older build stays in it.
rm -rf "$WINDOWS_BUILD_DIR/dist"
cmake --install "$WINDOWS_BUILD_DIR" --strip >/dev/null
(cd "$WINDOWS_BUILD_DIR" && cpack -G ZIP >/dev/null)
cmake --build "$WINDOWS_BUILD_DIR" --target installer >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$WINDOWS_BUILD_DIR/CMakeCache.txt")
echo "Windows folder: $WINDOWS_BUILD_DIR/dist/Zerivurad"
echo "Zip:            $WINDOWS_BUILD_DIR/Zerivurad-$version-win64.zip"
echo "Installer:      $WINDOWS_BUILD_DIR/Zerivurad-$version-win64-setup.exe"
echo "Qt for Windows: $qt ($qt_origin)"
