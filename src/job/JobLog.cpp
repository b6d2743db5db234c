// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/JobLog.h"

#include "job/JobList.h"
#include "platform/FileSystem.h"
#include "platform/LineEnds.h"
#include "platform/Messenger.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "platform/ProgramInfo.h"
#include "settings/OptionTable.h"
#include "settings/Options.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <algorithm>

namespace {

// Returned by purgeKilobytes() when "Purgeafter" is not a whole number in either format.
constexpr double kDefaultPurgeKb = 105;

QString stored(const SettingsStore& store, const QString& key)
{
    // Every stored value the log reads comes from section "Settings" under the program's
    // application name.
    return store.get(ProgramInfo::application(), SettingsKeys::Settings, key);
}

// "Purgeafter" as a whole number of kilobytes, a half going to the even neighbour. Text that
// is not a number as a whole (in the user's formats or plainly written) counts as absent.
double purgeKilobytes(const QString& text, const QLocale& locale)
{
    bool ok = false;
    // The user's locale is tried first, then the C locale, so text written either way is taken.
    double value = Numbers::wholeNumber(text, locale, &ok);
    if (!ok)
        value = Numbers::wholeNumber(text, QLocale::c(), &ok);
    return ok ? Numbers::roundHalfEven(value) : kDefaultPurgeKb;
}

// The room a log line of these names takes at most.
qsizetype lineRoom(qsizetype folderBytes, const QString& oldName, const QString& newName)
{
    // Each line holds the folder twice and both names, plus " --> " (5 bytes) and CR LF (2): hence
    // the 7.
    return 2 * folderBytes + LineWriter::most(oldName) + LineWriter::most(newName) + 7;
}

} // namespace

// The folder is given a trailing "/" before the file name is added, so m_path is always folder
// plus "Tamecase.log".
JobLog::JobLog(FileSystem& fs, const QString& folder, SettingsStore& store)
    : m_fs(fs)
    , m_folder(folder.endsWith(u'/') ? folder : folder + u'/')
    , m_path(m_folder + fileName())
    , m_store(store)
{
}

bool JobLog::exists() const
{
    return m_fs.exists(m_path).present();
}

// The time format is walked character by character. Quoted text is copied as it stands; each run
// of 't' is dropped together with one neighbouring space (the one before if out ends in a space,
// else the one after), so "HH:mm:ss t" becomes "HH:mm:ss".
QString JobLog::timeText(const QLocale& locale, const QTime& time)
{
    // The long format with its time-zone part ("t") and the space that joins it taken out.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // The quote toggles before the test, so the quote characters themselves are copied along
        // with the quoted text.
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            out += c;
            continue;
        }
        // A run such as "tttt" is skipped as a whole.
        while (i + 1 < format.size() && format[i + 1] == u't')
            ++i;
        if (!out.isEmpty() && out.back().isSpace())
            out.chop(1);
        else if (i + 1 < format.size() && format[i + 1].isSpace())
            ++i;
    }
    out = out.trimmed();
    // If nothing is left once the zone part is taken out, the locale's short time format is used.
    return locale.toString(time, out.isEmpty() ? locale.timeFormat(QLocale::ShortFormat) : out);
}

QStringList JobLog::optionTexts(const Options& options)
{
    QStringList texts;
    // Rows without logLines add nothing; the option table's row order decides the lines' numbers.
    for (const OptionRow& row : OptionTable::rows())
        if (row.logLines)
            texts << row.logLines(options);
    return texts;
}

