#pragma once

#include "platform/Error.h"

#include <QString>

class FileSystem;
class JobList;
class Options;

// The command line's own listing and details, until the job window's gatherer is shared.
// TODO(gatherer): replace gatherRows() and readRowDetails() with the shared gatherer and
// UpdateView once they are in the core library; the behaviour below is theirs.
namespace CliGather {

// Appends one row per entry of folder (ending with "/") to list, in listing order.
// chksubdir 0: the plain listing of folder by pattern: normal entries, hidden ones with
// Check2, folders with chkDirs, never system entries.
// chksubdir 1: the recursive listing: every entry of every folder, depth first, a folder's
// own entries before its sub-folders', sub-folders visited last-found first, folders whose
// name begins with "." never entered, links never followed.
// Returns the error of listing folder itself (sub-folders that cannot be listed are
// skipped); stops at JobList::MaxRows rows and sets truncated.
Error gatherRows(FileSystem& fs, const QString& folder, const QString& pattern, const Options& options,
    JobList& list, bool& truncated);

// Fills "Last Modified", "Attributes" and "Size" of every row; "NA" in all three when the
// entry cannot be read, and the remark "ERR: Illegal/Reserved Filename" for error 52.
void readRowDetails(FileSystem& fs, JobList& list);

}
