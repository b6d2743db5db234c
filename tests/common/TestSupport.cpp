#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_DATA_HOME", m_oldData);
}

QStringList strings(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}

QString makeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

// A real open folder with its path, for faults chosen by the full path of an entry.
class FaultyFolderHandle : public FolderHandle {
public:
    FaultyFolderHandle(std::unique_ptr<FolderHandle> open, const QString& folder)
        : inner(std::move(open))
        , path(folder.endsWith(u'/') ? folder : folder + u'/')
    {
    }
    std::unique_ptr<FolderHandle> inner;
    const QString path;
};

} // namespace

Error FaultyFileSystem::openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle)
{
    std::unique_ptr<FolderHandle> open;
    if (Error e = PosixFileSystem::openFolder(folder, open); e.failed())
        return e;
    handle = std::make_unique<FaultyFolderHandle>(std::move(open), folder);
    return {};
}

Error FaultyFileSystem::renameIn(FolderHandle& folder, const QString& oldName, const QString& newName)
{
    auto& faulty = static_cast<FaultyFolderHandle&>(folder);
    const QString from = faulty.path + oldName;
    ++renameCalls;
    if (!renameFailures.empty()) {
        const Error e = renameFailures.front();
        renameFailures.pop_front();
        return e;
    }
    auto it = m_faults.find(from);
    if (it != m_faults.end() && it->second.second != 0) {
        if (it->second.second > 0)
            --it->second.second;
        return makeError(it->second.first, QStringLiteral("rename"), QStringLiteral("injected"));
    }
    return PosixFileSystem::renameIn(*faulty.inner, oldName, newName);
}

bool FaultyFileSystem::isFolder(const QString& path)
{
    return !notFolders.contains(path) && PosixFileSystem::isFolder(path);
}

Error FaultyFileSystem::list(const QString& folder, const QString& pattern, int attributeSet,
    const std::function<bool(const ListedEntry&)>& entry)
{
    if (listErrors.contains(folder))
        return makeError(listErrors.value(folder), QStringLiteral("list"));
    return PosixFileSystem::list(folder, pattern, attributeSet, entry);
}
