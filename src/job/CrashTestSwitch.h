// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <csignal>

// For tests of crash safety only: a pass that renames (the renaming pass, an undo) kills its
// own process once it has done as many renames as the environment variable
// TAMECASE_TEST_KILL_AFTER says (0: before the first). Unset, it never fires.
class CrashTestSwitch {
public:
    CrashTestSwitch()
    {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("TAMECASE_TEST_KILL_AFTER", &ok);
        m_limit = ok && n >= 0 ? n : -1;
        check();
    }

    // One more rename is done.
    void renamed()
    {
        ++m_done;
        check();
    }

private:
    void check() const
    {
        if (m_done == m_limit)
            std::raise(SIGKILL);
    }

    int m_limit = -1;
    int m_done = 0;
};
