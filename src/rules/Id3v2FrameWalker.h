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

// Of each naming frame, only the first kMaxFrameBytes of its content are read: far more than
// a name ever shows. Of comments and genres, the first kMaxFramesOfRole frames are read; of the
// other texts, the first frame only (as TagLib reads them).
constexpr qint64 kMaxFrameBytes = 16384;
constexpr int kMaxFramesOfRole = 16;

// What a naming frame gives, by frame ID of either form (three letters in 2.2).
enum class Role { None, Title, Artist, Album, Year, Comment, Genre };

// A naming frame within NamingFrames::body.
struct FrameAt {
    qsizetype at = 0; // where its header starts
    qsizetype size = 0; // of its content as read (the header left out), kMaxFrameBytes at most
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

// Walks tag (header first, its declared length at most, fewer bytes when the file ends sooner)
// for its naming frames; out refers to tag's bytes, which must outlive it. The walk ends at
// padding, at the end of the tag, or at the first frame that is not one (an ID that is not one,
// a size past the tag's end): the frames before it count, as TagLib counts them. False when
// an extended header does not fit, the tag is compressed as a whole (2.2), or the naming frames
// stored compressed are not small.
bool walkNamingFrames(const QByteArray& tag, NamingFrames& out);

}
