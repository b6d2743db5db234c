// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/SongFields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class FileSystem;
class Id3v1Reader;

// The song information of an ID3v2 tag (versions 2.2, 2.3 and 2.4) at the start of an MP3 file.
//
// The tag is read through the FileSystem with one open, together with the ID3v1 tail: its
// 10-byte header, then exactly the bytes the header declares. Only the frames that give names
// (title, artist, album, year, comment, genre) are decoded, in memory; nothing ever sees the
// audio or the other frames. The frame walker (Id3v2FrameWalker.h) finds them; plain naming
// frames are decoded directly (Id3v2DirectDecoder.h), giving exactly what TagLib gives for
// them; TagLib decodes the tag (Id3v2TagLibDecoder.h) as soon as one of them is compressed,
// encrypted, grouped, unsynchronised, carries a data length, is empty, or uses an unknown
// encoding, or when a text is one whose reading by TagLib is not plain (no byte-order mark in
// UTF-16, broken UTF-8 or UTF-16, a year or genre number beyond ASCII). The year is TagLib's:
// the first four characters of the first year frame (TDRC; TYER too up to 2.3) read as a
// number, and no year unless that is above 0. A tag that is not sound reads as no tag: a
// malformed header, a declared size beyond the file or beyond kMaxTagSize, a frame that runs
// past the tag's end, a frame ID that is not one, an extended header that does not fit, a
// whole-tag compression flag (version 2.2), or naming frames stored compressed in more than
// kMaxCompressedBytes (decompression is not bounded by the frame's size). Never shows a message.
class Id3v2Reader {
public:
    static constexpr int kHeaderSize = 10;
    static constexpr int kMaxTagSize = 16 * 1024 * 1024; // header included
    static constexpr int kMaxCompressedBytes = 4096;

    // The texts of a tag.
    using Fields = SongFields;

    // Who decodes the naming frames: directly where that repeats TagLib, TagLib for the rest
    // (the program's way); or TagLib for every tag (what the direct way is measured against).
    enum class Decoding { Direct, TagLibOnly };

    explicit Id3v2Reader(FileSystem& fs, Decoding decoding = Decoding::Direct);

    // True when fileName starts with a sound ID3v2 tag; fields() then holds its texts. False
    // (and empty fields) for a file without one, with an unsound one, or that cannot be read.
    // The same open reads the file's ID3v1 tag into v1, as v1.loadFile(fileName) would; a file
    // that cannot be read leaves both empty.
    bool loadWithId3v1(const QString& fileName, Id3v1Reader& v1);

    const Fields& fields() const { return m_fields; }

    // The tag's whole length (header and declared size, footer left out) when header is the
    // header of an ID3v2 tag of version 2.2 to 2.4; -1 otherwise.
    static qint64 declaredLength(const QByteArray& header);

    // Decodes a whole tag (header first, exactly declaredLength() bytes): false when it is not
    // sound, as above. byTagLib, when given, tells whether TagLib decoded the frames.
    static bool decode(const QByteArray& tag, Fields& fields, bool* byTagLib = nullptr);

    // decode, with TagLib decoding every tag: the reading that decode gives for plain frames
    // and falls back to for the others.
    static bool decodeWithTagLib(const QByteArray& tag, Fields& fields);

    // The genre text of a content-type frame's values: numbers name the genre as the ID3v1
    // genre table does (Id3v1Reader::genreName), other values stand as they are; repeats are
    // left out, the rest joined by spaces.
    static QString genreOf(const QStringList& values);

    // text without the spaces at both ends (spaces only, as for the ID3v1 texts).
    static QString trimSpaces(const QString& text);

private:
    FileSystem& m_fs;
    Decoding m_decoding;
    Fields m_fields;
};
