#!/usr/bin/env bash
# Installs what Quillon needs on Debian 12 (only what is missing) and builds it into build/
# (QUILLON_BUILD_DIR: another folder; arguments go on to cmake).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh g++ cmake make pkg-config qt6-base-dev qt6-qpa-plugins qt6-serialport-dev libudev-dev \
    qt6-translations-l10n fonts-noto-cjk libgtest-dev libgmock-dev libgensio-dev libssl-dev \
    ser2net openssl ansible-core groff-base bash-completion dpkg-dev lintian appstream
# ser2net and openssl: the network port's tests run a real port server with a certificate of its own;
# ansible-core: the Ansible collection's tests and benchmark run playbooks; groff-base: the manual
# pages' tests render them; bash-completion: the completion script's tests run under it; dpkg-dev,
# lintian, appstream: scripts/package.sh builds the Debian package, CI checks it.

build_dir=${QUILLON_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
