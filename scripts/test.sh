#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: in a
# release build (which also builds the benchmarks), again in a build under
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, and then
# the Windows stage. Each stage says how long it took.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The sanitized build lives beside the release build.
SANITIZER_BUILD_DIR=${SANITIZER_BUILD_DIR:-$BUILD_DIR-sanitizers}

# dbus: the service starter's tests run a private bus; benchmark: bench/ is
# built too; gio (libglib2.0-bin) launches the installed menu entry; the
# validators check desktop entry and metainfo; the icon themes give
# programs their icons; fuse3: the tests of entries on slow volumes mount a
# FUSE file system of their own; the global key's tests take keys from a
# virtual X server (xvfb) and press them with xdotool.
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" dbus-daemon libbenchmark-dev \
    libglib2.0-bin desktop-file-utils appstream hicolor-icon-theme adwaita-icon-theme \
    fuse3 libfuse3-dev xvfb xdotool
export QT_QPA_PLATFORM=offscreen

# The same tests built with the sanitizers that come with g++ (libasan,
# libubsan): a memory error, a leak or undefined behaviour ends the process
# with an error, whichever process the tests started, and its report lands in
# sanitizer-reports/ of the build. Only leaks inside Qt's and the system's
# libraries are suppressed, each with its reason in tests/sanitizers/lsan.supp.
# Stacks are unwound in full at every allocation, since Qt's libraries have no
# frame pointers and a leak could not be told apart by its library otherwise;
# sixteen frames reach the library that made it and keep the unwinding
# affordable.
# Installing and packaging (label "install") check files, not code, and run
# once, in the release build.
sanitized_tests() {
    local reports="$SANITIZER_BUILD_DIR/sanitizer-reports"
    BUILD_DIR=$SANITIZER_BUILD_DIR build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZERIVURAD_SANITIZE=ON \
        -DZERIVURAD_BUILD_BENCH=OFF
    rm -rf "$reports"
    mkdir -p "$reports"
    local status=0
    (
        cd "$SANITIZER_BUILD_DIR"
        export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=16:log_path=$reports/asan"
        export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
        ctest --output-on-failure -j"$(nproc)" -LE "windows|install"
    ) || status=$?
    if [ -n "$(ls -A "$reports")" ]; then
        echo "Sanitizer findings (reports in $reports):" >&2
        cat "$reports"/* >&2
        status=1
    fi
    return "$status"
}

started=$SECONDS
build
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" -LE windows)
linux_qt="Debian's qtbase5-dev $(dpkg-query -W -f='${Version}' qtbase5-dev 2>/dev/null || echo '?')"
echo "Release build and tests took $((SECONDS - started)) s (Qt from $linux_qt)"

started=$SECONDS
sanitized_tests
echo "Sanitizer build and tests took $((SECONDS - started)) s (Qt from $linux_qt)"

# The Windows-only code under a Windows toolchain and a real service manager.
if [ -x "$ROOT/scripts/test-windows.sh" ]; then
    "$ROOT/scripts/test-windows.sh"
fi
