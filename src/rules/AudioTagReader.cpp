// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/AudioTagReader.h"

#include "platform/FileSystem.h"
#include "rules/AudioTagStream.h"
#include "rules/Id3v1Reader.h"
#include "rules/Id3v2Reader.h"
#include "rules/TagLibText.h"

#include <QFile>

#include <apefile.h>
#include <apetag.h>
#include <asffile.h>
#include <flacfile.h>
#include <id3v2framefactory.h>
#include <infotag.h>
#include <mp4file.h>
#include <mpcfile.h>
#include <oggflacfile.h>
#include <opusfile.h>
#include <speexfile.h>
#include <vorbisfile.h>
#include <wavpackfile.h>
#include <xiphcomment.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

enum class Format { Flac, Ogg, Mp4, Asf, Wav, Aiff, Ape, WavPack, Mpc };

struct Extension {
    QLatin1StringView name;
    Format format;
};

constexpr std::array<Extension, 13> kExtensions { {
    { QLatin1StringView(".flac"), Format::Flac },
    { QLatin1StringView(".ogg"), Format::Ogg },
    { QLatin1StringView(".oga"), Format::Ogg },
    { QLatin1StringView(".opus"), Format::Ogg },
    { QLatin1StringView(".m4a"), Format::Mp4 },
    { QLatin1StringView(".m4b"), Format::Mp4 },
    { QLatin1StringView(".wma"), Format::Asf },
    { QLatin1StringView(".wav"), Format::Wav },
    { QLatin1StringView(".aif"), Format::Aiff },
    { QLatin1StringView(".aiff"), Format::Aiff },
    { QLatin1StringView(".ape"), Format::Ape },
    { QLatin1StringView(".wv"), Format::WavPack },
    { QLatin1StringView(".mpc"), Format::Mpc },
} };

const Extension* extensionOf(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return nullptr;
    const QStringView extension = name.mid(dot);
    const auto found = std::find_if(kExtensions.begin(), kExtensions.end(),
        [extension](const Extension& e) { return extension.compare(e.name, Qt::CaseInsensitive) == 0; });
    return found == kExtensions.end() ? nullptr : &*found;
}

// The fields of one of TagLib's tags, as it reads them: the year is the leading number of the
// date and counts only above 0; the genre is the tag's text.
SongFields fieldsOf(const TagLib::Tag* tag)
{
    SongFields fields;
    if (!tag)
        return fields;
    const auto text = [](const TagLib::String& value) { return Id3v2Reader::trimSpaces(fromTagLib(value)); };
    fields.title = text(tag->title());
    fields.artist = text(tag->artist());
    fields.album = text(tag->album());
    fields.comment = text(tag->comment());
    fields.genre = text(tag->genre());
    // TagLib gives a negative year as a large unsigned number.
    const auto year = static_cast<int>(tag->year());
    if (year > 0)
        fields.year = QString::number(year);
    return fields;
}

SongFields fieldsOf(const TagLib::File& file)
{
    return file.isValid() ? fieldsOf(file.tag()) : SongFields();
}

// The ID3v1 tail, as the MP3 reader reads it.
SongFields id3v1Fields(FileSystem& fs, ReadableFile& file)
{
    Id3v1Reader v1(fs);
    return v1.load(file) ? v1.songFields() : SongFields {};
}

// The ID3v2 tag whose header is at offset, decoded as the MP3 reader decodes it when it fits in
// room, its fields filling the blanks of fields; its whole length, or 0 when there is no header
// of one at offset.
qint64 id3v2At(AudioTagStream& stream, qint64 offset, qint64 room, SongFields& fields)
{
    const qint64 length = Id3v2Reader::declaredLength(stream.read(offset, Id3v2Reader::kHeaderSize));
    if (length < 0)
        return 0;
    if (length <= std::min<qint64>(room, Id3v2Reader::kMaxTagSize)) {
        const QByteArray tag = stream.read(offset, length);
        Id3v2Reader::Fields decoded;
        if (tag.size() == length && Id3v2Reader::decode(tag, decoded))
            fillBlanks(fields, decoded);
    }
    return length;
}

