#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Wayland test program (tst_wayland) inside a headless weston of its own: a private
# runtime folder (mode 0700, as Wayland clients require, root included), its own socket, its
# own XDG folders. Skipped (exit 77) only where weston is missing or cannot start at all.
#
# Usage: smoke_wayland.sh <path of the Wayland test program>

set -u

test_program=${1:-}
skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*"
    exit 1
}

command -v weston >/dev/null 2>&1 || skip "weston is not installed (scripts/setup.sh installs it)"
[ -x "$test_program" ] || fail "no test program at '$test_program'"

work=$(mktemp -d "${TMPDIR:-/tmp}/tamecase-wayland.XXXXXX") || fail "no temporary folder"
chmod 700 "$work"
weston_pid=
cleanup() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null
        wait "$weston_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

now() { date +%s; }

runtime="$work/runtime"
mkdir -m 700 "$runtime" "$work/home" "$work/config" "$work/data"
socket="tamecase-test-$$"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET

# Newer weston names the backend "headless", older releases "headless-backend.so".
for backend in headless headless-backend.so; do
    XDG_RUNTIME_DIR="$runtime" weston --backend="$backend" --socket="$socket" --idle-time=0 \
        >"$work/weston.log" 2>&1 &
    weston_pid=$!
    deadline=$(($(now) + 20))
    while [ ! -S "$runtime/$socket" ] && kill -0 "$weston_pid" 2>/dev/null && [ "$(now)" -lt "$deadline" ]; do
        sleep 0.1
    done
    [ -S "$runtime/$socket" ] && break
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
    weston_pid=
    echo "weston --backend=$backend did not start: $(tail -n 2 "$work/weston.log")"
done
[ -n "$weston_pid" ] || skip "weston cannot start here"

env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" LC_ALL=C.UTF-8 \
    "$test_program"
status=$?
[ $status -eq 0 ] || { echo "--- weston output"; tail -n 20 "$work/weston.log"; }
exit $status
