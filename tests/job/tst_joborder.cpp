// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryFileSystem.h"
#include "PhotoBlocks.h"
#include "ScriptedMessenger.h"
#include "job/Gatherer.h"
#include "job/JobList.h"
#include "job/JobOrder.h"
#include "job/JobView.h"
#include "settings/Options.h"

#include <QtTest>

namespace {

// One row of a table: its name, its folder ("a" or "b"), and its size and modification time
// (-1: details not readable).
struct Row {
    const char* name;
    // A negative size makes listOf mark the row's details Unavailable, which sorts it last in the
    // Size and Modified orders.
    qint64 size = 0;
    qint64 modified = 0;
    const char* folder = "a";
};

// Rows are appended in vector order, which becomes their listing order, each in the folder
// "/<folder>/"; the size and modified values are copied even when the details are Unavailable.
JobList listOf(const std::vector<Row>& rows)
{
    JobList list;
    for (const Row& r : rows) {
        list.append(QString::fromUtf8(r.name), QStringLiteral("/") + QLatin1String(r.folder) + u'/');
        JobItem& item = list.rows().back();
        item.details = r.size < 0 ? JobItem::Details::Unavailable : JobItem::Details::Read;
        item.size = r.size;
        item.modifiedSecs = r.modified;
    }
    return list;
}

QStringList names(const JobList& list)
{
    QStringList out;
    for (const JobItem& row : list.rows())
        out << row.originalName;
    return out;
}

// The list is taken by value, so the caller's list is unchanged; arrange returns a permutation of
// row indices for the range from 0 to count, and rearrange applies it.
QStringList arranged(JobList list, FileOrder order, bool reverse, FileSystem* fs = nullptr)
{
    list.rearrange(JobOrder::arrange(list, 0, list.count(), order, reverse, fs));
    return names(list);
}

QStringList strings(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

class TestJobOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Names with numbers by value: the sign of compareNatural(a, b).
    void compareNatural_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        // Each row is added together with its expected sign; compareNatural checks the pair both
        // ways.
        auto row = [](const char* tag, const char* a, const char* b, int sign) {
            QTest::newRow(tag) << QString::fromUtf8(a) << QString::fromUtf8(b) << sign;
        };
        row("digits at the end", "c2", "c10", -1);
        row("longer number is larger", "c10", "c100", -1);
        row("digits at the start", "9 lives", "10 lives", -1);
        row("digits in the middle", "take2b", "take10a", -1);
        row("same number, then the rest", "take2b", "take2a", 1);
        // Leading zeros are skipped, so 7 is compared with 10 and "c007" comes first.
        row("leading zeros skipped", "c007", "c10", -1);
        // The values 01 and 1 are equal, so the names tie outright; row 209 shows that what
        // follows the number then decides.
        row("equal values with other zeros tie", "a01", "a1", 0);
        row("zero and zeros tie", "x0", "x000", 0);
        row("tie broken by what follows", "a01b", "a1c", -1);
        // The numbers differ only past the range of 64 bits, yet the comparison must still rank
        // them by value, here ...616 above ...615.
        row("past 64 bits", "n18446744073709551616", "n18446744073709551615", 1);
        row("past 64 bits, longer", "n99999999999999999999", "n100000000000000000000", -1);
        // Where a digit meets a letter, the characters themselves are compared: '1' comes before
        // 'b'.
        row("number against a letter: the characters", "a1", "ab", -1);
        row("without regard to case", "Apple", "apple", 0);
        // Case is ignored, so B against a decides the pair before the numbers 2 and 10 are ever
        // reached.
        row("case before number", "B2", "a10", 1);
        row("a name that ends sooner first", "file", "file1", -1);
        // Only ASCII digits count as numbers; these digits are compared as plain characters, so
        // U+0662 comes after U+0661.
        row("Arabic-Indic digits are characters", "n\u0662", "n\u0661\u0660", 1);
        row("full-width digits are characters", "n\uff12", "n\uff11\uff10", 1);
        row("ASCII digit below a letter", "x9", "xa", -1);
        // é is upper-cased to É, so the names match up to the numbers, and then 2 is less than 10.
        row("accented letters upper-cased", "\u00e9t\u00e92", "\u00c9T\u00c910", -1);
    }
    void compareNatural()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int forward = JobOrder::compareNatural(a, b);
        // The result is reduced to -1, 0 or 1; the reverse call must give the opposite sign, so
        // the comparison is antisymmetric.
        QCOMPARE((forward > 0) - (forward < 0), sign);
        const int backward = JobOrder::compareNatural(b, a);
        QCOMPARE((backward > 0) - (backward < 0), -sign);
    }

    // Each order over one folder, with ties kept in listing order and rows without a key last;
    // reversed, the same order read from its end.
    void orders_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QStringList>("expected");
        auto row = [](const char* tag, FileOrder order, bool reverse, std::initializer_list<const char*> e) {
            QTest::newRow(tag) << static_cast<int>(order) << reverse << strings(e);
        };
        // Listed: c10, c2, C100, c02, na, d  (the rows as the table below lists them)
        row("listed", FileOrder::Listed, false, { "c10", "c2", "C100", "c02", "na", "d" });
        row("listed reversed", FileOrder::Listed, true, { "d", "na", "c02", "C100", "c2", "c10" });
        // c2 and c02 both have the value 2 and tie, so listing order puts c2 first; then come c10,
        // C100 (case ignored), d and na.
        row("natural, zeros tie in listing order", FileOrder::Natural, false,
            { "c2", "c02", "c10", "C100", "d", "na" });
        row("natural reversed", FileOrder::Natural, true, { "na", "d", "C100", "c10", "c02", "c2" });
        // The sizes are c2 10, C100 20, d 20, c10 30, c02 30, and na unreadable; the ties C100/d
        // and c10/c02 keep their listing order, and na goes last.
        row("size, ties as listed, unreadable last", FileOrder::Size, false,
            { "c2", "C100", "d", "c10", "c02", "na" });
        // Reversed, the whole ascending list is read from its end, so the unreadable row comes
        // first and tied rows are swapped.
        row("size reversed", FileOrder::Size, true, { "na", "c02", "c10", "d", "C100", "c2" });
        // The times are c02 100, c10 200, d 200, c2 300, C100 300; each tie keeps its listing
        // order, and na goes last.
        row("modified, oldest first", FileOrder::Modified, false, { "c02", "c10", "d", "c2", "C100", "na" });
        row("modified reversed", FileOrder::Modified, true, { "na", "C100", "c2", "d", "c10", "c02" });
    }
    void orders()
    {
        QFETCH(int, order);
        QFETCH(bool, reverse);
        const JobList list = listOf({ { "c10", 30, 200 }, { "c2", 10, 300 }, { "C100", 20, 300 },
            { "c02", 30, 100 }, { "na", -1, -1 }, { "d", 20, 200 } });
        QTEST(arranged(list, static_cast<FileOrder>(order), reverse), "expected");
    }

    // The order by names with numbers by value, made with packed keys, agrees with the plain
    // comparison for every neighbour, ties in listing order; names sharing a beginning that ends
    // in digits, and in every order of listing.
    void naturalOrderAgreesWithTheComparison_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("mixed") << strings(
            { "A9", "a10", "A!", "A", "AB", "a09", "A9b", "A9a", "IMG_0001", "IMG_01", "img_1", "IMG_1.jpg",
                "x18446744073709551616", "x18446744073709551617", "x99999999999999999999",
                "x0000000000000000000000000000001", "n\u0661", "n\u0662", "n1", "\u00e9t\u00e910",
                "\u00c9T\u00c92", "b 2 c 10", "b 2 c 9", "b 02 c 9", "~", "!", "0", "00", "zz9zz", "zz10" });
        QTest::newRow("shared beginning ends in digits")
            << strings({ "v10b", "v10a", "v1", "v100", "v10", "v010", "v10 copy", "v1 0" });
        QTest::newRow("shared beginning ends in a letter") << strings(
            { "track 12", "track 2", "track 012x", "track 12a", "track 100", "track b", "track 1" });
    }
    void naturalOrderAgreesWithTheComparison()
    {
        QFETCH(QStringList, names);
        // Each pass rotates the listing by three more places, so tied names are checked under
        // several listing orders.
        for (int shift = 0; shift < names.size(); shift += 3) {
            JobList list;
            for (int i = 0; i < names.size(); ++i)
                list.append(names[(i + shift) % names.size()], QStringLiteral("/a/"));
            list.rearrange(JobOrder::arrange(list, 0, list.count(), FileOrder::Natural, false));
            for (int i = 1; i < list.count(); ++i) {
                const int order = JobOrder::compareNatural(list[i - 1].originalName, list[i].originalName);
                // Each neighbour must come strictly before the next, or tie with it while having
                // the smaller listed value.
                QVERIFY2(order < 0 || (order == 0 && list[i - 1].listed < list[i].listed),
                    qPrintable(list[i - 1].originalName + QStringLiteral(" before ") + list[i].originalName));
            }
        }
    }

    // Rows are ordered within each run of one folder; the runs keep their places, and rows
    // outside the range stay.
    void foldersKeepTheirPlaces()
    {
        const JobList list = listOf({ { "a10", 0, 0, "a" }, { "a9", 0, 0, "a" }, { "b3", 0, 0, "b" },
            { "b1", 0, 0, "b" }, { "a2", 0, 0, "a" }, { "a1", 0, 0, "a" } });
        // Folder runs a, b, a are each ordered on their own: a10,a9 becomes a9,a10, then b1,b3,
        // then a1,a2; reversed, each run is flipped in place.
        QCOMPARE(arranged(list, FileOrder::Natural, false), strings({ "a9", "a10", "b1", "b3", "a1", "a2" }));
        QCOMPARE(arranged(list, FileOrder::Natural, true), strings({ "a10", "a9", "b3", "b1", "a2", "a1" }));
        JobList part = list;
        // The range 2 to 4 covers only rows 2 and 3, the b run, and ends before row 4; a2,a1
        // outside it keep their order.
        part.rearrange(JobOrder::arrange(part, 2, 4, FileOrder::Natural, false));
        QCOMPARE(names(part), strings({ "a10", "a9", "b1", "b3", "a2", "a1" }));
    }

    // Pictures by the date they were taken, through the file system; files that are no picture,
    // pictures without a date and unreadable ones after them, in listing order.
    void dateTaken()
    {
        MemoryFileSystem fs;
        // late.jpg and same.jpg carry the same date, so they tie and keep their listing order,
        // late before same.
        fs.setFile(QStringLiteral("/a/late.jpg"), PhotoBlocks::takenAt("2026:08:12 10:15:02"));
        fs.setFile(QStringLiteral("/a/early.JPG"), PhotoBlocks::takenAt("2025:01:31 23:59:59"));
        fs.setFile(QStringLiteral("/a/same.jpg"), PhotoBlocks::takenAt("2026:08:12 10:15:02"));
        fs.setFile(QStringLiteral("/a/bare.jpg"), PhotoBlocks::jpeg(QByteArray()));
        // notes.txt carries a date block but still ranks with the undated files, just as bare.jpg
        // (no date) and missing.jpg (absent from fs) do; those three keep their listing order.
        fs.setFile(QStringLiteral("/a/notes.txt"), PhotoBlocks::takenAt("2000:01:01 00:00:00"));
        const JobList list = listOf({ { "bare.jpg" }, { "late.jpg" }, { "missing.jpg" }, { "notes.txt" },
            { "same.jpg" }, { "early.JPG" } });
        QCOMPARE(arranged(list, FileOrder::Taken, false, &fs),
            strings({ "early.JPG", "late.jpg", "same.jpg", "bare.jpg", "missing.jpg", "notes.txt" }));
        QCOMPARE(arranged(list, FileOrder::Taken, true, &fs),
            strings({ "notes.txt", "missing.jpg", "bare.jpg", "same.jpg", "late.jpg", "early.JPG" }));
        // The key must order across a year boundary, with the last second of one year below the
        // first second of the next.
        QVERIFY(JobOrder::takenKey(2025, 12, 31, 23, 59, 59) < JobOrder::takenKey(2026, 1, 1, 0, 0, 0));
    }

    // Moves by hand: Alt+Up and Alt+Down over the selected rows, and a drag of rows.
    void moveSelected_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("expected");
        // Row 2 (r2) swaps with r1 above it; in "block up" the adjacent rows 2 and 3 move together
        // past r1.
        QTest::newRow("one up") << QList<int> { 2 } << -1 << strings({ "r0", "r2", "r1", "r3", "r4" });
        QTest::newRow("one down") << QList<int> { 2 } << 1 << strings({ "r0", "r1", "r3", "r2", "r4" });
        QTest::newRow("block up") << QList<int> { 2, 3 } << -1 << strings({ "r0", "r2", "r3", "r1", "r4" });
        QTest::newRow("apart up") << QList<int> { 1, 3 } << -1 << strings({ "r1", "r0", "r3", "r2", "r4" });
        // Row 0 cannot go up, so it stays, while the selected row 3 still moves up past r2.
        QTest::newRow("top stays, the other moves")
            << QList<int> { 0, 3 } << -1 << strings({ "r0", "r1", "r3", "r2", "r4" });
        // The block 3,4 is already at the bottom, and with none selected there is nothing to move;
        // either way the result must be empty.
        QTest::newRow("bottom block stays") << QList<int> { 3, 4 } << 1 << QStringList();
        QTest::newRow("none selected") << QList<int> {} << 1 << QStringList();
    }
    void moveSelected()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, step);
        QFETCH(QStringList, expected);
        JobList list = listOf({ { "r0" }, { "r1" }, { "r2" }, { "r3" }, { "r4" } });
        for (int i : selected)
            list[i].selected = true;
        const std::vector<int> from = JobOrder::moveSelected(list, step);
        // An empty expected list means moveSelected must return an empty vector, and nothing is
        // rearranged.
        if (expected.isEmpty()) {
            QVERIFY(from.empty());
            return;
        }
        list.rearrange(from);
        QCOMPARE(names(list), expected);
        // Selection travels with the rows: the number after "r" in each name is looked up in the
        // selected list.
        for (int i = 0; i < list.count(); ++i)
            QCOMPARE(list[i].selected, selected.contains(list[i].originalName.mid(1).toInt()));
    }

    void moveRows()
    {
        JobList list = listOf({ { "r0" }, { "r1" }, { "r2" }, { "r3" }, { "r4" } });
        JobList moved = list;
        // The rows {3, 1} are dropped before row 0 and land in list order, r1 then r3, whatever
        // order they were given in.
        moved.rearrange(JobOrder::moveRows(list, { 3, 1 }, 0));
        QCOMPARE(names(moved), strings({ "r1", "r3", "r0", "r2", "r4" }));
        moved = list;
        // A target equal to count (5) places the row after the last one.
        moved.rearrange(JobOrder::moveRows(list, { 0 }, 5));
        QCOMPARE(names(moved), strings({ "r1", "r2", "r3", "r4", "r0" }));
        moved = list;
        // r0 and r4 go before r3: r1 and r2 stay first, the moved pair follows, then r3.
        moved.rearrange(JobOrder::moveRows(list, { 0, 4 }, 3));
        QCOMPARE(names(moved), strings({ "r1", "r2", "r0", "r4", "r3" }));
        // Onto their own place, or nowhere: nothing moves.
        QVERIFY(JobOrder::moveRows(list, { 1, 2 }, 2).empty());
        QVERIFY(JobOrder::moveRows(list, { 1, 2 }, 3).empty());
        QVERIFY(JobOrder::moveRows(list, { 7 }, 0).empty());
    }

    // Gathering orders the rows of each folder as the options choose, the sub-folders visited
    // as always, and ties fall back to the listing order.
    void gatheringFollowsTheOption()
    {
        MemoryFileSystem fs;
        // /A/ holds three files and a subfolder B with two more; recursion is turned on, so B's
        // rows follow A's.
        fs.addFolder(QStringLiteral("/A/"));
        for (const char* name : { "c10", "c2", "C100" })
            fs.add(QStringLiteral("/A/"), QLatin1String(name));
        fs.add(QStringLiteral("/A/"), QStringLiteral("B"), Attribute::Directory);
        for (const char* name : { "b20", "b3" })
            fs.add(QStringLiteral("/A/B/"), QLatin1String(name));
        Options options;
        options.loadStartupValues();
        options.recurse.set(true);
        // Each call gathers into a fresh list, view and messenger, so only the current options
        // change the result.
        const auto gathered = [&] {
            ScriptedMessenger messenger;
            NullJobView view;
            JobList list;
            Gatherer gatherer(options, fs, messenger, view, list);
            gatherer.setAskToBegin(false);
            gatherer.displayFiles(QStringLiteral("/A"), QStringLiteral("*.*"), QLocale::c());
            return names(list);
        };
        // With the startup options the rows come out as c10, C100, c2, which the last check shows
        // is the listing order reversed back.
        QCOMPARE(gathered(), strings({ "c10", "C100", "c2", "b20", "b3" }));
        options.fileOrder.set(static_cast<int>(FileOrder::Natural));
        QCOMPARE(gathered(), strings({ "c2", "c10", "C100", "b3", "b20" }));
        options.reverseOrder.set(true);
        // Reversed, the natural order is read from its end within each folder: C100, c10, c2, then
        // b20, b3.
        QCOMPARE(gathered(), strings({ "C100", "c10", "c2", "b20", "b3" }));
        options.fileOrder.set(static_cast<int>(FileOrder::Listed));
        QCOMPARE(gathered(), strings({ "c2", "C100", "c10", "b3", "b20" }));
    }

    // 32767 rows in one folder by each key: a median of a few rounds, printed, not checked
    // against a time (bench_gather holds the goal); every order is a permutation.
    void everyOrderIsAPermutation()
    {
        JobList list;
        // The row count is the MaxRows limit; multiplying by 7919 modulo 100000 spreads the
        // numbers in the names, and size modulo 17 and time modulo 5 create many ties.
        for (int i = 0; i < JobList::MaxRows; ++i) {
            list.append(QStringLiteral("IMG_%1 part%2.jpg").arg((i * 7919) % 100000).arg(i % 3),
                QStringLiteral("/p/"));
            list.rows().back().details = JobItem::Details::Read;
            list.rows().back().size = i % 17;
            list.rows().back().modifiedSecs = i % 5;
        }
        for (FileOrder order : { FileOrder::Natural, FileOrder::Modified, FileOrder::Size }) {
            std::vector<int> from = JobOrder::arrange(list, 0, list.count(), order, true);
            // Once sorted, the vector must equal 0 to n-1, so each index appears exactly once for
            // each order.
            std::sort(from.begin(), from.end());
            for (int i = 0; i < list.count(); ++i)
                QCOMPARE(from[static_cast<size_t>(i)], i);
        }
    }
};

QTEST_GUILESS_MAIN(TestJobOrder)
#include "tst_joborder.moc"
