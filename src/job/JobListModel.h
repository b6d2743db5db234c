// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/JobList.h"

#include <QAbstractTableModel>
#include <QVariant>

#include <array>

// The job list as a table of seven columns under their captions. The model does not own the
// list. Bulk changes of the list (gathering, filling the row details, weeding, a pass) are
// announced with beginListChange() before the list changes and endListChange() afterwards:
// views are reset once, never told row by row.
//
// Column 0 shows the row's status mark as its decoration (pictures set by the window).
// Once name editing is switched on, column 0 is editable: the edited text becomes the row's
// "New Filename" while "Original Filename" keeps its text.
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

    void beginListChange();
    void endListChange();

    // Off until the first press of the job button; the window switches it on at every press.
    void setNameEditable(bool editable);
    bool nameEditable() const { return m_nameEditable; }

    // Decorations of the status marks None, NewName and Problem, in this order (for example
    // icons); an invalid variant draws nothing.
    void setMarkDecorations(const std::array<QVariant, 3>& decorations);

    JobList& list() { return m_list; }
    const JobList& list() const { return m_list; }

private:
    JobList& m_list;
    bool m_nameEditable = false;
    std::array<QVariant, 3> m_marks;
};
