// The tree view: nodes with a text and an image from the view's image list, added at the end or
// at the front of a level and moved with their subtrees; a click handler, a handler that may
// refuse a collapse, and a draw handler that may restyle a node. Selecting a node by code runs no
// handler.
#pragma once

#include "Control.h"

#include <QIcon>
#include <QList>
#include <QStyledItemDelegate>
#include <QTreeWidget>

using TTreeNode = QTreeWidgetItem;

// What the draw handler may change for one node; Selected tells whether it is the selected one.
struct TTreeDrawItem {
    bool Selected = false;
    TFont Font;
    QColor Brush; // invalid: the view's own background
};

class TTreeView : public TControlT<QTreeWidget> {
    Q_OBJECT
public:
    explicit TTreeView(QWidget *parent = nullptr);

    // Parent nullptr: the top level.
    TTreeNode *AddChild(TTreeNode *Parent, const QString &Text);
    TTreeNode *AddChildFirst(TTreeNode *Parent, const QString &Text);
    // Moves Node with its subtree under Target (first or last of its children); refused when
    // Target lies inside Node's own subtree.
    bool MoveTo(TTreeNode *Node, TTreeNode *Target, bool First);
    void Clear();
    // All nodes at every level.
    int Count() const;
    TTreeNode *Selected() const;
    void SetSelected(TTreeNode *Node);
    // The node at a point of the view's client area, nullptr for empty space.
    TTreeNode *GetNodeAt(int X, int Y) const;
    static QString Text(const TTreeNode *Node) { return Node ? Node->text(0) : QString(); }
    static void SetText(TTreeNode *Node, const QString &T) { Node->setText(0, T); }
    void FullExpand(TTreeNode *Node);

    const QList<QIcon> &Images() const { return FImages; }
    void SetImages(const QList<QIcon> &V) { FImages = V; }
    static int ImageIndex(const TTreeNode *Node);
    void SetImageIndex(TTreeNode *Node, int Index);

    // Allow set to false keeps the node expanded.
    std::function<void(QObject *Sender, TTreeNode *Node, bool &Allow)> OnCollapsing;
    std::function<void(QObject *Sender, TTreeNode *Node, TTreeDrawItem &Item)> OnCustomDrawItem;

protected:
    // A right press selects nothing by itself (the context handler decides).
    void mousePressEvent(QMouseEvent *e) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    class TDelegate;
    void Collapsed(TTreeNode *Node);

    QList<QIcon> FImages;
    int FByCode = 0;
};
