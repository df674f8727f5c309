#!/usr/bin/env bash
# Usage: qt_archive_lookup.sh PATH/TO/qt-windows.sh
# How scripts/qt-windows.sh takes Qt for Windows from a shared cache laid out
# like the one CI has beside the checkout: a README naming each archive with
# its sha256 on a following line. Each case runs with --unpack-only, so a
# refusal ends the script instead of starting a build from source.
set -u
script=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
name=qt5-mingw64-5.15.8

# make_archive DIR [WITHOUT_QMAKE]: a small stand-in for the prepared archive.
make_archive() {
    local dir=$1 tree=$scratch/tree-$RANDOM
    mkdir -p "$tree/$name/lib/cmake/Qt5" "$tree/$name/bin"
    echo 'set(Qt5_FOUND TRUE)' >"$tree/$name/lib/cmake/Qt5/Qt5Config.cmake"
    if [ -z "${2:-}" ]; then
        printf '#!/bin/sh\necho qmake\n' >"$tree/$name/bin/qmake"
        chmod +x "$tree/$name/bin/qmake"
    fi
    mkdir -p "$dir"
    tar -C "$tree" -cJf "$dir/$name.tar.xz" "$name"
}

# readme FILE SHA: the shared cache's README in its own form, with another
# archive listed first so that the lookup must take the sum after our name.
readme() {
    cat >"$1" <<TEXT
# Build inputs that take long to make

## other-input-1.0.tar.xz

Something else entirely.

sha256: $(printf 'ab%.0s' $(seq 32))

## $name.tar.xz

Qt 5.15.8 (qtbase) for 64-bit Windows, made by scripts/qt-windows.sh --archive $name.tar.xz.
107 MB unpacked.

sha256: $2
TEXT
}

# check CASE EXPECTED_STATUS EXPECTED_ORIGIN_OR_MESSAGE SHARED MACHINE
check() {
    local case=$1 want_status=$2 want_text=$3 shared=$4 machine=$5 output status problems=()
    output=$(ZERIVURAD_SHARED_CACHE=$shared ZERIVURAD_CACHE_DIR=$machine bash "$script" --unpack-only 2>&1)
    status=$?
    [ "$status" -eq "$want_status" ] || problems+=("exit status $status, not $want_status")
    grep -qF "$want_text" <<<"$output" || problems+=("no \"$want_text\"")
    if [ "$want_status" -eq 0 ]; then
        [ "$(tail -n1 <<<"$output")" = "$machine/$name" ] || problems+=("last line is not the prefix")
        [ -x "$machine/$name/bin/qmake" ] && [ -f "$machine/$name/.complete" ] || problems+=("no finished Qt")
    else
        [ ! -e "$machine/$name" ] || problems+=("left $machine/$name behind")
    fi
    if [ ${#problems[@]} -eq 0 ]; then
        echo "PASS: $case"
    else
        echo "FAIL: $case: ${problems[*]}"
        printf '%s\n' "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}

good=$scratch/good
make_archive "$good"
sum=$(sha256sum "$good/$name.tar.xz" | cut -d' ' -f1)
readme "$good/README.md" "$sum"
check found 0 "from: the shared cache's archive" "$good" "$scratch/machine-found"
check "kept after unpacking" 0 "from: the machine cache" "$good" "$scratch/machine-found"

upper=$scratch/upper
make_archive "$upper"
readme "$upper/README.md" "$(sha256sum "$upper/$name.tar.xz" | cut -d' ' -f1 | tr 'a-f' 'A-F')"
check "sum in capitals" 0 "from: the shared cache's archive" "$upper" "$scratch/machine-upper"

absent=$scratch/absent
make_archive "$absent"
readme "$scratch/whole-readme" "$sum"
sed "/## $name/,\$d" "$scratch/whole-readme" >"$absent/README.md"
check "no sum given" 1 "does not match the sha256 in its README (none given)" "$absent" "$scratch/machine-absent"

wrong=$scratch/wrong
make_archive "$wrong"
readme "$wrong/README.md" "$(printf '0%.0s' $(seq 64))"
check "wrong sum" 1 "does not match the sha256 in its README (0000" "$wrong" "$scratch/machine-wrong"

noqmake=$scratch/noqmake
make_archive "$noqmake" without-qmake
readme "$noqmake/README.md" "$(sha256sum "$noqmake/$name.tar.xz" | cut -d' ' -f1)"
check "archive without qmake" 1 "does not hold a whole $name" "$noqmake" "$scratch/machine-noqmake"

check "no archive" 1 "no prepared archive" "$scratch/empty" "$scratch/machine-empty"

exit $(( failures > 0 ))
