/*
 * Opens the job window, or reuses it, and fills it with the current folder's files. openWindow
 * returns the visible Form2 if there is one. Otherwise it builds a new window that deletes itself
 * when closed, runs m_refreshMainLists on close, and passes through m_windowOpened before it is
 * shown. m_window is a QPointer, so it becomes null once the window is deleted, and window() and
 * the destructor see it as gone.
 */
#include "app/widgets/JobWindowController.h"

#include "job/Gatherer.h"
#include "job/widgets/Form2.h"
#include "settings/Options.h"

#include <QPushButton>

JobWindowController::JobWindowController(Options& options, FileSystem& fs, Messenger& messenger)
    : m_options(options)
    , m_fs(fs)
    , m_messenger(messenger)
{
}

JobWindowController::~JobWindowController()
{
    // Deleting a null pointer does nothing, so a window that already closed and deleted itself is
    // not deleted a second time.
    delete m_window.data();
}

Form2* JobWindowController::window() const
{
    // A window that still exists but is not visible counts as no window.
    return m_window && m_window->isVisible() ? m_window.data() : nullptr;
}

Form2* JobWindowController::openWindow()
{
    if (Form2* open = window()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    // A closed window is on its way out (deleted on close); its job is discarded.
    auto* form = new Form2(m_options, m_icon);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setCloseHandler([this] {
        if (m_refreshMainLists)
            m_refreshMainLists();
    });
    m_window = form;
    if (m_windowOpened)
        m_windowOpened(*form);
    form->showMaximized();
    return form;
}

void JobWindowController::displayFiles(const QString& currentFolder, const QString& pattern)
{
    Form2* form = openWindow();
    Gatherer gatherer(m_options, m_fs, m_messenger, *form, form->list());
    gatherer.displayFiles(currentFolder, pattern, m_locale);
    // m_window is checked again before form is used after gathering: if the window was deleted in
    // the meantime, the QPointer is null and the focus step is skipped.
    if (m_options.chksubdir != 1 && m_window)
        form->jobButton()->setFocus();
}
