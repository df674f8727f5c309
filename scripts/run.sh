#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the launcher.
# Usage: scripts/run.sh [WORKING_DIRECTORY]   (default: build/bin)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}"
build

workdir=${1:-$BUILD_DIR/bin}
mkdir -p "$workdir"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): run it headless with QT_QPA_PLATFORM=offscreen scripts/run.sh or xvfb-run scripts/run.sh" >&2
    exit 1
fi

cd "$workdir"
exec "$BUILD_DIR/bin/Zerivurad"
