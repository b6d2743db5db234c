#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole main path of the desktop program with the keyboard alone (xdotool key, no click),
# under a real X server and window manager: the folder typed into the path bar, "&Display
# Files", "&Preview", a name typed by hand (F2 on a row), "&Begin", the summary, the undo from
# the "&Tools" menu, and a change of the filename case in the options dialog that the next job
# uses. Needs Xvfb, openbox, xdotool and xprop; without them the test is skipped (exit 77).
# Everything it writes lies in a temporary folder, removed at the end.
#
# Usage: smoke_keyboard.sh <path of the tamecase program>

set -u

app=${1:-}
. "$(dirname "$0")/x_session.sh"
[ -x "$app" ] || fail "no program at '$app'"

: >"$work/fixture/hello world.TXT"
: >"$work/fixture/second FILE.txt"
original="hello world.TXT|second FILE.txt|"

key() { xdotool key --clearmodifiers "$@"; }

# Presses the keys that type text, one key per character.
type_keys() {
    printf '%s\n' "$1" | fold -w1 | while IFS= read -r c; do
        case "$c" in
        /) key slash ;;
        .) key period ;;
        -) key minus ;;
        _) key underscore ;;
        " ") key space ;;
        *) key "$c" ;;
        esac
    done
}

# Presses Return in the window $1 until it is no longer the active one: a key that comes
# before the window takes keys is pressed again. $2: the deadline.
answer_box() {
    while [ "$(active_id)" = "$1" ]; do
        [ "$(now)" -lt "$2" ] || fail "the window '$(name_of "$1")' stayed active after Return"
        key Return
        n=0
        while [ "$(active_id)" = "$1" ] && [ $n -lt 20 ]; do
            sleep 0.1
            n=$((n + 1))
        done
    done
}

# The files of the fixture folder, sorted, each followed by '|'.
listing() { ls "$work/fixture" | sort | tr '\n' '|'; }

# Answers the program's message boxes (any window of the program but $main and the job
# window) by Return until the fixture folder holds one of the listings $2, $3 (each file
# followed by '|'); $1 says what should have done it.
answer_until() {
    what=$1
    shift
    deadline=$(($(now) + 30))
    while :; do
        now_listing=$(listing)
        for want in "$@"; do
            [ "$now_listing" = "$want" ] && return 0
        done
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $what"
        [ "$(now)" -lt "$deadline" ] || fail "$what: the folder holds '$now_listing'; active: '$(name_of "$(active_id)")'"
        id=$(active_id)
        if [ -n "$id" ] && [ "$id" != "$main" ] && [ "$(pid_of "$id")" = "$app_pid" ]; then
            case "$(name_of "$id")" in
            "Tamecase Job Dashboard" | "Advanced Options") ;;
            *) answer_box "$id" "$deadline" ;;
            esac
        fi
        sleep 0.2
    done
}

# Answers the program's message boxes by Return until the main window is active again.
back_to_main() {
    deadline=$(($(now) + 20))
    while :; do
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $1"
        [ "$(now)" -lt "$deadline" ] || fail "$1: the main window is not active; active: '$(name_of "$(active_id)")'"
        id=$(active_id)
        if [ "$id" = "$main" ]; then
            sleep 1
            [ "$(active_id)" = "$main" ] && return 0
        elif [ -n "$id" ] && [ "$(pid_of "$id")" = "$app_pid" ]; then
            answer_box "$id" "$deadline"
        fi
        sleep 0.2
    done
}

# A job on the current folder of the main window: "&Display Files" (Alt+D) and its question
# answered, "&Preview" (Alt+P); then $1 runs in the job window; "&Begin" (Alt+B), the summary
# closed by Enter, the job window closed by Enter on "OK".
run_job() {
    key alt+d
    box=$(wait_active "Tamecase 4.0" "$main") || exit 1
    key Return
    job=$(wait_active "Tamecase Job Dashboard") || exit 1
    key alt+p
    sleep 1
    [ "$(active_id)" = "$job" ] || fail "the job window lost the focus on preview"
    $1
    key alt+b
    wait_active "Job Complete" >/dev/null || exit 1
    key Return
    wait_active "Tamecase Job Dashboard" >/dev/null || exit 1
    key Return
    back_to_main "closing the job window"
}

# The hand edit: after the preview "OK" has the focus, Shift+Tab reaches the list, F2 edits
# the name of its current row.
hand_edit() {
    key shift+Tab
    key F2
    sleep 0.3
    key ctrl+a
    type_keys "Hand Made.txt"
    key Return
    sleep 0.3
}
no_edit() { :; }

# Started without a folder: the main window, its first control (the drive list) focused.
QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$app" >"$work/app.log" 2>&1 &
app_pid=$!
answer_start_up Escape
main=$(wait_active "Tamecase 4.0") || exit 1

# The folder: Tab twice (drive list, folder tree) reaches the path bar; the typed path and
# Enter make it the current folder and move the focus to "&Display Files".
key Tab
key Tab
key ctrl+a
type_keys "$work/fixture"
key Return
sleep 0.5
run_job hand_edit
answer_until "preview, hand edit, Begin" "Hand Made.txt|Second File.txt|" "Hand Made.txt|Hello World.txt|"
echo "ok: folder, Display Files, Preview, a hand edit, Begin and the summary by keyboard"

# The undo: Alt+T opens "&Tools", U its "&Undo Last Operation"; both questions answered OK.
key alt+t
sleep 0.3
key u
answer_until "undo" "$original"
back_to_main "undo"
echo "ok: the undo by keyboard"

# The options dialog: Alt+T, O; Right on the tab strip shows "Simple", Tab enters the
# filename case at its selected button ("Capitalize Each Word"), Down twice selects "ALL CAPS",
# Esc presses "&Done". The next job uses it.
key alt+t
sleep 0.3
key o
options=$(wait_active "Advanced Options") || exit 1
key Right
key Tab
key Down
key Down
key Escape
wait_gone "$options" $(($(now) + 10))
back_to_main "closing the options dialog"
run_job no_edit
answer_until "options changed by keyboard" "HELLO WORLD.txt|SECOND FILE.txt|"
echo "ok: the options dialog by keyboard"
exit 0
