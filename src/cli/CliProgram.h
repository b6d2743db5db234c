// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class FileSystem;

// The whole of tamecase-cli on the file system fs, once its application object exists:
// arguments (those after the program name) are read, then --help or --version is printed or
// the job runs, with messages on standard error. Returns the exit status.
int runCli(const QStringList& arguments, FileSystem& fs);
