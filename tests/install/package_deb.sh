#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with cpack and checks it as a distribution would: lintian shows no
# error and no warning; the metainfo, the desktop entry and the man pages it installs pass
# appstreamcli validate --no-net, desktop-file-validate and man --warnings; its programs are
# stripped and hardened and start from the unpacked package. Prints the package's sizes.
# package_deb.sh <build folder> <scratch folder>; exits 77 where a checking tool is missing.
build=$1
scratch=$2
for tool in cpack dpkg-deb lintian appstreamcli desktop-file-validate man readelf; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: package not checked"; exit 77; }
done
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log"; fail "cpack failed"; exit 1; }
deb=$(ls "$scratch"/tamecase_*.deb)
[ -f "$deb" ] || { fail "cpack made no tamecase_*.deb"; exit 1; }
version=$(dpkg-deb -f "$deb" Version)
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
dpkg-deb -f "$deb" Depends Recommends
dpkg-deb -f "$deb" Recommends | grep -qw xdg-utils || fail "xdg-utils (Help, View Log) is not recommended"

# lintian: its informational tags are shown, an error or a warning fails.
lintian --display-info --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1
cat "$scratch/lintian.log"
grep -E '^[EW]: ' "$scratch/lintian.log" >/dev/null && fail "lintian reports errors or warnings"

root="$scratch/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb cannot unpack $deb"
share="$root/usr/share"
for f in "$share"/metainfo/*.xml; do
    appstreamcli validate --no-net --explain "$f" || fail "appstreamcli validate: $f"
done
for f in "$share"/applications/*.desktop; do
    out=$(desktop-file-validate "$f" 2>&1)
    [ -z "$out" ] || fail "desktop-file-validate $f: $out"
    # The folder commands are the way in from a file manager: the program is no folder opener.
    grep -q '^MimeType=' "$f" && fail "$f makes the program a handler of a file type"
    grep -qx 'StartupWMClass=Tamecase' "$f" || fail "$f does not name the window class"
done
for f in "$share"/man/man1/*.1.gz; do
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$f" 2>&1 >/dev/null)
    [ -z "$out" ] || fail "man --warnings $f: $out"
done
zcat "$share/doc/tamecase/changelog.Debian.gz" | head -1 | grep -qF "tamecase ($version)" \
    || fail "the changelog's latest entry is not version $version"

# The programs: stripped; in a release build hardened: PIE, full RELRO, stack protector, and
# compiled with the fortify, stack protector and stack clash flags. (Whether a libc call
# becomes a checked one depends on the compiler knowing its buffer's size, which it seldom
# does in this code, so the flags are read from the compile commands.)
hardened=1
grep -qE '^CMAKE_BUILD_TYPE:[A-Z]+=Debug$' "$build/CMakeCache.txt" && hardened=0
for f in "$root"/usr/bin/*; do
    readelf -SW "$f" | grep -q '\.debug_info' && fail "$f is not stripped"
    [ $hardened = 1 ] || continue
    readelf -hW "$f" | grep -q 'Type: *DYN' || fail "$f is no position-independent executable"
    readelf -lW "$f" | grep -q 'GNU_RELRO' || fail "$f has no RELRO segment"
    readelf -dW "$f" | grep -qE 'BIND_NOW|FLAGS.*NOW' || fail "$f is not bound at start (-z now)"
    readelf --dyn-syms -W "$f" | grep -q '__stack_chk_fail' || fail "$f has no stack protector"
done
if [ $hardened = 1 ]; then
    for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection; do
        unhardened=$(grep '"command"' "$build/compile_commands.json" | grep -cv -- "$flag")
        [ "$unhardened" = 0 ] || fail "$unhardened sources compiled without $flag"
    done
fi
"$root/usr/bin/tamecase-cli" --version | grep -qF "tamecase-cli " || fail "unpacked tamecase-cli --version"

# As root, the package would install here (dependencies present, no file of another package).
if [ "$(id -u)" -eq 0 ]; then
    dpkg --dry-run -i "$deb" || fail "dpkg --dry-run -i $deb"
fi
exit $failed
