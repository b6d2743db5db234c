// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Messenger.h"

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
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

Messenger::Answer ScriptedMessenger::show(
    const QString& text, const QString& caption, Buttons buttons, Icon icon)
{
    m_shown.push_back({ text, caption, buttons, icon });
    if (!m_answers.empty()) {
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    return unattendedAnswer(buttons);
}

QStringList ScriptedMessenger::texts() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.text;
    return out;
}
