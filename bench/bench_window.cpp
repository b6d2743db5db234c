// SPDX-License-Identifier: GPL-3.0-or-later
// The job window over 32767 empty files, driven as the desktop program drives it: the job
// window (JobWindow with its JobSession and Job) opened and filled as "&Display Files" does, "&Preview"
// pressed, "&Begin" pressed with the summary dialog answered at once, then the undo the main
// window's "&Undo Last Operation" runs. Each phase is timed in CPU time of this process.
//
// The floor is timed in this process too: a bare readdir + fstatat + renameat2(RENAME_NOREPLACE)
// loop doing the same renames over another folder, and a bare loop of the reverse renames
// for the undo. Rounds are interleaved (each round alternates which goes first) over fresh
// folders; the median of the rounds' ratios is printed next to the goals: the window's job
// (phases 1 to 3) at most 1.5 times the floor, the undo at most 1.3 times the reverse loop.
//
// The window must also repaint at least every 200 ms while a phase runs: the longest time
// without a paint of the job window (from the phase's start to its first paint, between
// paints, and from the last paint to the phase's end) is printed per phase. The 500 ms pause
// before each weeding is a wait the job asks for: it is left out of the CPU times and ratios
// and printed apart.
//
// The wall-clock time of each phase (the pauses left out) is printed too: bench/bench_a11y.sh
// compares it with the accessibility bridge on and off.
//
// Usage: bench_window [--on-screen] [rounds]   (default 5 rounds)
//   --on-screen: the platform of the environment (QT_QPA_PLATFORM, say xcb) instead of offscreen.
#include "job/Gatherer.h"
#include "job/Job.h"
#include "job/JobUndo.h"
#include "job/UndoJournal.h"
#include "job/widgets/JobSession.h"
#include "job/widgets/JobSummaryDialog.h"
#include "job/widgets/JobWindow.h"
#include "platform/FileSystem.h"

#include "BenchSupport.h"
#include "ScriptedMessenger.h"
#include "platform/Folders.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

using namespace bench;
constexpr double kJobGoal = 1.5;
constexpr double kUndoGoal = 1.3;
constexpr double kPaintGoalMs = 200;

// User-mode CPU time of this process: what is left once the kernel's part is taken away.
double userCpu()
{
    rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
}

struct FloorTimes {
    double forward = 0; // listing, stat and renames
    double reverse = 0; // the renames back, last first
    bool ok = false;
};

// The floor: what any renamer must at least do for this job, and for its undo.
FloorTimes floorLoops(const QByteArray& folder)
{
    FloorTimes times;
    const double start = processCpu();
    DIR* d = ::opendir(folder.constData());
    if (!d)
        return times;
    const int fd = ::dirfd(d);
    const std::vector<std::string> names = statEntries(d);
    std::vector<std::string> renamed;
    renamed.reserve(names.size());
    int failures = 0;
    for (const std::string& n : names) {
        std::string to = n;
        to[0] = 'F';
        if (::syscall(SYS_renameat2, fd, n.c_str(), fd, to.c_str(), RENAME_NOREPLACE) != 0)
            ++failures;
        renamed.push_back(std::move(to));
    }
    const double middle = processCpu();
    for (size_t k = names.size(); k-- > 0;)
        if (::syscall(SYS_renameat2, fd, renamed[k].c_str(), fd, names[k].c_str(), RENAME_NOREPLACE) != 0)
            ++failures;
    const double end = processCpu();
    ::closedir(d);
    times.forward = middle - start;
    times.reverse = end - middle;
    times.ok = failures == 0;
    return times;
}

// Notes when the job window paints, while a phase is being watched. Under the offscreen
// platform a window paints only what has changed, so a timer asks for a paint of the progress
// bar every kAskMs: it fires, and the bar paints, whenever the code lets events run, as a
// window on a screen would repaint what another window uncovered.
class PaintWatch : public QObject {
public:
    static constexpr int kAskMs = 20;

    PaintWatch()
    {
        m_ask.setInterval(kAskMs);
        connect(&m_ask, &QTimer::timeout, this, [this] {
            if (m_form)
                m_form->progressBar()->repaint();
        });
    }

