// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <sys/types.h>

// Where the program's files live.
namespace Folders {

// The folder of the running executable, ending with "/".
QString programFolder();

// The user's data folder for files the program writes ("backup.dat", "Tamecase.log",
// "update.txt"): $XDG_DATA_HOME/Tamecase/, ending with "/". Created when missing.
QString dataFolder();

// The path of a read-only program file ("TIPOFDAY.TXT", the help file): looked up in the
// program folder, then in ../share/tamecase/ beside it. Returns the first place when found in
// neither. When the environment variable TAMECASE_SHARE_DIR is set and not empty, it names the
// one folder these files are taken from instead (tests, packagers), found there or not.
QString programFile(const QString& name);

// Where this user's running programs find each other, ending with "/": $XDG_RUNTIME_DIR when
// it is set and names a folder; else "tamecase-runtime-" and the user id in the temporary
// folder, made when missing and used only when makePrivateFolder() accepts it. Empty (with a
// warning on the diagnostic output) when there is no such folder to trust.
QString runtimeFolder();

// Makes folder (mode 0700) when it is missing, and returns whether it is private to owner: a
// real folder, not a symbolic link, owned by owner, with mode exactly 0700. A folder that was
// there already is taken as found, never repaired: others may have put entries in it. why
// receives what is wrong.
bool makePrivateFolder(const QString& folder, uid_t owner, QString& why);

// programFile() for a program in programFolder (ending with "/").
QString findProgramFile(const QString& programFolder, const QString& name);

}
