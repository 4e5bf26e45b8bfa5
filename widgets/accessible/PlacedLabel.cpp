#include "PlacedLabel.h"

#include "controls/TextControls.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <vector>

namespace {
// On a control: the label that names it.
constexpr char TiedLabel[] = "vemrakTiedLabel";

// The reach of a caption: beside its control on the row, above it over the columns.
constexpr int BesideReach = 100;
// Controls of one caption's row stand edge to edge.
constexpr int RowGap = 12;
constexpr int AboveReach = 48;

bool TakesLabel(const QWidget *W) {
    // A combo box's or spin box's own line edit is part of it.
    const QWidget *p = W->parentWidget();
    if (p && (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p))) return false;
    return qobject_cast<const QLineEdit *>(W) || qobject_cast<const QComboBox *>(W) ||
           qobject_cast<const QAbstractSpinBox *>(W);
}

// The label's place as it shows: one never sized by its form takes its text's size when it shows.
QRect Shown(const QLabel *L) {
    return QRect(L->pos(), L->testAttribute(Qt::WA_Resized) ? L->size() : L->sizeHint());
}

QString NameOf(const QLabel *L) {
    return L->text().trimmed();
}

void SetTie(QWidget *Control, QLabel *L) {
    Control->setProperty(TiedLabel, QVariant::fromValue(QPointer<QLabel>(L)));
}

QLabel *Tie(const QWidget *Control) {
    const QVariant v = Control->property(TiedLabel);
    return v.isValid() ? v.value<QPointer<QLabel>>().data() : nullptr;
}
} // namespace

QLabel *PlacedLabel(const QWidget *Control) {
    if (!Control || !TakesLabel(Control) || !Control->parentWidget()) return nullptr;
    const QRect c = Control->geometry();
    const QObjectList &siblings = Control->parentWidget()->children();
    // The controls before this one on its row: one caption may stand for a row of them.
    std::vector<QRect> before;
    for (QObject *o : siblings) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w != Control && !w->isHidden() && TakesLabel(w) && w->geometry().right() < c.left() &&
            w->geometry().center().y() >= c.top() && w->geometry().center().y() <= c.bottom())
            before.push_back(w->geometry());
    }
    QLabel *beside = nullptr, *above = nullptr;
    int besideGap = BesideReach + 1, aboveGap = AboveReach + 1;
    for (QObject *o : siblings) {
        auto *l = qobject_cast<QLabel *>(o);
        if (!l || l->isHidden() || NameOf(l).isEmpty()) continue;
        const QRect r = Shown(l);
        const bool onRow = r.center().y() >= c.top() && r.center().y() <= c.bottom();
        if (onRow && r.left() < c.left()) {
            // Back along the controls edge to edge with this one, as far as the caption.
            int first = c.left();
            for (bool on = true; on;) {
                on = false;
                for (const QRect &b : before)
                    if (b.left() > r.right() - 1 && b.left() < first && b.right() >= first - RowGap) {
                        first = b.left();
                        on = true;
                    }
            }
            const int gap = qMax(0, first - r.right() - 1);
            if (gap < besideGap) besideGap = gap, beside = l;
        } else if (r.bottom() <= c.top() + 2 && r.left() < c.right() && r.right() > c.left() - 8) {
            const int gap = qMax(0, c.top() - r.bottom() - 1);
            if (gap < aboveGap) aboveGap = gap, above = l;
        }
    }
    return beside ? beside : above;
}

void NameByPlacedLabel(QWidget *Control) {
    if (!Control || !TakesLabel(Control)) return;
    QLabel *was = Tie(Control);
    // A name of the form's own stays.
    if (!was && !Control->accessibleName().isEmpty()) return;
    QLabel *l = PlacedLabel(Control);
    // A label it moved away from names it no longer.
    if (was && was != l && was->buddy() == Control) was->setBuddy(nullptr);
    if (!l) {
        if (was) Control->setAccessibleName(QString());
        SetTie(Control, nullptr);
        return;
    }
    SetTie(Control, l);
    // The label's buddy also gives the relation a reader takes a combo box's label from (Qt names
    // a combo box by its text on this platform). A text with '&' would turn into a shortcut.
    const bool mnemonic = l->text().contains(u'&');
    if (!l->buddy() && !mnemonic)
        l->setBuddy(Control);
    else if (l->buddy() == Control && mnemonic)
        l->setBuddy(nullptr);
    // The layer's labels tell when their texts change.
    if (auto *t = qobject_cast<TLabel *>(l)) t->SetNamesControl();
    if (Control->accessibleName() != NameOf(l)) Control->setAccessibleName(NameOf(l));
}

void LabelTextChanged(QLabel *Label) {
    if (!Label || !Label->parentWidget()) return;
    for (QObject *o : Label->parentWidget()->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w != Label && Tie(w) == Label) NameByPlacedLabel(w);
    }
}
