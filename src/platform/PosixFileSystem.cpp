// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

#include "platform/FilePattern.h"
#include "platform/LocalTime.h"
#include "platform/PathText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

// The real file system of the running process.
class PosixFileSystem : public FileSystem {
public:
    Error openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle) override;
    Error renameIn(FolderHandle& folder, const QString& oldName, const QString& newName) override;
    Error entryInfo(const QString& path, EntryInfo& info) override;
    Presence exists(const QString& path) override;
    bool isFolder(const QString& path) override;
    Error remove(const QString& path) override;
    Error list(const QString& folder, const QString& pattern, int attributeSet,
        const std::function<bool(const ListedEntry&)>& entry) override;
    Error openForReading(const QString& path, std::unique_ptr<ReadableFile>& file) override;
    Error readFile(const QString& path, QByteArray& data) override;
    using FileSystem::appendFile;
    using FileSystem::replaceFile;
    Error replaceFile(const QString& path, const ChunkSource& source) override;
    Error appendFile(const QString& path, const ChunkSource& source) override;
    Error makeFolder(const QString& folder) override;
    Error lock(const QString& path, int waitMs, std::unique_ptr<FileLock>& held) override;
    Error setExecutable(const QString& path) override;

private:
    // Whether the running user may write the entry that path names relative to the open
    // folder dirfd (AT_FDCWD: path is absolute).
    bool writable(int dirfd, const char* path, const struct stat& st);

    // Read-only mounts by device, learnt once per device and forgotten at each listing.
    std::unordered_map<unsigned long, bool> m_readOnlyDevice;
};

QString parentOf(const QString& path)
{
    const QString p = withoutTrailingSlashes(path);
    const qsizetype cut = p.lastIndexOf(u'/');
    return cut < 0 ? QString() : p.left(cut + 1);
}

// ENOENT names the entry itself (53) unless the folder that should hold it is missing (76).
Error classify(int err, const QString& operation, const QString& path)
{
    bool folderOnTheWay = false;
    if (err == ENOENT) {
        QByteArray parent;
        struct stat st;
        folderOnTheWay = !encodePath(parentOf(path), parent) || ::stat(parent.constData(), &st) != 0
            || !S_ISDIR(st.st_mode);
    }
    return errorFromErrno(err, operation, folderOnTheWay);
}

// The lock of FileSystem::lock(): an open lock file with its flock; closing the file lets the
// lock go. The file itself stays.
class PosixFileLock : public FileLock {
public:
    explicit PosixFileLock(int descriptor)
        : m_fd(descriptor)
    {
    }
    ~PosixFileLock() override { ::close(m_fd); }
    PosixFileLock(const PosixFileLock&) = delete;
    PosixFileLock& operator=(const PosixFileLock&) = delete;

private:
    const int m_fd;
};

Error badName(const QString& operation)
{
    return makeError(ErrorNumber::BadFileName, operation, QStringLiteral("Bad file name"));
}

int attributesOf(const QByteArray& name, mode_t mode)
{
    int attributes = Attribute::Normal;
    if (name.startsWith('.'))
        attributes |= Attribute::Hidden;
    if (S_ISDIR(mode))
        attributes |= Attribute::Directory;
    else if (!S_ISREG(mode) && !S_ISLNK(mode))
        attributes |= Attribute::System;
    return attributes;
}

} // namespace

namespace {

class PosixFolderHandle : public FolderHandle {
public:
    explicit PosixFolderHandle(int descriptor)
        : fd(descriptor)
    {
    }
    ~PosixFolderHandle() override { ::close(fd); }
    PosixFolderHandle(const PosixFolderHandle&) = delete;
    PosixFolderHandle& operator=(const PosixFolderHandle&) = delete;

