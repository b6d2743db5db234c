#include "settings/SettingsStore.h"

#include "platform/FileSystem.h"

#include <QStandardPaths>

#include <functional>

namespace {

struct Line {
    QString key;
    QString value;
    QByteArray raw; // set for a line that could not be read: written back byte for byte
    bool isRaw = false;
};

struct Section {
    QString name;
    std::vector<Line> lines;
};

struct Document {
    std::vector<QByteArray> preamble; // unreadable lines before the first section
    std::vector<Section> sections;

    Section* find(const QString& name)
    {
        for (Section& s : sections)
            if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    }
};

QString escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar n = text[++i];
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else {
            out += text[i];
        }
    }
    return out;
}

Document parse(const QByteArray& bytes)
{
    Document doc;
    Section* current = nullptr;
    const QList<QByteArray> lines = bytes.split('\n');
    // A line that cannot be read is kept byte for byte where it stands.
    auto keepRaw = [&](const QByteArray& rawLine) {
        Line entry;
        entry.raw = rawLine;
        entry.isRaw = true;
        if (current)
            current->lines.push_back(entry);
        else
            doc.preamble.push_back(rawLine);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray rawLine = lines[i];
        if (rawLine.endsWith('\r'))
            rawLine.chop(1);
        if (rawLine.isEmpty() && i == lines.size() - 1)
            break;
        if (!rawLine.isValidUtf8()) {
            keepRaw(rawLine);
            continue;
        }
        const QString line = QString::fromUtf8(rawLine);
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            const QString name = line.mid(1, line.size() - 2);
            current = doc.find(name);
            if (!current) {
                doc.sections.push_back({ name, {} });
                current = &doc.sections.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && current) {
            Line entry;
            entry.key = line.left(eq);
            entry.value = unescape(line.mid(eq + 1));
            current->lines.push_back(entry);
        } else {
            keepRaw(rawLine);
        }
    }
    return doc;
}

QByteArray serialise(const Document& doc)
{
    QByteArray out;
    for (const QByteArray& raw : doc.preamble)
        out += raw + '\n';
    for (const Section& s : doc.sections) {
        out += (u'[' + s.name + QStringLiteral("]\n")).toUtf8();
        for (const Line& l : s.lines)
            out += (l.isRaw ? l.raw : (l.key + u'=' + escape(l.value)).toUtf8()) + '\n';
    }
    return out;
}

constexpr int kLockWaitMs = 5000;
constexpr int kStaleLockMs = 10000;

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
    if (fs.lock(file + QStringLiteral(".lock"), kLockWaitMs, kStaleLockMs, lock).failed())
        return false;
    bool readable = false;
    Document doc = read(fs, file, &readable);
    if (!readable)
        return false;
    if (!change(doc))
        return true;
    return fs.replaceFile(file, serialise(doc)).ok();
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
        Section* s = doc.find(section);
        if (!s) {
            doc.sections.push_back({ section, {} });
            s = &doc.sections.back();
        }
        for (Line& l : s->lines) {
            if (!l.isRaw && l.key.compare(key, Qt::CaseInsensitive) == 0) {
                if (l.value == value)
                    return false;
                l.value = value;
                return true;
            }
        }
        s->lines.push_back({ key, value, QByteArray(), false });
        return true;
    });
}

QString SettingsStore::get(
    const QString& application, const QString& section, const QString& key, const QString& def) const
{
    Document doc = read(m_fs, fileOf(application));
    if (const Section* s = doc.find(section))
        for (const Line& l : s->lines)
            if (!l.isRaw && l.key.compare(key, Qt::CaseInsensitive) == 0)
                return l.value;
    return def;
}

SettingsStore::Pairs SettingsStore::getAll(const QString& application, const QString& section) const
{
    Pairs out;
    Document doc = read(m_fs, fileOf(application));
    if (const Section* s = doc.find(section))
        for (const Line& l : s->lines)
            if (!l.isRaw)
                out.emplace_back(l.key, l.value);
    return out;
}

bool SettingsStore::remove(const QString& application, const QString& section, const QString& key)
{
    if (!m_fs.exists(fileOf(application)))
        return true;
    return modify(m_fs, m_folder, fileOf(application), [&](Document& doc) {
        for (auto it = doc.sections.begin(); it != doc.sections.end(); ++it) {
            if (it->name.compare(section, Qt::CaseInsensitive) != 0)
                continue;
            if (key.isEmpty()) {
                doc.sections.erase(it);
                return true;
            }
            auto& lines = it->lines;
            for (auto l = lines.begin(); l != lines.end(); ++l) {
                if (!l->isRaw && l->key.compare(key, Qt::CaseInsensitive) == 0) {
                    lines.erase(l);
                    return true;
                }
            }
            return false;
        }
        return false;
    });
}
