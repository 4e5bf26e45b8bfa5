// The modem journal grid as the core keeps it: row 0 the header, rows 1.. the journal window, five
// columns (date, time, board, channel, event), the current cell and the fixed rows. The journal
// page's grid shows these rows and texts through the grid's model, which announces every change;
// the fixed rows, the current cell and the scroll place reach the page as a TZKLogView.
#pragma once

#include "GridModel.h"

#include <QString>
#include <array>
#include <vector>

inline constexpr int ZKLogCols = 5;
// The header and at most 1023 rows of the window.
inline constexpr int ZKLogMaxRowCount = 1024;

class TZKLogGrid;

// The grid's rows and texts for a view, read where the grid keeps them.
class TZKLogModel final : public TGridModel {
    Q_OBJECT
public:
    explicit TZKLogModel(const TZKLogGrid &grid) : Grid(grid) {}

protected:
    int GridRowCount() const override;
    int GridColCount() const override;
    QString GridCell(int Col, int Row) const override;

private:
    // The grid announces its own changes.
    friend class TZKLogGrid;
    const TZKLogGrid &Grid;
};

class TZKLogGrid {
public:
    using TRow = std::array<QString, ZKLogCols>;

    TZKLogGrid();

    // What a view shows of the grid.
    const QAbstractItemModel &Model() const { return FModel; }

    int RowCount() const { return int(Rows.size()); }
    static constexpr int ColCount() { return ZKLogCols; }
    int FixedRows() const { return Fixed; }
    // The current cell.
    int Row() const { return CurRow; }
    int Col() const { return CurCol; }
    // A cell outside the grid raises a range error.
    const QString &Cells(int Col, int Row) const;
    // The row's cells joined with line breaks.
    QString RowText(int Row) const;
    static bool ValidCol(int Col) { return Col >= 0 && Col < ZKLogCols; }
    bool ValidRow(int Row) const { return Row >= 0 && Row < RowCount(); }

    // Rows added are empty; rows cut go with their texts. The fixed rows stay fewer than the
    // rows, and the current row stays inside the grid and below the fixed rows.
    void SetRowCount(int N);
    void SetFixedRows(int N);
    void SetCells(int Col, int Row, const QString &Text);
    // All five cells of a row.
    void SetRowCells(int Row, const TRow &Cells);
    void EmptyRows(int First, int Last);
    // Rows 1 .. RowCount - 1 - S take the rows S below them; the last S rows are emptied.
    void ShiftUp(int S);
    // The current cell, kept inside the grid.
    void SetCurrent(int Col, int Row);
    void WriteHeader();

private:
    void Check(int Col, int Row) const;
    void KeepCurrentInside();
    // Tells the views that the texts of rows First..Last, columns FirstCol..LastCol changed.
    void TextsChanged(int First, int Last, int FirstCol = 0, int LastCol = ZKLogCols - 1);

    std::vector<TRow> Rows;
    int Fixed = 0;
    int CurRow = 0;
    int CurCol = 0;
    TZKLogModel FModel{*this};
};

// The journal page's state beside its rows: the window takes the grid's fixed rows and current
// cell, and when ScrollRow is not -1 brings that row into view before the current row (so a grid
// scrolled to its end can show a current row above it).
struct TZKLogView {
    const TZKLogGrid *Grid = nullptr;
    int ScrollRow = -1;
};

// The journal page's values for a read request: the item index of the count list, the request
// asking for 2^CountCode entries.
struct TZKLogValues {
    int CountCode = 5;
};
