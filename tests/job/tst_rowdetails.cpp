// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"
#include "JobFixtures.h"

#include "job/JobList.h"
#include "job/RowDetails.h"
#include "platform/FileSystem.h"

#include "TestFolder.h"
#include <QFile>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fixed locale, so that the date texts do not depend on the machine.
QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

// Creates or truncates the file; resize then sets its length without writing data. QVERIFY
// failures only return from this helper.
void touch(const QString& path, qint64 size = 0)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    if (size > 0)
        QVERIFY(f.resize(size));
}

} // namespace

class TestRowDetails : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizeText_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("text");
        // Below 1024 the length stays in bytes; above that it is divided by 1024 step by step, up
        // to GB.
        QTest::newRow("zero") << qint64(0) << "0 bytes";
        QTest::newRow("largest byte count") << qint64(1023) << "1023 bytes";
        QTest::newRow("one KB") << qint64(1024) << "1 KB";
        // 1535 / 1024 is just under 1.5, so 1 KB; at 1536 it is exactly 1.5 and rounds to the even
        // 2, while 2.5 rounds to 2 and 3.5 to 4.
        QTest::newRow("just below half rounds down") << qint64(1535) << "1 KB";
        QTest::newRow("half of 1 rounds up to even") << qint64(1536) << "2 KB";
        QTest::newRow("half of 2 rounds down to even") << qint64(2560) << "2 KB";
        QTest::newRow("half of 3 rounds up to even") << qint64(3584) << "4 KB";
        // 1048575 bytes is 1023.999 KB, which rounds to 1024 KB and so becomes 1 MB.
        QTest::newRow("1023.999 KB becomes 1024 KB, then 1 MB") << qint64(1048575) << "1 MB";
        QTest::newRow("one MB") << qint64(1048576) << "1 MB";
        // 1572863 bytes rounds to 1536 KB, which is 1.5 MB and rounds to 2; rounding once from
        // bytes would give 1.5 minus a little, so 1.
        QTest::newRow("rounded at every step") << qint64(1572863) << "2 MB";
        QTest::newRow("2^31 - 1") << qint64(2147483647) << "2 GB";
        QTest::newRow("2^31") << (qint64(1) << 31) << "2 GB";
        QTest::newRow("2^32 + 1") << (qint64(1) << 32) + 1 << "4 GB";
        QTest::newRow("2.5 GB to even") << qint64(2684354560) << "2 GB";
        // GB is the largest unit, so 2^40 bytes stays as 1024 GB; the largest qint64 gives 2^33
        // GB.
        QTest::newRow("stays in GB at 2^40") << (qint64(1) << 40) << "1024 GB";
        QTest::newRow("stays in GB at 2^41") << (qint64(1) << 41) << "2048 GB";
        QTest::newRow("largest length") << std::numeric_limits<qint64>::max() << "8589934592 GB";
    }
    void sizeText()
    {
        QFETCH(qint64, length);
        QFETCH(QString, text);
        QCOMPARE(RowDetails::sizeText(length), text);
    }

    void attributeText_data()
    {
        QTest::addColumn<int>("attributes");
        QTest::addColumn<QString>("text");
        // Letters always come in the order r, h, s, a, each followed by a space, whatever order
        // the flags are combined in.
        QTest::newRow("none") << 0 << "";
        QTest::newRow("read-only and archive") << (Attribute::ReadOnly | Attribute::Archive) << "r a ";
        QTest::newRow("hidden and system") << (Attribute::Hidden | Attribute::System) << "h s ";
        QTest::newRow("all four in order")
            << (Attribute::Archive | Attribute::System | Attribute::Hidden | Attribute::ReadOnly)
            << "r h s a ";
        // With the folder flag the text is only "<DIR>"; the other flags are not shown.
        QTest::newRow("folder wins over everything")
            << (Attribute::Directory | Attribute::Hidden | Attribute::ReadOnly) << "<DIR>";
    }
    void attributeText()
    {
        QFETCH(int, attributes);
        QFETCH(QString, text);
        QCOMPARE(RowDetails::attributeText(attributes), text);
    }

    void modifiedText_data()
    {
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<QString>("text");
        // Only exact midnight drops the time; one second later the time is kept, shown to the
        // minute as "00:00".
        QTest::newRow("date and time") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)) << "05.03.24 14:07";
        QTest::newRow("midnight leaves the time out")
            << QDateTime(QDate(2024, 3, 5), QTime(0, 0)) << "05.03.24";
        QTest::newRow("a second after midnight keeps it")
            << QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1)) << "05.03.24 00:00";
    }
    void modifiedText()
    {
        QFETCH(QDateTime, modified);
        QFETCH(QString, text);
        QCOMPARE(RowDetails::modifiedText(modified, german()), text);
    }

    // attributesText on real entries: "<DIR>" for folders even when hidden, "h " for dot files,
    // "s " for a FIFO, nothing for a plain file, "" and the error for a missing entry.
    void attributesOnDisk()
    {
        TestFolder dir;
        const QString root = dir.path() + u'/';
        QVERIFY(QDir(root).mkdir(QStringLiteral(".folder")));
        touch(root + QStringLiteral(".profile"));
        touch(root + QStringLiteral("plain.txt"));
        // mkfifo returns 0 on success; the FIFO is the entry expected to show as "s ".
        QCOMPARE(::mkfifo(QFile::encodeName(root + QStringLiteral("pipe")).constData(), 0644), 0);

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        // The attribute text of one entry, as the view computes it for a row without details.
        auto attributesText = [&fs](const QString& path, Error* error = nullptr) {
            EntryInfo info;
            const Error result = fs.entryInfo(path, info);
            if (error)
                *error = result;
            // A failed read gives an empty text; the error is handed out through the optional
            // pointer.
            return result.ok() ? RowDetails::attributeText(info.attributes) : QString();
        };
        QCOMPARE(attributesText(root + QStringLiteral(".folder")), QStringLiteral("<DIR>"));
        // A name starting with a dot counts as hidden.
        QCOMPARE(attributesText(root + QStringLiteral(".profile")), QStringLiteral("h "));
        QCOMPARE(attributesText(root + QStringLiteral("pipe")), QStringLiteral("s "));
        QCOMPARE(attributesText(root + QStringLiteral("plain.txt")), QString());
        Error error;
        QCOMPARE(attributesText(root + QStringLiteral("gone.txt"), &error), QString());
        QCOMPARE(error.number, ErrorNumber::FileNotFound);

        if (::geteuid() != 0) { // the superuser may write anything: nothing is read-only to it
            // With only the owner's read permission the file shows as read-only.
            QVERIFY(QFile::setPermissions(root + QStringLiteral("plain.txt"), QFile::ReadOwner));
            QCOMPARE(attributesText(root + QStringLiteral("plain.txt")), QStringLiteral("r "));
        }
    }

    // Rows that share a day, a time, or both, each show their own date and time.
    void datesOfConsecutiveRows()
    {
        TestFolder dir;
        const QString root = dir.path() + u'/';
        // Neighbouring rows share day and time, share only the day, or are each at midnight on
        // following days, so no row may borrow its neighbour's text.
        const QList<QDateTime> times
            = { QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QDateTime(QDate(2024, 3, 5), QTime(14, 7)),
                  QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDateTime(QDate(2024, 3, 6), QTime(0, 0)),
                  QDateTime(QDate(2024, 3, 7), QTime(0, 0)), QDateTime(QDate(2024, 3, 7), QTime(9, 30)) };
        JobList list;
        for (int i = 0; i < times.size(); ++i) {
            const QString name = QStringLiteral("f%1").arg(i);
            QFile f(root + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The modification time is set on the open file before the row is added to the list.
            QVERIFY(f.setFileTime(times[i], QFileDevice::FileModificationTime));
            list.append(name, root);
        }
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        NullJobView view;
        // NullJobView takes the view calls without recording them.
        fillRowDetails(list, fs, view, german());
        QStringList shown;
        for (int i = 0; i < list.count(); ++i)
            shown << list.text(i, JobList::LastModified);
        QCOMPARE(shown,
            QStringList({ QStringLiteral("05.03.24 14:07"), QStringLiteral("05.03.24 14:07"),
                QStringLiteral("05.03.24"), QStringLiteral("06.03.24"), QStringLiteral("07.03.24"),
                QStringLiteral("07.03.24 09:30") }));
    }

    // One read per row; sizes of 2 GiB and more; "NA" rows with and without the remark;
    // the view told once; the progress bar run and reset.
    void fillsEveryRow()
    {
        TestFolder dir;
        const QString root = dir.path() + u'/';
        touch(root + QStringLiteral("empty"));
        touch(root + QStringLiteral("half.bin"), 1536);
        // 5 << 30 is 5 GiB, past what 32 bits can hold, created by resize without writing data.
        touch(root + QStringLiteral("huge.img"), qint64(5) << 30); // sparse
        QVERIFY(QDir(root).mkdir(QStringLiteral("sub")));
        // Gives "empty" a midnight modification time, so its expected date has no time.
        QFile midnight(root + QStringLiteral("empty"));
        QVERIFY(midnight.open(QIODevice::ReadWrite));
        QVERIFY(midnight.setFileTime(
            QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QFileDevice::FileModificationTime));
        midnight.close();
        // A name that is not valid UTF-8.
        RawNamedFile bad(root, "bad\xff.txt");
        QVERIFY(bad.created());
        QString listedBadName;
        // The name is taken as the file system lists it, so the row refers to the same entry as
        // the undecodable file on disk.
        makePosixFileSystem()->list(root, QStringLiteral("bad*"), -1, [&](const ListedEntry& e) {
            listedBadName = e.name;
            return true;
        });
        QVERIFY(!listedBadName.isEmpty());

        JobList list;
        for (const QString& name :
            { QStringLiteral("empty"), QStringLiteral("half.bin"), QStringLiteral("huge.img"),
                QStringLiteral("sub"), QStringLiteral("vanished.txt"), listedBadName })
            list.append(name, root);
        // "vanished.txt" is never created; its remark must survive the fill.
        list[4].remarks = QStringLiteral("kept");

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        // Wrapping the real file system counts the calls, so the check can show exactly one entry
        // read per row.
        FaultyFileSystem fs(*posix);
        RecordingJobView view;
        fillRowDetails(list, fs, view, german());

        QCOMPARE(fs.calls(FaultyFileSystem::Op::EntryInfo), list.count());
        QCOMPARE(list.text(0, JobList::Size), QStringLiteral("0 bytes"));
        QCOMPARE(list.text(0, JobList::LastModified), QStringLiteral("05.03.24"));
        QCOMPARE(list.text(0, JobList::Attributes), QString());
        QCOMPARE(list.text(1, JobList::Size), QStringLiteral("2 KB"));
        // The sparse 5 GiB file reports its full length, shown as "5 GB".
        QCOMPARE(list.text(2, JobList::Size), QStringLiteral("5 GB"));
        QCOMPARE(list.text(3, JobList::Attributes), QStringLiteral("<DIR>"));
        // The folder's date is not fixed here; any German date contains a dot.
        QVERIFY(list.text(3, JobList::LastModified).contains(u'.'));
        for (int i : { 4, 5 }) {
            QCOMPARE(list.text(i, JobList::LastModified), QStringLiteral("NA"));
            QCOMPARE(list.text(i, JobList::Attributes), QStringLiteral("NA"));
            QCOMPARE(list.text(i, JobList::Size), QStringLiteral("NA"));
        }
        QCOMPARE(list[4].remarks, QStringLiteral("kept")); // a vanished file leaves no remark
        QCOMPARE(list[5].remarks, QStringLiteral("ERR: Illegal/Reserved Filename"));

        // One outer update of the view, nesting back at 0, a progress maximum of one per row,
        // progress reset to 0, and the status text set and then cleared.
        QCOMPARE(view.outerUpdates, 1);
        QCOMPARE(view.depth, 0);
        QCOMPARE(view.progressMaximum, list.count());
        QCOMPARE(view.progress, 0);
        QCOMPARE(view.doingTexts, QStringList({ QStringLiteral("Updating View..."), QString() }));
    }
};

QTEST_GUILESS_MAIN(TestRowDetails)
#include "tst_rowdetails.moc"
