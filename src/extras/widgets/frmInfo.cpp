/*
 * A modal, fixed-size tool dialog shows a numbered note's text with a "Do Not Show Next Time" box.
 * Pressing "OK" with the box ticked records the note as hidden through GuiderNotes; closing the
 * window any other way records nothing. ShowGuiderNote first asks GuiderNotes::isHidden, so a
 * hidden note builds no dialog; otherwise it runs the dialog with exec and returns when the dialog
 * closes. The second ShowGuiderNote looks up the caption and text by number and forwards them. The
 * note's number lives only in the m_lbltip label, and ok reads it back from there.
 */
#include "extras/widgets/frmInfo.h"

#include "extras/GuiderNotes.h"
#include "platform/widgets/QtMessenger.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmInfo::frmInfo(
    SettingsStore& store, const QString& caption, const QString& text, int number, QWidget* parent)
    : QDialog(
        parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_store(store)
{
    setObjectName(QStringLiteral("frmInfo"));
    setModal(true);
    setWindowTitle(caption);

    auto* frame = new QGroupBox(QStringLiteral("More Info"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_text1 = new QPlainTextEdit(frame);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text1->setPlainText(QtMessenger::displayText(text));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_text1);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmInfo::ok);

    m_chkNoNext = new QCheckBox(QStringLiteral("Do Not Show Next Time"), this);
    m_chkNoNext->setObjectName(QStringLiteral("chkNoNext"));

    auto* label = new QLabel(QStringLiteral("Tip #"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_lbltip = new QLabel(QString::number(number), this);
    m_lbltip->setObjectName(QStringLiteral("lbltip"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(frame, 0, 0, 1, 4);
    layout->addWidget(m_chkNoNext, 1, 0);
    layout->addWidget(label, 1, 1, Qt::AlignRight);
    layout->addWidget(m_lbltip, 1, 2);
    layout->addWidget(cmdOK, 1, 3);
    // Column 0 takes the spare width, which pushes "Tip #", the number and "OK" to the right.
    layout->setColumnStretch(0, 1);

    setFixedSize(400, 260);
}

void frmInfo::ok()
{
    if (m_chkNoNext->isChecked())
        GuiderNotes::hide(m_store, m_lbltip->text().toInt());
    accept();
}

void ShowGuiderNote(
    SettingsStore& store, const QString& caption, const QString& text, int number, QWidget* parent)
{
    if (GuiderNotes::isHidden(store, number))
        return;
    frmInfo note(store, caption, text, number, parent);
    note.exec();
}

void ShowGuiderNote(SettingsStore& store, int number, QWidget* parent)
{
    const GuiderNotes::Note n = GuiderNotes::note(number);
    ShowGuiderNote(store, n.caption, n.text, number, parent);
}