quint32 number32(const QByteArray& bytes, int at, bool littleEndian)
{
    quint32 n = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + (littleEndian ? 3 - i : i)]);
        n = (n << 8) | byte;
    }
    return n;
}

// WAV and AIFF: a walk over the chunks of the RIFF or FORM container, for the ID3v2 chunk and
// (WAV) the INFO list. Each step moves on by at least a chunk header.
SongFields riffFields(AudioTagStream& stream, qint64 size, bool wav)
{
    SongFields id3v2, info;
    const QByteArray head = stream.read(0, 12);
    const bool sound = head.size() == 12
        && (wav ? head.startsWith("RIFF") && head.mid(8) == "WAVE"
                : head.startsWith("FORM") && (head.mid(8) == "AIFF" || head.mid(8) == "AIFC"));
    if (!sound)
        return id3v2;
    const qint64 end = std::min(size, 8 + qint64 { number32(head, 4, wav) });
    bool id3v2Seen = false, infoSeen = false;
    for (qint64 at = 12; at + 8 <= end;) {
        const QByteArray chunk = stream.read(at, 8);
        if (chunk.size() != 8)
            break;
        const QByteArray id = chunk.left(4);
        const qint64 length = number32(chunk, 4, wav);
        const qint64 data = at + 8;
        if ((id == "id3 " || id == "ID3 ") && !id3v2Seen) {
            id3v2Seen = true;
            id3v2At(stream, data, std::min(length, end - data), id3v2);
        } else if (wav && id == "LIST" && !infoSeen) {
            const QByteArray list = stream.read(data, std::min(length, end - data));
            if (list.startsWith("INFO")) {
                infoSeen = true;
                const TagLib::RIFF::Info::Tag tag(
                    TagLib::ByteVector(list.constData(), static_cast<unsigned>(list.size())));
                info = fieldsOf(&tag);
            }
        }
        at = data + length + (length & 1);
    }
    fillBlanks(id3v2, info);
    return id3v2;
}

// Whether TagLib's walk over the boxes of an MP4 file stays within kMaxNesting levels. The walk
// is TagLib's own (the same containers, the same reading of sizes and of "meta" and "stsd"), made
// without recursion and reading nothing but box headers.
bool mp4NestingBounded(AudioTagStream& stream)
{
    static const std::array<const char*, 11> kContainers { "moov", "udta", "mdia", "meta", "ilst", "stbl",
        "minf", "moof", "traf", "trak", "stsd" };
    static const std::array<const char*, 5> kMetaChildren { "hdlr", "ilst", "mhdr", "ctry", "lang" };
    const qint64 end = stream.length();
    std::vector<qint64> open; // the ends of the containers entered, innermost last
    qint64 at = 0;
    while (true) {
        while (!open.empty() && at >= open.back())
            open.pop_back();
        if (open.empty() && at + 8 > end)
            return true;
        const QByteArray header = stream.read(at, 8);
        if (header.size() != 8)
            return true; // TagLib stops here
        const qint64 offset = at;
        qint64 length = number32(header, 0, false);
        at += 8;
        if (length == 0) {
            length = end - offset;
        } else if (length == 1) {
            const QByteArray wide = stream.read(at, 8);
            at += 8;
            if (wide.size() != 8)
                return true;
            length = (qint64 { number32(wide, 0, false) } << 32) | number32(wide, 4, false);
            if (length < 0)
                return true;
        }
        if (length < 8)
            return true;
        const QByteArray name = header.mid(4, 4);
        const bool container = std::any_of(
            kContainers.begin(), kContainers.end(), [&name](const char* c) { return name == c; });
        // Where the box ends; one past the file's end stands for any end beyond it.
        const qint64 boxEnd = length > end - offset ? end + 1 : offset + length;
        if (!container) {
            at = boxEnd;
            continue;
        }
        if (name == "meta") {
            const QByteArray next = stream.read(at, 8).mid(4, 4);
            const bool fullBox = std::none_of(
                kMetaChildren.begin(), kMetaChildren.end(), [&next](const char* c) { return next == c; });
            at += fullBox ? 4 : 0;
        } else if (name == "stsd") {
            at += 8;
        }
        if (static_cast<int>(open.size()) >= AudioTagReader::kMaxNesting)
            return false;
        open.push_back(boxEnd);
    }
}

