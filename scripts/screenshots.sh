#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's pictures of the program: the main window, and the job window after a
# preview of a folder of untidy names, under a private Xvfb with openbox (the same session the
# X11 smoke tests use). Needs Xvfb, openbox, xdotool, xprop and import (Debian packages xvfb,
# openbox, xdotool, x11-utils and imagemagick). Run it after a change the pictures show and
# commit what it writes.
#
# Usage: scripts/screenshots.sh [BUILD]   (default BUILD: build); writes doc/screenshots/.

set -u
top=$(cd "$(dirname "$0")/.." && pwd)
app="${1:-$top/build}/src/tamecase"
out="$top/doc/screenshots"
. "$top/tests/app/x_session.sh"
[ -x "$app" ] || fail "no program at '$app'"
command -v import >/dev/null 2>&1 || fail "import is not installed (Debian package imagemagick)"

for name in "IMG_20240612_183455.JPG" "holiday   photo (copy).jpeg" "01-my_SONG final.MP3" \
    "Quarterly REPORT  v2 FINAL.docx" "meeting_notes__draft.txt" "readme.TXT" "budget 2025.XLSX"; do
    printf 'x' >"$work/fixture/$name"
done

QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=en_GB.UTF-8 "$app" "$work/fixture" >"$work/app.log" 2>&1 &
app_pid=$!
answer_start_up Escape
job=$(wait_active "Tamecase Job Dashboard") || exit 1
xdotool key --clearmodifiers alt+p
sleep 1
mkdir -p "$out"
import -frame -window "$job" "$out/job-window.png" || fail "no picture of the job window"

main=$(xdotool search --all --pid "$app_pid" --onlyvisible --name '^Tamecase [0-9]' | head -n 1)
[ -n "$main" ] || fail "no main window"
xdotool windowactivate --sync "$main"
sleep 1
import -frame -window "$main" "$out/main-window.png" || fail "no picture of the main window"
echo "wrote $out/main-window.png and $out/job-window.png"
