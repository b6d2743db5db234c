// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Audio files of the common formats made byte by byte, as small as their tags allow: the
// containers with their tags and a few bytes standing for the audio.

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace AudioBlocks {

using Items = QList<std::pair<QByteArray, QString>>; // (key, text), in order

inline QByteArray littleEndian(quint64 n, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i, n >>= 8)
        out += static_cast<char>(n & 0xff);
    return out;
}

inline QByteArray bigEndian(quint64 n, int count)
{
    QByteArray out(count, '\0');
    for (int i = count - 1; i >= 0; --i, n >>= 8)
        out[i] = static_cast<char>(n & 0xff);
    return out;
}

inline const QByteArray kSamples(600, '\x5a');

// A Vorbis comment: vendor, then "KEY=value" fields.
inline QByteArray vorbisComment(const Items& items)
{
    QByteArray out = littleEndian(6, 4) + "tester" + littleEndian(static_cast<quint64>(items.size()), 4);
    for (const auto& [key, text] : items) {
        const QByteArray field = key + '=' + text.toUtf8();
        out += littleEndian(static_cast<quint64>(field.size()), 4) + field;
    }
    return out;
}

// A FLAC metadata block: last flag, type, 24-bit length (declared, when given), contents.
inline QByteArray flacBlock(int type, const QByteArray& data, bool last, qint64 declared = -1)
{
    return static_cast<char>(type | (last ? 0x80 : 0))
        + bigEndian(static_cast<quint64>(declared < 0 ? data.size() : declared), 3) + data;
}

// A FLAC file: the stream header, STREAMINFO, the blocks given (the last marked so), samples.
inline QByteArray flac(const QList<QByteArray>& blocks, const QByteArray& samples = kSamples)
{
    QByteArray info(34, '\0');
    info[0] = 0x10; // minimum and maximum block size 4096
    info[2] = 0x10;
    QByteArray out = "fLaC" + flacBlock(0, info, blocks.isEmpty());
    for (const QByteArray& block : blocks)
        out += block;
    return out + samples;
}

inline QByteArray flac(const Items& items)
{
    return flac(QList<QByteArray> { flacBlock(4, vorbisComment(items), true) });
}

