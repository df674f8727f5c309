#!/usr/bin/env bash
# The Windows stage: cross-builds and packages the Windows product
# (scripts/build-windows.sh, which makes Qt for Windows once) and runs its
# tests under Wine: the project's tests on the offscreen platform, the
# service backend against Wine's service manager, the launcher from the
# unzipped folder and the installer on a virtual screen.
# Installs what it needs when it may; where it cannot, it says so and skips.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
WINDOWS_BUILD_DIR=${WINDOWS_BUILD_DIR:-$ROOT/build-windows}
export WINDOWS_BUILD_DIR

started=$SECONDS
packages=("${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}")
mapfile -t missing < <(missing_packages "${packages[@]}")
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Windows stage skipped: ${missing[*]} not installed, and only root may install them" \
             "(sudo apt-get install -y --no-install-recommends ${missing[*]})."
        exit 0
    fi
    mapfile -t unavailable < <(unavailable_packages "${missing[@]}")
    if [ ${#unavailable[@]} -gt 0 ]; then
        echo "Windows stage skipped: the package sources do not offer ${unavailable[*]}."
        exit 0
    fi
    ensure_packages "${missing[@]}"
fi
if [ "$(id -u)" -ne 0 ] && ! "$ROOT/scripts/qt-windows.sh" --cached >/dev/null 2>&1; then
    echo "Windows stage skipped: Qt for Windows is not built yet, and only root may build it (scripts/qt-windows.sh)."
    exit 0
fi

"$ROOT/scripts/build-windows.sh"
built=$SECONDS
qt_origin=$(cat "$WINDOWS_BUILD_DIR/qt-origin.txt" 2>/dev/null || echo "unknown")
echo "Windows build and packages took $((built - started)) s (Qt for Windows from $qt_origin)"

cd "$WINDOWS_BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" -L windows
echo "Windows tests took $((SECONDS - built)) s; screenshots in $WINDOWS_BUILD_DIR/test-output"
echo "Windows stage took $((SECONDS - started)) s (Qt for Windows from $qt_origin)"
