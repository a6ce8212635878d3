#!/usr/bin/env bash
# Builds the Debian package of the program (no tests, benchmarks or fuzz
# targets) with Debian's hardening flags, and prints where the .deb is.
# PACKAGE_BUILD_DIR names the build folder (default: build-package).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PACKAGE_BUILD_DIR:-$root/build-package}"
"$root/scripts/install-deps.sh"

. "$root/scripts/compiler-cache.sh"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cmake -S "$root" -B "$build" "${cache_flags[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVISTREL_BUILD_TESTS=OFF -DVISTREL_BUILD_BENCH=OFF -DVISTREL_BUILD_FUZZ=OFF -DVISTREL_SANITIZE=OFF \
    -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
    -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/vistrel_*.deb
(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log" >&2; exit 1; }
ls "$build"/vistrel_*.deb
