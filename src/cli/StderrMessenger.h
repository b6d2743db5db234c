#pragma once

#include "platform/Messenger.h"

// The command line's messenger: writes every message to standard error (its CR and CR LF
// joints as line breaks) and answers at once, as nobody is there to ask: Ok, Ok, Yes, Yes,
// Cancel and Ignore for the six button sets, so that no retry loops for ever.
class StderrMessenger : public Messenger {
public:
    Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
};
