#include "Control.h"

#include "accessible/AccessibleControls.h"
#include "accessible/PlacedLabel.h"

#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

// Lays out the aligned children of one widget: top ones from the top down, then bottom ones from
// the bottom up, left, right, and the client ones in what is left. It lives as a child of that
// widget and follows its resizes.
//
// The controls of one side follow each other by their places, as in the old library. A hidden
// control takes no room but keeps its rank: the aligner remembers where it would stand, so that
// it comes back there when it shows, whatever the others and the parent's size did meanwhile. A
// control moved by code takes the rank of its new place.
class TAligner : public QObject {
public:
    explicit TAligner(QWidget *owner) : QObject(owner), Owner(owner) { owner->installEventFilter(this); }

    static TAligner *Find(QWidget *w) {
        for (QObject *o : w->children())
            if (auto *a = dynamic_cast<TAligner *>(o)) return a;
        return nullptr;
    }
    static TAligner *Of(QWidget *w) {
        TAligner *a = Find(w);
        return a ? a : new TAligner(w);
    }

    void Realign() {
        if (Busy) return;
        Busy = true;
        QRect r = AreaOf(Owner);
        std::vector<QWidget *> kinds[alClient + 1];
        for (QObject *o : Owner->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w->isWindow()) continue;
            const auto *c = dynamic_cast<TControl *>(w);
            if (c && c->Align() != alNone) kinds[c->Align()].push_back(w);
        }
        for (const TAlign side : {alTop, alBottom, alLeft, alRight})
            Rank(side, kinds[side]);
        auto place = [](QWidget *w, int x, int y, int wd, int ht) {
            w->setGeometry(x, y, qMax(0, wd), qMax(0, ht));
        };
        for (QWidget *w : kinds[alTop]) {
            Note(alTop, w, r.top());
            if (w->isHidden()) continue;
            const int h = w->height();
            place(w, r.left(), r.top(), r.width(), h);
            r.setTop(r.top() + h);
        }
        for (QWidget *w : kinds[alBottom]) {
            Note(alBottom, w, -(r.bottom() + 1));
            if (w->isHidden()) continue;
            const int h = w->height();
            place(w, r.left(), r.bottom() + 1 - h, r.width(), h);
            r.setBottom(r.bottom() - h);
        }
        for (QWidget *w : kinds[alLeft]) {
            Note(alLeft, w, r.left());
            if (w->isHidden()) continue;
            const int wd = w->width();
            place(w, r.left(), r.top(), wd, r.height());
            r.setLeft(r.left() + wd);
        }
        for (QWidget *w : kinds[alRight]) {
            Note(alRight, w, -(r.right() + 1));
            if (w->isHidden()) continue;
            const int wd = w->width();
            place(w, r.right() + 1 - wd, r.top(), wd, r.height());
            r.setRight(r.right() - wd);
        }
        for (QWidget *w : kinds[alClient])
            if (!w->isHidden()) place(w, r.left(), r.top(), r.width(), r.height());
        for (const TAlign side : {alTop, alBottom, alLeft, alRight})
            for (TMember &m : Order[side])
                if (m.W) m.Seen = m.W->pos();
        Busy = false;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == Owner) {
            if (e->type() == QEvent::Resize) Realign();
            // A child on its way out is only half there: lay out once it is gone.
            if (e->type() == QEvent::ChildRemoved)
                QMetaObject::invokeMethod(
                    this, [this] { Realign(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // One control of a side: where the aligner left it and its key there (for a hidden one, the
    // key of the place it would take).
    struct TMember {
        QPointer<QWidget> W;
        QPoint Seen;
        int Key = 0;
    };

    static QRect AreaOf(QWidget *w) {
        if (const auto *c = dynamic_cast<TControl *>(w)) return c->ClientRect();
        return w->contentsRect();
    }

    // Smaller keys go first: nearer the top, the bottom, the left or the right edge.
    static int KeyOf(TAlign side, const QRect &g) {
        switch (side) {
        case alTop:
            return g.top();
        case alBottom:
            return -(g.bottom() + 1);
        case alLeft:
            return g.left();
        case alRight:
            return -(g.right() + 1);
        default:
            return 0;
        }
    }

    // Puts the controls of a side in order: by the key they had when the aligner left them, or by
    // their place where code moved them since (a change of size alone moves nothing); equal keys
    // keep the order of the last layout.
    void Rank(TAlign side, std::vector<QWidget *> &ws) {
        const std::vector<TMember> &last = Order[side];
        struct TRanked {
            QWidget *W;
            int Key;
            std::size_t Rank;
        };
        std::vector<TRanked> ranked;
        ranked.reserve(ws.size());
        for (std::size_t i = 0; i < ws.size(); ++i) {
            QWidget *w = ws[i];
            const auto it =
                std::find_if(last.begin(), last.end(), [w](const TMember &m) { return m.W == w; });
            const bool unmoved = it != last.end() && it->Seen == w->pos();
            ranked.push_back({w, unmoved ? it->Key : KeyOf(side, w->geometry()),
                              it != last.end() ? std::size_t(it - last.begin()) : last.size() + i});
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const TRanked &a, const TRanked &b) {
            return a.Key != b.Key ? a.Key < b.Key : a.Rank < b.Rank;
        });
        std::vector<TMember> next;
        next.reserve(ranked.size());
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            ws[i] = ranked[i].W;
            next.push_back({ranked[i].W, QPoint(), 0});
        }
        Order[side] = std::move(next);
    }

    // The key of W where the layout reaches it: a shown control is placed there, a hidden one
    // would be.
    void Note(TAlign side, QWidget *w, int key) {
        for (TMember &m : Order[side])
            if (m.W == w) m.Key = key;
    }

    QWidget *Owner;
    bool Busy = false;
    std::vector<TMember> Order[alClient + 1];
};

// The hint's lines broken at LF alone.
QString PlainHint(const QString &hint) {
    QString t = hint;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QString ToolTipText(const QString &hint) {
    if (hint.isEmpty()) return hint;
    const QString t = PlainHint(hint);
    // Shown as written: no markup, blanks kept, and its lines break where the hint breaks them
    // and nowhere else (a tip wraps its rich text on its own, even inside a number).
    return QStringLiteral("<p style='white-space:pre'>") +
           t.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) + QStringLiteral("</p>");
}

} // namespace

