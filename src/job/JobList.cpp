#include "job/JobList.h"

#include <algorithm>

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
    if (isFull())
        return false;
    JobItem item;
    item.originalName = name;
    item.path = folder;
    m_rows.push_back(std::move(item));
    return true;
}

void JobList::removeUnselected()
{
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](const JobItem& i) { return !i.selected; }),
        m_rows.end());
}

void JobList::selectAll(bool selected)
{
    for (JobItem& i : m_rows)
        i.selected = selected;
}

QString JobList::text(int row, int column) const
{
    const JobItem& i = m_rows[static_cast<size_t>(row)];
    switch (column) {
    case OriginalName:
        return i.originalName;
    case NewName:
        return i.newName;
    case LastModified:
        return i.lastModified;
    case Attributes:
        return i.attributes;
    case Size:
        return i.size;
    case Path:
        return i.path;
    case Remarks:
        return i.remarks;
    default:
        return QString();
    }
}
