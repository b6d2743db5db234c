// SPDX-License-Identifier: GPL-3.0-or-later
// Gathering plus the row details of a folder of 32767 files, against a plain readdir + stat loop
// over the same folder in the same run. Prints the times and the ratio, then the same listing
// with its rows ordered (by name with numbers by value; by size, reversed), and each order alone
// over the gathered rows. A second loop that
// makes the system calls a row's details need (lstat and the access(W_OK) test of the
// read-only attribute) shows how much of the time is the program's own.
//
//   bench_gather [folder-parent]   (default: the system's temporary folder)

#include "ScriptedMessenger.h"
#include "TestFolder.h"
#include "job/Gatherer.h"
#include "job/JobList.h"
#include "job/JobOrder.h"
#include "job/JobView.h"
#include "platform/FileSystem.h"
#include "settings/Options.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int fileCount = JobList::MaxRows;
constexpr int rounds = 7;

struct PlainRow {
    std::string name;
    off_t size;
    time_t modified;
};

// The baseline: every entry's name and one stat of it, kept in a vector. With withAccess,
// what gathering cannot do without instead: per entry the lstat and the access(W_OK) test
// that the details of a row need.
qint64 plainLoop(const QByteArray& folder, size_t& rows, bool withAccess = false)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<PlainRow> out;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return -1;
    std::string path = folder.toStdString() + '/';
    const size_t base = path.size();
    while (dirent* d = ::readdir(dir)) {
        if (d->d_name[0] == '.' && (d->d_name[1] == 0 || (d->d_name[1] == '.' && d->d_name[2] == 0)))
            continue;
        path.resize(base);
        path += d->d_name;
        struct stat st;
        const bool ok = withAccess ? ::lstat(path.c_str(), &st) == 0 && ::access(path.c_str(), W_OK) == 0
                                   : ::stat(path.c_str(), &st) == 0;
        if (ok)
            out.push_back({ d->d_name, st.st_size, st.st_mtime });
    }
    ::closedir(dir);
    rows = out.size();
    return timer.nsecsElapsed();
}

qint64 gathering(Options& options, FileSystem& fs, const QString& folder, int& rows, JobList* kept = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    ScriptedMessenger messenger;
    NullJobView view;
    JobList list;
    Gatherer gatherer(options, fs, messenger, view, list);
    gatherer.displayFiles(folder, QStringLiteral("*.*"), QLocale::system());
    rows = list.count();
    const qint64 ns = timer.nsecsElapsed();
    if (kept)
        *kept = std::move(list);
    return ns;
}

// The order alone, over rows already gathered: the longest of the orders without reading.
qint64 ordering(const JobList& list, FileOrder order)
{
    QElapsedTimer timer;
    timer.start();
    const std::vector<int> from = JobOrder::arrange(list, 0, list.count(), order, false);
    const qint64 ns = timer.nsecsElapsed();
    return from.size() == static_cast<size_t>(list.count()) ? ns : -1;
}

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString parent = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const TestFolder dir(parent.isEmpty() ? QDir::tempPath() : parent);
    const QString folder = dir.path();
    const QByteArray folderBytes = QFile::encodeName(folder);
    for (int i = 0; i < fileCount; ++i) {
        const QByteArray name = folderBytes + "/IMG_" + QByteArray::number(i).rightJustified(5, '0') + ".jpg";
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::perror("open");
            return 1;
        }
        if (i % 7 == 0 && ::write(fd, name.constData(), static_cast<size_t>(name.size())) < 0)
            std::perror("write");
        ::close(fd);
    }

    Options options;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    size_t plainRows = 0;
    int gatheredRows = 0;
    // Warm the caches once for both.
    plainLoop(folderBytes, plainRows);
    gathering(options, fs, folder, gatheredRows);

    // The same listing with its rows ordered by name with numbers by value, and by size.
    Options natural, bySize;
    natural.fileOrder.set(static_cast<int>(FileOrder::Natural));
    bySize.fileOrder.set(static_cast<int>(FileOrder::Size));
    bySize.reverseOrder.set(true);
    JobList gathered;
    std::vector<qint64> plain, floor, ours, ordered, sized, naturalOnly, sizeOnly, modifiedOnly;
    size_t floorRows = 0;
    int orderedRows = 0, sizedRows = 0;
    for (int r = 0; r < rounds; ++r) {
        plain.push_back(plainLoop(folderBytes, plainRows));
        floor.push_back(plainLoop(folderBytes, floorRows, true));
        ours.push_back(gathering(options, fs, folder, gatheredRows, &gathered));
        ordered.push_back(gathering(natural, fs, folder, orderedRows));
        sized.push_back(gathering(bySize, fs, folder, sizedRows));
        naturalOnly.push_back(ordering(gathered, FileOrder::Natural));
        sizeOnly.push_back(ordering(gathered, FileOrder::Size));
        modifiedOnly.push_back(ordering(gathered, FileOrder::Modified));
    }
    if (static_cast<int>(plainRows) != fileCount || gatheredRows != fileCount || orderedRows != fileCount
        || sizedRows != fileCount) {
        std::fprintf(
            stderr, "expected %d rows, plain loop %zu, gathering %d\n", fileCount, plainRows, gatheredRows);
        return 1;
    }
    const double plainMs = static_cast<double>(median(plain)) / 1e6;
    const double floorMs = static_cast<double>(median(floor)) / 1e6;
    const double oursMs = static_cast<double>(median(ours)) / 1e6;
    std::printf("files:                          %d\n", fileCount);
    std::printf("readdir + stat loop:            %8.2f ms (median of %d)\n", plainMs, rounds);
    std::printf("readdir + lstat + access loop:  %8.2f ms (median of %d)\n", floorMs, rounds);
    std::printf("gathering + row details:        %8.2f ms (median of %d)\n", oursMs, rounds);
    std::printf("ratio to readdir + stat:        %8.2f (target <= 1.5)\n", oursMs / plainMs);
    std::printf("ratio to readdir + lstat + access: %5.2f\n", oursMs / floorMs);
    const double orderedMs = static_cast<double>(median(ordered)) / 1e6;
    std::printf("ordered listing, numbers by value: %5.2f ms (ratio to the plain listing %.2f)\n", orderedMs,
        orderedMs / oursMs);
    std::printf("ordered listing, size reversed: %8.2f ms\n", static_cast<double>(median(sized)) / 1e6);
    const double slowest
        = static_cast<double>(std::max({ median(naturalOnly), median(sizeOnly), median(modifiedOnly) }))
        / 1e6;
    std::printf("ordering alone (by value %.2f, size %.2f, modified %.2f): slowest %.2f ms (target <= 50)\n",
        static_cast<double>(median(naturalOnly)) / 1e6, static_cast<double>(median(sizeOnly)) / 1e6,
        static_cast<double>(median(modifiedOnly)) / 1e6, slowest);
    return slowest <= 50 ? 0 : 1;
}
