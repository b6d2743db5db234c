/*
 * Builds the command line's job rows. gatherRows fills a JobList from either a plain listing or a
 * depth-first recursive listing through FileSystem. readRowDetails then walks the finished list
 * and fills each row's size, date and attribute texts from the entry's info, so it runs after
 * gatherRows. When the list refuses a row, truncated is set and the listing in progress stops.
 */
#include "cli/CliGather.h"

#include "job/JobList.h"
#include "platform/FileSystem.h"
#include "settings/Options.h"

#include <QLocale>

#include <cmath>
#include <deque>

namespace CliGather {

namespace {

// Divides by 1024, rounding to the nearest whole number, until the number is below 1024, up to GB.
// Because it rounds at each step, 1048575 bytes becomes 1024 KB and then "1 MB"; 1023 stays "1023
// bytes".
QString sizeText(qint64 length)
{
    static const char* const units[] = { "KB", "MB", "GB" };
    double number = static_cast<double>(length);
    QString unit = QStringLiteral("bytes");
    for (const char* u : units) {
        if (number < 1024)
            break;
        number = std::nearbyint(number / 1024);
        unit = QLatin1String(u);
    }
    return QString::number(static_cast<qint64>(number)) + u' ' + unit;
}

// A folder shows only "<DIR>". Any other entry gets one letter plus a space per attribute, or an
// empty text when it has none.
QString attributeText(int attributes)
{
    if (attributes & Attribute::Directory)
        return QStringLiteral("<DIR>");
    QString text;
    if (attributes & Attribute::ReadOnly)
        text += QStringLiteral("r ");
    if (attributes & Attribute::Hidden)
        text += QStringLiteral("h ");
    if (attributes & Attribute::System)
        text += QStringLiteral("s ");
    if (attributes & Attribute::Archive)
        text += QStringLiteral("a ");
    return text;
}

} // namespace

Error gatherRows(FileSystem& fs, const QString& folder, const QString& pattern, const Options& options,
    JobList& list, bool& truncated)
{
    truncated = false;
    // Returning false from the listing callback stops that listing once the list is full.
    auto add = [&](const QString& name, const QString& in) {
        if (!list.append(name, in)) {
            truncated = true;
            return false;
        }
        return true;
    };

    // Any chksubdir other than 1 takes the plain listing. The attribute set starts at Normal, and
    // hidden entries or folders are added only when their option is 1.
    if (options.chksubdir != 1) {
        int set = Attribute::Normal;
        if (options.Check2 == 1)
            set |= Attribute::Hidden;
        if (options.chkDirs == 1)
            set |= Attribute::Directory;
        return fs.list(folder, pattern, set, [&](const ListedEntry& e) { return add(e.name, folder); });
    }

    std::deque<QString> queue { folder };
    std::vector<QString> found;
    bool first = true;
    while (!queue.empty() && !truncated) {
        const QString current = queue.front();
        queue.pop_front();
        found.clear();
        // The recursive listing asks with attribute set -1. Folder entries are never rows; they
        // are only queued for searching.
        const Error e = fs.list(current, pattern, -1, [&](const ListedEntry& entry) {
            if (entry.attributes & Attribute::Directory) {
                if (!entry.name.startsWith(u'.'))
                    found.push_back(current + entry.name + u'/');
                return true;
            }
            return add(entry.name, current);
        });
        // Only the error from listing the starting folder is returned. Later folders that fail are
        // passed over and the loop goes on.
        if (first && e.failed())
            return e;
        first = false;
        // Each sub-folder goes to the front of the queue: the last found is searched first.
        for (const QString& sub : found)
            queue.push_front(sub);
    }
    return {};
}

void readRowDetails(FileSystem& fs, JobList& list)
{
    const QLocale locale = QLocale::system();
    for (JobItem& row : list.rows()) {
        EntryInfo info;
        const Error e = fs.entryInfo(row.oldFullPath(), info);
        // A failed read puts "NA" in all three columns. Only BadFileName adds a remark; any other
        // failure leaves the remarks as they were.
        if (e.failed()) {
            const QString na = QStringLiteral("NA");
            row.lastModified = na;
            row.attributes = na;
            row.size = na;
            if (e.number == ErrorNumber::BadFileName)
                row.remarks = QStringLiteral("ERR: Illegal/Reserved Filename");
            continue;
        }
        row.size = sizeText(info.size);
        const QTime time = info.modified.time();
        row.lastModified = locale.toString(info.modified.date(), QLocale::ShortFormat);
        // A time of exactly 00:00 is left out, so such an entry shows its date alone.
        if (time != QTime(0, 0))
            row.lastModified += u' ' + locale.toString(time, QLocale::ShortFormat);
        row.attributes = attributeText(info.attributes);
    }
}

}
