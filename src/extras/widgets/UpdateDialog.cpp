// SPDX-License-Identifier: GPL-3.0-or-later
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

// downloadNote joins its lines with "\n\r". Each such pair becomes one "\n" here before
// displayText, so "From\n\rpage" shows as two lines.
QString shown(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return QtMessenger::displayText(out);
}

// Changes only the weight and keeps the widget's other font settings.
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
    // Reparenting gives the checker to the dialog, so Qt deletes it along with the dialog's other
    // children.
    m_checker->setParent(this);
    setUpWindow();
    QLabel* heading = buildHeading();
    QGridLayout* versions = buildVersions();
    buildWhatsNew();
    buildDownloadNote(downloadPage);
    QHBoxLayout* buttons = buildButtons();
    QStatusBar* status = buildStatusBar();
    layOut(heading, versions, buttons, status);

    // Progress texts from the checker replace the status panel's text as they arrive, and finished
    // delivers the outcome to checked.
    connect(m_checker, &UpdateChecker::progress, m_status, &QLabel::setText);
    connect(m_checker, &UpdateChecker::finished, this, &UpdateDialog::checked);

    // The window is fixed at 380 by 360 unless the content asks for more in either direction. For
    // example, a size hint of 400 by 340 gives 400 by 360.
    setFixedSize(QSize(380, 360).expandedTo(sizeHint()));
}

void UpdateDialog::setUpWindow()
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Auto Update"));
    // Modeless: the main window stays usable while this window is open.
    setModal(false);
    if (parentWidget())
        setWindowIcon(parentWidget()->windowIcon());
}

QLabel* UpdateDialog::buildHeading()
{
    auto* headingLabel = new QLabel(QStringLiteral("Check Availability of A New Version"), this);
    headingLabel->setObjectName(QStringLiteral("Label2"));
    headingLabel->setAlignment(Qt::AlignCenter);
    QFont heading = headingLabel->font();
    heading.setBold(true);
    heading.setUnderline(true);
    headingLabel->setFont(heading);
    return headingLabel;
}

QGridLayout* UpdateDialog::buildVersions()
{
    auto* yourVersionCaption = new QLabel(QStringLiteral("Your Version:"), this);
    yourVersionCaption->setObjectName(QStringLiteral("Label1"));
    auto* yourVersionLabel = new QLabel(Version::own().text(), this);
    yourVersionLabel->setObjectName(QStringLiteral("Label3"));
    auto* latestVersionCaption = new QLabel(QStringLiteral("Latest Version:"), this);
    latestVersionCaption->setObjectName(QStringLiteral("Label5"));
    m_latestVersionLabel = new QLabel(QStringLiteral("Unknown"), this);
    m_latestVersionLabel->setObjectName(QStringLiteral("Label4"));
    // Both latest-version widgets carry this tip until a newer version replaces the label's tip
    // with its release date.
    latestVersionCaption->setToolTip(connectTip());
    m_latestVersionLabel->setToolTip(connectTip());

    auto* versions = new QGridLayout;
    versions->addWidget(yourVersionCaption, 0, 0);
    versions->addWidget(yourVersionLabel, 0, 1);
    versions->addWidget(latestVersionCaption, 1, 0);
    versions->addWidget(m_latestVersionLabel, 1, 1);
    versions->setColumnStretch(1, 1);
    return versions;
}

void UpdateDialog::buildWhatsNew()
{
    m_whatsNewFrame = new QGroupBox(QStringLiteral("Whats New?"), this);
    m_whatsNewFrame->setObjectName(QStringLiteral("Frame1"));
    m_whatsnew = new QPlainTextEdit(m_whatsNewFrame);
    m_whatsnew->setObjectName(QStringLiteral("whatsnew"));
    m_whatsnew->setReadOnly(true);
    m_whatsnew->setAccessibleName(m_whatsNewFrame->title());
    // Lines are not wrapped, and both scroll bars are always shown.
    m_whatsnew->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_whatsnew->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_whatsnew->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* frameLayout = new QVBoxLayout(m_whatsNewFrame);
    frameLayout->addWidget(m_whatsnew);
    // The frame stays disabled until a check reports a newer version.
    m_whatsNewFrame->setEnabled(false);
}

