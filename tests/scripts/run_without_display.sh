#!/usr/bin/env bash
# Usage: run_without_display.sh PATH/TO/run.sh
# run.sh must refuse to start where no window could be seen, say why, and
# leave no build folder or working directory behind.
set -u
run_script=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect_refusal NAME MESSAGE [VAR=VALUE...]: runs run.sh without any display
# variable but the ones given.
expect_refusal() {
    local name=$1 message=$2
    shift 2
    local case_dir=$scratch/$name output status
    mkdir -p "$case_dir"
    output=$(cd "$case_dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        BUILD_DIR="$case_dir/build" XDG_DATA_HOME="$case_dir/data" "$@" bash "$run_script" 2>&1)
    status=$?
    local problems=()
    [ "$status" -ne 0 ] || problems+=("exit status 0")
    grep -qF "$message" <<<"$output" || problems+=("no message \"$message\"")
    grep -qF "xvfb-run" <<<"$output" || problems+=("no hint at xvfb-run")
    [ ! -e "$case_dir/build" ] || problems+=("it started a build")
    [ ! -e "$case_dir/data" ] || problems+=("it created the working directory")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "PASS: $name"
    else
        echo "FAIL: $name: ${problems[*]}"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}

expect_refusal "no display" "No display found"
# The offscreen platform would start an invisible window, display or not.
expect_refusal "offscreen platform" "shows no window" QT_QPA_PLATFORM=offscreen
expect_refusal "offscreen platform on a desktop" "shows no window" QT_QPA_PLATFORM=offscreen DISPLAY=:0

exit $((failures > 0))
