#include "extras/widgets/AboutDialog.h"

#include "platform/ProgramInfo.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    if (parent)
        setWindowIcon(parent->windowIcon());
    setWindowTitle(QStringLiteral("About ") + ProgramInfo::title());

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(windowIcon().pixmap(48, 48));
    picIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* lblTitle = new QLabel(ProgramInfo::title(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    QPalette darkRed = lblTitle->palette();
    darkRed.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    lblTitle->setPalette(darkRed);

    auto* lblVersion = new QLabel(versionLine(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto* lbldefine = new QLabel(description(), this);
    lbldefine->setObjectName(QStringLiteral("lbldefine"));
    lbldefine->setWordWrap(true);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* lblWarning = new QLabel(legalWarning(), this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    QFont small = lblWarning->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    lblWarning->setFont(small);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setMinimumWidth(84);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(16);
    layout->addWidget(picIcon, 0, 0, 3, 1);
    layout->addWidget(lblTitle, 0, 1);
    layout->addWidget(lblVersion, 1, 1);
    layout->addWidget(lbldefine, 2, 1);
    layout->addWidget(line, 3, 0, 1, 3);
    layout->addWidget(lblWarning, 4, 0, 1, 2);
    layout->addWidget(cmdOK, 4, 2, Qt::AlignBottom);
    layout->setColumnStretch(1, 1);
    layout->setColumnMinimumWidth(1, 260);

    // Somewhat wider than the nominal 5730 x 3555 twips (382 x 237 at 96 dpi), so that the
    // warning wraps into few lines; the wrapped texts set the height.
    const int width = 440;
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
        "Tamecase changes the names of files on your disk. It comes without warranty of any "
        "kind: check every new name in the preview before you begin, and keep copies of files "
        "you cannot afford to lose. The program and its pictures are protected by copyright; "
        "altered copies may not be sold or passed on without the author's permission.");
}
