/*
 * Shows a scrolling table of texts with fixed leading rows and columns. The sizes of the width and
 * height vectors are the column and row counts. The grid's own texts sit sparsely in a hash keyed
 * by row and column; with a model, texts are read from it and row 0 is its header. ShownCols and
 * ShownRows compute the layout on demand, fixed cells first and then from LeftCol and TopRow;
 * painting, hit tests, cell rects and visible counts all use them. Every change of size, count or
 * option goes through Changed, which clamps the scroll place, syncs the scroll bars and repaints.
 * The current cell moves only through FocusCell, which asks the select handler, scrolls the cell
 * into view and notifies accessibility.
 */
#include "StringGrid.h"

#include "accessible/AccessibleControls.h"
#include "accessible/GridAccessible.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

TStringGrid::TStringGrid(QWidget *parent) : TControlT<QAbstractScrollArea>(parent) {
    InstallAccessibleControls();
    // The grid starts with 5 columns and 5 rows at the default sizes; from here on the counts are
    // the sizes of these vectors.
    FColWidths.assign(5, FDefaultColWidth);
    FRowHeights.assign(5, FDefaultRowHeight);
    FFixedColor = palette().color(QPalette::Button);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    SetBorderStyle(bsSingle);
    SetScrollBars(ssBoth);
    resize(320, 120);
    Created();
}

int TStringGrid::LineV() const {
    // Either flag reserves the line width after every column, fixed or not, even if only one kind
    // of line is drawn.
    return FOptions & (goFixedVertLine | goVertLine) ? FGridLineWidth : 0;
}

int TStringGrid::LineH() const {
    return FOptions & (goFixedHorzLine | goHorzLine) ? FGridLineWidth : 0;
}

