#!/bin/sh
# Installs the Debian packages the build and the tests need, but only those
# that dpkg does not report as installed, and the locale the tests need.
set -eu

# qt6-translations-l10n: Qt's own dialogs and buttons in the desktop's
# language (Japanese on a Japanese desktop).  clang-format: CI checks the
# changed lines' style with it.
PACKAGES="cmake g++ make ninja-build pkg-config qt6-base-dev qt6-translations-l10n libgtest-dev libgmock-dev \
libbenchmark-dev fonts-ipafont-gothic python3 binutils-h8300-hms locales clang-format"

# The locale with a decimal comma in which the scanner's test reads reals.
TEST_LOCALE="de_DE"

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

missing=""
for pkg in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done

if [ -n "$missing" ]; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -q --no-install-recommends $missing
fi

# A fresh machine has only C and POSIX; the locale is compiled once into the
# system's locale archive.
if ! locale -a 2>/dev/null | grep -qix "$TEST_LOCALE\.utf-\{0,1\}8"; then
    echo "generating $TEST_LOCALE.UTF-8"
    $SUDO localedef -i "$TEST_LOCALE" -f UTF-8 "$TEST_LOCALE.UTF-8" >/dev/null 2>&1 ||
        echo "could not generate $TEST_LOCALE.UTF-8: the locale test will be skipped" >&2
fi
