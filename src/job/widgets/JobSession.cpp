// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/widgets/JobSession.h"

#include "job/widgets/JobWindow.h"

#include "job/JobListModel.h"
#include "job/JobOrder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QThread>

#include <optional>

JobSession::JobSession(
    JobWindow& window, Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger)
    : QObject(&window)
    , m_window(window)
    , m_job(options, store, fs, messenger, window)
{
    m_window.showList(m_job.list());
    // The lambdas capture this and driver by reference. Both live in this session, a child of the
    // window, so they last as long as the window's handlers.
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
    connect(&m_window, &JobWindow::columnClicked, this, &JobSession::orderByColumn);
    connect(&m_window, &JobWindow::moveSelectedRequested, this,
        [this](int step) { moveByHand(JobOrder::moveSelected(m_job.list(), step)); });
    connect(&m_window, &JobWindow::moveRowsRequested, this, [this](const std::vector<int>& rows, int before) {
        moveByHand(JobOrder::moveRows(m_job.list(), rows, before));
    });
    // Gives the buttons their first captions and states before any hook fires.
    updateButtons();
}

void JobSession::orderByColumn(int column)
{
    const std::optional<FileOrder> order = JobOrder::ofColumn(column);
    JobListModel& model = m_window.model();
    // Clicks on columns without an order, or while rows cannot be rearranged, change nothing.
    if (!order || !m_job.driver().canRearrange())
        return;
    // A second click on the same column reverses its order.
    const bool reverse = model.sortedColumn() == column && model.sortedOrder() == Qt::AscendingOrder;
    // The model's sort state changes only when the driver actually reordered.
    if (m_job.driver().orderRows(*order, reverse))
        model.setSortedBy(column, reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void JobSession::moveByHand(const std::vector<int>& from)
{
    // A column index of -1 tells the model the list follows no column, which removes the header's
    // indicator.
    if (m_job.driver().rearrange(from))
        m_window.model().setSortedBy(-1);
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
    m_window.setRowsMovable(driver.canRearrange());
    const bool closeIsDefault = driver.closeButtonIsDefault();
    // Exactly one of the two buttons is the default at any time.
    close->setDefault(closeIsDefault);
    job->setDefault(!closeIsDefault);
    // Focus is set only on a shown window.
    if (closeIsDefault && m_window.isVisible())
        close->setFocus();
}

void JobSession::pause()
{
    // The window keeps painting during the pause, but takes no input.
    QElapsedTimer timer;
    timer.start();
    // Each turn handles pending non-input events for at most 20 ms, then sleeps 10 ms. A pause of
    // 0 ms or less returns at once.
    while (timer.elapsed() < m_weedPauseMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }
}