    const int fd;
};

// ENOENT of an entry in an open folder: the entry is gone (53), or the folder itself was
// removed (76).
Error classifyIn(int err, const QString& operation, int dirfd)
{
    struct stat st;
    const bool folderGone = err == ENOENT && (::fstat(dirfd, &st) != 0 || st.st_nlink == 0);
    return errorFromErrno(err, operation, folderGone);
}

int renameNoReplaceAt(int dirfd, const char* from, const char* to)
{
#ifdef SYS_renameat2
    return static_cast<int>(::syscall(SYS_renameat2, dirfd, from, dirfd, to, RENAME_NOREPLACE));
#else
    errno = EINVAL;
    return -1;
#endif
}

// A name's bytes, ended by a NUL; on the stack for the usual lengths.
using NameBytes = QVarLengthArray<char, 256>;

// isAcceptableName() and encodePath() in one pass, without a conversion of its own for names in
// plain ASCII.
bool encodeName(const QString& name, NameBytes& bytes)
{
    const qsizetype n = name.size();
    const QChar* units = name.constData();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = units[i].unicode() < 0x80 && units[i] != u'/' && units[i] != u'\0';
    if (!ascii || name == QLatin1String(".") || name == QLatin1String("..") || n == 0) {
        QByteArray encoded;
        if (!isAcceptableName(name) || !encodePath(name, encoded))
            return false;
        bytes.resize(encoded.size() + 1);
        std::memcpy(bytes.data(), encoded.constData(), static_cast<size_t>(encoded.size()) + 1);
        return true;
    }
    bytes.resize(n + 1);
    char* to = bytes.data();
    for (qsizetype i = 0; i < n; ++i)
        to[i] = static_cast<char>(units[i].unicode());
    to[n] = '\0';
    return true;
}

} // namespace

Error PosixFileSystem::openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle)
{
    const QString op = QStringLiteral("rename");
    QByteArray bytes;
    if (!encodePath(folder, bytes))
        return badName(op);
    const int fd = ::open(bytes.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return errorFromErrno(err, op, err == ENOENT || err == ENOTDIR);
    }
    handle = std::make_unique<PosixFolderHandle>(fd);
    return {};
}

Error PosixFileSystem::renameIn(FolderHandle& folder, const QString& oldName, const QString& newName)
{
    const QString op = QStringLiteral("rename");
    const int fd = static_cast<PosixFolderHandle&>(folder).fd;
    NameBytes srcName, dstName;
    if (!encodeName(oldName, srcName) || !encodeName(newName, dstName))
        return badName(op);
    const char* src = srcName.constData();
    const char* dst = dstName.constData();

    if (renameNoReplaceAt(fd, src, dst) == 0)
        return {};
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // The file system cannot refuse a replacing rename itself: check right before.
        struct stat st;
        if (::fstatat(fd, dst, &st, AT_SYMLINK_NOFOLLOW) == 0)
            err = EEXIST;
        else if (::renameat(fd, src, fd, dst) == 0)
            return {};
        else
            err = errno;
    }
    if (err == EEXIST) {
        // A change of letter case on a case-insensitive file system: the "target" is the
        // source itself. Go through a unique temporary name in the same folder.
        struct stat a, b;
        // Two hard links of one file are the same entry too, but never a case change of one name.
        if (::fstatat(fd, src, &a, AT_SYMLINK_NOFOLLOW) == 0
            && ::fstatat(fd, dst, &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev
            && a.st_ino == b.st_ino && std::strcmp(src, dst) != 0
            && oldName.toCaseFolded() == newName.toCaseFolded()) {
            for (int i = 0; i < 100; ++i) {
                const QByteArray tmp = QByteArray(src) + ".tamecase-" + QByteArray::number(::getpid()) + "-"
                    + QByteArray::number(i);
                if (renameNoReplaceAt(fd, src, tmp.constData()) != 0) {
                    if (errno == EEXIST)
                        continue;
                    return classifyIn(errno, op, fd);
                }
                if (renameNoReplaceAt(fd, tmp.constData(), dst) == 0)
                    return {};
                const int second = errno;
                renameNoReplaceAt(fd, tmp.constData(), src);
                return classifyIn(second, op, fd);
            }
        }
        return errorFromErrno(EEXIST, op);
    }
    return classifyIn(err, op, fd);
}

