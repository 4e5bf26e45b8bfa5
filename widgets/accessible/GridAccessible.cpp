/*
 * Exposes the string grid to assistive technology as a table whose children are per-cell
 * interfaces. Cell makes a TGridCellAccessible for a cell the first time it is asked for,
 * registers it with Qt and keeps its id in Cells under a row-and-column key, so later requests get
 * the same interface back. A cell interface stores only the grid, its column and its row, and
 * reads its text, geometry, role and selection from the grid on every call. Table coordinates
 * (cellAt, rowCount, columnCount, the row indexes) leave out the header rows and fixed columns,
 * while child indexes count every cell row by row. The static Resized, CurrentMoved and
 * CellsChanged turn a change of the grid into Qt accessibility events, and do nothing unless
 * QAccessible::isActive().
 */
#include "GridAccessible.h"

#include "AccessibleParts.h"

#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace {
// Puts the row in the high 32 bits and the column in the low 32, so each cell has one key. For
// example, column 3, row 2 gives 0x0000000200000003. modelChange and GivenCells take keys apart
// the same way, and sorting keys sorts cells row by row.
quint64 CellKey(int ACol, int ARow) {
    return quint64(quint32(ARow)) << 32 | quint32(ACol);
}

// One cell of the grid; it reads the grid each time it is asked.
class TGridCellAccessible : public TAccessibleLeaf, public QAccessibleTableCellInterface {
public:
    TGridCellAccessible(TStringGrid *G, int ACol, int ARow) : Grid(G), C(ACol), R(ARow) {}

    // A cell interface that outlives a shrink of the grid, or the grid itself, turns invalid
    // instead of reading outside the grid.
    bool isValid() const override { return Grid && C < Grid->ColCount() && R < Grid->RowCount(); }
    // The table interface is looked up through the grid each time rather than stored in the cell.
    QAccessibleInterface *parent() const override { return Table(); }

    // Only the Name text carries the cell's content; every other kind of text is empty.
    QString text(QAccessible::Text T) const override {
        if (T != QAccessible::Name || !isValid()) return QString();
        return Grid->Cells(C, R);
    }

