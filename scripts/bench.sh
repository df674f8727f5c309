#!/usr/bin/env bash
# Builds a Release build and runs the benchmarks: start-up work, start-up
# pruning, launch latency and memory, each against a floor measured in the
# same run. Prints one table; the running report is kept in
# build/bench-details.log. Extra arguments go to the benchmark program
# (e.g. --benchmark_filter=startup). It ends with a failure when any figure
# could not be measured (marked NOT MEASURED in the table), not when a goal
# is missed.
#
# ZERIVURAD_BENCH_PROGRAM, when set, names a benchmark program already built:
# nothing is installed or built (the tests run it so). The report then goes
# to $BUILD_DIR/bench-details.log all the same.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ -n "${ZERIVURAD_BENCH_PROGRAM:-}" ]; then
    program=$ZERIVURAD_BENCH_PROGRAM
    mkdir -p "$BUILD_DIR"
else
    # fuse3: startup/slow_volume mounts the slow test volume.
    ensure_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev fuse3 libfuse3-dev
    build -DZERIVURAD_BUILD_BENCH=ON
    program="$BUILD_DIR/bin/zerivurad_bench"
fi
if [ ! -x "$program" ]; then
    echo "The benchmarks were not built (is libbenchmark-dev installed?)." >&2
    exit 1
fi

export QT_QPA_PLATFORM=offscreen
details="$BUILD_DIR/bench-details.log"
echo "Running the benchmarks (a few minutes)..." >&2
status=0
table=$("$program" "$@" 2>"$details") || status=$?

echo "Benchmarks $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)"
echo "$table"
if [ "$status" -ne 0 ]; then
    echo >&2
    echo "Not every figure was measured (exit status $status); the report ends with:" >&2
    tail -n 20 "$details" >&2
fi
exit "$status"
