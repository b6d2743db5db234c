// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/JobDriver.h"
#include "job/JobList.h"

class FileSystem;
class JobView;
class Messenger;
class Options;
class SettingsStore;

// One rename job with no window: its rows (JobList), its state besides the rows (JobState)
// and the driver of its two presses (JobDriver), which works on those two. The job window
// and tamecase-cli each build one; a window shows a model over list() and forwards its
// presses to driver().
//
// The opening state: isPreview set, the counters 0, undoEnabled from options.allowUndo
// (read here, once). The services and the view must outlive the job.
class Job {
public:
    Job(Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger, JobView& view);
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    JobList& list() { return m_list; }
    const JobList& list() const { return m_list; }
    JobState& state() { return m_state; }
    const JobState& state() const { return m_state; }
    JobDriver& driver() { return m_driver; }
    const JobDriver& driver() const { return m_driver; }

private:
    JobList m_list;
    JobState m_state;
    JobDriver m_driver; // holds references to the two above
};