Error PosixFileSystem::entryInfo(const QString& path, EntryInfo& info)
{
    const QString op = QStringLiteral("stat");
    QByteArray bytes;
    if (!encodePath(path, bytes))
        return badName(op);
    struct stat st;
    if (::lstat(bytes.constData(), &st) != 0)
        return classify(errno, op, path);
    QByteArray name = bytes;
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    name = name.mid(name.lastIndexOf('/') + 1);
    info.size = static_cast<qint64>(st.st_size);
    info.modified = localDateTime(st.st_mtim.tv_sec);
    info.attributes = attributesOf(name, st.st_mode);
    if (!writable(AT_FDCWD, bytes.constData(), st))
        info.attributes |= Attribute::ReadOnly;
    return {};
}

// What access(W_OK) answers, without asking the kernel again for the common cases: the
// owner's write permission is the owner's mode bit (ACLs keep it so), the super-user may
// write anything; either way a read-only mount refuses. Everyone else, and links (which
// access() follows), ask.
bool PosixFileSystem::writable(int dirfd, const char* path, const struct stat& st)
{
    static const uid_t euid = ::geteuid();
    if (S_ISLNK(st.st_mode) || (euid != 0 && st.st_uid != euid))
        return ::faccessat(dirfd, path, W_OK, 0) == 0;
    if (euid != 0 && !(st.st_mode & S_IWUSR))
        return false;
    const auto device = static_cast<unsigned long>(st.st_dev);
    auto known = m_readOnlyDevice.find(device);
    if (known == m_readOnlyDevice.end()) {
        bool readOnly = false;
        const int fd = ::openat(dirfd, path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            struct statvfs vfs;
            readOnly = ::fstatvfs(fd, &vfs) == 0 && (vfs.f_flag & ST_RDONLY);
            ::close(fd);
        }
        known = m_readOnlyDevice.emplace(device, readOnly).first;
    }
    return !known->second;
}

Presence PosixFileSystem::exists(const QString& path)
{
    const QString op = QStringLiteral("stat");
    QByteArray bytes;
    if (!encodePath(path, bytes))
        return Presence::unknownBecause(badName(op));
    struct stat st;
    if (::lstat(bytes.constData(), &st) == 0)
        return Presence::of(true);
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR)
        return Presence::of(false);
    return Presence::unknownBecause(errorFromErrno(err, op));
}