// The Ogg stream's kind, from the start of its first packet.
SongFields oggFields(AudioTagStream& stream)
{
    const QByteArray page = stream.read(0, 27);
    if (page.size() != 27 || !page.startsWith("OggS"))
        return SongFields();
    const QByteArray packet = stream.read(27 + static_cast<unsigned char>(page[26]), 8);
    if (packet.startsWith("\x01vorbis"))
        return fieldsOf(TagLib::Ogg::Vorbis::File(&stream, false));
    if (packet.startsWith("OpusHead"))
        return fieldsOf(TagLib::Ogg::Opus::File(&stream, false));
    if (packet.startsWith("\x7f"
                          "FLAC"))
        return fieldsOf(TagLib::Ogg::FLAC::File(&stream, false));
    if (packet.startsWith("Speex   "))
        return fieldsOf(TagLib::Ogg::Speex::File(&stream, false));
    return SongFields();
}

// FLAC: the Vorbis comment, then an ID3v2 tag in front of the stream, then the ID3v1 tail.
// TagLib is shown the file from behind the ID3v2 tags on, so that it never decodes them itself.
SongFields flacFields(FileSystem& fs, AudioTagStream& stream, ReadableFile& file)
{
    SongFields id3v2;
    qint64 start = 0;
    for (qint64 length = 0; (length = id3v2At(stream, start, file.size() - start, id3v2)) > 0;)
        start += length;
    stream.setStart(start);
    SongFields fields;
    {
        TagLib::FLAC::File flac(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (flac.isValid())
            fields = fieldsOf(flac.xiphComment());
    }
    fillBlanks(fields, id3v2);
    fillBlanks(fields, id3v1Fields(fs, file));
    return fields;
}

// APE, WavPack and Musepack: the APEv2 tag, then the ID3v1 tail.
template <typename File> SongFields apeFields(FileSystem& fs, AudioTagStream& stream, ReadableFile& file)
{
    SongFields fields;
    {
        File ape(&stream, false);
        if (ape.isValid())
            fields = fieldsOf(ape.APETag());
    }
    fillBlanks(fields, id3v1Fields(fs, file));
    return fields;
}

}

AudioTagReader::AudioTagReader(FileSystem& fs)
    : m_fs(fs)
{
}

bool AudioTagReader::readsExtension(QStringView extension)
{
    return extension.startsWith(u'.') && extensionOf(extension);
}

bool AudioTagReader::load(const QString& path)
{
    m_fields = {};
    const Extension* extension = extensionOf(path);
    std::unique_ptr<ReadableFile> opened;
    if (!extension || m_fs.openForReading(path, opened).failed())
        return false;
    const qint64 size = opened->size();
    PagedFile file(*opened, std::min(size, kMaxBytes));
    AudioTagStream stream(file, QFile::encodeName(path));
    switch (extension->format) {
    case Format::Flac:
        m_fields = flacFields(m_fs, stream, file);
        break;
    case Format::Ogg:
        m_fields = oggFields(stream);
        break;
    case Format::Mp4:
        if (mp4NestingBounded(stream))
            m_fields = fieldsOf(TagLib::MP4::File(&stream, false));
        break;
    case Format::Asf:
        m_fields = fieldsOf(TagLib::ASF::File(&stream, false));
        break;
    case Format::Wav:
    case Format::Aiff:
        m_fields = riffFields(stream, size, extension->format == Format::Wav);
        break;
    case Format::Ape:
        m_fields = apeFields<TagLib::APE::File>(m_fs, stream, file);
        break;
    case Format::WavPack:
        m_fields = apeFields<TagLib::WavPack::File>(m_fs, stream, file);
        break;
    case Format::Mpc:
        m_fields = apeFields<TagLib::MPC::File>(m_fs, stream, file);
        break;
    }
    // What was read before a read failed is not the file's whole story.
    if (file.failed()) {
        m_fields = {};
        return false;
    }
    return true;
}
