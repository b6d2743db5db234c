// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/widgets/SuggestionModel.h"

#include <QColor>

// The model reports no row insertions or removals, so the list must keep its size while a view
// shows the model.
SuggestionModel::SuggestionModel(SuggestionList& list, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list)
{
}

int SuggestionModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no rows or columns, so the view draws no child levels.
    return parent.isValid() ? 0 : static_cast<int>(m_list.size());
}

int SuggestionModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SuggestionModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects invalid indexes, those of another model and rows past the list, before
    // the vector is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const SuggestionRow& row = m_list[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Display and Edit give the same text, so an editor opens holding the current suggestion.
        return index.column() == SuggestionColumn ? row.suggestion : row.directory;
    case Qt::ForegroundRole:
        // An empty variant lets the view use its palette's own text colour for rows the user has
        // changed.
        return row.isDefault ? QVariant(QColor(Qt::blue)) : QVariant();
    case Qt::ToolTipRole:
        return row.isDefault ? QVariant(QStringLiteral("Default Prefix Assumed")) : QVariant();
    default:
        return QVariant();
    }
}

QVariant SuggestionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case SuggestionColumn:
        return QStringLiteral("Suggestion");
    case DirectoryColumn:
        return QStringLiteral("Directory");
    default:
        return QVariant();
    }
}

Qt::ItemFlags SuggestionModel::flags(const QModelIndex& index) const
{
    // The base flags keep cells selectable and enabled, and only the Suggestion column adds
    // editability.
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == SuggestionColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SuggestionModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Other roles and the Directory column are refused with false, which leaves the row untouched.
    if (role != Qt::EditRole || index.column() != SuggestionColumn
        || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    // edit() clears isDefault only when the text differs, which can turn the row from blue to
    // plain.
    m_list[static_cast<size_t>(index.row())].edit(value.toString());
    // The colour and tool tip of the whole row may change with the text.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}
