# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the X11 smoke tests: a private Xvfb (on a display number it picks itself) with
# openbox as the window manager, and a temporary folder $work that holds everything the test
# writes (HOME and the XDG folders point into it) and is removed at exit. Skips the test
# (exit 77) where Xvfb, openbox, xdotool or xprop is missing. The test sets app_pid to the
# program it starts, so that it is stopped at exit too, and may write its output to
# $work/app.log, which a failure shows.

skip() {
    echo "SKIP: $*"
    exit 77
}
# On standard error: the failing step may run inside $(...).
fail() {
    {
        echo "FAIL: $*"
        if [ -n "${work:-}" ] && [ -s "$work/app.log" ]; then
            echo "--- program output"
            cat "$work/app.log"
        fi
    } >&2
    exit 1
}

for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/setup.sh installs it)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tamecase-smoke.XXXXXX") || fail "no temporary folder"
xvfb_pid=
wm_pid=
app_pid=

# Ends one process: politely, then by force after two seconds.
stop() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || return 0
    n=0
    while kill -0 "$1" 2>/dev/null && [ $n -lt 20 ]; do
        sleep 0.1
        n=$((n + 1))
    done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
}
cleanup() {
    stop "$app_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

now() { date +%s; }

mkdir -p "$work/home" "$work/config" "$work/data" "$work/runtime" "$work/fixture"
chmod 700 "$work/runtime"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
deadline=$(($(now) + 15))
while ! grep -q '[0-9]' "$work/display" 2>/dev/null; do
    kill -0 "$xvfb_pid" 2>/dev/null || skip "Xvfb does not start here: $(tail -n 3 "$work/xvfb.log")"
    [ "$(now)" -lt "$deadline" ] || fail "Xvfb gave no display number"
    sleep 0.1
done
DISPLAY=":$(tr -dc '0-9' <"$work/display")"
export DISPLAY
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
unset XDG_CONFIG_DIRS SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

# The display number can come before the server answers a client: openbox starts once it does.
deadline=$(($(now) + 15))
until xprop -root >/dev/null 2>&1; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(tail -n 3 "$work/xvfb.log")"
    [ "$(now)" -lt "$deadline" ] || fail "Xvfb does not answer on $DISPLAY"
    sleep 0.1
done

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
deadline=$(($(now) + 15))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended: $(tail -n 3 "$work/openbox.log")"
    [ "$(now)" -lt "$deadline" ] || fail "openbox did not take over the display"
    sleep 0.1
done

active_id() { xdotool getactivewindow 2>/dev/null; }
name_of() { xdotool getwindowname "$1" 2>/dev/null; }
pid_of() { xdotool getwindowpid "$1" 2>/dev/null; }

# After a key, waits until the window that took it is no longer the active one.
wait_gone() {
    until [ "$(active_id)" != "$1" ]; do
        [ "$(now)" -lt "$2" ] || fail "the window '$(name_of "$1")' stayed active after its key"
        sleep 0.1
    done
}

# Waits until the window named $1 (other than the window $2, when given) is the active window
# and still is a second later; prints its id.
wait_active() {
    deadline=$(($(now) + 15))
    while :; do
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended while waiting for '$1'"
        id=$(active_id)
        if [ -n "$id" ] && [ "$(name_of "$id")" = "$1" ] && [ "$id" != "${2:-}" ]; then
            sleep 1
            if [ "$(active_id)" = "$id" ]; then
                echo "$id"
                return 0
            fi
        fi
        [ "$(now)" -lt "$deadline" ] || fail "'$1' is not the active window; active: '$(name_of "$(active_id)")'"
        sleep 0.1
    done
}

# The start-up windows of the program $app_pid, in whatever order they come, each answered by
# a key once it is the active window: the splash (the application name as its title), a tip
# of the day, "Press OK to begin searching ..." (the program title; the main window is still
# hidden then) and the first-run question, answered by the key $1 (Escape: No, Return: Yes).
# Only the borderless splash is activated by hand if it stays without the focus; the message
# boxes must get it by themselves.
answer_start_up() {
    deadline=$(($(now) + 40))
    since_inactive=$(now)
    answered=no
    while [ "$answered" = no ]; do
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended during its start-up"
        [ "$(now)" -lt "$deadline" ] || fail "start-up windows not answered; active: '$(name_of "$(active_id)")'"
        id=$(active_id)
        if [ -n "$id" ] && [ "$(pid_of "$id")" = "$app_pid" ]; then
            since_inactive=$(now)
            case "$(name_of "$id")" in
            "" | "Tamecase") xdotool key --clearmodifiers Return ;; # the splash
            "Tip of the Day") xdotool key --clearmodifiers Escape ;;
            "Tamecase "[0-9]*)
                # A message box, not the main window, which bears the same title.
                if ! xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG; then
                    sleep 0.1
                    continue
                fi
                xdotool key --clearmodifiers Return
                ;;
            "Shell Extensions")
                xdotool key --clearmodifiers "$1"
                answered=yes
                ;;
            *)
                sleep 0.1
                continue
                ;;
            esac
            wait_gone "$id" "$deadline"
        elif [ $(($(now) - since_inactive)) -ge 3 ]; then
            splash=$(xdotool search --all --pid "$app_pid" --onlyvisible --name '^(Tamecase)?$' 2>/dev/null | tail -n 1)
            [ -n "$splash" ] && xdotool windowactivate "$splash" 2>/dev/null
            since_inactive=$(now)
        fi
        sleep 0.1
    done
}
