// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/JobList.h"

#include "job/RowDetails.h"
#include "platform/LocalTime.h"

#include <algorithm>

// Captions follow the Column enum's order; any number outside 0..6 gives an empty string.
QString JobList::columnCaption(int column)
{
    switch (column) {
    case OriginalName:
        return QStringLiteral("Original Filename");
    case NewName:
        return QStringLiteral("New Filename");
    case LastModified:
        return QStringLiteral("Last Modified");
    case Attributes:
        return QStringLiteral("Attributes");
    case Size:
        return QStringLiteral("Size");
    case Path:
        return QStringLiteral("Path");
    case Remarks:
        return QStringLiteral("Remarks");
    default:
        return QString();
    }
}

bool JobList::append(const QString& name, const QString& folder)
{
    // Checked before adding, so count() never goes past MaxRows (32767).
    if (isFull())
        return false;
    JobItem& item = m_rows.emplace_back();
    item.originalName = name;
    item.path = folder;
    // The number comes from m_listedCount, not from the row count: after removeUnselected() drops
    // rows, later rows still number after every earlier one. Only clear() starts it again from 0.
    item.listed = m_listedCount++;
    return true;
}

void JobList::rearrange(const std::vector<int>& from)
{
    Q_ASSERT(from.size() == m_rows.size());
    std::vector<JobItem> rows;
    rows.reserve(m_rows.capacity()); // rows gathered later still fit without a move
    // For example, from = {2, 0, 1} puts the old row 2 first, then 0, then 1; the moved-from rows
    // left in m_rows go when the vector is replaced below.
    for (int index : from)
        rows.push_back(std::move(m_rows[static_cast<size_t>(index)]));
    m_rows = std::move(rows);
}

void JobList::removeUnselected()
{
    // remove_if keeps the kept rows in their order; their listed numbers are left as they were,
    // gaps included.
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](const JobItem& i) { return !i.selected; }),
        m_rows.end());
}

void JobList::selectAll(bool selected)
{
    for (JobItem& i : m_rows)
        i.selected = selected;
}

void JobList::setLocale(const QLocale& locale)
{
    m_locale = locale;
    // Emptying the cached text makes modifiedText() format again in the new locale, even for the
    // same seconds.
    m_modifiedText.clear();
}

QString JobList::modifiedText(qint64 secs) const
{
    // An empty text means nothing is cached. Otherwise formatting runs only when the seconds
    // differ from the last call: rows at 1000, 1000, 2000 are formatted twice.
    if (m_modifiedText.isEmpty() || secs != m_modifiedSecs) {
        m_modifiedSecs = secs;
        m_modifiedText = RowDetails::modifiedText(localDateTime(secs), m_locale);
    }
    return m_modifiedText;
}

QString JobList::text(int row, int column) const
{
    // row is not checked here; callers pass a row below count() (JobListModel::data checks it).
    const JobItem& i = m_rows[static_cast<size_t>(row)];
    // The three detail columns are blank while Unread and show the notAvailable() text when
    // Unavailable; only Read rows reach the formatting below.
    const bool detail = column == LastModified || column == Attributes || column == Size;
    if (detail && i.details != JobItem::Details::Read)
        return i.details == JobItem::Details::Unavailable ? RowDetails::notAvailable() : QString();
    switch (column) {
    case OriginalName:
        return i.originalName;
    case NewName:
        return i.newName;
    case LastModified:
        return modifiedText(i.modifiedSecs);
    case Attributes:
        return RowDetails::attributeText(i.attributes);
    case Size:
        return RowDetails::sizeText(i.size);
    case Path:
        return i.path;
    case Remarks:
        return i.remarks;
    default:
        return QString();
    }
}
