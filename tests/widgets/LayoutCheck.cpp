#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextItem>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A word of a text as a control draws it: where its ink lies in the coordinates of the device,
// what it is clipped to there, and its colour.
struct TDrawnText {
    QString Text;
    QString Word;
    QRect Ink;    // of the word
    QRegion Clip; // empty: not clipped beyond the device
    QColor Color;
    QRegion Covered = {}; // what the control filled over it afterwards
};

// A paint engine that draws nothing and keeps every text it is asked to draw.
class TTextRecorder : public QPaintEngine {
public:
    TTextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QList<TDrawnText> Texts;

    bool begin(QPaintDevice *) override {
        Transform = QTransform();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &S) override {
        const QPaintEngine::DirtyFlags f = S.state();
        if (f & DirtyTransform) Transform = S.transform();
        if (f & DirtyPen) Pen = S.pen().color();
        if (f & DirtyBrush) Brush = S.brush();
    }

    void drawTextItem(const QPointF &P, const QTextItem &T) override {
        const QString text = T.text();
        const QFontMetricsF fm(T.font());
        const QRegion clip = Clip();
        // Word by word: blanks leave room for what a design puts there.
        for (qsizetype i = 0; i < text.size();) {
            if (text[i].isSpace()) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < text.size() && !text[end].isSpace())
                ++end;
            const QString word = text.mid(i, end - i);
            const QRectF ink =
                fm.tightBoundingRect(word).translated(P.x() + fm.horizontalAdvance(text.left(i)), P.y());
            Texts.append({text, word, Transform.mapRect(ink).toAlignedRect(), clip, Pen});
            i = end;
        }
    }

    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // What a control fills over a text it drew hides that part of it: a text filled over whole
    // is one drawn anew, and one that runs into the next cell of a grid is cut there.
    void drawRects(const QRect *R, int N) override {
        for (int i = 0; i < N; ++i)
            Filled(QRectF(R[i]));
    }
    void drawRects(const QRectF *R, int N) override {
        for (int i = 0; i < N; ++i)
            Filled(R[i]);
    }
    void drawLines(const QLine *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawEllipse(const QRect &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}

private:
    // The engine's system clip is the control's rectangle on the device; the painter keeps its
    // own clip in the coordinates of its transform at each step. Empty: nothing clips.
    QRegion Clip() const {
        QRegion clip = systemClip();
        if (painter()->hasClipping()) {
            const QRegion own = painter()->deviceTransform().map(painter()->clipRegion());
            clip = clip.isEmpty() ? own : clip & own;
        }
        return clip;
    }

    void Filled(const QRectF &R) {
        if (Brush.style() != Qt::SolidPattern || Brush.color().alpha() < 255) return;
        QRegion r(Transform.mapRect(R).toAlignedRect());
        if (const QRegion clip = Clip(); !clip.isEmpty()) r &= clip;
        for (TDrawnText &t : Texts)
            if (r.intersects(t.Ink) || r.intersects(t.Clip)) t.Covered += r;
    }

    QTransform Transform;
    QColor Pen = Qt::black;
    QBrush Brush;
};

