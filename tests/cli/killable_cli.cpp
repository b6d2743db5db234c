// SPDX-License-Identifier: GPL-3.0-or-later
// tamecase-cli for the kill tests: the same program on a file system that kills the process
// with SIGKILL once it has renamed as many of the user's entries as TAMECASE_TEST_KILL_AFTER
// says (0: at the first rename, before it reaches the disk). Unset or negative, it never does.
// Built for the tests only; never installed or packaged.
#include "cli/CliProgram.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/ForwardingFileSystem.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>

namespace {

// Kills the process right after the limit-th rename that went through, so that a kill lands
// where a crash between two renames of a pass (the renaming pass or an undo) would. Failed
// renames are not counted, nor renames in the program's own data folder (the journal taking
// its place after a pass): only renames of the user's entries.
class KillingFileSystem : public ForwardingFileSystem {
public:
    KillingFileSystem(FileSystem& target, int limit, const QString& ownFolder)
        : ForwardingFileSystem(target)
        , m_limit(limit)
        , m_ownFolder(QDir::cleanPath(ownFolder))
    {
    }

    Error openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle) override
    {
        std::unique_ptr<FolderHandle> open;
        if (Error e = target().openFolder(folder, open); e.failed())
            return e;
        handle = std::make_unique<Handle>(std::move(open), QDir::cleanPath(folder) != m_ownFolder);
        return {};
    }

    Error renameIn(FolderHandle& folder, const QString& oldName, const QString& newName) override
    {
        auto& handle = static_cast<Handle&>(folder);
        if (handle.counted && m_done == m_limit)
            std::raise(SIGKILL);
        const Error e = target().renameIn(*handle.inner, oldName, newName);
        if (handle.counted && e.ok() && ++m_done == m_limit)
            std::raise(SIGKILL);
        return e;
    }

private:
    struct Handle : FolderHandle {
        Handle(std::unique_ptr<FolderHandle> open, bool count)
            : inner(std::move(open))
            , counted(count)
        {
        }
        std::unique_ptr<FolderHandle> inner;
        const bool counted;
    };

    const int m_limit;
    const QString m_ownFolder;
    int m_done = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TAMECASE_TEST_KILL_AFTER", &ok);
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    KillingFileSystem fs(*posix, ok && n >= 0 ? n : -1, Folders::dataFolder());
    return runCli(QCoreApplication::arguments().mid(1), fs);
}
