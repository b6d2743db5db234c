// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"
#include "MemoryFileSystem.h"
#include "platform/FileSystem.h"
#include "settings/FolderCommands.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include "TestFolder.h"
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

namespace {

using Groups = QHash<QString, QHash<QString, QString>>;

// A desktop-file value with its string escapes (\s \n \t \r \\) undone.
QString unescapeValue(const QString& value)
{
    // For example, a\sb becomes "a b". A backslash at the very end is kept as it is. An escape
    // outside the list gives the character itself, so a doubled backslash gives one backslash.
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\\' || i + 1 == value.size()) {
            out += value.at(i);
            continue;
        }
        const QChar c = value.at(++i);
        out += c == u's' ? QChar(u' ')
            : c == u'n'  ? QChar(u'\n')
            : c == u't'  ? QChar(u'\t')
            : c == u'r'  ? QChar(u'\r')
                         : c;
    }
    return out;
}

// Reads key files into group, key and value. Empty and "#" lines are skipped, and a bracketed line
// opens a group; lines before any header fall into an unnamed group. Keys are trimmed, while
// values are only unescaped, and a later duplicate key replaces the earlier one. A line with no
// "=", or one that begins with it, is dropped.
Groups parseKeyFile(const QByteArray& data)
{
    Groups groups;
    QString group;
    for (const QString& line : QString::fromUtf8(data).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            groups[group][line.left(eq).trimmed()] = unescapeValue(line.mid(eq + 1));
    }
    return groups;
}

// Splits an Exec line into words as the Desktop Entry rules read it (shellQuotes false):
// double quotes, inside which '\' escapes '"', '`', '$' and '\'; a reserved character outside
// quotes is a fault. With shellQuotes the line is read as a shell reads it without expanding
// anything (Nemo): single quotes and bare backslashes as well.
QStringList splitCommand(const QString& line, bool shellQuotes, QString& fault)
{
    // Characters the Desktop Entry rules reserve. Met outside quotes, each one sets fault but
    // stays in the word. Each new fault overwrites the last, so only the last one found is
    // reported.
    static const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // Only a plain space separates words; a tab is reserved and therefore a fault.
        if (c == u' ') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else if (c == u'"') {
            // A quoted part makes a word even when empty, so "" gives an empty argument and "a b"c
            // gives the single word "a bc".
            inWord = true;
            for (++i; i < line.size() && line.at(i) != u'"'; ++i) {
                if (line.at(i) == u'\\' && i + 1 < line.size()
                    && QStringLiteral("\"`$\\").contains(line.at(i + 1)))
                    ++i;
                else if (line.at(i) == u'\\' || line.at(i) == u'`' || line.at(i) == u'$')
                    fault = QStringLiteral("unescaped ") + line.at(i) + QStringLiteral(" in quotes");
                word += line.at(i);
            }
            // The loop ran off the end without finding the closing quote.
            if (i == line.size())
                fault = QStringLiteral("unclosed double quote");
        } else if (shellQuotes && c == u'\'') {
            inWord = true;
            for (++i; i < line.size() && line.at(i) != u'\''; ++i)
                word += line.at(i);
            if (i == line.size())
                fault = QStringLiteral("unclosed single quote");
        } else if (shellQuotes && c == u'\\' && i + 1 < line.size()) {
            inWord = true;
            word += line.at(++i);
        } else {
            if (reserved.contains(c))
                fault = QStringLiteral("reserved character ") + c + QStringLiteral(" outside quotes");
            inWord = true;
            word += c;
        }
    }
    // Keeps the final word; a line ending in spaces adds no empty word.
    if (inWord)
        words << word;
    return words;
}

