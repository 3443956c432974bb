#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each one for SECONDS seconds (60 by
# default) from a fresh copy of its seed corpus fuzz/corpus/<target>, with its dictionary
# fuzz/dict/<target>.dict. Prints, per target, the executions run and whether anything was
# found (inputs kept in build/fuzz/findings/<target>); exits non-zero when something was.
#
# Usage: fuzz/run.sh [SECONDS] [TARGET...]     (default: every target; 0: the seeds only)
# FUZZ_TIMEOUT: the seconds one input may take (5 by default). Long runs on a busy machine may
# need more: a tree file naming OTU 500,000 is read in a fraction of a second on its own, but
# slower at the lowest priority beside builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/fuzz"
# Every target fuzz/CMakeLists.txt declares, so that a new one is built and run without a second
# list to keep.
mapfile -t TARGETS_ALL < <(grep -o '^arbolin_fuzz_target(fuzz_[a-z_]*' "$ROOT/fuzz/CMakeLists.txt" |
    sed 's/^arbolin_fuzz_target(//')

SECS="${1:-60}"
TIMEOUT="${FUZZ_TIMEOUT:-5}"
[ $# -gt 0 ] && shift
case "$SECS" in
'' | *[!0-9]*) echo "fuzz/run.sh: SECONDS must be a whole number, not '$SECS'" >&2; exit 2 ;;
esac
case "$TIMEOUT" in
'' | *[!0-9]* | 0) echo "fuzz/run.sh: FUZZ_TIMEOUT must be a whole number of seconds, not '$TIMEOUT'" >&2; exit 2 ;;
esac
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${TARGETS_ALL[@]}")

for tool in clang clang++ cmake ninja; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "fuzz/run.sh: $tool not found (Debian packages: clang libclang-rt-14-dev)" >&2
        exit 2
    }
done

if [ ! -f "$BUILD/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DARBOLIN_FUZZ=ON -DARBOLIN_TESTS=OFF -DARBOLIN_BENCH=OFF >&2
fi
nice -n 10 cmake --build "$BUILD" --target "${TARGETS[@]}" -j2 >&2

# The tree-matrix target writes each input to a scratch file; keep that in memory when possible.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

# 0 seconds: each seed input once and no mutations, a check that gives the same answer every run.
length=(-max_total_time="$SECS")
[ "$SECS" -eq 0 ] && length=(-runs=0)

status=0
for t in "${TARGETS[@]}"; do
    seeds="$ROOT/fuzz/corpus/$t"
    work="$BUILD/work/$t"
    findings="$BUILD/findings/$t"
    log="$BUILD/logs/$t.log"
    rm -rf "$work"
    mkdir -p "$work" "$findings" "$(dirname "$log")"
    [ -d "$seeds" ] && cp -r "$seeds/." "$work/"
    before=$(ls "$findings")
    dict=()
    [ -f "$ROOT/fuzz/dict/$t.dict" ] && dict=("-dict=$ROOT/fuzz/dict/$t.dict")
    rc=0
    # -rss_limit_mb: 2 GB for the whole process.
    nice -n 15 "$BUILD/fuzz/$t" "${length[@]}" -timeout="$TIMEOUT" -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" "$work" >"$log" 2>&1 ||
        rc=$?
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
    found=$(comm -13 <(echo "$before") <(ls "$findings") | sed "s|^|$findings/|" | tr '\n' ' ')
    if [ "$rc" -ne 0 ] || [ -n "$found" ]; then
        status=1
        printf '%-20s %12s executions  FOUND (exit %d) %s; log: %s\n' "$t" "${execs:-?}" "$rc" \
            "$found" "$log"
    else
        printf '%-20s %12s executions  nothing found\n' "$t" "${execs:-?}"
    fi
done
exit $status
