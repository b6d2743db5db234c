// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Messenger.h"

#include <cstdio>

// The command line's messenger: writes every message to standard error (its CR and CR LF
// joints as line breaks) and answers at once, as nobody is there to ask (unattendedAnswer).
class StderrMessenger : public Messenger {
public:
    Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
};

// One message of tamecase-cli on a line of its own: "tamecase-cli: MESSAGE". The messenger's
// messages and the usage errors are written so.
void writeMessage(std::FILE* stream, const QString& message);
