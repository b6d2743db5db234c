// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

// Handles modal windows while the code under test shows them: each new active modal widget
// is passed once to handle, which must close it (accept, reject or click a button). The check
// runs from the modal window's own event loop, so no test waits for a fixed time. Create it
// before the call that opens the windows; it stops watching when destroyed.
class ModalHandler : public QObject {
public:
    explicit ModalHandler(std::function<void(QWidget*)> handle);

    int handled() const { return m_count; }

private:
    void check();

    std::function<void(QWidget*)> m_handle;
    std::vector<QPointer<QWidget>> m_seen;
    QTimer m_timer;
    int m_count = 0;
};