void UpdateDialog::buildDownloadNote(const QUrl& downloadPage)
{
    m_downloadNote = new QLabel(shown(downloadNote(downloadPage)), this);
    m_downloadNote->setObjectName(QStringLiteral("Label6"));
    m_downloadNote->setAlignment(Qt::AlignCenter);
    // The text is selectable so the download address can be copied out of the note.
    m_downloadNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette orange = m_downloadNote->palette();
    // WindowText is the colour a label draws its text with.
    orange.setColor(QPalette::WindowText, QColor(0xff, 0x80, 0x00));
    m_downloadNote->setPalette(orange);
    // The note's place is kept while it is hidden, so the window never changes size.
    QSizePolicy keep = m_downloadNote->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_downloadNote->setSizePolicy(keep);
    m_downloadNote->hide();
}

QHBoxLayout* UpdateDialog::buildButtons()
{
    m_connectButton = new QPushButton(QStringLiteral("&Connect!"), this);
    m_connectButton->setObjectName(QStringLiteral("Command2"));
    // As the default button, "&Connect!" answers Enter.
    m_connectButton->setDefault(true);
    setBold(m_connectButton, true);
    connect(m_connectButton, &QPushButton::clicked, this, &UpdateDialog::connectPressed);

    // Esc rejects the dialog, which closes it as "Clos&e" does.
    auto* closeButton = new QPushButton(QStringLiteral("Clos&e"), this);
    closeButton->setObjectName(QStringLiteral("Command1"));
    // Without auto-default, giving "Clos&e" focus leaves Enter with "&Connect!".
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_connectButton);
    buttons->addWidget(closeButton);
    buttons->addStretch(1);
    return buttons;
}

QStatusBar* UpdateDialog::buildStatusBar()
{
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("Status"));
    // There is no size grip because the window cannot be resized.
    status->setSizeGripEnabled(false);
    m_status = new QLabel(status);
    m_status->setObjectName(QStringLiteral("StatusPanel"));
    status->addWidget(m_status, 1);
    m_status->setText(QStringLiteral("Ready!"));
    return status;
}

// The controls sit within the window's margins; the status bar spans the whole bottom edge.
void UpdateDialog::layOut(QLabel* heading, QGridLayout* versions, QHBoxLayout* buttons, QStatusBar* status)
{
    auto* body = new QVBoxLayout;
    body->addWidget(heading);
    body->addLayout(versions);
    body->addWidget(m_whatsNewFrame, 1);
    body->addWidget(m_downloadNote);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    // The outer layout has no margins or spacing, so the status bar reaches the window's edges.
    // The body sits in its own widget, whose layout keeps the default margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* margins = new QWidget(this);
    margins->setLayout(body);
    layout->addWidget(margins, 1);
    layout->addWidget(status);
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
    // A press during a running check is ignored. The button stays disabled until checked enables
    // it again.
    if (m_checker->running())
        return;
    m_connectButton->setEnabled(false);
    m_checker->start();
}

void UpdateDialog::checked(const UpdateOutcome& outcome)
{
    // Every outcome, failures included, makes the button usable again.
    m_connectButton->setEnabled(true);
    using Kind = UpdateOutcome::Kind;
    switch (outcome.kind) {
    // Failures leave the version line, the frame and the note as they were, and only a message, if
    // any, tells the user.
    case Kind::NotConnected:
    case Kind::FetchFailed:
    case Kind::Trashed:
    case Kind::BadVersion:
        break;
    case Kind::NoVersion:
        // When the reply holds no version, the line goes back to "Unknown" in normal weight and
        // the frame is disabled.
        m_latestVersionLabel->setText(QStringLiteral("Unknown"));
        setBold(m_latestVersionLabel, false);
        m_whatsNewFrame->setEnabled(false);
        break;
    case Kind::MostCurrent:
        // Shows the latest version and the up-to-date text, and leaves the weight, the frame's
        // state and the note as they were.
        m_latestVersionLabel->setText(outcome.contents.latest.text());
        m_whatsnew->setPlainText(shown(UpdateOutcome::mostCurrentText()));
        break;
    case Kind::Newer:
        // A newer version turns the line bold, enables the frame, reveals the download note and
        // puts the release date in the tip.
        m_latestVersionLabel->setText(outcome.contents.latest.text());
        setBold(m_latestVersionLabel, true);
        m_whatsNewFrame->setEnabled(true);
        m_downloadNote->show();
        m_whatsnew->setPlainText(shown(outcome.contents.whatsNew));
        m_latestVersionLabel->setToolTip(QStringLiteral("Released on ") + outcome.contents.releaseDate);
        break;
    }
    // The message is shown after the window has been updated, and only when it has text.
    if (!outcome.message.isEmpty())
        m_messenger.show(outcome.message);
}