    void watch(JobWindow* form)
    {
        m_form = form;
        m_window = form;
        m_paints.clear();
        m_timer.start();
        m_watching = true;
        m_ask.start();
    }
    // The longest time in ms without a paint since watch().
    double stop()
    {
        m_watching = false;
        m_ask.stop();
        m_form = nullptr;
        const double end = static_cast<double>(m_timer.nsecsElapsed()) / 1e6;
        double last = 0, longest = 0;
        for (double at : m_paints) {
            longest = std::max(longest, at - last);
            last = at;
        }
        return std::max(longest, end - last);
    }
    int paints() const { return static_cast<int>(m_paints.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_watching && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == m_window)
            m_paints.push_back(static_cast<double>(m_timer.nsecsElapsed()) / 1e6);
        return false;
    }

private:
    QWidget* m_window = nullptr;
    JobWindow* m_form = nullptr;
    QTimer m_ask;
    QElapsedTimer m_timer;
    std::vector<double> m_paints;
    bool m_watching = false;
};

enum Phase { ListPhase, PreviewPhase, BeginPhase, UndoPhase, PhaseCount };
const char* const kPhaseNames[PhaseCount] = { "Display Files", "Preview", "Begin", "Undo" };

struct WindowTimes {
    double cpu[PhaseCount] {};
    double user[PhaseCount] {}; // the part of cpu spent in user mode (pauses not left out)
    double wall[PhaseCount] {}; // wall-clock seconds, the pauses left out
    double longestGapMs[PhaseCount] {};
    int paints[PhaseCount] {};
    double pauseWallMs = 0; // the pauses before weeding, all phases
    double pauseCpu = 0;
    int pauses = 0;
    bool ok = false;
};

// Presses OK on the summary dialog as soon as its own event loop runs.
void closeSummarySoon()
{
    QTimer::singleShot(0, [] {
        if (auto* done = qobject_cast<JobSummaryDialog*>(QApplication::activeModalWidget());
            done && done->isVisible())
            done->okButton()->click();
        else
            closeSummarySoon();
    });
}

