// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The shell completions of tamecase-cli, written from the flags --help lists, so that the two
// always agree. Each offers the flags after a "-", the choices of a flag whose value is one of
// a list, nothing for another value, and folders for the folder argument.
namespace CliCompletions {

QString bash(); // for share/bash-completion/completions/tamecase-cli
QString zsh(); // for share/zsh/vendor-completions/_tamecase-cli
QString fish(); // for share/fish/vendor_completions.d/tamecase-cli.fish

}