// A device of the screen's resolution that only records texts.
class TRecordingDevice : public QPaintDevice {
public:
    explicit TRecordingDevice(QSize S) : Size(S) {}
    QPaintEngine *paintEngine() const override { return &Engine; }
    const QList<TDrawnText> &Texts() const { return Engine.Texts; }

protected:
    int metric(PaintDeviceMetric M) const override {
        const QScreen *s = QGuiApplication::primaryScreen();
        const int dpiX = s ? int(s->logicalDotsPerInchX()) : 96,
                  dpiY = s ? int(s->logicalDotsPerInchY()) : 96;
        switch (M) {
        case PdmWidth:
            return Size.width();
        case PdmHeight:
            return Size.height();
        case PdmWidthMM:
            return Size.width() * 254 / (10 * dpiX);
        case PdmHeightMM:
            return Size.height() * 254 / (10 * dpiY);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return dpiY;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize Size;
    mutable TTextRecorder Engine;
};

QString Quoted(const QString &S) {
    return u'"' + S + u'"';
}

// The control as a fault names it: its name, or its class and text inside its parent's name.
QString Describe(const QWidget *W) {
    if (!W->objectName().isEmpty()) return W->objectName();
    QString d = QString::fromLatin1(W->metaObject()->className());
    if (const auto *l = qobject_cast<const QLabel *>(W); l && !l->text().isEmpty())
        d += u' ' + Quoted(l->text().left(40));
    else if (const auto *b = qobject_cast<const QAbstractButton *>(W); b && !b->text().isEmpty())
        d += u' ' + Quoted(b->text().left(40));
    return W->parentWidget() ? d + QStringLiteral(" in ") + Describe(W->parentWidget()) : d;
}

QRect RectIn(const QWidget *W, const QWidget *Top) {
    return QRect(W->mapTo(Top, QPoint(0, 0)), W->size());
}

bool Shows(const QWidget *W, const QWidget *Top) {
    return W == Top || (!W->isWindow() && W->isVisibleTo(Top));
}

QList<QWidget *> ShownChildren(const QWidget *W, const QWidget *Top) {
    QList<QWidget *> r;
    for (QObject *o : W->children())
        if (auto *c = qobject_cast<QWidget *>(o); c && !c->isWindow() && Shows(c, Top)) r.append(c);
    return r; // in stacking order, the lowest first
}

// The texts that scroll inside their control: what an edit or a memo holds.
bool HoldsScrolledText(const QWidget *W) {
    if (qobject_cast<const QLineEdit *>(W)) return true;
    const QWidget *p = W->parentWidget();
    return p && (qobject_cast<const QPlainTextEdit *>(p) || qobject_cast<const QTextEdit *>(p));
}

// A plain container that fills no background shows what lies under it except where its own
// children are.
bool SeeThrough(const QWidget *W) {
    const QByteArray cls = W->metaObject()->className();
    return !W->autoFillBackground() && (cls == "QWidget" || cls == "TPanel");
}

QRegion Covers(const QWidget *W, const QWidget *Top) {
    if (!SeeThrough(W)) return QRegion(RectIn(W, Top));
    QRegion r;
    for (const QWidget *c : ShownChildren(W, Top))
        r += Covers(c, Top);
    return r & QRegion(RectIn(W, Top));
}

double Luminance(const QColor &C) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(C.redF()) + 0.7152 * lin(C.greenF()) + 0.0722 * lin(C.blueF());
}

double Contrast(const QColor &A, const QColor &B) {
    const double a = Luminance(A), b = Luminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The colour most of the pixels of R have: what lies behind a line of text.
QColor Behind(const QImage &Img, const QRect &R) {
    QHash<QRgb, int> n;
    const QRect in = R & Img.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            ++n[Img.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = n.cbegin(); it != n.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// A text must stand out at least as well as the platform's own grey of a disabled control.
double LeastContrast() {
    const QPalette p = QApplication::palette();
    return 0.9 * Contrast(p.color(QPalette::Disabled, QPalette::WindowText), p.color(QPalette::Window));
}

class TWalk {
public:
    TWalk(QWidget *top, const TLayoutRules &rules) : Top(top), Rules(rules) {
        // Laid out as it would show; the picture is what lies behind each text.
        Picture = Top->grab().toImage();
        if (Picture.size() != Top->size()) Picture = Picture.scaled(Top->size());
        MinContrast = LeastContrast();
    }

    QStringList Faults;

    void Run(QWidget *W) {
        Texts(W);
        const QList<QWidget *> kids = ShownChildren(W, Top);
        for (qsizetype i = 0; i < kids.size(); ++i)
            for (qsizetype j = i + 1; j < kids.size(); ++j) {
                const QRect both = kids[i]->geometry() & kids[j]->geometry();
                if (!both.isEmpty() && !Stacked(kids[i], kids[j]))
                    Faults.append(QStringLiteral("%1 and %2 overlap (%3 x %4 px)")
                                      .arg(Describe(kids[i]), Describe(kids[j]))
                                      .arg(both.width())
                                      .arg(both.height()));
            }
        for (QWidget *c : kids)
            Run(c);
    }

private:
    bool Stacked(const QWidget *A, const QWidget *B) const {
        return std::any_of(Rules.Stacked.begin(), Rules.Stacked.end(), [&](const TLayoutRules::TStacked &s) {
            return (s.A == A && (!s.B || s.B == B)) || (s.A == B && (!s.B || s.B == A));
        });
    }

    bool Hides(const QWidget *Over, const QWidget *Under) const {
        return std::any_of(Rules.Stacked.begin(), Rules.Stacked.end(), [&](const TLayoutRules::TStacked &s) {
            return s.BHidesA && s.A == Under && s.B == Over;
        });
    }

    // What of W shows: its rectangle inside every control that holds it.
    QRegion Shown(const QWidget *W) const {
        QRegion r(RectIn(W, Top));
        for (const QWidget *p = W->parentWidget(); p && p != Top->parentWidget(); p = p->parentWidget())
            r &= QRegion(RectIn(p, Top));
        return r;
    }

    void Texts(QWidget *W) {
        if (HoldsScrolledText(W)) return;
        TRecordingDevice dev(Top->size());
        W->render(&dev, W->mapTo(Top, QPoint(0, 0)), QRegion(), QWidget::RenderFlags());
        const QRegion shown = Shown(W);
        // What scrolls out of a view at its edge shows when the view scrolls there.
        QRegion scrolled;
        if (const auto *a = qobject_cast<const QAbstractScrollArea *>(W->parentWidget());
            a && a->viewport() == W) {
            const QRect v = RectIn(W, Top);
            if (a->verticalScrollBar()->maximum() > 0) scrolled += QRect(0, v.bottom() + 1, 1 << 20, 1 << 20);
            if (a->horizontalScrollBar()->maximum() > 0)
                scrolled += QRect(v.right() + 1, 0, 1 << 20, 1 << 20);
        }
        // A text drawn in parts, each clipped to its own, counts as one: a gauge draws its figure
        // once over its bar and once beside it.
        struct TShown {
            const TDrawnText *T;
            QRegion Room;
            bool Drawn = false;
        };
        QList<TShown> words;
        for (const TDrawnText &t : dev.Texts()) {
            // The outermost pixel of a glyph is only a shade of its edge.
            const QRect ink = t.Ink.adjusted(1, 1, -1, -1);
            if (ink.isEmpty()) continue;
            const QRegion clip = t.Clip.isEmpty() ? QRegion(Top->rect()) : t.Clip;
            const QRegion room = clip - t.Covered;
            // Where it could show filled over whole: the text was drawn anew (a grid's cell by its
            // draw handler).
            const bool drawn = !room.isEmpty();
            const auto same = std::find_if(words.begin(), words.end(), [&](const TShown &w) {
                return w.T->Word == t.Word && w.T->Ink == t.Ink;
            });
            if (same == words.end()) {
                words.append({&t, room, drawn});
            } else {
                same->Room += room;
                same->Drawn = same->Drawn || drawn;
            }
        }
        for (const TShown &w : words) {
            if (!w.Drawn) continue;
            const TDrawnText &t = *w.T;
            const QString what =
                QStringLiteral("text %1 of %2: %3").arg(Quoted(t.Text), Describe(W), Quoted(t.Word));
            const QRect ink = t.Ink.adjusted(1, 1, -1, -1);
            const QRect cut = (QRegion(ink) - (w.Room & shown) - scrolled).boundingRect();
            if (!cut.isEmpty()) {
                Faults.append(QStringLiteral("%1 is cut (%2 x %3 px of its ink)")
                                  .arg(what)
                                  .arg(cut.width())
                                  .arg(cut.height()));
                continue;
            }
            // Only what shows of it can lie under another control.
            if (const QWidget *over = Over(W, QRegion(ink) & w.Room & shown)) {
                Faults.append(QStringLiteral("%1 lies under %2").arg(what, Describe(over)));
                continue;
            }
            const QColor back = Behind(Picture, t.Ink.adjusted(-2, -2, 2, 2));
            const double c = Contrast(t.Color, back);
            if (c < MinContrast)
                Faults.append(QStringLiteral("%1 is %2 on %3 (contrast %4, at least %5)")
                                  .arg(what, t.Color.name(), back.name())
                                  .arg(c, 0, 'f', 2)
                                  .arg(MinContrast, 0, 'f', 2));
        }
    }

    // A control stacked above W, or above a control that holds W, that covers some of Ink.
    const QWidget *Over(const QWidget *W, const QRegion &Ink) const {
        for (const QWidget *a = W; a && a != Top; a = a->parentWidget()) {
            const QWidget *p = a->parentWidget();
            if (!p) break;
            const QList<QWidget *> kids = ShownChildren(p, Top);
            for (qsizetype i = kids.indexOf(const_cast<QWidget *>(a)) + 1; i > 0 && i < kids.size(); ++i)
                if (!Hides(kids[i], a) && Covers(kids[i], Top).intersects(Ink)) return kids[i];
        }
        return nullptr;
    }

    QWidget *Top;
    const TLayoutRules &Rules;
    QImage Picture;
    double MinContrast = 1;
};

// The label a tool tip shows in, while one shows.
QLabel *ShownTip() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) return qobject_cast<QLabel *>(w);
    return nullptr;
}

} // namespace

QStringList LayoutFaults(QWidget *Top, const TLayoutRules &Rules) {
    TWalk walk(Top, Rules);
    walk.Run(Top);
    walk.Faults.removeDuplicates();
    return walk.Faults;
}

QStringList ToolTipFaults(QWidget *Top) {
    QStringList faults;
    QList<QWidget *> all{Top};
    all += Top->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!Shows(w, Top) || w->toolTip().isEmpty()) continue;
        QToolTip::showText(w->mapToGlobal(w->rect().center()), w->toolTip(), w, QRect(), 60000);
        QLabel *tip = ShownTip();
        if (!tip) {
            faults.append(QStringLiteral("the tool tip of %1 does not show").arg(Describe(w)));
            continue;
        }
        // Painting it lays its text out at the width it shows in.
        tip->grab();
        // A plain text tip breaks its lines at its line feeds alone; a rich one shows a document.
        if (const QTextDocument *doc = tip->findChild<QTextDocument *>()) {
            int asked = 0, shown = 0;
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
                asked += 1 + int(b.text().count(QChar::LineSeparator));
                shown += b.layout() ? b.layout()->lineCount() : 1;
            }
            if (shown > asked)
                faults.append(QStringLiteral("the tool tip of %1 shows %2 lines for its %3")
                                  .arg(Describe(w))
                                  .arg(shown)
                                  .arg(asked));
        }
        // A fresh tip for the next one: this one would keep its control and timers.
        QToolTip::hideText();
        delete tip;
    }
    return faults;
}

QStringList PageFaults(const QString &Where, QWidget *Top, const TLayoutRules &Rules) {
    QStringList r = LayoutFaults(Top, Rules) + ToolTipFaults(Top);
    for (QString &f : r)
        f = Where + QStringLiteral(": ") + f;
    return r;
}