// Expands the field codes of one Exec word list: "%f"/"%F" as a word of its own becomes the
// folder, "%%" a percent sign.
QStringList expandDesktop(const QStringList& words, const QString& folder)
{
    // Only a field code standing as a whole word is replaced, while "%%" is undone inside every
    // word, so "100%%" gives "100%". The folder is put in after splitting, so a "%f", a "%" or a
    // space in its name is neither split nor expanded again.
    QStringList out;
    for (const QString& w : words) {
        if (w == QStringLiteral("%f") || w == QStringLiteral("%F"))
            out << folder;
        else
            out << QString(w).replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return out;
}

// Nemo's expansion of an Exec text with Quote=single: "%F" becomes the path in single quotes.
QString expandNemo(const QString& exec, const QString& folder)
{
    // Codes other than %% and %F are dropped together with their percent sign, and a "%" at the
    // very end is kept. Each ' in the path becomes '\''. For example, the folder it's turns into
    // 'it'\''s', which splitCommand with shellQuotes reads back as it's.
    QString out;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec.at(i) == u'%' && i + 1 < exec.size()) {
            const QChar code = exec.at(++i);
            if (code == u'%')
                out += u'%';
            else if (code == u'F')
                out += u'\'' + QString(folder).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
            continue;
        }
        out += exec.at(i);
    }
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing output compares like an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below root, with its content and whether it may be run.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    // The marker line after the content makes two snapshots equal only when each file has the same
    // bytes and the same run permission. Paths are the keys, so added or missing files make a
    // difference too.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = readAll(path) + (QFileInfo(path).isExecutable() ? "\n[x]" : "\n[-]");
    }
    return files;
}

}

class TestFolderCommands : public QObject {
    Q_OBJECT

private:
    TestFolder m_tmp;
    QString m_dataHome;
    QString m_program; // a stub that writes its arguments, each ending with NUL, to m_out
    QString m_out;
    const std::unique_ptr<FileSystem> m_posix = makePosixFileSystem();
    // Binds to the object m_posix owns. Members are built in declaration order, so m_posix must
    // stay declared above this one.
    FileSystem& m_fs = *m_posix;

    void makeStub(const QString& programFolder)
    {
        QDir().mkpath(programFolder);
        // The stub's name contains a space, and its folder comes from the data rows with quotes,
        // dollars and percent signs, so the commands written must quote the program path as well.
        // The output path is quoted with shellWord because it is pasted into the script text.
        m_program = programFolder + QStringLiteral("/tame case");
        m_out = m_tmp.path() + QStringLiteral("/argv.out");
        QFile stub(m_program);
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write(QString(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > ")
            + FolderCommandText::shellWord(m_out) + u'\n')
                       .toUtf8());
        stub.close();
        // Adds only the owner's run bit, enough for the user running the test.
        QVERIFY(stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner));
    }

    // Runs argv without a shell in folder and returns the arguments the stub received.
    QStringList run(const QStringList& argv, const QString& workingFolder = QString(),
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        // Removed first so that output left by an earlier run cannot pass for this one.
        QFile::remove(m_out);
        QProcess p;
        p.setProcessEnvironment(env);
        if (!workingFolder.isEmpty())
            p.setWorkingDirectory(workingFolder);
        // Started without a shell, so the words reach the program exactly as given.
        p.start(argv.first(), argv.mid(1));
        // A timeout or a nonzero exit gives one word carrying the program's stderr, which then
        // shows up in the QCOMPARE message.
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return { QStringLiteral("<failed: ") + QString::fromLocal8Bit(p.readAllStandardError()) + u'>' };
        // The program exited with 0 but never started the stub.
        if (!QFileInfo::exists(m_out))
            return { QStringLiteral("<not run>") };
        QStringList words = QString::fromUtf8(readAll(m_out)).split(QChar(0));
        words.removeLast(); // after the last NUL
        return words;
    }

    FolderCommands commands(SettingsStore& store)
    {
        // A fresh FolderCommands on the real file system, pointed at the stub and at the test's
        // own data folder.
        return FolderCommands(m_fs, store, m_program, m_dataHome);
    }

