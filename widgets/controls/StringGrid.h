// The string grid: a table of texts with fixed rows and columns that stay in place while the rest
// scrolls by whole cells, a current cell (or row) the operator moves with the mouse and the keys,
// and a draw handler that can paint over every cell. Columns and rows are counted from 0,
// the fixed ones first. The texts are the grid's own, or those of a model it shows.
#pragma once

#include "Control.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <vector>

class QAbstractItemModel;
class QPainter;

enum TGridOption {
    goFixedVertLine = 0x0001,
    goFixedHorzLine = 0x0002,
    goVertLine = 0x0004,
    goHorzLine = 0x0008,
    goRangeSelect = 0x0010,
    goDrawFocusSelected = 0x0020,
    goRowSizing = 0x0040,
    goColSizing = 0x0080,
    goRowMoving = 0x0100,
    goColMoving = 0x0200,
    goEditing = 0x0400,
    goTabs = 0x0800,
    goRowSelect = 0x1000,
    goAlwaysShowEditor = 0x2000,
    goThumbTracking = 0x4000,
};
using TGridOptions = QFlags<TGridOption>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

enum TGridDrawStateFlag { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = QFlags<TGridDrawStateFlag>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

// Canvas comes with the brush, pen and font the grid prepared for the cell, clipped to Rect.
using TDrawCellEvent = std::function<void(QObject *Sender, int ACol, int ARow, const QRect &Rect,
                                          TGridDrawState State, QPainter &Canvas)>;
using TSelectCellEvent = std::function<void(QObject *Sender, int ACol, int ARow, bool &CanSelect)>;

class TStringGrid : public TControlT<QAbstractScrollArea> {
    Q_OBJECT
public:
    // Far beyond any grid of this program; keeps the per-row tables bounded.
    static constexpr int MaxCount = 1 << 20;

    explicit TStringGrid(QWidget *parent = nullptr);

    int ColCount() const { return int(FColWidths.size()); }
    void SetColCount(int V);
    int RowCount() const { return int(FRowHeights.size()); }
    void SetRowCount(int V);
    // Setting more fixed columns than there are columns adds columns (with a model: fixes all but
    // the last).
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int V);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int V);
    // Setting a default size gives it to every column (row).
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int V);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int V);
    int ColWidths(int I) const;
    void SetColWidths(int I, int V);
    int RowHeights(int I) const;
    void SetRowHeights(int I, int V);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int V);

    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString &V);

    // Shows the texts of a model instead of the grid's own (nullptr: its own again): row 0 holds
    // the model's horizontal header, rows 1.. the model's rows, and there are as many columns as
    // the model has. The rows and columns then follow the model, which the grid only reads: the
    // counts and texts set on the grid are not used. Fixed rows, sizes, the current cell and the
    // scroll place stay the grid's.
    void SetModel(const QAbstractItemModel *M);
    const QAbstractItemModel *Model() const { return FModel; }

    // The current cell; moving it asks the select handler first and scrolls it into view.
    int Col() const { return FCol; }
    void SetCol(int V) { FocusCell(V, FRow); }
    int Row() const { return FRow; }
    void SetRow(int V) { FocusCell(FCol, V); }
    int TopRow() const { return FTopRow; }
    void SetTopRow(int V);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int V);
    int VisibleRowCount() const;
    int VisibleColCount() const;

    QColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(const QColor &V);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions V);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle V);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle V);
    // The grid fills each cell and writes its text before the draw handler runs.
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool V);

    // -1, -1 outside the cells.
    void MouseToCell(int X, int Y, int &ACol, int &ARow) const;
    // In the grid's viewport; empty for a cell that is not shown.
    QRect CellRect(int ACol, int ARow) const;

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void Resized() override { UpdateScrollBars(); }
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    int LineV() const;
    int LineH() const;
    // Left edges of the shown columns (rows), fixed ones first, up to the viewport's edge.
    std::vector<std::pair<int, int>> ShownCols() const;
    std::vector<std::pair<int, int>> ShownRows() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void FocusCell(int ACol, int ARow);
    void ScrollIntoView();
    void UpdateScrollBars();
    void Changed();
    void ResizeCols(int V);
    void ResizeRows(int V);
    // The row and column counts of the model shown.
    void FollowModel();
    static quint64 Key(int c, int r) { return quint64(quint32(r)) << 32 | quint32(c); }

    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    QHash<quint64, QString> FCells;
    QPointer<const QAbstractItemModel> FModel;
    QList<QMetaObject::Connection> FModelLinks;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    int FCol = 1;
    int FRow = 1;
    int FTopRow = 1;
    int FLeftCol = 1;
    QColor FFixedColor;
    TGridOptions FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TBorderStyle FBorderStyle = bsSingle;
    TScrollStyle FScrollBars = ssBoth;
    bool FDefaultDrawing = true;
    bool FSyncing = false;
};
