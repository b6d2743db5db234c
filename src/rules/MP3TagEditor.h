#pragma once

#include <QString>

class FileSystem;

// The one ID3v1 tag reader of the program. Each LoadMP3 replaces what it holds.
class MP3TagEditor {
public:
    explicit MP3TagEditor(FileSystem& fs);

    // True when the file was examined (with or without a tag); false when it could not be
    // read. Afterwards the members hold the tag, or the empty state (no tag, blank texts,
    // Genra 255). Only the last 128 bytes are read, with one open and one positioned read; a
    // file of 128 bytes or less has no tag. The block has a tag when it begins with "TAG"
    // exactly. Texts are ISO-8859-1, one byte per character; zero bytes read as spaces and the
    // texts come back without the spaces at both ends. Never shows a message.
    bool LoadMP3(const QString& fileName);

    // What LoadMP3 does with block, the last kTagSize bytes of a file of size bytes read
    // elsewhere (empty when the file is no longer than that).
    void LoadTail(QByteArray block, qint64 size);

    static constexpr int kTagSize = 128;

    bool TagExists() const { return m_tagExists; }
    QString Title() const { return m_title; }
    QString Artist() const { return m_artist; }
    QString Album() const { return m_album; }
    QString Year() const { return m_year; }
    QString Comment() const { return m_comment; }
    int Genra() const { return m_genra; }

    // The genre's name for 0 to 147, "None" for 255, "" otherwise.
    static QString GenraLookupByID(int intID);

private:
    FileSystem& m_fs;
    bool m_tagExists = false;
    QString m_title, m_artist, m_album, m_year, m_comment;
    int m_genra = 255;
};