bool PosixFileSystem::isFolder(const QString& path)
{
    QByteArray bytes;
    struct stat st;
    return encodePath(path, bytes) && ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

Error PosixFileSystem::remove(const QString& path)
{
    QByteArray bytes;
    if (!encodePath(path, bytes))
        return badName(QStringLiteral("remove"));
    if (::unlink(bytes.constData()) != 0)
        return classify(errno, QStringLiteral("remove"), path);
    return {};
}

Error PosixFileSystem::list(const QString& folder, const QString& pattern, int attributeSet,
    const std::function<bool(const ListedEntry&)>& entry)
{
    // A volume may be remounted between jobs: what was learnt of it holds for one listing.
    m_readOnlyDevice.clear();
    const QString op = QStringLiteral("list");
    QByteArray bytes;
    if (!encodePath(folder, bytes))
        return badName(op);
    DIR* dir = ::opendir(bytes.constData());
    if (!dir)
        return classify(errno, op, folder);
    const int fd = ::dirfd(dir);
    const FilePattern matcher(pattern);
    while (struct dirent* d = ::readdir(dir)) {
        const char* raw = d->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        const QByteArray nameBytes = QByteArray::fromRawData(raw, static_cast<qsizetype>(std::strlen(raw)));
        mode_t mode = 0;
        switch (d->d_type) {
        case DT_REG:
            mode = S_IFREG;
            break;
        case DT_DIR:
            mode = S_IFDIR;
            break;
        case DT_LNK:
            mode = S_IFLNK;
            break;
        case DT_UNKNOWN:
            break; // learnt from the stat
        default:
            mode = S_IFIFO; // device, socket, FIFO
            break;
        }
        // The details of an entry the listing passes come from one stat relative to the open
        // folder; an entry whose stat fails is passed without them.
        struct stat st;
        bool detailed = false;
        if (mode == 0) {
            detailed = ::fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) == 0;
            mode = detailed ? st.st_mode : S_IFREG;
        }
        ListedEntry listed;
        listed.attributes = attributesOf(nameBytes, mode);
        if (!inAttributeSet(listed.attributes, attributeSet))
            continue;
        // Names in plain ASCII need no decoding of their own.
        listed.name = std::all_of(nameBytes.cbegin(), nameBytes.cend(), [](char c) { return c > 0; })
            ? QString::fromLatin1(nameBytes)
            : QFile::decodeName(nameBytes);
        if (!matcher.matches(listed.name))
            continue;
        // A name that does not survive the trip back to bytes gets no details here: its own
        // read refuses it, as every other use of the name will.
        if (listed.name.contains(QChar(0xFFFD))) {
            detailed = false;
            if (listed.name.toUtf8() != nameBytes)
                listed.undecodedName = QByteArray(raw, nameBytes.size());
        } else if (!detailed)
            detailed = ::fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (detailed) {
            listed.detailed = true;
            listed.size = static_cast<qint64>(st.st_size);
            listed.modifiedSecs = static_cast<qint64>(st.st_mtim.tv_sec);
            if (!writable(fd, raw, st))
                listed.attributes |= Attribute::ReadOnly;
        }
        if (!entry(listed))
            break;
    }
    ::closedir(dir);
    return {};
}

namespace {

class PosixReadableFile : public ReadableFile {
public:
    PosixReadableFile(int descriptor, qint64 length, const QString& path)
        : m_fd(descriptor)
        , m_size(length)
        , m_path(path)
    {
    }
    ~PosixReadableFile() override { ::close(m_fd); }
    PosixReadableFile(const PosixReadableFile&) = delete;
    PosixReadableFile& operator=(const PosixReadableFile&) = delete;

    qint64 size() const override { return m_size; }

    Error read(qint64 offset, qint64 n, QByteArray& data) override
    {
        data.resize(static_cast<qsizetype>(std::max<qint64>(n, 0)));
        const ssize_t got = data.isEmpty()
            ? 0
            : ::pread(m_fd, data.data(), static_cast<size_t>(data.size()), static_cast<off_t>(offset));
        if (got < 0) {
            data.clear();
            return classify(errno, QStringLiteral("read"), m_path);
        }
        data.resize(static_cast<qsizetype>(got));
        return {};
    }

private:
    const int m_fd;
    const qint64 m_size;
    const QString m_path;
};

// Opens path for reading; a failure is reported as operation op.
// Opens the regular file at path (or a link to one) for reading; st receives its status. The
// open never waits: a FIFO, a device or a socket in a file's place (a link named like a picture
// that points at a FIFO, say) is opened without blocking and refused as a path or file access
// error (75).
Error openReadOnly(const QString& path, const QString& op, int& fd, struct stat& st)
{
    QByteArray bytes;
    if (!encodePath(path, bytes))
        return badName(op);
    fd = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return classify(errno, op, path);
    Error e;
    if (::fstat(fd, &st) != 0)
        e = classify(errno, op, path);
    else if (!S_ISREG(st.st_mode))
        e = makeError(ErrorNumber::PathFileAccess, op, QStringLiteral("Not a regular file"));
    if (e.failed()) {
        ::close(fd);
        fd = -1;
    }
    return e;
}

} // namespace

