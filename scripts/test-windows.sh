#!/usr/bin/env bash
# The Windows stage: builds the Windows-only code with mingw-w64 and runs it
# under Wine's service control manager (the tests labelled "windows").
# Installs both when it may; where it cannot, it says so and skips.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

started=$SECONDS
# The win32 flavour of the cross compiler is all the tests need; wine64 alone
# runs 64-bit programs, and wine brings the wine, wineboot and wineserver commands.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-win32 wine64 wine)

missing=()
for p in "${WINDOWS_PACKAGES[@]}"; do
    if package_missing "$p"; then missing+=("$p"); fi
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Windows stage skipped: ${missing[*]} not installed, and only root may install them" \
             "(sudo apt-get install -y --no-install-recommends ${missing[*]})."
        exit 0
    fi
    if [ -z "${APT_UPDATED:-}" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
        APT_UPDATED=1
    fi
    for p in "${missing[@]}"; do
        candidate=$(apt-cache policy "$p" 2>/dev/null | awk '/Candidate:/ {print $2}')
        if [ -z "$candidate" ] || [ "$candidate" = "(none)" ]; then
            echo "Windows stage skipped: the package $p is not available here."
            exit 0
        fi
    done
    ensure_packages "${missing[@]}"
fi
for tool in x86_64-w64-mingw32-g++ x86_64-w64-mingw32-windres wine wineserver; do
    command -v "$tool" >/dev/null || { echo "Windows stage: $tool missing although its package is installed" >&2; exit 1; }
done

# Configure again, so that the build finds the tools just installed.
build
cd "$BUILD_DIR"
# Verbose, so that the log shows what the service manager answered in each case.
ctest -L windows --no-tests=error --output-on-failure -V
echo "Windows stage took $((SECONDS - started)) s"
