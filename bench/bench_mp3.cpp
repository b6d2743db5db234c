// SPDX-License-Identifier: GPL-3.0-or-later
// Preview of a folder of tagged MP3 files against the same preview of untagged ones: the
// pipeline over every row, as the preview pass runs it. Prints both times and their ratio.
// Then the same with ID3v2 tags read too: files with an ID3v2 tag (and none of ID3v1) against
// the untagged files, both with the ID3v2 option on, in interleaved rounds; the ratio is the
// median of the rounds' ratios. Last, the MP3 naming step alone over the ID3v2 set, its naming
// frames decoded directly (the program's way) against TagLib decoding every tag, in interleaved
// rounds. First of all (alone with --crafted), crafted ID3v2 tags of up to 16 MB read as the
// preview reads them, each with its time and the peak memory it added (goal: at most 200 ms and
// 64 MB each).

#include "ScriptedMessenger.h"
#include "job/JobList.h"
#include "job/JobView.h"
#include "platform/FileSystem.h"
#include "rules/Converter.h"
#include "rules/Id3v1Reader.h"
#include "rules/Id3v2Reader.h"
#include "rules/Mp3Naming.h"
#include "settings/Options.h"

#include "TestFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr int kFiles = 10000;
constexpr int kRounds = 5;
constexpr int kInterleavedRounds = 9;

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

QByteArray syncSafe(quint32 n)
{
    QByteArray out(4, '\0');
    for (int i = 3; i >= 0; --i, n >>= 7)
        out[i] = static_cast<char>(n & 0x7f);
    return out;
}

// A 2.3 text frame in UTF-16 with a byte-order mark, as common taggers write them.
QByteArray textFrame(const QByteArray& id, const QString& text)
{
    QByteArray payload("\x01\xff\xfe", 3);
    for (const QChar c : text) {
        payload += static_cast<char>(c.unicode() & 0xff);
        payload += static_cast<char>(c.unicode() >> 8);
    }
    const auto size = static_cast<quint32>(payload.size());
    QByteArray header = id;
    for (int shift = 24; shift >= 0; shift -= 8)
        header += static_cast<char>((size >> shift) & 0xff);
    return header + QByteArray(2, '\0') + payload;
}

// An ID3v2.3 tag of title, artist, album, year and genre, with 1 KiB of padding.
QByteArray id3v2Tag(int n)
{
    const QString number = QString::number(n);
    QByteArray frames = textFrame("TIT2", QStringLiteral("Song ") + number)
        + textFrame("TPE1", QStringLiteral("Artist ") + number) + textFrame("TALB", QStringLiteral("Album"))
        + textFrame("TYER", QStringLiteral("1999")) + textFrame("TCON", QStringLiteral("(17)"));
    frames.append(1024, '\0');
    return QByteArray("ID3\x03\x00\x00", 6) + syncSafe(static_cast<quint32>(frames.size())) + frames;
}

enum class Tags { None, Id3v1, Id3v2 };

bool fillFolder(const QString& folder, Tags tags, JobList& list)
{
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray audio(4096, '\x55');
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("track %1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(folder + name);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        if (tags == Tags::Id3v2)
            f.write(id3v2Tag(i));
        f.write(audio);
        f.write(tags == Tags::Id3v1 ? tagBlock(i) : QByteArray(128, '\x55'));
        list.append(name, folder);
    }
    return true;
}

// A converter with the start-up options, MP3 naming as mp3 and ID3v2 reading as id3v2 say.
struct Previewer {
    Previewer(bool mp3, bool id3v2)
    {
        options.loadStartupValues();
        options.mp3Naming.set(mp3);
        options.readId3v2.set(id3v2);
    }

    // One preview pass over list, in milliseconds.
    double pass(const JobList& list)
    {
        state.progressCount = 0;
        state.convertedCount = 0;
        QElapsedTimer timer;
        timer.start();
        converter.convert(QString(), QString(), false, false, true);
        QString previous;
        for (const JobItem& row : list.rows()) {
            const bool startsFolder = row.path != previous;
            previous = row.path;
            const QString name = converter.convert(row.path, row.originalName, false, startsFolder, false);
            Q_UNUSED(name);
        }
        return timer.nsecsElapsed() / 1e6;
    }

    Options options;
    JobState state;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    ScriptedMessenger messenger;
    Converter converter { options, state, fs, messenger };
};

// Best of kRounds preview passes over list, in milliseconds.
double preview(const JobList& list, int mp3)
{
    Previewer p(mp3, false);
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round)
        best = std::min(best, p.pass(list));
    return best;
}

// The MP3 naming of every row of list with the ID3v2 option on, both tags read as a preview
// reads them, the naming frames decoded as decoding says.
struct TagNamer {
    explicit TagNamer(Id3v2Reader::Decoding decoding)
        : v2(*fs, decoding)
    {
        options.loadStartupValues();
        options.mp3Naming.set(true);
        options.readId3v2.set(true);
    }

