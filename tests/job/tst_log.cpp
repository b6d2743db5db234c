// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"
#include "MemoryFileSystem.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"
#include "job/JobList.h"
#include "job/JobLog.h"
#include "platform/ProgramInfo.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QtTest>

namespace {

// A fixed locale and a fixed time make every date line predictable: with German and kNow the head
// reads "Created on 14.03.24 at 09:05:07".
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QDateTime kNow(QDate(2024, 3, 14), QTime(9, 5, 7));
// Eighty '=' signs; each expected block below ends with this rule as its last line.
const QString kRule(80, u'=');

// Appends one row and gives it a new name and the selected mark; the row just appended is reached
// as the last one, at count() - 1.
void addRow(JobList& list, const QString& folder, const QString& oldName, const QString& newName)
{
    list.append(oldName, folder);
    list[list.count() - 1].newName = newName;
    list[list.count() - 1].selected = true;
}

// Every line, the last included, ends in CR LF: { "a", "b" } becomes "a\r\nb\r\n".
QByteArray bytesOf(const QStringList& lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// The lines of a block as written, without their CR LF ends.
QStringList linesOf(const QByteArray& block)
{
    // Splitting "a\r\nb\r\n" gives { "a", "b", "" }; the trailing empty entry comes from the final
    // CR LF and is dropped, so there is one entry per written line.
    QStringList lines = QString::fromUtf8(block).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The four lines that start every block: title with version, the date line from kGerman and kNow,
// a blank line and the heading of the option list. Option lines therefore start at index 4.
QStringList head()
{
    return { QStringLiteral("Log file created by Tamecase Rel. ") + ProgramInfo::version()
            + QStringLiteral(" for human tracking of previous jobs"),
        QStringLiteral("Created on 14.03.24 at 09:05:07"), QString(),
        QStringLiteral("Listed below are any Advanced options, if any, which were enabled during this job") };
}

// A data folder and a settings store of its own.
struct LogHome {
    // Members are built in declaration order, so dir, posix and fs must stay above store and log,
    // which take the folder path and the file system reference.
    TestFolder dir;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    SettingsStore store { fs, dir.path() + QStringLiteral("/config") };
    JobLog log { fs, dir.path() + QStringLiteral("/data"), store };

    void setting(const QString& key, const QString& value)
    {
        // QVERIFY here only leaves this helper on failure, so a failed save shows as a test
        // failure but the caller still runs on.
        QVERIFY(store.save(ProgramInfo::application(), QStringLiteral("Settings"), key, value));
    }
    QString setting(const QString& key) const
    {
        // "(absent)" as the default lets the run-count tests tell a setting never written from one
        // written empty.
        return store.get(
            ProgramInfo::application(), QStringLiteral("Settings"), key, QStringLiteral("(absent)"));
    }
    // Reads the log file back from disk, so the checks see exactly the bytes the log wrote.
    QByteArray content() const { return readFile(log.path()); }
};

}

class TestLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void digitsAndMp3WithTwoFiles()
    {
        LogHome home;
        Options options;
        options.removeDigits.set(true);
        options.mp3Naming.set(true);
        JobList list;
        addRow(list, QStringLiteral("/m/"), QStringLiteral("01 song.mp3"), QStringLiteral("Song.mp3"));
        addRow(list, QStringLiteral("/m/"), QStringLiteral("02 tune.mp3"), QStringLiteral("Tune.mp3"));
        // The log file is only created by the first job that is logged.
        QVERIFY(!home.log.exists());
        QVERIFY(home.log.log(list, options, kGerman, kNow).ok());
        QVERIFY(home.log.exists());

        // Option lines are numbered from 1 with one leading space; each row line is old folder and
        // name, " --> ", then new folder and name.
        const QStringList expected = head()
            + QStringList { QStringLiteral(" 1 All digits were removed "),
                  QStringLiteral(" 2 MP3 songs were named using the information in their ID3 Tags"),
                  QString(), QStringLiteral("/m/01 song.mp3 --> /m/Song.mp3"),
                  QStringLiteral("/m/02 tune.mp3 --> /m/Tune.mp3"), QString(),
                  QStringLiteral(" 2 file(s) were modified"), kRule };
        // Comparing split lines first gives a readable per-line difference; the final empty entry
        // stands for the CR LF that ends the rule.
        QCOMPARE(QString::fromUtf8(home.content()).split(QStringLiteral("\r\n")),
            expected + QStringList { QString() });
        // The byte comparison also checks the CR LF ends and UTF-8 encoding that the line
        // comparison cannot see.
        QCOMPARE(home.content(), bytesOf(expected));
    }

    void nothingChanged()
    {
        LogHome home;
        Options options;
        // An empty job with default options still writes a full block, with the two "no" lines in
        // place of options and rows.
        QVERIFY(home.log.log(JobList(), options, kGerman, kNow).ok());
        const QStringList expected = head()
            + QStringList { QStringLiteral("(No advanced options were used)"), QString(),
                  QStringLiteral("No files were modified"), kRule };
        QCOMPARE(home.content(), bytesOf(expected));
    }

    // A failed row stands with its old name on both sides and is counted.
    void failedRowShownUnchanged()
    {
        Options options;
        JobList list;
        addRow(list, QStringLiteral("/m/"), QStringLiteral("a"), QStringLiteral("A"));
        addRow(list, QStringLiteral("/m/"), QStringLiteral("b"), QStringLiteral("b"));
        addRow(list, QStringLiteral("/Über/"), QStringLiteral("日本 ß"), QStringLiteral("日本 SS"));
        // block() builds the bytes without touching any file. With no options, index 4 holds "(No
        // advanced options were used)", index 5 a blank, so rows start at index 6.
        const QStringList lines = linesOf(JobLog::block(list, options, kGerman, kNow));
        // Row "b" keeps its name and is still counted, giving 3; the third row checks that
        // non-ASCII folder and file names pass through unchanged.
        QCOMPARE(lines.mid(6, 6),
            (QStringList { QStringLiteral("/m/a --> /m/A"), QStringLiteral("/m/b --> /m/b"),
                QStringLiteral("/Über/日本 ß --> /Über/日本 SS"), QString(),
                QStringLiteral(" 3 file(s) were modified"), kRule }));
    }

    void replacePairsWithTokens()
    {
        Options options;
        options.replaceEnabled.set(true);
        // Each pair gets its own numbered line in list order, and the numbering continues into the
        // next option, here 4 for extra spaces.
        options.replaceList.set({ { QStringLiteral("_"), QStringLiteral("(Space)") },
            { QStringLiteral("%20"), QStringLiteral("(Space)") },
            { QStringLiteral("[x]"), QStringLiteral("(Null)") } });
        options.removeExtraSpaces.set(true);
        const QStringList lines = linesOf(JobLog::block(JobList(), options, kGerman, kNow));
        QCOMPARE(lines.mid(4, 5),
            (QStringList { QStringLiteral(" 1 All occurrenced of '_' were replaced by '(Space)'"),
                QStringLiteral(" 2 All occurrenced of '%20' were replaced by '(Space)'"),
                QStringLiteral(" 3 All occurrenced of '[x]' were replaced by '(Null)'"),
                QStringLiteral(" 4 All extra spaces were removed"), QString() }));
    }

    // Patterns are named after the pairs, only while the replace list is in use.
    void replaceListReadAsPatterns()
    {
        Options options;
        options.replaceRegex.set(true);
        options.replaceList.set({ { QStringLiteral("^(.+?) - (.+)$"), QStringLiteral("\\2 - \\1") } });
        // With the regex switch on but the replace list off, neither the pairs nor the regex line
        // appear.
        QCOMPARE(linesOf(JobLog::block(JobList(), options, kGerman, kNow)).value(4),
            QStringLiteral("(No advanced options were used)"));
        options.replaceEnabled.set(true);
        options.removeExtraSpaces.set(true);
        const QStringList lines = linesOf(JobLog::block(JobList(), options, kGerman, kNow));
        // Once the list is in use, the pair lines come first, then the regex line, then the next
        // option.
        QCOMPARE(lines.mid(4, 4),
            (QStringList {
                QStringLiteral(" 1 All occurrenced of '^(.+?) - (.+)$' were replaced by '\\2 - \\1'"),
                QStringLiteral(" 2 Replace list read as regular expressions"),
                QStringLiteral(" 3 All extra spaces were removed"), QString() }));
    }

    // Every advanced option on: the lines in their order, numbered without gaps. The rule
    // that strips trailing characters says so.
    void everyOptionInOrder()
    {
        Options options;
        options.removeDigits.set(true);
        options.replaceEnabled.set(true);
        options.replaceList.set({ { QStringLiteral("_"), QStringLiteral("(Space)") } });
        options.removeExtraSpaces.set(true);
        options.stripLeadingSpaces.set(true);
        options.serialNaming.set(true);
        // The field width is written as given, so " 4" after "A " gives two spaces in the expected
        // line.
        options.fieldWidth.set(QStringLiteral(" 4"));
        options.stripPrefix.set(true);
        options.stripPrefixCount.set(QStringLiteral("2"));
        options.stripSuffix.set(true);
        options.stripSuffixCount.set(QStringLiteral("3"));
        options.prefixText.set(QStringLiteral("Trip "));
        options.suffixText.set(QStringLiteral(" (copy)"));
        options.mp3Naming.set(true);
        const QStringList lines = linesOf(JobLog::block(JobList(), options, kGerman, kNow));
        // Eleven lines: ten options and the blank that ends the list; at 10 the number still has a
        // single leading space.
        QCOMPARE(lines.mid(4, 11),
            (QStringList { QStringLiteral(" 1 All digits were removed "),
                QStringLiteral(" 2 All occurrenced of '_' were replaced by '(Space)'"),
                QStringLiteral(" 3 All extra spaces were removed"),
                QStringLiteral(" 4 All leading spaces were stripped"),
                QStringLiteral(" 5 Filename Series were generated. A  4 field width was selected"),
                QStringLiteral(" 6 The first 2 charecter(s) (prefix) were removed"),
                QStringLiteral(" 7 The last 3 charecter(s) (suffix) were removed"),
                QStringLiteral(" 8 The prefix 'Trip ' was added before all filenames"),
                QStringLiteral(" 9 The suffix ' (copy)' was added after all filenames"),
                QStringLiteral(" 10 MP3 songs were named using the information in their ID3 Tags"),
                QString() }));
    }

    // The date in the short format and the time with seconds, as the locale writes them.
    void dateLine_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("line");
        // The locale decides the date and time format; the C locale writes a four-digit year and a
        // month abbreviation.
        QTest::newRow("German") << kGerman << "Created on 14.03.24 at 09:05:07";
        QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates)
                            << "Created on 3/14/24 at 9:05:07 AM";
        QTest::newRow("C") << QLocale::c() << "Created on 14 Mar 2024 at 09:05:07";
    }
    void dateLine()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, line);
        // Index 1 of every block is the date line.
        QCOMPARE(linesOf(JobLog::block(JobList(), Options(), locale, kNow)).at(1), line);
    }

    void appendsWithoutLimit()
    {
        LogHome home;
        Options options;
        // With default options nothing limits the log, so a second job appends; equal inputs give
        // equal blocks, so the file is the block twice.
        QVERIFY(home.log.log(JobList(), options, kGerman, kNow).ok());
        QVERIFY(home.log.log(JobList(), options, kGerman, kNow).ok());
        const QByteArray block = JobLog::block(JobList(), options, kGerman, kNow);
        QCOMPARE(home.content(), block + block);
    }

    // Append but start anew when the log is greater than "Purgeafter" kilobytes.
    void purgeBySize_data()
    {
        // Rows give the setting text, the size of the existing log in bytes, and whether the new
        // job replaces it.
        QTest::addColumn<QString>("purgeafter"); // "-": absent
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("anew");
        // 30 KB is 30 * 1024 = 30720 bytes; a log of exactly that size is kept, one byte more
        // starts anew.
        QTest::newRow("30 kb, 30720 bytes") << "30" << 30720 << false;
        QTest::newRow("30 kb, 30721 bytes") << "30" << 30721 << true;
        // Without the setting the limit is 105 KB, 105 * 1024 = 107520 bytes.
        QTest::newRow("absent is 105, at it") << "-" << 107520 << false;
        QTest::newRow("absent is 105, over it") << "-" << 107521 << true;
        // Half values go to the even neighbour: 30.5 gives 30, so 30721 bytes is over; 31.5 gives
        // 32, a limit of 32768 bytes.
        QTest::newRow("30.5 rounds to 30") << "30.5" << 30721 << true;
        QTest::newRow("31.5 rounds to 32") << "31.5" << 32768 << false;
        QTest::newRow("31.5 rounds to 32, over") << "31.5" << 32769 << true;
        // Spaces around the number are accepted; "30kb" and the empty text are not numbers and
        // fall back to 105.
        QTest::newRow("spaces around") << " 30 " << 30721 << true;
        QTest::newRow("not a number is 105") << "30kb" << 30721 << false;
        QTest::newRow("empty is 105") << "" << 107521 << true;
    }
    void purgeBySize()
    {
        QFETCH(QString, purgeafter);
        QFETCH(int, size);
        QFETCH(bool, anew);
        LogHome home;
        if (purgeafter != u"-")
            home.setting(QStringLiteral("Purgeafter"), purgeafter);
        // An old log of exactly size bytes, so the limit is checked against the file's size.
        const QByteArray old(size, 'x');
        makeFile(home.log.path(), old);
        Options options;
        options.limitLogSize.set(true);
        // Setting only the limit switch gives PurgeBySize as the style.
        QCOMPARE(options.logStyle(), LogStyle::PurgeBySize);
        QVERIFY(home.log.log(JobList(), options, kGerman, kNow).ok());
        const QByteArray block = JobLog::block(JobList(), options, kGerman, kNow);
        // Starting anew leaves only the new block; otherwise it follows the old bytes unchanged.
        QCOMPARE(home.content(), anew ? block : old + block);
    }

    // A job far longer than one piece of writing: every row line once, in order, between the
    // head and the foot, appended to the log and written anew alike.
    void longJobWrittenInPieces_data()
    {
        QTest::addColumn<bool>("anew");
        QTest::newRow("appended") << false;
        QTest::newRow("written anew") << true;
    }
    void longJobWrittenInPieces()
    {
        QFETCH(bool, anew);
        LogHome home;
        Options options;
        // Without the limit the job appends to a new file; with KeepLastJob it replaces the file,
        // so both ways of writing are run.
        options.limitLogSize.set(anew ? 1 : 0);
        if (anew)
            options.logStyle.set(LogStyle::KeepLastJob);
        JobList list;
        QStringList rows;
        // 5000 rows spread over five folders (i / 1000 gives 0 to 4); the é makes each name more
        // than one byte per character in UTF-8.
        for (int i = 0; i < 5000; ++i) {
            const QString folder = QStringLiteral("/music/folder %1/").arg(i / 1000);
            const QString name = QStringLiteral("a rather long file name number %1 é.mp3").arg(i);
            addRow(list, folder, name, name.toUpper());
            rows << folder + name + QStringLiteral(" --> ") + folder + name.toUpper();
        }
        QVERIFY(home.log.log(list, options, kGerman, kNow).ok());
        const QStringList lines = linesOf(home.content());
        // 6 lines of head and option list, 5000 rows, then blank, count and rule.
        QCOMPARE(lines.size(), 6 + 5000 + 3);
        QCOMPARE(lines.mid(6, 5000), rows);
        QCOMPARE(lines.mid(5006),
            (QStringList { QString(), QStringLiteral(" 5000 file(s) were modified"), kRule }));
    }

    // An option text longer than a piece of writing (a 1 MB prefix) stands in the head once,
    // also with the most rows a job can have: a block is exactly as long as its rows and options
    // make it, however the pieces fall.
    void longOptionTextWrittenOnce_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("no row") << 0;
        QTest::newRow("one row") << 1;
        QTest::newRow("32767 rows") << 32767;
    }
    void longOptionTextWrittenOnce()
    {
        QFETCH(int, rows);
        LogHome home;
        Options options;
        // 1024 * 1024 'p' characters, one byte each in UTF-8.
        const QString prefix(1024 * 1024, u'p');
        options.prefixEnabled.set(1);
        options.prefixText.set(prefix);
        JobList list;
        qint64 rowBytes = 0;
        for (int i = 0; i < rows; ++i) {
            const QString name = QStringLiteral("file %1").arg(i);
            addRow(list, QStringLiteral("/d/"), name, name + u'x');
            // Bytes of one row line: "/d/" twice, old name, new name one character longer, " --> "
            // and CR LF. For "file 0": 6 + 12 + 1 + 5 + 2 = 26.
            rowBytes += 2 * 3 + 2 * name.size() + 1 + 5 + 2;
        }
        QVERIFY(home.log.log(list, options, kGerman, kNow).ok());
        const QByteArray content = home.content();
        // The prefix text appears exactly once and the title line once, so the block was written
        // once.
        QCOMPARE(content.count(prefix.toUtf8()), qsizetype(1));
        QCOMPARE(content.count("Log file created by Tamecase"), qsizetype(1));
        // Upper bound: prefix and rows plus 1024 bytes for head, option lines and foot; the actual
        // size is printed if it is exceeded.
        QVERIFY2(
            content.size() < prefix.size() + rowBytes + 1024, qPrintable(QString::number(content.size())));
        QVERIFY(content.endsWith(QByteArray(kRule.toUtf8() + "\r\n")));
    }

    // The log's own temporary files, left by a job killed while it wrote the log anew, go at
    // the next job's log.
    void leftoversOfKilledWritesRemoved()
    {
        LogHome home;
        // A file named as the log path with a suffix added, next to the log in the data folder.
        const QString leftover = home.log.path() + QStringLiteral(".Ab12Cd");
        makeFile(leftover, "half a log");
        JobList list;
        addRow(list, QStringLiteral("/d/"), QStringLiteral("a"), QStringLiteral("A"));
        QVERIFY(home.log.log(list, Options(), kGerman, kNow).ok());
        // The log call removes it and still writes the job.
        QVERIFY(!QFile::exists(leftover));
        QVERIFY(home.content().contains("/d/a --> /d/A"));
    }

    void keepOnlyLastJob()
    {
        LogHome home;
        Options options;
        // Two appended blocks come first, so the check shows KeepLastJob drops all earlier jobs.
        QVERIFY(home.log.log(JobList(), options, kGerman, kNow).ok());
        QVERIFY(home.log.log(JobList(), options, kGerman, kNow).ok());
        options.limitLogSize.set(true);
        options.logStyle.set(LogStyle::KeepLastJob);
        JobList list;
        addRow(list, QStringLiteral("/m/"), QStringLiteral("a"), QStringLiteral("A"));
        QVERIFY(home.log.log(list, options, kGerman, kNow).ok());
        // The file ends up holding only the last job's block.
        QCOMPARE(home.content(), JobLog::block(list, options, kGerman, kNow));
    }

    // Start anew once the count of runs "logday" has passed "purgeafter"; the count then
    // starts again at 1.
    void purgeByRuns_data()
    {
        // Rows give both stored settings ("-" leaves one unset), whether the log is started anew,
        // and the stored run count afterwards.
        QTest::addColumn<QString>("purgeafter"); // "-": absent
        QTest::addColumn<QString>("logday");
        QTest::addColumn<bool>("anew");
        QTest::addColumn<QString>("logdayAfter");
        // A count of 8 is past 7, so the log starts anew and the count is stored as "1"; a count
        // equal to 7 is not past it and stays as " 7".
        QTest::newRow("7 after 8 runs") << "7"
                                        << " 8" << true << "1";
        QTest::newRow("7 after 7 runs") << "7"
                                        << " 7" << false << " 7";
        QTest::newRow("both absent") << "-"
                                     << "-" << false << "(absent)";
        // Without a stored run count nothing is purged and no count is written.
        QTest::newRow("no runs counted") << "7"
                                         << "-" << false << "(absent)";
        // Without "purgeafter" the limit is 0, so any count of 1 or more starts anew.
        QTest::newRow("purgeafter absent is 0") << "-"
                                                << " 1" << true << "1";
    }
    void purgeByRuns()
    {
        QFETCH(QString, purgeafter);
        QFETCH(QString, logday);
        QFETCH(bool, anew);
        QFETCH(QString, logdayAfter);
        LogHome home;
        if (purgeafter != u"-")
            home.setting(QStringLiteral("purgeafter"), purgeafter);
        if (logday != u"-")
            home.setting(QStringLiteral("Logday"), logday);
        const QByteArray old("older jobs\r\n");
        makeFile(home.log.path(), old);
        Options options;
        options.limitLogSize.set(true);
        options.logStyle.set(LogStyle::PurgeByRuns);
        QVERIFY(home.log.log(JobList(), options, kGerman, kNow).ok());
        const QByteArray block = JobLog::block(JobList(), options, kGerman, kNow);
        QCOMPARE(home.content(), anew ? block : old + block);
        QCOMPARE(home.setting(QStringLiteral("logday")), logdayAfter);
    }

    // A limit with no style selected keeps appending.
    void limitWithoutStyleAppends()
    {
        LogHome home;
        const QByteArray old("older jobs\r\n");
        makeFile(home.log.path(), old);
        Options options;
        options.limitLogSize.set(true);
        // A limit with style None falls through to plain appending.
        options.logStyle.set(LogStyle::None);
        QVERIFY(home.log.log(JobList(), options, kGerman, kNow).ok());
        QCOMPARE(home.content(), old + JobLog::block(JobList(), options, kGerman, kNow));
    }

    // A log that cannot be written, appended to or started anew, is reported with its number and
    // leaves the old log as it was; the count of runs is not set back for a log never written.
    void failedWriteKeepsTheOldLog_data()
    {
        QTest::addColumn<QString>("fault");
        // Style 0 leaves the limit off; 2 to 4 are cast straight to LogStyle.
        QTest::addColumn<int>("style"); // 0: append without limit, else the logStyle 2..4
        QTest::addColumn<int>("number");
        QTest::newRow("append, full disk") << "full" << 0 << 61;
        QTest::newRow("append, I/O error") << "eio-append" << 0 << 57;
        QTest::newRow("append under size limit, full disk") << "full" << 2 << 61;
        QTest::newRow("new log, full disk") << "full" << 3 << 61;
        QTest::newRow("new log, failed sync") << "sync" << 3 << 57;
        QTest::newRow("new log, I/O error") << "eio-replace" << 3 << 57;
        QTest::newRow("new log by run count, full disk") << "full" << 4 << 61;
        QTest::newRow("new log by run count, failed sync") << "sync" << 4 << 57;
    }
    void failedWriteKeepsTheOldLog()
    {
        QFETCH(QString, fault);
        QFETCH(int, style);
        QFETCH(int, number);
        MemoryFileSystem memory;
        FaultyFileSystem fs(memory);
        SettingsStore store(fs, QStringLiteral("/config/Tamecase"));
        JobLog log(fs, QStringLiteral("/data/Tamecase"), store);
        const QString app = ProgramInfo::application();
        // A limit of 2 runs with a count of " 5" means the run-count style would start anew and
        // reset the count; the checks show a failed write leaves the count at " 5".
        QVERIFY(
            store.save(app, QStringLiteral("Settings"), QStringLiteral("purgeafter"), QStringLiteral("2")));
        QVERIFY(store.save(app, QStringLiteral("Settings"), QStringLiteral("logday"), QStringLiteral(" 5")));
        const QByteArray old("old log\r\n");
        // The old log lives only in the memory file system, so the checks read it back from there.
        memory.setFile(log.path(), old);

        Options options;
        if (style != 0) {
            options.limitLogSize.set(true);
            options.logStyle.set(static_cast<LogStyle>(style));
        }
        fs.diskFull = fault == u"full";
        fs.syncFails = fault == u"sync";
        // A single Append or Replace fault is armed; full disk and failing sync stay on for both
        // log calls.
        if (fault == u"eio-append")
            fs.failOn(FaultyFileSystem::Op::Append, 1);
        if (fault == u"eio-replace")
            fs.failOn(FaultyFileSystem::Op::Replace, 1);
        JobList list;
        addRow(list, QStringLiteral("/m/"), QStringLiteral("a"), QStringLiteral("A"));

        // Each fault yields the number given in its data row.
        QCOMPARE(log.log(list, options, kGerman, kNow).number, number);
        QCOMPARE(memory.content(log.path()), old);
        QCOMPARE(store.get(app, QStringLiteral("Settings"), QStringLiteral("logday")), QStringLiteral(" 5"));

        // The Append or Replace fault is armed again so that the second log call meets the same
        // fault as the first.
        if (fault.startsWith(u"eio"))
            fs.failOn(
                fault == u"eio-append" ? FaultyFileSystem::Op::Append : FaultyFileSystem::Op::Replace, 1);
        ScriptedMessenger messenger;
        // True is expected here although writing fails; an old log is in place, unlike in
        // unwritableFolder, where the same call returns false.
        QVERIFY(log.log(list, options, messenger));
        // One message, starting with the fixed sentence, CR LF, the log path and CR LF.
        QCOMPARE(messenger.shown().size(), size_t(1));
        QVERIFY(messenger.shown()[0].text.startsWith(
            QStringLiteral("The job is done, but it could not be recorded in the log file:\r\n") + log.path()
            + QStringLiteral("\r\n")));
        QCOMPARE(memory.content(log.path()), old);
    }

    // A log that cannot be written is told to the user; the caller learns the log's state.
    void unwritableFolder()
    {
        TestFolder dir;
        // A plain file stands where a folder is needed, so no folder can be made under it for the
        // log.
        const QString blocker = makeFile(dir.path() + QStringLiteral("/plain"));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path() + QStringLiteral("/config"));
        JobLog log(fs, blocker + QStringLiteral("/Tamecase"), store);
        Options options;
        // The result of the first overload reports failed().
        QVERIFY(log.log(JobList(), options, kGerman, kNow).failed());

        ScriptedMessenger messenger;
        QVERIFY(!log.log(JobList(), options, messenger));
        // The messenger overload shows exactly one message and returns false.
        QCOMPARE(messenger.texts().size(), 1);
        QVERIFY2(messenger.texts()[0].startsWith(
                     QStringLiteral("The job is done, but it could not be recorded in the log file:\r\n")
                     + log.path()),
            qPrintable(messenger.texts()[0]));
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