FileSystem::ChunkSource JobLog::blockChunks(
    const JobList& list, const Options& options, const QLocale& locale, const QDateTime& now)
{
    QByteArray head, foot;
    const auto line = [](QByteArray& out, const QString& text) {
        // Room for the text plus 2 bytes of CR LF.
        LineWriter written(out, LineWriter::most(text) + 2);
        written.putUtf8(text);
        written.put("\r\n");
    };
    line(head,
        QStringLiteral("Log file created by Tamecase Rel. ") + ProgramInfo::version()
            + QStringLiteral(" for human tracking of previous jobs"));
    line(head,
        QStringLiteral("Created on ") + locale.toString(now.date(), QLocale::ShortFormat)
            + QStringLiteral(" at ") + timeText(locale, now.time()));
    line(head, QString());
    line(head,
        QStringLiteral("Listed below are any Advanced options, if any, which were enabled during this job"));
    const QStringList texts = optionTexts(options);
    if (texts.isEmpty())
        line(head, QStringLiteral("(No advanced options were used)"));
    // Numbered from 1, each line led by a space: " 1 " then the option's text.
    for (qsizetype i = 0; i < texts.size(); ++i)
        line(head, u' ' + QString::number(i + 1) + u' ' + texts[i]);
    line(head, QString());
    if (list.isEmpty()) {
        line(foot, QStringLiteral("No files were modified"));
    } else {
        line(foot, QString());
        line(foot, u' ' + QString::number(list.count()) + QStringLiteral(" file(s) were modified"));
    }
    // A line of 80 '=' closes every block.
    line(foot, QString(80, u'='));

    // The head once (however long its option texts make it), one line per row written straight
    // from the rows in pieces of about 64 KiB, the foot once: a block is as long as its rows and
    // options make it, never longer.
    constexpr qsizetype kChunkBytes = qsizetype { 64 } * 1024;
    // list is captured by reference and must stay alive and unchanged until the source returns
    // false; head and foot are copied in. next, headDone and done carry the position from call to
    // call.
    return [&list, head, foot, next = size_t(0), headDone = false, done = false, folders = FolderBytes()](
               QByteArray& chunk) mutable {
        if (done)
            return false;
        // The caller's buffer is reused; each call fills it afresh.
        chunk.resize(0);
        if (!headDone) {
            chunk += head;
            headDone = true;
        }
        const std::vector<JobItem>& rows = list.rows();
        // A chunk stops taking rows once it holds 64 KiB, so it can pass that by one line (and by
        // the head on the first call).
        while (next < rows.size() && chunk.size() < kChunkBytes) {
            const JobItem& row = rows[next++];
            const QByteArray& folder = folders.of(row.path);
            LineWriter entry(chunk, lineRoom(folder.size(), row.originalName, row.newName));
            // The folder is written before both names, so each side of " --> " is a full path.
            entry.put(folder);
            entry.putUtf8(row.originalName);
            entry.put(" --> ");
            entry.put(folder);
            entry.putUtf8(row.newName);
            entry.put("\r\n");
        }
        // With no rows, the first call already holds head and foot, and the next call returns
        // false.
        if (next == rows.size()) {
            chunk += foot;
            done = true;
        }
        return true;
    };
}

QByteArray JobLog::block(
    const JobList& list, const Options& options, const QLocale& locale, const QDateTime& now)
{
    const FileSystem::ChunkSource source = blockChunks(list, options, locale, now);
    QByteArray all, chunk;
    // Chunks are gathered until the source reports it is done.
    while (source(chunk))
        all += chunk;
    return all;
}

bool JobLog::startsAnew(const Options& options, const QLocale& locale) const
{
    // Without a size limit, the log is always appended to.
    if (!options.limitLogSize())
        return false;
    if (options.logStyle == LogStyle::PurgeBySize) {
        EntryInfo info;
        // When the log's entry cannot be read, this gives false and the block is appended.
        if (m_fs.entryInfo(m_path, info).failed())
            return false;
        // For example, "100" gives 100 × 1024 = 102400 bytes; a log of 102401 bytes starts anew.
        const double limit = purgeKilobytes(stored(m_store, SettingsKeys::Purgeafter), locale) * 1024.0;
        return static_cast<double>(info.size) > limit;
    }
    if (options.logStyle == LogStyle::KeepLastJob)
        return true;
    // A new log starts when the leading number of "Purgeafter" is below that of "logday" (for
    // example 5 and 6); "logday" is set back to "1" after the write.
    if (options.logStyle == LogStyle::PurgeByRuns)
        return Numbers::leadingNumber(stored(m_store, SettingsKeys::Purgeafter))
            < Numbers::leadingNumber(stored(m_store, SettingsKeys::Logday));
    // A limit without a style keeps appending.
    return false;
}

Error JobLog::log(const JobList& list, const Options& options, const QLocale& locale, const QDateTime& now)
{
    // The folder is made first; if that fails, the log file is left alone.
    const Error folder = m_fs.makeFolder(m_folder);
    if (folder.failed())
        return folder;
    // The log is written under the lock of rename jobs: no other writer of it runs now.
    removeLeftoversOf(m_fs, m_path);
    const FileSystem::ChunkSource data = blockChunks(list, options, locale, now);
    // Decided before writing, so the size checked is that of the old log.
    const bool anew = startsAnew(options, locale);
    const Error error = anew ? m_fs.replaceFile(m_path, data) : m_fs.appendFile(m_path, data);
    // "logday" is set back only after a successful replacement, so a failed write keeps the count.
    if (error.ok() && anew && options.logStyle == LogStyle::PurgeByRuns)
        m_store.save(
            ProgramInfo::application(), SettingsKeys::Settings, SettingsKeys::Logday, QStringLiteral("1"));
    return error;
}

bool JobLog::log(const JobList& list, const Options& options, Messenger& messenger)
{
    const Error error = log(list, options, QLocale::system(), QDateTime::currentDateTime());
    if (error.failed())
        messenger.show(failureText(error), QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
    // exists() is returned even after a failure, because an earlier log may still be there.
    return exists();
}

QString JobLog::failureText(const Error& error) const
{
    // The message lines are joined with CR LF; the error's description is added only when it has
    // text.
    QString text
        = QStringLiteral("The job is done, but it could not be recorded in the log file:") + kCrLf + m_path;
    if (!error.description.isEmpty())
        text += kCrLf + error.description;
    return text;
}
