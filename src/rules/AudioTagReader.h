// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/SongFields.h"

#include <QString>
#include <QStringView>

class FileSystem;

// The song information of the tags of the common audio formats other than MP3: Vorbis comments
// (FLAC, Ogg Vorbis, Opus, Ogg FLAC, Speex), MP4 items (M4A, M4B), ASF attributes (WMA), the
// ID3v2 chunk and the INFO list of WAV, the ID3v2 chunk of AIFF, and APEv2 (APE, WavPack,
// Musepack), with an ID3v1 tail where those formats allow one.
//
// The format is chosen by the extension and checked by the contents. TagLib decodes the tags,
// reading through a TagLib stream over the FileSystem (AudioTagStream.h), never by path, with its
// reading of the audio properties off. One file costs at most kMaxBytes of reads and never more
// than its size, whatever its headers claim: seeks read nothing, so a tag box after the media is
// reached without reading the media; and TagLib gets at most AudioTagStream::kMaxReads reads,
// which bounds the parts of a container it walks and keeps.
//
// Where the TagLib this program links would recurse as deep as a file nests: MP4 boxes are
// measured first, with TagLib's own walk, and a file nested deeper than kMaxNesting gives no tag;
// ID3v2 tags (which may nest chapters in chapters) are never handed to TagLib's container
// classes but decoded as the MP3 reader decodes them (Id3v2Reader::decode): the ID3v2 chunk of
// WAV and AIFF is found by a walk over the chunks, and a FLAC file is shown to TagLib from behind
// its ID3v2 tags. An ID3v1 tail is read as the MP3 reader reads it (Id3v1Reader), and ID3v1 and
// ID3v2 genre numbers are named from the same table. Where a file holds several tags, each field
// comes from the first that has it: the format's own tag, then ID3v2, then ID3v1 (WAV: ID3v2,
// then INFO). Never shows a message.
class AudioTagReader {
public:
    static constexpr qint64 kMaxBytes = qint64 { 16 } * 1024 * 1024;
    static constexpr int kMaxNesting = 64;

    explicit AudioTagReader(FileSystem& fs);

    // Whether a file with this extension (dot included, such as ".FLAC") is read, compared
    // without regard to case: .flac, .ogg, .oga, .opus, .m4a, .m4b, .wma, .wav, .aif, .aiff,
    // .ape, .wv, .mpc. Other files are never opened.
    static bool readsExtension(QStringView extension);

    // Reads the tags of the file at path, its format told by the extension of path. True when
    // the file was examined (whatever it held); false when it could not be opened or its
    // extension is not one of the above, or a read of it failed. fields() then holds what the tags give (all
    // blank without a tag, or for a file damaged where its tags are).
    bool load(const QString& path);

    const SongFields& fields() const { return m_fields; }

private:
    FileSystem& m_fs;
    SongFields m_fields;
};
