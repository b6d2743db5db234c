// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/Id3v2FrameWalker.h"
#include "rules/Id3v2Reader.h"

namespace Id3v2 {

// The naming frames of tag decoded by TagLib, which is given them alone, in memory: it never
// opens a file, and spends nothing on pictures and padding.
void readWithTagLib(const QByteArray& tag, const NamingFrames& naming, Id3v2Reader::Fields& fields);

}
