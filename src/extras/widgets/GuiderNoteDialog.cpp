// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/widgets/GuiderNoteDialog.h"

#include "extras/GuiderNotes.h"
#include "platform/widgets/QtMessenger.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The window is a fixed-size tool window, and exec on a modal dialog blocks the other windows
// until it closes. The caption becomes the title, and number is kept only as the text of
// m_noteTitle.
GuiderNoteDialog::GuiderNoteDialog(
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
    m_noteText = new QPlainTextEdit(frame);
    m_noteText->setObjectName(QStringLiteral("Text1"));
    m_noteText->setReadOnly(true);
    // The text box takes the frame's title as its accessible name, so a screen reader announces it
    // as "More Info".
    m_noteText->setAccessibleName(frame->title());
    m_noteText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_noteText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_noteText->setPlainText(QtMessenger::displayText(text));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_noteText);

    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &GuiderNoteDialog::ok);

    m_silenceBox = new QCheckBox(QStringLiteral("Do Not Show Next Time"), this);
    m_silenceBox->setObjectName(QStringLiteral("chkNoNext"));

    auto* label = new QLabel(QStringLiteral("Tip #"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_noteTitle = new QLabel(QString::number(number), this);
    m_noteTitle->setObjectName(QStringLiteral("lbltip"));

    auto* layout = new QGridLayout(this);
    // The frame spans all four columns of the top row. Stretching column 0 gives the spare width
    // to the check box, so "Tip #", the number and "OK" stay packed to the right.
    layout->addWidget(frame, 0, 0, 1, 4);
    layout->addWidget(m_silenceBox, 1, 0);
    layout->addWidget(label, 1, 1, Qt::AlignRight);
    layout->addWidget(m_noteTitle, 1, 2);
    layout->addWidget(okButton, 1, 3);
    layout->setColumnStretch(0, 1);
    // Tab goes as the eye reads: the box on the left before "OK" on the right.
    setTabOrder(m_silenceBox, okButton);

    setFixedSize(400, 260);
}

void GuiderNoteDialog::ok()
{
    // Only "OK" leads here. The number is read back from the label, so "12" gives 12, and it is
    // hidden only when the box is ticked.
    if (m_silenceBox->isChecked())
        GuiderNotes::hide(m_store, m_noteTitle->text().toInt());
    accept();
}

void showGuiderNote(
    SettingsStore& store, const QString& caption, const QString& text, int number, QWidget* parent)
{
    // A silenced note builds no window at all. Otherwise exec returns when the note closes, and
    // the dialog is destroyed as this scope ends.
    if (GuiderNotes::isHidden(store, number))
        return;
    GuiderNoteDialog note(store, caption, text, number, parent);
    note.exec();
}

void showGuiderNote(SettingsStore& store, int number, QWidget* parent)
{
    // The caption and text come from the GuiderNotes entry for number.
    const GuiderNotes::Note n = GuiderNotes::note(number);
    showGuiderNote(store, n.caption, n.text, number, parent);
}
