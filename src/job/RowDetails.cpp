// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/RowDetails.h"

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

QString sizeText(qint64 length)
{
    static const QLatin1String units[]
        = { QLatin1String(" bytes"), QLatin1String(" KB"), QLatin1String(" MB"), QLatin1String(" GB") };
    // A negative length is shown as 0 bytes.
    quint64 n = length < 0 ? 0 : static_cast<quint64>(length);
    int unit = 0;
    // The rounded quotient is tested again, so a carry moves up a unit. For example, 1048575 gives
    // quotient 1023, remainder 1023, rounded to 1024 KB, and the next step gives 1 MB.
    while (unit < 3 && n >= 1024) {
        quint64 quotient = n / 1024;
        const quint64 remainder = n % 1024;
        // Round half to even. 1536 gives quotient 1, remainder 512; 1 is odd, so the result is 2
        // KB. 2560 gives quotient 2, remainder 512, and stays 2 KB.
        if (remainder > 512 || (remainder == 512 && (quotient & 1)))
            ++quotient;
        n = quotient;
        ++unit;
    }
    return QString::number(n) + units[unit];
}

QString attributeText(int attributes)
{
    // A folder shows "<DIR>" and nothing else, whatever its other bits.
    if (attributes & Attribute::Directory)
        return QStringLiteral("<DIR>");
    // With no bits set the text is empty; otherwise it keeps a trailing space.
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
    // Only a time of exactly 00:00:00.000 is dropped; one second past midnight still shows the
    // time.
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

void fillRowDetails(JobList& list, FileSystem& fs, JobView& view, const QLocale& locale)
{
    view.doing(QStringLiteral("Updating View..."));
    view.beginListUpdate();
    // The locale is set before the loop, so every "Last Modified" text built from here on uses it.
    list.setLocale(locale);
    const int n = list.count();
    view.setProgressMaximum(n);
    EntryInfo info;
    ViewPacer pacer;
    for (int i = 0; i < n; ++i) {
        JobItem& row = list[i];
        // Rows the listing gave their details need no read of their own.
        if (row.details != JobItem::Details::Read) {
            const Error error = fs.entryInfo(row.oldFullPath(), info);
            if (error.failed()) {
                // A failed row is marked Unavailable and skips the pacer check below; its columns
                // show "NA".
                row.details = JobItem::Details::Unavailable;
                // Only error 52 writes a remark; other failures leave the existing "Remarks" text
                // unchanged.
                if (error.number == ErrorNumber::BadFileName)
                    row.remarks = RowDetails::illegalNameRemark();
                continue;
            }
            row.size = info.size;
            row.modifiedSecs = info.modified.toSecsSinceEpoch();
            row.attributes = info.attributes;
            row.details = JobItem::Details::Read;
        }
        // There is no forced final value: the bar is reset to 0 right after the loop anyway.
        if (pacer.due())
            view.setProgress(i + 1);
    }
    // The only endListUpdate, so the view takes in every row change at once.
    view.endListUpdate();
    view.doing(QString());
    view.setProgress(0);
}
