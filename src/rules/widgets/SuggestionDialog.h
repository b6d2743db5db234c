// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/SuggestionList.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeView;
class SuggestionModel;

// The suggestion dialog: shows one line per folder of the job and lets the user edit each
// suggested stem in place. It edits the SuggestionList it is given, which must outlive it.
// "Proceed" (the default button), Esc and the title bar's close button all end it the same
// way, and the caller goes on with the texts as the user left them; an edit still open when
// the dialog ends is kept. In an open edit, Enter ends the edit only and Esc cancels it.
class SuggestionDialog : public QDialog { // design: frmSuggest
    Q_OBJECT

public:
    explicit SuggestionDialog(SuggestionList& list, QWidget* parent = nullptr);

    // Shows the dialog modally over parent and returns when the user has finished with it.
    static void ask(SuggestionList& list, QWidget* parent = nullptr);

private:
    QLabel* m_label; // design: Label1
    QTreeView* m_view; // design: lstSuggest
    SuggestionModel* m_model;
    QPushButton* m_proceed; // design: cmdProceed
};
