// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"
#include "TestSupport.h"

#include "app/Volumes.h"

#include <QtTest>

class TestVolumes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a path with the index of the volume it should fall under. "/homework" checks
    // that a root matches only a whole path part. The nested row checks that the longest matching
    // root wins.
    void volumeOfLongestRoot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("volume");
        QTest::newRow("root") << "/" << 0;
        QTest::newRow("under the root volume") << "/usr/share" << 0;
        QTest::newRow("the mount point itself") << "/home" << 1;
        QTest::newRow("inside a mount") << "/home/ann" << 1;
        QTest::newRow("name that only starts like a mount") << "/homework" << 0;
        // "/home/ann/usb/songs" lies under "/", "/home" and "/home/ann/usb"; index 2 is expected
        // because that root is the longest.
        QTest::newRow("nested mount wins") << "/home/ann/usb/songs" << 2;
    }
    void volumeOfLongestRoot()
    {
        QFETCH(QString, path);
        QFETCH(int, volume);
        const std::vector<Volume> volumes { { QStringLiteral("/"), QString() },
            { QStringLiteral("/home"), QString() },
            { QStringLiteral("/home/ann/usb"), QStringLiteral("STICK") } };
        QCOMPARE(volumeOf(path, volumes), volume);
        // An empty volume list gives -1 for any path.
        QCOMPARE(volumeOf(path, {}), -1);
        // caption adds the label in brackets after two spaces; with an empty label it is the root
        // alone.
        QCOMPARE(volumes[2].caption(), QStringLiteral("/home/ann/usb  [STICK]"));
        QCOMPARE(volumes[0].caption(), QStringLiteral("/"));
    }

    void mountedVolumesHoldEveryFolder()
    {
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        const std::vector<Volume> volumes = mountedVolumes(fs);
        QVERIFY(!volumes.empty());
        // The temporary folder must fall under some mounted volume, and every listed root must be
        // a folder on the real file system.
        QVERIFY(volumeOf(QDir::tempPath(), volumes) >= 0);
        for (const Volume& v : volumes)
            QVERIFY2(fs.isFolder(v.root), qPrintable(v.root));
    }

    void checkFolder()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        // FaultyFileSystem wraps the real one so that listing a chosen folder can fail with a
        // chosen error through listFaults.
        FaultyFileSystem fs(*posix);
        QVERIFY(::checkFolder(fs, dir.path()).ok());
        QCOMPARE(
            ::checkFolder(fs, dir.filePath(QStringLiteral("missing"))).number, ErrorNumber::PathNotFound);
        // A file instead of a folder also counts as not found, and so does an empty path below.
        QCOMPARE(::checkFolder(fs, makeFile(dir.filePath(QStringLiteral("file")))).number,
            ErrorNumber::PathNotFound);
        QCOMPARE(::checkFolder(fs, QString()).number, ErrorNumber::PathNotFound);
        // Once listing this folder fails, checkFolder reports that failure's own number instead of
        // PathNotFound.
        fs.listFaults.insert(dir.path(), { ErrorNumber::PermissionDenied });
        QCOMPARE(::checkFolder(fs, dir.path()).number, ErrorNumber::PermissionDenied);
    }
};

QTEST_GUILESS_MAIN(TestVolumes)
#include "tst_volumes.moc"
