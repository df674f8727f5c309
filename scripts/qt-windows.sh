#!/usr/bin/env bash
# Makes Qt 5.15 for 64-bit Windows (x86_64-w64-mingw32): qtbase with Core,
# Gui, Widgets, Concurrent and Test, the windows and offscreen platform
# plugins, the Vista style and the ICO image plugin, cross-built from
# Debian's own source package with Debian's mingw-w64 compiler.
#
# The result is kept in a cache folder outside the checkout and reused when
# present:  $ZERIVURAD_CACHE_DIR/qt5-mingw64-5.15.8  (default /var/cache/zerivurad).
# When the prepared archive qt5-mingw64-5.15.8.tar.xz lies in the shared cache
# folder ($ZERIVURAD_SHARED_CACHE, default <checkout>/../shared/cache) and its
# sha256 matches the one its README gives, it is unpacked instead of building.
# A cold build takes about 45 minutes on two cores.
#
# Usage: scripts/qt-windows.sh [--archive FILE | --cached | --unpack-only]
#   prints where Qt came from ("from: the shared cache's archive", "from: the
#   machine cache", "from: built now") on the line before the last and the
#   Qt prefix on the last; --archive also packs the result into FILE (tar.xz,
#   one top folder qt5-mingw64-5.15.8), the form the shared cache expects;
#   --cached only tells whether a finished build is kept (exit code 1 when
#   not), and changes nothing; --unpack-only takes the kept build or the
#   shared cache's archive and never builds (exit code 1 when neither fits).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

archive_out=
only_cached=
unpack_only=
case ${1:-} in
--archive) archive_out=${2:?--archive needs a file name} ;;
--cached) only_cached=1 ;;
--unpack-only) unpack_only=1 ;;
esac

QT_VERSION=5.15.8
NAME=qt5-mingw64-$QT_VERSION
CACHE_DIR=${ZERIVURAD_CACHE_DIR:-/var/cache/zerivurad}
PREFIX=$CACHE_DIR/$NAME
SHARED_CACHE=${ZERIVURAD_SHARED_CACHE:-$ROOT/../shared/cache}
STAMP=$PREFIX/.complete

say() { echo "qt-windows: $*" >&2; }

# finish ORIGIN: the two lines callers read, then the end.
finish() {
    echo "from: $1"
    echo "$PREFIX"
    exit 0
}

if [ -n "$only_cached" ]; then
    [ -f "$STAMP" ] || exit 1
    echo "$PREFIX"
    exit 0
fi

pack_archive() {
    [ -n "$archive_out" ] || return 0
    say "packing $archive_out"
    tar -C "$CACHE_DIR" -cJf "$archive_out" --exclude=.complete "$NAME"
    sha256sum "$archive_out" >&2
}

if [ -f "$STAMP" ]; then
    say "using the cached build in $PREFIX"
    pack_archive
    finish "the machine cache"
fi

mkdir -p "$CACHE_DIR"

# The sha256 the shared cache's README gives for our archive: the first
# 64-digit hex number on or after the line that names it. grep -E, since
# the awk a fresh Debian has (mawk) knows no interval expressions.
expected_sha() {
    awk -v name="$NAME.tar.xz" 'index($0, name) { found = 1 } found' "$SHARED_CACHE/README.md" 2>/dev/null \
        | grep -oE '(^|[^0-9a-fA-F])[0-9a-fA-F]{64}([^0-9a-fA-F]|$)' | head -n1 \
        | grep -oE '[0-9a-fA-F]{64}' | tr 'A-F' 'a-f' || true
}

# unpack_archive: the shared cache's archive into the machine cache when its
# checksum is the README's and it holds a whole Qt; says why not otherwise.
unpack_archive() {
    local archive=$SHARED_CACHE/$NAME.tar.xz want have
    if [ ! -f "$archive" ]; then
        say "no prepared archive at $archive"
        return 1
    fi
    want=$(expected_sha)
    have=$(sha256sum "$archive" | cut -d' ' -f1)
    if [ -z "$want" ] || [ "$want" != "$have" ]; then
        say "$archive does not match the sha256 in its README (${want:-none given})"
        return 1
    fi
    ensure_packages xz-utils
    say "unpacking $archive"
    rm -rf "$PREFIX"
    if tar -C "$CACHE_DIR" -xJf "$archive" && [ -x "$PREFIX/bin/qmake" ] \
        && [ -f "$PREFIX/lib/cmake/Qt5/Qt5Config.cmake" ]; then
        touch "$STAMP"
        return 0
    fi
    say "the archive does not hold a whole $NAME (bin/qmake, lib/cmake/Qt5)"
    rm -rf "$PREFIX"
    return 1
}

