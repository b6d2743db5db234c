// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/Job.h"

#include "settings/Options.h"

// m_list and m_state are declared before m_driver, so both exist when the driver stores references
// to them.
Job::Job(Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger, JobView& view)
    : m_driver(options, store, fs, messenger, view, m_list, m_state)
{
    m_state.undoEnabled = options.allowUndo();
}
