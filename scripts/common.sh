# Shared by the scripts: package installation and the build.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

# Packages every build needs; the fonts and Qt's German texts
# (qttranslations5-l10n) are what the launcher shows at run time, GIO
# (libglib2.0-dev) launches desktop entries on Linux, and the key that calls
# the launcher is grabbed on X11 through Qt's X11 extras and XCB.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qtbase5-dev qtbase5-dev-tools libglib2.0-dev fonts-dejavu-core
    fonts-liberation2 qttranslations5-l10n libqt5x11extras5-dev libxcb1-dev libxcb-keysyms1-dev x11proto-dev)

# Making the Debian package: dpkg-shlibdeps finds its dependencies, CPack
# finds the programs with file(1), lintian checks the package as Debian does.
PACKAGE_PACKAGES=(dpkg-dev file lintian)

# The Windows build: the cross compiler (POSIX threads, as Qt for Windows is
# built with), the installer maker and Qt's German translation.
WINDOWS_BUILD_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix nsis qttranslations5-l10n xz-utils)
# Its tests: Wine, and a virtual X server with mouse, keyboard and screenshots.
WINDOWS_TEST_PACKAGES=(wine wine64 xvfb xdotool imagemagick)

package_missing() {
    ! dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# missing_packages PKG... : prints those not installed, one a line.
missing_packages() {
    local p
    for p in "$@"; do
        if package_missing "$p"; then echo "$p"; fi
    done
}

apt_update_once() {
    if [ -z "${APT_UPDATED:-}" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null
        APT_UPDATED=1
    fi
}

# unavailable_packages PKG... : prints those the package sources do not offer (as root).
unavailable_packages() {
    local p candidate
    apt_update_once
    for p in "$@"; do
        candidate=$(apt-cache policy "$p" 2>/dev/null | awk '/Candidate:/ {print $2}')
        if [ -z "$candidate" ] || [ "$candidate" = "(none)" ]; then echo "$p"; fi
    done
}

# ensure_packages PKG... : installs what is missing (as root), or names the
# one command to run and fails.
ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run: sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}"
    apt_update_once
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

# build [extra cmake args...]; BUILD_TARGETS, when set, names the only
# targets to build (by default everything: programs, tests, benchmarks).
build() {
    local launcher=() targets=()
    # Rebuilds in several checkouts share one compiler cache where there is one.
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@" >/dev/null
    # shellcheck disable=SC2206 # the names are split at blanks on purpose
    if [ -n "${BUILD_TARGETS:-}" ]; then targets=(--target $BUILD_TARGETS); fi
    cmake --build "$BUILD_DIR" "${targets[@]}" -- -j"$(nproc)"
}
