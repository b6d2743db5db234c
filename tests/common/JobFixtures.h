#pragma once

#include "job/JobView.h"
#include "platform/FileSystem.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

// A file whose name is given as bytes (for names that are not valid UTF-8), removed again by
// its bytes, since QDir cannot remove what it cannot name.
class RawNamedFile {
public:
    RawNamedFile(const QString& folder, const QByteArray& name)
        : m_path(QFile::encodeName(folder) + '/' + name)
    {
        const int fd = ::open(m_path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        m_created = fd >= 0;
        if (m_created)
            ::close(fd);
    }
    ~RawNamedFile()
    {
        if (m_created)
            ::unlink(m_path.constData());
    }
    RawNamedFile(const RawNamedFile&) = delete;
    RawNamedFile& operator=(const RawNamedFile&) = delete;
    bool created() const { return m_created; }

private:
    QByteArray m_path;
    bool m_created = false;
};

// A job view that records what the logic told it.
class RecordingJobView : public JobView {
public:
    void doing(const QString& text) override { doingTexts << text; }
    void setResultText(const QString& text) override { resultText = text; }
    void setProgressMaximum(int maximum) override { progressMaximum = maximum; }
    void setProgress(int value) override
    {
        progress = value;
        ++progressCalls;
    }
    void beginListUpdate() override
    {
        if (depth++ == 0)
            ++outerUpdates;
    }
    void endListUpdate() override { --depth; }

    QStringList doingTexts;
    QString resultText;
    int progressMaximum = -1;
    int progress = -1;
    int progressCalls = 0;
    int depth = 0;
    int outerUpdates = 0; // outermost begin/end pairs: how often a window would redraw its list
};

// Passes every call to the real file system and counts the reads.
class CountingFileSystem : public PosixFileSystem {
public:
    Error entryInfo(const QString& path, EntryInfo& info) override
    {
        ++entryInfoCalls;
        return PosixFileSystem::entryInfo(path, info);
    }
    int entryInfoCalls = 0;
};

// Folders held in memory: each folder (ending with "/") lists its entries in the order they
// were added, filtered as the real listing filters them. Entries have no size and one date.
class MemoryFileSystem : public FileSystem {
public:
    void addFolder(const QString& folder) { m_folders[folder]; }
    void add(const QString& folder, const QString& name, int attributes = Attribute::Normal)
    {
        m_folders[folder].push_back({ name, attributes });
        m_attributes.insert(folder + name, attributes);
        if (attributes & Attribute::Directory)
            addFolder(folder + name + u'/');
    }

    Error rename(const QString&, const QString&) override
    {
        return makeError(ErrorNumber::PathFileAccess, {});
    }
    Error entryInfo(const QString& path, EntryInfo& info) override
    {
        const auto found = m_attributes.constFind(path);
        if (found == m_attributes.cend())
            return makeError(ErrorNumber::FileNotFound, QStringLiteral("stat"));
        info.size = 0;
        info.modified = QDateTime(QDate(2024, 1, 2), QTime(3, 4));
        info.attributes = *found;
        return {};
    }
    bool exists(const QString&) override { return false; }
    bool isFolder(const QString& path) override { return m_folders.contains(path); }
    Error remove(const QString&) override { return makeError(ErrorNumber::PathFileAccess, {}); }
    Error list(const QString& folder, const QString& pattern, int attributeSet,
        const std::function<bool(const ListedEntry&)>& entry) override
    {
        const auto found = m_folders.constFind(folder);
        if (found == m_folders.cend())
            return makeError(ErrorNumber::PathNotFound, QStringLiteral("list"));
        const FilePattern matcher(pattern);
        for (const ListedEntry& e : *found) {
            if (inAttributeSet(e.attributes, attributeSet) && matcher.matches(e.name) && !entry(e))
                break;
        }
        return {};
    }
    Error readTail(const QString&, int, QByteArray&, qint64&) override
    {
        return makeError(ErrorNumber::FileNotFound, {});
    }
    Error readHead(const QString&, int, const HeadExtent&, QByteArray&, qint64&) override
    {
        return makeError(ErrorNumber::FileNotFound, {});
    }

private:
    QMap<QString, std::vector<ListedEntry>> m_folders;
    QHash<QString, int> m_attributes; // by full path
};
