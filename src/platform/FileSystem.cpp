// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

#include "platform/FolderRenames.h"
#include "platform/ListingOrder.h"

#include <QStringList>

#include <utility>

// Only the text is checked: a NUL or "/" would end or split the name once it reaches the kernel,
// and "." and ".." name the folder itself or its parent rather than an entry in it.
bool isAcceptableName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(u'/') && !name.contains(QChar(0));
}

bool encodePath(const QString& path, QByteArray& bytes)
{
    // Qt decodes bytes that are not UTF-8 as U+FFFD; such a name cannot be given back to
    // the kernel, so it is refused rather than touching some other entry. Valid UTF-16
    // without U+FFFD always survives the trip to UTF-8 and back.
    if (path.contains(QChar(0xFFFD)) || path.contains(QChar(0)) || !path.isValidUtf16())
        return false;
    bytes = path.toUtf8();
    return true;
}

Error FileSystem::listInOrder(const QString& folder, const QString& pattern, int attributeSet,
    const std::function<bool(const ListedEntry&)>& entry,
    const std::function<void(const ListedEntry&)>& reading)
{
    std::deque<ListedEntry> entries;
    // The listing's own error is kept and returned after the ordered pass, so entries read before
    // a failure still reach entry, in listing order.
    const Error listed = list(folder, pattern, attributeSet, [&](const ListedEntry& e) {
        if (reading)
            reading(e);
        entries.push_back(e);
        return true;
    });
    // order() returns indices into entries; a false from entry ends this pass only, since the
    // listing itself has already finished.
    for (const std::uint32_t at : ListingOrder::order(entries))
        if (!entry(entries[at]))
            break;
    // Stopping early is not an error: the result is that of list() alone.
    return listed;
}

Error FileSystem::rename(const QString& from, const QString& to)
{
    // A FolderRenames made for this call alone: its folder handle serves the single renameIn and
    // is closed when it is destroyed at the end of the statement.
    return FolderRenames(*this).renamePaths(from, to);
}

namespace {

// The whole of data as one chunk.
FileSystem::ChunkSource wholeData(const QByteArray& data)
{
    // data is captured by reference, so the source may be used only while the caller's data lives;
    // given makes the second call return false, so an empty data still yields one empty chunk,
    // then false.
    return [&data, given = false](QByteArray& chunk) mutable {
        if (given)
            return false;
        given = true;
        chunk = data;
        return true;
    };
}

} // namespace

Error FileSystem::replaceFile(const QString& path, const QByteArray& data)
{
    return replaceFile(path, wholeData(data));
}

Error FileSystem::appendFile(const QString& path, const QByteArray& data)
{
    return appendFile(path, wholeData(data));
}

bool isTemporaryFileOf(const QString& name, const QString& fileName)
{
    // For fileName "a.txt" (5 units), a match such as "a.txt.Ab3xY9" has exactly 5 + 1 + 6 = 12
    // units.
    constexpr qsizetype kTail = 6;
    if (name.size() != fileName.size() + 1 + kTail || !name.startsWith(fileName)
        || name[fileName.size()] != u'.')
        return false;
    // Each unit is checked against ASCII ranges, so any non-ASCII letter or digit refuses the
    // name.
    for (qsizetype i = fileName.size() + 1; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

Error removeLeftoversOf(FileSystem& fs, const QString& path)
{
    // folder keeps the last "/", so folder + name forms a full path again: "/d/f.txt" gives folder
    // "/d/" and fileName "f.txt".
    const qsizetype cut = path.lastIndexOf(u'/');
    const QString folder = path.left(cut + 1);
    const QString fileName = path.mid(cut + 1);
    // Names are gathered first and removed only after the listing ends, so the folder is not
    // changed while it is being read.
    QStringList leftovers;
    // The pattern only narrows the listing and isTemporaryFileOf decides; with attributeSet -1,
    // hidden entries are passed too, so leftovers of a dot-file are found.
    Error error = fs.list(folder, fileName + QStringLiteral(".*"), -1, [&](const ListedEntry& entry) {
        if (!(entry.attributes & Attribute::Directory) && isTemporaryFileOf(entry.name, fileName))
            leftovers << entry.name;
        return true;
    });
    // Every leftover is tried even after a failure; the first error, the listing's or a removal's,
    // is the one returned.
    for (const QString& name : std::as_const(leftovers))
        if (const Error removed = fs.remove(folder + name); removed.failed() && error.ok())
            error = removed;
    return error;
}
