// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliJob.h"

#include "cli/CliArguments.h"
#include "cli/CliOutput.h"
#include "job/Gatherer.h"
#include "job/Job.h"
#include "job/JobUndo.h"
#include "job/UndoJournal.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PathText.h"
#include "rules/SerialCounter.h"
#include "settings/Options.h"
#include "settings/ReplacePattern.h"
#include "settings/SettingsStore.h"

#include <QDir>

#include <optional>
#include <utility>
#include <vector>

namespace {

void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

int usageError(std::FILE* err, const QString& message)
{
    write(err, QStringLiteral("tamecase-cli: ") + message + u'\n');
    return 2;
}

int undoLastJob(FileSystem& fs, Messenger& messenger, std::FILE* err)
{
    UndoJournal journal(fs, Folders::dataFolder());
    JobUndo undo(journal, fs, messenger);
    const UndoResult result = undo.runUnattended();
    for (const QString& line : undo.report(result))
        write(err, line + u'\n');
    if (result.outcome == UndoResult::Outcome::Busy)
        return 2;
    return result.failures.empty() && result.damagedLine == 0 ? 0 : 1;
}

bool failed(const JobItem& row)
{
    return !row.remarks.isEmpty() || row.statusMark == JobItem::StatusMark::Problem;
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
    QString bad = SerialCounter::checkFields(options);
    if (bad.isEmpty())
        bad = ReplacePattern::listFault(options);
    if (!bad.isEmpty())
        return usageError(err, bad);

    QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(args.folder));
    if (!folder.endsWith(u'/'))
        folder += u'/';
    if (!fs.isFolder(folder))
        return usageError(err, QStringLiteral("cannot list '%1': not a folder").arg(args.folder));

    // A folder that cannot be listed is a usage error, not an empty job.
    const Error listable = fs.list(folder, QString(), -1, [](const ListedEntry&) { return false; });
    if (listable.failed())
        return usageError(err, QStringLiteral("cannot list '%1': %2").arg(args.folder, listable.description));

    Job job(options, store, fs, messenger, view);
    JobList& list = job.list();
    Gatherer gatherer(options, fs, messenger, view, list);
    gatherer.setAskToBegin(false);
    gatherer.displayFiles(withoutTrailingSlashes(folder), args.pattern, QLocale::system());
    if (list.isEmpty()) {
        RecordWriter(args.format, out).finish();
        return 0;
    }

    JobDriver& driver = job.driver();
    // Nobody can free memory for a headless run: a few retries, then the row fails.
    driver.renamer().setMemoryRetryLimit(3);
    // Nobody can be asked about an interrupted job's journal either.
    driver.setInterruptedJobPolicy(args.discardUndo ? JobDriver::InterruptedJobPolicy::Discard
                                                    : JobDriver::InterruptedJobPolicy::Refuse);

    driver.press();
    int status = 0;
    std::optional<RecordWriter> records;
    const auto print = [&](const JobItem& row) {
        records->add(row);
        if (failed(row))
            status = 1;
    };
    if (!args.apply) {
        records.emplace(args.format, out);
        for (const JobItem& row : list.rows())
            print(row);
    } else {
        // The renaming pass works on the rows the preview left selected and drops the others
        // from the list; those keep what the preview gave them and are printed in their place.
        const int listed = list.count();
        std::vector<std::pair<int, JobItem>> kept;
        for (int i = 0; i < listed; ++i)
            if (!list[i].selected)
                kept.emplace_back(i, list[i]);
        driver.press();
        // Nothing renamed; the messenger said why.
        switch (driver.refusal()) {
        case JobDriver::Refusal::OtherJob:
        case JobDriver::Refusal::InterruptedJob:
            return 2;
        case JobDriver::Refusal::Journal:
            return 1;
        case JobDriver::Refusal::None:
            break;
        }
        records.emplace(args.format, out);
        size_t nextKept = 0;
        int nextRenamed = 0;
        for (int i = 0; i < listed; ++i) {
            if (nextKept < kept.size() && kept[nextKept].first == i)
                print(kept[nextKept++].second);
            else if (nextRenamed < list.count())
                print(list[nextRenamed++]);
        }
    }
    records->finish();

    write(err, driver.resultText() + u'\n');
    if (args.apply) {
        const JobSummary& summary = driver.summary();
        for (int i = 0; i < JobSummary::FigureCount; ++i)
            write(err, JobSummary::caption(i) + u' ' + summary.value(i) + u'\n');
    }
    return status;
}
