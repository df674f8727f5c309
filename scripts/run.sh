#!/usr/bin/env bash
# Builds the two programs and starts the launcher on this desktop.
# Usage: scripts/run.sh [WORKING_DIRECTORY]
# The working directory holds main.ini and the tab files. It defaults to
# $XDG_DATA_HOME/zerivurad (~/.local/share/zerivurad), the folder the installed
# menu entry uses too, and is created if missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Checked before anything is installed or built: without a display the
# launcher's window could not be seen, and only kill would end it.
case "${QT_QPA_PLATFORM:-}" in
    offscreen* | minimal*)
        echo "QT_QPA_PLATFORM=$QT_QPA_PLATFORM shows no window. Unset it, or try the launcher without a desktop with: xvfb-run scripts/run.sh" >&2
        exit 1
        ;;
esac
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset). Start it from a desktop session, or try it without one with: xvfb-run scripts/run.sh" >&2
    exit 1
fi

# A relative XDG_DATA_HOME counts as unset, as the base directory rules say.
data_home=${XDG_DATA_HOME:-}
if [[ $data_home != /* ]]; then data_home=${HOME:?HOME is not set}/.local/share; fi
workdir=${1:-$data_home/zerivurad}

ensure_packages "${BUILD_PACKAGES[@]}"
BUILD_TARGETS="Zerivurad Virivuz" build

mkdir -p "$workdir"
cd "$workdir"
exec "$BUILD_DIR/bin/Zerivurad"
