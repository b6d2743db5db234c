// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/UndoJournal.h"

#include "job/JobList.h"
#include "platform/FileSystem.h"
#include "platform/LineEnds.h"
#include "platform/Messenger.h"
#include "platform/PathText.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

// Writes folder and name as one quoted field, its quotes doubled.
void putQuoted(LineWriter& out, const QByteArray& folder, QStringView name)
{
    // The field is written first as it stands. Only when the bytes just written hold a quote are
    // they rewritten. This relies on the line's reserved room (lineRoom) so that the pointer start
    // stays valid.
    out.put('"');
    const char* start = out.at();
    out.put(folder);
    out.putUtf8(name);
    // Example: an empty folder and the name a"b. The bytes a"b are found to hold a quote, stepped
    // back over, and written again as a""b.
    if (std::memchr(start, '"', static_cast<size_t>(out.at() - start))) {
        // Rare: the field again, its quotes doubled, over what was just written.
        const QByteArray field(start, out.at() - start);
        out.back(field.size());
        for (char c : field) {
            if (c == '"')
                out.put('"');
            out.put(c);
        }
    }
    out.put('"');
}

// The room a journal line of these names takes at most: every quote doubled.
qsizetype lineRoom(qsizetype folderBytes, const QString& oldName, const QString& newName)
{
    // Both fields hold the folder, so it is counted twice, and every byte may be doubled. The 7 is
    // the four quotes, the comma, CR and LF. Example: a 10-byte folder with names of at most 5 and
    // 6 bytes gives 2*(20+11)+7 = 69.
    return 2 * (2 * folderBytes + LineWriter::most(oldName) + LineWriter::most(newName)) + 7;
}

// The journal's lines for the rows of list (only the selected ones with selectedOnly), written
// straight from the rows in pieces of about kChunkBytes.
FileSystem::ChunkSource journalChunks(const JobList& list, bool selectedOnly)
{
    constexpr qsizetype kChunkBytes = qsizetype { 64 } * 1024;
    // The list is captured by reference and must outlive the chunk source. next carries the row
    // index from one call to the next, and folders caches each folder's bytes across chunks.
    return [&list, selectedOnly, next = size_t(0), folders = FolderBytes()](QByteArray& chunk) mutable {
        chunk.resize(0);
        const std::vector<JobItem>& rows = list.rows();
        // The size test runs before a line is written, so a chunk can pass kChunkBytes by one
        // line.
        while (next < rows.size() && chunk.size() < kChunkBytes) {
            const JobItem& row = rows[next++];
            if (!row.selected && selectedOnly)
                continue;
            const QByteArray& folder = folders.of(row.path);
            LineWriter line(chunk, lineRoom(folder.size(), row.originalName, row.newName));
            putQuoted(line, folder, row.originalName);
            line.put(',');
            putQuoted(line, folder, row.newName);
            line.put("\r\n");
        }
        // An empty chunk, once every row is used up, tells the caller there is no more data.
        return !chunk.isEmpty();
    };
}

// Reads one quoted field at data[i], undoubling its quotes; line counts the line breaks
// inside it. False when there is no well-formed field or its bytes are not UTF-8.
bool readField(const QByteArray& data, qsizetype& i, int& line, QString& value)
{
    const qsizetype n = data.size();
    if (i >= n || data[i] != '"')
        return false;
    ++i;
    // The field runs to its closing quote; only a field with doubled quotes needs a copy.
    QByteArray bytes;
    // start marks the first byte not yet copied into bytes.
    qsizetype start = i;
    for (;;) {
        const char* quote
            = static_cast<const char*>(std::memchr(data.constData() + i, '"', static_cast<size_t>(n - i)));
        if (!quote)
            return false;
        const qsizetype at = quote - data.constData();
        line += static_cast<int>(std::count(data.constData() + i, quote, '\n'));
        // A doubled quote copies the run up to and including one quote, then skips both quotes.
        if (at + 1 < n && data[at + 1] == '"') {
            bytes += QByteArrayView(data.constData() + start, at + 1 - start);
            i = at + 2;
            start = i;
            continue;
        }
        // Without doubled quotes, bytes is a raw view into data with no copy; it is decoded before
        // data can change.
        if (bytes.isNull())
            bytes = QByteArray::fromRawData(data.constData() + start, at - start);
        else
            bytes += QByteArrayView(data.constData() + start, at - start);
        i = at + 1;
        break;
    }
    // Bytes with the high bit clear are ASCII, and Latin-1 reads them the same, so the faster path
    // is used.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return c >= 0; })) {
        value = QString::fromLatin1(bytes); // plain ASCII
        return true;
    }
    // ConvertInitialBom keeps a leading byte-order mark as part of the name instead of dropping
    // it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    value = decoder.decode(bytes);
    // Invalid UTF-8 fails the field, and decode then keeps the whole line as damaged.
    return !decoder.hasError();
}

