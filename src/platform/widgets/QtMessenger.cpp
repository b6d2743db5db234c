// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/QtMessenger.h"

#include "platform/ProgramInfo.h"

#include <QMessageBox>

namespace {

// Any button not listed maps to Ok, including Ok itself and NoButton.
Messenger::Answer answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return Messenger::Answer::Cancel;
    case QMessageBox::Yes:
        return Messenger::Answer::Yes;
    case QMessageBox::No:
        return Messenger::Answer::No;
    case QMessageBox::Retry:
        return Messenger::Answer::Retry;
    case QMessageBox::Abort:
        return Messenger::Answer::Abort;
    case QMessageBox::Ignore:
        return Messenger::Answer::Ignore;
    default:
        return Messenger::Answer::Ok;
    }
}

}

QtMessenger::QtMessenger(QWidget* parent)
    : m_parent(parent)
{
}

QWidget* QtMessenger::parentNow() const
{
    // A non-null answer from the finder wins. Otherwise m_parent is used, and when that is null
    // the box has no parent.
    if (m_parentFinder) {
        if (QWidget* found = m_parentFinder())
            return found;
    }
    return m_parent;
}

Messenger::Answer QtMessenger::show(const QString& text, const QString& caption, Buttons buttons, Icon icon)
{
    using SB = QMessageBox::StandardButton;
    QMessageBox::StandardButtons set;
    // escape is the button the Escape key presses. It is also the answer when the box is closed
    // some other way: Cancel, No or Abort, and Ok for an Ok-only box.
    SB escape = SB::NoButton;
    switch (buttons) {
    case Buttons::Ok:
        set = SB::Ok;
        escape = SB::Ok;
        break;
    case Buttons::OkCancel:
        set = SB::Ok | SB::Cancel;
        escape = SB::Cancel;
        break;
    case Buttons::YesNo:
        set = SB::Yes | SB::No;
        escape = SB::No;
        break;
    case Buttons::YesNoCancel:
        set = SB::Yes | SB::No | SB::Cancel;
        escape = SB::Cancel;
        break;
    case Buttons::RetryCancel:
        set = SB::Retry | SB::Cancel;
        escape = SB::Cancel;
        break;
    case Buttons::AbortRetryIgnore:
        set = SB::Abort | SB::Retry | SB::Ignore;
        escape = SB::Abort;
        break;
    }
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    switch (icon) {
    case Icon::None:
        break;
    case Icon::Critical:
        boxIcon = QMessageBox::Critical;
        break;
    case Icon::Question:
        boxIcon = QMessageBox::Question;
        break;
    case Icon::Exclamation:
        boxIcon = QMessageBox::Warning;
        break;
    case Icon::Information:
        boxIcon = QMessageBox::Information;
        break;
    }

    // parentNow() is asked at every show, so the finder can name whichever window is current at
    // that moment.
    QMessageBox box(
        boxIcon, caption.isEmpty() ? ProgramInfo::title() : caption, displayText(text), set, parentNow());
    // Plain text makes text that looks like markup appear literally instead of being read as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(escape);
    int pressed = box.exec();
    // For example, a Yes/No box closed from its title bar returns a value outside set, so the
    // answer becomes No.
    if (!(set & SB(pressed)))
        pressed = escape; // closed by the window manager
    return answerOf(SB(pressed));
}
