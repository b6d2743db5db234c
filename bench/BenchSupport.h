// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks share: folders of many empty files, counting renamed entries, CPU time
// and medians.

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench {

constexpr int kFiles = 32767;

// Creates folder with kFiles empty files "file00000.dat", "file00001.dat", ...
inline bool makeFiles(const QByteArray& folder)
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

// Entries of folder whose name starts with letter; -1 when it cannot be listed.
inline int countStarting(const QByteArray& folder, char letter)
{
    int n = 0;
    DIR* d = ::opendir(folder.constData());
    if (!d)
        return -1;
    while (dirent* e = ::readdir(d))
        if (e->d_name[0] == letter)
            ++n;
    ::closedir(d);
    return n;
}

// The floor's listing: every entry of the open folder d but the hidden ones, each read with
// one fstatat() relative to the folder.
inline std::vector<std::string> statEntries(DIR* d)
{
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
    return names;
}

// CPU time of this process so far, user and system, in seconds.
inline double processCpu()
{
    timespec t;
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace bench
