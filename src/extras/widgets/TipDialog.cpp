// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/widgets/TipDialog.h"

#include "extras/TipOfDay.h"
#include "platform/widgets/QtMessenger.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

static void initExtrasResources()
{
    Q_INIT_RESOURCE(tamecase_extras);
}

TipDialog::TipDialog(TipOfDay& tips, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_tips(tips)
{
    initExtrasResources();
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setModal(true);
    if (parent)
        setWindowIcon(parent->windowIcon());

    // The white picture area: the picture, the heading and the tip.
    auto* area = new QFrame(this);
    area->setObjectName(QStringLiteral("picture"));
    area->setFrameShape(QFrame::StyledPanel);
    area->setFrameShadow(QFrame::Sunken);
    area->setAutoFillBackground(true);
    QPalette white = area->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    area->setPalette(white);

    auto* bulb = new QLabel(area);
    bulb->setObjectName(QStringLiteral("imgBulb"));
    bulb->setPixmap(QIcon(QStringLiteral(":/tamecase/extras/bulb.png")).pixmap(48, 48));
    bulb->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* heading = new QLabel(QStringLiteral("Did you know..."), area);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);

    m_tipText = new QLabel(area);
    m_tipText->setObjectName(QStringLiteral("lblTipText"));
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_tipText->setTextFormat(Qt::PlainText);
    m_tipText->setMinimumHeight(110);

    auto* text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(m_tipText, 1);
    auto* areaLayout = new QHBoxLayout(area);
    areaLayout->addWidget(bulb, 0, Qt::AlignTop);
    areaLayout->addLayout(text, 1);

    m_showTipsBox = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    m_showTipsBox->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    // Clicks only: ticking it from the load stores nothing.
    connect(m_showTipsBox, &QCheckBox::clicked, this, [this](bool on) { m_tips.setShowAtStartup(on); });

    auto* nextTipButton = new QPushButton(QStringLiteral("&Next Tip"), this);
    nextTipButton->setObjectName(QStringLiteral("cmdNextTip"));
    nextTipButton->setAutoDefault(false);
    connect(nextTipButton, &QPushButton::clicked, this, [this] {
        m_tips.showNextTip();
        refresh();
    });

    // Enter presses the default button; Esc rejects the dialog, which hides it the same way.
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(nextTipButton);
    buttons->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(area, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_showTipsBox);
    // Tab goes as the eye reads: the buttons on the right, top down, then the box below.
    setTabOrder(okButton, nextTipButton);
    setTabOrder(nextTipButton, m_showTipsBox);

    setMinimumWidth(420);
    refresh();
}

bool TipDialog::load(const QString& file)
{
    const bool show = m_tips.loadAtStartup(file);
    m_showTipsBox->setChecked(show);
    refresh();
    return show;
}

QString TipDialog::tipText() const
{
    return m_tipText->text();
}

void TipDialog::refresh()
{
    m_tipText->setText(QtMessenger::displayText(m_tips.text()));
}
