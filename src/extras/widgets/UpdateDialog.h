// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QUrl>

class Messenger;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class UpdateChecker;
struct UpdateOutcome;

// The update window "Auto Update": the program's version, the latest one, what is new and the
// download note, "&Connect!" (the default) and "Clos&e" (Esc), and a status panel. Modeless,
// fixed in size, centred on its owner, whose icon it shows. It forwards "&Connect!" to its
// UpdateChecker and shows what the check reports; the window stays usable while a check runs,
// with "&Connect!" disabled. Closing it ends a running check.
class UpdateDialog : public QDialog { // design: frmUpdate
    Q_OBJECT

public:
    // Takes ownership of checker. downloadPage is named in the download note.
    UpdateDialog(
        Messenger& messenger, UpdateChecker* checker, const QUrl& downloadPage, QWidget* parent = nullptr);

    UpdateChecker& checker() const { return *m_checker; }

    static QString downloadNote(const QUrl& downloadPage); // "Download The Latest Version From" LF CR page
    static QString connectTip(); // "Click 'Connect!' to update"

private:
    // The steps of the constructor, in the order in which they run (which is the Tab order).
    void setUpWindow();
    QLabel* buildHeading();
    QGridLayout* buildVersions(); // the two version lines
    void buildWhatsNew();
    void buildDownloadNote(const QUrl& downloadPage);
    QHBoxLayout* buildButtons();
    QStatusBar* buildStatusBar();
    void layOut(QLabel* heading, QGridLayout* versions, QHBoxLayout* buttons, QStatusBar* status);

    void connectPressed();
    void checked(const UpdateOutcome& outcome);

    Messenger& m_messenger;
    UpdateChecker* m_checker;
    QLabel* m_latestVersionLabel = nullptr; // design: Label4
    QLabel* m_downloadNote = nullptr; // design: Label6
    QGroupBox* m_whatsNewFrame = nullptr; // design: Frame1
    QPlainTextEdit* m_whatsnew = nullptr;
    QPushButton* m_connectButton = nullptr; // design: Command2
    QLabel* m_status = nullptr; // design: StatusPanel
};
