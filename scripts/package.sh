#!/usr/bin/env bash
# Installs what is missing, builds a release build and makes a Debian package
# of both programs with CPack (dependencies from dpkg-shlibdeps), checked by
# lintian. Prints the path of the .deb, which lands in the build folder.
# Install it with: sudo apt install ./build/zerivurad_1.0_amd64.deb
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
build

cd "$BUILD_DIR"
log="$BUILD_DIR/cpack.log"
if ! cpack -G DEB >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
deb=$(ls -1 "$BUILD_DIR"/zerivurad_*.deb)
# Debian's own checks: an error stops here, warnings are shown.
lintian --fail-on error "$deb" >&2
echo "$deb"
