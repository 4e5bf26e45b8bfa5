// The string grid as assistive technology reads it: a table, as Qt's own table view gives it.
// The fixed rows at the top are the column headers (with a model, its header row at least), the
// fixed columns at the left the row headers; the other cells are the table's rows and columns.
// The children are all the cells, row by row, the header cells included. The current row (with
// row selection) or the current cell is the selection.
#pragma once

#include "controls/StringGrid.h"

#include <QAbstractItemModel>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class TGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TGridAccessible(TStringGrid *Grid);
    ~TGridAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int Index) const override;
    int indexOfChild(const QAccessibleInterface *Child) const override;
    QAccessibleInterface *childAt(int X, int Y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType T) override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int Row, int Column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int Column) const override;
    QString rowDescription(int Row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int Row) const override;
    bool selectRow(int Row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *Event) override;

    // The grid's rows that are column headers.
    static int HeaderRows(const TStringGrid &G);
    // Whether the grid's cell is selected.
    static bool Selected(const TStringGrid &G, int ACol, int ARow);
    // The interface of the grid's cell ACol, ARow; nullptr outside the grid.
    QAccessibleInterface *Cell(int ACol, int ARow) const;

    // What the grid tells a listening assistive technology: its rows or columns came or went,
    // its current cell moved, the texts of the cells FirstCol..LastCol x FirstRow..LastRow (the
    // grid's own columns and rows, the fixed ones counted) changed.
    static void Resized(TStringGrid *G, int OldCols, int OldRows);
    static void CurrentMoved(TStringGrid *G);
    static void CellsChanged(TStringGrid *G, int FirstCol, int FirstRow, int LastCol, int LastRow);

private:
    // The cells of the range whose interfaces were given out, in row order.
    QList<QAccessibleInterface *> GivenCells(int FirstCol, int FirstRow, int LastCol, int LastRow) const;
    TStringGrid *Grid() const { return static_cast<TStringGrid *>(widget()); }
    // The interfaces of the cells asked for, which this one owns.
    mutable QHash<quint64, QAccessible::Id> Cells;
};
