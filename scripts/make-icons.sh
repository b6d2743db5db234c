#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws every PNG icon of Tamecase from the one drawing packaging/icons/tamecase.svg with
# rsvg-convert (Debian package librsvg2-bin): the hicolor theme sizes the package installs and the
# window icons built into the program; and the banner, splash and drive pictures from theirs. The PNGs are kept in the repository, so building needs no
# SVG renderer; run this after changing the drawing and commit what it writes.
# make-icons.sh [OUT]: writes below OUT (default: the repository) in the repository's layout.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top}
drawing="$top/packaging/icons/tamecase.svg"
draw() { # size file
    mkdir -p "$(dirname "$2")"
    rsvg-convert --width "$1" --height "$1" --format png --output "$2" "$drawing"
}
for size in 16 22 24 32 48 64 128 256; do
    draw "$size" "$out/packaging/icons/${size}.png"
done
draw 64 "$out/src/app/widgets/images/tamecase.png"
draw 256 "$out/src/app/widgets/images/tamecase-256.png"
# The banner, the splash picture and the drive icon, from their own drawings, at 1x and 2x
# (HiDPI screens).
for picture in banner splash drive; do
    for zoom in 1 2; do
        suffix=$([ "$zoom" = 1 ] || echo "@${zoom}x")
        rsvg-convert --zoom "$zoom" --format png \
            --output "$out/src/app/widgets/images/$picture$suffix.png" "$top/src/app/widgets/images/$picture.svg"
    done
done
