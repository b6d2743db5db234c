// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"
#include "job/Job.h"
#include "job/JobDriver.h"
#include "job/JobOrder.h"
#include "job/JobUndo.h"
#include "job/JobView.h"
#include "job/Renamer.h"
#include "job/UndoJournal.h"
#include "platform/FileSystem.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QtTest>

#include <cstring>
#include <deque>

using namespace Qt::StringLiterals;

namespace {

// Records what the driver shows, and the hooks it calls, in one sequence of events.
class RecordingView : public JobView {
public:
    // Each entry is "doing:" plus a status text, "begin" or "end" from the view, or a word that a
    // test's hook appends. One list thus shows the order of everything a pass does.
    QStringList events;
    QString result;

    // Texts starting with "Working on " are dropped, so the recorded sequence does not depend on
    // how many rows there are or how often progress is shown.
    void doing(const QString& text) override
    {
        if (!text.startsWith(QLatin1String("Working on ")))
            events << QStringLiteral("doing:") + text;
    }
    void setResultText(const QString& text) override { result = text; }
    // Progress is ignored. These tests check only the order of steps.
    void setProgressMaximum(int) override { }
    void setProgress(int) override { }
    void beginListUpdate() override { events << QStringLiteral("begin"); }
    void endListUpdate() override { events << QStringLiteral("end"); }
};

// A snapshot of the phase and both buttons. Hooks take it during a pass, so states seen midway can
// be compared after the pass.
struct ButtonState {
    JobDriver::Phase phase;
    QString job;
    bool jobEnabled;
    QString close;
    bool closeEnabled;
    bool closeDefault;
};

// A faulty file system that can look at the disk before each rename.
class HookedFileSystem : public FaultyFileSystem {
public:
    using FaultyFileSystem::FaultyFileSystem;

    // When set, runs before every rename the job makes, while the disk is still as it was before
    // that rename.
    std::function<void()> onRename;

    Error renameIn(FolderHandle& folder, const QString& oldName, const QString& newName) override
    {
        // The hook runs first, so it sees the disk before this rename whether or not the wrapped
        // call then fails.
        if (onRename)
            onRename();
        return FaultyFileSystem::renameIn(folder, oldName, newName);
    }
};

// One job on a temporary folder, as a job window's session builds it.
struct JobRig {
    // Members are built in declaration order: the test home before anything reads settings or the
    // data folder, the wrapping fs over the POSIX one, the store over fs, options over the store,
    // and the job over all of them.
    TestHome home;
    TestFolder dir;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    HookedFileSystem fs { *posix };
    SettingsStore store { fs };
    Options options { &store };
    ScriptedMessenger messenger;
    RecordingView view;
    Job job { options, store, fs, messenger, view };
    // These references point into job, so they stay valid as long as the rig lives.
    JobList& list = job.list();
    JobState& state = job.state();
    JobDriver& driver = job.driver();

    JobRig()
    {
        // Start-up values are loaded first, so the settings below override them rather than being
        // replaced.
        options.loadStartupValues();
        // Names keep their case, so that each test changes only what it means to.
        options.nameCase.set(4);
        options.capsAfter.set(false);
        options.extensionCase.set(2);
        // job is built before this body runs, so it took its undo flag before the start-up values
        // were loaded. This line copies the loaded value into it.
        state.undoEnabled = options.allowUndo();
    }

    // Rows keep their folder with a trailing slash, so the rig uses the same form.
    QString folder() const { return dir.path() + u'/'; }

    // Each file's content is its own original name, so after renaming, content() tells which file
    // a new name now holds.
    void addFiles(const QStringList& names)
    {
        for (const QString& n : names) {
            makeFile(folder() + n, n.toUtf8());
            list.append(n, folder());
        }
        // All rows are selected, as a listing leaves them.
        list.selectAll(true);
    }

    void prefix(const QString& text) { options.prefixText.set(text); }

    // Gives only files, hidden ones included, sorted by name. Folders are left out.
    QStringList onDisk() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return names;
    }

    QByteArray content(const QString& name) const { return readFile(folder() + name); }

    // Reads every button property at once, so a hook can store the whole state.
    ButtonState buttons() const
    {
        return { driver.phase(), driver.jobButtonCaption(), driver.jobButtonEnabled(),
            driver.closeButtonCaption(), driver.closeButtonEnabled(), driver.closeButtonIsDefault() };
    }
};

// Builds the box text that a failed rename shows: the name, the remark and the closing sentence,
// joined with "\r\n" line breaks.
QString failureText(const QString& name, const QString& remark)
{
    return QStringLiteral("The following error has just been encountered while trying to rename '") + name
        + QStringLiteral("'\r\n\r\n") + remark
        + QStringLiteral(
            "\r\n\r\nNo damage has been done, and the filename has been reset to its original state.");
}

} // namespace

