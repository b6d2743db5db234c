// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Every message box of the program goes through this one interface, so that tests can
// answer it and read its exact text. Texts keep their CR or CR LF joints.
class Messenger {
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Icon { None, Critical, Question, Exclamation, Information };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

    virtual ~Messenger() = default;

    // The answer given when nobody can be asked: Ok, Ok, Yes, Yes, Cancel and Ignore for the
    // six button sets, so that nothing waits and no retry loops for ever.
    static Answer unattendedAnswer(Buttons buttons);

    // The text as it is shown: its CR LF and CR joints become line feeds.
    static QString displayText(const QString& text);

    // Shows text and returns the button pressed. An empty caption shows the program title.
    virtual Answer show(const QString& text, const QString& caption = QString(),
        Buttons buttons = Buttons::Ok, Icon icon = Icon::None)
        = 0;
};
