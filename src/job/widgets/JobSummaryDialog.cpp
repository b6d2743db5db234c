// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/widgets/JobSummaryDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

JobSummaryDialog::JobSummaryDialog(const JobSummary& summary, QWidget* parent, const QLocale& locale)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDone"));
    setWindowTitle(QStringLiteral("Job Complete"));
    if (parent)
        setWindowIcon(parent->window()->windowIcon());

    // One grid row per figure: the caption in column 0 and the value in column 1, which takes the
    // spare width.
    auto* grid = new QGridLayout;
    for (int i = 0; i < JobSummary::FigureCount; ++i) {
        auto* caption = new QLabel(JobSummary::caption(i), this);
        caption->setObjectName(QStringLiteral("Label%1").arg(i));
        auto* value = new QLabel(summary.value(i, locale), this);
        value->setObjectName(QStringLiteral("info%1").arg(i));
        // The user can select and copy a value, but not edit it.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
        // Kept so that captionLabel() and valueLabel() can reach each row's labels.
        m_Label[static_cast<size_t>(i)] = caption;
        m_info[static_cast<size_t>(i)] = value;
    }
    grid->setColumnStretch(1, 1);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    // Stretches on both sides centre the OK button.
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Fixes the dialog at its layout's size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void showJobSummary(const JobSummary& summary, QWidget* parent)
{
    // Uses the system locale for the figures; exec() blocks until OK or close.
    JobSummaryDialog dialog(summary, parent);
    dialog.exec();
}
