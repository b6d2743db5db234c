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

// bytes with the zero byte after each 0xff left out, in one pass.
QByteArray resynchronised(const QByteArray& bytes)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    char* to = out.data();
    const char* from = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype length = 0;
    for (qsizetype i = 0; i < n; ++i) {
        to[length++] = from[i];
        if (from[i] == '\xff' && i + 1 < n && from[i + 1] == '\0')
            ++i;
    }
    out.truncate(length);
    return out;
}

// Whether a frame ID of idLength characters starts at at.
bool idAt(const QByteArray& body, qint64 at, int idLength)
{
    if (at < 0 || body.size() - at < idLength)
        return false;
    for (int i = 0; i < idLength; ++i) {
        if (!isFrameIdChar(body.at(static_cast<qsizetype>(at) + i)))
            return false;
    }
    return true;
}

// Whether a frame, padding or the end of body begins at at.
bool frameFollows(const QByteArray& body, qint64 at)
{
    return at == body.size()
        || (at < body.size() && (body.at(static_cast<qsizetype>(at)) == '\0' || idAt(body, at, 4)));
}

// The size of the frame whose header is at pos. A 2.4 frame is sized sync-safe, but some writers
// size it as in 2.3: the plain number counts when the bytes are not sync-safe, and when the
// sync-safe reading (never the larger) lands on no frame, padding or end of the tag while the
// plain one does.
qint64 frameSize(const QByteArray& body, qsizetype pos, unsigned major, int headerLength)
{
    if (major == 2)
        return number(body, pos + 3, 3, 8);
    const qint64 plain = number(body, pos + 4, 4, 8);
    if (major == 3 || !syncSafe(body, pos + 4, 4))
        return plain;
    const qint64 synchronised = number(body, pos + 4, 4, 7);
    if (synchronised <= 127)
        return synchronised;
    const qint64 next = pos + headerLength;
    return !frameFollows(body, next + synchronised) && frameFollows(body, next + plain) ? plain
                                                                                        : synchronised;
}

// How many frames of a role are kept: the first of a text, a few comments and genres.
int keptOf(Role role)
{
    return role == Role::Comment || role == Role::Genre ? kMaxFramesOfRole : 1;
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
        out.body = resynchronised(out.body);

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
    std::array<int, 7> seen {}; // frames kept of each role
    // Every frame up to the first that is not one (padding, a broken ID, a size past the tag's
    // end) counts; what follows it is not read.
    while (body.size() - pos >= out.headerLength && idAt(body, pos, idLength)) {
        const qint64 size = frameSize(body, pos, major, out.headerLength);
        if (size > body.size() - pos - out.headerLength)
            break;
        const Role role = roleOf(body.constData() + pos, idLength, major);
        int& kept = seen[static_cast<size_t>(role)];
        if (role != Role::None && kept < keptOf(role)) {
            ++kept;
            if (major >= 3) {
                const unsigned format = byteAt(body, pos + 9);
                if (major == 3 ? (format & 0x80) : (format & 0x08)) {
                    compressed += size;
                    if (compressed > Id3v2Reader::kMaxCompressedBytes)
                        return false;
                }
            }
            // Only the start of a long frame is read (compressed frames stay below the bound
            // above, and so are never cut).
            const qint64 used = std::min<qint64>(size, kMaxFrameBytes);
            out.frames.append({ pos, static_cast<qsizetype>(used), role });
            out.bytes += out.headerLength + static_cast<qsizetype>(used);
        }
        pos += out.headerLength + static_cast<qsizetype>(size);
    }
    return true;
}

}
