#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
config=()
# CI only runs the tests once: the benchmark programs, full debug information
# and the slower optimisation of -O2 are build work it never gets back (line
# tables still give a crash its lines). The test code itself, which mostly
# drives the product code, is not optimised at all there: that saves more
# building than it costs running.
if [ "${CI:-}" = true ]; then
  config=(-DTRAZEL_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
    "-DTRAZEL_TEST_FLAGS=-O0 -g0")
fi
"$here/tools/setup.sh" build "${config[@]}"
cd "$here/build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
