// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TipOfDay;

// The tip of the day: a picture, "Did you know..." and the tip text, the check box "&Show
// Tips at Startup" (stored at once), "&Next Tip" and "OK" (Enter and Esc). Modal, centred,
// without minimise and maximise buttons, with its owner's icon. It shows what tips holds and
// forwards presses to it; loaded once by the start-up, it stays until the program ends.
class TipDialog : public QDialog { // design: frmTip
    Q_OBJECT

public:
    TipDialog(TipOfDay& tips, QWidget* parent = nullptr);

    // The start-up's load: ticks the box and reads file when tips are on (TipOfDay::
    // loadAtStartup). Returns whether the window is to be shown.
    bool load(const QString& file);

    QString tipText() const;

private:
    struct Buttons {
        QPushButton* ok; // design: cmdOK
        QPushButton* nextTip; // design: cmdNextTip
    };

    // The steps of the constructor, in the order in which they run.
    void setUpWindow();
    QFrame* buildPictureArea();
    QLabel* buildHeading(QFrame* area);
    QLabel* buildTipText(QFrame* area);
    void buildShowTipsBox();
    Buttons buildButtons();
    void layOut(QFrame* area, const Buttons& buttons);

    void refresh();

    TipOfDay& m_tips;
    QLabel* m_tipText = nullptr; // design: lblTipText
    QCheckBox* m_showTipsBox = nullptr; // design: chkLoadTipsAtStartup
};
