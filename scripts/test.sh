#!/usr/bin/env bash
# Installs what is missing, builds Vistrel with its tests and runs every test.
# Further arguments go to CMake's configure step; BUILD_DIR names the build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$build" "$@"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
