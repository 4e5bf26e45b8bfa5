// The modem journal grid as the core keeps it: row 0 the header, rows 1.. the journal window, five
// columns (date, time, board, channel, event), the current cell and the fixed rows. The main
// window's grid mirrors it; the records below cross between the two.
#pragma once

#include <QString>
#include <array>
#include <vector>

inline constexpr int ZKLogCols = 5;
// The header and at most 1023 rows of the window.
inline constexpr int ZKLogMaxRowCount = 1024;

class TZKLogGrid {
public:
    TZKLogGrid();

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
    void EmptyRow(int Row);
    // Rows 1 .. RowCount - 1 - S take the rows S below them; the last S rows are emptied.
    void ShiftUp(int S);
    // The current cell, kept inside the grid.
    void SetCurrent(int Col, int Row);
    void WriteHeader();

private:
    using TRow = std::array<QString, ZKLogCols>;
    void Check(int Col, int Row) const;
    void KeepCurrentInside();

    std::vector<TRow> Rows;
    int Fixed = 0;
    int CurRow = 0;
    int CurCol = 0;
};

// What changed in the journal grid. The window copies the cells of rows FirstRow..LastRow (none
// when LastRow < FirstRow), takes the row count, the fixed rows and the current cell, and when
// ScrollRow is not -1 brings that row into view before the current row (so a grid scrolled to its
// end can show a current row above it).
struct TZKLogView {
    const TZKLogGrid *Grid = nullptr;
    int FirstRow = 1;
    int LastRow = 0;
    int ScrollRow = -1;
};

// The journal page's values for a read request: the item index of the count list, the request
// asking for 2^CountCode entries.
struct TZKLogValues {
    int CountCode = 5;
};
