// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"
#include "platform/ListingOrder.h"

#include "TestFolder.h"
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <fcntl.h>
#include <random>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// An entry as the POSIX listing passes a name of these bytes.
ListedEntry entryOf(const QByteArray& bytes)
{
    ListedEntry e;
    e.name = QFile::decodeName(bytes);
    if (e.name.toUtf8() != bytes)
        e.undecodedName = bytes;
    return e;
}

template <typename Entries> QList<QByteArray> namesOf(const Entries& entries)
{
    QList<QByteArray> out;
    for (const ListedEntry& e : entries)
        out << (e.undecodedName.isEmpty() ? e.name.toUtf8() : e.undecodedName);
    return out;
}

// Every name below in listing order.
const QList<QByteArray> kOrdered = {
    "A", "a b", "b", "c10", "c2", // a prefix first; "C1..." before "C2"
    "E", "e", "f", // equal without case: by bytes, capital first
    "sS", "ss", "t", // plain letters before every letter above ASCII
    "_", // upper-casing decides: "_" (0x5F) comes after the capitals
    "\xc3\x89", "\xc3\xa9", // É, é: equal upper-cased, then by bytes
    "\xc3\x9f", // ß has no single capital and stays after É
    "\xc4\xb0", // İ (U+0130)
    "\xc7\x85", "\xc7\x86", // ǅ, ǆ: both upper-case to Ǆ, then by bytes
    "\xf0\x9f\x98\x80", // U+1F600: its first unit (0xD83D) is below U+FF21
    "\xef\xbc\xa1", // U+FF21, fullwidth A
    "\xef\xbf\xbd", // a real U+FFFD is a valid name
    "caf\xe9", "\x80", "\xff" // not UTF-8: after every other name, by bytes (unsigned)
};

} // namespace

class TestListingOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each neighbouring pair of the ordered table, both ways round.
    void pairs_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        for (qsizetype i = 0; i + 1 < kOrdered.size(); ++i)
            QTest::addRow("%s < %s", kOrdered[i].toHex().constData(), kOrdered[i + 1].toHex().constData())
                << kOrdered[i] << kOrdered[i + 1];
    }
    void pairs()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QVERIFY(ListingOrder::before(entryOf(first), entryOf(second)));
        QVERIFY(!ListingOrder::before(entryOf(second), entryOf(first)));
        QVERIFY(!ListingOrder::before(entryOf(first), entryOf(first)));
    }

    // Whatever order the names arrive in, the sort gives the same one.
    void sortIsTheSameFromAnyStart()
    {
        std::mt19937 random(7);
        QList<QByteArray> shuffled = kOrdered;
        for (int round = 0; round < 20; ++round) {
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            std::deque<ListedEntry> entries;
            for (const QByteArray& name : shuffled)
                entries.push_back(entryOf(name));
            std::vector<ListedEntry> sorted;
            for (const std::uint32_t at : ListingOrder::order(entries))
                sorted.push_back(entries[at]);
            QCOMPARE(namesOf(sorted), kOrdered);
        }
    }

    // The sort agrees with the pairwise rule on folders whose names share long beginnings
    // (the sort compares only what follows them first) and differ by case, by characters
    // outside the BMP, and past their first eight units.
    void sortAgreesWithThePairwiseRule()
    {
        const QStringList pieces = { u"a"_s, u"A"_s, u"b"_s, u"\u00e9"_s, u"\u00c9"_s, u"\u01c5"_s,
            u"\U0001D400"_s, u"\U00010428"_s, u"\U00010400"_s, u"1"_s, u"10"_s, u"."_s };
        std::mt19937 random(25);
        for (const QString& beginning : { QString(), u"file"_s, u"\U0001D400"_s, u"Same start "_s }) {
            for (int round = 0; round < 20; ++round) {
                std::deque<ListedEntry> entries;
                const int count = 1 + static_cast<int>(random() % 40);
                for (int i = 0; i < count; ++i) {
                    QString name = beginning;
                    const int length = static_cast<int>(random() % 14);
                    for (int k = 0; k < length; ++k)
                        name += pieces[static_cast<qsizetype>(random() % pieces.size())];
                    if (!name.isEmpty())
                        entries.push_back(entryOf(name.toUtf8()));
                }
                if (random() % 4 == 0)
                    entries.push_back(entryOf(beginning.toUtf8() + "\xff"));
                std::vector<ListedEntry> expected(entries.begin(), entries.end());
                std::stable_sort(expected.begin(), expected.end(), ListingOrder::before);
                std::vector<ListedEntry> sorted;
                for (const std::uint32_t at : ListingOrder::order(entries))
                    sorted.push_back(entries[at]);
                QCOMPARE(namesOf(sorted), namesOf(expected));
            }
        }

        // All names share the first unit of a surrogate pair: 𐐨 upper-cases to 𐐀.
        const std::deque<ListedEntry> pair = { entryOf("\xf0\x90\x90\x80y"), entryOf("\xf0\x90\x90\xa8x") };
        QCOMPARE(ListingOrder::order(pair), (std::vector<std::uint32_t> { 1, 0 }));
    }

    // A real folder lists in this order, names that are not UTF-8 included, whatever order
    // they were created in.
    void folderOnDisk()
    {
        TestFolder dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + '/';
        QList<QByteArray> created = kOrdered;
        std::reverse(created.begin(), created.end());
        for (const QByteArray& name : created) {
            const int fd = ::open(QByteArray(folder + name).constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY2(fd >= 0, name.toHex().constData());
            ::close(fd);
        }
        const std::unique_ptr<FileSystem> fs = makePosixFileSystem();
        std::vector<ListedEntry> listed;
        QVERIFY(fs->listInOrder(dir.path(), u"*"_s, -1, [&](const ListedEntry& e) {
                      listed.push_back(e);
                      return true;
                  }).ok());
        QCOMPARE(namesOf(listed), kOrdered);

        // The callback may stop the listing at any entry.
        int seen = 0;
        QVERIFY(fs->listInOrder(dir.path(), u"*"_s, -1, [&](const ListedEntry& e) {
                      ++seen;
                      return e.name != u"c2"_s;
                  }).ok());
        QCOMPARE(seen, 5);
    }
};

QTEST_GUILESS_MAIN(TestListingOrder)
#include "tst_listingorder.moc"
