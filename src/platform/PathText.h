// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstring>

// path without its trailing "/"s; the root "/" stays as it is.
inline QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// Writes one line straight into the end of a byte array: room for the longest the line can be
// is made at once, and what it did not need is given back when the writer goes.
class LineWriter {
public:
    LineWriter(QByteArray& out, qsizetype most)
        : m_out(out)
    {
        const qsizetype start = out.size();
        out.resize(start + most);
        m_at = out.data() + start;
    }
    ~LineWriter() { m_out.truncate(m_at - m_out.constData()); }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // The room text takes at most in UTF-8.
    static qsizetype most(QStringView text) { return 3 * text.size(); }

    void put(char c) { *m_at++ = c; }
    void put(const char* bytes, qsizetype n)
    {
        std::memcpy(m_at, bytes, static_cast<size_t>(n));
        m_at += n;
    }
    void put(const QByteArray& bytes) { put(bytes.constData(), bytes.size()); }
    template <qsizetype N> void put(const char (&literal)[N]) { put(literal, N - 1); }
    // text in UTF-8; plain ASCII without a conversion of its own.
    void putUtf8(QStringView text)
    {
        const char16_t* units = text.utf16();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (units[i] >= 0x80) {
                put(text.toUtf8());
                return;
            }
        }
        for (qsizetype i = 0; i < n; ++i)
            m_at[i] = static_cast<char>(units[i]);
        m_at += n;
    }
    // Where the next byte goes.
    const char* at() const { return m_at; }
    // Takes back the last n bytes written.
    void back(qsizetype n) { m_at -= n; }

private:
    QByteArray& m_out;
    char* m_at;
};

// The UTF-8 of a run of folder paths, made again only when the folder changes (rows of one
// folder follow each other).
class FolderBytes {
public:
    const QByteArray& of(const QString& folder)
    {
        if (m_bytes.isNull() || folder != m_folder) {
            m_folder = folder;
            m_bytes = folder.toUtf8();
        }
        return m_bytes;
    }

private:
    QString m_folder;
    QByteArray m_bytes;
};
