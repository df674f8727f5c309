#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# dbus: the service starter's tests run a private bus; benchmark: bench/ is
# built too; gio (libglib2.0-bin) launches the installed menu entry; the
# validators check desktop entry and metainfo; the icon themes give
# programs their icons; fuse3: the tests of entries on slow volumes mount a
# FUSE file system of their own.
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" dbus-daemon libbenchmark-dev \
    libglib2.0-bin desktop-file-utils appstream hicolor-icon-theme adwaita-icon-theme \
    fuse3 libfuse3-dev
build

export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" -LE windows

# The Windows-only code under a Windows toolchain and a real service manager.
if [ -x "$ROOT/scripts/test-windows.sh" ]; then
    "$ROOT/scripts/test-windows.sh"
fi
