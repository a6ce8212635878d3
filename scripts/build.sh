#!/usr/bin/env bash
# Configures and builds Vistrel into the given folder (default: build).
# Further arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true
. "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$build" "${cache_flags[@]}" "$@"
cmake --build "$build" -j "$(nproc)"
