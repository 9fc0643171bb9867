#!/usr/bin/env bash
# Builds the Debian package korvelande_<version>_<arch>.deb from the CMake
# install rules through CPack's DEB generator, in its own build folder
# (build-package/ unless another is named), with Debian's build flags
# (dpkg-buildflags, all hardening on): the desktop build in build/ stays as
# it is. A relative BUILD_DIR is read against the caller's directory, as any
# command reads a path; the default is the repository's build-package/.
# Prints the package's absolute path last. CMAKE_BUILD_PARALLEL_LEVEL, when
# set, bounds the build's jobs (all processors otherwise).
#   scripts/build-package.sh [BUILD_DIR]
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
dir="$(realpath -m -- "${1:-$repo/build-package}")"
cd "$repo"
scripts/install-deps.sh package

export DEB_BUILD_MAINT_OPTIONS="${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
# The Release flags (-O3) come after Debian's -O2 and win: the package's
# program runs as fast as the desktop build's.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DKORVELANDE_TESTS=OFF -DKORVELANDE_PACKAGE=ON \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f "$dir"/korvelande_*.deb
(cd "$dir" && cpack -G DEB)
deb="$(ls "$dir"/korvelande_*.deb)"
echo "Debian package: $deb"
