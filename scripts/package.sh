#!/usr/bin/env bash
# Builds the Debian package build-deb/quillon_VERSION_ARCH.deb with CPack, compiled with Debian's
# hardening flags, and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-buildflags gives the flags below, before setup.sh installs the rest: without it the package
# would be built without optimisation or hardening.
scripts/install-packages.sh dpkg-dev
build_dir=build-deb
# Every hardening Debian offers, binding at load time (bindnow) included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
# A fresh folder each time, so that nothing of an earlier configuration ends up in the package.
rm -rf "$build_dir"
QUILLON_BUILD_DIR=$build_dir scripts/setup.sh -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DQUILLON_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DQUILLON_DEBIAN_PACKAGE=ON \
    -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
(cd "$build_dir" && cpack -G DEB >cpack.log) || { cat "$build_dir/cpack.log"; exit 1; }
ls "$PWD/$build_dir"/quillon_*.deb
