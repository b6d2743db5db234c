// A whole job over 32767 files (list, details, preview, rename through the job driver)
// against a plain readdir + stat + renameat2(RENAME_NOREPLACE) loop over as many files, in the
// same run. Prints both times and their ratio (aim: at most 1.5).
#include "job/Gatherer.h"
#include "job/JobDriver.h"
#include "job/JobView.h"
#include "platform/FileSystem.h"
#include "platform/Messenger.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

constexpr int kFiles = 32767;

bool makeFiles(const QByteArray& folder)
{
    if (::mkdir(folder.constData(), 0755) != 0)
        return false;
    for (int i = 0; i < kFiles; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/file%05d.dat", i);
        const int fd = ::open(QByteArray(folder + name).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

int countPrefixed(const QByteArray& folder)
{
    int n = 0;
    DIR* d = ::opendir(folder.constData());
    if (!d)
        return -1;
    while (dirent* e = ::readdir(d))
        if (std::strncmp(e->d_name, "x_", 2) == 0)
            ++n;
    ::closedir(d);
    return n;
}

double plainLoop(const QByteArray& folder)
{
    QElapsedTimer t;
    t.start();
    DIR* d = ::opendir(folder.constData());
    const int fd = ::dirfd(d);
    std::vector<std::string> names;
    names.reserve(kFiles);
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        struct stat st;
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            names.emplace_back(e->d_name);
    }
    for (const std::string& n : names) {
        const std::string to = "x_" + n;
        ::syscall(SYS_renameat2, fd, n.c_str(), fd, to.c_str(), RENAME_NOREPLACE);
    }
    ::closedir(d);
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

struct JobTimes {
    double gather = 0, preview = 0, rename = 0; // gather: listing, details and selection
    double total() const { return gather + preview + rename; }
};

JobTimes wholeJob(const QString& folder, const QString& storeFolder)
{
    PosixFileSystem fs;
    SettingsStore store(fs, storeFolder);
    Options options(&store);
    options.loadStartupValues();
    options.optcase.set(4); // names keep their case: "x_" + the old name
    options.chkCapAfter.set(0);
    options.txtPrefix.set(QStringLiteral("x_"));
    ScriptedMessenger messenger;
    NullJobView view;
    JobList list;
    JobState state;
    state.undoEnabled = true;

    JobTimes times;
    QElapsedTimer t;
    auto lap = [&t] { return static_cast<double>(t.nsecsElapsed()) / 1e9; };
    t.start();
    Gatherer gatherer(options, fs, messenger, view, list);
    gatherer.setAskToBegin(false);
    // As "&Display Files" gathers: the listing, then the details and the selection.
    gatherer.displayFiles(folder, QStringLiteral("*.*"), QLocale::system());
    times.gather = lap();
    t.restart();
    JobDriver driver(options, store, fs, messenger, view, list, state);
    driver.press();
    times.preview = lap();
    t.restart();
    driver.press();
    times.rename = lap();
    if (!messenger.shown().empty())
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(messenger.shown().front().text));
    return times;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", (root.path() + QStringLiteral("/data")).toLocal8Bit());
    const QByteArray base = QFile::encodeName(root.path());
    const QByteArray plainFolder = base + "/plain";
    const QByteArray jobFolder = base + "/job";
    if (!makeFiles(plainFolder) || !makeFiles(jobFolder)) {
        std::fprintf(stderr, "cannot create the files\n");
        return 1;
    }

    const double plain = plainLoop(plainFolder);
    const JobTimes times
        = wholeJob(QFile::decodeName(jobFolder) + u'/', root.path() + QStringLiteral("/config"));
    const double job = times.total();

    std::printf("files:            %d\n", kFiles);
    std::printf("plain loop:       %.3f s (%d renamed)\n", plain, countPrefixed(plainFolder));
    std::printf("job (driver):     %.3f s (%d renamed)\n", job, countPrefixed(jobFolder));
    std::printf("  gather %.3f, preview %.3f, rename %.3f\n", times.gather, times.preview, times.rename);
    std::printf("ratio job/plain:  %.2f (aim: at most 1.5)\n", job / plain);
    return 0;
}
