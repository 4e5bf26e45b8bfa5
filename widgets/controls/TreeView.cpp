/*
 * Builds the tree view on a one-column QTreeWidget with a hidden header. A delegate routes
 * painting through OnCustomDrawItem, and drawBranches replaces Qt's branch indicators with dotted
 * lines. The FByCode counter makes Collapsed ignore collapses while code restructures the tree. A
 * node's image index is kept under ImageRole and mapped to an icon from FImages.
 */
#include "TreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

namespace {
// Holds a node's image index in column 0.
constexpr int ImageRole = Qt::UserRole + 1;
} // namespace

// Lets the draw handler restyle a node before the style paints it.
class TTreeView::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TTreeView *view) : QStyledItemDelegate(view), View(view) {}

    void paint(QPainter *P, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
        QStyleOptionViewItem o(Option);
        // Fills in the node's text, icon and font before the handler sees them.
        initStyleOption(&o, Index);
        TTreeNode *node = View->itemFromIndex(Index);
        if (View->OnCustomDrawItem && node) {
            TTreeDrawItem item;
            item.Selected = (o.state & QStyle::State_Selected) != 0;
            item.Font = TFont{o.font, o.palette.color(QPalette::Text)};
            // Kept so that any change the handler makes can be detected afterwards.
            const TTreeDrawItem before = item;
            View->OnCustomDrawItem(View, node, item);
            // A handler that changes nothing leaves the normal selection painting in place.
            if (!(item.Font == before.Font) || item.Brush.isValid()) {
                // The node draws in its own colours, not in the selection's.
                o.state &= ~QStyle::State_Selected;
                o.font = item.Font.Face;
                o.palette.setColor(QPalette::Text, item.Font.Color);
                if (item.Brush.isValid()) o.backgroundBrush = item.Brush;
            }
        }
        const QWidget *w = o.widget;
        // Falls back to the application style when the option names no widget.
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, P, w);
    }

    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
        // Room for the bold text a restyled node may get, so that it is never cut.
        QStyleOptionViewItem o(Option);
        // Every row is measured as if bold, so all rows have the same height.
        o.font.setBold(true);
        return QStyledItemDelegate::sizeHint(o, Index);
    }

private:
    TTreeView *View;
};

