#!/usr/bin/env bash
# Builds the FIG reader's libFuzzer target with clang in build-fuzz and runs
# it on the seed corpus for a while (default 60 seconds). Exit status is not 0
# when the fuzzer found a crash, a leak, a hang or a memory blow-up.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
BUILD=build-fuzz

if [ ! -f "$BUILD/build.ninja" ]; then
  # A minute of fuzzing gains less from -O2 than its build costs.
  CXX=clang++ CC=clang cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DTRAZEL_FUZZ=ON -DTRAZEL_BENCH=OFF
fi
cmake --build "$BUILD" --target fuzz_fig_reader --parallel "$(nproc)"

# The fuzzer adds what it finds to the first folder: work on a copy so that
# the seeds in the tree stay as they are.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/corpus" "$WORK/artifacts"
cp tests/fuzz/corpus/* "$WORK/corpus/"
# Whatever the reader writes (log, caches, temporary files) stays in the
# folder that goes away at the end.
for d in config data cache runtime tmp; do mkdir -p "$WORK/$d"; done
chmod 700 "$WORK/runtime"
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
export XDG_RUNTIME_DIR="$WORK/runtime" TMPDIR="$WORK/tmp"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp
set +e
"$BUILD/tests/fuzz_fig_reader" "$WORK/corpus" -max_total_time="$SECONDS_TO_RUN" \
  -timeout=10 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$WORK/artifacts/" \
  -print_final_stats=1
status=$?
set -e
if ls "$WORK/artifacts/"* >/dev/null 2>&1; then
  mkdir -p "$BUILD/artifacts"
  cp "$WORK/artifacts/"* "$BUILD/artifacts/"
  echo "fuzz: findings kept in $BUILD/artifacts" >&2
  exit 1
fi
exit $status
