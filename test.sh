#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh" build
cd "$here/build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
