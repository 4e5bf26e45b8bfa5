/*
 * Keeps the journal grid's rows in a vector whose entry 0 is the header, and tells the grid's
 * model of every change: grid row 0 is the model's horizontal header and grid row r is model row r
 * - 1. Cells and the setters raise a range error outside the grid. Row count changes are bracketed
 * by the model's insert or remove calls, and changes of rows or fixed rows clamp the current row
 * back below the fixed rows.
 */
#include "ZKLogGrid.h"

#include "CoreErrors.h"

#include <algorithm>

namespace {
constexpr std::array<const char16_t *, ZKLogCols> Header = {u" Дата", u" Время", u" Плата", u" Канал",
                                                            u" Событие"};
} // namespace

int TZKLogModel::GridRowCount() const {
    return Grid.RowCount();
}

int TZKLogModel::GridColCount() const {
    return Grid.ColCount();
}

// The model reads without raising: a cell outside the grid shows as an empty text.
QString TZKLogModel::GridCell(int Col, int Row) const {
    return Grid.ValidCol(Col) && Grid.ValidRow(Row) ? Grid.Cells(Col, Row) : QString();
}

TZKLogGrid::TZKLogGrid() : Rows(1) {
    WriteHeader();
}

void TZKLogGrid::Check(int Col, int Row) const {
    if (!ValidCol(Col) || !ValidRow(Row))
        throw ERangeError(QStringLiteral("Range check error: journal cell %1, %2").arg(Col).arg(Row));
}

const QString &TZKLogGrid::Cells(int Col, int Row) const {
    Check(Col, Row);
    return Rows[std::size_t(Row)][std::size_t(Col)];
}

QString TZKLogGrid::RowText(int Row) const {
    Check(0, Row);
    const TRow &r = Rows[std::size_t(Row)];
    QString t = r[0];
    for (std::size_t c = 1; c < r.size(); ++c) {
        t += u'\n';
        t += r[c];
    }
    return t;
}

void TZKLogGrid::TextsChanged(int First, int Last, int FirstCol, int LastCol) {
    // The header row is the model's header; the rows below it are the model's rows from 0.
    if (First == 0) emit FModel.headerDataChanged(Qt::Horizontal, FirstCol, LastCol);
    // With the header dropped, grid rows 0..3 announce the header and then model rows 0..2.
    First = std::max(First, 1);
    if (Last >= First)
        emit FModel.dataChanged(FModel.index(First - 1, FirstCol), FModel.index(Last - 1, LastCol),
                                {Qt::DisplayRole});
}

void TZKLogGrid::SetRowCount(int N) {
    if (N < 1 || N > ZKLogMaxRowCount)
        throw ERangeError(QStringLiteral("Range check error: journal row count %1").arg(N));
    const int n = RowCount();
    if (N > n) {
        // Model rows are grid rows less the header: growing from 1 to 4 grid rows inserts model
        // rows 0..2, and shrinking from 4 to 2 removes model rows 1..2.
        FModel.beginInsertRows(QModelIndex(), n - 1, N - 2);
        Rows.resize(std::size_t(N));
        FModel.endInsertRows();
    } else if (N < n) {
        FModel.beginRemoveRows(QModelIndex(), N - 1, n - 2);
        Rows.resize(std::size_t(N));
        FModel.endRemoveRows();
    }
    // SetFixedRows demands the same: fewer fixed rows than rows.
    if (Fixed >= N) Fixed = N - 1;
    KeepCurrentInside();
}

void TZKLogGrid::SetFixedRows(int N) {
    if (N < 0 || N >= RowCount())
        throw ERangeError(QStringLiteral("Range check error: journal fixed rows %1").arg(N));
    Fixed = N;
    KeepCurrentInside();
}

void TZKLogGrid::SetCells(int Col, int Row, const QString &Text) {
    Check(Col, Row);
    Rows[std::size_t(Row)][std::size_t(Col)] = Text;
    TextsChanged(Row, Row, Col, Col);
}

void TZKLogGrid::SetRowCells(int Row, const TRow &Cells) {
    Check(0, Row);
    Rows[std::size_t(Row)] = Cells;
    TextsChanged(Row, Row);
}

void TZKLogGrid::EmptyRows(int First, int Last) {
    // An empty range is not checked, so First may then lie outside the grid.
    if (Last < First) return;
    Check(0, First);
    Check(0, Last);
    std::fill(Rows.begin() + First, Rows.begin() + Last + 1, TRow{});
    TextsChanged(First, Last);
}

void TZKLogGrid::ShiftUp(int S) {
    const int n = RowCount();
    if (S <= 0) return;
    // A shift by the whole window or more leaves nothing to move.
    if (S >= n - 1) {
        EmptyRows(1, n - 1);
        return;
    }
    // With 5 rows and S = 2, rows 3 and 4 become rows 1 and 2, and rows 3 and 4 are emptied.
    std::move(Rows.begin() + 1 + S, Rows.end(), Rows.begin() + 1);
    std::fill(Rows.begin() + (n - S), Rows.end(), TRow{});
    TextsChanged(1, n - 1);
}

void TZKLogGrid::SetCurrent(int Col, int Row) {
    Check(Col, Row);
    CurCol = Col;
    CurRow = Row;
    KeepCurrentInside();
}

void TZKLogGrid::KeepCurrentInside() {
    // Fixed stays below RowCount, so this range is never empty.
    CurRow = std::clamp(CurRow, Fixed, RowCount() - 1);
}

void TZKLogGrid::WriteHeader() {
    // Row 0 exists, as the row count never drops below 1.
    for (int c = 0; c < ZKLogCols; ++c)
        Rows[0][std::size_t(c)] = QString::fromUtf16(Header[std::size_t(c)]);
    TextsChanged(0, 0);
}
