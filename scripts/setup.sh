#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Tamecase needs to build and test, only when one is missing.
set -eu
# pkg-config and libtag1-dev read ID3v2 tags; xvfb, openbox, xdotool and x11-utils (xprop)
# run the end-to-end focus test under a real window manager; xauth lets Xvfb use an authority
# file where one is asked for; dpkg-dev lets CPack compute the package's dependencies;
# desktop-file-utils checks the desktop entries.
# The package test: lintian checks the .deb as Debian would; appstream (appstreamcli) validates
# the metainfo; man-db (man --warnings) checks the man pages; librsvg2-bin (rsvg-convert) draws
# the PNG icons from the one SVG; zsh reads the zsh completion; qt6-wayland is a dependency
# of the package, so that dpkg accepts it, and Qt's Wayland platform plugin, which the program
# needs in a Wayland session; weston runs the Wayland smoke test headless.
# libexiv2-dev reads the date a picture was taken from its metadata.
# clang-format-14 and clang-tidy-14 (with run-clang-tidy-14) are CI's format and static checks
# (.ci/run).
packages="
    cmake
    ninja-build
    g++
    pkg-config
    qt6-base-dev
    libtag1-dev
    libexiv2-dev
    xvfb
    openbox
    xdotool
    x11-utils
    xauth
    dpkg-dev
    desktop-file-utils
    lintian
    appstream
    man-db
    librsvg2-bin
    zsh
    qt6-wayland
    weston
    clang-format-14
    clang-tidy-14
"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
