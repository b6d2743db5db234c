/*
 * Formats each job row as a tsv line, a json object or a text line and gathers the bytes in one
 * buffer, which is written to out once it reaches the threshold and again at finish(). add() picks
 * the form from the format given at construction. It counts the rows so that json knows whether to
 * open the array or put a comma, then flushes if the buffer is full. finish() closes the json
 * array, writes what is left and flushes the stream.
 */
#include "cli/CliOutput.h"

#include "job/JobList.h"
#include "platform/PathText.h"

namespace {

// Threshold at which add() writes the buffer out; a record is appended whole before the check, so
// the buffer can pass this size by up to one record.
constexpr qsizetype kBufferSize = 64 * 1024;

} // namespace

RecordWriter::RecordWriter(CliArguments::Format format, std::FILE* out)
    : m_format(format)
    , m_out(out)
{
    // The 4 KiB of spare room past the threshold is for the last record added before a flush, so
    // that it can usually fit without the buffer growing.
    m_buffer.reserve(kBufferSize + 4096);
}

// Backslash is escaped as well as tab and newline, so a reader can tell a written \t from a
// literal backslash followed by t: a field holding a backslash and then t comes out as \\t.
QString RecordWriter::tsvField(const QString& text)
{
    QString out;
    // The escaped field is never shorter than the input, so its length is a lower bound.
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

QString RecordWriter::jsonString(const QString& text)
{
    QString out;
    // Two more for the surrounding quotes.
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

void RecordWriter::add(const JobItem& r)
{
    switch (m_format) {
    case CliArguments::Format::Tsv:
        m_buffer += QString(tsvField(r.path) + u'\t' + tsvField(r.originalName) + u'\t' + tsvField(r.newName)
            + u'\t' + tsvField(r.remarks) + u'\n')
                        .toUtf8();
        break;
    case CliArguments::Format::Json:
        // The first record opens the array, and each later one starts with a comma that ends the
        // previous line, so no comma trails the last object when finish() closes the array.
        m_buffer += m_count == 0 ? "[\n" : ",\n";
        m_buffer += QString(QStringLiteral("{\"path\":") + jsonString(r.path)
            + QStringLiteral(",\"original\":") + jsonString(r.originalName) + QStringLiteral(",\"new\":")
            + jsonString(r.newName) + QStringLiteral(",\"remark\":") + jsonString(r.remarks)
            + QStringLiteral(",\"mark\":") + QString::number(r.statusMark) + u'}')
                        .toUtf8();
        break;
    case CliArguments::Format::Text:
        // In the text form the folder part comes from m_folders as bytes for the row's path, and
        // the names follow in UTF-8.
        const QByteArray& folder = m_folders.of(r.path);
        // LineWriter is given a size estimate built from the folder bytes, LineWriter::most of
        // each name and a small constant for the separators.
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
    // Rows of every format are counted, but only the json form reads the count, in add() and
    // finish().
    ++m_count;
    flushIfFull();
}

void RecordWriter::flushIfFull()
{
    // Below the threshold nothing is written, so short runs reach out only at finish().
    if (m_buffer.size() < kBufferSize)
        return;
    std::fwrite(m_buffer.constData(), 1, static_cast<size_t>(m_buffer.size()), m_out);
    m_buffer.resize(0); // keeps the capacity
}

void RecordWriter::finish()
{
    // Because of this guard, a second call writes nothing, and the json closing bracket appears
    // only once.
    if (m_finished)
        return;
    m_finished = true;
    if (m_format == CliArguments::Format::Json)
        m_buffer += m_count == 0 ? "[]\n" : "\n]\n";
    std::fwrite(m_buffer.constData(), 1, static_cast<size_t>(m_buffer.size()), m_out);
    m_buffer.resize(0); // keeps the capacity
    // fflush also empties stdio's own buffer for out, not only this one.
    std::fflush(m_out);
}
