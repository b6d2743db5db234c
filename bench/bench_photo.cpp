// SPDX-License-Identifier: GPL-3.0-or-later
// Preview of a folder of JPEG files that record the date they were taken against the same
// preview of JPEG files without metadata, photo naming on for both: the pipeline over every
// row, as the preview pass runs it, in interleaved rounds; the ratio is the median of the
// rounds' ratios. Then the order by date taken over the pictures with metadata. The bytes read go
// through a recording file system: no file may be read beyond its bounded head.

#include "ScriptedMessenger.h"
#include "job/JobList.h"
#include "job/JobOrder.h"
#include "platform/FileSystem.h"
#include "rules/Converter.h"
#include "rules/PhotoReader.h"
#include "settings/Options.h"

#include "BenchSupport.h"
#include "FaultyFileSystem.h"
#include "PhotoBlocks.h"

#include "TestFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr int kFiles = 5000;
constexpr int kInterleavedRounds = 9;
constexpr int kImageBytes = 8 * 1024; // the compressed picture after the metadata

// The Exif block a phone writes, in the main: make, model, software, the three dates, the
// offset and a few exposure texts.
QByteArray exifOf(int n)
{
    using namespace PhotoBlocks;
    const QByteArray second = QByteArray::number(10 + n % 50);
    const QByteArray date = "2026:08:12 10:15:" + second;
    return tiff({ { 0x010f, "Maker" }, { Model, "Pocket 7" }, { 0x0131, "Camera 1.0" }, { DateTime, date } },
        { { DateTimeOriginal, date }, { DateTimeDigitized, date }, { OffsetTimeOriginal, "+02:00" },
            { 0x9010, "+02:00" }, { 0xa434, "Main camera 6.8mm f/1.9" } });
}

bool fillFolder(const QString& folder, bool withMetadata, JobList& list)
{
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray image(kImageBytes, '\x55');
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(folder + name);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(PhotoBlocks::jpeg(withMetadata ? exifOf(i) : QByteArray()).chopped(2) + image + "\xff\xd9");
        list.append(name, folder);
    }
    return true;
}

// A converter with the start-up options and photo naming on, over the real file system with
// its reads recorded.
struct Previewer {
    Previewer()
    {
        options.loadStartupValues();
        options.photoNaming.set(true);
    }

    // One preview pass over list, in milliseconds; named counts the rows that got a date.
    double pass(const JobList& list, int& named)
    {
        named = 0;
        fs.reads.clear();
        QElapsedTimer timer;
        timer.start();
        converter.convert(QString(), QString(), false, false, true);
        QString previous;
        for (const JobItem& row : list.rows()) {
            const bool startsFolder = row.path != previous;
            previous = row.path;
            converter.convert(row.path, row.originalName, false, startsFolder, false);
            if (state.rowRemark.isEmpty())
                ++named;
        }
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }

    // The bytes the last pass read, and the furthest any read reached into a file.
    qint64 bytesRead() const
    {
        qint64 n = 0;
        for (const FaultyFileSystem::Read& r : fs.reads)
            n += r.n;
        return n;
    }
    qint64 reach() const
    {
        qint64 out = 0;
        for (const FaultyFileSystem::Read& r : fs.reads)
            out = std::max(out, r.offset + r.n);
        return out;
    }

    Options options;
    JobState state;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FaultyFileSystem fs { *posix };
    ScriptedMessenger messenger;
    Converter converter { options, state, fs, messenger };
};

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const TestFolder dir;
    JobList dated, bare;
    if (!fillFolder(dir.path() + QStringLiteral("/dated/"), true, dated)
        || !fillFolder(dir.path() + QStringLiteral("/bare/"), false, bare)) {
        out << "cannot create the fixture files\n";
        return 1;
    }
    Previewer withDates, without;
    std::vector<double> datedTimes, bareTimes, ratios;
    int datedNamed = 0, bareNamed = 0;
    for (int round = 0; round < kInterleavedRounds; ++round) {
        datedTimes.push_back(withDates.pass(dated, datedNamed));
        bareTimes.push_back(without.pass(bare, bareNamed));
        ratios.push_back(datedTimes.back() / bareTimes.back());
    }
    if (datedNamed != kFiles || bareNamed != 0) {
        out << "the pictures were not named as made: " << datedNamed << " of " << kFiles << " dated, "
            << bareNamed << " without metadata\n";
        return 1;
    }
    out << kFiles << " JPEG files, photo naming on, median of " << kInterleavedRounds
        << " interleaved rounds\n";
    out << "with metadata:       " << bench::median(datedTimes) << " ms\n";
    out << "without metadata:    " << bench::median(bareTimes) << " ms\n";
    out << "with / without:      " << bench::median(ratios) << " (goal: at most 2)\n";
    out << "bytes read per file: " << withDates.bytesRead() / kFiles << " with metadata, "
        << without.bytesRead() / kFiles << " without\n";
    out << "furthest read:       " << std::max(withDates.reach(), without.reach()) << " bytes (bound "
        << PhotoReader::kHeadBytes << ")\n";

    // The order by date taken reads the same heads with the same reader, once per picture.
    std::vector<double> orderTimes;
    qint64 orderReach = 0;
    for (int round = 0; round < kInterleavedRounds; ++round) {
        withDates.fs.reads.clear();
        QElapsedTimer timer;
        timer.start();
        const std::vector<int> from
            = JobOrder::arrange(dated, 0, dated.count(), FileOrder::Taken, false, &withDates.fs);
        orderTimes.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        orderReach = std::max(orderReach, withDates.reach());
        if (from.size() != static_cast<size_t>(kFiles))
            return 1;
    }
    out << "order by date taken: " << bench::median(orderTimes)
        << " ms (the preview above: " << bench::median(datedTimes) << " ms), furthest read " << orderReach
        << " bytes\n";
    return std::max({ withDates.reach(), without.reach(), orderReach }) <= PhotoReader::kHeadBytes ? 0 : 1;
}