// Consumes a line end (CR LF or LF) at data[i]; the end of the data counts as one.
bool readLineEnd(const QByteArray& data, qsizetype& i, int& line)
{
    const qsizetype n = data.size();
    // The end of the data counts as a line end, so the last record needs no trailing line break.
    if (i == n)
        return true;
    if (data[i] == '\n') {
        ++i;
        ++line;
        return true;
    }
    // A lone CR is not a line end; the line is then read as damaged.
    if (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') {
        i += 2;
        ++line;
        return true;
    }
    return false;
}

} // namespace

UndoJournal::UndoJournal(FileSystem& fs, const QString& folder)
    : m_fs(fs)
    , m_folder(folder.endsWith(u'/') ? folder : folder + u'/')
    , m_path(m_folder + fileName())
{
}

bool UndoJournal::exists() const
{
    // Presence that cannot be checked is not "absent", so a journal that cannot be checked counts
    // as existing.
    return !m_fs.exists(m_path).absent() || interrupted();
}

bool UndoJournal::interrupted() const
{
    return !m_fs.exists(pendingPath()).absent();
}

bool UndoJournal::undoInterrupted() const
{
    return !m_fs.exists(undoMarkPath()).absent();
}

Error UndoJournal::markUndoBegun()
{
    // The mark is an empty file; only its existence is tested.
    return m_fs.replaceFile(undoMarkPath(), QByteArray());
}

Error UndoJournal::markUndoFinished()
{
    // When the mark's presence cannot be checked, removal is still tried, and its error is
    // returned.
    return m_fs.exists(undoMarkPath()).absent() ? Error() : m_fs.remove(undoMarkPath());
}

Error UndoJournal::lock(std::unique_ptr<FileLock>& held)
{
    // Leftovers of the three files are cleared only after the lock is taken, so they are never
    // touched while another job holds it.
    Error error = m_fs.makeFolder(m_folder);
    if (error.ok())
        error = m_fs.lock(m_folder + lockFileName(), 0, held);
    if (error.ok())
        for (const QString& file : { m_path, pendingPath(), undoMarkPath() })
            removeLeftoversOf(m_fs, file);
    return error;
}

QString UndoJournal::busyText(const Error& lockError)
{
    // An ok error and a lock held elsewhere get the same plain text; any other failure also shows
    // its description.
    if (lockError.ok() || lockError.description == kLockHeldElsewhere)
        return QStringLiteral("Nothing was renamed: another Tamecase job is running.");
    return QStringLiteral("Nothing was renamed: the lock of rename jobs cannot be taken: ")
        + lockError.description + u'.';
}

Error UndoJournal::beginPass(const JobList& list)
{
    Error error = m_fs.makeFolder(m_folder);
    // The pending journal lists every row, selected or not (selectedOnly false).
    if (error.ok())
        error = m_fs.replaceFile(pendingPath(), journalChunks(list, false));
    return error;
}

