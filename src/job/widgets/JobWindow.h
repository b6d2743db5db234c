// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/JobList.h"
#include "job/JobView.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>

#include <array>

#include <functional>
#include <vector>

class JobListModel;
class QFrame;
class QItemSelection;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;

// The job window: shows one job's list (a JobListModel over the Job's JobList), its status
// texts and progress, and forwards the presses of its two buttons. It owns neither the list
// nor the job; the window is meant to be deleted on close.
//
// As a JobView it hides the list during bulk changes (calls may nest; the outermost pair
// counts), resets its model once at the end and copies the rows' selected flags into the
// list's selection. The list's selection is copied back into the flags whenever the user
// changes it. Progress and status texts are repainted at most about every 100 ms, by letting
// paint and other non-input events run; nothing is redrawn per row.
// design: Form2
class JobWindow : public QDialog, public JobView {
    Q_OBJECT

public:
    static QString caption(); // "Tamecase Job Dashboard"
    static QSize designMinimumSize(); // 6800 x 3510 twips

    // Sets up the opening state: the job button the default button, the close button the
    // cancel button, the list hidden. The caller shows the window (maximised, modeless).
    explicit JobWindow(const QIcon& icon = QIcon(), QWidget* parent = nullptr);
    ~JobWindow() override;

    // Shows list through the window's model. Called once, before the first list update; list
    // must outlive the window.
    void showList(JobList& list);

    JobListModel& model() { return *m_model; }
    QTableView* listView() const { return m_listView; }
    QPushButton* jobButton() const { return m_jobButton; } // "&Preview", later "&Begin"
    QPushButton* closeButton() const { return m_closeButton; } // "&Cancel", later "OK"
    QProgressBar* progressBar() const { return m_progress; }
    QString doingText() const;
    QString resultText() const;

    // Called at every press of the job button, after name editing has been switched on: the
    // connection point of the job driver.
    void setJobButtonHandler(std::function<void()> handler) { m_jobButtonHandler = std::move(handler); }

    // Called when the window is asked to close (the close button, Esc or the title bar) while
    // the close button is enabled: the job driver's close, which refreshes the main window's lists. The
    // window closes when it returns true and stays open otherwise. Without a handler it closes.
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }

    // Switches the in-place edit of column 0 on or off (on at every press of the job button).
    void setNameEditable(bool editable);

    // Makes the list's selection match the rows' selected flags.
    void syncSelectionFromList();

    // Widens or narrows every column the user has not sized by hand to its widest text
    // (caption included). Runs once at the end of every bulk change of the list; a column the
    // user has dragged keeps the width given to it.
    void fitColumns();

    void doing(const QString& text) override;
    void setResultText(const QString& text) override;
    void setProgressMaximum(int maximum) override;
    void setProgress(int value) override;
    void beginListUpdate() override;
    void endListUpdate() override;
    void beginRowMove() override;
    void endRowMove(const std::vector<int>& from) override;

    // Whether the user may put the rows in another order (a click on a column's header, Alt+Up
    // and Alt+Down, dragging rows); asked for with the signals below, which change nothing by
    // themselves.
    void setRowsMovable(bool movable);

Q_SIGNALS:
    // A click on the header of column.
    void columnClicked(int column);
    // Alt+Up (step -1) or Alt+Down (step 1) in the list: the selected rows one place on.
    void moveSelectedRequested(int step);
    // Rows (indexes, in list order) dragged to the place before row `before`.
    void moveRowsRequested(const std::vector<int>& rows, int before);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The steps of the constructor, in the order in which they run.
    void setUpWindow(const QIcon& icon);
    void buildListView(QFrame* frame);
    void keepHandSizedColumns();
    void buildButtons(QFrame* frame);
    void layOutFrame(QFrame* frame);
    void buildProgressBar();
    void buildStatusBar();
    void layOut(QFrame* frame);

    void pressJobButton();
    void showSortIndicator();
    void copySelectionToList(const QItemSelection& selected, const QItemSelection& deselected);
    void repaintNow();
    void repaintThrottled();
    // The texts of the column among which its widest one is: its longest texts, each
    // distinct text of a detail column made once.
    std::vector<QString> longestTexts(int column) const;
    int contentWidth(int column) const;

    JobListModel* m_model = nullptr;
    QTableView* m_listView; // design: ListView1
    QPushButton* m_jobButton; // design: Command1
    QPushButton* m_closeButton; // design: Command2
    QProgressBar* m_progress;
    QStatusBar* m_status;
    QLabel* m_doing; // panel 1
    QLabel* m_result; // panel 2
    std::function<void()> m_jobButtonHandler;
    std::function<bool()> m_closeHandler;
    bool m_closed = false;
    QElapsedTimer m_sinceRepaint;
    int m_progressValue = 0;
    int m_progressMaximum = 0;
    int m_updateDepth = 0;
    bool m_copyingSelection = false;
    bool m_userResizing = false; // a mouse button is down on the list's header
    std::array<bool, JobList::ColumnCount> m_userSized {}; // columns sized by hand
};