    QRect rect() const override {
        if (!isValid()) return QRect();
        const QRect r = Grid->CellRect(C, R);
        // An empty CellRect stands for a cell scrolled out of the viewport, and state() marks such
        // a cell invisible. The rect is in viewport coordinates, so it is mapped to global
        // coordinates here.
        if (r.isEmpty()) return QRect();
        return QRect(Grid->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override {
        // Every column of a header row is a column header, the corner cells included. Below the
        // header rows, the fixed columns are row headers. With 1 header row and 1 fixed column,
        // (0,0) is a ColumnHeader, (0,1) a RowHeader and (1,1) a Cell.
        if (!isValid() || R < TGridAccessible::HeaderRows(*Grid)) return QAccessible::ColumnHeader;
        return C < Grid->FixedCols() ? QAccessible::RowHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (Grid->CellRect(C, R).isEmpty()) s.invisible = true;
        // Only data cells are selectable and focusable. The focused flag needs both the grid's
        // focus and the grid's current cell.
        if (IsData()) {
            s.selectable = true;
            s.focusable = true;
            s.selected = isSelected();
            s.focused = Grid->hasFocus() && C == Grid->Col() && R == Grid->Row();
        }
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType T) override {
        // The header cells are no cells of the table, as with Qt's table view.
        if (T == QAccessible::TableCellInterface && IsData())
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return isValid() && TGridAccessible::Selected(*Grid, C, R); }
    // Gives the cell in this column of each header row, from top to bottom. It gives none when the
    // grid's interface is not a TGridAccessible.
    QList<QAccessibleInterface *> columnHeaderCells() const override {
        QList<QAccessibleInterface *> r;
        const TGridAccessible *t = Table();
        for (int row = 0; t && row < TGridAccessible::HeaderRows(*Grid); ++row)
            r.append(t->Cell(C, row));
        return r;
    }
    // Gives the cell in this row of each fixed column, from left to right.
    QList<QAccessibleInterface *> rowHeaderCells() const override {
        QList<QAccessibleInterface *> r;
        const TGridAccessible *t = Table();
        for (int col = 0; t && col < Grid->FixedCols(); ++col)
            r.append(t->Cell(col, R));
        return r;
    }
    // Converts to table coordinates. With 1 fixed column, grid column 3 is table column 2.
    int columnIndex() const override { return Grid ? C - Grid->FixedCols() : -1; }
    int rowIndex() const override { return Grid ? R - TGridAccessible::HeaderRows(*Grid) : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return Table(); }

    // indexOfChild uses these to check that a cell belongs to this grid and to compute its child
    // index.
    const TStringGrid *Owner() const { return Grid; }
    int Col() const { return C; }
    int Row() const { return R; }

private:
    // Decides the role, the selectable state and whether the table-cell interface is offered.
    bool IsData() const { return R >= TGridAccessible::HeaderRows(*Grid) && C >= Grid->FixedCols(); }
    // Gives nullptr once the grid is gone, or when the grid's interface is some other class.
    TGridAccessible *Table() const {
        return Grid ? dynamic_cast<TGridAccessible *>(QAccessible::queryAccessibleInterface(Grid.data()))
                    : nullptr;
    }

    // Goes null when the grid is destroyed, which isValid and the index methods check.
    QPointer<TStringGrid> Grid;
    int C;
    int R;
};
} // namespace

TGridAccessible::TGridAccessible(TStringGrid *Grid) : QAccessibleWidget(Grid, QAccessible::Table) {}

// Cells owns the cell interfaces, so each registered id is deleted together with the table.
TGridAccessible::~TGridAccessible() {
    for (const QAccessible::Id id : std::as_const(Cells))
        QAccessible::deleteAccessibleInterface(id);
}

// The result is capped at RowCount. A grid with a model and no fixed rows gives 1. Two fixed rows
// give 2. An empty grid gives 0.
int TGridAccessible::HeaderRows(const TStringGrid &G) {
    // A model's row 0 is its header, fixed or not.
    return qMin(G.RowCount(), qMax(G.FixedRows(), G.Model() ? 1 : 0));
}

bool TGridAccessible::Selected(const TStringGrid &G, int ACol, int ARow) {
    // Only the current row can hold a selection, and header rows and fixed columns never do.
    if (ARow != G.Row() || ARow < HeaderRows(G) || ACol < G.FixedCols()) return false;
    // With goRowSelect, every data cell of the current row is selected; otherwise only the current
    // cell is.
    return (G.Options() & goRowSelect) || ACol == G.Col();
}

QAccessibleInterface *TGridAccessible::Cell(int ACol, int ARow) const {
    const TStringGrid *g = Grid();
    // Any position outside the grid gives nullptr, so callers can pass unchecked indexes.
    if (ACol < 0 || ARow < 0 || ACol >= g->ColCount() || ARow >= g->RowCount()) return nullptr;
    const quint64 key = CellKey(ACol, ARow);
    const auto it = Cells.constFind(key);
    // An id already in the cache gives back the same interface, so a reader sees one object per
    // cell.
    if (it != Cells.constEnd()) return QAccessible::accessibleInterface(*it);
    auto *cell = new TGridCellAccessible(Grid(), ACol, ARow);
    // Cells is mutable, so a const query can still cache the new interface it creates.
    Cells.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int TGridAccessible::childCount() const {
    // The product is computed in 64 bits and clamped to int, since something like 70000 columns by
    // 70000 rows would overflow int.
    const qint64 n = qint64(Grid()->ColCount()) * Grid()->RowCount();
    return int(qMin<qint64>(n, std::numeric_limits<int>::max()));
}

QAccessibleInterface *TGridAccessible::child(int Index) const {
    if (Index < 0 || Index >= childCount()) return nullptr;
    const int cols = Grid()->ColCount();
    // Children run row by row. With 5 columns, index 12 is column 2 of row 2.
    return Cell(Index % cols, Index / cols);
}

// This is the inverse of child(). It gives -1 for an interface of another class, another grid, an
// invalid cell, or an index beyond the clamped count.
int TGridAccessible::indexOfChild(const QAccessibleInterface *Child) const {
    const auto *cell = dynamic_cast<const TGridCellAccessible *>(Child);
    if (!cell || cell->Owner() != Grid() || !cell->isValid()) return -1;
    const qint64 i = qint64(cell->Row()) * Grid()->ColCount() + cell->Col();
    return i < childCount() ? int(i) : -1;
}

QAccessibleInterface *TGridAccessible::childAt(int X, int Y) const {
    const QPoint p = Grid()->viewport()->mapFromGlobal(QPoint(X, Y));
    int c = -1, r = -1;
    // c and r start at -1, so if MouseToCell leaves them unchanged, Cell returns nullptr.
    Grid()->MouseToCell(p.x(), p.y(), c, r);
    return Cell(c, r);
}

QAccessibleInterface *TGridAccessible::focusChild() const {
    // The current cell counts as the focus child only while the grid has keyboard focus.
    if (!Grid()->hasFocus()) return nullptr;
    return Cell(Grid()->Col(), Grid()->Row());
}

void *TGridAccessible::interface_cast(QAccessible::InterfaceType T) {
    if (T == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(T);
}

QAccessibleInterface *TGridAccessible::cellAt(int Row, int Column) const {
    if (Row < 0 || Column < 0 || Row >= rowCount() || Column >= columnCount()) return nullptr;
    // Table cell (0,0) with 1 header row and 1 fixed column is grid cell column 1, row 1.
    return Cell(Column + Grid()->FixedCols(), Row + HeaderRows(*Grid()));
}

int TGridAccessible::columnCount() const {
    return Grid()->ColCount() - Grid()->FixedCols();
}

int TGridAccessible::rowCount() const {
    return Grid()->RowCount() - HeaderRows(*Grid());
}

// Gives no cells, the current cell alone, or with goRowSelect every data cell of the current row.
QList<QAccessibleInterface *> TGridAccessible::selectedCells() const {
    QList<QAccessibleInterface *> r;
    const TStringGrid &g = *Grid();
    if (!Selected(g, g.Col(), g.Row())) return r;
    if (!(g.Options() & goRowSelect)) return {Cell(g.Col(), g.Row())};
    for (int c = g.FixedCols(); c < g.ColCount(); ++c)
        r.append(Cell(c, g.Row()));
    return r;
}

// Counts the same cells as selectedCells without creating their interfaces.
int TGridAccessible::selectedCellCount() const {
    const TStringGrid &g = *Grid();
    if (!Selected(g, g.Col(), g.Row())) return 0;
    return g.Options() & goRowSelect ? columnCount() : 1;
}

// Joins the texts of the header rows in this column with spaces. Two header rows reading "Price"
// and "Qty" give "Price Qty".
QString TGridAccessible::columnDescription(int Column) const {
    QStringList t;
    for (int r = 0; r < HeaderRows(*Grid()); ++r)
        t.append(Grid()->Cells(Column + Grid()->FixedCols(), r));
    return t.join(u' ');
}

// Joins the texts of the fixed columns in this row, with table row 0 being grid row HeaderRows.
QString TGridAccessible::rowDescription(int Row) const {
    QStringList t;
    for (int c = 0; c < Grid()->FixedCols(); ++c)
        t.append(Grid()->Cells(c, Row + HeaderRows(*Grid())));
    return t.join(u' ');
}

int TGridAccessible::selectedRowCount() const {
    return int(selectedRows().size());
}

// A row counts as selected only under goRowSelect, and is given in table coordinates.
QList<int> TGridAccessible::selectedRows() const {
    const TStringGrid &g = *Grid();
    if (!(g.Options() & goRowSelect) || !Selected(g, g.Col(), g.Row())) return {};
    return {g.Row() - HeaderRows(g)};
}

bool TGridAccessible::isRowSelected(int Row) const {
    const QList<int> r = selectedRows();
    return !r.isEmpty() && r.front() == Row;
}

bool TGridAccessible::selectRow(int Row) {
    // With row selection, the current row moves as the operator's keys move it.
    TStringGrid *g = Grid();
    // Only rows can be selected, and only while the grid selects whole rows.
    if (!(g->Options() & goRowSelect) || Row < 0 || Row >= rowCount()) return false;
    g->SetRow(Row + HeaderRows(*g));
    // Reports success only if the grid actually moved its current row to the requested one.
    return g->Row() == Row + HeaderRows(*g);
}

void TGridAccessible::modelChange(QAccessibleTableModelChangeEvent *) {
    // The interfaces of cells the grid no longer has go.
    const TStringGrid &g = *Grid();
    for (auto it = Cells.begin(); it != Cells.end();) {
        // The key's high half is the row and its low half the column. A cell still inside the grid
        // keeps its interface.
        if (int(it.key() >> 32) < g.RowCount() && int(quint32(it.key())) < g.ColCount()) {
            ++it;
            continue;
        }
        // The interface is released from Qt before its id leaves the cache.
        QAccessible::deleteAccessibleInterface(*it);
        it = Cells.erase(it);
    }
}

// The inserted and removed ranges are given in table coordinates. With 1 header row, growing from
// 5 to 8 rows announces table rows 4 to 6 as inserted. A change of both rows and columns sends two
// events.
void TGridAccessible::Resized(TStringGrid *G, int OldCols, int OldRows) {
    if (!QAccessible::isActive()) return;
    const int h = HeaderRows(*G), f = G->FixedCols();
    const auto announce = [G](QAccessibleTableModelChangeEvent::ModelChangeType Type, int First, int Last,
                              bool Rows) {
        QAccessibleTableModelChangeEvent e(G, Type);
        if (Rows) {
            e.setFirstRow(First);
            e.setLastRow(Last);
        } else {
            e.setFirstColumn(First);
            e.setLastColumn(Last);
        }
        QAccessible::updateAccessibility(&e);
    };
    using E = QAccessibleTableModelChangeEvent;
    if (G->RowCount() > OldRows) announce(E::RowsInserted, OldRows - h, G->RowCount() - h - 1, true);
    if (G->RowCount() < OldRows) announce(E::RowsRemoved, G->RowCount() - h, OldRows - h - 1, true);
    if (G->ColCount() > OldCols) announce(E::ColumnsInserted, OldCols - f, G->ColCount() - f - 1, false);
    if (G->ColCount() < OldCols) announce(E::ColumnsRemoved, G->ColCount() - f, OldCols - f - 1, false);
}

void TGridAccessible::CurrentMoved(TStringGrid *G) {
    if (!QAccessible::isActive()) return;
    // Uses the same row-by-row child index as child(). A cell whose index does not fit an int gets
    // no event.
    const qint64 index = qint64(G->Row()) * G->ColCount() + G->Col();
    if (index > std::numeric_limits<int>::max()) return;
    QAccessibleEvent selection(G, QAccessible::Selection);
    selection.setChild(int(index));
    QAccessible::updateAccessibility(&selection);
    // The Selection event is always sent, but the Focus event only while the grid has focus.
    if (G->hasFocus()) {
        QAccessibleEvent focus(G, QAccessible::Focus);
        focus.setChild(int(index));
        QAccessible::updateAccessibility(&focus);
    }
}

QList<QAccessibleInterface *> TGridAccessible::GivenCells(int FirstCol, int FirstRow, int LastCol,
                                                          int LastRow) const {
    std::vector<std::pair<quint64, QAccessible::Id>> found;
    // The area is computed in 64 bits, so a huge range cannot overflow. Cells.size() is the number
    // of interfaces handed out.
    const qint64 area = (qint64(LastCol) - FirstCol + 1) * (qint64(LastRow) - FirstRow + 1);
    if (area > Cells.size()) {
        // A reader asks for few cells: a range of many rows costs no more than those.
        for (auto it = Cells.cbegin(); it != Cells.cend(); ++it) {
            // Scanning every cached interface costs no more than the range would. For example, a
            // range of 10 columns by 100000 rows with 30 cached cells looks at 30 entries.
            const int r = int(it.key() >> 32), c = int(quint32(it.key()));
            if (r >= FirstRow && r <= LastRow && c >= FirstCol && c <= LastCol)
                found.emplace_back(it.key(), *it);
        }
        // Keys sort row by row because the row sits in the high bits. This gives the same order as
        // the walk through the range below.
        std::sort(found.begin(), found.end());
    } else {
        for (int r = FirstRow; r <= LastRow; ++r)
            for (int c = FirstCol; c <= LastCol; ++c) {
                const auto it = Cells.constFind(CellKey(c, r));
                if (it != Cells.cend()) found.emplace_back(it.key(), *it);
            }
    }
    QList<QAccessibleInterface *> r;
    r.reserve(qsizetype(found.size()));
    // An id whose interface Qt no longer gives back is skipped.
    for (const auto &[key, id] : found)
        if (QAccessibleInterface *cell = QAccessible::accessibleInterface(id)) r.append(cell);
    return r;
}

void TGridAccessible::CellsChanged(TStringGrid *G, int FirstCol, int FirstRow, int LastCol, int LastRow) {
    if (!QAccessible::isActive()) return;
    // Clamps the range into the grid. A range that lies wholly outside it ends here.
    FirstCol = qMax(FirstCol, 0);
    FirstRow = qMax(FirstRow, 0);
    LastCol = qMin(LastCol, G->ColCount() - 1);
    LastRow = qMin(LastRow, G->RowCount() - 1);
    if (FirstCol > LastCol || FirstRow > LastRow) return;
    // As a table view tells of its model's changed data: one notice for the range, in the
    // table's rows and columns, which the header cells are not.
    const int h = HeaderRows(*G), f = G->FixedCols();
    // Sends nothing when the range touches only header cells. Otherwise its start is clamped to
    // the first data row and column. With 1 header row and 1 fixed column, grid columns 0..3 and
    // rows 0..2 become table columns 0..2 and rows 0..1.
    if (LastRow >= h && LastCol >= f) {
        QAccessibleTableModelChangeEvent e(G, QAccessibleTableModelChangeEvent::DataChanged);
        e.setFirstRow(qMax(FirstRow, h) - h);
        e.setLastRow(LastRow - h);
        e.setFirstColumn(qMax(FirstCol, f) - f);
        e.setLastColumn(LastCol - f);
        QAccessible::updateAccessibility(&e);
    }
    // A screen reader keeps the name of every cell it was given and takes a new one only from a
    // notice of that cell: each such cell in the range tells its name. A cell never asked for
    // has no interface and nothing to tell.
    const auto *t = dynamic_cast<TGridAccessible *>(QAccessible::queryAccessibleInterface(G));
    // Without the table interface, no cell interface has been given out through it, so there are
    // no cells to notify.
    if (!t) return;
    for (QAccessibleInterface *cell : t->GivenCells(FirstCol, FirstRow, LastCol, LastRow)) {
        QAccessibleEvent e(cell, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&e);
    }
}
