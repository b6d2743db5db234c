#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every PNG icon in the repository is what scripts/make-icons.sh draws from
# packaging/icons/tamecase.svg, and the drawing needs no font.
# icons_match_drawing.sh <source folder> <scratch folder>
src=$1
scratch=$2
if grep -q '<text' "$src/packaging/icons/tamecase.svg"; then
    echo "packaging/icons/tamecase.svg draws letters with <text>: make them paths" >&2
    exit 1
fi
command -v rsvg-convert >/dev/null || { echo "rsvg-convert (librsvg2-bin) is not installed"; exit 77; }
rm -rf "$scratch"
sh "$src/scripts/make-icons.sh" "$scratch" || exit 1
failed=0
for png in $(cd "$scratch" && find . -name '*.png' | sort); do
    if ! cmp -s "$scratch/$png" "$src/$png"; then
        echo "$png differs from the drawing: run scripts/make-icons.sh and commit the PNGs" >&2
        failed=1
    fi
done
exit $failed
