// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// A few bytes that stand for the audio of an MP3 file, ahead of its tag.
inline const QByteArray kAudio("\xff\xfb\x90\x64 audio frames");

// A 128-byte ID3v1 block: marker, the texts cut or padded with pad to their widths (title,
// artist and album 30, year 4, comment 30), then the genre byte.
inline QByteArray tagBlock(const QByteArray& title, const QByteArray& artist = QByteArray(),
    const QByteArray& album = QByteArray(), const QByteArray& year = QByteArray(),
    const QByteArray& comment = QByteArray(), int genre = 255, char pad = '\0',
    const QByteArray& marker = "TAG")
{
    const auto field = [pad](const QByteArray& text, int width) {
        QByteArray out = text.left(width);
        out.append(width - out.size(), pad);
        return out;
    };
    QByteArray block = marker;
    block += field(title, 30);
    block += field(artist, 30);
    block += field(album, 30);
    block += field(year, 4);
    block += field(comment, 30);
    block += static_cast<char>(genre);
    Q_ASSERT(block.size() == 128);
    return block;
}
