#!/usr/bin/env bash
# Installs the Debian packages Tamecase needs to build and test, only when one is missing.
set -eu
packages="cmake ninja-build g++ qt6-base-dev dpkg-dev desktop-file-utils"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
