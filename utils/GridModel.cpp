/*
 * Answers Qt's table-model queries by reading the grid through the subclass's three callbacks on
 * every call, keeping no copy; only display texts are served.
 */
#include "GridModel.h"

#include <algorithm>

int TGridModel::rowCount(const QModelIndex &Parent) const {
    // A grid of 0 rows would give -1 here, so max keeps it at 0; a grid of 3 rows gives 2 model
    // rows.
    return Parent.isValid() ? 0 : std::max(0, GridRowCount() - 1);
}

int TGridModel::columnCount(const QModelIndex &Parent) const {
    return Parent.isValid() ? 0 : std::max(0, GridColCount());
}

QVariant TGridModel::data(const QModelIndex &Index, int Role) const {
    if (Role != Qt::DisplayRole || !Index.isValid() || Index.model() != this || Index.row() >= rowCount() ||
        Index.column() >= columnCount())
        return {};
    return GridCell(Index.column(), Index.row() + 1);
}

QVariant TGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Role != Qt::DisplayRole || Orientation != Qt::Horizontal || Section < 0 || Section >= columnCount())
        return {};
    return GridCell(Section, 0);
}
