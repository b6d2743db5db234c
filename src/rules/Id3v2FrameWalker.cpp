// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Id3v2FrameWalker.h"

#include "rules/Id3v2Reader.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Id3v2 {

namespace {

bool isFrameIdChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

Role roleOf(const char* id, int idLength, unsigned major)
{
    if (idLength == 3) {
        static constexpr std::array<std::pair<const char*, Role>, 6> ids { { { "TT2", Role::Title },
            { "TP1", Role::Artist }, { "TAL", Role::Album }, { "TYE", Role::Year }, { "COM", Role::Comment },
            { "TCO", Role::Genre } } };
        for (const auto& [known, role] : ids) {
            if (std::equal(id, id + 3, known))
                return role;
        }
        return Role::None;
    }
    static constexpr std::array<std::pair<const char*, Role>, 7> ids { { { "TIT2", Role::Title },
        { "TPE1", Role::Artist }, { "TALB", Role::Album }, { "TYER", Role::Year }, { "TDRC", Role::Year },
        { "COMM", Role::Comment }, { "TCON", Role::Genre } } };
    for (const auto& [known, role] : ids) {
        if (std::equal(id, id + 4, known)) {
            // TYER gives the year up to 2.3 only: 2.4 keeps it as a frame of its own.
            return role == Role::Year && major == 4 && id[1] == 'Y' ? Role::None : role;
        }
    }
    return Role::None;
}

}

bool walkNamingFrames(const QByteArray& tag, NamingFrames& out)
{
    const unsigned major = byteAt(tag, 3);
    const unsigned flags = byteAt(tag, 5);
    // Version 2.2 gives compression of the whole tag no defined form: such a tag is unreadable.
    if (major == 2 && (flags & 0x40))
        return false;
    out.major = major;
    out.body = QByteArray::fromRawData(
        tag.constData() + Id3v2Reader::kHeaderSize, tag.size() - Id3v2Reader::kHeaderSize);
    const QByteArray& body = out.body;
    // Up to 2.3 unsynchronisation covers the whole tag, frame sizes included; in 2.4 it is
    // a matter of each frame's content.
    if (major <= 3 && (flags & 0x80))
        out.body.replace(QByteArray("\xff\x00", 2), QByteArray("\xff"));

    qsizetype pos = 0;
    if (major >= 3 && (flags & 0x40)) {
        if (body.size() < 4)
            return false;
        qint64 extended = 0;
        if (major == 3) {
            extended = qint64(number(body, 0, 4, 8)) + 4; // the size leaves itself out
        } else {
            if (!syncSafe(body, 0, 4))
                return false;
            extended = number(body, 0, 4, 7);
        }
        if (extended < 6 || extended > body.size())
            return false;
        pos = static_cast<qsizetype>(extended);
    }

    out.headerLength = major == 2 ? 6 : 10;
    const int idLength = major == 2 ? 3 : 4;
    qint64 compressed = 0;
    while (body.size() - pos >= out.headerLength) {
        if (body.at(pos) == '\0')
            break; // padding
        for (int i = 0; i < idLength; ++i) {
            if (!isFrameIdChar(body.at(pos + i)))
                return false;
        }
        quint32 size = 0;
        if (major == 2)
            size = number(body, pos + 3, 3, 8);
        else if (major == 3 || !syncSafe(body, pos + 4, 4))
            size = number(body, pos + 4, 4, 8); // 2.4 frames some writers sized as in 2.3
        else
            size = number(body, pos + 4, 4, 7);
        if (qint64(size) > body.size() - pos - out.headerLength)
            return false;
        const Role role = roleOf(body.constData() + pos, idLength, major);
        if (role != Role::None) {
            if (major >= 3) {
                const unsigned format = byteAt(body, pos + 9);
                if (major == 3 ? (format & 0x80) : (format & 0x08)) {
                    compressed += size;
                    if (compressed > Id3v2Reader::kMaxCompressedBytes)
                        return false;
                }
            }
            out.frames.append({ pos, static_cast<qsizetype>(size), role });
            out.bytes += out.headerLength + static_cast<qsizetype>(size);
        }
        pos += out.headerLength + static_cast<qsizetype>(size);
    }
    return true;
}

}
