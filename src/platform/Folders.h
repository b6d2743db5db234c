// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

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

// programFile() for a program in programFolder (ending with "/").
QString findProgramFile(const QString& programFolder, const QString& name);

}
