// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StderrMessenger.h"

#include "platform/ConsoleText.h"

// Caption and icon are dropped. The text goes to stderr through displayText, and unattendedAnswer
// picks the reply from the buttons offered.
Messenger::Answer StderrMessenger::show(const QString& text, const QString&, Buttons buttons, Icon)
{
    writeMessage(stderr, displayText(text));
    return unattendedAnswer(buttons);
}

void writeMessage(std::FILE* stream, const QString& message)
{
    writeText(stream, QStringLiteral("tamecase-cli: ") + message + u'\n');
}
