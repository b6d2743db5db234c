#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>

struct stat;

// Entry attributes, as the listing and the Attributes column know them.
namespace Attribute {
constexpr int Normal = 0;
constexpr int ReadOnly = 1; // the running user may not write the entry
constexpr int Hidden = 2; // the name begins with "."
constexpr int System = 4; // not a regular file, folder or symbolic link
constexpr int Directory = 16; // a real folder (never a link to one)
constexpr int Archive = 32; // never set on Linux
}

struct EntryInfo {
    qint64 size = 0;
    QDateTime modified; // local time
    int attributes = 0;
};

// An entry as a listing passes it. Its details come from the same listing when the file system
// could read them there (detailed); otherwise attributes holds only Hidden, System and Directory
// and the rest is unknown.
struct ListedEntry {
    QString name;
    int attributes = 0; // with ReadOnly too when detailed
    bool detailed = false;
    qint64 size = 0;
    qint64 modifiedSecs = 0; // seconds since the epoch
};

// The local wall-clock time of secs (seconds since the epoch), with its offset from UTC.
QDateTime localDateTime(qint64 secs);

// A folder held open for renames inside it (FileSystem::openFolder); closed when destroyed.
// Renames through it reach the folder itself even when its path changes meanwhile.
class FolderHandle {
public:
    virtual ~FolderHandle() = default;
};

// An exclusive lock taken with FileSystem::lock(); released when the handle is destroyed.
class FileLock {
public:
    virtual ~FileLock() = default;
};

// Every file-system call of the program goes through this interface, so that the rules and
// the job driver never touch the disk directly and tests can inject faults.
// Paths are absolute, with "/" as separator; folder paths may end with "/".
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens folder for renames inside it. A missing folder is error 76.
    virtual Error openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle) = 0;

    // The one rename primitive: renames the entry oldName of an open folder to newName in the
    // same folder and never replaces an existing target (error 58). A change of letter case
    // alone on a case-insensitive file system succeeds. Refused with error 52 before the disk
    // is touched: a new name that is not acceptable (isAcceptableName, so never one holding
    // "/"), and names that cannot survive the round trip to bytes. A missing entry is error 53,
    // or 76 when the folder itself was removed.
    virtual Error renameIn(FolderHandle& folder, const QString& oldName, const QString& newName) = 0;

    // renameIn() for two full paths in one folder (FolderRenames::renamePaths), opening the
    // folder for this rename alone.
    Error rename(const QString& from, const QString& to);

    // Reads length, modification time and attributes of the entry itself (links not followed).
    virtual Error entryInfo(const QString& path, EntryInfo& info) = 0;

    virtual bool exists(const QString& path) = 0;
    virtual bool isFolder(const QString& path) = 0;
    virtual Error remove(const QString& path) = 0;

    // Lists folder in the order the file system returns its entries, never "." or "..".
    // An entry is passed when its name matches pattern and each of its Hidden, System and
    // Directory attributes is in attributeSet (Normal entries always are). With
    // attributeSet == -1 every entry is passed. The callback returns false to stop.
    virtual Error list(const QString& folder, const QString& pattern, int attributeSet,
        const std::function<bool(const ListedEntry&)>& entry)
        = 0;

    // Reads the last count bytes of a file with one open and one positioned read. size
    // receives the file's length; when it is count or less, tail stays empty.
    virtual Error readTail(const QString& path, int count, QByteArray& tail, qint64& size) = 0;

    // Reads the whole file at path into data (left empty on failure).
    virtual Error readFile(const QString& path, QByteArray& data) = 0;

    // Bytes handed over piece by piece, so that a long text never stands whole in memory: each
    // call puts the next piece into chunk (which it may reuse) and returns false once there is
    // none left.
    using ChunkSource = std::function<bool(QByteArray& chunk)>;

    // Replaces the file at path by the bytes of source, atomically and synced to the disk: they
    // go to a new file in the same folder that takes the old one's place only once it is
    // complete. On failure (a full disk, a failed sync) the old file stays exactly as it was;
    // never half a file.
    virtual Error replaceFile(const QString& path, const ChunkSource& source) = 0;
    Error replaceFile(const QString& path, const QByteArray& data);

    // Appends the bytes of source to the file at path, creating it when absent.
    virtual Error appendFile(const QString& path, const ChunkSource& source) = 0;
    Error appendFile(const QString& path, const QByteArray& data);

    // Creates folder and its parents when missing; succeeds when the folder exists.
    virtual Error makeFolder(const QString& folder) = 0;

    // Takes the exclusive lock whose lock file is path, waiting up to waitMs for its holder to
    // let it go. A lock whose holder died, or older than staleMs, is taken over. On success held
    // keeps the lock until it is destroyed; a lock held elsewhere is error 75.
    virtual Error lock(const QString& path, int waitMs, int staleMs, std::unique_ptr<FileLock>& held) = 0;

    // How far the head of a file should reach, judged from its first bytes and its length.
    using HeadExtent = std::function<qint64(const QByteArray& first, qint64 size)>;

    // Reads the start and the end of a file with one open. The head: its first count bytes (all
    // of it when it is shorter); then, when extent is given and asks for more than those bytes,
    // the bytes that follow up to that length (never past the end of the file) with one more
    // positioned read. The tail: the last tailCount bytes (empty when the file has tailCount
    // bytes or less). size receives the file's length. On failure head and tail are both empty.
    virtual Error readHeadAndTail(const QString& path, int count, const HeadExtent& extent, QByteArray& head,
        int tailCount, QByteArray& tail, qint64& size)
        = 0;

    // Lets the file at path be run: adds the execute bit to each of owner, group and others
    // that may read it. Links are followed.
    virtual Error setExecutable(const QString& path) = 0;
};

