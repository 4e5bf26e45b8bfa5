/*
 * Writes grid rows as journal lines encoded to Windows-1251 through ToAnsi, and splits a line read
 * back into its five fields with the view-based CutToken.
 */
#include "JournalText.h"

#include "uAnsi.h"
#include "uStrUtils.h"

QByteArray GridTextBytes(const TGridText &Grid) {
    QByteArray out;
    if (!Grid.Cell) return out;
    for (int r = 1; r < Grid.RowCount; ++r) {
        // A row whose first cell (the date) is empty is left out whole rather than written as a
        // blank line.
        if (Grid.Cell(0, r).isEmpty()) continue;
        QString line;
        for (int c = 0; c < Grid.ColCount; ++c) {
            line += Grid.Cell(c, r);
            line += JournalFieldEnd;
        }
        line += JournalLineEnd;
        out += ToAnsi(line);
    }
    return out;
}

TJournalFields JournalFields(QStringView Line) {
    TJournalFields f;
    for (QStringView &field : f)
        field = CutToken(Line, JournalFieldEnd);
    return f;
}
