#!/usr/bin/env bash
# Usage: bench_exit_status.sh PATH/TO/bench.sh PATH/TO/zerivurad_bench
# bench.sh must end with a failure when a figure could not be measured, mark
# that figure and the side that failed in its table, and end well when every
# figure was measured. One memory figure is run, each time in full.
set -u
bench_script=$1
program=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
figure='memory/per_entry_30x50'

# run_case NAME EXPECTED_STATUS(zero|nonzero) [VAR=VALUE...] -- [GREP_PATTERN...]
# The patterns must all be found in the table; a pattern starting with "!"
# must not be.
run_case() {
    local name=$1 expected=$2
    shift 2
    local settings=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
    shift
    local case_dir=$scratch/$name output status problems=()
    mkdir -p "$case_dir"
    output=$(env -u ZERIVURAD_BENCH_FAIL_PROBE BUILD_DIR="$case_dir" ZERIVURAD_BENCH_PROGRAM="$program" \
        "${settings[@]}" bash "$bench_script" --benchmark_filter="^$figure/" 2>"$case_dir/stderr")
    status=$?
    if [ "$expected" = zero ]; then
        [ "$status" -eq 0 ] || problems+=("exit status $status")
    else
        [ "$status" -ne 0 ] || problems+=("exit status 0")
    fi
    grep -qE "^$figure +\|" <<<"$output" || problems+=("no row for $figure")
    local pattern
    for pattern in "$@"; do
        if [ "${pattern:0:1}" = '!' ]; then
            ! grep -qF -- "${pattern:1}" <<<"$output" || problems+=("\"${pattern:1}\" in the table")
        else
            grep -qF -- "$pattern" <<<"$output" || problems+=("no \"$pattern\" in the table")
        fi
    done
    if [ ${#problems[@]} -eq 0 ]; then
        echo "PASS: $name"
    else
        echo "FAIL: $name: ${problems[*]}"
        echo "$output" | sed 's/^/    /'
        tail -n 5 "$case_dir/stderr" | sed 's/^/    stderr: /'
        failures=$((failures + 1))
    fi
}

run_case floor_probe_fails nonzero ZERIVURAD_BENCH_FAIL_PROBE=floor -- \
    'NOT MEASURED' 'floor failed: probe floor ended with exit code 3: made to fail by ZERIVURAD_BENCH_FAIL_PROBE' \
    '1 figure was not measured'
run_case our_probe_fails nonzero ZERIVURAD_BENCH_FAIL_PROBE=startup -- \
    'NOT MEASURED' 'ours failed: probe startup ended with exit code 3'
# Measured, whatever it shows against its goal.
run_case every_probe_runs zero -- '!NOT MEASURED' 'KiB/entry'

exit $((failures > 0))
