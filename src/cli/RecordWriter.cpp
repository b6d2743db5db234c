// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RecordWriter.h"

#include "job/JobList.h"
#include "platform/PathText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Writing qsizetype { 64 } makes the multiplication happen in qsizetype.
constexpr qsizetype kBufferSize = qsizetype { 64 } * 1024;

} // namespace

RecordWriter::RecordWriter(OutputFormat format, std::FILE* out)
    : m_format(format)
    , m_out(out)
{
    // A flush happens only after a whole record has been added, so the 4 KiB past the threshold is
    // room for that last record.
    m_buffer.reserve(kBufferSize + 4096);
}

QString RecordWriter::tsvField(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\\')
            out += QStringLiteral("\\\\");
        else
            out += c;
    }
    return out;
}

QByteArray RecordWriter::jsonString(const QString& text)
{
    // The document of a one-string array, compact: ["..."].
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    // mid drops the '[' and ']' around the single element, leaving the quoted string with the
    // escapes QJsonDocument chose: for "a" the document is ["a"] and the result is "a" with its
    // quotes.
    return array.mid(1, array.size() - 2);
}

void RecordWriter::add(const JobItem& r)
{
    switch (m_format) {
    case OutputFormat::Tsv:
        m_buffer += QString(tsvField(r.path) + u'\t' + tsvField(r.originalName) + u'\t' + tsvField(r.newName)
            + u'\t' + tsvField(r.remarks) + u'\n')
                        .toUtf8();
        break;
    case OutputFormat::Json:
        // "[" comes before the first record and a comma and newline before each later one, so the
        // array never ends with a comma.
        m_buffer += m_count == 0 ? "[\n" : ",\n";
        // Members in this order, which a QJsonObject would sort: each value is written by
        // QJsonDocument, the record around them here.
        m_buffer += "{\"path\":" + jsonString(r.path) + ",\"original\":" + jsonString(r.originalName)
            + ",\"new\":" + jsonString(r.newName) + ",\"remark\":" + jsonString(r.remarks)
            + ",\"mark\":" + QByteArray::number(static_cast<int>(r.statusMark)) + '}';
        break;
    case OutputFormat::Text:
        // In the text form the folder part is written as the bytes m_folders holds for the row's
        // path, followed by the names in UTF-8.
        const QByteArray& folder = m_folders.of(r.path);
        LineWriter line(m_buffer,
            folder.size() + LineWriter::most(r.originalName) + LineWriter::most(r.newName)
                + LineWriter::most(r.remarks) + 8);
        line.put(folder);
        line.putUtf8(r.originalName);
        line.put(" -> ");
        line.putUtf8(r.newName);
        if (!r.remarks.isEmpty()) {
            line.put("  [");
            line.putUtf8(r.remarks);
            line.put(']');
        }
        line.put('\n');
        break;
    }
    // The count is kept in every format, but only json reads it, to choose the separator and the
    // closing form.
    ++m_count;
    flushIfFull();
}

void RecordWriter::flushIfFull()
{
    if (m_buffer.size() < kBufferSize)
        return;
    std::fwrite(m_buffer.constData(), 1, static_cast<size_t>(m_buffer.size()), m_out);
    m_buffer.resize(0); // keeps the capacity
}

void RecordWriter::finish()
{
    // Because of this guard, repeated calls neither write the closing bracket twice nor write to
    // out again.
    if (m_finished)
        return;
    m_finished = true;
    if (m_format == OutputFormat::Json)
        m_buffer += m_count == 0 ? "[]\n" : "\n]\n";
    std::fwrite(m_buffer.constData(), 1, static_cast<size_t>(m_buffer.size()), m_out);
    m_buffer.resize(0); // keeps the capacity
    std::fflush(m_out);
}
