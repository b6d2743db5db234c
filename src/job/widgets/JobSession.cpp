#include "job/widgets/JobSession.h"

#include "job/widgets/JobSummaryDialog.h"
#include "job/widgets/JobWindow.h"
#include "rules/widgets/SuggestionDialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QThread>

JobSession::JobSession(
    JobWindow& form, Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger)
    : QObject(&form)
    , m_form(form)
    , m_driver(options, store, fs, messenger, form, form.list(), form.state())
{
    JobDriver::Hooks& h = m_driver.hooks();
    h.pauseBeforeWeed = [this] { pause(); };
    h.setBusyPointer = [this](bool busy) {
        if (busy)
            m_form.setCursor(Qt::WaitCursor);
        else
            m_form.unsetCursor();
    };
    h.showSuggestions = [this](SuggestionList& list) { SuggestionDialog::ask(list, &m_form); };
    h.showDone = [this](const JobSummary& summary) { showJobSummary(summary, &m_form); };
    h.buttonsChanged = [this] { updateButtons(); };
    m_form.setJobButtonHandler([this] { m_driver.press(); });
    m_form.setCloseHandler([this] { return m_driver.close(); });
    updateButtons();
}

void JobSession::updateButtons()
{
    QPushButton* job = m_form.jobButton();
    QPushButton* close = m_form.closeButton();
    job->setText(m_driver.jobButtonCaption());
    job->setEnabled(m_driver.jobButtonEnabled());
    close->setText(m_driver.closeButtonCaption());
    close->setEnabled(m_driver.closeButtonEnabled());
    const bool closeIsDefault = m_driver.closeButtonIsDefault();
    close->setDefault(closeIsDefault);
    job->setDefault(!closeIsDefault);
    if (closeIsDefault && m_form.isVisible())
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