void TControl::Realign(QWidget *Parent) {
    if (Parent) TAligner::Of(Parent)->Realign();
}

void TControl::RealignParent() const {
    if (FAlign != alNone && Self->parentWidget()) Realign(Self->parentWidget());
}

void TControl::Created() {
    // The interfaces of the controls (and of every line edit and spin box) are known before the
    // first notice of a control asks for one, which then stays.
    InstallAccessibleControls();
    Self->setMouseTracking(true);
    // A child made after its parent showed would stay hidden in Qt.
    if (Self->parentWidget()) Self->setVisible(true);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Self->setGeometry(ALeft, ATop, qMax(0, AWidth), qMax(0, AHeight));
    RealignParent();
    // A hidden widget hears of its new size only when it shows; its aligned children now.
    RealignChildren();
}

void TControl::RealignChildren() {
    if (TAligner *a = TAligner::Find(Self)) a->Realign();
}

void TControl::SetParent(QWidget *P) {
    const bool vis = Visible();
    QWidget *old = Self->parentWidget();
    if (old == P) return;
    Self->setParent(P);
    FVisible = vis;
    if (P) Self->setVisible(vis);
    if (FAlign != alNone && old) Realign(old);
    RealignParent();
}

void TControl::SetVisible(bool V) {
    FVisible = V;
    if (Self->parentWidget()) Self->setVisible(V);
    RealignParent();
}

void TControl::SetHint(const QString &V) {
    FHint = V;
    ApplyHint();
}

void TControl::SetShowHint(bool V) {
    FShowHint = V;
    ApplyHint();
}

void TControl::ApplyHint() {
    Self->setToolTip(FShowHint ? ToolTipText(FHint) : QString());
    // A reader reads the hint as it is written, not the tip's markup.
    Self->setAccessibleDescription(FShowHint ? PlainHint(FHint) : QString());
    ApplyName();
}

void TControl::ApplyName() {
    if (!NamedByHint()) return;
    // Its first line: the rest stays the description.
    const QString name = Caption().isEmpty() ? PlainHint(FHint).section(u'\n', 0, 0).trimmed() : QString();
    if (Self->accessibleName() != name) Self->setAccessibleName(name);
}

void TControl::AfterShow() {
    NameByPlacedLabel(Self);
}

TFont TControl::Font() const {
    return TFont{Self->font(), Self->palette().color(Self->foregroundRole())};
}

void TControl::SetFont(const TFont &V) {
    // Every attribute is the control's own from now on, not its parent's.
    QFont f = V.Face;
    f.setResolveMask(QFont::AllPropertiesResolved);
    Self->setFont(f);
    // A disabled control keeps the grey text of its palette.
    QPalette pal = Self->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(group, role, V.Color);
    Self->setPalette(pal);
    ApplyDisabledText();
}

void TControl::SetColor(const QColor &V) {
    FParentColor = false;
    QPalette pal = Self->palette();
    pal.setColor(ColorRole(), V);
    Self->setPalette(pal);
    if (ColorRole() == QPalette::Window) Self->setAutoFillBackground(true);
    ApplyDisabledText();
}