WindowTimes windowJob(const QByteArray& folder, PaintWatch& watch)
{
    WindowTimes times;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    SettingsStore store(fs);
    ScriptedMessenger messenger; // answers every question as if nobody were there: OK, Yes
    Options options(&store);
    options.loadStartupValues();
    options.nameCase.set(1); // First letter capital: every name changes
    const QString dataFolder = Folders::dataFolder();

    double pauseCpu = 0;
    QElapsedTimer wallClock;
    wallClock.start();
    const auto wallNow
        = [&] { return static_cast<double>(wallClock.nsecsElapsed()) / 1e9 - times.pauseWallMs / 1e3; };
    const auto phase = [&](Phase p, const std::function<void()>& run) {
        const double pausedBefore = pauseCpu;
        const double start = processCpu();
        const double userStart = userCpu();
        const double wallStart = wallNow();
        run();
        times.cpu[p] = processCpu() - start - (pauseCpu - pausedBefore);
        times.user[p] = userCpu() - userStart;
        times.wall[p] = wallNow() - wallStart;
    };

    // 1. "&Display Files": the job window is opened as Program opens it, and filled.
    JobWindow* form = nullptr;
    JobSession* session = nullptr;
    QElapsedTimer clock;
    clock.start();
    {
        const double start = processCpu();
        const double userStart = userCpu();
        const double wallStart = wallNow();
        form = new JobWindow;
        form->setAttribute(Qt::WA_DeleteOnClose);
        session = new JobSession(*form, options, store, fs, messenger);
        JobDriver& driver = session->job().driver();
        driver.setDataFolder(dataFolder);
        // The pause runs as the window serves it; its time is noted apart.
        std::function<void()> pause = driver.hooks().pauseBeforeWeed;
        driver.hooks().pauseBeforeWeed = [&, pause] {
            QElapsedTimer wall;
            wall.start();
            const double cpuStart = processCpu();
            pause();
            pauseCpu += processCpu() - cpuStart;
            times.pauseWallMs += static_cast<double>(wall.nsecsElapsed()) / 1e6;
            ++times.pauses;
        };
        // The summary dialog, shown as the program shows it, is answered as soon as its own
        // event loop runs.
        driver.hooks().showDone = [form](const JobSummary& summary) {
            closeSummarySoon();
            showJobSummary(summary, form);
        };
        watch.watch(form);
        form->showMaximized();
        Gatherer gatherer(options, fs, messenger, *form, session->job().list());
        gatherer.setAskToBegin(false);
        gatherer.displayFiles(QFile::decodeName(folder), QStringLiteral("*.*"), QLocale::system());
        form->jobButton()->setFocus();
        times.cpu[ListPhase] = processCpu() - start;
        times.user[ListPhase] = userCpu() - userStart;
        times.wall[ListPhase] = wallNow() - wallStart;
        times.longestGapMs[ListPhase] = watch.stop();
        times.paints[ListPhase] = watch.paints();
    }
    const bool listed = session->job().list().count() == kFiles;

    // 2. "&Preview".
    watch.watch(form);
    phase(PreviewPhase, [&] { form->jobButton()->click(); });
    times.longestGapMs[PreviewPhase] = watch.stop();
    times.paints[PreviewPhase] = watch.paints();
    const bool previewed = session->job().driver().phase() == JobDriver::Phase::PreviewState;

    // 3. "&Begin", the summary answered at once.
    watch.watch(form);
    phase(BeginPhase, [&] { form->jobButton()->click(); });
    times.longestGapMs[BeginPhase] = watch.stop();
    times.paints[BeginPhase] = watch.paints();
    const bool renamed
        = session->job().driver().phase() == JobDriver::Phase::Done && countStarting(folder, 'F') == kFiles;

    // 4. The undo of the main window, its questions answered OK; the job window stays open
    // behind it, as it may.
    bool undone = false;
    watch.watch(form);
    phase(UndoPhase, [&] {
        UndoJournal journal(fs, dataFolder);
        JobUndo undo(journal, fs, messenger);
        undo.hooks().setBusyPointer = [](bool busy) {
            if (busy)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        };
        // As the main window's undo lets its paints run.
        undo.hooks().keepResponsive
            = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
        const UndoResult result = undo.run();
        undone = result.restored == kFiles;
    });
    times.longestGapMs[UndoPhase] = watch.stop();
    times.paints[UndoPhase] = watch.paints();
    undone = undone && countStarting(folder, 'f') == kFiles;

    times.pauseCpu = pauseCpu;
    times.ok = listed && previewed && renamed && undone;
    if (!times.ok)
        std::fprintf(stderr, "listed %d, previewed %d, renamed %d, undone %d; messages:\n%s\n", listed,
            previewed, renamed, undone, qPrintable(messenger.texts().join(u'\n')));
    form->closeButton()->click();
    delete form;
    return times;
}

} // namespace

