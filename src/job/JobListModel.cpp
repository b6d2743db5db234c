// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/JobListModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>

namespace {

// The dragged rows' numbers; only this list takes them.
const QString kRowsMimeType = QStringLiteral("application/x-tamecase-job-rows");

} // namespace

// The list is held by reference, so it must outlive the model.
JobListModel::JobListModel(JobList& list, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list)
{
}

int JobListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invalid root has rows, and a valid parent has none.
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
            // The mark's number (0..2) picks its decoration; a number past m_marks gives no
            // decoration.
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
    // Only the column stored by setSortedBy gets a description; with -1 no section matches, since
    // sections start at 0.
    if (orientation == Qt::Horizontal && role == Qt::AccessibleDescriptionRole && section == m_sortedColumn)
        return m_sortedOrder == Qt::AscendingOrder ? QStringLiteral("Sorted ascending")
                                                   : QStringLiteral("Sorted descending");
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags JobListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only column 0 becomes editable, and only while name editing is on.
    if (m_nameEditable && index.isValid() && index.column() == JobList::OriginalName)
        f |= Qt::ItemIsEditable;
    // Rows are dropped between rows, never onto one.
    if (m_rowsMovable)
        f |= index.isValid() ? Qt::ItemIsDragEnabled : Qt::ItemIsDropEnabled;
    return f;
}

Qt::DropActions JobListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList JobListModel::mimeTypes() const
{
    return { kRowsMimeType };
}

QMimeData* JobListModel::mimeData(const QModelIndexList& indexes) const
{
    // A selected row yields one index per cell, so a row can come up seven times.
    std::vector<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid())
            rows.push_back(index.row());
    // Sorting, then unique, leaves each row once, ascending: rows 4, 2, 4 become 2, 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Each row goes in as a 32-bit integer; dropMimeData reads them back in the same form.
    for (int row : rows)
        out << qint32(row);
    // By Qt's rule the caller of mimeData() takes ownership of the returned object.
    auto* data = new QMimeData;
    data->setData(kRowsMimeType, bytes);
    return data;
}

bool JobListModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent)
{
    // Drops are refused while rows are not movable, for any action but a move, and for data
    // without the job-rows type.
    if (!m_rowsMovable || action != Qt::MoveAction || !data || !data->hasFormat(kRowsMimeType))
        return false;
    std::vector<int> rows;
    QDataStream in(data->data(kRowsMimeType));
    while (!in.atEnd()) {
        qint32 r = -1;
        in >> r;
        // A cut-short payload (for example 6 bytes: one whole number and half of one) makes the
        // stream fail, and the whole drop is refused rather than passed on in part.
        if (in.status() != QDataStream::Ok)
            return false;
        rows.push_back(r);
    }
    // Qt passes row -1 for a drop onto an item or empty space. Onto a row, the rows go before that
    // row (parent row 3 gives before = 3); onto empty space, before is the row count, the end.
    const int before = row >= 0 ? row : (parent.isValid() ? parent.row() : m_list.count());
    Q_EMIT rowsDropped(rows, before);
    // The move is the job's: the view removes nothing of its own.
    return false;
}

bool JobListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !m_nameEditable || !index.isValid() || index.column() != JobList::OriginalName
        || index.row() >= m_list.count())
        return false;
    // The typed text is taken as it is; a name the file system refuses fails at renaming.
    m_list[index.row()].newName = value.toString();
    // The edit is made in column 0 but lands in newName, so the "New Filename" cell is announced
    // as changed; column 0's text stays the same.
    const QModelIndex changed = this->index(index.row(), JobList::NewName);
    Q_EMIT dataChanged(changed, changed, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

void JobListModel::beginListChange()
{
    // The count is kept so endListChange() can tell whether rows were added.
    m_countBeforeChange = m_list.count();
    beginResetModel();
}

void JobListModel::endListChange()
{
    // After the reset, a list that grew loses its sorted column.
    endResetModel();
    // Rows gathered after the others are not in the column's order.
    if (m_list.count() > m_countBeforeChange)
        setSortedBy(-1);
}

void JobListModel::beginRowMove()
{
    // No parents means the whole table; the hint tells views that only the rows' order changes.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

void JobListModel::endRowMove(const std::vector<int>& from)
{
    // The inverse of from: from = {2, 0, 1} gives to = {1, 2, 0}, so the old row 0 is now at row
    // 1.
    std::vector<int> to(from.size());
    for (size_t k = 0; k < from.size(); ++k)
        to[static_cast<size_t>(from[k])] = static_cast<int>(k);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        const auto row = static_cast<size_t>(index.row());
        // A persistent index whose row lies past the permutation becomes invalid.
        after << (row < to.size() ? this->index(to[row], index.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    // Sent after the persistent indexes are remapped, so views find their selection and current
    // row already moved.
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void JobListModel::setSortedBy(int column, Qt::SortOrder order)
{
    // Setting the same column and order again sends nothing.
    if (column == m_sortedColumn && order == m_sortedOrder)
        return;
    m_sortedColumn = column;
    m_sortedOrder = order;
    // All seven sections are announced, since both the old and the new sorted column's
    // descriptions may change.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, JobList::ColumnCount - 1);
}

void JobListModel::setNameEditable(bool editable)
{
    m_nameEditable = editable;
}

void JobListModel::setMarkDecorations(const std::array<QVariant, 3>& decorations)
{
    m_marks = decorations;
    // With no rows, index(0, 0) would be invalid, so nothing is sent; only column 0 is announced,
    // because only it has decorations.
    if (m_list.count() > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_list.count() - 1, 0), { Qt::DecorationRole });
}
