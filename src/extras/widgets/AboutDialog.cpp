// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/widgets/AboutDialog.h"

#include "platform/ProgramInfo.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

// Builds a modal dialog of fixed size on a three-column grid: the icon sits at the left across the
// first three rows, the texts fill column 1, and a rule, the warning and OK lie below.
AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    if (parent)
        setWindowIcon(parent->windowIcon());
    setWindowTitle(QStringLiteral("About ") + ProgramInfo::title());

    auto* iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("picIcon"));
    iconLabel->setPixmap(windowIcon().pixmap(48, 48));
    iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* titleLabel = new QLabel(ProgramInfo::title(), this);
    titleLabel->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    // The palette is set on the title label alone, so only the title turns dark red; WindowText is
    // the role QLabel draws its text with.
    QPalette darkRed = titleLabel->palette();
    darkRed.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    titleLabel->setPalette(darkRed);

    auto* versionLabel = new QLabel(versionLine(), this);
    versionLabel->setObjectName(QStringLiteral("lblVersion"));
    auto* descriptionLabel = new QLabel(description(), this);
    descriptionLabel->setObjectName(QStringLiteral("lbldefine"));
    descriptionLabel->setWordWrap(true);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* warningLabel = new QLabel(legalWarning(), this);
    warningLabel->setObjectName(QStringLiteral("lblWarning"));
    warningLabel->setWordWrap(true);
    QFont small = warningLabel->font();
    // Scaled from the label's current font, so the warning stays at nine tenths of whatever size
    // the system font has.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    warningLabel->setFont(small);

    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter; accept is the only result the dialog gives.
    okButton->setDefault(true);
    okButton->setMinimumWidth(84);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(16);
    layout->addWidget(iconLabel, 0, 0, 3, 1);
    layout->addWidget(titleLabel, 0, 1);
    layout->addWidget(versionLabel, 1, 1);
    layout->addWidget(descriptionLabel, 2, 1);
    // The rule spans all three columns; in the last row the warning takes columns 0 and 1 and OK
    // sits alone in column 2.
    layout->addWidget(line, 3, 0, 1, 3);
    layout->addWidget(warningLabel, 4, 0, 1, 2);
    // Bottom-aligned so OK lines up with the warning's last wrapped line.
    layout->addWidget(okButton, 4, 2, Qt::AlignBottom);
    // Only the text column stretches, and its 260-pixel minimum keeps the title and description
    // from being squeezed.
    layout->setColumnStretch(1, 1);
    layout->setColumnMinimumWidth(1, 260);

    // Somewhat wider than the nominal 5730 x 3555 twips (382 x 237 at 96 dpi), so that the
    // warning wraps into few lines; the wrapped texts set the height.
    const int width = 440;
    // totalHeightForWidth gives the height the wrapped labels need at 440 pixels, and 237 is the
    // floor; a fixed size also stops the user from resizing the dialog.
    setFixedSize(width, std::max(237, layout->totalHeightForWidth(width)));
}

QString AboutDialog::versionLine()
{
    return QStringLiteral("Version ") + ProgramInfo::version();
}

QString AboutDialog::description()
{
    return QStringLiteral(
        "Renames filenames individually or in batches to suit personal taste and requirements.");
}

QString AboutDialog::legalWarning()
{
    return QStringLiteral(
        "Tamecase changes the names of files on your disk: check every new name in the preview "
        "before you begin, and keep copies of files you cannot afford to lose. Tamecase is free "
        "software: you may pass it on and change it under the terms of the GNU General Public "
        "License, version 3 or (at your option) any later version. It comes with ABSOLUTELY NO "
        "WARRANTY, to the extent permitted by law.");
}
