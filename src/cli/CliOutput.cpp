#include "cli/CliOutput.h"

#include "job/JobList.h"

namespace CliOutput {

QString tsvField(const QString& text)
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

QString jsonString(const QString& text)
{
    QString out;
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

QByteArray records(const std::vector<JobItem>& rows, CliArguments::Format format)
{
    QString out;
    switch (format) {
    case CliArguments::Format::Tsv:
        for (const JobItem& r : rows)
            out += tsvField(r.path) + u'\t' + tsvField(r.originalName) + u'\t' + tsvField(r.newName) + u'\t'
                + tsvField(r.remarks) + u'\n';
        break;
    case CliArguments::Format::Json:
        out += u'[';
        for (size_t i = 0; i < rows.size(); ++i) {
            const JobItem& r = rows[i];
            out += (i == 0 ? QStringLiteral("\n") : QStringLiteral(",\n")) + QStringLiteral("{\"path\":")
                + jsonString(r.path) + QStringLiteral(",\"original\":") + jsonString(r.originalName)
                + QStringLiteral(",\"new\":") + jsonString(r.newName) + QStringLiteral(",\"remark\":")
                + jsonString(r.remarks) + QStringLiteral(",\"mark\":") + QString::number(r.statusMark) + u'}';
        }
        out += rows.empty() ? QStringLiteral("]\n") : QStringLiteral("\n]\n");
        break;
    case CliArguments::Format::Text:
        for (const JobItem& r : rows) {
            out += r.oldFullPath() + QStringLiteral(" -> ") + r.newName;
            if (!r.remarks.isEmpty())
                out += QStringLiteral("  [") + r.remarks + u']';
            out += u'\n';
        }
        break;
    }
    return out.toUtf8();
}

}
