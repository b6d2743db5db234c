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

// Q_INIT_RESOURCE has to run at global namespace scope, so it is wrapped in this free function
// rather than called inside a member. It registers the tamecase_extras resources that hold the
// bulb picture.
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
    // Resources are registered first because buildPictureArea loads the bulb picture from them.
    // buildTipText runs inside buildPictureArea and sets m_tipText, which refresh needs at the
    // end.
    initExtrasResources();
    setUpWindow();
    QFrame* area = buildPictureArea();
    buildShowTipsBox();
    const Buttons buttons = buildButtons();
    layOut(area, buttons);
    // With the fixed size constraint the window takes its size hint, but it is never narrower than
    // 420 pixels.
    setMinimumWidth(420);
    // Its size follows its content only: a window manager offers no maximise button.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Shows whatever tips holds now; load refreshes again once the file has been read.
    refresh();
}

void TipDialog::setUpWindow()
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setModal(true);
    if (parentWidget())
        setWindowIcon(parentWidget()->windowIcon());
}

// The white picture area: the picture, the heading and the tip.
QFrame* TipDialog::buildPictureArea()
{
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

    auto* text = new QVBoxLayout;
    text->addWidget(buildHeading(area));
    text->addWidget(buildTipText(area), 1);
    auto* areaLayout = new QHBoxLayout(area);
    areaLayout->addWidget(bulb, 0, Qt::AlignTop);
    areaLayout->addLayout(text, 1);
    return area;
}

QLabel* TipDialog::buildHeading(QFrame* area)
{
    auto* heading = new QLabel(QStringLiteral("Did you know..."), area);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // The heading is 1.4 times the label's default size, so a 9-point font becomes 12.6 points.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    return heading;
}

QLabel* TipDialog::buildTipText(QFrame* area)
{
    m_tipText = new QLabel(area);
    m_tipText->setObjectName(QStringLiteral("lblTipText"));
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Plain text keeps angle brackets in a tip from being read as markup. The minimum height stops
    // short tips from shrinking the window.
    m_tipText->setTextFormat(Qt::PlainText);
    m_tipText->setMinimumHeight(110);
    return m_tipText;
}

void TipDialog::buildShowTipsBox()
{
    m_showTipsBox = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    m_showTipsBox->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    // Clicks only: ticking it from the load stores nothing.
    connect(m_showTipsBox, &QCheckBox::clicked, this, [this](bool on) { m_tips.setShowAtStartup(on); });
}

TipDialog::Buttons TipDialog::buildButtons()
{
    auto* nextTipButton = new QPushButton(QStringLiteral("&Next Tip"), this);
    nextTipButton->setObjectName(QStringLiteral("cmdNextTip"));
    // Without auto-default, giving this button focus does not take Enter away from "OK".
    nextTipButton->setAutoDefault(false);
    connect(nextTipButton, &QPushButton::clicked, this, [this] {
        // TipOfDay moves on to the next tip, and then the label is refreshed from it.
        m_tips.showNextTip();
        refresh();
    });

    // Enter presses the default button; Esc rejects the dialog, which hides it the same way.
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    return { okButton, nextTipButton };
}

void TipDialog::layOut(QFrame* area, const Buttons& buttons)
{
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(buttons.ok);
    buttonColumn->addWidget(buttons.nextTip);
    buttonColumn->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(area, 1);
    top->addLayout(buttonColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_showTipsBox);
    // Tab goes as the eye reads: the buttons on the right, top down, then the box below.
    setTabOrder(buttons.ok, buttons.nextTip);
    setTabOrder(buttons.nextTip, m_showTipsBox);
}

bool TipDialog::load(const QString& file)
{
    const bool show = m_tips.loadAtStartup(file);
    // The box mirrors the stored start-up setting. setChecked emits no clicked signal, so nothing
    // is written back.
    m_showTipsBox->setChecked(show);
    refresh();
    return show;
}

QString TipDialog::tipText() const
{
    // Returns the text as displayed, that is, after QtMessenger::displayText.
    return m_tipText->text();
}

void TipDialog::refresh()
{
    m_tipText->setText(QtMessenger::displayText(m_tips.text()));
}
