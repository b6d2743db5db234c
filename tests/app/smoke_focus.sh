#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop program under a real X server and window manager: started with a folder, it
# shows the splash, asks to begin the listing and asks the first-run question; once these are
# answered the job window must be the active window. The same after "&Display Files" from the
# main window and its question; then Alt+P previews and Alt+B renames without a click. Needs Xvfb, openbox, xdotool and xprop; without them the test is skipped
# (exit 77). Everything it writes lies in a temporary folder, removed at the end.
#
# Usage: smoke_focus.sh <path of the tamecase program>

set -u

app=${1:-}
. "$(dirname "$0")/x_session.sh"
[ -x "$app" ] || fail "no program at '$app'"

: >"$work/fixture/hello world.TXT"
: >"$work/fixture/second FILE.txt"

QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$app" "$work/fixture" >"$work/app.log" 2>&1 &
app_pid=$!

# The start-up windows answered; the first-run question by Esc (No).
answer_start_up Escape

wait_active "Tamecase Job Dashboard" >"$work/id" || exit 1
echo "ok: the job window is active after the start-up"

# Esc closes the job window; back in the main window, Alt+D ("&Display Files") asks to begin
# searching, and once that box is answered the job window has the focus again.
xdotool key --clearmodifiers Escape
wait_active "Tamecase 4.0" >"$work/id" || exit 1
main=$(cat "$work/id")
xdotool key --clearmodifiers alt+d
wait_active "Tamecase 4.0" "$main" >"$work/id" || exit 1
xdotool key --clearmodifiers Return
wait_active "Tamecase Job Dashboard" >"$work/id" || exit 1
job=$(cat "$work/id")
echo "ok: the job window is active after Display Files"

# Alt+P previews; the job button then reads "&Begin", and Alt+B renames the files.
xdotool key --clearmodifiers alt+p
sleep 1
[ "$(active_id)" = "$job" ] || fail "the job window lost the focus on preview; active: '$(name_of "$(active_id)")'"
xdotool key --clearmodifiers alt+b
deadline=$(($(now) + 20))
until [ -e "$work/fixture/Hello World.txt" ] && [ -e "$work/fixture/Second File.txt" ]; do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the job"
    [ "$(now)" -lt "$deadline" ] || fail "Alt+P, Alt+B renamed nothing: $(ls "$work/fixture" | tr '\n' '|')"
    sleep 0.2
done
echo "ok: Alt+P previewed and Alt+B renamed"
exit 0
