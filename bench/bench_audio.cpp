// SPDX-License-Identifier: GPL-3.0-or-later
// Preview of 10,000 tagged FLAC files against 10,000 untagged ones, and of 10,000 tagged M4A
// files against 10,000 untagged ones (half of them with the media before the movie box), MP3 naming and the
// audio tags on for all: the pipeline over every row, as the preview pass runs it, in interleaved rounds;
// each ratio is the median of the rounds' ratios. The reads go through a recording file system: no file may
// give more than the bound (AudioTagReader::kMaxBytes) or its own size.

#include "ScriptedMessenger.h"
#include "job/JobList.h"
#include "platform/FileSystem.h"
#include "rules/AudioTagReader.h"
#include "rules/Converter.h"
#include "settings/Options.h"

#include "AudioBlocks.h"
#include "BenchSupport.h"
#include "FaultyFileSystem.h"

#include "TestFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace AudioBlocks;

constexpr int kFiles = 10000;
constexpr int kInterleavedRounds = 9;
const QByteArray kMedia(32 * 1024, '\x5a'); // what stands for the audio of each file

Items songOf(int n)
{
    const QString number = QString::number(n);
    return { { "TITLE", QStringLiteral("Song ") + number }, { "ARTIST", QStringLiteral("Artist ") + number },
        { "ALBUM", QStringLiteral("Album") }, { "DATE", QStringLiteral("1999") },
        { "GENRE", QStringLiteral("Rock") }, { "TRACKNUMBER", number } };
}

QByteArray taggedFlac(int n)
{
    // The comment, then padding as encoders leave it.
    return flac({ flacBlock(4, vorbisComment(songOf(n)), false), flacBlock(1, QByteArray(4096, '\0'), true) },
        kMedia);
}

QByteArray untaggedFlac(int)
{
    return flac({ flacBlock(1, QByteArray(4096, '\0'), true) }, kMedia);
}

// The header and sound track of an AAC file: movie header, then the track's boxes down to its
// sample tables, as encoders write them.
QByteArray soundTrack()
{
    const QByteArray full(4, '\0'); // version and flags
    const QByteArray sampleEntry
        = box("mp4a", QByteArray(28, '\0') + box("esds", full + QByteArray(39, '\0')));
    const QByteArray stbl = box("stbl",
        box("stsd", full + bigEndian(1, 4) + sampleEntry)
            + box("stts", full + bigEndian(1, 4) + bigEndian(8, 8))
            + box("stsc", full + bigEndian(1, 4) + bigEndian(1, 12))
            + box("stsz", full + bigEndian(0, 4) + bigEndian(8, 4) + QByteArray(32, '\1'))
            + box("stco", full + bigEndian(1, 4) + bigEndian(1024, 4)));
    const QByteArray minf = box("minf",
        box("smhd", full + QByteArray(4, '\0'))
            + box("dinf", box("dref", full + bigEndian(1, 4) + box("url ", bigEndian(1, 4)))) + stbl);
    const QByteArray mdia = box("mdia",
        box("mdhd", full + QByteArray(20, '\0'))
            + box("hdlr", full + bigEndian(0, 4) + "soun" + QByteArray(13, '\0')) + minf);
    return box("mvhd", full + QByteArray(96, '\0'))
        + box("trak", box("tkhd", full + QByteArray(80, '\0')) + mdia);
}

QByteArray taggedM4a(int n)
{
    const QString number = QString::number(n);
    return m4a(mp4Text("\xa9nam", QStringLiteral("Song ") + number)
            + mp4Text("\xa9"
                      "ART",
                QStringLiteral("Artist ") + number)
            + mp4Text("\xa9"
                      "alb",
                QStringLiteral("Album"))
            + mp4Text("\xa9"
                      "day",
                QStringLiteral("1999"))
            + mp4Text("\xa9gen", QStringLiteral("Rock")) + mp4Track(n % 20, 20),
        n % 2 == 1, kMedia, soundTrack());
}

// Without udta: the track alone.
QByteArray untaggedM4a(int n)
{
    const QByteArray ftyp = box("ftyp", "M4A " + bigEndian(0, 4) + "M4A mp42isom");
    const QByteArray moov = box("moov", soundTrack());
    const QByteArray mdat = box("mdat", kMedia);
    return ftyp + (n % 2 == 1 ? mdat + moov : moov + mdat);
}