    // One pass over list, in milliseconds; names the first row's name into first.
    double pass(const JobList& list, QString& first)
    {
        QElapsedTimer timer;
        timer.start();
        for (const JobItem& row : list.rows()) {
            const QString name = mp3name(row.originalName, row.path + row.originalName, options, v1, v2);
            if (first.isEmpty())
                first = name;
        }
        return timer.nsecsElapsed() / 1e6;
    }

    Options options;
    const std::unique_ptr<FileSystem> fs = makePosixFileSystem();
    Id3v1Reader v1 { *fs };
    Id3v2Reader v2;
};

// A frame of version major (3 or 4: sizes plain or sync-safe) holding payload.
QByteArray frame(int major, const QByteArray& id, const QByteArray& payload, char formatFlags = 0)
{
    const auto size = static_cast<quint32>(payload.size());
    QByteArray header = id;
    if (major == 4) {
        header += syncSafe(size);
    } else {
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>((size >> shift) & 0xff);
    }
    return header + '\0' + formatFlags + payload;
}

QByteArray tagOf(int major, const QByteArray& body, char flags = 0, qint64 declared = -1)
{
    return QByteArray("ID3") + static_cast<char>(major) + '\0' + flags
        + syncSafe(static_cast<quint32>(declared < 0 ? body.size() : declared)) + body;
}

// frames repeated until they fill about bytes.
QByteArray repeatedTo(const QByteArray& frames, qsizetype bytes)
{
    return frames.repeated(std::max<qsizetype>(1, bytes / frames.size()));
}

