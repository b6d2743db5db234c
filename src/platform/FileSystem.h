// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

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
    QByteArray undecodedName; // the name's bytes when they are not valid UTF-8 (name then holds U+FFFD)
};

// What a look at an entry found. It is Absent only when the system said that the entry, or a
// folder on the way to it, does not exist (ENOENT, ENOTDIR); a look that failed for any other
// reason (a folder that may not be searched, an I/O error, a name that cannot be given to the
// system) is Unknown, with its cause: "cannot see" is never "gone".
struct Presence {
    enum class State { Present, Absent, Unknown };
    State state = State::Absent;
    Error cause; // why the state is Unknown; ok otherwise

    bool present() const { return state == State::Present; }
    bool absent() const { return state == State::Absent; }
    bool unknown() const { return state == State::Unknown; }

    static Presence of(bool there) { return { there ? State::Present : State::Absent, {} }; }
    static Presence unknownBecause(const Error& why) { return { State::Unknown, why }; }
};

// A folder held open for renames inside it (FileSystem::openFolder); closed when destroyed.
// Renames through it reach the folder itself even when its path changes meanwhile.
class FolderHandle {
public:
    virtual ~FolderHandle() = default;
};

// The description of error 75 from FileSystem::lock() when another holder has the lock.
inline const QString kLockHeldElsewhere = QStringLiteral("Locked by another process");

// An exclusive lock taken with FileSystem::lock(); released when the handle is destroyed.
class FileLock {
public:
    virtual ~FileLock() = default;
};

// A file opened with FileSystem::openForReading(); closed when destroyed.
class ReadableFile {
public:
    virtual ~ReadableFile() = default;

    // The file's length when it was opened.
    virtual qint64 size() const = 0;

    // Reads the n bytes from offset on into data (which it replaces) with one positioned read:
    // fewer only where the file ends, none from the end on. On failure data is empty.
    virtual Error read(qint64 offset, qint64 n, QByteArray& data) = 0;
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

    // Whether the entry itself is there (links not followed): see Presence.
    virtual Presence exists(const QString& path) = 0;
    virtual bool isFolder(const QString& path) = 0;
    virtual Error remove(const QString& path) = 0;

    // Lists folder in the order the file system returns its entries, never "." or "..".
    // An entry is passed when its name matches pattern and each of its Hidden, System and
    // Directory attributes is in attributeSet (Normal entries always are). With
    // attributeSet == -1 every entry is passed. The callback returns false to stop.
    virtual Error list(const QString& folder, const QString& pattern, int attributeSet,
        const std::function<bool(const ListedEntry&)>& entry)
        = 0;

    // list() in listing order (ListingOrder): what users see and serial numbers follow. Reads
    // the whole folder before it passes the first entry; reading, when given, sees each entry
    // as it is read (to show progress meanwhile).
    Error listInOrder(const QString& folder, const QString& pattern, int attributeSet,
        const std::function<bool(const ListedEntry&)>& entry,
        const std::function<void(const ListedEntry&)>& reading = {});

    // Opens the file at path for reading and learns its length; file holds it on success. Only
    // a regular file (or a link to one) is read; anything else in its place (a FIFO, a device)
    // fails at once with error 75 and is never waited for.
    virtual Error openForReading(const QString& path, std::unique_ptr<ReadableFile>& file) = 0;

    // Reads the whole file at path into data (left empty on failure); regular files only, as
    // openForReading.
    virtual Error readFile(const QString& path, QByteArray& data) = 0;

    // Bytes handed over piece by piece, so that a long text never stands whole in memory: each
    // call puts the next piece into chunk (which it may reuse) and returns false once there is
    // none left.
    using ChunkSource = std::function<bool(QByteArray& chunk)>;

    // Replaces the file at path by the bytes of source, atomically and synced to the disk: they
    // go to a temporary file in the same folder (named as isTemporaryFileOf() says) that takes
    // the old one's place only once every byte was written and synced; then the folder is
    // synced, so the new file survives a power cut. Every write is checked: on failure (a full
    // disk, a short write, a failed sync) the old file stays exactly as it was, never half a
    // file, and the temporary file is removed. Only a failed sync of the folder comes after the
    // new file took the old one's place: it is reported all the same, as the new file may not
    // survive a power cut. A process killed meanwhile can leave its temporary file behind;
    // removeLeftoversOf() removes such files.
    virtual Error replaceFile(const QString& path, const ChunkSource& source) = 0;
    Error replaceFile(const QString& path, const QByteArray& data);

    // Appends the bytes of source to the file at path, creating it when absent.
    virtual Error appendFile(const QString& path, const ChunkSource& source) = 0;
    Error appendFile(const QString& path, const QByteArray& data);

    // Creates folder and its parents when missing; succeeds when the folder exists.
    virtual Error makeFolder(const QString& folder) = 0;

    // Takes the exclusive lock whose lock file is path, waiting up to waitMs for its holder to
    // let it go. The lock belongs to an open file, not to the file's existence: the lock file
    // is created when missing and never removed, and the system lets the lock go when its
    // holder ends, however it ends, so a lock can be neither stale nor taken by two at once.
    // What the file holds (the holder's process id) is for people only. On success held keeps
    // the lock until it is destroyed; a lock held elsewhere is error 75. Something other than
    // a regular file at path (a folder, a link, a FIFO) is never waited on nor followed: it is
    // an error that names it.
    virtual Error lock(const QString& path, int waitMs, std::unique_ptr<FileLock>& held) = 0;

    // Lets the file at path be run: adds the execute bit to each of owner, group and others
    // that may read it. Links are followed.
    virtual Error setExecutable(const QString& path) = 0;
};

// Whether name is that of a temporary file replaceFile() made for the file fileName (both
// without folder): fileName, ".", and six letters or digits.
bool isTemporaryFileOf(const QString& name, const QString& fileName);

// Removes the temporary files that replaceFile() calls for the file at path left behind when
// their process was killed. The caller must make sure that no replaceFile() of that file runs
// meanwhile (it holds the lock under which the file is written).
Error removeLeftoversOf(FileSystem& fs, const QString& path);

// The real file system of the running process.
std::unique_ptr<FileSystem> makePosixFileSystem();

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