bool UndoJournal::beginPass(const JobList& list, Messenger& messenger)
{
    const Error error = beginPass(list);
    if (error.failed())
        messenger.show(
            beginFailureText(error), QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
    return error.ok();
}

RecordState UndoJournal::recordState(const JournalRecord& record, Error* cause) const
{
    // When the old path is present the record is Old, and the new path is never checked.
    const Presence old = m_fs.exists(record.oldPath);
    if (old.present())
        return RecordState::Old;
    // When the old path cannot be checked, that unknown presence and its cause are used directly.
    const Presence renamed = old.unknown() ? old : m_fs.exists(record.newPath);
    if (renamed.unknown()) {
        if (cause)
            *cause = renamed.cause;
        return RecordState::Unknown;
    }
    // Both paths absent gives Gone; recordState never reads this as a finished rename.
    return renamed.present() ? RecordState::Renamed : RecordState::Gone;
}

bool UndoJournal::interruptedJobToUndo() const
{
    if (!interrupted())
        return false;
    QByteArray data;
    // A pending journal that cannot be read is still taken as something to undo.
    if (m_fs.readFile(pendingPath(), data).failed())
        return true;
    const JournalContents contents = decode(data);
    // Damaged lines, or any record whose old path is not plainly there, mean renames may have
    // happened.
    return !contents.damaged.empty()
        || std::any_of(contents.records.cbegin(), contents.records.cend(),
            [this](const JournalRecord& r) { return recordState(r) != RecordState::Old; });
}

Error UndoJournal::discardInterrupted()
{
    return interrupted() ? m_fs.remove(pendingPath()) : Error();
}

Error UndoJournal::keepOnly(const JournalContents& contents)
{
    // The contents are written back to the file they were read from.
    const QString path = contents.interrupted ? pendingPath() : m_path;
    // With nothing left to keep, the file is removed. An absent file is fine; one whose presence
    // cannot be checked is still removed.
    if (contents.records.empty() && contents.damaged.empty())
        return m_fs.exists(path).absent() ? Error() : m_fs.remove(path);
    return m_fs.replaceFile(path, encode(contents));
}

Error UndoJournal::backup(const JobList& list)
{
    // With no row selected nothing is written, and any existing journal stays as it was.
    const bool any = std::any_of(
        list.rows().cbegin(), list.rows().cend(), [](const JobItem& row) { return row.selected; });
    if (!any)
        return {};
    Error error = m_fs.makeFolder(m_folder);
    if (error.ok())
        error = m_fs.replaceFile(m_path, journalChunks(list, true));
    return error;
}

Error UndoJournal::endPass(const JobList& list)
{
    const bool all = !list.isEmpty()
        && std::all_of(
            list.rows().cbegin(), list.rows().cend(), [](const JobItem& row) { return row.selected; });
    // Only when every row is selected does the pending journal, which lists all rows, match what
    // backup would write; then it is renamed into place instead.
    if (all && interrupted()) {
        // The rename never replaces an entry, so the older journal goes first. Should the
        // program stop in between, the pending journal is still there to undo this job.
        const bool cleared = m_fs.exists(m_path).absent() || m_fs.remove(m_path).ok();
        // When clearing or renaming fails, the code falls through to writing the journal afresh.
        if (cleared && m_fs.rename(pendingPath(), m_path).ok())
            return {};
    }
    const Error error = backup(list);
    // Until this job's journal stands, the pending one is what undoes it.
    if (error.failed())
        return error;
    return discardInterrupted();
}

bool UndoJournal::endPass(const JobList& list, Messenger& messenger)
{
    const Error error = endPass(list);
    if (error.failed())
        messenger.show(
            endFailureText(error), QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
    // The result tells whether an undo is available, not whether writing succeeded.
    return exists();
}

QString UndoJournal::beginFailureText(const Error& error) const
{
    QString text = QStringLiteral("The undo journal could not be written:") + kCrLf + pendingPath();
    if (!error.description.isEmpty())
        text += kCrLf + error.description;
    return text + kCrLf + kCrLf + QStringLiteral("Nothing was renamed.");
}

QString UndoJournal::endFailureText(const Error& error) const
{
    QString text = QStringLiteral("The undo journal could not be written:") + kCrLf + m_path;
    if (!error.description.isEmpty())
        text += kCrLf + error.description;
    return text + kCrLf + kCrLf + QStringLiteral("The job can still be undone from ") + pendingPath() + u'.';
}

Error UndoJournal::remove()
{
    // All three files are tried even after a failure; the first error is returned.
    Error error;
    for (const QString& path : { pendingPath(), m_path, undoMarkPath() })
        if (!m_fs.exists(path).absent()) {
            const Error e = m_fs.remove(path);
            if (error.ok())
                error = e;
        }
    return error;
}

Error UndoJournal::read(JournalContents& contents) const
{
    // Reset first, so a failed read leaves empty contents.
    contents = {};
    if (!exists())
        return makeError(ErrorNumber::FileNotFound, QStringLiteral("open"), QStringLiteral("File not found"));
    // The pending journal wins when both files exist.
    const bool pending = interrupted();
    QByteArray data;
    const Error error = m_fs.readFile(pending ? pendingPath() : m_path, data);
    if (error.failed())
        return error;
    contents = decode(data);
    contents.interrupted = pending;
    return {};
}

QByteArray UndoJournal::encode(const std::vector<JournalRecord>& records)
{
    JournalContents contents;
    contents.records = records;
    return encode(contents);
}

QByteArray UndoJournal::encode(const JournalContents& contents)
{
    QByteArray out;
    qsizetype size = 0;
    qsizetype slack = 0;
    for (const JournalRecord& r : contents.records) {
        // An estimate based on each path's length, plus below the room of the longest line, so
        // LineWriter can reserve without growing the buffer again.
        size += 2 * (r.oldPath.size() + r.newPath.size()) + 7;
        slack = std::max(slack, lineRoom(0, r.oldPath, r.newPath));
    }
    for (const DamagedLines& d : contents.damaged)
        size += d.bytes.size();
    out.reserve(size + slack);
    auto damage = contents.damaged.cbegin();
    // The loop runs one past the last record so that damaged lines after the last record are still
    // written.
    for (size_t k = 0; k <= contents.records.size(); ++k) {
        // Damaged lines go back before the record they preceded, in their original order and
        // bytes.
        for (; damage != contents.damaged.cend() && damage->beforeRecord == k; ++damage)
            out += damage->bytes;
        if (k == contents.records.size())
            break;
        const JournalRecord& r = contents.records[k];
        LineWriter line(out, lineRoom(0, r.oldPath, r.newPath));
        // The paths are full, so the folder part is empty.
        putQuoted(line, QByteArray(), r.oldPath);
        line.put(',');
        putQuoted(line, QByteArray(), r.newPath);
        line.put("\r\n");
    }
    return out;
}

JournalContents UndoJournal::decode(const QByteArray& data)
{
    JournalContents out;
    qsizetype i = 0;
    int line = 1;
    while (i < data.size()) {
        const qsizetype start = i;
        const int recordLine = line;
        // Blank lines carry no record.
        if (readLineEnd(data, i, line))
            continue;
        JournalRecord r;
        // A record is a field, a comma, a field and a line end, with nothing else allowed.
        const bool ok = readField(data, i, line, r.oldPath) && i < data.size() && data[i++] == ','
            && readField(data, i, line, r.newPath) && readLineEnd(data, i, line);
        if (ok) {
            out.records.push_back(std::move(r));
            continue;
        }
        // The damaged line is kept as it is; reading goes on at the next one.
        const qsizetype end = data.indexOf('\n', start);
        i = end < 0 ? data.size() : end + 1;
        // The line count is rebuilt from recordLine, dropping what the failed parse had counted.
        line = recordLine + (end < 0 ? 0 : 1);
        const QByteArray bytes = data.mid(start, i - start);
        // Damaged lines with no record between them join one entry, which keeps the first line's
        // number.
        if (!out.damaged.empty() && out.damaged.back().beforeRecord == out.records.size())
            out.damaged.back().bytes += bytes;
        else
            out.damaged.push_back({ out.records.size(), recordLine, bytes });
    }
    return out;
}

JournalContents JournalContents::keptPart(const std::vector<bool>& kept) const
{
    JournalContents out;
    out.interrupted = interrupted;
    auto damage = damaged.cbegin();
    for (size_t k = 0; k <= records.size(); ++k) {
        for (; damage != damaged.cend() && damage->beforeRecord == k; ++damage) {
            DamagedLines moved = *damage;
            // Damaged lines are all kept and renumbered. Example: records A, B, C, damage before C
            // (2), kept {true, false, true}: out holds A and C, and the damage gets 1, still
            // before C.
            moved.beforeRecord = out.records.size();
            out.damaged.push_back(std::move(moved));
        }
        // A kept vector shorter than records counts the missing entries as not kept.
        if (k < records.size() && k < kept.size() && kept[k])
            out.records.push_back(records[k]);
    }
    return out;
}
