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
    echo share/man/man1/Virivuz.1.gz
    echo share/man/man1/Zerivurad.1.gz
    echo share/doc/zerivurad/copyright
    echo share/doc/zerivurad/changelog.gz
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
    # Its action shows or hides the running launcher, in the same folder.
    grep -qx "Actions=search;" "$entry" || fail "the menu entry names no action"
    grep -qx "Exec=Zerivurad --data-folder --toggle" "$entry" || fail "the action's Exec line is not the expected one"
    local metainfo="$prefix/share/metainfo/$APP_ID.metainfo.xml" field
    for field in '<url type="homepage">' '<screenshot type="default">' '<developer_name>'; do
        grep -qF "$field" "$metainfo" || fail "the metainfo lacks $field"
    done

    # The manual pages are the programs' own help texts: every option the
    # help names is in the page, as roff writes it (\-\-help).
    local program page option
    for program in Zerivurad Virivuz; do
        page="$prefix/share/man/man1/$program.1.gz"
        gzip -t "$page" || fail "$page is no gzip file"
        zcat "$page" | grep -qF "$program \\- " || fail "$page has no name line"
        for option in $("$prefix/bin/$program" --help | grep -o -- '--[a-z-]*' | sort -u); do
            zcat "$page" | grep -qF -- "${option//-/\\-}" || fail "$page does not name $option"
        done
    done
    zcat "$prefix/share/doc/zerivurad/changelog.gz" | head -n1 | grep -q '^zerivurad (' \
        || fail "the changelog does not begin with the package's entry"
}