Error PosixFileSystem::openForReading(const QString& path, std::unique_ptr<ReadableFile>& file)
{
    const QString op = QStringLiteral("read");
    file.reset();
    int fd = -1;
    struct stat st { };
    if (const Error opened = openReadOnly(path, op, fd, st); opened.failed())
        return opened;
    file = std::make_unique<PosixReadableFile>(fd, static_cast<qint64>(st.st_size), path);
    return {};
}

Error PosixFileSystem::readFile(const QString& path, QByteArray& data)
{
    const QString op = QStringLiteral("open");
    data.clear();
    int fd = -1;
    struct stat st { };
    if (const Error opened = openReadOnly(path, op, fd, st); opened.failed())
        return opened;
    Error result;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            data.append(buffer, static_cast<qsizetype>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            result = classify(errno, QStringLiteral("read"), path);
            data.clear();
            break;
        }
    }
    ::close(fd);
    return result;
}

namespace {

// The folder part of path (with its "/") and the file's name, as bytes.
bool splitPath(const QString& path, QByteArray& folder, QByteArray& name)
{
    QByteArray bytes;
    if (!encodePath(path, bytes))
        return false;
    const qsizetype cut = bytes.lastIndexOf('/');
    folder = cut < 0 ? QByteArray(".") : bytes.left(cut + 1);
    name = bytes.mid(cut + 1);
    return !name.isEmpty();
}

// Writes all of data to fd, going on after short writes and interruptions.
bool writeAll(int fd, const char* data, size_t n)
{
    while (n > 0) {
        const ssize_t written = ::write(fd, data, n);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC; // a write that takes nothing and names no error: no room
            return false;
        }
        data += written;
        n -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the entries of the open folder dirfd durable: a file renamed into it survives a power
// cut. File systems that cannot sync a folder (EINVAL) keep their entries without it.
bool syncFolder(int dirfd)
{
    return ::fsync(dirfd) == 0 || errno == EINVAL;
}

} // namespace

Error PosixFileSystem::replaceFile(const QString& path, const ChunkSource& source)
{
    // A file that is a link (settings kept elsewhere) is written where the link points, and
    // the link stays.
    const QString target = QFileInfo(path).isSymLink() ? QFileInfo(path).canonicalFilePath() : QString();
    QByteArray folder, name;
    if (!splitPath(target.isEmpty() ? path : target, folder, name))
        return badName(QStringLiteral("open"));
    const int dirfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0)
        return errorFromErrno(errno, QStringLiteral("open"));
    // The temporary file: the name, "." and six characters that make it unique.
    QByteArray temporary = name + ".XXXXXX";
    QByteArray temporaryPath = folder + temporary;
    int fd = ::mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (fd < 0) {
        const Error e = classify(errno, QStringLiteral("open"), path);
        ::close(dirfd);
        return e;
    }
    temporary = temporaryPath.mid(folder.size());
    // Where it failed, and why; the temporary file goes again on any failure.
    QString failedAt;
    int err = 0;
    const auto fail = [&](const char* operation) {
        err = errno;
        failedAt = QString::fromLatin1(operation);
    };
    QByteArray chunk;
    while (failedAt.isEmpty() && source(chunk))
        if (!writeAll(fd, chunk.constData(), static_cast<size_t>(chunk.size())))
            fail("write");
    // The file keeps its mode when replaced; a new one gets the usual mode of new files.
    if (failedAt.isEmpty()) {
        struct stat old = {};
        mode_t mode = 0;
        if (::fstatat(dirfd, name.constData(), &old, 0) == 0) {
            mode = old.st_mode & 07777;
        } else {
            mode = ::umask(0);
            ::umask(mode);
            mode = 0666 & ~mode;
        }
        if (::fchmod(fd, mode) != 0)
            fail("chmod");
    }
    if (failedAt.isEmpty() && ::fdatasync(fd) != 0)
        fail("sync");
    if (::close(fd) != 0 && failedAt.isEmpty())
        fail("close");
    if (failedAt.isEmpty() && ::renameat(dirfd, temporary.constData(), dirfd, name.constData()) != 0)
        fail("rename");
    if (!failedAt.isEmpty()) {
        ::unlinkat(dirfd, temporary.constData(), 0);
        ::close(dirfd);
        return classify(err, failedAt, path);
    }
    if (!syncFolder(dirfd))
        fail("sync");
    ::close(dirfd);
    return failedAt.isEmpty() ? Error() : errorFromErrno(err, failedAt);
}

