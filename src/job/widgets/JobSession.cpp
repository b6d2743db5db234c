// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/widgets/JobSession.h"

#include "job/widgets/JobWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QThread>

JobSession::JobSession(
    JobWindow& window, Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger)
    : QObject(&window)
    , m_window(window)
    , m_job(options, store, fs, messenger, window)
{
    m_window.showList(m_job.list());
    JobDriver& driver = m_job.driver();
    JobDriver::Hooks& h = driver.hooks();
    h.pauseBeforeWeed = [this] { pause(); };
    h.setBusyPointer = [this](bool busy) {
        if (busy)
            m_window.setCursor(Qt::WaitCursor);
        else
            m_window.unsetCursor();
    };
    h.buttonsChanged = [this] { updateButtons(); };
    m_window.setJobButtonHandler([&driver] { driver.press(); });
    m_window.setCloseHandler([&driver] { return driver.close(); });
    updateButtons();
}

void JobSession::updateButtons()
{
    const JobDriver& driver = m_job.driver();
    QPushButton* job = m_window.jobButton();
    QPushButton* close = m_window.closeButton();
    job->setText(driver.jobButtonCaption());
    job->setEnabled(driver.jobButtonEnabled());
    close->setText(driver.closeButtonCaption());
    close->setEnabled(driver.closeButtonEnabled());
    const bool closeIsDefault = driver.closeButtonIsDefault();
    close->setDefault(closeIsDefault);
    job->setDefault(!closeIsDefault);
    if (closeIsDefault && m_window.isVisible())
        close->setFocus();
}

void JobSession::pause()
{
    // The window keeps painting during the pause, but takes no input.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < m_weedPauseMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }
}
