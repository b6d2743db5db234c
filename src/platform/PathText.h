#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// path without its trailing "/"s; the root "/" stays as it is.
inline QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// Appends text to out in UTF-8; names in plain ASCII are copied without a conversion of their own.
inline void appendUtf8(QByteArray& out, QStringView text)
{
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (units[i] >= 0x80) {
            out += text.toUtf8();
            return;
        }
    }
    const qsizetype at = out.size();
    out.resize(at + n);
    char* to = out.data() + at;
    for (qsizetype i = 0; i < n; ++i)
        to[i] = static_cast<char>(units[i]);
}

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
