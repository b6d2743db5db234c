// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/SongFields.h"

#include <QString>

class FileSystem;
class ReadableFile;

// The one ID3v1 tag reader of the program. Each load replaces what it holds.
//
// A file has a tag when it is longer than kTagSize bytes and its last kTagSize bytes begin
// with "TAG" exactly; nothing but those bytes is read, with one positioned read. Texts are
// ISO-8859-1, one byte per character; zero bytes read as spaces and the texts come back without
// the spaces at both ends. Never shows a message.
class Id3v1Reader {
public:
    static constexpr int kTagSize = 128;

    explicit Id3v1Reader(FileSystem& fs);

    // Opens fileName for the tag alone. True when the file was examined (with or without a
    // tag); false when it could not be read. Afterwards the reader holds the tag, or the empty
    // state (no tag, blank texts, genre 255).
    bool loadFile(const QString& fileName);

    // What loadFile does, on a file already open.
    bool load(ReadableFile& file);

    // Forgets the last tag: the empty state.
    void clear();

    bool tagExists() const { return m_tagExists; }
    QString title() const { return m_title; }
    QString artist() const { return m_artist; }
    QString album() const { return m_album; }
    QString year() const { return m_year; }
    QString comment() const { return m_comment; }
    int genre() const { return m_genre; }
    // The tag's texts, the genre by its name; all empty without a tag.
    SongFields songFields() const;

    // The genre's name for 0 to 147, "None" for 255, "" otherwise.
    static QString genreName(int genre);

private:
    FileSystem& m_fs;
    bool m_tagExists = false;
    QString m_title, m_artist, m_album, m_year, m_comment;
    int m_genre = 255;
};