// Ogg's page checksum (polynomial 0x04c11db7, not reflected, starting at 0).
inline quint32 oggCrc(const QByteArray& page)
{
    quint32 crc = 0;
    for (const char byte : page) {
        crc ^= static_cast<quint32>(static_cast<unsigned char>(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// One Ogg page holding one whole packet (at most 255 * 255 bytes).
inline QByteArray oggPage(const QByteArray& packet, int sequence, int flags)
{
    QByteArray lacing;
    qsizetype left = packet.size();
    for (; left >= 255; left -= 255)
        lacing += '\xff';
    lacing += static_cast<char>(left);
    QByteArray page = "OggS" + QByteArray(1, '\0') + static_cast<char>(flags) + littleEndian(0, 8)
        + littleEndian(0x1234, 4) + littleEndian(static_cast<quint64>(sequence), 4) + littleEndian(0, 4)
        + static_cast<char>(lacing.size()) + lacing + packet;
    const QByteArray crc = littleEndian(oggCrc(page), 4);
    page.replace(22, 4, crc);
    return page;
}

inline QByteArray oggVorbis(const Items& items)
{
    const QByteArray identification = "\x01vorbis" + littleEndian(0, 4) + '\x02' + littleEndian(44100, 4)
        + littleEndian(0, 4) + littleEndian(128000, 4) + littleEndian(0, 4) + '\xb8' + '\x01';
    return oggPage(identification, 0, 2) + oggPage("\x03vorbis" + vorbisComment(items) + '\x01', 1, 0)
        + oggPage(kSamples, 2, 4);
}

inline QByteArray opus(const Items& items)
{
    const QByteArray head = "OpusHead" + QByteArray(1, '\x01') + '\x02' + littleEndian(312, 2)
        + littleEndian(48000, 4) + littleEndian(0, 2) + '\0';
    return oggPage(head, 0, 2) + oggPage("OpusTags" + vorbisComment(items), 1, 0) + oggPage(kSamples, 2, 4);
}

// An MP4 box: its size (declared, when given), name, contents.
inline QByteArray box(const QByteArray& name, const QByteArray& contents, qint64 declared = -1)
{
    return bigEndian(static_cast<quint64>(declared < 0 ? 8 + contents.size() : declared), 4) + name
        + contents;
}

// An item of an ilst box: its name (such as "\xa9nam") and one text value.
inline QByteArray mp4Text(const QByteArray& name, const QString& text)
{
    return box(name, box("data", bigEndian(1, 4) + bigEndian(0, 4) + text.toUtf8()));
}

// The track number item: track of count.
inline QByteArray mp4Track(int track, int count)
{
    return box("trkn",
        box("data",
            bigEndian(0, 8) + bigEndian(0, 2) + bigEndian(static_cast<quint64>(track), 2)
                + bigEndian(static_cast<quint64>(count), 2) + bigEndian(0, 2)));
}

// An M4A file: ftyp, then moov with the boxes given and udta/meta/ilst holding the items, and
// mdat with the media, before the moov when mediaFirst.
inline QByteArray m4a(const QByteArray& ilstItems, bool mediaFirst = false,
    const QByteArray& media = kSamples, const QByteArray& moovBoxes = QByteArray())
{
    const QByteArray hdlr = box("hdlr", bigEndian(0, 8) + "mdirappl" + QByteArray(9, '\0'));
    const QByteArray moov
        = box("moov", moovBoxes + box("udta", box("meta", bigEndian(0, 4) + hdlr + box("ilst", ilstItems))));
    const QByteArray ftyp = box("ftyp", "M4A " + bigEndian(0, 4) + "M4A mp42isom");
    const QByteArray mdat = box("mdat", media);
    return ftyp + (mediaFirst ? mdat + moov : moov + mdat);
}

// An ID3v2.3 tag of text frames in ISO-8859-1 (such as ("TIT2", "Yesterday")).
inline QByteArray id3v23(const Items& frames)
{
    QByteArray body;
    for (const auto& [id, text] : frames) {
        const QByteArray payload = '\0' + text.toLatin1();
        body += id + bigEndian(static_cast<quint64>(payload.size()), 4) + QByteArray(2, '\0') + payload;
    }
    QByteArray size(4, '\0');
    for (int i = 3, n = static_cast<int>(body.size()); i >= 0; --i, n >>= 7)
        size[i] = static_cast<char>(n & 0x7f);
    return QByteArray("ID3\x03\x00\x00", 6) + size + body;
}

// A RIFF chunk (little-endian size) or an AIFF chunk (big-endian), padded to an even length.
inline QByteArray chunk(
    const QByteArray& id, const QByteArray& data, bool littleEndianSize = true, qint64 declared = -1)
{
    const auto size = static_cast<quint64>(declared < 0 ? data.size() : declared);
    return id + (littleEndianSize ? littleEndian(size, 4) : bigEndian(size, 4)) + data
        + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// A WAV file: fmt, data, then the chunks given.
inline QByteArray wav(const QByteArray& chunks)
{
    const QByteArray fmt = littleEndian(1, 2) + littleEndian(2, 2) + littleEndian(44100, 4)
        + littleEndian(176400, 4) + littleEndian(4, 2) + littleEndian(16, 2);
    const QByteArray body = "WAVE" + chunk("fmt ", fmt) + chunk("data", kSamples) + chunks;
    return "RIFF" + littleEndian(static_cast<quint64>(body.size()), 4) + body;
}

// The INFO list of a WAV file.
inline QByteArray wavInfo(const Items& items)
{
    QByteArray list = "INFO";
    for (const auto& [id, text] : items)
        list += chunk(id, text.toLatin1() + '\0');
    return chunk("LIST", list);
}

// An AIFF file: COMM, SSND, then the chunks given.
inline QByteArray aiff(const QByteArray& chunks)
{
    const QByteArray comm = bigEndian(2, 2) + bigEndian(150, 4) + bigEndian(16, 2)
        + QByteArray("\x40\x0e\xac\x44", 4) + QByteArray(6, '\0');
    const QByteArray body
        = "AIFF" + chunk("COMM", comm, false) + chunk("SSND", bigEndian(0, 8) + kSamples, false) + chunks;
    return "FORM" + bigEndian(static_cast<quint64>(body.size()), 4) + body;
}

// An APEv2 tag with header and footer; declared, when given, replaces the tag size of both.
inline QByteArray apeTag(const Items& items, qint64 declared = -1)
{
    QByteArray body;
    for (const auto& [key, text] : items) {
        const QByteArray value = text.toUtf8();
        body += littleEndian(static_cast<quint64>(value.size()), 4) + littleEndian(0, 4) + key + '\0' + value;
    }
    const auto size = static_cast<quint64>(declared < 0 ? body.size() + 32 : declared);
    const auto frame = [&](quint32 flags) -> QByteArray {
        return "APETAGEX" + littleEndian(2000, 4) + littleEndian(size, 4)
            + littleEndian(static_cast<quint64>(items.size()), 4) + littleEndian(flags, 4)
            + QByteArray(8, '\0');
    };
    return frame(0xa0000000u) + body + frame(0x80000000u);
}

// An ASF object: its GUID, size, contents.
inline QByteArray asfObject(const QByteArray& guid, const QByteArray& contents)
{
    return guid + littleEndian(static_cast<quint64>(24 + contents.size()), 8) + contents;
}

inline QByteArray utf16z(const QString& text)
{
    QByteArray out;
    for (const QChar c : QString(text + QChar(0)))
        out += littleEndian(c.unicode(), 2);
    return out;
}

// A WMA file's header: file and stream properties, the content description (title, author,
// comment) and the extended content description (the attributes given, as texts).
inline QByteArray wma(
    const QString& title, const QString& author, const QString& comment, const Items& attributes)
{
    const QByteArray headerGuid("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
    const QByteArray fileGuid("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
    const QByteArray streamGuid("\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65", 16);
    const QByteArray contentGuid("\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
    const QByteArray extendedGuid("\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16);
    const QByteArray t = utf16z(title), a = utf16z(author), c = utf16z(comment);
    const QByteArray content = littleEndian(static_cast<quint64>(t.size()), 2)
        + littleEndian(static_cast<quint64>(a.size()), 2) + littleEndian(0, 2)
        + littleEndian(static_cast<quint64>(c.size()), 2) + littleEndian(0, 2) + t + a + c;
    QByteArray extended = littleEndian(static_cast<quint64>(attributes.size()), 2);
    for (const auto& [name, text] : attributes) {
        const QByteArray n = utf16z(QString::fromLatin1(name)), v = utf16z(text);
        extended += littleEndian(static_cast<quint64>(n.size()), 2) + n + littleEndian(0, 2)
            + littleEndian(static_cast<quint64>(v.size()), 2) + v;
    }
    const QByteArray objects = asfObject(fileGuid, QByteArray(80, '\0'))
        + asfObject(streamGuid, QByteArray(54, '\0')) + asfObject(contentGuid, content)
        + asfObject(extendedGuid, extended);
    return headerGuid + littleEndian(static_cast<quint64>(30 + objects.size()), 8) + littleEndian(4, 4)
        + "\x01\x02" + objects + kSamples;
}

}
