// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConverterRig.h"
#include "MemoryFileSystem.h"

#include "rules/SuggestionList.h"

#include <QtTest>

#include <algorithm>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A folder whose listing order the test decides (names may repeat); counts the entries it hands out.
class ListedFolder : public MemoryFileSystem {
public:
    // The names are handed out exactly as given, repeats included, so a test controls both what
    // the folder holds and the order in which it is handed out.
    explicit ListedFolder(QStringList names)
        : m_names(std::move(names))
    {
    }

    // Records the arguments of the latest call so that tests can check what the suggestion code
    // asked for. Then it hands each name to the callback in order, stopping as soon as the
    // callback returns false. This listing never fails.
    Error list(const QString& folder, const QString& pattern, int attributeSet,
        const std::function<bool(const ListedEntry&)>& entry) override
    {
        listedFolder = folder;
        listedPattern = pattern;
        listedAttributes = attributeSet;
        for (const QString& name : m_names) {
            // Counted before the callback runs, so the entry on which the callback stops is
            // counted too; sampleSize compares this total with the folder size to show how many
            // entries were read.
            ++delivered;
            ListedEntry listed;
            listed.name = name;
            if (!entry(listed))
                break;
        }
        return {};
    }

    QString listedFolder;
    QString listedPattern;
    int listedAttributes = -2;
    // A running total over every call to list; it is never reset.
    int delivered = 0;

private:
    QStringList m_names;
};

// Zero-pads the number to three digits. For example, numbered("b", 1, 3, ".txt") gives b001.txt,
// b002.txt and b003.txt, and the result is empty when from is above to.
QStringList numbered(const QString& stem, int from, int to, const QString& extension)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << stem + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) + extension;
    return out;
}

// Creates the entries in folder: a name ending with "/" is a folder, one beginning with "|" a
// FIFO (a system entry), any other a file.
void populate(const QString& folder, const QStringList& entries)
{
    // mkpath also creates the missing parents, so a folder under a fresh temporary one works.
    QDir().mkpath(folder);
    for (const QString& e : entries) {
        // The "|" marker is dropped from the name before mkfifo. A failing mkfifo fails the
        // running test through QCOMPARE.
        if (e.endsWith(u'/'))
            QDir().mkpath(folder + e);
        else if (e.startsWith(u'|'))
            QCOMPARE(::mkfifo(QFile::encodeName(folder + e.mid(1)).constData(), 0600), 0);
        else
            makeFile(folder + e);
    }
}

}

