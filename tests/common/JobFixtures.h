// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MemoryFileSystem.h"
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
