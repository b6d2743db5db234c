// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryFileSystem.h"

#include "platform/FilePattern.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cerrno>

namespace {

// Strips trailing slashes but keeps a lone root: "/a/b//" becomes "/a/b" and "/" stays "/". Every
// key of m_nodes is in this form, so every lookup goes through it.
QString normalised(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

// Everything before the last slash. A path whose only slash is the first character, or that has
// none, gives the root, so "/a" and "a" both give "/", while "/a/b" gives "/a".
QString parentOf(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut <= 0 ? QStringLiteral("/") : path.left(cut);
}

// The part after the last slash; with no slash, lastIndexOf gives -1 and the whole path comes
// back.
QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

const QString kOpen = QStringLiteral("open");

} // namespace

// Holding the path in m_locks from construction to destruction makes a path locked exactly as long
// as the handle lives; the file system it refers to must outlive it.
class MemoryFileSystem::Lock : public FileLock {
public:
    Lock(MemoryFileSystem& fs, QString path)
        : m_fs(fs)
        , m_path(std::move(path))
    {
        m_fs.m_locks.insert(m_path);
    }
    ~Lock() override { m_fs.m_locks.remove(m_path); }

private:
    MemoryFileSystem& m_fs;
    QString m_path;
};

// The root is made directly, not through create(), because parentOf("/") is "/" and create() would
// list the root as a child of itself.
MemoryFileSystem::MemoryFileSystem()
{
    Node& root = m_nodes[QStringLiteral("/")];
    root.folder = true;
    root.attributes = Attribute::Directory;
}

void MemoryFileSystem::addFolder(const QString& folder)
{
    // The empty operation name and the dropped result mean a file in the way simply leaves the
    // folder uncreated.
    createFolders(normalised(folder), QString());
}

void MemoryFileSystem::add(const QString& folder, const QString& name, int attributes)
{
    const QString parent = normalised(folder);
    addFolder(parent);
    // The root needs no extra slash: folder "/" with name "x" gives "/x", folder "/a" gives
    // "/a/x".
    const QString path = parent == QLatin1String("/") ? QString(u'/' + name) : QString(parent + u'/' + name);
    // An existing entry is kept as it is, attributes included; create() turns the Directory bit
    // into a folder.
    if (!find(path))
        create(path, attributes & Attribute::Directory, attributes);
}

void MemoryFileSystem::setFile(const QString& path, const QByteArray& data)
{
    const QString p = normalised(path);
    addFolder(parentOf(p));
    Node* node = find(p);
    // An existing entry keeps its attributes and its place among its siblings; only its bytes
    // change.
    if (!node)
        node = &create(p, false, Attribute::Normal);
    node->data = data;
}

bool MemoryFileSystem::isFile(const QString& path) const
{
    const Node* node = find(path);
    return node && !node->folder;
}

QByteArray MemoryFileSystem::content(const QString& path) const
{
    const Node* node = find(path);
    return node && !node->folder ? node->data : QByteArray();
}

bool MemoryFileSystem::locked(const QString& path) const
{
    // A foreign lock counts here whether or not its holder is alive.
    return m_locks.contains(path) || m_foreignLocks.contains(path);
}

void MemoryFileSystem::holdLock(const QString& path, bool holderAlive)
{
    // A second call for the same path only updates whether the holder is alive.
    m_foreignLocks.insert(path, holderAlive);
}

Error MemoryFileSystem::failure(int err, const QString& operation, const QString& path) const
{
    const Node* parent = find(parentOf(normalised(path)));
    // Only ENOENT is told apart: the third argument is true when the parent is missing or is a
    // file, so a missing parent is reported differently from a missing file in an existing folder.
    return errorFromErrno(err, operation, err == ENOENT && (!parent || !parent->folder));
}

const MemoryFileSystem::Node* MemoryFileSystem::find(const QString& path) const
{
    const auto it = m_nodes.constFind(normalised(path));
    // The pointer goes into the hash and stays usable only until the next insertion or removal.
    return it == m_nodes.cend() ? nullptr : &*it;
}

MemoryFileSystem::Node* MemoryFileSystem::find(const QString& path)
{
    const auto it = m_nodes.find(normalised(path));
    return it == m_nodes.end() ? nullptr : &*it;
}

// Precondition: the path is not already present, since a second call would list the name twice in
// the parent's children; callers check with find() first.
MemoryFileSystem::Node& MemoryFileSystem::create(const QString& path, bool folder, int attributes)
{
    m_nodes[parentOf(path)].children.push_back(nameOf(path));
    Node& node = m_nodes[path];
    node.folder = folder;
    node.attributes = attributes | (folder ? Attribute::Directory : 0);
    return node;
}

// Recursion stops at the first existing folder, at the latest at the root. A file in the way gives
// EEXIST at its own level and ENOTDIR one level below: with a file at "/f", "/f" gives EEXIST,
// "/f/g" gives ENOTDIR, and "/f/g/h" passes that ENOTDIR up unchanged.
Error MemoryFileSystem::createFolders(const QString& folder, const QString& operation)
{
    if (const Node* node = find(folder))
        return node->folder ? Error() : errorFromErrno(EEXIST, operation);
    const Error parent = createFolders(parentOf(folder), operation);
    if (parent.failed())
        return parent.number == ErrorNumber::FileExists ? errorFromErrno(ENOTDIR, operation) : parent;
    create(folder, true, Attribute::Directory);
    return {};
}

namespace {

// An open folder of the memory file system: its path, which never follows a move.
class MemoryFolderHandle : public FolderHandle {
public:
    explicit MemoryFolderHandle(const QString& folder)
        : path(folder)
    {
    }
    const QString path;
};

} // namespace

Error MemoryFileSystem::openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle)
{
    const QString p = normalised(folder);
    const Node* node = find(p);
    // A file and a missing path both get the missing-parent form of ENOENT.
    if (!node || !node->folder)
        return errorFromErrno(ENOENT, QStringLiteral("rename"), true);
    handle = std::make_unique<MemoryFolderHandle>(p);
    return {};
}

