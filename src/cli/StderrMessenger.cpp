// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StderrMessenger.h"

#include <cstdio>

Messenger::Answer StderrMessenger::show(const QString& text, const QString&, Buttons buttons, Icon)
{
    const QByteArray bytes = QStringLiteral("tamecase-cli: ").toUtf8() + displayText(text).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    return unattendedAnswer(buttons);
}
