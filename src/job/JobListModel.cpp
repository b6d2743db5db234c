// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/JobListModel.h"

JobListModel::JobListModel(JobList& list, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list)
{
}

int JobListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_list.count();
}

int JobListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : JobList::ColumnCount;
}

QVariant JobListModel::data(const QModelIndex& index, int role) const
{
    // Rows are checked against the list itself: during a bulk change the list may already
    // be shorter than the view still believes.
    if (!index.isValid() || index.row() >= m_list.count() || index.column() >= JobList::ColumnCount)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_list.text(index.row(), index.column());
    case Qt::DecorationRole:
        if (index.column() == JobList::OriginalName) {
            const auto mark = static_cast<size_t>(m_list[index.row()].statusMark);
            if (mark < m_marks.size())
                return m_marks[mark];
        }
        return QVariant();
    case StatusMarkRole:
        return static_cast<int>(m_list[index.row()].statusMark);
    default:
        return QVariant();
    }
}

QVariant JobListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < JobList::ColumnCount)
        return JobList::columnCaption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags JobListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_nameEditable && index.isValid() && index.column() == JobList::OriginalName)
        f |= Qt::ItemIsEditable;
    return f;
}

bool JobListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !m_nameEditable || !index.isValid() || index.column() != JobList::OriginalName
        || index.row() >= m_list.count())
        return false;
    // The typed text is taken as it is; a name the file system refuses fails at renaming.
    m_list[index.row()].newName = value.toString();
    const QModelIndex changed = this->index(index.row(), JobList::NewName);
    Q_EMIT dataChanged(changed, changed, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

void JobListModel::beginListChange()
{
    beginResetModel();
}

void JobListModel::endListChange()
{
    endResetModel();
}

void JobListModel::setNameEditable(bool editable)
{
    m_nameEditable = editable;
}

void JobListModel::setMarkDecorations(const std::array<QVariant, 3>& decorations)
{
    m_marks = decorations;
    if (m_list.count() > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_list.count() - 1, 0), { Qt::DecorationRole });
}
