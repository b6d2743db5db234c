// SPDX-License-Identifier: GPL-3.0-or-later
// The time from exec to the first painted frame: tamecase (its first window is the splash)
// against a one-window Qt Widgets program built with the same flags (bench_startup_window).
// Both are started in interleaved rounds, offscreen and, when Xvfb is installed, on an Xvfb
// display, each run with fresh XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR folders and
// TAMECASE_FIRST_PAINT=1; the time runs from just before posix_spawn() to the CLOCK_MONOTONIC
// stamp the program writes at its first paint, after which it is killed. Prints each program's
// median with the spread (lowest to highest) and the ratio of the medians (aim: at most 1.25).
//
// Usage: bench_startup [rounds]   (default 9, at least 9)
#include "TestFolder.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include "BenchSupport.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kTimeoutMs = 30000;

double monotonicNow()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// This process's environment without the variables each run sets itself.
std::vector<std::string> baseEnvironment()
{
    static const char* const kOwn[] = { "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=",
        "QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=", "TAMECASE_FIRST_PAINT=" };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const bool own = std::any_of(std::begin(kOwn), std::end(kOwn),
            [e](const char* prefix) { return std::strncmp(*e, prefix, std::strlen(prefix)) == 0; });
        if (!own)
            env.emplace_back(*e);
    }
    return env;
}

// Starts argv with env, its stderr on a pipe, its stdout on /dev/null; the pid, or -1. The
// pipe's read end goes to *readEnd.
pid_t spawnWithStderr(const std::vector<std::string>& argv, const std::vector<std::string>& env, int* readEnd)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (failed != 0) {
        ::close(fds[0]);
        return -1;
    }
    *readEnd = fds[0];
    return pid;
}

// Reads fd until a line starting with prefix arrives (its rest is returned) or the time runs
// out or the pipe closes (empty).
std::string readLineStarting(int fd, const std::string& prefix)
{
    std::string buffer;
    const double deadline = monotonicNow() + kTimeoutMs / 1000.0;
    for (;;) {
        std::size_t start = 0;
        for (std::size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = buffer.substr(start, end - start);
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size());
        }
        buffer.erase(0, start);
        const int left = static_cast<int>((deadline - monotonicNow()) * 1000);
        if (left <= 0)
            return {};
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, left) <= 0)
            return {};
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

void endChild(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
}

// One start of program on the given display settings, in fresh XDG folders: seconds from
// exec to its first paint, or a negative number when it never painted.
double timeFirstPaint(const std::string& program, const std::vector<std::string>& display)
{
    const TestFolder folder;
    const QByteArray root = QFile::encodeName(folder.path());
    std::vector<std::string> env = baseEnvironment();
    for (const char* name : { "config", "data", "runtime" })
        if (::mkdir(QByteArray(root + '/' + name).constData(), 0700) != 0)
            return -1;
    env.push_back("XDG_CONFIG_HOME=" + root.toStdString() + "/config");
    env.push_back("XDG_DATA_HOME=" + root.toStdString() + "/data");
    env.push_back("XDG_RUNTIME_DIR=" + root.toStdString() + "/runtime");
    env.emplace_back("TAMECASE_FIRST_PAINT=1");
    env.insert(env.end(), display.begin(), display.end());
    int readEnd = -1;
    const double started = monotonicNow();
    const pid_t pid = spawnWithStderr({ program }, env, &readEnd);
    if (pid < 0)
        return -1;
    const std::string stamp = readLineStarting(readEnd, "first-paint ");
    endChild(pid);
    ::close(readEnd);
    return stamp.empty() ? -1 : std::strtod(stamp.c_str(), nullptr) - started;
}

struct Xvfb {
    pid_t pid = -1;
    int stderrEnd = -1; // kept open while it runs, so that its warnings never meet a closed pipe
    std::string display;
};

// Starts Xvfb on a free display number (it writes the number to a pipe when it is ready).
Xvfb startXvfb(const std::string& path)
{
    Xvfb x;
    // Only the write end is inherited, and only by Xvfb: it is closed right after.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return x;
    ::fcntl(ready[1], F_SETFD, 0);
    x.pid = spawnWithStderr(
        { path, "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp", "-screen", "0", "1280x1024x24" },
        baseEnvironment(), &x.stderrEnd);
    ::close(ready[1]);
    if (x.pid > 0) {
        const std::string number = readLineStarting(ready[0], "");
        if (number.empty()) {
            endChild(x.pid);
            ::close(x.stderrEnd);
            x.pid = -1;
        } else {
            x.display = ':' + number;
        }
    }
    ::close(ready[0]);
    return x;
}

struct Figures {
    std::vector<double> program;
    std::vector<double> yardstick;
};

// Rounds of both programs, their order swapped every round. False when a start never painted.
bool measure(int rounds, const std::vector<std::string>& display, Figures& f)
{
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool programFirst = (round + turn) % 2 == 0;
            const double t = timeFirstPaint(programFirst ? TAMECASE_PATH : TAMECASE_YARDSTICK_PATH, display);
            if (t < 0) {
                std::fprintf(
                    stderr, "%s never painted\n", programFirst ? TAMECASE_PATH : TAMECASE_YARDSTICK_PATH);
                return false;
            }
            (programFirst ? f.program : f.yardstick).push_back(t);
        }
    }
    return true;
}

void printFigures(const char* where, const Figures& f)
{
    const auto [pLow, pHigh] = std::minmax_element(f.program.begin(), f.program.end());
    const auto [yLow, yHigh] = std::minmax_element(f.yardstick.begin(), f.yardstick.end());
    const double p = bench::median(f.program);
    const double y = bench::median(f.yardstick);
    std::printf("%s, %zu rounds, exec to first paint (median, lowest-highest):\n", where, f.program.size());
    std::printf("  tamecase (splash)      %7.1f ms  (%.1f-%.1f)\n", p * 1e3, *pLow * 1e3, *pHigh * 1e3);
    std::printf("  one-window Qt program  %7.1f ms  (%.1f-%.1f)\n", y * 1e3, *yLow * 1e3, *yHigh * 1e3);
    std::printf("  ratio %.2f (aim: at most 1.25)\n", p / y);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = std::max(9, argc > 1 ? std::atoi(argv[1]) : 9);
    // A start that is thrown away, so that both programs' libraries are in the page cache.
    timeFirstPaint(TAMECASE_PATH, { "QT_QPA_PLATFORM=offscreen" });
    timeFirstPaint(TAMECASE_YARDSTICK_PATH, { "QT_QPA_PLATFORM=offscreen" });

    Figures offscreen;
    if (!measure(rounds, { "QT_QPA_PLATFORM=offscreen" }, offscreen))
        return 1;
    printFigures("offscreen", offscreen);

    const QString xvfbPath = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfbPath.isEmpty()) {
        std::printf("Xvfb is not installed: the X display's figures are skipped\n");
        return 0;
    }
    const Xvfb x = startXvfb(xvfbPath.toStdString());
    if (x.pid < 0) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    Figures xcb;
    const bool painted = measure(rounds, { "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.display }, xcb);
    endChild(x.pid);
    ::close(x.stderrEnd);
    if (!painted)
        return 1;
    printFigures("Xvfb", xcb);
    return 0;
}
