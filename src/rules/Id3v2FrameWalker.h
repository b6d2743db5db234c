// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QVarLengthArray>

// Finding the naming frames of an ID3v2 tag; what the decoders (Id3v2DirectDecoder.h,
// Id3v2TagLibDecoder.h) read.
namespace Id3v2 {

inline unsigned byteAt(const QByteArray& bytes, qsizetype i)
{
    return static_cast<unsigned char>(bytes[i]);
}

// A big-endian number of count bytes, 8 or 7 (sync-safe) bits each.
inline quint32 number(const QByteArray& bytes, qsizetype at, int count, int bits)
{
    quint32 out = 0;
    for (int i = 0; i < count; ++i)
        out = (out << bits) | byteAt(bytes, at + i);
    return out;
}

inline bool syncSafe(const QByteArray& bytes, qsizetype at, int count)
{
    for (int i = 0; i < count; ++i) {
        if (byteAt(bytes, at + i) & 0x80)
            return false;
    }
    return true;
}

// What a naming frame gives, by frame ID of either form (three letters in 2.2).
enum class Role { None, Title, Artist, Album, Year, Comment, Genre };

// A naming frame within NamingFrames::body.
struct FrameAt {
    qsizetype at = 0; // where its header starts
    qsizetype size = 0; // of its content, the header left out
    Role role = Role::None;
};

// Of a tag, the frames that give names, as they stand: without an extended header, other
// frames or padding, and resynchronised when the whole tag is unsynchronised.
struct NamingFrames {
    unsigned major = 0;
    int headerLength = 0; // of each frame
    QByteArray body; // the tag after its header; refers to the tag's own bytes unless resynchronised
    QVarLengthArray<FrameAt, 8> frames; // in the tag's order
    qsizetype bytes = 0; // of the naming frames, headers included
};

// Walks tag (a whole tag, header first, as Id3v2Reader::declaredLength measures it) for its
// naming frames; out refers to tag's bytes, which must outlive it. False unless every frame of
// the tag lies within it with a real ID, any extended header fits, the tag is not compressed as
// a whole (2.2), and the naming frames stored compressed stay small.
bool walkNamingFrames(const QByteArray& tag, NamingFrames& out);

}
