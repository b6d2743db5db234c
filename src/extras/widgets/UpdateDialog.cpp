#include "extras/widgets/UpdateDialog.h"

#include "extras/UpdateChecker.h"
#include "extras/UpdateFile.h"
#include "platform/Messenger.h"
#include "platform/widgets/QtMessenger.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QString shown(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return QtMessenger::displayText(out);
}

void setBold(QWidget* w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

}

UpdateDialog::UpdateDialog(
    Messenger& messenger, UpdateChecker* checker, const QUrl& downloadPage, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_messenger(messenger)
    , m_checker(checker)
{
    m_checker->setParent(this);
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Auto Update"));
    setModal(false);
    if (parent)
        setWindowIcon(parent->windowIcon());

    auto* label2 = new QLabel(QStringLiteral("Check Availability of A New Version"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setAlignment(Qt::AlignCenter);
    QFont heading = label2->font();
    heading.setBold(true);
    heading.setUnderline(true);
    label2->setFont(heading);

    auto* label1 = new QLabel(QStringLiteral("Your Version:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label3 = new QLabel(Version::own().text(), this);
    label3->setObjectName(QStringLiteral("Label3"));
    auto* label5 = new QLabel(QStringLiteral("Latest Version:"), this);
    label5->setObjectName(QStringLiteral("Label5"));
    m_versionLabel = new QLabel(QStringLiteral("Unknown"), this);
    m_versionLabel->setObjectName(QStringLiteral("Label4"));
    label5->setToolTip(connectTip());
    m_versionLabel->setToolTip(connectTip());

    m_whatsNewFrame = new QGroupBox(QStringLiteral("Whats New?"), this);
    m_whatsNewFrame->setObjectName(QStringLiteral("Frame1"));
    m_whatsnew = new QPlainTextEdit(m_whatsNewFrame);
    m_whatsnew->setObjectName(QStringLiteral("whatsnew"));
    m_whatsnew->setReadOnly(true);
    m_whatsnew->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_whatsnew->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_whatsnew->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* frameLayout = new QVBoxLayout(m_whatsNewFrame);
    frameLayout->addWidget(m_whatsnew);
    m_whatsNewFrame->setEnabled(false);

    m_newVersionLabel = new QLabel(shown(downloadNote(downloadPage)), this);
    m_newVersionLabel->setObjectName(QStringLiteral("Label6"));
    m_newVersionLabel->setAlignment(Qt::AlignCenter);
    m_newVersionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette orange = m_newVersionLabel->palette();
    orange.setColor(QPalette::WindowText, QColor(0xff, 0x80, 0x00));
    m_newVersionLabel->setPalette(orange);
    // The note's place is kept while it is hidden, so the window never changes size.
    QSizePolicy keep = m_newVersionLabel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_newVersionLabel->setSizePolicy(keep);
    m_newVersionLabel->hide();

    m_closeButton = new QPushButton(QStringLiteral("&Connect!"), this);
    m_closeButton->setObjectName(QStringLiteral("Command2"));
    m_closeButton->setDefault(true);
    setBold(m_closeButton, true);
    connect(m_closeButton, &QPushButton::clicked, this, &UpdateDialog::connectPressed);

    // Esc rejects the dialog, which closes it as "Clos&e" does.
    auto* command1 = new QPushButton(QStringLiteral("Clos&e"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setAutoDefault(false);
    connect(command1, &QPushButton::clicked, this, &QDialog::close);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("Status"));
    status->setSizeGripEnabled(false);
    m_status = new QLabel(status);
    m_status->setObjectName(QStringLiteral("StatusPanel"));
    status->addWidget(m_status, 1);
    m_status->setText(QStringLiteral("Ready!"));

    auto* versions = new QGridLayout;
    versions->addWidget(label1, 0, 0);
    versions->addWidget(label3, 0, 1);
    versions->addWidget(label5, 1, 0);
    versions->addWidget(m_versionLabel, 1, 1);
    versions->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    buttons->addWidget(command1);
    buttons->addStretch(1);

    auto* body = new QVBoxLayout;
    body->addWidget(label2);
    body->addLayout(versions);
    body->addWidget(m_whatsNewFrame, 1);
    body->addWidget(m_newVersionLabel);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* margins = new QWidget(this);
    margins->setLayout(body);
    layout->addWidget(margins, 1);
    layout->addWidget(status);

    connect(m_checker, &UpdateChecker::progress, m_status, &QLabel::setText);
    connect(m_checker, &UpdateChecker::finished, this, &UpdateDialog::checked);

    setFixedSize(QSize(380, 360).expandedTo(sizeHint()));
}

QString UpdateDialog::downloadNote(const QUrl& downloadPage)
{
    return QStringLiteral("Download The Latest Version From\n\r") + downloadPage.toString();
}

QString UpdateDialog::connectTip()
{
    return QStringLiteral("Click 'Connect!' to update");
}

void UpdateDialog::connectPressed()
{
    if (m_checker->running())
        return;
    m_closeButton->setEnabled(false);
    m_checker->start();
}

void UpdateDialog::checked(const UpdateOutcome& outcome)
{
    m_closeButton->setEnabled(true);
    using Kind = UpdateOutcome::Kind;
    switch (outcome.kind) {
    case Kind::NotConnected:
    case Kind::FetchFailed:
    case Kind::Trashed:
        break;
    case Kind::NoVersion:
        m_versionLabel->setText(QStringLiteral("Unknown"));
        setBold(m_versionLabel, false);
        m_whatsNewFrame->setEnabled(false);
        break;
    case Kind::MostCurrent:
        m_versionLabel->setText(outcome.contents.latest.text());
        m_whatsnew->setPlainText(shown(UpdateOutcome::mostCurrentText()));
        break;
    case Kind::Newer:
        m_versionLabel->setText(outcome.contents.latest.text());
        setBold(m_versionLabel, true);
        m_whatsNewFrame->setEnabled(true);
        m_newVersionLabel->show();
        m_whatsnew->setPlainText(shown(outcome.contents.whatsNew));
        m_versionLabel->setToolTip(QStringLiteral("Released on ") + outcome.contents.releaseDate);
        break;
    }
    if (!outcome.message.isEmpty())
        m_messenger.show(outcome.message);
}
