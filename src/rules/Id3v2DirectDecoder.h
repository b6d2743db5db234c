// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/Id3v2FrameWalker.h"
#include "rules/Id3v2Reader.h"

namespace Id3v2 {

// The naming frames of tag decoded without TagLib, giving exactly what TagLib gives for them.
// False (fields then undefined) where TagLib's answer is not plain to repeat: a naming frame
// stored compressed, encrypted, grouped, unsynchronised, with a data length, empty, or in an
// unknown encoding; a text without a byte-order mark in UTF-16, broken UTF-8 or UTF-16; a year
// or genre number beyond ASCII. The tag is then left to TagLib (Id3v2TagLibDecoder.h).
bool decodeDirectly(const QByteArray& tag, const NamingFrames& naming, Id3v2Reader::Fields& fields);

}
