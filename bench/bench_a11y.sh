#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The job window with a screen reader's accessibility bridge on: bench_window over 32767 files
# on an X display (Xvfb), with a private session bus (dbus-run-session), the accessibility bus
# (at-spi-bus-launcher) and a listener registered for the events a screen reader listens to
# (a11y_listener.py). It runs bench_window with the bridge off and then on
# (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1), and prints the wall-clock time of Display Files,
# Preview and Begin in both, their ratio (goal: at most 1.5) and the events the listener heard
# per job (goal: a few hundred at most).
#
# Usage: bench/bench_a11y.sh <path of bench_window> [rounds]   (default 3)
# Needs Xvfb, dbus-run-session, at-spi2-core, python3-dbus and python3-gi (bench/README.md).

set -u
# Debian's own Python, where python3-dbus and python3-gi live (not another one on the PATH).
py=/usr/bin/python3
if [ "${1:-}" = "--inside" ]; then
    shift
    bench=$1 rounds=$2 work=$3
    here=$(dirname "$0")
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
    launcher=$!
    $py "$here/a11y_listener.py" --counts "$work/counts.json" >"$work/listener.out" 2>"$work/listener.log" &
    listener=$!
    n=0
    until grep -q ready "$work/listener.out" 2>/dev/null; do
        n=$((n + 1))
        if [ $n -gt 100 ] || ! kill -0 "$listener" 2>/dev/null; then
            echo "the listener did not start:" >&2
            cat "$work/listener.log" >&2
            kill "$launcher" 2>/dev/null
            exit 1
        fi
        sleep 0.1
    done
    status=0
    # Counts are taken after each run: SIGUSR1 makes the listener write them and start anew.
    take() {
        sleep 2 # events still on their way
        kill -USR1 "$listener"
        sleep 0.5
        cp "$work/counts.json" "$work/$1.json"
    }
    take before
    env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_QPA_PLATFORM=xcb "$bench" --on-screen "$rounds" >"$work/off.txt" 2>&1 \
        || status=1
    take off
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$bench" --on-screen "$rounds" >"$work/on.txt" 2>&1 \
        || status=1
    take on
    kill "$listener" "$launcher" 2>/dev/null
    exit $status
fi

bench=${1:-}
rounds=${2:-3}
[ -x "$bench" ] || { echo "usage: $0 <path of bench_window> [rounds]" >&2; exit 2; }
for tool in Xvfb dbus-run-session $py /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing (bench/README.md)" >&2; exit 2; }
done
$py -c 'import dbus, gi' 2>/dev/null || { echo "python3-dbus and python3-gi are missing" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/bench_a11y.XXXXXX") || { echo "cannot make a temporary folder" >&2; exit 1; }
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
n=0
until grep -q '[0-9]' "$work/display" 2>/dev/null; do
    n=$((n + 1))
    [ $n -lt 150 ] || { echo "Xvfb gave no display" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=":$(tr -dc '0-9' <"$work/display")"
export DISPLAY
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

dbus-run-session -- sh "$0" --inside "$bench" "$rounds" "$work"
status=$?
for run in off on; do
    echo "--- bridge $run"
    cat "$work/$run.txt"
done
[ $status -eq 0 ] || { echo "a run failed" >&2; exit 1; }

wall() { sed -n 's/^window job (phases 1-3), wall clock without the pauses, median: \([0-9.]*\) s$/\1/p' "$work/$1.txt"; }
events() { $py -c 'import json,sys; print(json.load(open(sys.argv[1]))["total"])' "$work/$1.json"; }
kinds() { $py -c 'import json,sys; d=json.load(open(sys.argv[1])); print(", ".join("%s %d" % kv for kv in sorted(d["events"].items())) or "none"); print("queries:", d["queries"])' "$work/$1.json"; }
off=$(wall off)
on=$(wall on)
echo
echo "=== accessibility bridge, $rounds rounds of 32767 files each"
echo "Display Files + Preview + Begin, wall clock (median): bridge off $off s, bridge on $on s"
awk -v on="$on" -v off="$off" 'BEGIN { r = on / off; printf "ratio on/off: %.2f (goal: at most 1.5)%s\n", r, r <= 1.5 ? "" : "  MISSED" }'
for run in off on; do
    total=$(events $run)
    echo "listener, bridge $run: $total events in $rounds rounds, $((total / rounds)) per job (goal: a few hundred at most)"
    kinds $run | sed 's/^/    /'
done