TTreeView::TTreeView(QWidget *parent) : TControlT<QTreeWidget>(parent) {
    setColumnCount(1);
    header()->hide();
    header()->setStretchLastSection(false);
    // The single column takes the width of its contents rather than the viewport's.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Top-level nodes get no branch area; drawBranches draws nothing for them either.
    setRootIsDecorated(false);
    setIndentation(20);
    setEditTriggers(NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setSelectionMode(SingleSelection);
    setItemDelegate(new TDelegate(this));
    // Only collapses are watched; expanding always goes through.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *i) { Collapsed(i); });
    resize(121, 97);
    Created();
}

TTreeNode *TTreeView::AddChild(TTreeNode *Parent, const QString &Text) {
    auto *n = new TTreeNode(QStringList{Text});
    if (Parent)
        Parent->addChild(n);
    else
        addTopLevelItem(n);
    return n;
}

TTreeNode *TTreeView::AddChildFirst(TTreeNode *Parent, const QString &Text) {
    auto *n = new TTreeNode(QStringList{Text});
    if (Parent)
        Parent->insertChild(0, n);
    else
        insertTopLevelItem(0, n);
    return n;
}

bool TTreeView::MoveTo(TTreeNode *Node, TTreeNode *Target, bool First) {
    if (!Node || !Target) return false;
    // Walks Target's ancestors. Moving A under its grandchild C finds A on the path C, B, A and is
    // refused; Node == Target is refused as well.
    for (const TTreeNode *t = Target; t; t = t->parent())
        if (t == Node) return false;
    // Taking the node out loses its selection, so it is noted beforehand.
    const bool wasSelected = Node == currentItem() || Node->isSelected();
    // While FByCode > 0, Collapsed ignores any collapse reported during the move.
    ++FByCode;
    if (TTreeNode *p = Node->parent())
        p->takeChild(p->indexOfChild(Node));
    else
        takeTopLevelItem(indexOfTopLevelItem(Node));
    if (First)
        Target->insertChild(0, Node);
    else
        Target->addChild(Node);
    // SetSelected blocks signals, so restoring the selection runs no handler.
    if (wasSelected) SetSelected(Node);
    --FByCode;
    return true;
}

void TTreeView::Clear() {
    ++FByCode;
    clear();
    --FByCode;
}

int TTreeView::Count() const {
    int n = 0;
    // Visits every node at every level, so the cost grows with the tree's size. The const_cast is
    // there because the iterator needs a non-const tree.
    for (QTreeWidgetItemIterator it(const_cast<TTreeView *>(this)); *it; ++it)
        ++n;
    return n;
}

TTreeNode *TTreeView::Selected() const {
    const QList<QTreeWidgetItem *> s = selectedItems();
    // Single selection, so the first item is the only one.
    return s.isEmpty() ? nullptr : s.front();
}

void TTreeView::SetSelected(TTreeNode *Node) {
    // Blocking keeps selection and current-item signals from reaching handlers, so the viewport is
    // repainted by hand.
    const QSignalBlocker block(this);
    clearSelection();
    if (Node) {
        setCurrentItem(Node);
        Node->setSelected(true);
    }
    viewport()->update();
}

TTreeNode *TTreeView::GetNodeAt(int X, int Y) const {
    return itemAt(X, Y);
}

void TTreeView::FullExpand(TTreeNode *Node) {
    if (!Node) return;
    // Expands every level of Node's subtree by recursion.
    Node->setExpanded(true);
    for (int i = 0; i < Node->childCount(); ++i)
        FullExpand(Node->child(i));
}

int TTreeView::ImageIndex(const TTreeNode *Node) {
    if (!Node) return -1;
    const QVariant v = Node->data(0, ImageRole);
    // A node that was never given an image reports -1.
    return v.isValid() ? v.toInt() : -1;
}

void TTreeView::SetImageIndex(TTreeNode *Node, int Index) {
    // The index is stored even when it is out of range; the icon is then left empty.
    Node->setData(0, ImageRole, Index);
    Node->setIcon(0, Index >= 0 && Index < FImages.size() ? FImages[Index] : QIcon());
}

void TTreeView::Collapsed(TTreeNode *Node) {
    // Nothing is asked while code holds FByCode or when no handler is set.
    if (FByCode > 0 || !OnCollapsing) return;
    bool allow = true;
    OnCollapsing(this, Node, allow);
    // Qt has already collapsed the node; a refusal expands it again.
    if (!allow) Node->setExpanded(true);
}

void TTreeView::mousePressEvent(QMouseEvent *e) {
    // The right press goes to MousePressed and not to QTreeWidget, so the selection stays as it
    // is.
    if (e->button() == Qt::RightButton) {
        MousePressed(e);
        e->accept();
        return;
    }
    TControlT<QTreeWidget>::mousePressEvent(e);
}

void TTreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const {
    // Dotted lines join every node to its parent; there are no expand buttons.
    const int ind = indentation();
    QPen pen(palette().color(QPalette::Mid), 1, Qt::DotLine);
    painter->save();
    painter->setPen(pen);
    const int midY = rect.top() + rect.height() / 2;
    int level = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ++level;
    // Top-level nodes draw no lines.
    if (level == 0) {
        painter->restore();
        return;
    }
    const int right = rect.right() + 1;
    // The node's own elbow.
    const int x = right - ind / 2;
    // A last child's vertical line stops at the middle, forming a corner.
    const bool lastChild = index.row() == model()->rowCount(index.parent()) - 1;
    painter->drawLine(x, rect.top(), x, lastChild ? midY : rect.bottom());
    painter->drawLine(x, midY, right, midY);
    // The lines of the ancestors that have siblings below.
    int cx = x - ind;
    // Moving one indentation left per level, each ancestor below the top level that still has
    // later siblings continues its line down this row.
    for (QModelIndex a = index.parent(); a.isValid() && a.parent().isValid(); a = a.parent(), cx -= ind)
        if (a.row() < model()->rowCount(a.parent()) - 1) painter->drawLine(cx, rect.top(), cx, rect.bottom());
    painter->restore();
}
