// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/JobList.h"

#include <QAbstractTableModel>
#include <QVariant>

#include <array>
#include <vector>

// The job list as a table of seven columns under their captions. The model does not own the
// list. Bulk changes of the list (gathering, filling the row details, weeding, a pass) are
// announced with beginListChange() before the list changes and endListChange() afterwards:
// views are reset once, never told row by row.
//
// Rows that change places (an order, a move by hand) are announced with beginRowMove() and
// endRowMove(): the views keep their selection and current row with the rows.
//
// Column 0 shows the row's status mark as its decoration (pictures set by the window).
// Once name editing is switched on, column 0 is editable: the edited text becomes the row's
// "New Filename" while "Original Filename" keeps its text.
//
// Rows can be dragged while rowsMovable(): a drop asks for the move with rowsDropped() and
// changes nothing itself, so that the job decides (JobDriver::rearrange).
class JobListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role { StatusMarkRole = Qt::UserRole + 1 };

    explicit JobListModel(JobList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) override;

    void beginListChange();
    void endListChange();

    // Around a change of the rows' places: row k is then the one that stood at from[k].
    void beginRowMove();
    void endRowMove(const std::vector<int>& from);

    // Whether rows may be dragged to another place.
    void setRowsMovable(bool movable) { m_rowsMovable = movable; }
    bool rowsMovable() const { return m_rowsMovable; }

    // The column the rows were last put in order by, and which way; -1 when they are not (never
    // ordered by a column, moved by hand since, or joined by newly gathered rows). Screen
    // readers hear it as the column header's description.
    void setSortedBy(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int sortedColumn() const { return m_sortedColumn; }
    Qt::SortOrder sortedOrder() const { return m_sortedOrder; }

    // Off until the first press of the job button; the window switches it on at every press.
    void setNameEditable(bool editable);
    bool nameEditable() const { return m_nameEditable; }

    // Decorations of the status marks None, NewName and Problem, in this order (for example
    // icons); an invalid variant draws nothing.
    void setMarkDecorations(const std::array<QVariant, 3>& decorations);

    JobList& list() { return m_list; }
    const JobList& list() const { return m_list; }

Q_SIGNALS:
    // Rows (indexes, in list order) dropped before row `before` (the row count: at the end).
    void rowsDropped(const std::vector<int>& rows, int before);

private:
    JobList& m_list;
    bool m_nameEditable = false;
    bool m_rowsMovable = false;
    int m_sortedColumn = -1;
    Qt::SortOrder m_sortedOrder = Qt::AscendingOrder;
    int m_countBeforeChange = 0;
    std::array<QVariant, 3> m_marks;
};
