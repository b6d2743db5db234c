// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

struct CliArguments;
class FileSystem;
class JobView;
class Messenger;

// One run of tamecase-cli after its arguments were read (neither --help nor --version): an
// undo, or a job that lists the folder, previews and, with --apply, renames; the records go to
// out, the result and the summary to err. Returns the exit status. The view sees the job's
// progress as a job window would (the command line passes one that shows nothing).
int runCliJob(
    CliArguments& args, FileSystem& fs, Messenger& messenger, JobView& view, std::FILE* out, std::FILE* err);
