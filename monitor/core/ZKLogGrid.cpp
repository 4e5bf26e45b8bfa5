/*
 * Keeps the journal as a vector of five-column rows, with the header in row 0. Every cell access
 * goes through Check, which raises ERangeError outside the grid. Each setter of rows, fixed rows
 * or current cell ends in KeepCurrentInside, so the current row stays between the fixed rows and
 * the last row.
 */
#include "ZKLogGrid.h"

#include "CoreErrors.h"

#include <algorithm>

namespace {
constexpr std::array<const char16_t *, ZKLogCols> Header = {u" Дата", u" Время", u" Плата", u" Канал",
                                                            u" Событие"};
} // namespace

// The grid starts with the header row alone.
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

void TZKLogGrid::SetRowCount(int N) {
    if (N < 1 || N > ZKLogMaxRowCount)
        throw ERangeError(QStringLiteral("Range check error: journal row count %1").arg(N));
    Rows.resize(std::size_t(N));
    // Cutting rows also lowers the fixed rows so that one row can still scroll: with 3 fixed rows,
    // SetRowCount(2) leaves 1.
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
}

void TZKLogGrid::EmptyRow(int Row) {
    Check(0, Row);
    Rows[std::size_t(Row)] = TRow{};
}

void TZKLogGrid::ShiftUp(int S) {
    const int n = RowCount();
    if (S <= 0) return;
    // Row 0 never moves, and a shift as large as the window just empties it.
    if (S >= n - 1) {
        for (int r = 1; r < n; ++r)
            EmptyRow(r);
        return;
    }
    // With 6 rows and S = 2, rows 3..5 move up to 1..3, and rows 4 and 5 are then emptied.
    std::move(Rows.begin() + 1 + S, Rows.end(), Rows.begin() + 1);
    for (int r = n - S; r < n; ++r)
        EmptyRow(r);
}

void TZKLogGrid::SetCurrent(int Col, int Row) {
    Check(Col, Row);
    CurCol = Col;
    CurRow = Row;
    KeepCurrentInside();
}

void TZKLogGrid::KeepCurrentInside() {
    // std::clamp needs Fixed <= RowCount() - 1, which both row setters keep. With 1 fixed row,
    // SetCurrent(0, 0) leaves the current row at 1. Only the row is clamped here.
    CurRow = std::clamp(CurRow, Fixed, RowCount() - 1);
}

void TZKLogGrid::WriteHeader() {
    for (int c = 0; c < ZKLogCols; ++c)
        Rows[0][std::size_t(c)] = QString::fromUtf16(Header[std::size_t(c)]);
}
