// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// The old values are read before anything changes, and the folders exist before the variables
// point at them.
TestHome::TestHome()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    , m_oldData(qgetenv("XDG_DATA_HOME"))
{
    QDir().mkpath(configFolder());
    QDir().mkpath(dataFolder());
    qputenv("XDG_CONFIG_HOME", configFolder().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataFolder().toLocal8Bit());
}

TestHome::~TestHome()
{
    // The saved values come back even if a test changed the variables in between.
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_DATA_HOME", m_oldData);
}

SmallTmpfs::SmallTmpfs(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    // Only an effective user id of 0 tries the mount, and any mount failure leaves m_mounted
    // false; size= caps the tmpfs at bytes.
    m_mounted = ::geteuid() == 0
        && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
               options.constData())
            == 0;
}

SmallTmpfs::~SmallTmpfs()
{
    // The destructor body runs before m_dir is destroyed, so the folder is unmounted before it is
    // removed; MNT_DETACH detaches it even while files in it are still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

// Writes 4096-byte blocks until a write returns 0 or fails, for instance when the file system is
// full, and counts the bytes of a short last block too. It returns 0 when the file cannot be
// opened.
qint64 SmallTmpfs::fill(const QString& path)
{
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    const QByteArray zeros(4096, '\0');
    qint64 size = 0;
    for (;;) {
        const ssize_t n = ::write(fd, zeros.constData(), static_cast<size_t>(zeros.size()));
        if (n <= 0)
            break;
        size += n;
    }
    ::close(fd);
    return size;
}

QStringList strings(std::initializer_list<const char*> items)
{
    QStringList out;
    // Each literal is decoded as UTF-8.
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}

QString makeFile(const QString& path, const QByteArray& content)
{
    // An open or write failure is not reported; the path is returned either way.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty one give the same empty result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ProcessRun runProcess(const QString& program, const QStringList& args, const QProcessEnvironment& env,
    const QString& workingFolder)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingFolder);
    p.start(program, args);
    ProcessRun r;
    // A process that fails to start, crashes or runs past 60000 ms gets -1. The outputs are read
    // in every case, and a process still running is killed when p is destroyed.
    const bool ended = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit;
    r.exitCode = ended ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