// Each private slot is one test. A _data slot gives the rows for the slot of the same name.
class TestJobDriver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A job opens in preview state with its counters at 0; undo follows allowUndo as it is
    // when the job opens, not later changes.
    void openingState()
    {
        TestHome home;
        const std::unique_ptr<FileSystem> fs = makePosixFileSystem();
        SettingsStore store { *fs };
        Options options { &store };
        ScriptedMessenger messenger;
        NullJobView view;
        // Both values are tried. The option is flipped after each job opens, to show that the job
        // keeps the value it read.
        for (const bool allowUndo : { false, true }) {
            options.allowUndo.set(allowUndo);
            Job job(options, store, *fs, messenger, view);
            QVERIFY(job.state().isPreview);
            QCOMPARE(job.state().undoEnabled, allowUndo);
            QCOMPARE(job.state().progressCount, 0);
            QCOMPARE(job.state().convertedCount, 0);
            QVERIFY(job.list().isEmpty());
            QCOMPARE(job.driver().phase(), JobDriver::Phase::Listed);
            options.allowUndo.set(!allowUndo);
            QCOMPARE(job.state().undoEnabled, allowUndo);
        }
    }

    void previewDropsDeselectedRows()
    {
        JobRig job;
        QStringList names;
        for (int i = 1; i <= 10; ++i)
            names << QStringLiteral("f%1.txt").arg(i);
        job.addFiles(names);
        // Rows 1, 4 and 8 (f2, f5 and f9) are deselected, so the preview drops them and keeps 7
        // rows.
        for (int row : { 1, 4, 8 })
            job.list[row].selected = false;
        job.prefix(QStringLiteral("x_"));

        job.driver.press();

        QCOMPARE(job.list.count(), 7);
        // Indexed from 1: entry 0 is unused and false, and entry n holds the selection of the n-th
        // listed file. So entries 2, 5 and 9 (f2, f5, f9) are false.
        const std::vector<bool> expected { false, true, false, true, true, false, true, true, true, false,
            true };
        QCOMPARE(job.state.selectedAtPreview, expected);
        QStringList kept;
        for (const JobItem& r : job.list.rows())
            kept << r.originalName;
        QCOMPARE(kept,
            (QStringList { u"f1.txt"_s, u"f3.txt"_s, u"f4.txt"_s, u"f6.txt"_s, u"f7.txt"_s, u"f8.txt"_s,
                u"f10.txt"_s }));
        QCOMPARE(job.list[0].newName, QStringLiteral("x_f1.txt"));
        QCOMPARE(job.list[0].statusMark, JobItem::StatusMark::NewName);
        // The result counts converted rows against the rows left: 7 of 7.
        QCOMPARE(job.view.result, QStringLiteral("7 of 7 files done"));
        QCOMPARE(job.onDisk().size(), 10); // a preview renames nothing
    }

    // A change of order after a preview drops it: the job is listed again with every row
    // selected and without the preview's names, marks and remarks (the listing's remarks come
    // back); the next preview numbers in the new order, which the renaming follows; the summary
    // still counts the rows the first preview weeded out as listed. Once done, nothing moves.
    void changeOfOrderDropsThePreview()
    {
        JobRig job;
        job.addFiles({ u"c10.txt"_s, u"c2.txt"_s, u"c1.txt"_s, u"skip.txt"_s });
        // The preview drops skip.txt, yet the summary still counts it as listed.
        job.list[3].selected = false;
        // A remark from the listing, which a change of order must bring back.
        job.list[0].remarks = u"from the listing"_s;
        job.options.serialNaming.set(true);
        job.options.autoSuggest.set(false);
        job.prefix(u"n"_s);
        job.driver.press();
        QCOMPARE(job.driver.phase(), JobDriver::Phase::PreviewState);
        // With serial naming the prefix gets a space and a number, and the extension is kept.
        // c10.txt, the first row, becomes "n 1.txt".
        QCOMPARE(job.list[0].newName, u"n 1.txt"_s);
        // Changes made after the preview, which the change of order must wipe.
        job.list[1].remarks = u"from the preview"_s;
        job.list[2].selected = false;

        // Already in that order: the preview stands.
        QVERIFY(job.driver.orderRows(FileOrder::Listed, false));
        QCOMPARE(job.driver.phase(), JobDriver::Phase::PreviewState);

        // Natural order compares the numbers inside names by value: c1, c2, c10, not c1, c10, c2.
        QVERIFY(job.driver.orderRows(FileOrder::Natural, false));
        QCOMPARE(job.driver.phase(), JobDriver::Phase::Listed);
        QCOMPARE(job.driver.jobButtonCaption(), u"&Preview"_s);
        QCOMPARE(job.driver.closeButtonCaption(), u"&Cancel"_s);
        QVERIFY(job.state.isPreview);
        QCOMPARE(job.view.result, QString());
        QStringList order;
        for (const JobItem& row : job.list.rows()) {
            order << row.originalName;
            QVERIFY(row.selected);
            QVERIFY(row.newName.isEmpty());
            QCOMPARE(row.statusMark, JobItem::StatusMark::None);
            QCOMPARE(row.remarks, row.originalName == u"c10.txt"_s ? u"from the listing"_s : QString());
        }
        // skip.txt does not come back. Rows the first preview dropped stay dropped.
        QCOMPARE(order, (QStringList { u"c1.txt"_s, u"c2.txt"_s, u"c10.txt"_s }));

        // The new preview numbers in the new order: c1 becomes "n 1.txt" and c10 becomes "n
        // 3.txt".
        job.driver.press();
        QCOMPARE(job.list[0].newName, u"n 1.txt"_s);
        QCOMPARE(job.list[2].newName, u"n 3.txt"_s);
        // Moved by hand: c1 goes last, and the numbers follow.
        job.list.selectAll(false);
        job.list[0].selected = true;
        QVERIFY(job.driver.rearrange(JobOrder::moveRows(job.list, { 0 }, 3)));
        // The first press previews again in the moved order. The second press renames.
        job.driver.press();
        job.driver.press();
        QCOMPARE(job.driver.phase(), JobDriver::Phase::Done);
        QCOMPARE(job.onDisk(), (QStringList { u"n 1.txt"_s, u"n 2.txt"_s, u"n 3.txt"_s, u"skip.txt"_s }));
        // c1's content is in "n 3.txt" and c2's is in "n 1.txt", so the renaming followed the
        // moved order.
        QCOMPARE(job.content(u"n 3.txt"_s), QByteArray("c1.txt"));
        QCOMPARE(job.content(u"n 1.txt"_s), QByteArray("c2.txt"));
        // listed counts all 4 listed files. selected counts the 3 that the first preview kept.
        QCOMPARE(job.driver.summary().listed, 4);
        QCOMPARE(job.driver.summary().selected, 3);

        // Once the job is done, no reorder or move is accepted, and each call returns false.
        QVERIFY(!job.driver.canRearrange());
        QVERIFY(!job.driver.orderRows(FileOrder::Natural, true));
        QVERIFY(!job.driver.rearrange(JobOrder::moveRows(job.list, { 0 }, 3)));
    }

    void startsFolder_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<std::vector<bool>>("flags");
        // Indexed from 1 like selectedAtPreview. Entry n is true when row n's folder differs from
        // the folder of the row before, and the first row always starts a folder. Worked for A A B
        // A: true, false, true, true.
        QTest::newRow("A A B A") << QStringList { u"/A/"_s, u"/A/"_s, u"/B/"_s, u"/A/"_s }
                                 << std::vector<bool> { false, true, false, true, true };
        // The comparison heeds case, so /A/ and /a/ count as different folders.
        QTest::newRow("case differs")
            << QStringList { u"/A/"_s, u"/a/"_s, u"/a/"_s } << std::vector<bool> { false, true, true, false };
        QTest::newRow("one row") << QStringList { u"/A/"_s } << std::vector<bool> { false, true };
    }
    void startsFolder()
    {
        QFETCH(QStringList, paths);
        QFETCH(std::vector<bool>, flags);
        JobRig job;
        for (int i = 0; i < paths.size(); ++i)
            job.list.append(QStringLiteral("n%1").arg(i), paths[i]);
        job.list.selectAll(true);
        QCOMPARE(JobDriver::computeStartsFolder(job.list), flags);
        // The preview stores the same flags in the job's state.
        job.driver.press(); // a preview reads nothing from these folders
        QCOMPARE(job.state.startsFolder, flags);
    }

    void allRowsAlreadyInForm()
    {
        JobRig job;
        // A stored count of 7, to show later that a pass with no renames leaves it unchanged.
        job.store.save(QStringLiteral("Tamecase"), QStringLiteral("Settings"), QStringLiteral("fcount"),
            QStringLiteral("7"));
        // The rig keeps names as they are and sets no prefix, so no row gets a new name.
        job.addFiles({ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s });
        JobSummary shown;
        job.driver.hooks().showDone = [&](const JobSummary& s) { shown = s; };

        // The preview finds nothing to change and deselects every row.
        job.driver.press();
        QCOMPARE(job.driver.changedCount(), 0);
        for (const JobItem& r : job.list.rows())
            QVERIFY(!r.selected);
        QCOMPARE(job.view.result, QStringLiteral("0 of 3 files done"));

        // Begin then empties the list and says that nothing needs doing, but it still shows the
        // summary.
        job.driver.press();
        QVERIFY(job.list.isEmpty());
        QCOMPARE(job.messenger.texts(),
            QStringList { u"All files are already in the required format.\r\nNo action required"_s });
        QCOMPARE(shown.listed, 3);
        QCOMPARE(shown.selected, 3);
        QCOMPARE(shown.renamed, 0);
        // value(2) is the renamed count and value(5) is the share saved. With nothing renamed, the
        // share is 100%.
        QCOMPARE(shown.value(2), QStringLiteral("0"));
        QCOMPARE(shown.value(5), QStringLiteral("100.0%"));
        QCOMPARE(job.view.result, QStringLiteral("0 of 0 files done"));
        // fcount stays at 7, because a pass with no renames adds nothing.
        QCOMPARE(
            job.store.get(QStringLiteral("Tamecase"), QStringLiteral("Settings"), QStringLiteral("fcount")),
            QStringLiteral("7"));
        QCOMPARE(job.onDisk(), (QStringList { u"a.txt"_s, u"b.txt"_s, u"c.txt"_s }));
    }

    void sameNewNameFailsSecondRow()
    {
        JobRig job;
        // Silent mode is off, so each failed rename shows a box.
        job.options.silentMode.set(false);
        job.addFiles({ u"a b.txt"_s, u"c.txt"_s, u"d.txt"_s });
        job.driver.press();
        // Typed by hand after the preview, and selected again (Ctrl+A).
        job.list[0].newName = QStringLiteral("same.txt");
        job.list[1].newName = QStringLiteral("same.txt");
        job.list[2].newName = QStringLiteral("e.txt");
        job.list.selectAll(true);
        // Drops the preview's texts, so only the renaming's texts are checked.
        job.messenger.clear();

        job.driver.press();

        QCOMPARE(job.list.count(), 3);
        QCOMPARE(job.list[0].remarks, QString());
        QCOMPARE(job.list[1].remarks, QStringLiteral("ERR: File Already Exists"));
        // The failed row gets its original name back, the problem mark, and is deselected. The
        // first row stays selected.
        QCOMPARE(job.list[1].newName, QStringLiteral("c.txt"));
        QCOMPARE(job.list[1].statusMark, JobItem::StatusMark::Problem);
        QVERIFY(!job.list[1].selected);
        QVERIFY(job.list[0].selected);
        QCOMPARE(
            job.messenger.texts(), QStringList { failureText(u"c.txt"_s, u"ERR: File Already Exists"_s) });
        // The failure box has no caption.
        QCOMPARE(job.messenger.shown()[0].caption, QString());
        QCOMPARE(job.onDisk(), (QStringList { u"c.txt"_s, u"e.txt"_s, u"same.txt"_s }));
        // same.txt holds the first file's content, and c.txt still holds its own.
        QCOMPARE(job.content(u"same.txt"_s), QByteArray("a b.txt"));
        QCOMPARE(job.content(u"c.txt"_s), QByteArray("c.txt"));
        QCOMPARE(job.view.result, QStringLiteral("2 of 3 files done"));
        QCOMPARE(job.driver.summary().renamed, 2); // the failed row is not counted
    }

    void caseOnlyRename()
    {
        JobRig job;
        job.addFiles({ u"readme.TXT"_s });
        job.driver.press();
        // The new name differs only in case. The rename must not treat the file itself as an
        // existing target.
        job.list[0].newName = QStringLiteral("Readme.txt");
        job.list[0].selected = true;
        job.driver.press();
        QCOMPARE(job.list[0].remarks, QString());
        QCOMPARE(job.onDisk(), QStringList { u"Readme.txt"_s });
        // The content shows that the same file was renamed, not a new file written.
        QCOMPARE(job.content(u"Readme.txt"_s), QByteArray("readme.TXT"));
    }

    void fileDeletedAfterListing()
    {
        JobRig job;
        job.options.silentMode.set(false);
        job.addFiles({ u"gone.txt"_s, u"kept.txt"_s });
        job.prefix(QStringLiteral("x_"));
        job.driver.press();
        // The file is removed between the preview and the renaming.
        QVERIFY(QFile::remove(job.folder() + u"gone.txt"_s));
        job.messenger.clear();

        job.driver.press();

        QCOMPARE(job.list[0].remarks, QStringLiteral("ERR: File Not Found"));
        QCOMPARE(job.list[0].newName, QStringLiteral("gone.txt"));
        QCOMPARE(job.list[0].statusMark, JobItem::StatusMark::Problem);
        QCOMPARE(job.messenger.texts(), QStringList { failureText(u"gone.txt"_s, u"ERR: File Not Found"_s) });
        // The other row is renamed all the same.
        QCOMPARE(job.onDisk(), QStringList { u"x_kept.txt"_s });
    }

    // A folder removed while its job renames: every row of it cannot be found; no box asks the
    // user about an unknown error, and the rows of other folders are renamed.
    void folderVanishedMidJob()
    {
        JobRig job;
        // Silent mode is on, so no box is shown for any failure.
        job.options.silentMode.set(true);
        const QString sub = job.folder() + u"sub/"_s;
        // Two rows in a sub-folder, appended before the rig's own file.
        for (const QString& n : { u"a"_s, u"b"_s }) {
            makeFile(sub + n, "x");
            job.list.append(n, sub);
        }
        job.addFiles({ u"kept"_s });
        job.prefix(QStringLiteral("x_"));
        job.driver.press();
        // The whole sub-folder is removed after the preview.
        QVERIFY(QDir(sub).removeRecursively());
        job.messenger.clear();

        job.driver.press();

        QVERIFY(job.messenger.texts().isEmpty());
        for (int i : { 0, 1 }) {
            QCOMPARE(job.list[i].remarks, QStringLiteral("ERR: File Not Found"));
            QCOMPARE(job.list[i].statusMark, JobItem::StatusMark::Problem);
        }
        QCOMPARE(job.onDisk(), QStringList { u"x_kept"_s });
        JournalContents journal;
        // The journal holds only the one rename that went through, and it is marked complete, not
        // interrupted.
        QVERIFY(UndoJournal(job.fs, job.driver.dataFolder()).read(journal).ok());
        QCOMPARE(journal.records.size(), size_t(1));
        QVERIFY(!journal.interrupted);
    }

    // Before the first rename of a pass, every rename it means to do is on disk in the pending
    // journal; the previous job's journal stays until the pass's end replaces it by the designed
    // journal.
    void journalWrittenAhead()
    {
        JobRig job;
        job.addFiles({ u"a"_s, u"b"_s });
        job.prefix(QStringLiteral("x_"));
        UndoJournal journal(job.fs, job.driver.dataFolder());
        // A journal from an earlier job, with one record.
        makeFile(journal.path(), "\"/old/x\",\"/old/X\"\r\n");
        job.driver.press();
        QVERIFY(journal.exists());

        std::vector<JournalRecord> seen;
        bool earlierKept = false;
        // Reads the journal once, at the first rename, and keeps what it found. Later renames
        // return at the check because seen is then filled.
        job.fs.onRename = [&] {
            if (!seen.empty())
                return;
            JournalContents ahead;
            // At that moment read() finds the journal interrupted, since the pass has not ended.
            QVERIFY(journal.read(ahead).ok());
            QVERIFY(ahead.interrupted);
            seen = ahead.records;
            // The earlier job's journal file must still exist at that moment.
            earlierKept = QFile::exists(journal.path());
        };
        job.driver.press();

        const std::vector<JournalRecord> expected { { job.folder() + u"a"_s, job.folder() + u"x_a"_s },
            { job.folder() + u"b"_s, job.folder() + u"x_b"_s } };
        QCOMPARE(seen, expected);
        QVERIFY(earlierKept);
        QVERIFY(!journal.interrupted());
        // At the end, the journal file holds exactly the encoded records of this pass.
        QCOMPARE(readFile(journal.path()), UndoJournal::encode(expected));
    }

    // Another Tamecase job holds the lock: "&Begin" renames nothing, says why, and may be
    // pressed again once the other job is over.
    void beginRefusedWhileAnotherJobRuns()
    {
        JobRig job;
        job.addFiles({ u"a"_s });
        job.prefix(QStringLiteral("x_"));
        job.driver.press();
        QVERIFY(QDir().mkpath(job.driver.dataFolder()));
        // A lock on the same lock file, taken without waiting, stands for another job that is
        // running.
        QLockFile other(job.driver.dataFolder() + u'/' + UndoJournal::lockFileName());
        QVERIFY(other.tryLock(0));
        job.messenger.clear();

        // Begin finds the lock taken, renames nothing, shows the busy text and stays in the
        // preview state.
        job.driver.press();
        QVERIFY(job.driver.blockedByOtherJob());
        QCOMPARE(job.messenger.texts(), QStringList { UndoJournal::busyText() });
        QCOMPARE(job.onDisk(), QStringList { u"a"_s });
        QCOMPARE(job.driver.phase(), JobDriver::Phase::PreviewState);

        other.unlock();
        // With the lock free, the same press renames.
        job.driver.press();
        QVERIFY(!job.driver.blockedByOtherJob());
        QCOMPARE(job.onDisk(), QStringList { u"x_a"_s });
    }

    // A journal written ahead that cannot be made durable (a full, read-only or forbidden data
    // folder) stops "&Begin" before its first rename: one message names the file and the cause,
    // the last job's journal stays as it was, and the job is back in its preview state.
    void noRenameWithoutJournal_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("cause");
        // Each row makes the journal step fail with one errno value. The cause expected in the
        // message is the system's text for that value.
        QTest::newRow("full data folder") << ENOSPC << QString::fromLocal8Bit(std::strerror(ENOSPC));
        QTest::newRow("read-only data folder") << EROFS << QString::fromLocal8Bit(std::strerror(EROFS));
        QTest::newRow("no permission") << EACCES << QString::fromLocal8Bit(std::strerror(EACCES));
    }
    void noRenameWithoutJournal()
    {
        QFETCH(int, err);
        QFETCH(QString, cause);
        JobRig job;
        job.addFiles({ u"a"_s, u"b"_s });
        job.prefix(QStringLiteral("x_"));
        UndoJournal journal(job.fs, job.driver.dataFolder());
        const QByteArray last("\"/old/x\",\"/old/X\"\r\n");
        makeFile(journal.path(), last);
        job.driver.press();
        job.messenger.clear();
        // The first Replace operation fails with the errno. Later ones succeed, which lets the
        // second press work.
        job.fs.failOn(FaultyFileSystem::Op::Replace, 1, err);
        bool summaryShown = false;
        job.driver.hooks().showDone = [&](const JobSummary&) { summaryShown = true; };

        job.driver.press();
        // The refusal names the journal as the reason.
        QCOMPARE(job.driver.refusal(), JobDriver::Refusal::Journal);
        QCOMPARE(job.onDisk(), (QStringList { u"a"_s, u"b"_s }));
        // The earlier journal keeps its bytes, and no interrupted journal is left behind.
        QCOMPARE(readFile(journal.path()), last);
        QVERIFY(!journal.interrupted());
        QCOMPARE(job.messenger.texts().size(), 1);
        const QString text = job.messenger.texts()[0];
        // The single message names the pending journal's path and the cause, and ends with
        // "Nothing was renamed.".
        QVERIFY2(text.contains(journal.pendingPath()) && text.contains(cause)
                && text.endsWith(u"Nothing was renamed."_s),
            qPrintable(text));
        // A refused pass shows no summary.
        QVERIFY(!summaryShown);
        QCOMPARE(job.driver.phase(), JobDriver::Phase::PreviewState);
        QVERIFY(job.driver.jobButtonEnabled());

        // Once the journal can be written, the same job renames.
        job.driver.press();
        QCOMPARE(job.driver.refusal(), JobDriver::Refusal::None);
        QCOMPARE(job.onDisk(), (QStringList { u"x_a"_s, u"x_b"_s }));
    }

    // The lock of rename jobs is free while the summary is open: another job may run then.
    void lockReleasedBeforeSummary()
    {
        JobRig job;
        job.addFiles({ u"a"_s });
        job.prefix(QStringLiteral("x_"));
        job.driver.press();
        bool free = false;
        // Takes the lock from inside the summary hook. ok() means the pass had already released
        // it.
        job.driver.hooks().showDone = [&](const JobSummary&) {
            std::unique_ptr<FileLock> held;
            free = UndoJournal(job.fs, job.driver.dataFolder()).lock(held).ok();
        };
        job.driver.press();
        QVERIFY(free);
    }

    // A pass that renames nothing (names already clean, or every rename failed) leaves the last
    // job's journal as it was, so that job can still be undone.
    void nothingRenamedKeepsLastJournal_data()
    {
        QTest::addColumn<bool>("clean");
        // With clean names no prefix is set, so no name changes. Otherwise the files are removed
        // after the preview, so every rename fails.
        QTest::newRow("names already clean") << true;
        QTest::newRow("every rename failed") << false;
    }
    void nothingRenamedKeepsLastJournal()
    {
        QFETCH(bool, clean);
        JobRig job;
        job.addFiles({ u"a"_s, u"b"_s });
        if (!clean)
            job.prefix(QStringLiteral("x_"));
        UndoJournal journal(job.fs, job.driver.dataFolder());
        const QByteArray last("\"/old/x\",\"/old/X\"\r\n");
        makeFile(journal.path(), last);
        // Starts true, so a report that the journal is missing would show as false.
        bool undoAvailable = true;
        job.driver.hooks().undoAvailable = [&](bool exists) { undoAvailable = exists; };
        job.driver.press();
        if (!clean)
            for (const char* n : { "a", "b" })
                QVERIFY(QFile::remove(job.folder() + QLatin1String(n)));
        job.driver.press();
        // The earlier journal is unchanged, and undo is still reported as available.
        QCOMPARE(readFile(journal.path()), last);
        QVERIFY(!journal.interrupted());
        QVERIFY(undoAvailable);
    }

    // A journal left by a job that did not finish, with a rename to undo, is never dropped
    // without a word by a new pass: the desktop asks (Yes undoes it first, No discards it with
    // the journal before it, Cancel renames nothing), the command line refuses or discards as
    // told. A pending journal with nothing left to undo goes without a question.
    void interruptedJournalBeforeNewPass_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<int>("answer"); // for Ask
        QTest::addColumn<bool>("anythingToUndo");
        QTest::addColumn<bool>("renames");
        QTest::addColumn<QString>("crashed"); // the crashed job's file afterwards
        using P = JobDriver::InterruptedJobPolicy;
        const int ask = int(P::Ask);
        // Worked: the crashed job renamed c to C. "c" afterwards means that rename was undone, and
        // "C" means it was left. Yes undoes it and then renames. No and Discard drop it and
        // rename. Cancel and Refuse rename nothing.
        QTest::newRow("ask, Yes") << ask << int(Messenger::Answer::Yes) << true << true << "c";
        QTest::newRow("ask, No") << ask << int(Messenger::Answer::No) << true << true << "C";
        QTest::newRow("ask, Cancel") << ask << int(Messenger::Answer::Cancel) << true << false << "C";
        QTest::newRow("discard") << int(P::Discard) << 0 << true << true << "C";
        QTest::newRow("refuse") << int(P::Refuse) << 0 << true << false << "C";
        // The file is already at c, so the pending rename has nothing to undo, and the pass goes
        // ahead without a question.
        QTest::newRow("nothing to undo") << ask << 0 << false << true << "c";
    }
    void interruptedJournalBeforeNewPass()
    {
        QFETCH(int, policy);
        QFETCH(int, answer);
        QFETCH(bool, anythingToUndo);
        QFETCH(bool, renames);
        QFETCH(QString, crashed);
        JobRig job;
        job.addFiles({ u"a"_s });
        job.prefix(QStringLiteral("x_"));
        TestFolder other;
        const QString from = other.path() + u"/c"_s;
        const QString to = other.path() + u"/C"_s;
        // With something to undo, the file sits at the crashed rename's new path. Otherwise it is
        // still at the old one.
        makeFile(anythingToUndo ? to : from, "crashed job");
        UndoJournal journal(job.fs, job.driver.dataFolder());
        // The last finished journal, plus a pending one that holds the crashed job's rename of c
        // to C.
        makeFile(journal.path(), "\"/old/x\",\"/old/X\"\r\n");
        makeFile(journal.pendingPath(), UndoJournal::encode({ { from, to } }));
        job.driver.setInterruptedJobPolicy(static_cast<JobDriver::InterruptedJobPolicy>(policy));
        // The undo runs with its own quiet messenger, so its texts do not mix with the job's
        // texts.
        job.driver.hooks().undoLastJob = [&] {
            ScriptedMessenger quiet;
            JobUndo(journal, job.fs, quiet).runUnattended();
        };
        job.driver.press();
        job.messenger.clear();
        // The scripted answer is for the question that the next press may ask.
        job.messenger.answer(static_cast<Messenger::Answer>(answer));

        job.driver.press();
        QCOMPARE(job.onDisk(), QStringList { renames ? u"x_a"_s : u"a"_s });
        QCOMPARE(QDir(other.path()).entryList(QDir::Files), QStringList { crashed });
        const QStringList texts = job.messenger.texts();
        // Only Ask with something to undo gives a question, and Refuse gives the refusal text.
        // Every other case says nothing.
        if (policy == int(JobDriver::InterruptedJobPolicy::Ask) && anythingToUndo)
            QCOMPARE(texts.value(0), JobDriver::interruptedJobQuestion(journal.pendingPath()));
        else if (policy == int(JobDriver::InterruptedJobPolicy::Refuse))
            QCOMPARE(texts, QStringList { JobDriver::interruptedJobRefusal(journal.pendingPath()) });
        else
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join(u'|')));
        QCOMPARE(
            job.driver.refusal(), renames ? JobDriver::Refusal::None : JobDriver::Refusal::InterruptedJob);
        if (renames) {
            // This job's journal is the last one.
            JournalContents contents;
            QVERIFY(journal.read(contents).ok());
            QVERIFY(!contents.interrupted);
            QCOMPARE(contents.records.size(), size_t(1));
            QCOMPARE(contents.records[0].newPath, job.folder() + u"x_a"_s);
        } else {
            // Nothing was renamed, so the pending journal and the last journal both stay.
            QVERIFY(journal.interrupted());
            QVERIFY(QFile::exists(journal.path()));
            QCOMPARE(job.driver.phase(), JobDriver::Phase::PreviewState);
        }
    }

    // An undo of the last job killed halfway has files still to restore: the next pass finds it
    // as it finds an interrupted job, and its journal is never replaced without a word.
    void interruptedUndoBeforeNewPass_data()
    {
        using P = JobDriver::InterruptedJobPolicy;
        QTest::addColumn<int>("policy");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("renames");
        QTest::addColumn<QString>("after"); // the file the killed undo did not restore yet
        const int ask = int(P::Ask);
        QTest::newRow("ask, Yes") << ask << int(Messenger::Answer::Yes) << true << "c";
        QTest::newRow("ask, No") << ask << int(Messenger::Answer::No) << true << "C";
        QTest::newRow("ask, Cancel") << ask << int(Messenger::Answer::Cancel) << false << "C";
        QTest::newRow("discard") << int(P::Discard) << 0 << true << "C";
        QTest::newRow("refuse") << int(P::Refuse) << 0 << false << "C";
    }
    void interruptedUndoBeforeNewPass()
    {
        QFETCH(int, policy);
        QFETCH(int, answer);
        QFETCH(bool, renames);
        QFETCH(QString, after);
        JobRig job;
        job.addFiles({ u"a"_s });
        job.prefix(QStringLiteral("x_"));
        TestFolder other;
        // b is already restored. C is the file that the killed undo had not restored yet.
        makeFile(other.path() + u"/b"_s, "restored before the kill");
        makeFile(other.path() + u"/C"_s, "not restored yet");
        UndoJournal journal(job.fs, job.driver.dataFolder());
        // The last job renamed c to C and b to B.
        makeFile(journal.path(),
            UndoJournal::encode({ { other.path() + u"/c"_s, other.path() + u"/C"_s },
                { other.path() + u"/b"_s, other.path() + u"/B"_s } }));
        // An empty mark file beside the journal makes the journal count as an undo that was
        // interrupted.
        makeFile(journal.undoMarkPath(), QByteArray());
        QVERIFY(journal.undoInterrupted());
        job.driver.setInterruptedJobPolicy(static_cast<JobDriver::InterruptedJobPolicy>(policy));
        job.driver.hooks().undoLastJob = [&] {
            ScriptedMessenger quiet;
            JobUndo(journal, job.fs, quiet).runUnattended();
        };
        job.driver.press();
        job.messenger.clear();
        job.messenger.answer(static_cast<Messenger::Answer>(answer));

        job.driver.press();
        QCOMPARE(job.onDisk(), QStringList { renames ? u"x_a"_s : u"a"_s });
        // b stays in every case. The other file is c if the undo was finished first, and still C
        // otherwise.
        QStringList expected { after, u"b"_s };
        expected.sort();
        QCOMPARE(QDir(other.path()).entryList(QDir::Files, QDir::Name), expected);
        const QStringList texts = job.messenger.texts();
        if (policy == int(JobDriver::InterruptedJobPolicy::Ask))
            QCOMPARE(texts.value(0), JobDriver::interruptedUndoQuestion(journal.path()));
        else if (policy == int(JobDriver::InterruptedJobPolicy::Refuse))
            QCOMPARE(texts, QStringList { JobDriver::interruptedUndoRefusal(journal.path()) });
        else
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join(u'|')));
        // Any message tells how to finish the undo.
        QVERIFY(texts.isEmpty() || texts[0].contains(u"--undo"_s) || texts[0].contains(u"finish the undo"_s));
        QCOMPARE(
            job.driver.refusal(), renames ? JobDriver::Refusal::None : JobDriver::Refusal::InterruptedJob);
        // A pass that renames clears the undo mark and replaces the two-record journal with its
        // own single record. A refused pass leaves both.
        QCOMPARE(journal.undoInterrupted(), !renames);
        JournalContents contents;
        QVERIFY(journal.read(contents).ok());
        QCOMPARE(contents.records.size(), renames ? size_t(1) : size_t(2));
        if (renames)
            QCOMPARE(contents.records[0].newPath, job.folder() + u"x_a"_s);
    }

    // A new name that would hide a visible entry on Linux, or that brings in a control
    // character, is refused at rename like any other bad name: the entry keeps its name and
    // gets the designed remark.
    void hidingNames_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("refused");
        // Worked: removing the digits of "5.mp3" leaves ".mp3", which would hide the file, so it
        // is refused.
        QTest::newRow("digits removed leave the extension") << "5.mp3"
                                                            << ".mp3" << true;
        QTest::newRow("only dots") << "a.."
                                   << "....." << true;
        QTest::newRow("leading dot") << "file"
                                     << ".file" << true;
        QTest::newRow("stem of spaces") << "a.txt"
                                        << " .txt" << true;
        QTest::newRow("only spaces") << "abc"
                                     << "   " << true;
        QTest::newRow("dots and spaces") << "x.tar.gz"
                                         << ". ..gz" << true;
        // A name that was hidden before may stay hidden.
        QTest::newRow("hidden stays hidden") << ".bashrc"
                                             << ".Bashrc" << false;
        QTest::newRow("plain") << "a.txt"
                               << "b.txt" << false;
        // A trailing dot or a dot inside the name does not hide it.
        QTest::newRow("trailing dot") << "a"
                                      << "a." << false;
        QTest::newRow("dot inside") << "a b"
                                    << "a.b" << false;
        // Control characters are refused when the new name brings them in: bell, escape, DEL, a C1
        // code and tab.
        QTest::newRow("bell typed") << "a.txt" << QStringLiteral("a\u0007.txt") << true;
        QTest::newRow("escape typed") << "a.txt" << QStringLiteral("\u001b[31ma.txt") << true;
        QTest::newRow("DEL typed") << "a.txt" << QStringLiteral("a\u007f.txt") << true;
        QTest::newRow("C1 typed") << "a.txt" << QStringLiteral("a\u0085.txt") << true;
        QTest::newRow("tab typed") << "a b.txt" << QStringLiteral("a\tb.txt") << true;
        // A control character the old name already had may stay, but adding another one is
        // refused.
        QTest::newRow("control the name had")
            << QStringLiteral("a\u0007.txt") << QStringLiteral("A\u0007.txt") << false;
        QTest::newRow("another control than the name had")
            << QStringLiteral("a\u0007.txt") << QStringLiteral("a\u0007\u0008.txt") << true;
        // U+00A0 lies beyond the C1 range and is allowed.
        QTest::newRow("beyond C1") << "a.txt" << QStringLiteral("a\u00a0.txt") << false;
    }
    void hidingNames()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        QFETCH(bool, refused);
        // Checks the rule directly first, then through a whole job.
        QCOMPARE(Renamer::refusesName(oldName, newName), refused);
        JobRig job;
        job.options.silentMode.set(true);
        job.addFiles({ oldName });
        job.driver.press();
        // The name is typed after the preview, and the row is selected again.
        job.list[0].newName = newName;
        job.list[0].selected = true;
        job.driver.press();
        QCOMPARE(job.onDisk(), QStringList { refused ? oldName : newName });
        QCOMPARE(job.list[0].remarks, refused ? u"ERR: Bad/Reserved Filename"_s : QString());
        QCOMPARE(job.driver.summary().renamed, refused ? 0 : 1);
    }

    // "Total files actually renamed", the share saved and "fcount" count the renames that went
    // through: a disk that fills up midway, a folder that vanished after the preview.
    void honestCounts_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("renamed");
        QTest::newRow("disk full after two renames") << "full" << 2;
        QTest::newRow("folder vanished") << "vanished" << 0;
        QTest::newRow("no fault") << "" << 5;
    }
    void honestCounts()
    {
        QFETCH(QString, fault);
        QFETCH(int, renamed);
        JobRig job;
        job.options.silentMode.set(true);
        job.addFiles({ u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s });
        job.prefix(QStringLiteral("x_"));
        job.driver.press();
        // Renames 3, 4 and 5 fail with ENOSPC, so 2 of the 5 go through.
        if (fault == u"full")
            for (int n : { 3, 4, 5 })
                job.fs.failOn(FaultyFileSystem::Op::Rename, n, ENOSPC);
        // Removing the whole folder after the preview makes every rename fail.
        if (fault == u"vanished")
            QVERIFY(QDir(job.dir.path()).removeRecursively());
        std::vector<JobSummary> shown;
        job.driver.hooks().showDone = [&](const JobSummary& s) { shown.push_back(s); };
        job.driver.press();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].value(2), QString::number(renamed));
        // The share saved is 100 minus the renamed share. Worked: 2 renamed of 5 gives 100 - 40 =
        // 60.
        QCOMPARE(shown[0].value(5), JobSummary::percentText(100.0 - renamed * 100.0 / 5, QLocale::system()));
        // The store is fresh for each rig, so fcount equals this pass's renames.
        QCOMPARE(
            job.store.get(QStringLiteral("Tamecase"), QStringLiteral("Settings"), QStringLiteral("fcount"))
                .toInt(),
            renamed);
        QCOMPARE(job.view.result, QStringLiteral("%1 of 5 files done").arg(renamed));
    }

    void silentModeWithThreeFailures()
    {
        JobRig job;
        // The loaded start-up value keeps silent mode on.
        QCOMPARE(job.options.silentMode.value(), 1); // the start-up value
        job.addFiles({ u"a"_s, u"b"_s, u"c"_s, u"d"_s });
        job.prefix(QStringLiteral("x_"));
        job.driver.press();
        // Three of the four files are removed after the preview.
        for (const char* n : { "a", "b", "d" })
            QVERIFY(QFile::remove(job.folder() + QLatin1String(n)));

        job.driver.press();

        // Silent mode shows no box, however many renames fail.
        QVERIFY(job.messenger.shown().empty());
        int failed = 0;
        for (const JobItem& r : job.list.rows()) {
            if (r.statusMark == JobItem::StatusMark::Problem) {
                ++failed;
                QCOMPARE(r.remarks, QStringLiteral("ERR: File Not Found"));
                QCOMPARE(r.newName, r.originalName);
            }
        }
        QCOMPARE(failed, 3);
        QCOMPARE(job.onDisk(), QStringList { u"x_c"_s });
        QCOMPARE(job.view.result, QStringLiteral("1 of 4 files done"));
    }

    void remarks_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("remark");
        // Each error number that the file system returns maps to the remark the row gets.
        QTest::newRow("52") << 52 << "ERR: Bad/Reserved Filename";
        QTest::newRow("53") << 53 << "ERR: File Not Found";
        QTest::newRow("57") << 57 << "ERR: Device I/O Error";
        QTest::newRow("58") << 58 << "ERR: File Already Exists";
        QTest::newRow("61") << 61 << "ERR: Disk Full !";
        QTest::newRow("67") << 67 << "ERR: Too Many Files In Directory";
        QTest::newRow("70") << 70 << "ERR: Permission Denied";
        QTest::newRow("71") << 71 << "ERR: Disk Not Ready";
        QTest::newRow("75") << 75 << "ERR: Read Only/Un-Accessable File";
    }
    void remarks()
    {
        QFETCH(int, number);
        QFETCH(QString, remark);
        JobRig job;
        job.addFiles({ u"a"_s, u"b"_s });
        job.prefix(QStringLiteral("x_"));
        job.driver.press();
        // The first rename call fails with the given number. The second row's rename succeeds.
        job.fs.renameFailures = { makeError(number, QStringLiteral("rename")) };
        job.driver.press();
        // One call per row: a failure with one of these numbers is not retried.
        QCOMPARE(job.fs.calls(FaultyFileSystem::Op::Rename), 2); // tried once, no retry
        QCOMPARE(job.list[0].remarks, remark);
        QCOMPARE(job.list[0].statusMark, JobItem::StatusMark::Problem);
        QCOMPARE(job.list[1].remarks, QString());
        QCOMPARE(job.onDisk(), (QStringList { u"a"_s, u"x_b"_s }));
    }

    // With the replace list read as patterns, a From that is no pattern stops the preview with
    // one message before any row is converted; the job stays ready for another press.
    void invalidPatternStopsThePreview()
    {
        JobRig job;
        job.addFiles({ u"a_b"_s, u"c_d"_s });
        job.options.replaceEnabled.set(true);
        job.options.replaceRegex.set(true);
        // The second pair's From "(x" has no closing parenthesis, so it is not a valid pattern.
        job.options.replaceList.set({ { u"_"_s, u"-"_s }, { u"(x"_s, u"y"_s } });
        job.driver.press();
        QCOMPARE(job.messenger.texts(),
            QStringList {
                u"The replace list's pattern '(x' is not a valid regular expression: missing closing "
                "parenthesis at position 2"_s });
        // No row is converted, not even by the valid first pair.
        QCOMPARE(job.state.convertedCount, 0);
        QCOMPARE(job.list[0].newName, QString());
        QCOMPARE(job.driver.phase(), JobDriver::Phase::Listed);

        job.messenger.clear();
        // Worked: the first pair turns "c_d" into "c-d", then "(c)" with "\1\1" doubles the c,
        // giving "cc-d".
        job.options.replaceList.set({ { u"_"_s, u"-"_s }, { u"(c)"_s, u"\\1\\1"_s } });
        job.driver.press();
        QCOMPARE(job.messenger.texts(), QStringList());
        QCOMPARE(job.list[0].newName, u"a-b"_s);
        QCOMPARE(job.list[1].newName, u"cc-d"_s);
    }

    // A name a pattern is too costly for keeps its stem at that step, gets the other rules and
    // the remark; the other rows are converted as usual and the job renames them all.
    void runawayPatternLeavesARemark()
    {
        JobRig job;
        // 200 a's followed by "!" cannot match (a+)+$. The nested repetition makes the pattern
        // engine try a huge number of ways before it gives up.
        const QString runaway = QString(200, u'a') + u'!';
        job.addFiles({ runaway, u"aa"_s });
        job.options.replaceEnabled.set(true);
        job.options.replaceRegex.set(true);
        job.options.replaceList.set({ { u"(a+)+$"_s, u"x"_s } });
        job.prefix(QStringLiteral("p_"));
        job.options.prefixEnabled.set(true);
        job.driver.press();
        QCOMPARE(job.messenger.texts(), QStringList());
        // The long name keeps its stem at the replace step but still gets the prefix. "aa" is
        // replaced whole and becomes "p_x".
        QCOMPARE(job.list[0].newName, u"p_"_s + runaway);
        QCOMPARE(job.list[0].remarks, u"Pattern too complex"_s);
        QCOMPARE(job.list[0].statusMark, JobItem::StatusMark::NewName);
        QCOMPARE(job.list[1].newName, u"p_x"_s);
        QCOMPARE(job.list[1].remarks, QString());
        // The remark is on the row, and none is left pending in the state.
        QCOMPARE(job.state.pendingRemark, QString());
        job.driver.press();
        QCOMPARE(job.onDisk(), (QStringList { u"p_"_s + runaway, u"p_x"_s }));
    }

    void outOfMemoryIsRetriedAfterOk()
    {
        JobRig job;
        job.addFiles({ u"a"_s });
        job.prefix(QStringLiteral("x_"));
        job.driver.press();
        const Error oom = makeError(ErrorNumber::OutOfMemory, QStringLiteral("rename"));
        // Two out-of-memory failures, then the third try succeeds.
        job.fs.renameFailures = { oom, oom };
        job.driver.press();
        // One box per failure, each with an OK button only. After each box the rename is tried
        // again.
        QCOMPARE(job.messenger.shown().size(), size_t(2));
        QCOMPARE(job.messenger.shown()[0].text,
            QStringLiteral(
                "Your computer is out of memory resources\r\nClose some applications and press OK"));
        QCOMPARE(job.messenger.shown()[0].caption, QStringLiteral("Out of Memory"));
        QCOMPARE(job.messenger.shown()[0].buttons, Messenger::Buttons::Ok);
        QCOMPARE(job.onDisk(), QStringList { u"x_a"_s });
        QCOMPARE(job.list[0].remarks, QString());
    }

    void outOfMemoryRetryLimit()
    {
        JobRig job;
        job.addFiles({ u"a"_s });
        job.prefix(QStringLiteral("x_"));
        // A limit of 1 allows one retry, so there are two calls and then the row fails, although a
        // third failure is still queued.
        job.driver.renamer().setMemoryRetryLimit(1);
        job.driver.press();
        const Error oom = makeError(ErrorNumber::OutOfMemory, QStringLiteral("rename"));
        job.fs.renameFailures = { oom, oom, oom };
        job.driver.press();
        QCOMPARE(job.fs.calls(FaultyFileSystem::Op::Rename), 2);
        // The row gets "Unknown Error" and keeps its name.
        QCOMPARE(job.list[0].remarks, QStringLiteral("Unknown Error"));
        QCOMPARE(job.onDisk(), QStringList { u"a"_s });
    }

    void unknownErrorAsksRetryOrCancel_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("retry renames") << true;
        QTest::newRow("cancel skips") << false;
    }
    void unknownErrorAsksRetryOrCancel()
    {
        QFETCH(bool, retry);
        JobRig job;
        job.addFiles({ u"a"_s });
        job.prefix(QStringLiteral("x_"));
        std::vector<bool> pointer;
        job.driver.hooks().setBusyPointer = [&](bool on) { pointer.push_back(on); };
        job.driver.press();
        pointer.clear();
        // 1234 is not one of the numbers that have a remark, so the driver shows the
        // retry-or-cancel box.
        job.fs.renameFailures
            = { makeError(1234, QStringLiteral("rename"), QStringLiteral("Strange failure")) };
        job.messenger.answer(retry ? Messenger::Answer::Retry : Messenger::Answer::Cancel);

        job.driver.press();

        QCOMPARE(job.messenger.shown().size(), size_t(1));
        const auto& box = job.messenger.shown()[0];
        QCOMPARE(box.caption, QStringLiteral("Error Trapped !"));
        QCOMPARE(box.buttons, Messenger::Buttons::RetryCancel);
        QCOMPARE(box.text,
            QStringLiteral("U Oh, sorry but it looks like this program made some error.\r\n\r\n\r\n"
                           "Please contact the author with the details\r\nError # 1234\r\nSource :rename\r\n"
                           "Error Desc.:Strange failure\r\n\r\n"
                           "Anyway, press RETRY to let me try again, else this file will be skipped"));
        // The normal pointer is back while the box asks.
        QCOMPARE(pointer, (std::vector<bool> { true, false, true, false }));
        // Retry tries the rename again, and it succeeds. Cancel skips the row with "Unknown Error"
        // and its old name.
        if (retry) {
            QCOMPARE(job.onDisk(), QStringList { u"x_a"_s });
            QCOMPARE(job.list[0].remarks, QString());
        } else {
            QCOMPARE(job.onDisk(), QStringList { u"a"_s });
            QCOMPARE(job.list[0].remarks, QStringLiteral("Unknown Error"));
            QCOMPARE(job.list[0].newName, QStringLiteral("a"));
            QCOMPARE(job.list[0].statusMark, JobItem::StatusMark::Problem);
        }
    }

    void existingTargetIsNeverReplaced()
    {
        JobRig job;
        job.addFiles({ u"a"_s });
        // A file already holds the target name.
        makeFile(job.folder() + u"x_a"_s, "precious");
        job.prefix(QStringLiteral("x_"));
        job.driver.press();
        job.driver.press();
        // The rename is refused rather than replacing x_a, whose content stays as it was.
        QCOMPARE(job.list[0].remarks, QStringLiteral("ERR: File Already Exists"));
        QCOMPARE(job.content(u"x_a"_s), QByteArray("precious"));
        QCOMPARE(job.content(u"a"_s), QByteArray("a"));
    }

    void noWorkableFiles()
    {
        JobRig job;
        job.addFiles({ u"a"_s, u"b"_s });
        // Nothing is selected, so the preview has no row to work on.
        job.list.selectAll(false);
        int changes = 0;
        job.driver.hooks().buttonsChanged = [&] { ++changes; };
        job.driver.press();
        // The preview empties the list and stays in the listed phase with both buttons usable.
        QCOMPARE(job.messenger.texts(), QStringList { u"No Workable Files Found In Selected Path"_s });
        QVERIFY(job.list.isEmpty());
        QCOMPARE(job.driver.phase(), JobDriver::Phase::Listed);
        QCOMPARE(job.driver.jobButtonCaption(), QStringLiteral("&Preview"));
        QVERIFY(job.driver.jobButtonEnabled());
        QVERIFY(job.driver.closeButtonEnabled());
        // Indexed from 1 as in the other tests: two rows, both deselected.
        QCOMPARE(job.state.selectedAtPreview, (std::vector<bool> { false, false, false }));
    }

    void buttonStatesFollowTheJob()
    {
        JobRig job;
        job.addFiles({ u"a"_s, u"b"_s });
        job.prefix(QStringLiteral("x_"));
        std::vector<ButtonState> seen;
        // Records a snapshot each time the driver reports a change of buttons.
        job.driver.hooks().buttonsChanged = [&] { seen.push_back(job.buttons()); };
        std::vector<ButtonState> atSummary;
        job.driver.hooks().showDone = [&](const JobSummary&) { atSummary.push_back(job.buttons()); };

        // Before any press: Preview and Cancel, both enabled, Cancel not the default, and names
        // not editable.
        const ButtonState listed = job.buttons();
        QCOMPARE(listed.job, QStringLiteral("&Preview"));
        QVERIFY(listed.jobEnabled);
        QCOMPARE(listed.close, QStringLiteral("&Cancel"));
        QVERIFY(listed.closeEnabled);
        QVERIFY(!listed.closeDefault);
        QVERIFY(!job.driver.nameEditingEnabled());

        job.driver.press();
        QVERIFY(job.driver.nameEditingEnabled());
        // While previewing, both buttons are off.
        auto previewing = std::find_if(seen.begin(), seen.end(),
            [](const ButtonState& s) { return s.phase == JobDriver::Phase::Previewing; });
        QVERIFY(previewing != seen.end());
        QCOMPARE(previewing->job, QStringLiteral("&Preview"));
        QVERIFY(!previewing->jobEnabled);
        QVERIFY(!previewing->closeEnabled);
        const ButtonState preview = job.buttons();
        QCOMPARE(preview.phase, JobDriver::Phase::PreviewState);
        QCOMPARE(preview.job, QStringLiteral("&Begin"));
        QVERIFY(preview.jobEnabled);
        QCOMPARE(preview.close, QStringLiteral("OK"));
        QVERIFY(preview.closeEnabled);
        QVERIFY(preview.closeDefault); // Enter now closes the window
        QCOMPARE(seen.back().phase, JobDriver::Phase::PreviewState);
        // isPreview is false once a preview has been built. A change of order sets it back to
        // true.
        QVERIFY(!job.state.isPreview);

        seen.clear();
        job.driver.press();
        auto renaming = std::find_if(seen.begin(), seen.end(),
            [](const ButtonState& s) { return s.phase == JobDriver::Phase::Renaming; });
        // While renaming, Begin is off and OK stays on.
        QVERIFY(renaming != seen.end());
        QCOMPARE(renaming->job, QStringLiteral("&Begin"));
        QVERIFY(!renaming->jobEnabled);
        QCOMPARE(renaming->close, QStringLiteral("OK"));
        QVERIFY(renaming->closeEnabled);
        QCOMPARE(atSummary.size(), size_t(1));
        // The summary is shown once the phase is Done.
        QCOMPARE(atSummary[0].phase, JobDriver::Phase::Done);
        const ButtonState done = job.buttons();
        QCOMPARE(done.job, QStringLiteral("&Begin"));
        QVERIFY(!done.jobEnabled);
        QCOMPARE(done.close, QStringLiteral("OK"));
        QVERIFY(done.closeEnabled);
        QVERIFY(done.closeDefault);

        // The job is done: a further press changes nothing.
        const int calls = job.fs.calls(FaultyFileSystem::Op::Rename);
        // A further press changes nothing.
        job.driver.press();
        QCOMPARE(job.fs.calls(FaultyFileSystem::Op::Rename), calls);
    }

    void stepsRunInOrder()
    {
        JobRig job;
        job.addFiles({ u"a"_s, u"b"_s });
        job.prefix(QStringLiteral("x_"));
        // Logging is on and undo is forced on, so the journal and log steps appear in the events.
        job.options.logging.set(true);
        job.state.undoEnabled = true;
        QStringList& ev = job.view.events;
        auto& h = job.driver.hooks();
        // Hooks append their own words to the view's events, so hooks and view calls are checked
        // as one sequence.
        h.updateHistory = [&] { ev << QStringLiteral("history"); };
        h.pauseBeforeWeed = [&] { ev << QStringLiteral("pause"); };
        h.setBusyPointer = [&](bool on) { ev << (on ? QStringLiteral("busy") : QStringLiteral("normal")); };
        h.undoAvailable
            = [&](bool exists) { ev << (exists ? QStringLiteral("journal") : QStringLiteral("no journal")); };
        h.logAvailable
            = [&](bool exists) { ev << (exists ? QStringLiteral("log") : QStringLiteral("no log")); };
        h.showDone = [&](const JobSummary&) { ev << QStringLiteral("done"); };

        // The preview updates the history first, then weeds with a pause and a list update, then
        // converts rows under a busy pointer. It writes no journal or log and shows no summary.
        job.driver.press();
        QCOMPARE(ev,
            (QStringList { u"history"_s,
                u"doing:'Smart Weed' Job Optimizer Engine in progress... -- Weeding out "_s
                u"baggage files..."_s,
                u"pause"_s, u"begin"_s, u"end"_s, u"doing:"_s, u"busy"_s, u"doing:Mapping Directories..."_s,
                u"begin"_s, u"end"_s, u"normal"_s, u"doing:Job Complete"_s }));

        ev.clear();
        job.list[1].selected = false; // deselected after the preview: not renamed
        // The Begin pass weeds again, dropping row 1, which was deselected after the preview. It
        // renames with a list update, writes the journal and then the log, and shows the normal
        // pointer and the summary last.
        job.driver.press();
        QCOMPARE(ev,
            (QStringList {
                u"doing:'Smart Weed' Job Optimizer Engine in progress... -- Weeding out baggage files..."_s,
                u"pause"_s, u"begin"_s, u"end"_s, u"doing:"_s, u"busy"_s, u"begin"_s, u"end"_s,
                u"doing:Backup in progress..."_s, u"journal"_s, u"doing:Creating log file..."_s, u"log"_s,
                u"normal"_s, u"doing:Job Complete"_s, u"done"_s }));
        // b was deselected, so it keeps its name.
        QCOMPARE(job.onDisk(), (QStringList { u"b"_s, u"x_a"_s }));
        // The journal holds exactly the renamed row.
        QFile journal(job.driver.dataFolder() + u"backup.dat"_s);
        // The journal file is in the data folder. Each record is the quoted old path, a comma, the
        // quoted new path and "\r\n".
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const QString line = u"\""_s + job.folder() + u"a\",\""_s + job.folder() + u"x_a\"\r\n"_s;
        QCOMPARE(QString::fromUtf8(journal.readAll()), line);
    }

    void previewNeverWritesJournalOrLog()
    {
        JobRig job;
        job.addFiles({ u"a"_s });
        job.options.logging.set(true);
        job.state.undoEnabled = true;
        // dataFolder ends with a slash, so file names join to it directly.
        const QString journal = job.driver.dataFolder() + u"backup.dat"_s;
        const QString log = job.driver.dataFolder() + u"Tamecase.log"_s;
        job.prefix(QStringLiteral("x_"));
        job.driver.press();
        // The preview writes neither file, even with logging and undo on.
        QVERIFY(!QFile::exists(journal));
        QVERIFY(!QFile::exists(log));
        // Logging is turned off before Begin, so the journal is written and the log is not.
        job.options.logging.set(false);
        job.list.selectAll(true);
        job.driver.press();
        QVERIFY(QFile::exists(journal));
        QVERIFY(!QFile::exists(log));
    }

    void journalDeletedAtPreviewWithoutUndo_data()
    {
        QTest::addColumn<bool>("undoEnabled");
        QTest::newRow("undo disabled: deleted") << false;
        QTest::newRow("undo enabled: kept") << true;
    }
    void journalDeletedAtPreviewWithoutUndo()
    {
        QFETCH(bool, undoEnabled);
        JobRig job;
        job.state.undoEnabled = undoEnabled;
        const QString journal = job.driver.dataFolder() + u"backup.dat"_s;
        // The data folder lies inside the test home, so the user's own data folder is never
        // touched.
        QVERIFY(journal.startsWith(job.home.dataFolder()));
        makeFile(journal, "\"/a/b\",\"/a/c\"\r\n");
        std::vector<bool> reported;
        job.driver.hooks().undoAvailable = [&](bool exists) { reported.push_back(exists); };
        job.addFiles({ u"a"_s });
        job.driver.press();
        // With undo off, the preview deletes the earlier journal and reports it gone once. With
        // undo on, it keeps the journal and reports nothing.
        QCOMPARE(QFile::exists(journal), undoEnabled);
        QCOMPARE(reported, undoEnabled ? std::vector<bool>() : std::vector<bool> { false });
    }

    void suggestionStep_data()
    {
        QTest::addColumn<int>("serial");
        QTest::addColumn<int>("suggest");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("shown");
        // The suggestion step runs only with both serial naming and suggestions on, and with more
        // than one row.
        QTest::newRow("serial and suggest, two folders") << 1 << 1 << 3 << true;
        QTest::newRow("one row") << 1 << 1 << 1 << false;
        QTest::newRow("suggest off") << 1 << 0 << 3 << false;
        QTest::newRow("serial off") << 0 << 1 << 3 << false;
    }
    void suggestionStep()
    {
        QFETCH(int, serial);
        QFETCH(int, suggest);
        QFETCH(int, rows);
        QFETCH(bool, shown);
        JobRig job;
        job.options.serialNaming.set(serial);
        job.options.autoSuggest.set(suggest);
        // Rows 0 and 1 share the folder one/, and row 2 is in two/.
        const QStringList folders { job.folder() + u"one/"_s, job.folder() + u"one/"_s,
            job.folder() + u"two/"_s };
        for (int i = 0; i < rows; ++i) {
            makeFile(folders[i] + QStringLiteral("f%1").arg(i));
            job.list.append(QStringLiteral("f%1").arg(i), folders[i]);
        }
        job.list.selectAll(true);
        int calls = 0;
        job.driver.hooks().showSuggestions = [&](SuggestionList& list) {
            ++calls;
            // One suggestion row per folder, in the order the folders first appear.
            QCOMPARE(list.size(), size_t(2));
            QCOMPARE(list[0].directory, folders[0]);
            QCOMPARE(list[1].directory, folders[2]);
            for (const SuggestionRow& r : list)
                QCOMPARE(r.isDefault, r.suggestion == job.options.prefixText());
        };
        job.driver.press();
        QCOMPARE(calls, shown ? 1 : 0);
        QVERIFY(job.driver.suggestions().empty()); // discarded after the pass
    }

    void closeRetriesRefresh()
    {
        JobRig job;
        int refreshes = 0;
        // The first refresh fails. Later ones succeed, since a default-constructed Error stands
        // for success.
        job.driver.hooks().refreshMainWindow = [&]() -> Error {
            ++refreshes;
            return refreshes == 1 ? makeError(ErrorNumber::PathNotFound, QStringLiteral("list")) : Error();
        };
        // With Retry, the refresh runs again, works, and close returns true.
        job.messenger.answer(Messenger::Answer::Retry);
        QVERIFY(job.driver.close());
        QCOMPARE(refreshes, 2);
        QCOMPARE(job.messenger.shown()[0].text,
            QStringLiteral("An error has been trapped !\r\nPress RETRY to retry."));
        QCOMPARE(job.messenger.shown()[0].caption, QStringLiteral("Error Trapped !"));

        // The counter is reset, so the first call fails again. Cancel gives up after that one
        // call, and close returns false.
        refreshes = 0;
        job.messenger.answer(Messenger::Answer::Cancel);
        QVERIFY(!job.driver.close());
        QCOMPARE(refreshes, 1);
    }

    void roundSeconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<float>("rounded");
        // Seconds are rounded to three decimals: 1.23456 gives 1.235, and anything below half a
        // millisecond gives 0.
        QTest::newRow("1.23456") << 1.23456 << 1.235f;
        QTest::newRow("below half a millisecond") << 0.0004 << 0.0f;
        QTest::newRow("whole") << 2.0 << 2.0f;
        // A negative time counts as 0.
        QTest::newRow("negative counts as 0") << -0.5 << 0.0f;
    }
    void roundSeconds()
    {
        QFETCH(double, seconds);
        QFETCH(float, rounded);
        QCOMPARE(JobDriver::roundSeconds(seconds), rounded);
    }

    void summaryOfAJob()
    {
        JobRig job;
        // A stored count of 7, which the pass adds to.
        job.store.save(QStringLiteral("Tamecase"), QStringLiteral("Settings"), QStringLiteral("fcount"),
            QStringLiteral("7"));
        QStringList names;
        for (int i = 1; i <= 20; ++i)
            names << QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
        job.addFiles(names);
        for (int i = 15; i < 20; ++i)
            job.list[i].selected = false;
        job.driver.press();
        QCOMPARE(job.list.count(), 15);
        // The names are already in form, so the preview gives no new names. Five are typed by hand
        // and selected.
        for (int i = 0; i < 5; ++i) {
            job.list[i].newName = QStringLiteral("n") + job.list[i].originalName;
            job.list[i].selected = true;
        }
        std::vector<JobSummary> shown;
        job.driver.hooks().showDone = [&](const JobSummary& s) { shown.push_back(s); };
        job.driver.press();

        QCOMPARE(shown.size(), size_t(1));
        const JobSummary& s = shown[0];
        // Worked: 20 listed, 15 selected, 5 renamed. The share saved is 100 - 5 * 100 / 15 =
        // 66.666..., shown as "66.67%".
        QCOMPARE(s.value(0), QStringLiteral("20"));
        QCOMPARE(s.value(1), QStringLiteral("15"));
        QCOMPARE(s.value(2), QStringLiteral("5"));
        QCOMPARE(s.value(5), QStringLiteral("66.67%"));
        QCOMPARE(s.previewSeconds, job.state.previewSeconds);
        QCOMPARE(s.renameSeconds, job.state.renameSeconds);
        // 7 + 5 = 12.
        QCOMPARE(
            job.store.get(QStringLiteral("Tamecase"), QStringLiteral("Settings"), QStringLiteral("fcount")),
            QStringLiteral("12"));
    }

    void summaryTexts_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("renamed");
        QTest::addColumn<QString>("percent");
        // Worked: 100 - 1 * 100 / 8 = 87.5 shows one decimal. Whole values keep one decimal
        // ("100.0%", "0.0%"). 100 - 2 * 100 / 3 = 33.333... shows two.
        QTest::newRow("20/15/5") << 15 << 5 << "66.67%";
        QTest::newRow("nothing renamed") << 4 << 0 << "100.0%";
        QTest::newRow("one decimal") << 8 << 1 << "87.5%";
        QTest::newRow("all renamed") << 3 << 3 << "0.0%";
        QTest::newRow("rounded down") << 3 << 2 << "33.33%";
    }
    void summaryTexts()
    {
        QFETCH(int, selected);
        QFETCH(int, renamed);
        QFETCH(QString, percent);
        JobSummary s;
        s.selected = selected;
        s.renamed = renamed;
        // The C locale fixes the decimal sign as a point.
        QCOMPARE(s.value(5, QLocale::c()), percent);
    }

    void durationTexts_data()
    {
        QTest::addColumn<float>("seconds");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // Whole seconds show no decimals and others up to three, with the locale's decimal sign
        // and no grouping, even for 1234.5.
        QTest::newRow("0.125") << 0.125f << "C"
                               << "0.125 seconds";
        QTest::newRow("whole") << 2.0f << "C"
                               << "2 seconds";
        QTest::newRow("rounded 1.235") << 1.235f << "C"
                                       << "1.235 seconds";
        QTest::newRow("zero") << 0.0f << "C"
                              << "0 seconds";
        QTest::newRow("decimal comma") << 1.235f << "de_DE"
                                       << "1,235 seconds";
        QTest::newRow("no grouping") << 1234.5f << "en_US"
                                     << "1234.5 seconds";
    }
    void durationTexts()
    {
        QFETCH(float, seconds);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(JobSummary::secondsText(seconds, QLocale(locale)), text);
    }

    void captions()
    {
        const QStringList expected { u"Total files in selected path:"_s, u"Total files selected by user:"_s,
            u"Total files actually renamed:"_s, u"Preview built in:"_s, u"Final renaming in:"_s,
            u"Total processing saved:"_s };
        // One caption per figure, in the order that value() uses.
        for (int i = 0; i < JobSummary::FigureCount; ++i)
            QCOMPARE(JobSummary::caption(i), expected[i]);
    }

    void fileCountGrows()
    {
        TestHome home;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs);
        // An empty store counts from 0, and adding 0 leaves 3.
        QCOMPARE(JobSummary::addToFileCount(store, 3), qint64(3));
        QCOMPARE(JobSummary::addToFileCount(store, 0), qint64(3));
        // The key is saved in capitals and the value with a leading space. The next add still
        // reads 40 and gives 42, which reads back under the lower-case key.
        store.save(QStringLiteral("Tamecase"), QStringLiteral("Settings"), QStringLiteral("FCOUNT"),
            QStringLiteral(" 40"));
        QCOMPARE(JobSummary::addToFileCount(store, 2), qint64(42));
        QCOMPARE(store.get(QStringLiteral("Tamecase"), QStringLiteral("Settings"), QStringLiteral("fcount")),
            QStringLiteral("42"));
    }
};

// Builds a main that uses a QCoreApplication without GUI and runs every test slot of
// TestJobDriver.
QTEST_GUILESS_MAIN(TestJobDriver)
#include "tst_jobdriver.moc"