// Renames folder by folder through FileSystem::renameIn, keeping the last folder open while the
// renames stay in it: a pass over rows grouped by folder opens each folder once.
class FolderRenames {
public:
    explicit FolderRenames(FileSystem& fs)
        : m_fs(fs)
    {
    }

    // Renames oldName to newName inside folder; a folder that cannot be opened is tried again
    // at the next call.
    Error rename(QStringView folder, const QString& oldName, const QString& newName);

    // The same for two full paths, which must name entries of one folder; a target in another
    // folder (a new name that held "/") is refused with error 52.
    Error renamePaths(const QString& from, const QString& to);

private:
    FileSystem& m_fs;
    std::unique_ptr<FolderHandle> m_handle;
    QString m_folder;
};

// The real file system of the running process.
class PosixFileSystem : public FileSystem {
public:
    Error openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle) override;
    Error renameIn(FolderHandle& folder, const QString& oldName, const QString& newName) override;
    Error entryInfo(const QString& path, EntryInfo& info) override;
    bool exists(const QString& path) override;
    bool isFolder(const QString& path) override;
    Error remove(const QString& path) override;
    Error list(const QString& folder, const QString& pattern, int attributeSet,
        const std::function<bool(const ListedEntry&)>& entry) override;
    Error readTail(const QString& path, int count, QByteArray& tail, qint64& size) override;
    Error readFile(const QString& path, QByteArray& data) override;
    using FileSystem::appendFile;
    using FileSystem::replaceFile;
    Error replaceFile(const QString& path, const ChunkSource& source) override;
    Error appendFile(const QString& path, const ChunkSource& source) override;
    Error makeFolder(const QString& folder) override;
    Error lock(const QString& path, int waitMs, int staleMs, std::unique_ptr<FileLock>& held) override;
    Error setExecutable(const QString& path) override;

    Error readHeadAndTail(const QString& path, int count, const HeadExtent& extent, QByteArray& head,
        int tailCount, QByteArray& tail, qint64& size) override;

private:
    // Whether the running user may write the entry that path names relative to the open
    // folder dirfd (AT_FDCWD: path is absolute).
    bool writable(int dirfd, const char* path, const struct stat& st);

    // Read-only mounts by device, learnt once per device and forgotten at each listing.
    std::unordered_map<unsigned long, bool> m_readOnlyDevice;
};

// A name that may be given to an entry: not empty, ".", "..", and without "/" or NUL.
bool isAcceptableName(const QString& name);

// The bytes of a path, or false when the text does not survive the round trip
// (a name that was not valid UTF-8 on disk).
bool encodePath(const QString& path, QByteArray& bytes);

// Whether a listed entry with attributes passes attributeSet as FileSystem::list() defines it.
inline bool inAttributeSet(int attributes, int attributeSet)
{
    return attributeSet == -1
        || !(attributes & ~attributeSet & (Attribute::Hidden | Attribute::System | Attribute::Directory));
}

// A file pattern, prepared once for matching many names. Patterns match as on Windows: without
// regard to case, spaces around the pattern ignored, "", "*" and "*.*" match every name, "x.*"
// also matches "x", "?" matches one character.
class FilePattern {
public:
    explicit FilePattern(const QString& pattern);
    bool matches(const QString& name) const;

private:
    QString m_folded; // trimmed and case-folded
    QString m_stem; // m_folded without its ".*" (when m_hasStem)
    bool m_hasStem = false;
    bool m_all = false;
};

// FilePattern(pattern).matches(name), for a single name.
bool matchesPattern(const QString& pattern, const QString& name);
