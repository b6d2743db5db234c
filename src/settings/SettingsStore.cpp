// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsStore.h"

#include "platform/FileSystem.h"

#include <QStandardPaths>

#include <functional>

namespace {

// The file as its lines, each with its own line end, and what they say. A save changes only
// the lines of the key it sets or deletes (or adds lines); every other byte is written back
// as it was read.
//
// A value is written literally after "key=", up to the line end. A value the program writes
// that holds line breaks goes on as continuation lines right below its key line: "=n" and the
// text after a line feed, "=r" and the text after a carriage return. A line that begins with
// "=" has no key, so no hand-written value can be read as one.
struct Line {
    QByteArray text; // without the line end
    QByteArray end; // "\r\n", "\n", "\r", or "" on a last line without one
};

struct Entry {
    QString section;
    QString key;
    QString value;
    size_t first = 0; // the key line
    size_t last = 0; // its last continuation line, or the key line
};

struct Document {
    std::vector<Line> lines;
    std::vector<Entry> entries; // in file order
    struct Header {
        QString name;
        size_t line;
    };
    std::vector<Header> headers; // in file order

    bool sameName(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) == 0; }

    const Entry* find(const QString& section, const QString& key) const
    {
        for (const Entry& e : entries)
            if (sameName(e.section, section) && sameName(e.key, key))
                return &e;
        return nullptr;
    }

    // The line end new lines get: the file's own, LF for a new file.
    QByteArray lineEnd() const
    {
        for (const Line& l : lines)
            if (!l.end.isEmpty())
                return l.end;
        return QByteArrayLiteral("\n");
    }
};

std::vector<Line> encodeEntry(const QString& key, const QString& value, const QByteArray& end)
{
    std::vector<Line> out;
    QString current = key + u'=';
    for (const QChar c : value) {
        if (c == u'\n' || c == u'\r') {
            out.push_back({ current.toUtf8(), end });
            current = c == u'\n' ? QStringLiteral("=n") : QStringLiteral("=r");
        } else {
            current += c;
        }
    }
    out.push_back({ current.toUtf8(), end });
    return out;
}

Document parse(const QByteArray& bytes)
{
    Document doc;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        // A line ends at CR LF, LF or a CR alone (old Mac files).
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        Line line;
        line.text = bytes.mid(pos, end - pos);
        if (end == bytes.size())
            line.end = QByteArray();
        else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            line.end = QByteArrayLiteral("\r\n");
        else
            line.end = QByteArray(1, bytes[end]);
        pos = end + line.end.size();
        doc.lines.push_back(line);
    }

    QString section;
    bool inSection = false;
    Entry* open = nullptr; // the entry whose continuation lines may follow
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const QByteArray& raw = doc.lines[i].text;
        if (!raw.isValidUtf8()) {
            open = nullptr;
            continue;
        }
        const QString text = QString::fromUtf8(raw);
        if (open && (text.startsWith(QLatin1String("=n")) || text.startsWith(QLatin1String("=r")))) {
            open->value += (text[1] == u'n' ? QChar(u'\n') : QChar(u'\r')) + text.mid(2);
            open->last = i;
            continue;
        }
        open = nullptr;
        if (text.startsWith(u'[') && text.endsWith(u']') && text.size() >= 2) {
            section = text.mid(1, text.size() - 2);
            inSection = true;
            doc.headers.push_back({ section, i });
            continue;
        }
        const qsizetype eq = text.indexOf(u'=');
        if (eq > 0 && inSection) {
            doc.entries.push_back({ section, text.left(eq), text.mid(eq + 1), i, i });
            open = &doc.entries.back();
        }
    }
    return doc;
}

QByteArray serialise(const std::vector<Line>& lines)
{
    QByteArray out;
    for (const Line& l : lines)
        out += l.text + l.end;
    return out;
}

// Replaces lines [first, last] by replacement (possibly none).
void splice(std::vector<Line>& lines, size_t first, size_t last, const std::vector<Line>& replacement)
{
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
        lines.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), replacement.begin(), replacement.end());
}

constexpr int kLockWaitMs = 5000;

// An absent file (or folder) reads as an empty document; ok turns false when a file that
// exists cannot be read, so that a change never replaces a file it has not seen.
Document read(FileSystem& fs, const QString& file, bool* ok = nullptr)
{
    QByteArray bytes;
    const Error error = fs.readFile(file, bytes);
    if (ok)
        *ok = error.ok() || error.number == ErrorNumber::FileNotFound
            || error.number == ErrorNumber::PathNotFound;
    return error.ok() ? parse(bytes) : Document();
}

