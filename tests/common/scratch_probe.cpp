// SPDX-License-Identifier: GPL-3.0-or-later
// Run by tst_testfolder with TMPDIR pointing where no folder can be made: each test function
// makes its scratch folder the way the tests do, then writes the file named by
// TAMECASE_PROBE_MARKER where that folder should be, both by an absolute path and by one
// relative to the folder. The scratch folder must stop the run before either write.
#include "TestSupport.h"

#include <QDir>
#include <QtTest>

class ScratchProbe : public QObject {
    Q_OBJECT

    static void writeMarkers(const QString& folder)
    {
        const QString name = qEnvironmentVariable("TAMECASE_PROBE_MARKER");
        QVERIFY(!name.isEmpty());
        makeFile(folder + u'/' + name, "probe");
        makeFile(QDir(folder).filePath(name), "probe");
    }

private Q_SLOTS:
    void testFolder()
    {
        const TestFolder folder;
        writeMarkers(folder.path());
    }

    void testFolderInParent()
    {
        const TestFolder folder(QDir::tempPath());
        writeMarkers(folder.path());
    }

    void testHome()
    {
        const TestHome home;
        writeMarkers(home.root());
        writeMarkers(home.configFolder());
        writeMarkers(home.dataFolder());
    }
};

QTEST_GUILESS_MAIN(ScratchProbe)
#include "scratch_probe.moc"