if unpack_archive; then
    finish "the shared cache's archive"
fi
if [ -n "$unpack_only" ]; then
    exit 1
fi
say "building instead"

# The cross compiler with POSIX threads: QtTest needs std::mutex, which the
# win32 thread flavour of mingw-w64 lacks.
ensure_packages g++-mingw-w64-x86-64-posix xz-utils

# Debian's source package, checked against the archive's signatures by apt.
add_source_entries() {
    local list=/etc/apt/sources.list.d/zerivurad-deb-src.sources
    if apt-get source --print-uris qtbase-opensource-src >/dev/null 2>&1; then
        return 0
    fi
    [ "$(id -u)" -eq 0 ] || { say "no deb-src entry for Debian, and only root may add one"; exit 1; }
    # A deb-src stanza for every Debian "deb" stanza already configured.
    local file
    : >"$list.new"
    for file in /etc/apt/sources.list.d/*.sources; do
        [ "$file" = "$list" ] && continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /Types:[^\n]*deb/ && /URIs:[^\n]*debian/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file" >>"$list.new"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/zerivurad-deb-src.list
    fi
    mv "$list.new" "$list"
    DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
}

SRC_PARENT=$CACHE_DIR/qt-src
BUILD=$CACHE_DIR/qt-build
mkdir -p "$SRC_PARENT"
src=$(find "$SRC_PARENT" -maxdepth 1 -type d -name "qtbase-opensource-src-$QT_VERSION*" | head -n1)
if [ -z "$src" ] || [ ! -x "$src/configure" ]; then
    add_source_entries
    ensure_packages dpkg-dev
    say "fetching Debian's qtbase-opensource-src"
    (cd "$SRC_PARENT" && apt-get source -q qtbase-opensource-src >/dev/null 2>&1) \
        || { say "apt-get source qtbase-opensource-src failed"; exit 1; }
    src=$(find "$SRC_PARENT" -maxdepth 1 -type d -name "qtbase-opensource-src-$QT_VERSION*" | head -n1)
fi
[ -n "$src" ] || { say "Debian's source is not version $QT_VERSION"; exit 1; }

# qmake's win32-g++ mkspec calls <prefix>g++; these links make that prefix the
# POSIX-thread flavour without touching the system's alternatives.
tools=$CACHE_DIR/mingw-posix-bin
mkdir -p "$tools"
for tool in gcc g++; do
    ln -sf "/usr/bin/x86_64-w64-mingw32-$tool-posix" "$tools/x86_64-w64-mingw32-$tool"
done
export PATH=$tools:$PATH

started=$SECONDS
rm -rf "$BUILD" "$PREFIX"
mkdir -p "$BUILD"
cd "$BUILD"
say "configuring (log: $BUILD/configure.log)"
# Debian's repacked source lacks the tablet header the Windows plugin would
# include, hence no tablet events.
"$src/configure" -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- \
    -prefix "$PREFIX" -opensource -confirm-license -release -shared \
    -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu -no-feature-tabletevent -no-feature-direct2d \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype \
    -no-feature-sql -no-feature-network -no-feature-xml \
    >configure.log 2>&1 || { tail -n 40 configure.log >&2; exit 1; }
say "building (log: $BUILD/build.log), about 45 minutes on two cores"
nice -n 10 make -j"$(nproc)" >build.log 2>&1 || { tail -n 60 build.log >&2; exit 1; }
make install >install.log 2>&1 || { tail -n 40 install.log >&2; exit 1; }
for needed in bin/Qt5Core.dll bin/Qt5Gui.dll bin/Qt5Widgets.dll bin/Qt5Concurrent.dll bin/Qt5Test.dll \
              plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll \
              plugins/styles/qwindowsvistastyle.dll plugins/imageformats/qico.dll \
              lib/cmake/Qt5/Qt5Config.cmake; do
    [ -e "$PREFIX/$needed" ] || { say "the build lacks $needed"; exit 1; }
done
touch "$STAMP"
rm -rf "$BUILD"
say "built in $(( (SECONDS - started) / 60 )) minutes"
pack_archive
finish "built now, in $(( (SECONDS - started) / 60 )) minutes"
