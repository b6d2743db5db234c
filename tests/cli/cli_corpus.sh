#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs tamecase-cli on a fixed set of command lines and prints, for each, the command line, its
# exit status, its standard output and its standard error. Every run works in a scratch folder
# of its own making, with its own settings and data folders; the scratch folder's path is
# printed as @SCRATCH@, elapsed times as @SECONDS@ and the version as @VERSION@, so that two
# builds can be compared byte for byte. With a third argument, the output is compared with that
# file instead of printed, and the differences are shown.
# cli_corpus.sh <tamecase-cli> <scratch folder> [expected output]
cli=$1
scratch=$2
expected=$3
[ -x "$cli" ] && [ -n "$scratch" ] || {
    echo "usage: cli_corpus.sh <tamecase-cli> <scratch folder> [expected output]" >&2
    exit 2
}
if [ -n "$expected" ]; then
    got=$(mktemp) || exit 2
    bash "$0" "$cli" "$scratch" >"$got"
    diff -u "$expected" "$got"
    status=$?
    rm -f "$got"
    exit $status
fi
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
scratch=$(cd "$scratch" && pwd -P)
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" LC_ALL=C.UTF-8 TZ=UTC
unset TAMECASE_TEST_KILL_AFTER

# A small tree: names for the case and cleanup rules, a hidden file, sub-folders, a numbered
# series and files without an extension.
fresh() {
    rm -rf "$scratch/tree" && mkdir -p "$scratch/tree/Sub Folder/deeper" "$scratch/tree/other dir" || exit 2
    cd "$scratch/tree" || exit 2
    touch "hello world.TXT" "ALL CAPS NAME.Doc" "08Helpme2.txt" "letter      to     mom.rtf" \
        "  leading.txt" "This_is_cool.doc" ".hidden file.txt" "noext" "Song (1).mp3" "a-b_c d.JPG" \
        "Sub Folder/inner FILE.txt" "Sub Folder/deeper/Deep one.TXT" "other dir/x.y.z" \
        "tab	name.txt"
    cd "$scratch" || exit 2
}

normalise() {
    sed -e "s#$scratch#@SCRATCH@#g" -e 's/[0-9][0-9.]* seconds/@SECONDS@ seconds/g' \
        -e 's/^tamecase-cli [0-9][0-9.]*$/tamecase-cli @VERSION@/'
}

# run [fresh] ARGS...: runs the command line in the scratch folder and prints what it gave.
run() {
    local renew=0
    [ "$1" = fresh ] && { renew=1; shift; }
    [ $renew = 1 ] && fresh
    cd "$scratch" || exit 2
    printf '### tamecase-cli'
    printf ' [%s]' "$@"
    printf '\n'
    "$cli" "$@" >"$scratch/out" 2>"$scratch/err"
    echo "exit $?"
    echo "--- stdout"
    normalise <"$scratch/out"
    echo "--- stderr"
    normalise <"$scratch/err"
}

fresh
# Help, version and usage errors.
run --help
run -help
run --version
run
run tree tree
run --undo tree
run --bogus tree
run -hidden tree
run --r tree
run --hidden=yes tree
run tree --case
run -
run --
run -- tree
run nowhere
run tree/noext
run --pattern "" tree
run --pattern "   " tree
# Every output form, with and without rows.
run tree
run --format text tree
run --format tsv tree
run --format json tree
run --format=json tree
run --format xml tree
run --format "" tree
run --format JSON tree
run --pattern "*.zzz" tree
run --pattern "*.zzz" --format json tree
run --pattern "*.zzz" --format tsv tree
run --pattern "*.txt" tree
# Listing flags.
run -r tree
run --recursive --format tsv tree
run --hidden tree
run --dirs tree
run --dirs -r tree
run --dirs --hidden --format json tree
# Choices.
for c in each first upper lower keep; do run --case $c tree; done
run --case Upper tree
run --case none tree
for e in lower upper keep; do run --ext $e tree; done
run --ext mixed tree
# Flags without a value.
run --no-cap-after tree
run --cap-after "_-" tree
run --cap-after "" tree
run --no-digits tree
run --extra-spaces tree
run --lead-spaces tree
run --keep-illegal-names tree
run --no-undo tree
run --no-log tree
# Counts, numbers and texts.
run --strip-lead 2 tree
run --strip-lead -1 tree
run --strip-lead +2 tree
run --strip-lead x tree
run --strip-trail 3 tree
run --strip-trail " 3" tree
run --prefix "pre " tree
run --prefix "%f-" tree
run --suffix "_s" tree
run --illegal _ tree
run --illegal "" tree
run --illegal ab tree
run --illegal "*" tree
run --serial tree
run --serial --start 10 --step 5 tree
run --serial --start x tree
run --serial --step "" tree
run --serial --width exact tree
run --serial --width 3 tree
run --serial --width 12 tree
run --serial --width 0 tree
run --serial --width wide tree
run --serial --restart -r tree
run --serial --no-suggest --prefix "Pic " tree
run --serial --scope 0 tree
run --serial --scope 5 tree
run --serial --scope 6 tree
run --serial --scope -1 tree
# Replace list.
run --replace "_= " tree
run --replace "_= " --replace "-=(Space)" tree
run --replace "=x" tree
run --replace "nothing" tree
run --replace-defaults tree
run --replace-defaults --replace "o=0" tree
run --regex --replace '^(.+?) (.+)$=\2 \1' tree
run --regex --replace '(?<\=a)-=+' tree
run --regex --replace '([=x' tree
run --regex tree
# MP3 and photos.
run --mp3 tree
run --mp3 --id3v2 --mp3-format "3=%t!" tree
run --audio tree
run --mp3-format 4=x tree
run --mp3-format x tree
run --mp3-format =x tree
run --photo "%Y %c" tree
run --photo "" tree
run --photo " " tree
# A flag at the end without its value, and flags given twice.
run tree --prefix
run --case upper --case lower tree
run --format json --format tsv tree
# Renaming and undo.
run fresh --apply tree
run --apply tree
run --undo
run --undo
run fresh --apply --case upper -r --format tsv tree
run --undo
run fresh --apply --no-undo --case lower tree
run --undo
run fresh --apply --dirs --case upper --format json tree
run --undo
run --discard-undo --apply tree
run fresh --apply --serial --prefix "N " tree
run --undo --format json
