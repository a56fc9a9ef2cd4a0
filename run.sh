#!/usr/bin/env bash
# Installs what is missing, builds, and starts Trazel: ./run.sh [FILE.fig]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh" build
if [ ! -x "$here/build/trazel" ]; then
  echo "Built the core libraries and tests; the program window is not part of this build yet."
  exit 0
fi
exec "$here/build/trazel" "$@"
