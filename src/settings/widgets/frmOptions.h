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
// "Logging"), the advanced page with three sub-pages, "&Done" and "Restore &Defaults".
//
// It only shows the Options record and forwards to OptionsDialogLogic: every control shows its
// field and sets it when edited, and a field changed by code (Restore Defaults, the toolbar)
// shows in its control. Controls are named after their fields (objectName). The logic and its
// Options must outlive the window. The window is hidden between uses, never deleted during a
// run; Esc presses "&Done", which is also the only way out.
class frmOptions : public QDialog {
    Q_OBJECT

public:
    // parent: the main window, whose icon the dialog takes.
    explicit frmOptions(OptionsDialogLogic& logic, QWidget* parent = nullptr);
    ~frmOptions() override;

    // Opens the dialog: runs the show step, then shows it modally and returns when "&Done"
    // hides it. When it cannot be shown modally (it is shown already), it is brought to the
    // front modeless and this returns at once.
    void present();

    // The visible main page (0 "General" ... 3 "Logging") and advanced sub-page (0 ... 2).
    int mintCurFrame() const { return m_mintCurFrame; }
    int mintCurFramea() const { return m_mintCurFramea; }

    // The pages, for pictures of the dialog: main page i, and sub-page i of "Advanced".
    QTabWidget* tabStrip() const { return m_tabStrip; }
    QTabWidget* advancedTabStrip() const { return m_tbsAdvanced; }

    // Esc: "&Done".
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGeneral();
    QWidget* buildSimple();
    QWidget* buildAdvanced();
    QWidget* buildAdvancedGeneral();
    QWidget* buildMp3();
    QWidget* buildSerial();
    QWidget* buildLogging();
    void refreshEnabled();
    void showCaps();
    void showReplaceList();
    void pressDone();

    OptionsDialogLogic& m_logic;
    int m_mintCurFrame = 0;
    int m_mintCurFramea = 0;

    QTabWidget* m_tabStrip = nullptr; // TabStrip1
    QTabWidget* m_tbsAdvanced = nullptr;
    QLabel* m_advancedLabel = nullptr;
    QPushButton* m_command1 = nullptr; // "&Done"
    QWidget* m_chkDirs = nullptr;
    QComboBox* m_cmbCaps = nullptr;
    QLineEdit* m_txtIllegal = nullptr;
    QComboBox* m_cnv = nullptr;
    QTreeWidget* m_listView1 = nullptr;
    QGroupBox* m_frame5 = nullptr;
    QList<QWidget*> m_mp3Formats;
    QList<QWidget*> m_serialExtras; // field, chkSuggest, chkRestart
    QList<QWidget*> m_logStyle; // Option2, Text1, "kb", Option3, Option4, Text4, "operations"
    QLabel* m_label5 = nullptr;
    QLabel* m_label15 = nullptr;
};
