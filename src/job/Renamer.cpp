// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/Renamer.h"

#include "job/JobList.h"
#include "job/JobView.h"
#include "platform/Characters.h"
#include "platform/FileSystem.h"
#include "platform/FolderRenames.h"
#include "platform/LineEnds.h"
#include "platform/Messenger.h"
#include "settings/Options.h"

#include <algorithm>

namespace {

// True for an empty view as well, since all_of holds on an empty range; hidesEntry relies on this
// so that an empty stem counts as hiding.
bool onlyDotsAndSpaces(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'.' || c == u' '; });
}

} // namespace

Renamer::Renamer(const Options& options, FileSystem& fs, Messenger& messenger, JobView& view, JobList& list,
    JobState& state)
    : m_options(options)
    , m_fs(fs)
    , m_messenger(messenger)
    , m_view(view)
    , m_list(list)
    , m_state(state)
{
}

// Numbers without a case here, such as OutOfMemory, give an empty text. renameRow reads an empty
// text as "no final remark" and goes on to its retry paths.
QString Renamer::remarkFor(int number)
{
    switch (number) {
    case ErrorNumber::BadFileName:
        return QStringLiteral("ERR: Bad/Reserved Filename");
    case ErrorNumber::FileNotFound:
        return QStringLiteral("ERR: File Not Found");
    case ErrorNumber::DeviceIo:
        return QStringLiteral("ERR: Device I/O Error");
    case ErrorNumber::FileExists:
        return QStringLiteral("ERR: File Already Exists");
    case ErrorNumber::DiskFull:
        return QStringLiteral("ERR: Disk Full !");
    case ErrorNumber::TooManyFiles:
        return QStringLiteral("ERR: Too Many Files In Directory");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("ERR: Permission Denied");
    case ErrorNumber::DiskNotReady:
        return QStringLiteral("ERR: Disk Not Ready");
    case ErrorNumber::PathFileAccess:
        return QStringLiteral("ERR: Read Only/Un-Accessable File");
    default:
        return QString();
    }
}

QString Renamer::failureMessage(const QString& originalName, const QString& remark)
{
    // The parts are joined with kCrLf, so the message box shows the name, the remark and the
    // closing sentence as separate paragraphs.
    return QStringLiteral("The following error has just been encountered while trying to rename '")
        + originalName + u'\'' + kCrLf + kCrLf + remark + kCrLf + kCrLf
        + QStringLiteral("No damage has been done, and the filename has been reset to its original state.");
}

QString Renamer::errorTrappedText(const Error& error)
{
    // Shows the raw error number, source and description, because only errors without a remark of
    // their own reach this box.
    return QStringLiteral("U Oh, sorry but it looks like this program made some error.") + kCrLf + kCrLf
        + kCrLf + QStringLiteral("Please contact the author with the details") + kCrLf
        + QStringLiteral("Error # ") + QString::number(error.number) + kCrLf + QStringLiteral("Source :")
        + error.source + kCrLf + QStringLiteral("Error Desc.:") + error.description + kCrLf + kCrLf
        + QStringLiteral("Anyway, press RETRY to let me try again, else this file will be skipped");
}

QString Renamer::emptyListMessage()
{
    return QStringLiteral("All files are already in the required format.") + kCrLf
        + QStringLiteral("No action required");
}

QString Renamer::outOfMemoryText()
{
    return QStringLiteral("Your computer is out of memory resources") + kCrLf
        + QStringLiteral("Close some applications and press OK");
}

void Renamer::busy(bool on)
{
    // The hook is optional; without one the pass simply runs with no pointer change.
    if (m_busyPointer)
        m_busyPointer(on);
}

void Renamer::renameRows()
{
    // An empty list only shows the message; the progress bar and state are left untouched.
    if (m_list.isEmpty()) {
        m_messenger.show(emptyListMessage(), QString(), Messenger::Buttons::Ok, Messenger::Icon::Information);
        return;
    }
    const int n = m_list.count();
    m_view.setProgressMaximum(n);
    m_view.setProgress(0);
    // Rows of one folder follow each other: each folder is opened once.
    FolderRenames renames(m_fs);
    // Progress is set only when the pacer is due. The last row always sets it too, so the bar ends
    // at exactly n whatever the timing.
    ViewPacer pacer;
    for (int i = 0; i < n; ++i) {
        JobItem& row = m_list[i];
        renameRow(row, renames);
        if (pacer.due() || i + 1 == n)
            m_view.setProgress(i + 1);
        // renameRow leaves a failure in pendingRemark; reportFailure clears it, so the next row
        // starts without a remark.
        if (!m_state.pendingRemark.isEmpty())
            reportFailure(row);
    }
}