int main(int argc, char* argv[])
{
    char home[] = "/tmp/bench_window_XXXXXX";
    if (!::mkdtemp(home))
        return 1;
    const QByteArray base(home);
    const bool onScreen = argc > 1 && std::strcmp(argv[1], "--on-screen") == 0;
    if (onScreen) {
        --argc;
        ++argv;
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::setenv("XDG_CONFIG_HOME", QByteArray(base + "/config").constData(), 1);
    ::setenv("XDG_DATA_HOME", QByteArray(base + "/data").constData(), 1);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    PaintWatch watch;
    app.installEventFilter(&watch);

    std::vector<double> floorForward, floorReverse, jobRatios, undoRatios, jobWall;
    std::vector<double> phaseUser[PhaseCount], phaseCpu[PhaseCount], phaseRatios[PhaseCount],
        gaps[PhaseCount];
    std::vector<double> pauseWall, pauseCpu;
    int pauses = 0;
    bool failed = false;
    for (int r = 0; r < rounds && !failed; ++r) {
        const QByteArray floorFolder = base + "/floor" + QByteArray::number(r);
        const QByteArray jobFolder = base + "/job" + QByteArray::number(r);
        if (!makeFiles(floorFolder) || !makeFiles(jobFolder)) {
            std::fprintf(stderr, "cannot create the files\n");
            return 1;
        }
        FloorTimes floor;
        WindowTimes window;
        if (r % 2 == 0) {
            floor = floorLoops(floorFolder);
            window = windowJob(jobFolder, watch);
        } else {
            window = windowJob(jobFolder, watch);
            floor = floorLoops(floorFolder);
        }
        if (!floor.ok || !window.ok || countStarting(floorFolder, 'f') != kFiles) {
            std::fprintf(stderr, "round %d: a run failed\n", r + 1);
            failed = true;
        }
        const double job = window.cpu[ListPhase] + window.cpu[PreviewPhase] + window.cpu[BeginPhase];
        floorForward.push_back(floor.forward);
        floorReverse.push_back(floor.reverse);
        jobRatios.push_back(job / floor.forward);
        undoRatios.push_back(window.cpu[UndoPhase] / floor.reverse);
        jobWall.push_back(window.wall[ListPhase] + window.wall[PreviewPhase] + window.wall[BeginPhase]);
        for (int p = 0; p < PhaseCount; ++p) {
            phaseCpu[p].push_back(window.cpu[p]);
            phaseUser[p].push_back(window.user[p]);
            phaseRatios[p].push_back(window.cpu[p] / (p == UndoPhase ? floor.reverse : floor.forward));
            gaps[p].push_back(window.longestGapMs[p]);
        }
        pauseWall.push_back(window.pauseWallMs);
        pauseCpu.push_back(window.pauseCpu);
        pauses = window.pauses;
        std::printf(
            "round %d: floor %.3f s, reverse %.3f s | display %.3f, preview %.3f, begin %.3f, "
            "undo %.3f s | job/floor %.2f, undo/reverse %.2f | longest paint gaps %.0f/%.0f/%.0f/%.0f ms\n",
            r + 1, floor.forward, floor.reverse, window.cpu[ListPhase], window.cpu[PreviewPhase],
            window.cpu[BeginPhase], window.cpu[UndoPhase], jobRatios.back(), undoRatios.back(),
            window.longestGapMs[ListPhase], window.longestGapMs[PreviewPhase],
            window.longestGapMs[BeginPhase], window.longestGapMs[UndoPhase]);
        std::fflush(stdout);
        QDir(QFile::decodeName(floorFolder)).removeRecursively();
        QDir(QFile::decodeName(jobFolder)).removeRecursively();
    }
    QDir(QFile::decodeName(base)).removeRecursively();
    if (failed)
        return 1;

    std::printf(
        "\nfiles: %d, rounds: %d (floor timed in this process, CPU time of the process)\n", kFiles, rounds);
    std::printf("floor (readdir + fstatat + renameat2), median:  %.3f s\n", median(floorForward));
    std::printf("reverse renames (renameat2), median:          %.3f s\n", median(floorReverse));
    std::printf("%-14s %10s %10s %14s %26s\n", "phase", "CPU (med)", "user (med)", "ratio (med)",
        "longest paint gap (max)");
    std::printf("(user: the CPU time spent outside the kernel; Preview's and Begin's include the pause)\n");
    for (int p = 0; p < PhaseCount; ++p)
        std::printf("%-14s %9.3fs %9.3fs %13.2fx %23.0f ms%s\n", kPhaseNames[p], median(phaseCpu[p]),
            median(phaseUser[p]), median(phaseRatios[p]), *std::max_element(gaps[p].begin(), gaps[p].end()),
            *std::max_element(gaps[p].begin(), gaps[p].end()) <= kPaintGoalMs ? "" : "  (over 200 ms)");
    std::printf("window job (phases 1-3), wall clock without the pauses, median: %.3f s\n", median(jobWall));
    const double jobRatio = median(jobRatios);
    const double undoRatio = median(undoRatios);
    std::printf("window job (phases 1-3) / floor, median: %.2f (goal: at most %.1f)%s\n", jobRatio, kJobGoal,
        jobRatio <= kJobGoal ? "" : "  MISSED");
    std::printf("undo / reverse renames, median:          %.2f (goal: at most %.1f)%s\n", undoRatio,
        kUndoGoal, undoRatio <= kUndoGoal ? "" : "  MISSED");
    std::printf("paint goal: the window repaints at least every %.0f ms in every phase\n", kPaintGoalMs);
    std::printf(
        "pause before weeding (left out of the figures): %d per job, %.0f ms wall, %.3f s CPU (median)\n",
        pauses, median(pauseWall), median(pauseCpu));
    return 0;
}
