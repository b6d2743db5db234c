#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop program under a real X server and window manager, started without a folder and
# with nothing stored: it opens the home folder, and after "Yes" to the first-run question it
# writes the file managers' folder commands. Each of those commands (Dolphin's service menu,
# the Nautilus script, the Nemo action), run as its file manager runs it on a folder named
# 'ends in quote"', starts a second Tamecase that hands the folder to the running one and
# ends; the running program lists that folder in its job window, where Alt+P and Alt+B rename
# its file. Skipped (exit 77) where Xvfb, openbox, xdotool or xprop is missing.
#
# Usage: smoke_handover.sh <path of the tamecase program>

set -u

app=${1:-}
. "$(dirname "$0")/x_session.sh"
[ -x "$app" ] || fail "no program at '$app'"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

# Waits until the file $1 exists.
wait_file() {
    deadline=$(($(now) + 20))
    until [ -e "$1" ]; do
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended before '$1' appeared"
        [ "$(now)" -lt "$deadline" ] || fail "no '$1'; the folder holds: $(ls "$(dirname "$1")" | tr '\n' '|')"
        sleep 0.2
    done
}

# In the open job window: Alt+P previews, Alt+B renames; waits for the file $1, then Esc until
# the main window is active again (the job's summary first, where one shows, then the job
# window).
rename_and_close() {
    job=$(wait_active "Tamecase Job Dashboard") || exit 1
    xdotool key --clearmodifiers alt+p
    sleep 1
    xdotool key --clearmodifiers alt+b
    wait_file "$1"
    deadline=$(($(now) + 20))
    while [ "$(active_id)" != "$main" ]; do
        [ "$(now)" -lt "$deadline" ] || fail "the main window did not come back; active: '$(name_of "$(active_id)")'"
        id=$(active_id)
        if [ -n "$id" ] && [ "$(pid_of "$id")" = "$app_pid" ]; then
            xdotool key --clearmodifiers Escape
            # A key that comes while the job is still at work is not taken (the window is
            # disabled then): after three seconds the loop sends another.
            settle=$(($(now) + 3))
            while [ "$(active_id)" = "$id" ] && [ "$(now)" -lt "$settle" ]; do
                sleep 0.1
            done
        fi
        sleep 0.2
    done
}

: >"$HOME/home file.TXT"
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
answer_start_up Return
main=$(wait_active "Tamecase 4.0") || exit 1

# The home folder is the start folder: Alt+D lists it.
xdotool key --clearmodifiers alt+d
wait_active "Tamecase 4.0" "$main" >/dev/null || exit 1
xdotool key --clearmodifiers Return
rename_and_close "$HOME/Home File.txt"
echo "ok: a start without a stored folder opens the home folder"

menu="$XDG_DATA_HOME/kio/servicemenus/tamecase.desktop"
nemo="$XDG_DATA_HOME/nemo/actions/tamecase-folder.nemo_action"
script="$XDG_DATA_HOME/nautilus/scripts/Tamecase Files of This Folder"
for f in "$menu" "$nemo" "$script"; do
    [ -f "$f" ] || fail "the first-run Yes wrote no '$f'"
done

# The Exec line of the group $2 of the key file $1.
exec_of() {
    awk -v group="[$2]" '$0 == group { inside = 1; next } /^\[/ { inside = 0 }
        inside && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' "$1"
}

# Runs a folder command as its file manager does and waits for the second start to end.
# $1: dolphin, nemo or nautilus; $2: the folder.
run_command() {
    folder=$2
    case "$1" in
    dolphin | nemo)
        if [ "$1" = dolphin ]; then
            line=$(exec_of "$menu" "Desktop Action tamecaseFolder")
        else
            line=$(exec_of "$nemo" "Nemo Action")
        fi
        [ -n "$line" ] || fail "no Exec line for $1"
        # The Exec quoting is the shell's; the file manager puts the folder in place of the
        # field code as one word.
        eval "set -- $(printf '%s\n' "$line" | sed 's/%[fF]/"$folder"/')"
        (cd / && "$@") >>"$work/second.log" 2>&1
        ;;
    nautilus)
        (cd "$(dirname "$folder")" &&
            NAUTILUS_SCRIPT_SELECTED_FILE_PATHS="$folder
" "$script" "$(basename "$folder")") >>"$work/second.log" 2>&1
        ;;
    esac
    status=$?
    [ $status -eq 0 ] || fail "the second start by the $1 command ended with $status: $(cat "$work/second.log")"
}

for manager in dolphin nautilus nemo; do
    folder="$work/$manager/ends in quote\""
    mkdir -p "$folder"
    : >"$folder/$manager FILE.TXT"
    run_command "$manager" "$folder"
    kill -0 "$app_pid" 2>/dev/null || fail "the running program ended"
    # The running program asks to begin searching the folder, then lists it.
    wait_active "Tamecase 4.0" "$main" >/dev/null || exit 1
    xdotool key --clearmodifiers Return
    first=$(printf '%s' "$manager" | cut -c1 | tr '[:lower:]' '[:upper:]')
    rename_and_close "$folder/$first$(printf '%s' "$manager" | cut -c2-) File.txt"
    echo "ok: the $manager command opened 'ends in quote\"' in the running program"
done
exit 0
