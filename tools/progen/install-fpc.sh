#!/bin/sh
# Installs Free Pascal, the reference compiler of the differential test,
# when it is missing.
set -eu
command -v fpc >/dev/null 2>&1 && exit 0
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
echo "installing: fpc"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends fpc