private Q_SLOTS:
    // The data home lives inside the temporary folder, so the real user's menus are never touched.
    void initTestCase() { m_dataHome = m_tmp.path() + QStringLiteral("/data"); }

    // Each test starts without the data folder left by the one before.
    void init() { QDir(m_dataHome).removeRecursively(); }

    void commandsPassTheFolderUnchanged_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("folderName");
        // Folder names with quotes, $, leading dashes, backquotes, backslashes, % codes and shell
        // operators; each must arrive as one untouched argument.
        QTest::newRow("quotes and dollar")
            << QStringLiteral("bin dir") << QStringLiteral("it's \"odd\" $HOME -r");
        QTest::newRow("leading dash, backquotes, backslash, percent")
            << QStringLiteral("bin dir") << QStringLiteral("-r `echo x` a\\b %f 100%");
        // Here the program path itself carries the awkward characters.
        QTest::newRow("program path with dollar, quotes and percent")
            << QStringLiteral("b$in 'x' \"y\" %f\\z") << QStringLiteral(" lead;space|&*?<>~#()");
    }

    void commandsPassTheFolderUnchanged()
    {
        QFETCH(QString, programFolder);
        QFETCH(QString, folderName);
        makeStub(m_tmp.path() + u'/' + programFolder);
        const QString parent = m_tmp.path() + QStringLiteral("/chosen");
        const QString folder = parent + u'/' + folderName;
        QVERIFY(QDir().mkpath(folder));

        SettingsStore store(m_fs, m_tmp.path() + QStringLiteral("/config"));
        QVERIFY(commands(store).addFolderCommands().ok());
        const QStringList plain { folder };
        // A second argument "/r" marks the variant that includes subfolders.
        const QStringList recursive { folder, QStringLiteral("/r") };

        // Dolphin: one service menu with both actions.
        const QString menuPath = m_dataHome + QStringLiteral("/kio/servicemenus/tamecase.desktop");
        // The service menu must be written with its run bit set.
        QVERIFY(QFileInfo(menuPath).isExecutable());
        const Groups menu = parseKeyFile(readAll(menuPath));
        QCOMPARE(menu.value(QStringLiteral("Desktop Entry")).value(QStringLiteral("MimeType")),
            QStringLiteral("inode/directory;"));
        const QStringList actions = menu.value(QStringLiteral("Desktop Entry"))
                                        .value(QStringLiteral("Actions"))
                                        .split(u';', Qt::SkipEmptyParts);
        QCOMPARE(actions.size(), 2);
        // Shown only while the program is there.
        QCOMPARE(menu.value(QStringLiteral("Desktop Entry")).value(QStringLiteral("TryExec")), m_program);
        const QStringList menuNames { QStringLiteral("Tamecase Files of This &Folder"),
            QStringLiteral("Tamecase Files of This Folder and &Subfolders") };
        // Each Exec line must split by the Desktop Entry rules without a fault, begin with the
        // program, and pass the folder unchanged when run.
        for (int i = 0; i < 2; ++i) {
            const auto action = menu.value(QStringLiteral("Desktop Action ") + actions.at(i));
            QCOMPARE(action.value(QStringLiteral("Name")), menuNames.at(i));
            QString fault;
            const QStringList words = splitCommand(action.value(QStringLiteral("Exec")), false, fault);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QCOMPARE(expandDesktop(words, folder).first(), m_program);
            QCOMPARE(run(expandDesktop(words, folder)), i == 0 ? plain : recursive);
        }

        // Nemo: two actions; the path is put in single quotes and the line split as a shell would.
        const QStringList nemoFiles { QStringLiteral("tamecase-folder.nemo_action"),
            QStringLiteral("tamecase-subfolders.nemo_action") };
        for (int i = 0; i < 2; ++i) {
            const auto action
                = parseKeyFile(readAll(m_dataHome + QStringLiteral("/nemo/actions/") + nemoFiles.at(i)))
                      .value(QStringLiteral("Nemo Action"));
            // Nemo names drop the & accelerator markers that Dolphin's names carry.
            QCOMPARE(action.value(QStringLiteral("Name")), QString(menuNames.at(i)).remove(u'&'));
            QCOMPARE(action.value(QStringLiteral("Quote")), QStringLiteral("single"));
            QCOMPARE(action.value(QStringLiteral("Selection")), QStringLiteral("s"));
            // Dependencies lists the program followed by a closing ";".
            QCOMPARE(action.value(QStringLiteral("Dependencies")), m_program + u';');
            QString fault;
            const QStringList words
                = splitCommand(expandNemo(action.value(QStringLiteral("Exec")), folder), true, fault);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QCOMPARE(run(words), i == 0 ? plain : recursive);
        }

        // Nautilus: the script runs in the current folder with the chosen name as argument and
        // the absolute paths, one a line, in the environment; either alone is enough.
        const QStringList scripts { QStringLiteral("Tamecase Files of This Folder"),
            QStringLiteral("Tamecase Files of This Folder and Subfolders") };
        for (int i = 0; i < 2; ++i) {
            const QString script = m_dataHome + QStringLiteral("/nautilus/scripts/") + scripts.at(i);
            QVERIFY(QFileInfo(script).isExecutable());
            const QStringList expected = i == 0 ? plain : recursive;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"), folder + u'\n');
            // With the paths variable set, the result is the same with or without the name
            // argument.
            QCOMPARE(run({ script, folderName }, parent, env), expected);
            QCOMPARE(run({ script }, parent, env), expected);
            // With the variable empty, the argument alone decides, whether it is a name relative
            // to the working folder or an absolute path given from elsewhere.
            env.insert(QStringLiteral("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"), QString());
            QCOMPARE(run({ script, folderName }, parent, env), expected);
            QCOMPARE(run({ script, folder }, m_tmp.path(), env), expected);
            // Nothing chosen: the folder shown, given by its address; without one, or with an
            // address that is no local folder, the program is not started.
            QCOMPARE(run({ script }, parent, env), QStringList { QStringLiteral("<not run>") });
            env.insert(QStringLiteral("NAUTILUS_SCRIPT_CURRENT_URI"),
                QString::fromLatin1(QUrl::fromLocalFile(folder).toEncoded()));
            QCOMPARE(run({ script }, parent, env), expected);
            // An address outside the local file system is not taken as a folder.
            env.insert(QStringLiteral("NAUTILUS_SCRIPT_CURRENT_URI"), QStringLiteral("trash:///"));
            QCOMPARE(run({ script }, parent, env), QStringList { QStringLiteral("<not run>") });
            // Removed so that the next round of the loop starts from the same environment.
            env.remove(QStringLiteral("NAUTILUS_SCRIPT_CURRENT_URI"));
        }
    }

    // Once the program is gone, a Nautilus script (which Nautilus cannot hide) says so in a
    // dialog, or on stderr where no dialog tool is found, and fails.
    void scriptOfARemovedProgramSaysSo()
    {
        makeStub(m_tmp.path() + QStringLiteral("/bin dir"));
        SettingsStore store(m_fs, m_tmp.path() + QStringLiteral("/config"));
        QVERIFY(commands(store).addFolderCommands().ok());
        // The program is removed after its files are written, leaving the scripts behind.
        QVERIFY(QFile::remove(m_program));
        const QString script = m_dataHome + QStringLiteral("/nautilus/scripts/Tamecase Files of This Folder");
        const QString tools = m_tmp.path() + QStringLiteral("/tools");
        const QString shown = m_tmp.path() + QStringLiteral("/shown.txt");
        QVERIFY(QDir().mkpath(tools));
        // A fake zenity that writes its arguments, one per line, to the file named by SHOWN, so
        // the dialog's text can be read back.
        QFile zenity(tools + QStringLiteral("/zenity"));
        QVERIFY(zenity.open(QIODevice::WriteOnly));
        zenity.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$SHOWN\"\n");
        zenity.close();
        QVERIFY(zenity.setPermissions(zenity.permissions() | QFileDevice::ExeOwner));
        const QString message = QStringLiteral("Tamecase is no longer installed");

        for (const bool withDialog : { true, false }) {
            // An empty environment, so the script sees only PATH and SHOWN. PATH points either at
            // the fake tool or at a folder that does not exist.
            QProcessEnvironment env;
            env.insert(QStringLiteral("PATH"), withDialog ? tools : m_tmp.path() + QStringLiteral("/none"));
            env.insert(QStringLiteral("SHOWN"), shown);
            QFile::remove(shown);
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QStringLiteral("/bin/sh"), { script, m_tmp.path() });
            QVERIFY(p.waitForFinished(30000));
            // Exit status 1 is expected in both cases, after the message has been given.
            QCOMPARE(p.exitCode(), 1);
            const QString said = withDialog ? QString::fromUtf8(readAll(shown))
                                            : QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(said.contains(message), qPrintable(said));
        }
    }

    void addshellTwiceEqualsOnce()
    {
        makeStub(m_tmp.path() + QStringLiteral("/bin dir"));
        SettingsStore store(m_fs, m_tmp.path() + QStringLiteral("/config"));
        QVERIFY(commands(store).addFolderCommands().ok());
        const auto once = snapshot(m_dataHome);
        // Five files: the service menu, the two Nemo actions and the two Nautilus scripts.
        QCOMPARE(once.size(), 5);
        QVERIFY(commands(store).addFolderCommands().ok());
        // The second add leaves every file with the same content and run bit.
        QCOMPARE(snapshot(m_dataHome), once);
        QCOMPARE(store.get(QStringLiteral("Tamecase"), SettingsKeys::Settings, SettingsKeys::ShellExt),
            QStringLiteral("1"));
    }

    void removeshellRemovesOnlyOurFiles()
    {
        makeStub(m_tmp.path() + QStringLiteral("/bin dir"));
        SettingsStore store(m_fs, m_tmp.path() + QStringLiteral("/config"));
        // Names close to ours, in the same folders, which removal must leave alone.
        const QStringList foreign { QStringLiteral("/kio/servicemenus/other.desktop"),
            QStringLiteral("/nautilus/scripts/Tamecase Files"),
            QStringLiteral("/nemo/actions/tamecase.nemo_action") };
        for (const QString& f : foreign) {
            QVERIFY(m_fs.makeFolder(QFileInfo(m_dataHome + f).path()).ok());
            QVERIFY(m_fs.replaceFile(m_dataHome + f, f.toUtf8()).ok());
        }
        const auto before = snapshot(m_dataHome);
        QVERIFY(commands(store).addFolderCommands().ok());
        // Exactly the five files of ours are added beside the foreign ones.
        QCOMPARE(snapshot(m_dataHome).size(), before.size() + 5);
        QVERIFY(commands(store).removeFolderCommands().ok());
        QCOMPARE(snapshot(m_dataHome), before);
        QCOMPARE(store.get(QStringLiteral("Tamecase"), SettingsKeys::Settings, SettingsKeys::ShellExt),
            QStringLiteral("0"));
        // Absent files are no failure.
        QVERIFY(commands(store).removeFolderCommands().ok());
        QCOMPARE(snapshot(m_dataHome), before);
    }

    // A failing disk is returned to the caller; the setting is stored as asked all the same.
    void failuresAreReturnedAndTheSettingStored()
    {
        SettingsStore store(m_fs, m_tmp.path() + QStringLiteral("/config"));
        MemoryFileSystem memory;
        FaultyFileSystem faulty(memory);
        // FolderCommands writes through the faulty layer to the memory disk, so no real file is
        // touched.
        FolderCommands onMemory(
            faulty, store, QStringLiteral("/usr/bin/tamecase"), QStringLiteral("/home/u/.local/share"));

        faulty.diskFull = true;
        // The disk-full error comes back in the returned Error, yet the setting is still stored as
        // "1".
        QCOMPARE(onMemory.addFolderCommands().number, ErrorNumber::DiskFull);
        QCOMPARE(store.get(QStringLiteral("Tamecase"), SettingsKeys::Settings, SettingsKeys::ShellExt),
            QStringLiteral("1"));

        faulty.diskFull = false;
        QVERIFY(onMemory.addFolderCommands().ok());
        // After a successful add, each file listed by files() holds its content and run bit on the
        // memory disk.
        for (const FolderCommands::File& f : onMemory.files()) {
            QCOMPARE(memory.content(f.path), f.content);
            QCOMPARE(memory.isExecutable(f.path), f.executable);
        }
        faulty.failOn(FaultyFileSystem::Op::Remove, 1, EACCES);
        // The EACCES failure comes back as PermissionDenied, and the setting still becomes "0".
        QCOMPARE(onMemory.removeFolderCommands().number, ErrorNumber::PermissionDenied);
        QCOMPARE(store.get(QStringLiteral("Tamecase"), SettingsKeys::Settings, SettingsKeys::ShellExt),
            QStringLiteral("0"));
        // Counts the files of ours still present.
        int left = 0;
        for (const FolderCommands::File& f : onMemory.files())
            left += memory.isFile(f.path) ? 1 : 0;
        QCOMPARE(left, 1); // the others were still removed
    }

    // The validator does not know the type "Service" of service menus and refuses the keys
    // that go with it; anything else it reports is a fault of ours.
    void serviceMenuPassesTheValidator()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        makeStub(m_tmp.path() + QStringLiteral("/bin dir"));
        SettingsStore store(m_fs, m_tmp.path() + QStringLiteral("/config"));
        QVERIFY(commands(store).addFolderCommands().ok());
        QProcess p;
        p.start(validator, { m_dataHome + QStringLiteral("/kio/servicemenus/tamecase.desktop") });
        QVERIFY(p.waitForFinished(30000));
        const QString report = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        // Every reported line must be one of the two complaints about the Service type; any other
        // line fails the test and is shown as the message. An empty report passes.
        for (const QString& line : report.split(u'\n', Qt::SkipEmptyParts)) {
            const bool serviceOnly = line.contains(QStringLiteral("but the type is \"Service\""))
                || line.contains(QStringLiteral("required key \"Name\" in group \"Desktop Entry\""));
            QVERIFY2(serviceOnly, qPrintable(line));
        }
    }
};

// No window is shown, so the test runs under a core application.
QTEST_GUILESS_MAIN(TestFolderCommands)
#include "tst_foldercommands.moc"