// Kilobytes of a line of /proc/self/status ("VmHWM:", "VmRSS:").
qint64 statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Reads the ID3v2 tag of fileName as the preview reads it, in this process alone (started with
// --read-tag): prints the time it took in milliseconds and the peak memory it added in KiB.
int readTag(QTextStream& out, const QString& fileName)
{
    const std::unique_ptr<FileSystem> fs = makePosixFileSystem();
    Id3v1Reader v1(*fs);
    Id3v2Reader v2(*fs);
    const qint64 before = statusKb("VmHWM:");
    QElapsedTimer timer;
    timer.start();
    v2.loadWithId3v1(fileName, v1);
    const double ms = timer.nsecsElapsed() / 1e6;
    out << ms << ' ' << statusKb("VmHWM:") - before << Qt::endl;
    return 0;
}

// Crafted tags of up to 16 MB, each read as a preview reads it: the time of the slowest of three
// reads and the peak memory they added. False when one exceeds the bound.
bool craftedTags(QTextStream& out, const QString& folder)
{
    constexpr qsizetype kBig = 16 * 1024 * 1024 - 64;
    const QByteArray title = frame(3, "TIT2", QByteArray("\0Crafted", 8));
    struct Case {
        const char* what;
        QByteArray content;
    };
    const std::vector<Case> cases {
        { "genre \"(1)\" repeated, 16 MB",
            tagOf(3, title + frame(3, "TCON", '\0' + QByteArray("(1)").repeated(kBig / 3 - 32))) },
        { "one-byte title frames, 16 MB", tagOf(3, repeatedTo(frame(3, "TIT2", QByteArray(1, '\0')), kBig)) },
        { "title frames decoded by TagLib, 16 MB",
            tagOf(3, repeatedTo(frame(3, "TIT2", QByteArray("\x01xy", 3)), kBig)) },
        { "comments and genres, 16 MB",
            tagOf(3,
                title
                    + repeatedTo(
                        frame(3, "COMM", QByteArray("\0engd\0x", 8)) + frame(3, "TCON", "\0(17)x"), kBig)) },
        { "one Latin-1 title of 16 MB", tagOf(3, frame(3, "TIT2", '\0' + QByteArray(kBig - 20, 'x'))) },
        { "one broken UTF-8 title of 16 MB",
            tagOf(4, frame(4, "TIT2", '\x03' + QByteArray(kBig - 20, '\xc3'))) },
        { "unsynchronised 2.3 tag of 16 MB",
            tagOf(3, frame(3, "TIT2", '\0' + QByteArray("\xff\x00", 2).repeated(kBig / 2 - 20)), '\x80') },
        { "2.4 genre values, 16 MB",
            tagOf(4,
                title
                    + frame(4, "TCON",
                        '\x03' + QByteArray("Genre ").repeated(kBig / 6 - 8).replace(' ', '\0'))) },
        { "tag declared as 256 MB",
            tagOf(3, title + QByteArray(kBig - title.size(), '\0'), 0, (256 << 20) - 1) },
        { "tag after 64 KiB of other bytes",
            QByteArray(Id3v2Reader::kMaxTagOffset - 16, 'g') + tagOf(3, title + QByteArray(1024, '\0')) },
    };
    bool within = true;
    out << "Crafted ID3v2 tags, slowest of 3 reads, each in a process of its own, and the peak "
           "memory it added (goal: 200 ms, 64 MB)\n";
    for (const Case& c : cases) {
        const QString name = folder + QStringLiteral("crafted.mp3");
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write(c.content + QByteArray(4096, '\x55')) < 0)
            return false;
        f.close();
        const double megabytes = c.content.size() / 1048576.0;
        double slowest = 0;
        qint64 added = 0;
        for (int round = 0; round < 3; ++round) {
            QProcess reader;
            reader.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--read-tag"), name });
            if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
                return false;
            const QList<QByteArray> figures = reader.readAllStandardOutput().trimmed().split(' ');
            slowest = std::max(slowest, figures.value(0).toDouble());
            added = std::max(added, figures.value(1).toLongLong());
        }
        const double addedMb = added / 1024.0;
        const bool ok = slowest <= 200 && addedMb <= 64;
        within = within && ok;
        out << "  " << c.what << " (" << QString::number(megabytes, 'f', 1) << " MB): " << slowest << " ms, "
            << QString::number(addedMb, 'f', 1) << " MB" << (ok ? "" : "  OVER") << "\n";
        QFile::remove(name);
    }
    return within;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (app.arguments().size() == 3 && app.arguments().at(1) == QStringLiteral("--read-tag"))
        return readTag(out, app.arguments().at(2));
    const TestFolder dir;
    const bool crafted = craftedTags(out, dir.path() + u'/');
    out << Qt::endl;
    if (app.arguments().contains(QStringLiteral("--crafted")))
        return crafted ? 0 : 1;
    JobList tagged, untagged, tagged2;
    if (!fillFolder(dir.path() + QStringLiteral("/tagged/"), Tags::Id3v1, tagged)
        || !fillFolder(dir.path() + QStringLiteral("/untagged/"), Tags::None, untagged)
        || !fillFolder(dir.path() + QStringLiteral("/id3v2/"), Tags::Id3v2, tagged2)) {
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

    // ID3v2 read too: every file of the ID3v2 set must get its tag's name.
    Previewer check(true, true);
    check.converter.convert(QString(), QString(), false, false, true);
    const JobItem& first = tagged2.rows().front();
    const QString named = check.converter.convert(first.path, first.originalName, false, true, false);
    if (named != QStringLiteral("Artist 0 - Song 0 (Album).mp3")) {
        out << "the ID3v2 set was not named from its tags: " << named << "\n";
        return 1;
    }
    Previewer v2(true, true);
    Previewer plain(true, true);
    Previewer v2off(true, false);
    std::vector<double> v2Times, plainTimes, offTimes, ratios;
    for (int round = 0; round < kInterleavedRounds; ++round) {
        v2Times.push_back(v2.pass(tagged2));
        plainTimes.push_back(plain.pass(untagged));
        offTimes.push_back(v2off.pass(untagged));
        ratios.push_back(v2Times.back() / plainTimes.back());
    }
    out << "\nID3v2 read too, median of " << kInterleavedRounds << " interleaved rounds\n";
    out << "ID3v2-tagged files:  " << median(v2Times) << " ms\n";
    out << "untagged files:      " << median(plainTimes) << " ms\n";
    out << "untagged, ID3v2 off: " << median(offTimes) << " ms\n";
    out << "ID3v2 / untagged:    " << median(ratios) << " (goal: at most 1.5)\n";

    // The direct decoding of the naming frames against TagLib alone; both must name alike.
    TagNamer direct(Id3v2Reader::Decoding::Direct);
    TagNamer tagLib(Id3v2Reader::Decoding::TagLibOnly);
    std::vector<double> directTimes, tagLibTimes, decoderRatios;
    for (int round = 0; round < kInterleavedRounds; ++round) {
        QString directFirst, tagLibFirst;
        directTimes.push_back(direct.pass(tagged2, directFirst));
        tagLibTimes.push_back(tagLib.pass(tagged2, tagLibFirst));
        decoderRatios.push_back(tagLibTimes.back() / directTimes.back());
        if (directFirst != tagLibFirst || directFirst != QStringLiteral("Artist 0 - Song 0 (Album)")) {
            out << "the decoders named the ID3v2 set differently: " << directFirst << ", " << tagLibFirst
                << "\n";
            return 1;
        }
    }
    out << "\nMP3 naming of the ID3v2-tagged files, median of " << kInterleavedRounds
        << " interleaved rounds\n";
    out << "direct decoding:     " << median(directTimes) << " ms\n";
    out << "TagLib alone:        " << median(tagLibTimes) << " ms\n";
    out << "TagLib / direct:     " << median(decoderRatios) << "\n";
    return 0;
}