// Clamping the scroll place in UpdateScrollBars before repainting keeps TopRow and LeftCol valid
// after counts or sizes shrink.
void TStringGrid::Changed() {
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetColCount(int V) {
    // With a model the counts follow the model only, so these setters do nothing.
    if (!FModel) ResizeCols(V);
}

void TStringGrid::SetRowCount(int V) {
    if (!FModel) ResizeRows(V);
}

void TStringGrid::ResizeCols(int V) {
    // A count of 0 or less still gives one column.
    V = qBound(1, V, MaxCount);
    if (V == ColCount()) return;
    const int old = ColCount();
    FColWidths.resize(size_t(V), FDefaultColWidth);
    // Keeps at least one column unfixed.
    if (FFixedCols >= V) FFixedCols = V - 1;
    for (auto it = FCells.begin(); it != FCells.end();)
        it = int(quint32(it.key())) >= V ? FCells.erase(it) : std::next(it);
    // The current and left columns are pulled back into the unfixed range.
    FCol = qBound(FFixedCols, FCol, V - 1);
    FLeftCol = qBound(FFixedCols, FLeftCol, V - 1);
    Changed();
    TGridAccessible::Resized(this, old, RowCount());
}

void TStringGrid::ResizeRows(int V) {
    V = qBound(1, V, MaxCount);
    if (V == RowCount()) return;
    const int old = RowCount();
    FRowHeights.resize(size_t(V), FDefaultRowHeight);
    if (FFixedRows >= V) FFixedRows = V - 1;
    for (auto it = FCells.begin(); it != FCells.end();)
        it = int(it.key() >> 32) >= V ? FCells.erase(it) : std::next(it);
    FRow = qBound(FFixedRows, FRow, V - 1);
    FTopRow = qBound(FFixedRows, FTopRow, V - 1);
    Changed();
    TGridAccessible::Resized(this, ColCount(), old);
}

void TStringGrid::SetModel(const QAbstractItemModel *M) {
    // Old links are cut first so a previous model no longer drives this grid.
    for (const QMetaObject::Connection &c : std::as_const(FModelLinks))
        disconnect(c);
    FModelLinks.clear();
    FModel = M;
    if (M) {
        // Whatever moves rows or columns may change their counts; a changed text needs a repaint
        // and a notice (the model's rows are the grid's from row 1, its header the grid's row 0).
        const auto follow = [this] { FollowModel(); };
        const auto texts = [this](const QModelIndex &TopLeft, const QModelIndex &BottomRight) {
            viewport()->update();
            TGridAccessible::CellsChanged(this, TopLeft.column(), TopLeft.row() + 1, BottomRight.column(),
                                          BottomRight.row() + 1);
        };
        const auto header = [this](Qt::Orientation O, int First, int Last) {
            viewport()->update();
            if (O == Qt::Horizontal) TGridAccessible::CellsChanged(this, First, 0, Last, 0);
        };
        FModelLinks = {
            connect(M, &QAbstractItemModel::rowsInserted, this, follow),
            connect(M, &QAbstractItemModel::rowsRemoved, this, follow),
            connect(M, &QAbstractItemModel::rowsMoved, this, follow),
            connect(M, &QAbstractItemModel::columnsInserted, this, follow),
            connect(M, &QAbstractItemModel::columnsRemoved, this, follow),
            connect(M, &QAbstractItemModel::columnsMoved, this, follow),
            connect(M, &QAbstractItemModel::layoutChanged, this, follow),
            connect(M, &QAbstractItemModel::modelReset, this, follow),
            connect(M, &QAbstractItemModel::dataChanged, this, texts),
            connect(M, &QAbstractItemModel::headerDataChanged, this, header),
        };
        // Sizes the grid to the new model at once rather than waiting for its first signal.
        FollowModel();
    }
    viewport()->update();
    // Every text may be another now.
    TGridAccessible::CellsChanged(this, 0, 0, ColCount() - 1, RowCount() - 1);
}

void TStringGrid::FollowModel() {
    if (!FModel) return;
    ResizeCols(FModel->columnCount());
    // The +1 is the header row. For example, a model with 10 rows gives 11 grid rows; a model with
    // no columns still gives one column, from the clamp in ResizeCols.
    ResizeRows(FModel->rowCount() + 1);
    viewport()->update();
}

void TStringGrid::SetFixedCols(int V) {
    // Out-of-range values are ignored; the upper bound also keeps V + 1 within MaxCount when
    // columns are added.
    if (V < 0 || V >= MaxCount) return;
    // A model's rows and columns are its own: there, at least one stays unfixed.
    if (V >= ColCount()) {
        // For example, a grid with 5 columns asked for 5 fixed columns: with a model it fixes 4,
        // otherwise it grows to 6 columns.
        if (FModel)
            V = ColCount() - 1;
        else
            SetColCount(V + 1);
    }
    FFixedCols = V;
    // The current cell and the scroll place start again at the first cell that is not fixed.
    FCol = FLeftCol = V;
    // Changing fixed columns also sends the current row and top row back to the first unfixed row.
    FRow = FTopRow = FFixedRows;
    Changed();
    TGridAccessible::CurrentMoved(this);
}

void TStringGrid::SetFixedRows(int V) {
    if (V < 0 || V >= MaxCount) return;
    if (V >= RowCount()) {
        if (FModel)
            V = RowCount() - 1;
        else
            SetRowCount(V + 1);
    }
    FFixedRows = V;
    // The columns are reset the same way for symmetry with SetFixedCols.
    FCol = FLeftCol = FFixedCols;
    FRow = FTopRow = V;
    Changed();
    TGridAccessible::CurrentMoved(this);
}

void TStringGrid::SetDefaultColWidth(int V) {
    FDefaultColWidth = qMax(0, V);
    // This overwrites sizes set one by one; columns added later by ResizeCols also take the new
    // default.
    std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
    Changed();
}

void TStringGrid::SetDefaultRowHeight(int V) {
    FDefaultRowHeight = qMax(0, V);
    std::fill(FRowHeights.begin(), FRowHeights.end(), FDefaultRowHeight);
    Changed();
}

int TStringGrid::ColWidths(int I) const {
    // Out-of-range indexes read as 0 instead of failing.
    return I >= 0 && I < ColCount() ? FColWidths[size_t(I)] : 0;
}
int TStringGrid::RowHeights(int I) const {
    return I >= 0 && I < RowCount() ? FRowHeights[size_t(I)] : 0;
}

void TStringGrid::SetColWidths(int I, int V) {
    if (I < 0 || I >= ColCount()) return;
    FColWidths[size_t(I)] = qMax(0, V);
    Changed();
}

void TStringGrid::SetRowHeights(int I, int V) {
    if (I < 0 || I >= RowCount()) return;
    FRowHeights[size_t(I)] = qMax(0, V);
    Changed();
}

void TStringGrid::SetGridLineWidth(int V) {
    FGridLineWidth = qMax(0, V);
    Changed();
}

QString TStringGrid::Cells(int ACol, int ARow) const {
    // Outside the grid the text is empty; with a model, grid rows are one below model rows because
    // row 0 is the header.
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return QString();
    if (FModel) {
        if (ARow == 0) return FModel->headerData(ACol, Qt::Horizontal).toString();
        return FModel->data(FModel->index(ARow - 1, ACol)).toString();
    }
    return FCells.value(Key(ACol, ARow));
}

void TStringGrid::SetCells(int ACol, int ARow, const QString &V) {
    // Under a model, writes are ignored, since the grid only reads the model.
    if (FModel || ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return;
    // An unchanged text causes no repaint or notice; an empty text removes the entry, so the hash
    // holds only non-empty texts and both read back empty.
    if (FCells.value(Key(ACol, ARow)) == V) return;
    if (V.isEmpty())
        FCells.remove(Key(ACol, ARow));
    else
        FCells.insert(Key(ACol, ARow), V);
    viewport()->update();
    TGridAccessible::CellsChanged(this, ACol, ARow, ACol, ARow);
}

void TStringGrid::SetFixedColor(const QColor &V) {
    FFixedColor = V;
    viewport()->update();
}

void TStringGrid::SetOptions(TGridOptions V) {
    FOptions = V;
    Changed();
}

void TStringGrid::SetBorderStyle(TBorderStyle V) {
    FBorderStyle = V;
    setFrameShape(V == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TStringGrid::SetScrollBars(TScrollStyle V) {
    FScrollBars = V;
    // Each allowed bar appears only when content overflows; a disallowed one is always off.
    setVerticalScrollBarPolicy(V == ssVertical || V == ssBoth ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(V == ssHorizontal || V == ssBoth ? Qt::ScrollBarAsNeeded
                                                                  : Qt::ScrollBarAlwaysOff);
    Changed();
}

void TStringGrid::SetDefaultDrawing(bool V) {
    FDefaultDrawing = V;
    viewport()->update();
}

std::vector<std::pair<int, int>> TStringGrid::ShownCols() const {
    std::vector<std::pair<int, int>> r;
    // The walk stops at the first cell starting at or past the viewport edge, so a partly shown
    // last cell is included.
    const int limit = viewport()->width();
    int x = 0;
    auto walk = [&](int from, int to) {
        for (int c = from; c < to && x < limit; ++c) {
            r.emplace_back(c, x);
            x += FColWidths[size_t(c)] + LineV();
        }
    };
    walk(0, FFixedCols);
    walk(FLeftCol, ColCount());
    return r;
}

std::vector<std::pair<int, int>> TStringGrid::ShownRows() const {
    std::vector<std::pair<int, int>> r;
    const int limit = viewport()->height();
    int y = 0;
    auto walk = [&](int from, int to) {
        for (int row = from; row < to && y < limit; ++row) {
            r.emplace_back(row, y);
            y += FRowHeights[size_t(row)] + LineH();
        }
    };
    walk(0, FFixedRows);
    walk(FTopRow, RowCount());
    return r;
}

int TStringGrid::MaxTopRow() const {
    int room = viewport()->height();
    // Room left for scrolling rows after the fixed rows.
    for (int r = 0; r < FFixedRows; ++r)
        room -= FRowHeights[size_t(r)] + LineH();
    int top = RowCount() - 1;
    int used = FRowHeights[size_t(top)] + LineH();
    while (top - 1 >= FFixedRows && used + FRowHeights[size_t(top - 1)] + LineH() <= room) {
        --top;
        used += FRowHeights[size_t(top)] + LineH();
    }
    return qMax(FFixedRows, top);
}

int TStringGrid::MaxLeftCol() const {
    int room = viewport()->width();
    for (int c = 0; c < FFixedCols; ++c)
        room -= FColWidths[size_t(c)] + LineV();
    int left = ColCount() - 1;
    int used = FColWidths[size_t(left)] + LineV();
    while (left - 1 >= FFixedCols && used + FColWidths[size_t(left - 1)] + LineV() <= room) {
        --left;
        used += FColWidths[size_t(left)] + LineV();
    }
    return qMax(FFixedCols, left);
}

int TStringGrid::VisibleRowCount() const {
    int n = 0;
    for (const auto &[row, y] : ShownRows())
        if (row >= FFixedRows && y + FRowHeights[size_t(row)] <= viewport()->height()) ++n;
    return n;
}

int TStringGrid::VisibleColCount() const {
    int n = 0;
    for (const auto &[c, x] : ShownCols())
        if (c >= FFixedCols && x + FColWidths[size_t(c)] <= viewport()->width()) ++n;
    return n;
}

void TStringGrid::UpdateScrollBars() {
    // Setting a range can clamp a bar value and call scrollContentsBy; the flag stops that interim
    // value from overwriting TopRow or LeftCol.
    FSyncing = true;
    const int maxTop = MaxTopRow(), maxLeft = MaxLeftCol();
    FTopRow = qBound(FFixedRows, FTopRow, maxTop);
    FLeftCol = qBound(FFixedCols, FLeftCol, maxLeft);
    // Bar values are counted from the first unfixed row, so value 0 means TopRow equals FixedRows.
    verticalScrollBar()->setRange(0, maxTop - FFixedRows);
    verticalScrollBar()->setPageStep(qMax(1, VisibleRowCount()));
    verticalScrollBar()->setValue(FTopRow - FFixedRows);
    horizontalScrollBar()->setRange(0, maxLeft - FFixedCols);
    horizontalScrollBar()->setPageStep(qMax(1, VisibleColCount()));
    horizontalScrollBar()->setValue(FLeftCol - FFixedCols);
    FSyncing = false;
}

void TStringGrid::scrollContentsBy(int, int) {
    if (FSyncing) return;
    // Turns the bar positions back into cell indexes; the pixel deltas are ignored because
    // painting recomputes everything from TopRow and LeftCol.
    FTopRow = FFixedRows + verticalScrollBar()->value();
    FLeftCol = FFixedCols + horizontalScrollBar()->value();
    viewport()->update();
}

void TStringGrid::SetTopRow(int V) {
    FTopRow = qBound(FFixedRows, V, MaxTopRow());
    Changed();
}

void TStringGrid::SetLeftCol(int V) {
    FLeftCol = qBound(FFixedCols, V, MaxLeftCol());
    Changed();
}

void TStringGrid::ScrollIntoView() {
    // The nearest scroll place from which the current cell shows whole: back from the cell as far
    // as the room allows, never past the present place.
    if (FRow < FTopRow) FTopRow = FRow;
    int room = viewport()->height();
    for (int r = 0; r < FFixedRows; ++r)
        room -= FRowHeights[size_t(r)] + LineH();
    int top = FRow, used = FRowHeights[size_t(FRow)];
    while (top > FTopRow && used + LineH() + FRowHeights[size_t(top - 1)] <= room)
        used += LineH() + FRowHeights[size_t(--top)];
    FTopRow = top;
    if (FCol < FLeftCol) FLeftCol = FCol;
    room = viewport()->width();
    for (int c = 0; c < FFixedCols; ++c)
        room -= FColWidths[size_t(c)] + LineV();
    int left = FCol;
    used = FColWidths[size_t(FCol)];
    while (left > FLeftCol && used + LineV() + FColWidths[size_t(left - 1)] <= room)
        used += LineV() + FColWidths[size_t(--left)];
    FLeftCol = left;
    Changed();
}

void TStringGrid::FocusCell(int ACol, int ARow) {
    // Fixed or out-of-range cells are ignored, and choosing the current cell again does not call
    // the handler.
    if (ACol < FFixedCols || ACol >= ColCount() || ARow < FFixedRows || ARow >= RowCount()) return;
    if (ACol == FCol && ARow == FRow) return;
    bool can = true;
    // The handler can veto the move; then nothing changes and nothing scrolls.
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
    if (!can) return;
    FCol = ACol;
    FRow = ARow;
    ScrollIntoView();
    TGridAccessible::CurrentMoved(this);
}

void TStringGrid::MouseToCell(int X, int Y, int &ACol, int &ARow) const {
    ACol = ARow = -1;
    for (const auto &[c, x] : ShownCols())
        if (X >= x && X < x + FColWidths[size_t(c)] + LineV()) ACol = c;
    for (const auto &[r, y] : ShownRows())
        if (Y >= y && Y < y + FRowHeights[size_t(r)] + LineH()) ARow = r;
    // Both are -1 unless the point lies in a shown row and a shown column.
    if (ACol < 0 || ARow < 0) ACol = ARow = -1;
}

QRect TStringGrid::CellRect(int ACol, int ARow) const {
    int cx = -1, ry = -1;
    for (const auto &[c, x] : ShownCols())
        if (c == ACol) cx = x;
    for (const auto &[r, y] : ShownRows())
        if (r == ARow) ry = y;
    // Scrolled-off cells and cells past the viewport give an empty rect; a shown cell's rect
    // excludes its grid lines.
    if (cx < 0 || ry < 0) return QRect();
    return QRect(cx, ry, FColWidths[size_t(ACol)], FRowHeights[size_t(ARow)]);
}

void TStringGrid::mousePressEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton && isEnabled()) {
        int c = -1, r = -1;
        const QPoint p = e->position().toPoint();
        MouseToCell(p.x(), p.y(), c, r);
        // Clicks on fixed cells leave the current cell where it is.
        if (c >= FFixedCols && r >= FFixedRows) FocusCell(c, r);
    }
    TControlT<QAbstractScrollArea>::mousePressEvent(e);
}

void TStringGrid::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
    // The base handler runs first; keys not listed return with Key left as it is.
    TControl::KeyDown(Key, Shift);
    const int page = qMax(1, VisibleRowCount());
    const bool ctrl = Shift & Qt::ControlModifier;
    int c = FCol, r = FRow;
    switch (Key) {
    case Qt::Key_Up:
        --r;
        break;
    case Qt::Key_Down:
        ++r;
        break;
    case Qt::Key_PageUp:
        r -= page;
        break;
    case Qt::Key_PageDown:
        r += page;
        break;
    case Qt::Key_Left:
        --c;
        break;
    case Qt::Key_Right:
        ++c;
        break;
    case Qt::Key_Home:
        // Ctrl+Home goes to the first unfixed row in the same column; Home alone goes to the first
        // unfixed column in the same row.
        ctrl ? void(r = FFixedRows) : void(c = FFixedCols);
        break;
    case Qt::Key_End:
        ctrl ? void(r = RowCount() - 1) : void(c = ColCount() - 1);
        break;
    default:
        return;
    }
    // Clamping makes moves past an edge stop at the last cell; Key is cleared as handled even if
    // the handler refused the move.
    FocusCell(qBound(FFixedCols, c, ColCount() - 1), qBound(FFixedRows, r, RowCount() - 1));
    Key = 0;
}

void TStringGrid::focusInEvent(QFocusEvent *e) {
    TControlT<QAbstractScrollArea>::focusInEvent(e);
    // The focused state and focus frame depend on focus, so the cells are redrawn.
    viewport()->update();
}

void TStringGrid::focusOutEvent(QFocusEvent *e) {
    TControlT<QAbstractScrollArea>::focusOutEvent(e);
    viewport()->update();
}

void TStringGrid::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    const QPalette &pal = palette();
    const QColor body = pal.color(QPalette::Base);
    p.fillRect(viewport()->rect(), body);
    const auto cols = ShownCols();
    const auto rows = ShownRows();
    const bool rowSelect = FOptions & goRowSelect;
    const bool focused = hasFocus();
    const int lv = LineV(), lh = LineH();
    for (const auto &[r, y] : rows) {
        for (const auto &[c, x] : cols) {
            const QRect rect(x, y, FColWidths[size_t(c)], FRowHeights[size_t(r)]);
            const bool fixed = c < FFixedCols || r < FFixedRows;
            const bool current = !fixed && c == FCol && r == FRow;
            // With row select the whole current row is selected; otherwise only the current cell
            // is.
            const bool selected = !fixed && r == FRow && (rowSelect || c == FCol);
            TGridDrawState state;
            if (fixed) state |= gdFixed;
            if (selected) state |= gdSelected;
            if (current && focused) state |= gdFocused;
            // A selected cell is highlighted unless it is the focused current cell without row
            // select or goDrawFocusSelected; that cell keeps the body colour and gets a focus
            // frame instead.
            const bool highlight =
                selected && (rowSelect || (FOptions & goDrawFocusSelected) || !(current && focused));
            // Save and restore keep the clip and any painter changes by the handler from reaching
            // other cells.
            p.save();
            p.setClipRect(rect);
            p.setBrush(fixed ? FFixedColor : highlight ? pal.color(QPalette::Highlight) : body);
            p.setPen(highlight ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
            p.setFont(font());
            if (FDefaultDrawing) {
                p.fillRect(rect, p.brush());
                p.drawText(rect.adjusted(2, 2, 0, 0), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine),
                           Cells(c, r));
                // The raised edge is drawn only when both fixed-line options are set.
                if (fixed && (FOptions & goFixedVertLine) && (FOptions & goFixedHorzLine)) {
                    const QPen text = p.pen();
                    p.setPen(pal.color(QPalette::Light));
                    p.drawLine(rect.topLeft(), rect.topRight());
                    p.drawLine(rect.topLeft(), rect.bottomLeft());
                    p.setPen(pal.color(QPalette::Mid));
                    p.drawLine(rect.bottomLeft(), rect.bottomRight());
                    p.drawLine(rect.topRight(), rect.bottomRight());
                    p.setPen(text);
                }
            }
            // The handler runs even with default drawing off, and it then paints the cell alone.
            if (OnDrawCell) OnDrawCell(this, c, r, rect, state, p);
            p.restore();
            // The focus frame is drawn after the handler, so it stays on top of the cell.
            if (current && focused && !rowSelect && FDefaultDrawing) {
                QStyleOptionFocusRect fr;
                fr.initFrom(this);
                fr.rect = rect;
                fr.backgroundColor = highlight ? pal.color(QPalette::Highlight) : body;
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
            }
            // The lines right of and below the cell.
            const bool fixedV = c < FFixedCols || r < FFixedRows;
            // The vertical line reaches lh further down to fill the crossing with the horizontal
            // line below; fixed cells use the fixed-line options and a darker colour.
            if (lv > 0 && (FOptions & (fixedV ? goFixedVertLine : goVertLine)))
                p.fillRect(QRect(rect.right() + 1, y, lv, rect.height() + lh),
                           pal.color(fixedV ? QPalette::Dark : QPalette::Midlight));
            if (lh > 0 && (FOptions & (fixedV ? goFixedHorzLine : goHorzLine)))
                p.fillRect(QRect(x, rect.bottom() + 1, rect.width() + lv, lh),
                           pal.color(fixedV ? QPalette::Dark : QPalette::Midlight));
        }
    }
}