class TestSuggest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a name with the stem expected from stripDigits. The part from the last dot on
    // is cut off unless that dot is the first character, and then only the digits at the very end
    // are removed.
    void stripDigits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::newRow("space before the digits stays") << "Holiday 001.jpg"
                                                       << "Holiday ";
        QTest::newRow("underscore before the digits stays") << "IMG_0042.JPG"
                                                            << "IMG_";
        QTest::newRow("no extension") << "track01"
                                      << "track";
        QTest::newRow("digits only") << "001.jpg"
                                     << "";
        QTest::newRow("digits inside stay") << "a1b2.txt"
                                            << "a1b";
        // Only the last dot counts: "mix2.tar.gz" keeps "mix2.tar", which ends in a letter, so
        // nothing more is stripped.
        QTest::newRow("cut at the last dot only") << "mix2.tar.gz"
                                                  << "mix2.tar";
        // "v2.0" is cut at its dot to "v2", then the trailing 2 goes, leaving "v".
        QTest::newRow("digits before the last dot") << "v2.0"
                                                    << "v";
        QTest::newRow("trailing dot") << "song 3."
                                      << "song ";
        // A name whose only dot is its first character is not cut there. So ".profile" stays whole
        // and ".123" loses only its digits, leaving ".".
        QTest::newRow("only dot first: taken whole") << ".profile"
                                                     << ".profile";
        QTest::newRow("only dot first, digits end") << ".123"
                                                    << ".";
        QTest::newRow("no digits") << "notes.txt"
                                   << "notes";
    }
    void stripDigits()
    {
        QFETCH(QString, name);
        QFETCH(QString, stem);
        // The leading :: reaches the free function; inside this slot the plain name would mean the
        // slot itself.
        QCOMPARE(::stripDigits(name), stem);
    }

    void autoSuggestOnDisk_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("suggestion");
        // The most common stem of holidayFiles is "Holiday ", with its space kept, as in the first
        // stripDigits row.
        QTest::newRow("most frequent stem") << holidayFiles() << "Holiday ";
        QTest::newRow("names without extension")
            << QStringList { u"track01"_s, u"track02"_s, u"track03"_s } << "track";
        // Both names strip to an empty stem, so the suggestion falls back to "File", the same text
        // fillOneRowPerFolderStart shows for its digit-only folder.
        QTest::newRow("digit-only names give txtPrefix")
            << QStringList { u"001.jpg"_s, u"002.jpg"_s } << "File";
        // The hidden files, the folders and the FIFOs each outnumber c.txt three to one, so "c"
        // can only win if none of them is sampled.
        QTest::newRow("hidden, folders and system entries not sampled") << QStringList { u".a1"_s, u".a2"_s,
            u".a3"_s, u"b1/"_s, u"b2/"_s, u"b3/"_s, u"|d1"_s, u"|d2"_s, u"|d3"_s, u"c.txt"_s }
                                                                        << "c";
        // With nothing left to sample, the suggestion is empty rather than the "File" fallback.
        QTest::newRow("no ordinary file") << QStringList { u".hidden"_s, u"sub/"_s, u"|fifo"_s } << "";
        QTest::newRow("empty folder") << QStringList() << "";
    }
    void autoSuggestOnDisk()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, suggestion);
        // Each data row gets a fresh temporary folder, so the rows never see one another's
        // entries.
        TestFolder dir;
        const QString folder = dir.path() + u"/f/"_s;
        populate(folder, entries);
        Options o;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        QCOMPARE(suggestForFolder(folder, o, fs), suggestion);
        // The folder given without its final "/" is the same folder.
        QCOMPARE(suggestForFolder(folder.chopped(1), o, fs), suggestion);
    }

    void missingFolderSuggestsNothing()
    {
        TestFolder dir;
        Options o;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        // A folder that does not exist gives an empty suggestion, not a failure.
        QCOMPARE(suggestForFolder(dir.path() + u"/gone/"_s, o, fs), QString());
    }

    // Equal counts: the stem whose file comes first in listing order wins, whatever order the
    // file system hands the names out in.
    void tieGoesToFirstListed_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("suggestion");
        // Listing order is name order, not hand-out order. Here b1 is handed out first, yet a1
        // sorts before it, so "a" wins the 2-to-2 tie.
        QTest::newRow("a lists first") << QStringList { u"b1"_s, u"a1"_s, u"a2"_s, u"b2"_s } << "a";
        QTest::newRow("b lists first") << QStringList { u"c2"_s, u"b1"_s, u"c1"_s, u"b2"_s } << "b";
        // The tie rule applies only on equal counts: b's two files beat a's one although a sorts
        // first.
        QTest::newRow("a single higher count wins") << QStringList { u"a1"_s, u"b1"_s, u"b2"_s } << "b";
    }
    void tieGoesToFirstListed()
    {
        QFETCH(QStringList, order);
        QFETCH(QString, suggestion);
        Options o;
        ListedFolder fs(order);
        QCOMPARE(suggestForFolder(u"/x/"_s, o, fs), suggestion);
    }

    // The same rule on a real folder, whose hand-out order is up to the file system. Pear and
    // apple have two files each, and "apple" sorts first.
    void tieOnDiskFollowsListingOrder()
    {
        TestFolder dir;
        const QString folder = dir.path() + u"/tie/"_s;
        populate(folder, { u"pear1.txt"_s, u"apple1.txt"_s, u"pear2.txt"_s, u"apple2.txt"_s });
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        Options o;
        QCOMPARE(suggestForFolder(folder, o, fs), u"apple"_s);
    }

    // One "a", ten "b", ten "c", thirty "d", in that listing order; the sample is the first
    // files in listing order, so the whole folder is read.
    void sampleSize_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("suggestion");
        // The rows fit a sample of ten times the scope plus one. Scope 1 takes a.txt and b001 to
        // b010, so b wins 10 to 1. Scope 2 adds c001 to c010, and the 10-10 tie goes to b, which
        // sorts first. Scope 5 takes all 51 files, and d wins with 30.
        QTest::newRow("scope 0: the first file alone") << 0 << 51 << "a";
        QTest::newRow("scope 1: 11 files") << 1 << 51 << "b";
        QTest::newRow("scope 2: at most 21") << 2 << 51 << "b";
        QTest::newRow("scope 5: 51 files") << 5 << 51 << "d";
        // Only a.txt and b001 to b004 exist, so the folder cuts the sample short and b wins 4 to
        // 1.
        QTest::newRow("scope 2, fewer files") << 2 << 5 << "b";
    }
    void sampleSize()
    {
        QFETCH(int, scope);
        QFETCH(int, files);
        QFETCH(QString, suggestion);
        QStringList names { u"a.txt"_s };
        names << numbered(u"b"_s, 1, 10, u".txt"_s) << numbered(u"c"_s, 1, 10, u".txt"_s)
              << numbered(u"d"_s, 1, 30, u".txt"_s);
        // Keeps the first names in name order; for 5 files these are a.txt and b001 to b004.
        names = names.mid(0, files);
        // The names are handed out last to first, so a sample taken in hand-out order would begin
        // with the d files. Getting "a" at scope 0 shows the names are sorted before sampling.
        std::reverse(names.begin(), names.end());
        ListedFolder fs(names);
        Options o;
        o.suggestScope.set(scope);
        QCOMPARE(suggestForFolder(u"/x"_s, o, fs), suggestion);
        // Every name is read even when the sample needs only one, since the first name in name
        // order may be the last one handed out.
        QCOMPARE(fs.delivered, files);
        // The folder was given without its final "/" and is listed with it.
        QCOMPARE(fs.listedFolder, u"/x/"_s);
        QCOMPARE(fs.listedAttributes, Attribute::Normal);
    }

    // Every stem of the widest sample finds a place in the table.
    void everySampledStemCounts()
    {
        QStringList names;
        // i / 26 picks the capital and i % 26 the small letter: 0 gives "Aa", 25 "Az", 26 "Ba" and
        // 49 "Bx". That makes 50 different stems, each met once.
        for (int i = 0; i < 50; ++i)
            names << QString(QChar(u'A' + i / 26)) + QChar(u'a' + i % 26) + u".txt"_s;
        names << u"Zz1.txt"_s << u"Zz2.txt"_s; // the 51st file is sampled, the 52nd is not
        Options o;
        o.suggestScope.set(5);
        ListedFolder fs(names);
        // At scope 5 the sample is 51 files: the 50 single stems plus Zz1.txt. Every count is 1,
        // so "Aa", first by name, wins the tie.
        QCOMPARE(suggestForFolder(u"/x/"_s, o, fs), u"Aa"_s);
        names.removeFirst(); // now "Zz" is met twice within the sample
        ListedFolder again(names);
        // Without Aa.txt, both Zz files fall inside the 51, after 49 single stems, and "Zz" wins
        // with 2. This passes only if a stem first met that late is still counted.
        QCOMPARE(suggestForFolder(u"/x/"_s, o, again), u"Zz"_s);
    }

    void fillOneRowPerFolderStart()
    {
        TestFolder dir;
        const QString trip = dir.path() + u"/trip/"_s;
        const QString scans = dir.path() + u"/scans/"_s;
        const QString own = dir.path() + u"/own/"_s;
        const QString bare = dir.path() + u"/bare/"_s;
        populate(trip, holidayFiles());
        populate(scans, { u"001.jpg"_s, u"002.jpg"_s });
        populate(own, { u"File1.txt"_s, u"File2.txt"_s });
        populate(bare, { u"sub/"_s });
        JobList jobs;
        // Seven jobs in a row. A new row starts whenever a job's folder differs from the one
        // before, so the two runs in trip give two rows and repeats within a run give none.
        for (const QString& folder : { trip, trip, scans, scans, trip, own, bare })
            jobs.append(u"x.jpg"_s, folder);
        Options o;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SuggestionList list;
        // A row left over from earlier; the expected size of 5 shows that fillSuggestions empties
        // the list before filling it.
        list.push_back({ u"stale"_s, u"/old/"_s, false });
        fillSuggestions(list, JobDriver::openedFolders(jobs, JobDriver::computeStartsFolder(jobs)), o, fs);

        QCOMPARE(list.size(), size_t(5));
        // "own" gets "File" from its own File1 and File2, yet is marked default just like "scans".
        // "bare", which has no ordinary file, gets an empty suggestion without the mark.
        const QStringList suggestions { u"Holiday "_s, u"File"_s, u"Holiday "_s, u"File"_s, QString() };
        const QStringList folders { trip, scans, trip, own, bare };
        const QList<bool> defaults { false, true, false, true, false };
        for (size_t i = 0; i < list.size(); ++i) {
            QCOMPARE(list[i].suggestion, suggestions[qsizetype(i)]);
            QCOMPARE(list[i].directory, folders[qsizetype(i)]);
            QCOMPARE(list[i].isDefault, defaults[qsizetype(i)]);
        }

        // A second job gets rows for its own folders only.
        JobList second;
        second.append(u"y.jpg"_s, scans);
        fillSuggestions(
            list, JobDriver::openedFolders(second, JobDriver::computeStartsFolder(second)), o, fs);
        // The five earlier rows are gone, leaving only the row for scans.
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(list[0].directory, scans);
    }

    void editClearsTheDefaultMark()
    {
        SuggestionRow row { u"File"_s, u"/a/"_s, true };
        // Editing to the same text keeps the mark; only a change of text clears it.
        row.edit(u"File"_s);
        QVERIFY(row.isDefault);
        row.edit(u"Scan "_s);
        QCOMPARE(row.suggestion, u"Scan "_s);
        QVERIFY(!row.isDefault);
    }

    void suggestionsInUseNeedsBothFlags_data()
    {
        QTest::addColumn<int>("serial");
        QTest::addColumn<int>("suggest");
        QTest::addColumn<bool>("inUse");
        // Suggestions count as in use only when both serialNaming and autoSuggest are set.
        QTest::newRow("both") << 1 << 1 << true;
        QTest::newRow("serial alone") << 1 << 0 << false;
        QTest::newRow("suggest alone") << 0 << 1 << false;
    }
    void suggestionsInUseNeedsBothFlags()
    {
        QFETCH(int, serial);
        QFETCH(int, suggest);
        QFETCH(bool, inUse);
        Options o;
        o.serialNaming.set(serial);
        o.autoSuggest.set(suggest);
        QCOMPARE(suggestionsInUse(o), inUse);
    }

    // The suggestion goes in front of the serial number, the number keeps its sign place.
    void suggestionInFrontOfTheNumber()
    {
        TestFolder dir;
        const HolidayJob job(dir.path());
        ConverterRig rig;
        Options& o = rig.options;
        rig.plainSerial();
        o.autoSuggest.set(true);
        // Set before fillSuggestions, because this text ends up in the 16th file's name, "Scan
        // 16.jpg", where the default run gave "File".
        o.prefixText.set(u"Scan"_s);
        SuggestionList list;
        fillSuggestions(
            list, JobDriver::openedFolders(job.jobs, JobDriver::computeStartsFolder(job.jobs)), o, rig.fs);
        rig.converter.setSuggestions(&list);

        const bool suggest = suggestionsInUse(o);
        const QStringList names = rig.previewPass(job.jobs, suggest);
        // "Holiday " brings its own space and the number adds its sign place, hence two spaces
        // before the 1.
        QCOMPARE(names.first(), u"Holiday  1.jpg"_s);
        QCOMPARE(names[1], u"Holiday  2.jpg"_s);
        QCOMPARE(names[14], u"Holiday  15.txt"_s);
        // "Scan" has no space of its own, so only the sign place separates it from 16.
        QCOMPARE(names[15], u"Scan 16.jpg"_s);

        // With extra spaces removed, the suggestion's own space and the sign place become one.
        o.removeExtraSpaces.set(true);
        // The pass is started again so that the changed removeExtraSpaces option is in force for
        // the convert call below.
        rig.startPass(suggest);
        QCOMPARE(rig.converter.convert(job.trip, job.jobs[0].originalName, suggest, true, false),
            u"Holiday 1.jpg"_s);
    }
};

// No window is shown, so the test runs under a core application.
QTEST_GUILESS_MAIN(TestSuggest)
#include "tst_suggest.moc"
