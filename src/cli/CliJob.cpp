// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliJob.h"

#include "cli/CliArguments.h"
#include "cli/RecordWriter.h"
#include "cli/StderrMessenger.h"
#include "job/Gatherer.h"
#include "job/Job.h"
#include "job/JobUndo.h"
#include "job/UndoJournal.h"
#include "platform/ConsoleText.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathText.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QDir>

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kUsageError = 2;

int usageError(std::FILE* err, const QString& message)
{
    writeMessage(err, message);
    return kUsageError;
}

int undoLastJob(FileSystem& fs, Messenger& messenger, std::FILE* err)
{
    UndoJournal journal(fs, Folders::dataFolder());
    JobUndo undo(journal, fs, messenger);
    const UndoResult result = undo.runUnattended();
    for (const QString& line : undo.report(result))
        writeText(err, line + u'\n');
    if (result.outcome == UndoResult::Outcome::Busy)
        return 2;
    return result.failures.empty() && result.damagedLine == 0 && result.journalUpdate.ok() ? 0 : 1;
}

bool failed(const JobItem& row)
{
    return !row.remarks.isEmpty() || row.statusMark == JobItem::StatusMark::Problem;
}

// The folder of the command line as an absolute path with a trailing slash, when it is a folder
// that can be listed; otherwise the usage error that says why not.
std::optional<QString> listableFolder(const QString& given, FileSystem& fs, QString& error)
{
    QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(given));
    if (!folder.endsWith(u'/'))
        folder += u'/';
    if (!fs.isFolder(folder)) {
        error = QStringLiteral("cannot list '%1': not a folder").arg(given);
        return std::nullopt;
    }
    // A folder that cannot be listed is a usage error, not an empty job.
    const Error listable = fs.list(folder, QString(), -1, [](const ListedEntry&) { return false; });
    if (listable.failed()) {
        error = QStringLiteral("cannot list '%1': %2").arg(given, listable.description);
        return std::nullopt;
    }
    return folder;
}

// Prints the rows of a job and tells whether any of them failed.
class RowPrinter {
public:
    RowPrinter(OutputFormat format, std::FILE* out)
        : m_records(format, out)
    {
    }

    void print(const JobItem& row)
    {
        m_records.add(row);
        if (failed(row))
            m_status = 1;
    }

    // The exit status the rows give, once the output is ended.
    int finish()
    {
        m_records.finish();
        return m_status;
    }

private:
    RecordWriter m_records;
    int m_status = 0;
};

// The records of the preview, every row in list order.
int printPreview(const JobList& list, OutputFormat format, std::FILE* out)
{
    RowPrinter printer(format, out);
    for (const JobItem& row : list.rows())
        printer.print(row);
    return printer.finish();
}

// The renaming pass works on the rows the preview left selected and drops the others from the
// list; those keep what the preview gave them and are printed in their place among the renamed
// rows. Nothing is printed when the pass renames nothing: the messenger said why, and the
// status says it too.
int renameAndPrint(JobDriver& driver, const JobList& list, OutputFormat format, std::FILE* out)
{
    const int listed = list.count();
    std::vector<std::pair<int, JobItem>> kept;
    for (int i = 0; i < listed; ++i)
        if (!list[i].selected)
            kept.emplace_back(i, list[i]);
    driver.press();
    switch (driver.refusal()) {
    case JobDriver::Refusal::OtherJob:
    case JobDriver::Refusal::InterruptedJob:
        return kUsageError;
    case JobDriver::Refusal::Journal:
        return 1;
    case JobDriver::Refusal::None:
        break;
    }
    RowPrinter printer(format, out);
    size_t nextKept = 0;
    int nextRenamed = 0;
    for (int i = 0; i < listed; ++i) {
        if (nextKept < kept.size() && kept[nextKept].first == i)
            printer.print(kept[nextKept++].second);
        else if (nextRenamed < list.count())
            printer.print(list[nextRenamed++]);
    }
    return printer.finish();
}

// The result line, and after a renaming pass its summary, one figure a line.
void printSummary(const JobDriver& driver, bool renamed, std::FILE* err)
{
    writeText(err, driver.resultText() + u'\n');
    if (!renamed)
        return;
    const JobSummary& summary = driver.summary();
    for (int i = 0; i < JobSummary::FigureCount; ++i)
        writeText(err, JobSummary::caption(i) + u' ' + summary.value(i) + u'\n');
}

// A headless driver: nobody can free memory (a few retries, then the row fails) nor be asked
// about an interrupted job's journal.
void makeHeadless(JobDriver& driver, bool discardUndo)
{
    driver.renamer().setMemoryRetryLimit(3);
    driver.setInterruptedJobPolicy(
        discardUndo ? JobDriver::InterruptedJobPolicy::Discard : JobDriver::InterruptedJobPolicy::Refuse);
}

} // namespace

int runCliJob(
    CliArguments& args, FileSystem& fs, Messenger& messenger, JobView& view, std::FILE* out, std::FILE* err)
{
    if (args.undo)
        return undoLastJob(fs, messenger, err);

    SettingsStore store(fs);
    Options options(&store);
    options.loadStartupValues();
    args.applyTo(options);
    if (const QString fault = JobDriver::optionsFault(options); !fault.isEmpty())
        return usageError(err, fault);
    QString error;
    const std::optional<QString> folder = listableFolder(args.folder, fs, error);
    if (!folder)
        return usageError(err, error);

    Job job(options, store, fs, messenger, view);
    JobList& list = job.list();
    Gatherer gatherer(options, fs, messenger, view, list);
    gatherer.setAskToBegin(false);
    gatherer.displayFiles(withoutTrailingSlashes(*folder), args.pattern, QLocale::system());
    if (list.isEmpty()) {
        RecordWriter(args.format, out).finish();
        return 0;
    }

    JobDriver& driver = job.driver();
    makeHeadless(driver, args.discardUndo);
    driver.press();
    if (!args.apply) {
        const int status = printPreview(list, args.format, out);
        printSummary(driver, false, err);
        return status;
    }
    const int status = renameAndPrint(driver, list, args.format, out);
    if (driver.refusal() != JobDriver::Refusal::None)
        return status;
    printSummary(driver, true, err);
    return status;
}
