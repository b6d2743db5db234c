// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalHandler.h"

#include <QApplication>
#include <QWidget>

// Polling every 5 ms starts at once; the timer is a member, so destroying the handler stops it.
ModalHandler::ModalHandler(std::function<void(QWidget*)> handle)
    : m_handle(std::move(handle))
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalHandler::check);
    m_timer.start();
}

void ModalHandler::check()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // QPointers become null when their widget is deleted, so a new dialog created at a reused
    // address is not taken for one already seen.
    for (const QPointer<QWidget>& seen : m_seen)
        if (seen == modal)
            return;
    m_seen.emplace_back(modal);
    ++m_count;
    m_handle(modal);
}
