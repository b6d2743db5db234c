// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Id3v2TagLibDecoder.h"

#include "rules/TagLibText.h"

#include <QStringList>

#include <id3v2tag.h>
#include <tbytevectorstream.h>
#include <textidentificationframe.h>
#include <tfile.h>

namespace Id3v2 {

namespace {

QByteArray syncSafeBytes(quint32 n)
{
    QByteArray out(4, '\0');
    for (int i = 3; i >= 0; --i, n >>= 7)
        out[i] = static_cast<char>(n & 0x7f);
    return out;
}

QByteArray bigEndianBytes(quint32 n, int count)
{
    QByteArray out(count, '\0');
    for (int i = count - 1; i >= 0; --i, n >>= 8)
        out[i] = static_cast<char>(n & 0xff);
    return out;
}

// Tag bytes held in memory, as TagLib reads a file: nothing but a stream to read from.
class TagBytes : public TagLib::File {
public:
    explicit TagBytes(TagLib::IOStream* stream)
        : TagLib::File(stream)
    {
    }
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

}

void readWithTagLib(const QByteArray& tag, const NamingFrames& naming, Id3v2Reader::Fields& fields)
{
    fields = {};
    // TagLib is given the naming frames alone, so that it spends nothing on pictures and
    // padding; without the extended header (which TagLib measures wrongly in 2.3) and, up to
    // 2.3, resynchronised. The footer flag goes too: TagLib would take the footer's length off
    // the frames, which come without one.
    QByteArray clean;
    clean.reserve(Id3v2Reader::kHeaderSize + naming.bytes);
    const unsigned major = naming.major;
    clean += tag.left(5);
    clean += static_cast<char>(byteAt(tag, 5) & (major <= 3 ? ~0xc0u : ~0x50u));
    clean += syncSafeBytes(static_cast<quint32>(naming.bytes));
    // Each frame's size is written anew, as the walker measured it: the start of a long frame,
    // sync-safe in 2.4 whatever its writer did.
    const int idLength = major == 2 ? 3 : 4;
    for (const FrameAt& frame : naming.frames) {
        const char* header = naming.body.constData() + frame.at;
        clean += QByteArrayView(header, idLength);
        const auto size = static_cast<quint32>(frame.size);
        if (major == 4)
            clean += syncSafeBytes(size);
        else
            clean += bigEndianBytes(size, major == 2 ? 3 : 4);
        if (major >= 3)
            clean += QByteArrayView(header + 8, 2); // the format flags
        clean += QByteArrayView(header + naming.headerLength, frame.size);
    }

    const TagLib::ByteVector bytes(clean.constData(), static_cast<unsigned>(clean.size()));
    TagLib::ByteVectorStream stream(bytes);
    TagBytes file(&stream);
    const TagLib::ID3v2::Tag parsed(&file, 0);

    fields.title = Id3v2Reader::trimSpaces(fromTagLib(parsed.title()));
    fields.artist = Id3v2Reader::trimSpaces(fromTagLib(parsed.artist()));
    fields.album = Id3v2Reader::trimSpaces(fromTagLib(parsed.album()));
    fields.comment = Id3v2Reader::trimSpaces(fromTagLib(parsed.comment()));
    // TagLib gives a negative year as a large unsigned number.
    const auto year = static_cast<int>(parsed.year());
    if (year > 0)
        fields.year = QString::number(year);

    Id3v2Reader::GenreText genres;
    const TagLib::ID3v2::FrameListMap& frameMap = parsed.frameListMap();
    const auto found = frameMap.find("TCON"); // 2.2's TCO arrives under its 2.4 name
    if (found != frameMap.end()) {
        for (const TagLib::ID3v2::Frame* frame : found->second) {
            if (const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame)) {
                for (const TagLib::String& value : text->fieldList()) {
                    if (!genres.add(fromTagLib(value)))
                        break;
                }
            }
        }
    }
    fields.genre = genres.text();
}

}
