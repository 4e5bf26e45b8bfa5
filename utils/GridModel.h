// GridModel: the texts of a string grid as a read-only table model, so that a view shows them
// where they are kept instead of a copy. The grid's row 0 is its header and is the model's
// horizontal header; the grid's rows 1.. are the model's rows 0.. . A subclass gives the grid's
// size and texts and announces its changes through the model's own signals.
#pragma once

#include <QAbstractTableModel>
#include <QString>

class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &Parent = QModelIndex()) const final;
    int columnCount(const QModelIndex &Parent = QModelIndex()) const final;
    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const final;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const final;

protected:
    // The grid's rows with the header row, its columns, and the text of a cell (row 0 the header).
    virtual int GridRowCount() const = 0;
    virtual int GridColCount() const = 0;
    virtual QString GridCell(int Col, int Row) const = 0;
};
