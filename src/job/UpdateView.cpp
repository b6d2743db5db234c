/*
 * Fills each row of a job list with its entry's size, modification time and attributes, formatted
 * as text, while the view shows progress. RowDetails formats one value at a time. ModifiedTexts
 * reuses the date text across consecutive rows. UpdateView asks the file system about each row's
 * old full path. When that fails, it puts "NA" in all three details. getatr gives the attribute
 * text of a single path.
 */
#include "job/UpdateView.h"

#include "job/JobList.h"
#include "job/JobView.h"
#include "platform/FileSystem.h"

namespace RowDetails {

QString notAvailable()
{
    return QStringLiteral("NA");
}

QString illegalNameRemark()
{
    return QStringLiteral("ERR: Illegal/Reserved Filename");
}

// Rounds at each step to the nearest unit, with a tie going to the even quotient. 1536 gives
// quotient 1 with remainder 512; 1 is odd, so the result is "2 KB". 2560 gives quotient 2 with
// remainder 512, which stays "2 KB". Negative lengths count as 0, and GB is the largest unit.
QString sizeText(qint64 length)
{
    static const QLatin1String units[]
        = { QLatin1String(" bytes"), QLatin1String(" KB"), QLatin1String(" MB"), QLatin1String(" GB") };
    quint64 n = length < 0 ? 0 : static_cast<quint64>(length);
    int unit = 0;
    // A rounded-up quotient can reach 1024 and go up one more unit. 1048064 bytes becomes 1023
    // rounded up to 1024 KB, and the next pass makes that "1 MB".
    while (unit < 3 && n >= 1024) {
        quint64 quotient = n / 1024;
        const quint64 remainder = n % 1024;
        if (remainder > 512 || (remainder == 512 && (quotient & 1)))
            ++quotient;
        n = quotient;
        ++unit;
    }
    return QString::number(n) + units[unit];
}

QString attributeText(int attributes)
{
    // A directory shows only "<DIR>", whatever other flags it has. Otherwise each flag adds a
    // letter and a space, so a non-empty text ends in a space and no flags give an empty text.
    if (attributes & Attribute::Directory)
        return QStringLiteral("<DIR>");
    QString text;
    if (attributes & Attribute::ReadOnly)
        text += QLatin1String("r ");
    if (attributes & Attribute::Hidden)
        text += QLatin1String("h ");
    if (attributes & Attribute::System)
        text += QLatin1String("s ");
    if (attributes & Attribute::Archive)
        text += QLatin1String("a ");
    return text;
}

namespace {

QString joinDateAndTime(const QString& dateText, QTime time, const QLocale& locale)
{
    // An entry modified exactly at midnight shows its date alone.
    if (time == QTime(0, 0))
        return dateText;
    return dateText + u' ' + locale.toString(time, QLocale::ShortFormat);
}

} // namespace

QString modifiedText(const QDateTime& modified, const QLocale& locale)
{
    return joinDateAndTime(locale.toString(modified.date(), QLocale::ShortFormat), modified.time(), locale);
}

} // namespace RowDetails

namespace {

// modifiedText() for a run of rows: the date text is reused while rows share a day, and the
// whole text while they share a time (files of one folder often do).
class ModifiedTexts {
public:
    explicit ModifiedTexts(const QLocale& locale)
        : m_locale(locale)
    {
    }

    QString text(const QDateTime& modified)
    {
        const QDate date = modified.date();
        const QTime time = modified.time();
        // The validity test keeps the first call from matching the default, invalid date that the
        // members start with.
        if (date == m_date && time == m_time && m_date.isValid())
            return m_text;
        if (date != m_date || !m_date.isValid()) {
            m_date = date;
            m_dateText = m_locale.toString(date, QLocale::ShortFormat);
        }
        m_time = time;
        m_text = RowDetails::joinDateAndTime(m_dateText, time, m_locale);
        return m_text;
    }

private:
    // Held by reference, so the locale given must outlive this object.
    const QLocale& m_locale;
    QDate m_date;
    QTime m_time;
    QString m_dateText;
    QString m_text;
};

} // namespace

QString getatr(FileSystem& fs, const QString& path, Error* error)
{
    EntryInfo info;
    const Error result = fs.entryInfo(path, info);
    // The result is written even on success, so callers can read it unconditionally.
    if (error)
        *error = result;
    return result.ok() ? RowDetails::attributeText(info.attributes) : QString();
}

void UpdateView(JobList& list, FileSystem& fs, JobView& view, const QLocale& locale)
{
    view.doing(QStringLiteral("Updating View..."));
    view.beginListUpdate();
    const int n = list.count();
    view.setProgressMaximum(n);
    const QString notAvailable = RowDetails::notAvailable();
    ModifiedTexts modifiedTexts(locale);
    EntryInfo info;
    for (int i = 0; i < n; ++i) {
        JobItem& row = list[i];
        const Error error = fs.entryInfo(row.oldFullPath(), info);
        // A failed row gets no progress step, because continue skips setProgress. Its remarks
        // change only for a bad file name, and keep their old text for any other error.
        if (error.failed()) {
            row.lastModified = notAvailable;
            row.attributes = notAvailable;
            row.size = notAvailable;
            if (error.number == ErrorNumber::BadFileName)
                row.remarks = RowDetails::illegalNameRemark();
            continue;
        }
        row.size = RowDetails::sizeText(info.size);
        row.lastModified = modifiedTexts.text(info.modified);
        row.attributes = RowDetails::attributeText(info.attributes);
        view.setProgress(i + 1);
    }
    // Clears the activity text and the bar once every row is done.
    view.endListUpdate();
    view.doing(QString());
    view.setProgress(0);
}
