// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Messenger.h"

// Reached only when buttons holds a value outside the six enumerators, for instance one cast from
// an integer; Ok is given then.
Messenger::Answer Messenger::unattendedAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Cancel;
    case Buttons::AbortRetryIgnore:
        return Answer::Ignore;
    }
    return Answer::Ok;
}

QString Messenger::displayText(const QString& text)
{
    QString out = text;
    // CR LF must go first: replacing lone CR first would turn "a\r\nb" into "a\n\nb", an extra
    // empty line.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}