Error PosixFileSystem::appendFile(const QString& path, const ChunkSource& source)
{
    QByteArray bytes;
    if (!encodePath(path, bytes))
        return badName(QStringLiteral("open"));
    const int fd = ::open(bytes.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return errorFromErrno(errno, QStringLiteral("open"));
    QByteArray chunk;
    while (source(chunk)) {
        if (!writeAll(fd, chunk.constData(), static_cast<size_t>(chunk.size()))) {
            const int err = errno;
            ::close(fd);
            return errorFromErrno(err, QStringLiteral("write"));
        }
    }
    if (::close(fd) != 0)
        return errorFromErrno(errno, QStringLiteral("close"));
    return {};
}

Error PosixFileSystem::makeFolder(const QString& folder)
{
    errno = 0;
    if (QDir().mkpath(folder))
        return {};
    const int err = errno;
    Error e = err != 0 ? errorFromErrno(err, QStringLiteral("mkdir"), true)
                       : makeError(ErrorNumber::PathNotFound, QStringLiteral("mkdir"));
    e.description = QStringLiteral("The folder %1 cannot be created").arg(folder);
    return e;
}

Error PosixFileSystem::lock(const QString& path, int waitMs, std::unique_ptr<FileLock>& held)
{
    const QString op = QStringLiteral("lock");
    held.reset();
    QByteArray bytes;
    if (!encodePath(path, bytes))
        return badName(op);
    // Never follows a link and never waits for a FIFO's other end; a read-only file still
    // takes a lock (a data folder that cannot be written keeps its lock file usable).
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    bool writable = true;
    int fd = ::open(bytes.constData(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        writable = false;
        fd = ::open(bytes.constData(), O_RDONLY | kFlags);
    }
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP || err == EISDIR)
            return makeError(ErrorNumber::PathFileAccess, op,
                QStringLiteral("The lock file %1 is not a regular file; remove it").arg(path));
        return classify(err, op, path);
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return makeError(ErrorNumber::PathFileAccess, op,
            QStringLiteral("The lock file %1 is not a regular file; remove it").arg(path));
    }
    QElapsedTimer waited;
    waited.start();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err != EWOULDBLOCK && err != EINTR) {
            ::close(fd);
            return classify(err, op, path);
        }
        if (waited.elapsed() >= waitMs) {
            ::close(fd);
            return makeError(ErrorNumber::PathFileAccess, op, kLockHeldElsewhere);
        }
        ::usleep(10000);
    }
    if (writable) {
        const QByteArray pid = QByteArray::number(::getpid()) + '\n';
        if (::ftruncate(fd, 0) == 0)
            (void)!::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0);
    }
    held = std::make_unique<PosixFileLock>(fd);
    return {};
}

Error PosixFileSystem::setExecutable(const QString& path)
{
    const QString op = QStringLiteral("chmod");
    QByteArray bytes;
    if (!encodePath(path, bytes))
        return makeError(ErrorNumber::BadFileName, op);
    struct stat st { };
    if (::stat(bytes.constData(), &st) != 0)
        return classify(errno, op, path);
    const mode_t mode = st.st_mode & 07777;
    const mode_t runnable = mode | ((mode & 0444) >> 2);
    if (runnable != mode && ::chmod(bytes.constData(), runnable) != 0)
        return classify(errno, op, path);
    return {};
}

std::unique_ptr<FileSystem> makePosixFileSystem()
{
    return std::make_unique<PosixFileSystem>();
}