// Names are checked before any lookup. Renaming onto the same name succeeds without change, and an
// existing destination is never replaced.
Error MemoryFileSystem::renameIn(FolderHandle& folder, const QString& oldName, const QString& newName)
{
    const QString op = QStringLiteral("rename");
    const QString& dir = static_cast<MemoryFolderHandle&>(folder).path;
    const QString prefixed = dir == QLatin1String("/") ? dir : dir + u'/';
    if (!isAcceptableName(oldName) || !isAcceptableName(newName))
        return makeError(ErrorNumber::BadFileName, op, QStringLiteral("Bad file name"));
    const QString src = prefixed + oldName, dst = prefixed + newName;
    if (!find(src))
        return failure(ENOENT, op, src);
    if (src == dst)
        return {};
    if (find(dst))
        return errorFromErrno(EEXIST, op);

    // The entry and everything below it move to the new name, in place in the folder's order.
    const QString prefix = src + u'/';
    // Entries are collected first and inserted afterwards, so the hash is not added to while it is
    // being walked. Renaming "a" to "b" in "/x" turns "/x/a/c" into "/x/b/c", and the trailing
    // slash in prefix keeps "/x/ab" from matching.
    std::vector<std::pair<QString, Node>> moved;
    for (auto it = m_nodes.begin(); it != m_nodes.end();) {
        if (it.key() == src || it.key().startsWith(prefix)) {
            moved.emplace_back(dst + it.key().mid(src.size()), std::move(*it));
            it = m_nodes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [path, node] : moved)
        m_nodes.insert(path, std::move(node));
    // Children lists hold names, not paths, so only the parent's list needs changing, and
    // std::replace keeps the entry at the same position.
    auto& siblings = m_nodes[parentOf(src)].children;
    std::replace(siblings.begin(), siblings.end(), nameOf(src), nameOf(dst));
    return {};
}

Error MemoryFileSystem::entryInfo(const QString& path, EntryInfo& info)
{
    const QString op = QStringLiteral("stat");
    const Node* node = find(path);
    if (!node)
        return failure(ENOENT, op, path);
    // A folder's data is never set, so its size is 0.
    info.size = node->data.size();
    info.modified = QDateTime(QDate(2024, 1, 2), QTime(3, 4));
    info.attributes = node->attributes;
    return {};
}

Presence MemoryFileSystem::exists(const QString& path)
{
    // Files and folders both count as present.
    return Presence::of(find(path) != nullptr);
}

bool MemoryFileSystem::isFolder(const QString& path)
{
    const Node* node = find(path);
    return node && node->folder;
}

Error MemoryFileSystem::remove(const QString& path)
{
    const QString op = QStringLiteral("remove");
    const QString p = normalised(path);
    const Node* node = find(p);
    if (!node)
        return failure(ENOENT, op, p);
    // Folders are refused, so removal never leaves entries without a parent.
    if (node->folder)
        return errorFromErrno(EISDIR, op);
    m_nodes.remove(p);
    auto& siblings = m_nodes[parentOf(p)].children;
    // create() and renameIn() keep the name in the parent's list, so the search finds it.
    siblings.erase(std::find(siblings.begin(), siblings.end(), nameOf(p)));
    return {};
}

Error MemoryFileSystem::list(const QString& folder, const QString& pattern, int attributeSet,
    const std::function<bool(const ListedEntry&)>& entry)
{
    const QString op = QStringLiteral("list");
    const QString p = normalised(folder);
    const Node* node = find(p);
    if (!node)
        return failure(ENOENT, op, p);
    if (!node->folder)
        return errorFromErrno(ENOTDIR, op);
    const FilePattern matcher(pattern);
    const QString prefix = p == QLatin1String("/") ? p : p + u'/';
    // A copy: the callback may change the folder.
    const std::vector<QString> names = node->children;
    for (const QString& name : names) {
        // Each child is looked up again because an earlier callback may have removed or renamed
        // it; a vanished one is skipped.
        const Node* child = find(prefix + name);
        if (!child)
            continue;
        const int attributes
            = child->attributes & (Attribute::Hidden | Attribute::System | Attribute::Directory);
        if (!inAttributeSet(attributes, attributeSet) || !matcher.matches(name))
            continue;
        ListedEntry listed;
        listed.name = name;
        listed.attributes = attributes;
        // A callback that returns false ends the listing early, and the listing still succeeds.
        if (!entry(listed))
            break;
    }
    return {};
}

namespace {

// Holds its own copy of the bytes, so writes to the node after the open do not show.
class MemoryReadableFile : public ReadableFile {
public:
    explicit MemoryReadableFile(const QByteArray& data)
        : m_data(data)
    {
    }
    qint64 size() const override { return m_data.size(); }
    Error read(qint64 offset, qint64 n, QByteArray& data) override
    {
        // mid() clamps the range: with 10 bytes, offset 8 and n 5 give 2 bytes, and an offset past
        // the end gives none; reading never fails.
        data = m_data.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(n));
        return {};
    }

private:
    const QByteArray m_data;
};

} // namespace

