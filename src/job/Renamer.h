// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

#include <QString>

#include <functional>

class FileSystem;
class FolderRenames;
class JobList;
class JobView;
class Messenger;
class Options;
struct JobItem;
struct JobState;

// The renaming pass (renameRows) and the reporting of a failed row, shared with the preview
// pass. The only place where the program renames files; it uses FileSystem::rename alone, so
// a target that exists is never replaced.
class Renamer {
public:
    Renamer(const Options& options, FileSystem& fs, Messenger& messenger, JobView& view, JobList& list,
        JobState& state);

    // Called with false before a box that asks the user to act, and with true when the pass
    // goes on after it. May be empty.
    void setBusyPointerHook(std::function<void(bool)> hook) { m_busyPointer = std::move(hook); }

    // How many times a rename that fails for lack of memory is tried again after the user's
    // OK; -1 (the default) without limit. Past the limit the row fails with "Unknown Error".
    // For runs where nobody can free memory (the command line).
    void setMemoryRetryLimit(int limit) { m_memoryRetryLimit = limit; }

    // Renames every row, in list order and whatever its selection, from "Original Filename" to
    // "New Filename" inside its "Path"; a name refusesName() refuses is a bad file name. A failed row keeps
    // its old name on disk, gets its remark, its old name back as "New Filename" and the status mark Problem;
    // the pass goes on. An empty list only shows "All files are already in the required format." / "No action
    // required".
    void renameRows();

    // Reports the failure held in state.pendingRemark for row: the per-file message unless
    // silentMode is 1, then the remark into "Remarks" (pendingRemark emptied), the old name
    // into "New Filename", and the status mark Problem.
    void reportFailure(JobItem& row);

    // Whether renaming oldName to newName would hide a visible entry: the new name starts with
    // a dot, or its stem (the part before its last dot) is empty or only dots and spaces, while
    // the old name does not start with a dot. The pass refuses such a name with error 52.
    static bool hidesEntry(const QString& oldName, const QString& newName);

    // Whether newName holds a control character (Characters::isControl) that oldName does not:
    // one typed by hand, say. An entry whose name already holds one keeps it through a rename.
    static bool bringsControl(const QString& oldName, const QString& newName);

    // Whether the pass refuses renaming oldName to newName with error 52: hidesEntry or
    // bringsControl.
    static bool refusesName(const QString& oldName, const QString& newName);

    // The remark of a numbered error; "" for numbers without one (31001 and unknown numbers).
    static QString remarkFor(int number);

    // "The following error has just been encountered while trying to rename '...'" ...
    static QString failureMessage(const QString& originalName, const QString& remark);

    // The text of the "Error Trapped !" box for an error without a remark of its own.
    static QString errorTrappedText(const Error& error);

    static QString emptyListMessage();
    static QString outOfMemoryText();

private:
    // One row: the rename with its retries. Leaves the remark in state.pendingRemark.
    void renameRow(const JobItem& row, FolderRenames& renames);
    void busy(bool on);

    const Options& m_options;
    FileSystem& m_fs;
    Messenger& m_messenger;
    JobView& m_view;
    JobList& m_list;
    JobState& m_state;
    std::function<void(bool)> m_busyPointer;
    int m_memoryRetryLimit = -1;
};
