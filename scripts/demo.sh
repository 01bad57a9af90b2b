#!/usr/bin/env bash
# Builds the program and starts it on the demo program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/program/zorbis "$@"