Error MemoryFileSystem::openForReading(const QString& path, std::unique_ptr<ReadableFile>& file)
{
    file.reset();
    // A folder opens too, and reads as empty.
    const Node* node = find(path);
    if (!node)
        return failure(ENOENT, QStringLiteral("read"), path);
    file = std::make_unique<MemoryReadableFile>(node->data);
    return {};
}

Error MemoryFileSystem::readFile(const QString& path, QByteArray& data)
{
    data.clear();
    const Node* node = find(path);
    if (!node)
        return failure(ENOENT, kOpen, path);
    if (node->folder)
        return errorFromErrno(EISDIR, QStringLiteral("read"));
    data = node->data;
    return {};
}

// The parent is checked first. A missing parent gives plain ENOENT here, not failure()'s
// missing-parent form. node becomes the file, or null when there is none.
Error MemoryFileSystem::openForWriting(const QString& p, Node*& node)
{
    const Node* parent = find(parentOf(p));
    if (!parent || !parent->folder)
        return errorFromErrno(ENOENT, kOpen); // as Qt's files tell it
    node = find(p);
    if (node && node->folder)
        return errorFromErrno(EISDIR, kOpen);
    return {};
}

namespace {

// Chunks are gathered until the source returns false; a chunk left from that last call is not
// added. Callers drain the source before any check, so a failing write still consumes it.
QByteArray allOf(const FileSystem::ChunkSource& source)
{
    QByteArray all, chunk;
    while (source(chunk))
        all += chunk;
    return all;
}

} // namespace

Error MemoryFileSystem::replaceFile(const QString& path, const ChunkSource& source)
{
    const QByteArray data = allOf(source);
    Node* node = nullptr;
    const QString p = normalised(path);
    if (Error e = openForWriting(p, node); e.failed())
        return e;
    // An existing file keeps its attributes and its place, and the executable mark is kept by
    // path, so a replace keeps it.
    if (!node)
        node = &create(p, false, Attribute::Normal);
    node->data = data;
    return {};
}

Error MemoryFileSystem::appendFile(const QString& path, const ChunkSource& source)
{
    const QByteArray data = allOf(source);
    Node* node = nullptr;
    const QString p = normalised(path);
    if (Error e = openForWriting(p, node); e.failed())
        return e;
    if (!node)
        node = &create(p, false, Attribute::Normal);
    // A missing file is created empty, so the append is its whole content.
    node->data += data;
    return {};
}

Error MemoryFileSystem::makeFolder(const QString& folder)
{
    const QString op = QStringLiteral("mkdir");
    // An existing folder succeeds; an existing file gives EEXIST.
    return createFolders(normalised(folder), op);
}

// waitMs is ignored, so a held lock fails at once, even when this file system holds it itself.
// Keys are the path as given, without normalising.
Error MemoryFileSystem::lock(const QString& path, int, std::unique_ptr<FileLock>& held)
{
    const QString op = QStringLiteral("lock");
    held.reset();
    const auto foreign = m_foreignLocks.constFind(path);
    if (m_locks.contains(path) || (foreign != m_foreignLocks.cend() && *foreign))
        return makeError(ErrorNumber::PathFileAccess, op, kLockHeldElsewhere);
    // A dead holder's entry goes before the new lock is taken, so locked() then reports only this
    // file system's lock.
    m_foreignLocks.remove(path); // a dead holder's lock is taken over
    held = std::make_unique<Lock>(*this, path);
    return {};
}

Error MemoryFileSystem::setExecutable(const QString& path)
{
    const QString op = QStringLiteral("chmod");
    const Node* node = find(path);
    if (!node)
        return failure(ENOENT, op, path);
    // Any existing entry, a folder too, can be marked; the path is stored as given, and
    // isExecutable compares it the same way.
    m_executables.insert(path);
    return {};
}
