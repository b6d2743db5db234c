// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/SplashWindow.h"
#include "app/widgets/SharpPicture.h"

#include "platform/widgets/WindowPlacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

// The window flags make a frameless tool dialog that stays above other windows, and setModal keeps
// input on it until OK is pressed.
SplashWindow::SplashWindow(const QString& fcount, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form3"));
    setModal(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    // Needed so the palette's black Window colour is actually painted behind the labels and
    // button.
    setAutoFillBackground(true);

    auto* picture = new QLabel(this);
    // The pixel ratio is read once, when the dialog is built.
    picture->setPixmap(sharpPicture(QStringLiteral(":/tamecase/splash.png"), devicePixelRatioF()));
    auto* caption = new QLabel(QStringLiteral("Total number of files renamed:"), this);
    m_count = new QLabel(fcount, this);
    m_count->setObjectName(QStringLiteral("fcount"));
    QFont bold = m_count->font();
    bold.setBold(true);
    m_count->setFont(bold);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, OK is pressed by Enter, and accept() closes the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The picture spans all three columns of row 0. Column 1 takes any extra width, which pushes
    // OK to the right edge.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(picture, 0, 0, 1, 3, Qt::AlignCenter);
    layout->addWidget(caption, 1, 0);
    layout->addWidget(m_count, 1, 1);
    layout->addWidget(ok, 1, 2, Qt::AlignRight);
    layout->setColumnStretch(1, 1);

    centreOnScreen(*this);
}

// The text given at construction: nothing here changes it afterwards.
QString SplashWindow::count() const
{
    return m_count->text();
}
