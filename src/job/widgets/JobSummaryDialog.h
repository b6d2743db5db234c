// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/JobSummary.h"

#include <QDialog>
#include <QLocale>

#include <array>

class QLabel;
class QPushButton;

// The summary dialog "Job Complete": six caption labels (Label) with their values (info)
// beside them, and "OK", which closes it. It only shows the figures it is given.
class JobSummaryDialog : public QDialog { // design: frmDone
    Q_OBJECT

public:
    explicit JobSummaryDialog(
        const JobSummary& summary, QWidget* parent = nullptr, const QLocale& locale = QLocale::system());

    QLabel* captionLabel(int index) const { return m_Label[static_cast<size_t>(index)]; }
    QLabel* valueLabel(int index) const { return m_info[static_cast<size_t>(index)]; }
    QPushButton* okButton() const { return m_ok; }

private:
    std::array<QLabel*, JobSummary::FigureCount> m_Label {};
    std::array<QLabel*, JobSummary::FigureCount> m_info {};
    QPushButton* m_ok = nullptr;
};

// Shows the summary modally over parent (with the icon of parent's window) and returns when
// the user has closed it.
void showJobSummary(const JobSummary& summary, QWidget* parent);
