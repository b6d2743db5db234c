// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <tstring.h>

// A TagLib text as a QString.
inline QString fromTagLib(const TagLib::String& text)
{
    return QString::fromStdString(text.to8Bit(true));
}
