// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class OptionsDialogLogic;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;

// The options dialog "Advanced Options": four pages ("General", "Simple", "Advanced",
// "Logging"), the advanced page with four sub-pages, "&Done" and "Restore &Defaults".
//
// It only shows the Options record and forwards to OptionsDialogLogic: every control shows its
// field and sets it when edited, and a field changed by code (Restore Defaults, the toolbar)
// shows in its control. Each option control takes its objectName, caption and tool tip from its
// row of the option table (settings/OptionTable.h). The logic and its Options must outlive the
// window. The window is hidden between uses, never deleted during a
// run; Esc presses "&Done", which is also the only way out.
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    // parent: the main window, whose icon the dialog takes.
    explicit OptionsDialog(OptionsDialogLogic& logic, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // Opens the dialog: runs the show step, then shows it modally and returns when "&Done"
    // hides it. When it cannot be shown modally (it is shown already), it is brought to the
    // front modeless and this returns at once.
    void present();

    // The visible main page (0 "General" ... 3 "Logging") and advanced sub-page (0 ... 3).
    int currentPage() const { return m_currentPage; }
    int currentAdvancedPage() const { return m_currentAdvancedPage; }

    // The pages, for pictures of the dialog: main page i, and sub-page i of "Advanced".
    QTabWidget* tabStrip() const { return m_tabStrip; }
    QTabWidget* advancedTabStrip() const { return m_advancedTabs; }

    // Esc: "&Done".
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* buildGeneral();
    QGroupBox* buildSimple();
    QGroupBox* buildAdvanced();
    QGroupBox* buildAdvancedGeneral();
    QGroupBox* buildMp3();
    QGroupBox* buildPhoto();
    QGroupBox* buildSerial();
    QGroupBox* buildLogging();
    void refreshEnabled();
    void showCaps();
    void showReplaceList();
    void pressDone();

    OptionsDialogLogic& m_logic;
    int m_currentPage = 0;
    int m_currentAdvancedPage = 0;

    QTabWidget* m_tabStrip = nullptr; // TabStrip1
    QTabWidget* m_advancedTabs = nullptr;
    QLabel* m_advancedLabel = nullptr;
    QPushButton* m_doneButton = nullptr; // "&Done"
    QWidget* m_renameFolders = nullptr;
    QComboBox* m_capsList = nullptr;
    QLineEdit* m_illegalReplacement = nullptr;
    QComboBox* m_replaceEntry = nullptr;
    QTreeWidget* m_replaceView = nullptr;
    QWidget* m_replaceRegex = nullptr;
    QLabel* m_replaceEntryError = nullptr; // why the last entry was refused
    QGroupBox* m_mp3Frame = nullptr;
    QList<QWidget*> m_mp3Formats;
    QGroupBox* m_photoFrame = nullptr; // the anchors and the template
    QList<QWidget*> m_serialExtras; // field, autoSuggest, restartSerialPerFolder
    QList<QWidget*> m_logStyle; // the logStyle buttons, logSizeLimit, "kb", logRunLimit, "operations"
    QLabel* m_logSizeLabel = nullptr;
    QLabel* m_fcountLabel = nullptr;
};
