// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Messenger.h"

// The command line's messenger: writes every message to standard error (its CR and CR LF
// joints as line breaks) and answers at once, as nobody is there to ask (unattendedAnswer).
class StderrMessenger : public Messenger {
public:
    Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
};
