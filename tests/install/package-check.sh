#!/usr/bin/env bash
# The Debian package made by CPack: its dependencies, its files, installed
# into this machine with apt, the launcher started from the installed menu
# entry (offscreen, in a temporary data folder), and removed again.
# Usage: package-check.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/installedfiles.sh"
build=$1
skip() {
    echo "SKIP: $*"
    exit 77
}

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root (CI runs the tests as root)"
for tool in cpack dpkg-shlibdeps apt-get gio flock file lintian; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/test.sh installs what the tests need)"
done
# One run at a time on this machine, however many checkouts test at once.
exec 9>/tmp/zerivurad-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' zerivurad 2>/dev/null | grep -q "ok installed"; then
    skip "a zerivurad package is already installed here; the test leaves it alone"
fi

work=$(mktemp -d)
installed=0
launcher_pid=
cleanup() {
    if [ -n "$launcher_pid" ]; then kill "$launcher_pid" 2>/dev/null || true; fi
    if [ "$installed" -eq 1 ]; then apt_get remove zerivurad || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/package/zerivurad_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single zerivurad_*.deb"
deb=${debs[0]}

# dpkg-shlibdeps found the libraries both programs link.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt5widgets5 libqt5dbus5 libglib2.0-0 libc6 hicolor-icon-theme; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# Debian's own checks of the package: no error; the warnings the package
# knowingly keeps are printed with the rest and named in docs/developers.md.
lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }
cat "$work/lintian.log"

contents=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$contents" = "$(expected_files | LC_ALL=C sort)" ] || fail "the package holds other files: $contents"

apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@" >"$work/apt.log" 2>&1 \
        || { cat "$work/apt.log" >&2; return 1; }
}
apt_get install --no-install-recommends "$deb" || fail "the package does not install"
installed=1
dpkg-query -W -f='${Status}' zerivurad | grep -q "ok installed" || fail "dpkg does not list zerivurad as installed"
check_installation /usr
[ "$(dpkg -L zerivurad | grep -c "^/usr/share/icons/hicolor/.*/apps/$APP_ID.png$")" -eq ${#ICON_SIZES[@]} ] \
    || fail "dpkg -L does not list every icon"

# Started as the menu starts it: through the installed desktop entry.
export HOME="$work/home" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
(cd / && gio launch /usr/share/applications/$APP_ID.desktop) >"$work/gio.log" 2>&1 \
    || { cat "$work/gio.log" >&2; fail "gio cannot launch the installed menu entry"; }
data_folder="$XDG_DATA_HOME/zerivurad"
# A minute, for a start on a machine under load.
for _ in $(seq 600); do
    grep -qs TabControl "$data_folder/main.ini" && break
    sleep 0.1
done
if ! grep -qs TabControl "$data_folder/main.ini"; then
    cat "$work/gio.log" >&2
    ls -la "$data_folder" >&2 || true
    fail "the installed launcher wrote no main.ini into $data_folder"
fi
# The launcher GIO started is the process working in that data folder.
for proc in /proc/[0-9]*; do
    if [ "$(readlink "$proc/cwd" 2>/dev/null)" = "$data_folder" ] \
        && [ "$(readlink "$proc/exe" 2>/dev/null)" = /usr/bin/Zerivurad ]; then
        launcher_pid=${proc#/proc/}
    fi
done
[ -n "$launcher_pid" ] || fail "no installed launcher runs in $data_folder"
kill "$launcher_pid"
launcher_pid=

apt_get remove zerivurad || fail "the package does not remove"
installed=0
for file in $(expected_files); do
    [ ! -e "/usr/$file" ] || fail "/usr/$file is left after removing the package"
done
echo "PASS: $deb built, installed, started from its menu entry and removed"
