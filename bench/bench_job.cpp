// SPDX-License-Identifier: GPL-3.0-or-later
// The whole command-line job over 32767 files (tamecase-cli --apply --case first: settings,
// listing, details, preview, journal, renames, log and the printed records) against the floor:
// a bare readdir + fstatat + renameat2(RENAME_NOREPLACE) loop doing the same renames. Both run
// as child processes, in interleaved rounds over fresh folders; the CPU time (user + system) of
// each comes from wait4(). Prints the median of the rounds' ratios (aim: at most 1.2) and the
// command line's peak memory (aim: at most 24 MB). The same job with ten replace-list patterns
// (--regex) is measured against the same floor, with the same aim, and the cost per name of a
// pattern that is costly at every character.
//
// Then the same job once more in this process, through the command line's own code with a
// view that notes when each phase begins, for each phase's share of the job's CPU time.
//
// Usage: bench_job [rounds]   (default 7)
#include "cli/CliArguments.h"
#include "cli/CliJob.h"
#include "cli/StderrMessenger.h"
#include "job/JobView.h"
#include "platform/FileSystem.h"

#include "BenchSupport.h"

#include "TestFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

extern char** environ;

namespace {

using namespace bench;

// The floor: what any renamer must at least do for this job.
int floorLoop(const char* folder)
{
    DIR* d = ::opendir(folder);
    if (!d)
        return 1;
    const int fd = ::dirfd(d);
    const std::vector<std::string> names = statEntries(d);
    for (const std::string& n : names) {
        std::string to = n;
        to[0] = 'F';
        ::syscall(SYS_renameat2, fd, n.c_str(), fd, to.c_str(), RENAME_NOREPLACE);
    }
    ::closedir(d);
    return 0;
}

// Ten patterns of the kind a replace list holds: most names need none of them, a tenth of
// them one.
const std::vector<std::string> kPatternFlags = { "--regex", "--replace", "^(.+?) - (.+)$=\\2 - \\1",
    "--replace", " ?\\(\\d+\\)$=(Null)", "--replace", "_+=(Space)", "--replace", "\\s{2,}=(Space)",
    "--replace", "(?i)^the\\s+=(Null)", "--replace", "\\.+$=(Null)", "--replace", "(\\p{L})\\1\\1+=\\1",
    "--replace", "^\\W+=(Null)", "--replace", "(?i)\\bmp3\\b=MP3", "--replace", "([1-9])0$=\\1-0" };

struct Usage {
    double cpuSeconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs argv with its output thrown away; the child's CPU time and peak memory.
Usage runChild(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Usage usage;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage ru;
        if (::wait4(pid, &status, 0, &ru) == pid) {
            usage.cpuSeconds = seconds(ru.ru_utime) + seconds(ru.ru_stime);
            usage.peakKiB = ru.ru_maxrss;
            usage.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return usage;
}

long minorFaults()
{
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A view that shows nothing and notes the CPU time at which each phase of the job begins, as
// the job tells its view what it is doing.
class PhaseView : public NullJobView {
public:
    struct Mark {
        const char* phase;
        double at;
        long faults; // minor page faults so far
    };

    void doing(const QString& text) override
    {
        if (text.startsWith(QLatin1String("Seeking ")))
            mark("listing");
        else if (text == QLatin1String("Updating View..."))
            mark("details");
        else if (text.startsWith(QLatin1String("'Smart Weed'")))
            mark(m_previewDone ? "journal written ahead" : "preview");
        else if (text == QLatin1String("Backup in progress..."))
            mark("journal");
        else if (text == QLatin1String("Creating log file..."))
            mark("log");
        else if (text == QLatin1String("Job Complete")) {
            mark(m_previewDone ? "summary and records" : "preview end");
            m_previewDone = true;
        }
    }

    // The renaming pass sets its progress range once the journal is written ahead.
    void setProgressMaximum(int) override
    {
        if (m_previewDone && !m_marks.empty()
            && std::strcmp(m_marks.back().phase, "journal written ahead") == 0)
            mark("renames");
    }

    void mark(const char* phase)
    {
        if (m_marks.empty() || std::strcmp(m_marks.back().phase, phase) != 0)
            m_marks.push_back({ phase, processCpu(), minorFaults() });
    }
    const std::vector<Mark>& marks() const { return m_marks; }

private:
    std::vector<Mark> m_marks;
    bool m_previewDone = false;
};

void printPhases(const QByteArray& folder)
{
    CliArguments args;
    QString error;
    if (!args.parse({ QStringLiteral("--apply"), QStringLiteral("--case"), QStringLiteral("first"),
                        QFile::decodeName(folder) },
            error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    StderrMessenger messenger;
    PhaseView view;
    std::FILE* devNull = std::fopen("/dev/null", "w");
    view.mark("start-up");
    runCliJob(args, fs, messenger, view, devNull, devNull);
    view.mark("end");
    std::fclose(devNull);

    const auto& marks = view.marks();
    const double total = marks.back().at - marks.front().at;
    std::printf("phases of one job in this process (CPU %.3f s):\n", total);
    for (size_t i = 0; i + 1 < marks.size(); ++i) {
        const double span = marks[i + 1].at - marks[i].at;
        std::printf("  %-34s %6.3f s  %5.1f %%  %6ld page faults\n", marks[i].phase, span, 100 * span / total,
            marks[i + 1].faults - marks[i].faults);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "floor") == 0)
        return floorLoop(argv[2]);

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const TestFolder root;
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    const QByteArray base = QFile::encodeName(root.path());
    const std::string self = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();

    std::vector<double> ratios, floors, jobs, patternRatios;
    long peakKiB = 0, floorPeakKiB = 0;
    for (int r = 0; r < rounds; ++r) {
        const QByteArray floorFolder = base + "/floor" + QByteArray::number(r);
        const QByteArray jobFolder = base + "/job" + QByteArray::number(r);
        const QByteArray patternFolder = base + "/patterns" + QByteArray::number(r);
        if (!makeFiles(floorFolder) || !makeFiles(jobFolder) || !makeFiles(patternFolder)) {
            std::fprintf(stderr, "cannot create the files\n");
            return 1;
        }
        // The new files' metadata goes to the disk now, not while whichever run comes first.
        ::sync();
        const auto runFloor = [&] { return runChild({ self, "floor", floorFolder.toStdString() }); };
        const auto runJob = [&] {
            return runChild({ TAMECASE_CLI_PATH, "--apply", "--case", "first", jobFolder.toStdString() });
        };
        const auto runPatternJob = [&] {
            std::vector<std::string> args { TAMECASE_CLI_PATH, "--apply", "--case", "first" };
            args.insert(args.end(), kPatternFlags.begin(), kPatternFlags.end());
            args.push_back(patternFolder.toStdString());
            return runChild(args);
        };
        Usage floorUsage, jobUsage, patternUsage;
        // Interleaved: each round alternates which goes first.
        if (r % 2 == 0) {
            floorUsage = runFloor();
            jobUsage = runJob();
            patternUsage = runPatternJob();
        } else {
            patternUsage = runPatternJob();
            jobUsage = runJob();
            floorUsage = runFloor();
        }
        const int floorRenamed = countStarting(floorFolder, 'F');
        const int jobRenamed = countStarting(jobFolder, 'F');
        const int patternRenamed = countStarting(patternFolder, 'F');
        if (!floorUsage.ok || !jobUsage.ok || !patternUsage.ok || floorRenamed != kFiles
            || jobRenamed != kFiles || patternRenamed != kFiles) {
            std::fprintf(stderr,
                "round %d: a run failed (floor renamed %d, job renamed %d, job with patterns renamed %d of "
                "%d)\n",
                r, floorRenamed, jobRenamed, patternRenamed, kFiles);
            return 1;
        }
        floors.push_back(floorUsage.cpuSeconds);
        jobs.push_back(jobUsage.cpuSeconds);
        ratios.push_back(jobUsage.cpuSeconds / floorUsage.cpuSeconds);
        patternRatios.push_back(patternUsage.cpuSeconds / floorUsage.cpuSeconds);
        peakKiB = std::max({ peakKiB, jobUsage.peakKiB, patternUsage.peakKiB });
        floorPeakKiB = std::max(floorPeakKiB, floorUsage.peakKiB);
        std::printf("round %d: floor %.3f s, job %.3f s, ratio %.2f; with ten patterns %.3f s, ratio %.2f\n",
            r + 1, floorUsage.cpuSeconds, jobUsage.cpuSeconds, ratios.back(), patternUsage.cpuSeconds,
            patternRatios.back());
        std::fflush(stdout);
        QDir(QFile::decodeName(floorFolder)).removeRecursively();
        QDir(QFile::decodeName(jobFolder)).removeRecursively();
        QDir(QFile::decodeName(patternFolder)).removeRecursively();
    }

    std::printf("files:                 %d\n", kFiles);
    std::printf("floor CPU (median):    %.3f s\n", median(floors));
    std::printf("job CPU (median):      %.3f s\n", median(jobs));
    std::printf("job / floor (median of %d rounds): %.2f (aim: at most 1.2)\n", rounds, median(ratios));
    std::printf("job with ten patterns / floor (median): %.2f (aim: at most 1.2)\n", median(patternRatios));
    std::printf("peak memory:           job %.1f MB, floor %.1f MB (aim: job at most 24 MB)\n",
        static_cast<double>(peakKiB) / 1024, static_cast<double>(floorPeakKiB) / 1024);

    // A pattern that stays within one search's budget but is costly at every character: what
    // one name may cost is bounded, whatever the pattern (the rows get "Pattern too complex").
    const QByteArray runawayFolder = base + "/runaway";
    if (QDir().mkpath(QFile::decodeName(runawayFolder))) {
        constexpr int kRunawayNames = 1000;
        for (int i = 0; i < kRunawayNames; ++i) {
            QFile f(QFile::decodeName(runawayFolder) + u'/' + QString(240, u'a') + QString::number(i));
            if (!f.open(QIODevice::WriteOnly))
                return 1;
        }
        const Usage runaway = runChild(
            { TAMECASE_CLI_PATH, "--regex", "--replace", "(?:a|a){1,15}b|a=x", runawayFolder.toStdString() });
        std::printf(
            "runaway pattern:       %.2f ms CPU per name of 250 characters (%d names; aim: at most 5)\n",
            runaway.cpuSeconds * 1000 / kRunawayNames, kRunawayNames);
    }

    const QByteArray phaseFolder = base + "/phases";
    if (makeFiles(phaseFolder))
        printPhases(phaseFolder);
    return 0;
}