void TControl::ApplyDisabledText() {
    if (FParentColor) return;
    // The platform's grey of a disabled text is made for the platform's colours; on a colour of
    // the control's own it may vanish (grey on silver). Halfway between the text's colour and the
    // control's still looks disabled and reads.
    const QPalette::ColorRole text = ColorRole() == QPalette::Base     ? QPalette::Text
                                     : ColorRole() == QPalette::Button ? QPalette::ButtonText
                                                                       : QPalette::WindowText;
    QPalette pal = Self->palette();
    const QColor a = pal.color(QPalette::Active, text), b = pal.color(QPalette::Active, ColorRole());
    pal.setColor(QPalette::Disabled, text,
                 QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2));
    Self->setPalette(pal);
}

void TControl::SetAlign(TAlign V) {
    if (V == FAlign) return;
    FAlign = V;
    if (Self->parentWidget()) Realign(Self->parentWidget());
}

void TControl::SetConstraints(const TSizeConstraints &V) {
    FConstraints = V;
    Self->setMinimumSize(qMax(0, V.MinWidth), qMax(0, V.MinHeight));
    Self->setMaximumSize(V.MaxWidth > 0 ? V.MaxWidth : QWIDGETSIZE_MAX,
                         V.MaxHeight > 0 ? V.MaxHeight : QWIDGETSIZE_MAX);
}

void TControl::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
    if (OnKeyDown) OnKeyDown(Self, Key, Shift);
}

void TControl::KeyPress(QChar &Key) {
    if (OnKeyPress) OnKeyPress(Self, Key);
}

void TControl::KeyUp(int &Key, Qt::KeyboardModifiers Shift) {
    if (OnKeyUp) OnKeyUp(Self, Key, Shift);
}

void TControl::MousePressed(QMouseEvent *E) {
    if (FDoubleClicking) return; // reported by BeginDoubleClick
    FPressedInside = E->button() == Qt::LeftButton;
    const QPoint p = E->position().toPoint();
    if (OnMouseDown) OnMouseDown(Self, E->button(), E->modifiers(), p.x(), p.y());
}

void TControl::MouseReleased(QMouseEvent *E) {
    const QPoint p = E->position().toPoint();
    const bool click = FPressedInside && E->button() == Qt::LeftButton && Self->rect().contains(p);
    FPressedInside = false;
    const QPointer<QWidget> alive(Self);
    if (click && ClicksFromMouse()) Click();
    if (alive && OnMouseUp) OnMouseUp(Self, E->button(), E->modifiers(), p.x(), p.y());
}

void TControl::MouseMoved(QMouseEvent *E) {
    const QPoint p = E->position().toPoint();
    if (OnMouseMove) OnMouseMove(Self, E->modifiers(), p.x(), p.y());
}

void TControl::BeginDoubleClick(QMouseEvent *E) {
    // The second press of a double click gives no click of its own.
    FPressedInside = false;
    const QPointer<QWidget> alive(Self);
    if (E->button() == Qt::LeftButton) DblClick();
    if (!alive) return;
    const QPoint p = E->position().toPoint();
    if (OnMouseDown) OnMouseDown(Self, E->button(), E->modifiers(), p.x(), p.y());
    FDoubleClicking = true;
}

bool TControl::ContextMenuAsked(QContextMenuEvent *E) {
    bool handled = false;
    if (OnContextPopup) OnContextPopup(Self, E->pos(), handled);
    if (!handled && FPopupMenu) {
        FPopupMenu->popup(E->globalPos());
        handled = true;
    }
    if (handled) E->accept();
    return handled;
}

bool TControl::KeyPressed(QKeyEvent *E, std::unique_ptr<QKeyEvent> &Replacement) {
    int key = E->key();
    KeyDown(key, E->modifiers());
    if (key == 0) return false;
    // Keys that only move or delete give no character, as with the old keyboard messages.
    const QString text = E->key() == Qt::Key_Delete ? QString() : E->text();
    if (text.size() != 1) return true;
    QChar ch = text.front();
    // Ctrl with a letter is a control character, whatever the platform put in the text.
    const auto mods = E->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && ch.isLetter() && ch.unicode() < 0x80)
        ch = QChar(ch.toUpper().unicode() - u'@');
    const QChar given = ch;
    KeyPress(ch);
    if (ch.isNull()) return false;
    if (ch != given || ch != text.front())
        Replacement = std::make_unique<QKeyEvent>(E->type(), E->key(), E->modifiers(), QString(ch),
                                                  E->isAutoRepeat(), quint16(E->count()));
    return true;
}

void TControl::KeyReleased(QKeyEvent *E) {
    int key = E->key();
    KeyUp(key, E->modifiers());
}

void TControl::AfterResize() {
    Resized();
    RealignParent();
}

void TControl::AfterChange(QEvent *E) {
    if (E->type() == QEvent::FontChange) FontChanged();
}
