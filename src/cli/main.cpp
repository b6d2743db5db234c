#include "cli/CliArguments.h"
#include "cli/CliOutput.h"
#include "cli/StderrMessenger.h"
#include "job/Gatherer.h"
#include "job/JobDriver.h"
#include "job/JobUndo.h"
#include "job/JobView.h"
#include "job/UndoJournal.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathText.h"
#include "platform/ProgramInfo.h"
#include "rules/SerialNumber.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

void write(FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

void write(FILE* stream, const QString& text)
{
    write(stream, text.toUtf8());
}

int usageError(const QString& message)
{
    write(stderr, QStringLiteral("tamecase-cli: ") + message + u'\n');
    return 2;
}

// The rows as they stand after the job: with --apply, the renaming pass worked on the rows the
// preview left selected, in order; the others keep what the preview gave them.
std::vector<JobItem> finalRows(const std::vector<JobItem>& preview, const JobList& renamed)
{
    std::vector<JobItem> rows;
    rows.reserve(preview.size());
    int next = 0;
    for (const JobItem& row : preview) {
        if (row.selected && next < renamed.count())
            rows.push_back(renamed[next++]);
        else
            rows.push_back(row);
    }
    return rows;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    CliArguments args;
    QString error;
    if (!args.parse(QCoreApplication::arguments().mid(1), error))
        return usageError(error);
    if (args.help) {
        write(stdout, CliArguments::helpText());
        return 0;
    }
    if (args.version) {
        write(stdout, QStringLiteral("tamecase-cli ") + ProgramInfo::version() + u'\n');
        return 0;
    }

    PosixFileSystem fs;
    StderrMessenger messenger;
    NullJobView view;

    if (args.undo) {
        UndoJournal journal(fs, Folders::dataFolder());
        JobUndo undo(journal, fs, messenger);
        const UndoResult result = undo.runUnattended();
        for (const QString& line : undo.report(result))
            write(stderr, line + u'\n');
        if (result.outcome == UndoResult::Outcome::Busy)
            return 2;
        return result.failures.empty() && result.damagedLine == 0 ? 0 : 1;
    }

    SettingsStore store(fs);
    Options options(&store);
    options.loadStartupValues();
    args.applyTo(options);
    const QString badSerial = SerialCounter::checkFields(options);
    if (!badSerial.isEmpty())
        return usageError(badSerial);

    QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(args.folder));
    if (!folder.endsWith(u'/'))
        folder += u'/';
    if (!fs.isFolder(folder))
        return usageError(QStringLiteral("cannot list '%1': not a folder").arg(args.folder));

    // A folder that cannot be listed is a usage error, not an empty job.
    const Error listable = fs.list(folder, QString(), -1, [](const ListedEntry&) { return false; });
    if (listable.failed())
        return usageError(QStringLiteral("cannot list '%1': %2").arg(args.folder, listable.description));

    JobList list;
    JobState state;
    state.undoEnabled = options.chkBackup == 1;
    Gatherer gatherer(options, fs, messenger, view, list);
    gatherer.setAskToBegin(false);
    gatherer.displayFiles(withoutTrailingSlashes(folder), args.pattern, QLocale::system());
    if (list.isEmpty()) {
        write(stdout, CliOutput::records({}, args.format));
        return 0;
    }

    JobDriver driver(options, store, fs, messenger, view, list, state);
    // Nobody can free memory for a headless run: a few retries, then the row fails.
    driver.renamer().setMemoryRetryLimit(3);

    driver.press();
    std::vector<JobItem> rows = list.rows();
    if (args.apply) {
        driver.press();
        if (driver.blockedByOtherJob())
            return 2; // the messenger said so on stderr
        rows = finalRows(rows, list);
    }

    write(stdout, CliOutput::records(rows, args.format));
    std::fflush(stdout);

    write(stderr, driver.resultText() + u'\n');
    if (args.apply) {
        const JobSummary& summary = driver.summary();
        for (int i = 0; i < JobSummary::FigureCount; ++i)
            write(stderr, JobSummary::caption(i) + u' ' + summary.value(i) + u'\n');
    }

    for (const JobItem& row : rows)
        if (!row.remarks.isEmpty() || row.statusMark == 2)
            return 1;
    return 0;
}
