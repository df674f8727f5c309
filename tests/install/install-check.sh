#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: exactly the expected files, the
# icons at their sizes, desktop entry and metainfo valid.
# Usage: install-check.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/installedfiles.sh"
build=$1

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(expected_files | LC_ALL=C sort)
if [ "$actual" != "$wanted" ]; then
    diff <(echo "$wanted") <(echo "$actual") >&2 || true
    fail "the installation differs from the expected files (< expected, > installed)"
fi
check_installation "$prefix"
echo "PASS: $(echo "$actual" | wc -l) files installed and valid"
