// Preview of a folder of tagged MP3 files against the same preview of untagged ones: the
// pipeline over every row, as the preview pass runs it. Prints both times and their ratio.

#include "job/JobList.h"
#include "job/JobView.h"
#include "platform/FileSystem.h"
#include "platform/Messenger.h"
#include "rules/Converter.h"
#include "settings/Options.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kFiles = 10000;
constexpr int kRounds = 5;

QByteArray field(const QByteArray& text, int width)
{
    QByteArray out = text.left(width);
    out.append(width - out.size(), '\0');
    return out;
}

QByteArray tagBlock(int n)
{
    const QByteArray number = QByteArray::number(n);
    return "TAG" + field("Song " + number, 30) + field("Artist " + number, 30) + field("Album", 30)
        + field("1999", 4) + field("", 30) + static_cast<char>(n % 148);
}

bool fillFolder(const QString& folder, bool tagged, JobList& list)
{
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray audio(4096, '\x55');
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("track %1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(folder + name);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(audio);
        f.write(tagged ? tagBlock(i) : QByteArray(128, '\x55'));
        list.append(name, folder);
    }
    return true;
}

// Best of kRounds preview passes over list, in milliseconds.
double preview(const JobList& list, int mp3)
{
    Options options;
    options.loadStartupValues();
    options.chkMP3.set(mp3);
    JobState state;
    PosixFileSystem fs;
    ScriptedMessenger messenger;
    Converter converter(options, state, fs, messenger);
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        state.progressCount = 0;
        state.convertedCount = 0;
        QElapsedTimer timer;
        timer.start();
        converter.convert(QString(), QString(), false, false, true);
        QString previous;
        for (const JobItem& row : list.rows()) {
            const bool dchange = row.path != previous;
            previous = row.path;
            const QString name = converter.convert(row.path, row.originalName, false, dchange, false);
            Q_UNUSED(name);
        }
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    JobList tagged, untagged;
    if (!dir.isValid() || !fillFolder(dir.path() + QStringLiteral("/tagged/"), true, tagged)
        || !fillFolder(dir.path() + QStringLiteral("/untagged/"), false, untagged)) {
        out << "cannot create the fixture files\n";
        return 1;
    }
    const double off = preview(tagged, 0);
    const double withTags = preview(tagged, 1);
    const double withoutTags = preview(untagged, 1);
    out << kFiles << " files, best of " << kRounds << " passes\n";
    out << "MP3 naming off:      " << off << " ms\n";
    out << "tagged files:        " << withTags << " ms\n";
    out << "untagged files:      " << withoutTags << " ms\n";
    out << "tagged / untagged:   " << withTags / withoutTags << "\n";
    return 0;
}
