#!/usr/bin/env bash
# check-package.sh [DEB]: what the Debian package must pass (default: the one scripts/package.sh
# built): lintian with no error and no warning left (each one left is overridden with its reason),
# a valid AppStream entry, its dependencies resolvable by apt, and its programs, collection and
# completion working from the package unpacked into a scratch folder.
set -euo pipefail
# A package named on the command line is found from where the script was started.
given=${1:+$(realpath -e "$1")}
cd "$(dirname "$0")/.."

deb=${given:-$(realpath "$(ls build-deb/quillon_*.deb)")}
version=$(sed -n 's/^project(Quillon VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
fail() { echo "check-package: $*" >&2; exit 1; }

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not the project's $version"
lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v "running with root privileges" >&2)
apt-get install --simulate --quiet "$deb" >/dev/null || fail "apt cannot resolve the package's dependencies"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
appstreamcli validate --no-net "$scratch"/usr/share/metainfo/*.metainfo.xml

# Run without a display: --version must not need one.
for program in quillon quillon-cli quillon-modem-sim; do
    printed=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$scratch/usr/bin/$program" --version)
    [ "$printed" = "$program $version" ] || fail "$program --version printed '$printed'"
done
"$scratch/usr/bin/quillon-cli" params | grep -Eq '^Server +IPAD ' || fail "quillon-cli params lists no IPAD"

ANSIBLE_COLLECTIONS_PATH="$scratch/usr/share/ansible/collections" ANSIBLE_LOCAL_TEMP="$scratch/tmp" \
    ansible-doc quillon.modem.settings | grep -q "quillon-cli" || fail "ansible-doc finds no quillon.modem.settings"
bash --norc --noprofile -c "source '$scratch/usr/share/bash-completion/completions/quillon-cli' && complete -p quillon-cli" \
    >/dev/null || fail "the bash completion does not register for quillon-cli"
echo "check-package: $(basename "$deb") passes"