bool fillFolder(const QString& folder, const QString& extension,
    const std::function<QByteArray(int)>& content, JobList& list)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("track %1").arg(i, 5, 10, QLatin1Char('0')) + extension;
        QFile f(folder + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(content(i)) < 0)
            return false;
        list.append(name, folder);
    }
    return true;
}

// A converter with the start-up options, MP3 naming and the audio tags on, over the real file
// system with its reads recorded.
struct Previewer {
    Previewer()
    {
        options.loadStartupValues();
        options.mp3Naming.set(true);
        options.audioTags.set(true);
    }

    // One preview pass over list, in milliseconds; named counts the rows named from their tags.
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
            if (converter.convert(row.path, row.originalName, false, startsFolder, false)
                    .contains(QLatin1String("Song")))
                ++named;
        }
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }

    // The bytes the last pass read, and the most any one file gave.
    qint64 bytesRead() const
    {
        qint64 n = 0;
        for (const FaultyFileSystem::Read& r : fs.reads)
            n += r.n;
        return n;
    }
    qint64 mostOfOneFile() const
    {
        QHash<int, qint64> perFile;
        for (const FaultyFileSystem::Read& r : fs.reads)
            perFile[r.file] += r.n;
        qint64 most = 0;
        for (const qint64 n : std::as_const(perFile))
            most = std::max(most, n);
        return most;
    }

    Options options;
    JobState state;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FaultyFileSystem fs { *posix };
    ScriptedMessenger messenger;
    Converter converter { options, state, fs, messenger };
};

// The tagged set against the untagged one; false when a file was not named as made or read
// beyond the bound.
bool compare(
    QTextStream& out, const QString& kind, const JobList& tagged, const JobList& bare, qint64 fileSize)
{
    Previewer withTags, without;
    std::vector<double> taggedTimes, bareTimes, ratios;
    int taggedNamed = 0, bareNamed = 0;
    qint64 most = 0;
    for (int round = 0; round < kInterleavedRounds; ++round) {
        taggedTimes.push_back(withTags.pass(tagged, taggedNamed));
        most = std::max(most, withTags.mostOfOneFile());
        bareTimes.push_back(without.pass(bare, bareNamed));
        most = std::max(most, without.mostOfOneFile());
        ratios.push_back(taggedTimes.back() / bareTimes.back());
    }
    out << kFiles << ' ' << kind << " files, median of " << kInterleavedRounds << " interleaved rounds\n";
    out << "  tagged:              " << bench::median(taggedTimes) << " ms\n";
    out << "  untagged:            " << bench::median(bareTimes) << " ms\n";
    out << "  tagged / untagged:   " << bench::median(ratios) << " (goal: at most 2)\n";
    out << "  bytes read per file: " << withTags.bytesRead() / kFiles << " tagged, "
        << without.bytesRead() / kFiles << " untagged (files of about " << fileSize << ")\n";
    out << "  most of one file:    " << most << " bytes (bound: its size, and " << AudioTagReader::kMaxBytes
        << ")\n";
    if (taggedNamed != kFiles || bareNamed != 0) {
        out << "  not named as made: " << taggedNamed << " of " << kFiles << " tagged, " << bareNamed
            << " untagged\n";
        return false;
    }
    return most <= std::min(fileSize, AudioTagReader::kMaxBytes);
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const TestFolder dir;
    const QString root = dir.path() + u'/';
    JobList flacTagged, flacBare, m4aTagged, m4aBare;
    if (!fillFolder(root + QStringLiteral("flac-tagged/"), QStringLiteral(".flac"), taggedFlac, flacTagged)
        || !fillFolder(root + QStringLiteral("flac-bare/"), QStringLiteral(".flac"), untaggedFlac, flacBare)
        || !fillFolder(root + QStringLiteral("m4a-tagged/"), QStringLiteral(".m4a"), taggedM4a, m4aTagged)
        || !fillFolder(root + QStringLiteral("m4a-bare/"), QStringLiteral(".m4a"), untaggedM4a, m4aBare)) {
        out << "cannot create the fixture files\n";
        return 1;
    }
    const bool flacOk = compare(out, QStringLiteral("FLAC"), flacTagged, flacBare, taggedFlac(kFiles).size());
    const bool m4aOk = compare(out, QStringLiteral("M4A"), m4aTagged, m4aBare, taggedM4a(kFiles).size());
    return flacOk && m4aOk ? 0 : 1;
}
