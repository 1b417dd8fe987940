#!/usr/bin/env bash
# Builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
exe=build/default/src/app/dravemon
if [ ! -x "$exe" ]; then
  echo "The window is not built yet."
  exit 0
fi
exec "$exe"
