// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Messenger.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

// A messenger for tests and benchmarks: records every message and answers from a queue; with
// the queue empty it gives the unattended answer.
class ScriptedMessenger : public Messenger {
public:
    struct Shown {
        QString text;
        QString caption;
        Buttons buttons;
        Icon icon;
    };

    Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;

    void answer(Answer a) { m_answers.push_back(a); }
    const std::vector<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
};
