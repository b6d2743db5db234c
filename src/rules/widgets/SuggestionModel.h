// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/SuggestionList.h"

#include <QAbstractTableModel>

// The suggestion dialog's list over a SuggestionList it does not own: the columns
// "Suggestion" (editable) and "Directory"; rows that hold the default prefix are blue with
// the tool tip "Default Prefix Assumed". Edits go straight into the list.
class SuggestionModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { SuggestionColumn, DirectoryColumn };

    explicit SuggestionModel(SuggestionList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    SuggestionList& m_list;
};