// Re-reads, changes and writes the file under the lock. change returns false when there
// is nothing to write.
bool modify(
    FileSystem& fs, const QString& folder, const QString& file, const std::function<bool(Document&)>& change)
{
    if (fs.makeFolder(folder).failed())
        return false;
    std::unique_ptr<FileLock> lock;
    if (fs.lock(file + QStringLiteral(".lock"), kLockWaitMs, lock).failed())
        return false;
    // Under the lock no other writer of the file runs: what a killed one left can go.
    removeLeftoversOf(fs, file);
    bool readable = false;
    Document doc = read(fs, file, &readable);
    if (!readable)
        return false;
    if (!change(doc))
        return true;
    return fs.replaceFile(file, serialise(doc.lines)).ok();
}

} // namespace

SettingsStore::SettingsStore(FileSystem& fs)
    : SettingsStore(fs,
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tamecase"))
{
}

SettingsStore::SettingsStore(FileSystem& fs, const QString& folder)
    : m_fs(fs)
    , m_folder(folder)
{
}

QString SettingsStore::fileOf(const QString& application) const
{
    return m_folder + u'/' + application.toLower() + QStringLiteral(".ini");
}

bool SettingsStore::save(
    const QString& application, const QString& section, const QString& key, const QString& value)
{
    return modify(m_fs, m_folder, fileOf(application), [&](Document& doc) {
        const QByteArray end = doc.lineEnd();
        if (const Entry* e = doc.find(section, key)) {
            if (e->value == value)
                return false;
            // The key keeps its spelling, the line its own line end.
            const QByteArray ownEnd = doc.lines[e->last].end;
            splice(doc.lines, e->first, e->last, encodeEntry(e->key, value, ownEnd.isEmpty() ? end : ownEnd));
            if (ownEnd.isEmpty())
                doc.lines.back().end.clear();
            return true;
        }
        std::vector<Line> added = encodeEntry(key, value, end);
        // After the last key of the section's last occurrence (or its header), so that the
        // comments and blank lines that end the section stay where they are; a new section
        // goes at the end of the file.
        size_t at = doc.lines.size();
        size_t header = doc.lines.size();
        for (const Document::Header& h : doc.headers)
            if (doc.sameName(h.name, section))
                header = h.line;
        if (header == doc.lines.size()) {
            added.insert(added.begin(), Line { (u'[' + section + u']').toUtf8(), end });
        } else {
            size_t next = doc.lines.size();
            for (const Document::Header& h : doc.headers)
                if (h.line > header) {
                    next = h.line;
                    break;
                }
            at = header + 1;
            for (const Entry& e : doc.entries)
                if (e.first > header && e.first < next)
                    at = e.last + 1;
        }
        if (at > 0 && doc.lines[at - 1].end.isEmpty())
            doc.lines[at - 1].end = end;
        doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
        return true;
    });
}

QString SettingsStore::get(
    const QString& application, const QString& section, const QString& key, const QString& def) const
{
    const Document doc = read(m_fs, fileOf(application));
    if (const Entry* e = doc.find(section, key))
        return e->value;
    return def;
}

SettingsStore::Pairs SettingsStore::getAll(const QString& application, const QString& section) const
{
    Pairs out;
    const Document doc = read(m_fs, fileOf(application));
    for (const Entry& e : doc.entries)
        if (doc.sameName(e.section, section) && doc.find(section, e.key) == &e)
            out.emplace_back(e.key, e.value);
    return out;
}

bool SettingsStore::remove(const QString& application, const QString& section, const QString& key)
{
    if (m_fs.exists(fileOf(application)).absent())
        return true;
    return modify(m_fs, m_folder, fileOf(application), [&](Document& doc) {
        // Ranges of lines to delete, last first so that earlier indexes stay valid.
        std::vector<std::pair<size_t, size_t>> ranges;
        if (key.isEmpty()) {
            for (size_t h = 0; h < doc.headers.size(); ++h)
                if (doc.sameName(doc.headers[h].name, section))
                    ranges.emplace_back(doc.headers[h].line,
                        h + 1 < doc.headers.size() ? doc.headers[h + 1].line - 1 : doc.lines.size() - 1);
        } else {
            for (const Entry& e : doc.entries)
                if (doc.sameName(e.section, section) && doc.sameName(e.key, key))
                    ranges.emplace_back(e.first, e.last);
        }
        if (ranges.empty())
            return false;
        for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
            splice(doc.lines, it->first, it->second, {});
        return true;
    });
}
