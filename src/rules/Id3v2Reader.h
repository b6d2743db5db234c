// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/SongFields.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

class FileSystem;
class Id3v1Reader;

// The song information of an ID3v2 tag (versions 2.2, 2.3 and 2.4) near the start of an MP3 file.
//
// The tag is read through the FileSystem with one open, together with the ID3v1 tail: its
// 10-byte header, then the bytes the header declares, as far as the file and kMaxTagSize reach.
// The tag starts the file, or follows other bytes (within the first kMaxTagOffset bytes, ahead
// of the first MPEG audio frame header). Only the frames that give names (title, artist, album,
// year, comment, genre) are decoded, in memory; nothing ever sees the audio or the other
// frames. The frame walker (Id3v2FrameWalker.h) finds them, and of each only its start; plain
// naming frames are decoded directly (Id3v2DirectDecoder.h), giving exactly what TagLib gives
// for them; TagLib decodes the naming frames (Id3v2TagLibDecoder.h) as soon as one of them is
// compressed, encrypted, grouped, unsynchronised, carries a data length, is empty, or uses an
// unknown encoding, or when a text is one whose reading by TagLib is not plain (no byte-order
// mark in UTF-16, broken UTF-8 or UTF-16, a year or genre number beyond ASCII). The year is
// TagLib's: the first four characters of the first year frame (TDRC; TYER too up to 2.3) read
// as a number, and no year unless that is above 0. As in TagLib, the frames before the first
// one that is not sound (a broken ID, a size past the tag's end, non-zero padding) are kept. A
// tag reads as no tag when its header is malformed, an extended header does not fit, it is
// compressed as a whole (version 2.2), or its naming frames are stored compressed in more than
// kMaxCompressedBytes (decompression is not bounded by the frame's size). Never shows a message.
class Id3v2Reader {
public:
    static constexpr int kHeaderSize = 10;
    static constexpr int kMaxTagSize = 16 * 1024 * 1024; // header included
    static constexpr int kMaxCompressedBytes = 4096;
    static constexpr int kMaxTagOffset = 64 * 1024; // of a tag that does not start the file

    // The genre text of content-type values, built value by value: numbers name the genre as the
    // ID3v1 genre table does (Id3v1Reader::genreName), other values stand as they are; repeats
    // and blanks are left out, the rest joined by spaces. Once the text holds more than kEnough
    // characters besides control characters, no name can show more of it: later values are
    // left out.
    class GenreText {
    public:
        static constexpr qsizetype kEnough = 215;
        // Adds value; false once the text is long enough.
        bool add(const QString& value);
        QString text() const { return m_names.join(u' '); }

    private:
        QStringList m_names;
        QSet<QString> m_seen;
        qsizetype m_shown = 0;
    };

    // The texts of a tag.
    using Fields = SongFields;

    // Who decodes the naming frames: directly where that repeats TagLib, TagLib for the rest
    // (the program's way); or TagLib for every tag (what the direct way is measured against).
    enum class Decoding { Direct, TagLibOnly };

    explicit Id3v2Reader(FileSystem& fs, Decoding decoding = Decoding::Direct);

    // True when fileName has a sound ID3v2 tag where it is looked for (above); fields() then holds
    // its texts. False (and empty fields) for a file without one, with an unsound one, or that
    // cannot be read.
    // The same open reads the file's ID3v1 tag into v1, as v1.loadFile(fileName) would; a file
    // that cannot be read leaves both empty.
    bool loadWithId3v1(const QString& fileName, Id3v1Reader& v1);

    const Fields& fields() const { return m_fields; }

    // The tag's whole length (header and declared size, footer left out) when header is the
    // header of an ID3v2 tag of version 2.2 to 2.4; -1 otherwise.
    static qint64 declaredLength(const QByteArray& header);

    // Decodes a tag (header first; bytes past declaredLength() are left out, and fewer are read
    // as a tag cut short by the end of its file): false when it is not sound, as above.
    // byTagLib, when given, tells whether TagLib decoded the frames.
    static bool decode(const QByteArray& tag, Fields& fields, bool* byTagLib = nullptr);

    // decode, with TagLib decoding every tag: the reading that decode gives for plain frames
    // and falls back to for the others.
    static bool decodeWithTagLib(const QByteArray& tag, Fields& fields);

    // The genre text of a content-type frame's values (GenreText).
    static QString genreOf(const QStringList& values);

    // text without the spaces at both ends (spaces only, as for the ID3v1 texts).
    static QString trimSpaces(const QString& text);

private:
    FileSystem& m_fs;
    Decoding m_decoding;
    Fields m_fields;
};