// Tested in this order: a name that already starts with a dot is never counted as newly hidden.
// Examples: "a.txt" to " .txt" gives dot 1, stem " ", true. "a.txt" to "a." gives stem "a", false.
// "a.txt" to "   " has no dot, so the whole name is checked, true.
bool Renamer::hidesEntry(const QString& oldName, const QString& newName)
{
    // Plain character tests: this runs for every row renamed.
    if (!oldName.isEmpty() && oldName.front() == u'.')
        return false;
    if (!newName.isEmpty() && newName.front() == u'.')
        return true;
    // Without a dot the whole new name is the stem that gets checked.
    const qsizetype dot = newName.lastIndexOf(u'.');
    return onlyDotsAndSpaces(QStringView(newName).left(dot < 0 ? newName.size() : dot));
}

// Each control character of newName must already occur somewhere in oldName; its position and
// count are not compared.
bool Renamer::bringsControl(const QString& oldName, const QString& newName)
{
    // Plain character tests first: this runs for every row renamed.
    if (!Characters::hasControl(newName))
        return false;
    return std::any_of(newName.cbegin(), newName.cend(),
        [&oldName](QChar c) { return Characters::isControl(c) && !oldName.contains(c); });
}

bool Renamer::refusesName(const QString& oldName, const QString& newName)
{
    return hidesEntry(oldName, newName) || bringsControl(oldName, newName);
}

void Renamer::renameRow(const JobItem& row, FolderRenames& renames)
{
    // A refused name is turned away before any disk access, with the bad-file-name remark.
    if (refusesName(row.originalName, row.newName)) {
        m_state.pendingRemark = remarkFor(ErrorNumber::BadFileName);
        return;
    }
    // Counted per row, so the limit applies to each row on its own.
    int memoryRetries = 0;
    for (;;) {
        Error e = renames.rename(row.path, row.originalName, row.newName);
        if (e.ok())
            return;
        // A folder on the way that has gone (removed while the job ran) means the entry
        // cannot be found.
        if (e.number == ErrorNumber::PathNotFound)
            e.number = ErrorNumber::FileNotFound;
        const QString remark = remarkFor(e.number);
        // A remark means a final failure: no retry and no box here; reportFailure shows it later.
        if (!remark.isEmpty()) {
            m_state.pendingRemark = remark;
            return;
        }
        if (e.number == ErrorNumber::OutOfMemory) {
            // A limit of -1 never stops. With a limit of 2: the first failure shows the box (1
            // retry), the second shows it again (2), and the third ends with "Unknown Error". That
            // is three attempts and two boxes.
            if (m_memoryRetryLimit >= 0 && memoryRetries >= m_memoryRetryLimit) {
                m_state.pendingRemark = QStringLiteral("Unknown Error");
                return;
            }
            ++memoryRetries;
            m_messenger.show(outOfMemoryText(), QStringLiteral("Out of Memory"), Messenger::Buttons::Ok,
                Messenger::Icon::Critical);
            continue;
        }
        // The busy pointer is switched off while the box waits for the user, and back on before
        // the pass goes on.
        busy(false);
        const Messenger::Answer answer = m_messenger.show(errorTrappedText(e),
            QStringLiteral("Error Trapped !"), Messenger::Buttons::RetryCancel, Messenger::Icon::Critical);
        busy(true);
        if (answer == Messenger::Answer::Retry)
            continue;
        // Cancel gives this row a generic remark; the pass continues with the next row.
        m_state.pendingRemark = QStringLiteral("Unknown Error");
        return;
    }
}

void Renamer::reportFailure(JobItem& row)
{
    // Silent mode only drops the box; the row is still marked below.
    if (!m_options.silentMode())
        m_messenger.show(failureMessage(row.originalName, m_state.pendingRemark), QString(),
            Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
    row.remarks = m_state.pendingRemark;
    m_state.pendingRemark.clear();
    // The new name goes back to the old one so that the row matches what is on disk after a failed
    // rename.
    row.newName = row.originalName;
    row.statusMark = JobItem::StatusMark::Problem;
}
