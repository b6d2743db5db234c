#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The generated completions of tamecase-cli parse in their shells, and the bash one offers the
# flags after a dash, the choices of a flag with a list, nothing for another value and folders
# for the folder argument. completions.sh <folder of the generated files> <scratch folder>
dir=$1
scratch=$2
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

bash -n "$dir/tamecase-cli" || fail "bash cannot read $dir/tamecase-cli"
# shellcheck source=/dev/null
. "$dir/tamecase-cli"
offered() { # the words bash offers for the command line "$@", the last word being completed
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _tamecase_cli
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
expect() { # expected offer, then the command line
    local want=$1
    shift
    local got
    got=$(offered "$@")
    [ "$got" = "$want" ] || fail "for '$*' bash offers '$got', not '$want'"
}
rm -rf "$scratch" && mkdir -p "$scratch/sub one" "$scratch/sub two" && touch "$scratch/sub file"
cd "$scratch" || exit 1
expect "--format " tamecase-cli --form
expect "-r " tamecase-cli -r
expect "--no-cap-after --no-digits --no-log --no-suggest --no-undo " tamecase-cli --no-
expect "json text tsv " tamecase-cli --apply --format ""
expect "keep lower upper " tamecase-cli --ext ""
expect "listed modified natural size taken " tamecase-cli --order ""
expect "--reverse " tamecase-cli --rev
expect "" tamecase-cli --pattern ""
# A folder name with a space is one offer.
expect "sub one sub two " tamecase-cli --apply "sub"

if command -v zsh >/dev/null; then
    zsh -n "$dir/_tamecase-cli" || fail "zsh cannot read $dir/_tamecase-cli"
fi
if command -v fish >/dev/null; then
    fish -n "$dir/tamecase-cli.fish" || fail "fish cannot read $dir/tamecase-cli.fish"
fi
exit $failed
