// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedMessenger.h"

Messenger::Answer ScriptedMessenger::show(
    const QString& text, const QString& caption, Buttons buttons, Icon icon)
{
    // Every message is recorded, even after the queue runs out. Queued answers go first in, first
    // out, so two queued answers go to the first two messages in order.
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
