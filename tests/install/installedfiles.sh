# shellcheck shell=bash
# What an installation holds, relative to its prefix, and the checks both
# the install test and the package test make of it.

APP_ID=de.zerivurad.Zerivurad
ICON_SIZES=(16 22 24 32 48 64 128 256 512)

expected_files() {
    echo bin/Virivuz
    echo bin/Zerivurad
    echo share/applications/$APP_ID.desktop
    local size
    for size in "${ICON_SIZES[@]}"; do
        echo "share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
    done
    echo share/metainfo/$APP_ID.metainfo.xml
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# check_installation PREFIX : every file in place and as desktops read them.
check_installation() {
    local prefix=$1 file size
    for file in bin/Zerivurad bin/Virivuz; do
        [ -x "$prefix/$file" ] || fail "$prefix/$file is not an executable file"
    done
    for size in "${ICON_SIZES[@]}"; do
        file="$prefix/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
        # file(1): "PNG image data, 16 x 16, 8-bit/color RGBA, non-interlaced"
        file -b "$file" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" \
            || fail "$file is not a $size x $size PNG with alpha: $(file -b "$file")"
    done
    local entry="$prefix/share/applications/$APP_ID.desktop"
    command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (Debian: desktop-file-utils)"
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
    command -v appstreamcli >/dev/null || fail "appstreamcli is missing (Debian: appstream)"
    appstreamcli validate --no-net "$prefix/share/metainfo/$APP_ID.metainfo.xml" \
        || fail "appstreamcli refuses the metainfo"
    # The menu entry starts the installed launcher in its data folder, under
    # the icon installed beside it.
    grep -qx "Exec=Zerivurad --data-folder" "$entry" || fail "the menu entry's Exec line is not the expected one"
    grep -qx "Icon=$APP_ID" "$entry" || fail "the menu entry's icon is not the installed one"
}
