#!/bin/sh
# Installs the Debian packages the build and the tests need, but only those
# that dpkg does not report as installed.
set -eu

PACKAGES="cmake g++ make ninja-build pkg-config qt6-base-dev libgtest-dev libgmock-dev \
libbenchmark-dev fonts-ipafont-gothic python3 binutils-h8300-hms locales"

missing=""
for pkg in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done

[ -z "$missing" ] && exit 0

echo "installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
