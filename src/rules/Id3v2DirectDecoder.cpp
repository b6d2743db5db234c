// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Id3v2DirectDecoder.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

#include <id3v1genres.h>

namespace Id3v2 {

namespace {

// Each function below gives what TagLib gives for the same bytes, or false ("unsure") where
// TagLib's answer is not plain to repeat: the tag is then decoded by TagLib after all.

constexpr char16_t kBom = 0xfeff;

// A text as it arrives after TagLib: TagLib's UTF-8 form read by QString::fromUtf8, which
// drops one byte-order mark at the start.
QString afterUtf8(QString text)
{
    if (text.startsWith(QChar(kBom)))
        text.remove(0, 1);
    return text;
}

// bytes in encoding (UTF-8, or UTF-16 of one byte order), each byte-order mark in them read as a
// character (TagLib keeps them); false (unsure) unless they are sound in that encoding.
bool decodeSound(QStringDecoder::Encoding encoding, const char* bytes, qsizetype n, QString& out)
{
    QStringDecoder decoder(
        encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    out = decoder.decode(QByteArrayView(bytes, n));
    // The UTF-16 decoders pass an unpaired surrogate and drop an odd last byte without an error.
    const bool utf16 = encoding != QStringDecoder::Utf8;
    return !decoder.hasError() && (!utf16 || (n % 2 == 0 && out.isValidUtf16()));
}

// The byte-order mark at the start of bytes: 1 little-endian, 2 big-endian, 0 none.
int bomOf(const char* bytes, qsizetype n)
{
    if (n < 2)
        return 0;
    const auto a = static_cast<unsigned char>(bytes[0]);
    const auto b = static_cast<unsigned char>(bytes[1]);
    return a == 0xff && b == 0xfe ? 1 : a == 0xfe && b == 0xff ? 2 : 0;
}

// One text of encoding as TagLib reads a string of it. For encoding 1 a string starts with its
// byte-order mark; without one it reads as empty (unsure here), unless byteOrder says which to
// use (1 or 2; 0 for none).
bool decodeString(const char* bytes, qsizetype n, unsigned encoding, int byteOrder, QString& out)
{
    if (n == 0) {
        out.clear();
        return true;
    }
    switch (encoding) {
    case 0:
        out = QString::fromLatin1(bytes, n);
        return true;
    case 3:
        return decodeSound(QStringDecoder::Utf8, bytes, n, out);
    case 2:
        return decodeSound(QStringDecoder::Utf16BE, bytes, n, out);
    default:
        if (const int bom = bomOf(bytes, n))
            return decodeSound(
                bom == 2 ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE, bytes + 2, n - 2, out);
        return byteOrder != 0
            && decodeSound(byteOrder == 2 ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE, bytes, n, out);
    }
}

// The width of an encoding's characters, and so of its delimiter.
int widthOf(unsigned encoding)
{
    return encoding == 1 || encoding == 2 ? 2 : 1;
}

// Where the encoding's delimiter (a zero character of width bytes, at a multiple of width) is
// next found in bytes from from on; -1 when it is not.
qsizetype delimiter(const char* bytes, qsizetype n, qsizetype from, int width)
{
    for (qsizetype i = from; i + width <= n; i += width) {
        if (bytes[i] == 0 && (width == 1 || bytes[i + 1] == 0))
            return i;
    }
    return -1;
}

using Values = QVarLengthArray<QString, 4>;

// The values of a text frame's content, as TagLib's text frame holds them: the encoding byte,
// then texts separated by the delimiter, zero bytes at the end left out, empty texts dropped;
// in encoding 1 a text without a byte-order mark takes the first text's byte order.
bool textValues(const char* data, qsizetype size, Values& values)
{
    values.clear();
    if (size < 2)
        return true;
    const auto encoding = static_cast<unsigned char>(data[0]);
    if (encoding > 3)
        return false;
    const int width = widthOf(encoding);
    qsizetype length = size - 1;
    while (length > 0 && data[length] == 0)
        --length;
    while (length % width != 0)
        ++length;
    length = std::min(length, size - 1);
    if (length % width != 0)
        return false;

    const char* texts = data + 1;
    int firstOrder = 0;
    qsizetype start = 0;
    bool first = true;
    while (start <= length) {
        qsizetype end = delimiter(texts, length, start, width);
        if (end < 0)
            end = length;
        const qsizetype n = end - start;
        if (encoding == 1 && first)
            firstOrder = bomOf(texts + start, n);
        if (n > 0) {
            QString text;
            if (!decodeString(texts + start, n, encoding, first ? 0 : firstOrder, text))
                return false;
            values.append(text);
        }
        first = false;
        start = end + width;
    }
    return true;
}

QString joined(const Values& values)
{
    QString out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += u' ';
        out += values[i];
    }
    return out;
}

// A comment frame's content: the encoding byte, a 3-byte language, the description up to the
// delimiter, then the text (read up to its first zero character). Without a delimiter, or
// shorter than 5 bytes, both are empty.
bool commentOf(const char* data, qsizetype size, bool& described, QString& text)
{
    described = false;
    text.clear();
    if (size < 5)
        return true;
    const auto encoding = static_cast<unsigned char>(data[0]);
    if (encoding > 3)
        return false;
    const int width = widthOf(encoding);
    const char* rest = data + 4;
    const qsizetype n = size - 4;
    const qsizetype end = delimiter(rest, n, 0, width);
    if (end < 0 || end + width >= n)
        return true;
    QString description;
    if (!decodeString(rest, end, encoding, 0, description))
        return false;
    described = !description.isEmpty();
    if (!decodeString(rest + end + width, n - end - width, encoding, 0, text))
        return false;
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    if (zero >= 0)
        text.truncate(zero);
    return true;
}

// strtol's reading of a number in base 10 (white space, a sign, digits), for ASCII text only.
// ok when the whole text was read; false (unsure) for other text.
bool leadingNumber(const QString& text, long& value, bool& ok)
{
    value = 0;
    ok = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const qsizetype digits = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9' && value < 100000000L)
        value = value * 10 + (text[i++].unicode() - u'0');
    if (i < n && text[i] >= u'0' && text[i] <= u'9')
        return false; // larger than a genre or year ever is: left to TagLib
    if (negative)
        value = -value;
    ok = i > digits && i == n;
    return true;
}

// TagLib's names of the ID3v1 genres 0 to 255, to compare with the text after a "(n)".
const std::array<QString, 256>& tagLibGenres()
{
    static const std::array<QString, 256> names = [] {
        std::array<QString, 256> out;
        for (int i = 0; i < 256; ++i)
            out[static_cast<size_t>(i)] = QString::fromStdString(TagLib::ID3v1::genre(i).to8Bit(true));
        return out;
    }();
    return names;
}

// A content-type value as TagLib rewrites it for frames of every version: each leading
// "(code)" gives code when it is a number 0 to 255 whose genre is not the text that follows,
// or "RX" or "CR"; the text left after them follows when not empty. Walks value by index, and
// stops once genres is long enough.
bool genreValues(const QString& value, Id3v2Reader::GenreText& genres)
{
    qsizetype at = 0;
    while (at < value.size() && value[at] == u'(') {
        const qsizetype end = value.indexOf(u')', at + 1);
        if (end < 0)
            break;
        const QString code = value.mid(at + 1, end - at - 1);
        at = end + 1;
        long n = 0;
        bool ok = false;
        if (!leadingNumber(code, n, ok))
            return false;
        const bool named = ok && n >= 0 && n <= 255
            && QStringView(value).mid(at) != tagLibGenres()[static_cast<size_t>(n)];
        if ((named || code == u"RX" || code == u"CR") && !genres.add(afterUtf8(code)))
            return true;
    }
    if (at < value.size())
        genres.add(afterUtf8(value.mid(at)));
    return true;
}

}

bool decodeDirectly(const QByteArray& tag, const NamingFrames& naming, Id3v2Reader::Fields& fields)
{
    if (naming.major == 4 && (byteAt(tag, 5) & 0x80))
        return false;
    bool haveTitle = false, haveArtist = false, haveAlbum = false, haveYear = false;
    bool haveComment = false, commentDescribed = false;
    QString comment;
    Id3v2Reader::GenreText genres;
    Values values;
    for (const FrameAt& frame : naming.frames) {
        if (frame.size == 0)
            return false; // TagLib stops reading at an empty frame
        if (naming.major >= 3 && byteAt(naming.body, frame.at + 9) != 0)
            return false;
        const char* data = naming.body.constData() + frame.at + naming.headerLength;
        QString* target = nullptr;
        switch (frame.role) {
        case Role::Title:
            target = std::exchange(haveTitle, true) ? nullptr : &fields.title;
            break;
        case Role::Artist:
            target = std::exchange(haveArtist, true) ? nullptr : &fields.artist;
            break;
        case Role::Album:
            target = std::exchange(haveAlbum, true) ? nullptr : &fields.album;
            break;
        case Role::Year:
            if (!std::exchange(haveYear, true)) {
                if (!textValues(data, frame.size, values))
                    return false;
                long year = 0;
                bool whole = false;
                if (!leadingNumber(joined(values).left(4), year, whole))
                    return false;
                if (year > 0)
                    fields.year = QString::number(year);
            }
            break;
        case Role::Comment: {
            // The first comment without a description, else the first comment.
            bool described = false;
            QString text;
            if (!commentOf(data, frame.size, described, text))
                return false;
            if (!haveComment || (commentDescribed && !described)) {
                comment = text;
                commentDescribed = described;
            }
            haveComment = true;
            break;
        }
        case Role::Genre:
            if (!textValues(data, frame.size, values))
                return false;
            for (const QString& value : values) {
                if (!genreValues(value, genres))
                    return false;
            }
            break;
        case Role::None:
            break;
        }
        if (target) {
            if (!textValues(data, frame.size, values))
                return false;
            *target = Id3v2Reader::trimSpaces(afterUtf8(joined(values)));
        }
    }
    fields.comment = Id3v2Reader::trimSpaces(afterUtf8(comment));
    fields.genre = genres.text();
    return true;
}

}
