#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# dbus: the service starter's tests run a private bus; benchmark: bench/ is built too.
ensure_packages "${BUILD_PACKAGES[@]}" dbus-daemon libbenchmark-dev
build

export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" -LE windows

# The Windows-only code under a Windows toolchain and a real service manager.
if [ -x "$ROOT/scripts/test-windows.sh" ]; then
    "$ROOT/scripts/test-windows.sh"
fi
