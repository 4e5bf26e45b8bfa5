/*
 * Draws a tool button with a cut-up glyph strip and a group down state. UpdateLook turns the glyph
 * strip into one icon with per-state pixmaps and picks the tool-button style from the icon, the
 * caption and Layout; each glyph, caption or layout setter calls it again. Grouped buttons are
 * checkable: SetDown and the click handler nextCheckState enforce AllowAllUp and release
 * same-group siblings under the same parent. paintEvent condenses the caption font through
 * FittingFont to fit the space left beside the glyph.
 */
#include "SpeedButton.h"

#include "Panels.h"

#include <QFontMetrics>
#include <QIcon>
#include <QStyleOptionToolButton>
#include <QStylePainter>

QFont FittingFont(const QFont &Font, const QString &Text, int Room) {
    const int wide = QFontMetrics(Font).horizontalAdvance(Text);
    // Text that already fits, or that has no width, keeps the font unchanged.
    if (wide <= Room || wide <= 0) return Font;
    QFont f = Font;
    // The loop starts at the proportional estimate and then narrows one percent at a time. For
    // example, 120 px of text in 90 px of room starts at 75. A room of 0 or less starts at 50. At
    // 50 the font is returned even if the text still does not fit.
    for (int stretch = qMax(50, 100 * qMax(0, Room) / wide); stretch >= 50; --stretch) {
        f.setStretch(stretch);
        if (QFontMetrics(f).horizontalAdvance(Text) <= Room) break;
    }
    return f;
}

TSpeedButton::TSpeedButton(QWidget *parent) : TControlT<QToolButton>(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(23, 22);
    // A mouse click reaches the control's Click through this signal.
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
    UpdateLook();
    Created();
}

void TSpeedButton::SetCaption(const QString &V) {
    setText(V);
    UpdateLook();
    ApplyName();
}

void TSpeedButton::SetGroupIndex(int V) {
    FGroupIndex = qMax(0, V);
    // A group of 0, which includes clamped negatives, pops the button up and makes it
    // non-checkable.
    if (FGroupIndex == 0) setChecked(false);
    setCheckable(FGroupIndex > 0);
}

void TSpeedButton::SetDown(bool V) {
    if (FGroupIndex == 0 || V == isChecked()) return;
    // Nothing happens for an ungrouped button or an unchanged state, and going up is refused
    // without AllowAllUp.
    if (!V && !FAllowAllUp) return;
    setChecked(V);
    if (!V || !parentWidget()) return;
    for (QObject *o : parentWidget()->children()) {
        auto *b = qobject_cast<TSpeedButton *>(o);
        // Siblings are popped up with setChecked directly, so the AllowAllUp rule does not block
        // them.
        if (b && b != this && b->FGroupIndex == FGroupIndex) b->setChecked(false);
    }
}

// Replaces QAbstractButton's plain toggle on a click.
void TSpeedButton::nextCheckState() {
    // The operator's click: a down button of a group goes up only where all may be up.
    if (isChecked()) {
        if (FAllowAllUp) setChecked(false);
    } else {
        SetDown(true);
    }
}

void TSpeedButton::SetGlyph(const QPixmap &V) {
    FGlyph = V;
    UpdateLook();
}

void TSpeedButton::SetNumGlyphs(int V) {
    FNumGlyphs = qBound(1, V, 4);
    UpdateLook();
}

void TSpeedButton::SetLayout(TButtonLayout V) {
    FLayout = V;
    UpdateLook();
}

void TSpeedButton::UpdateLook() {
    QIcon icon;
    if (!FGlyph.isNull()) {
        // The strip is split into NumGlyphs equal parts. For example, a 64x16 strip with 4 glyphs
        // gives 16-pixel parts at x = 0, 16, 32 and 48.
        const int w = FGlyph.width() / FNumGlyphs;
        auto part = [&](int i) { return WithCornerTransparency(FGlyph.copy(i * w, 0, w, FGlyph.height())); };
        icon.addPixmap(part(0), QIcon::Normal, QIcon::Off);
        if (FNumGlyphs >= 2) icon.addPixmap(part(1), QIcon::Disabled, QIcon::Off);
        if (FNumGlyphs >= 3) icon.addPixmap(part(2), QIcon::Active, QIcon::Off);
        // The down (On) state uses the fourth image, or the up image when there are fewer than
        // four.
        icon.addPixmap(part(FNumGlyphs >= 4 ? 3 : 0), QIcon::Normal, QIcon::On);
        setIconSize(QSize(w, FGlyph.height()));
    }
    setIcon(icon);
    const bool hasText = !text().isEmpty();
    if (icon.isNull())
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    else if (!hasText)
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    else
        setToolButtonStyle(FLayout == blGlyphTop || FLayout == blGlyphBottom ? Qt::ToolButtonTextUnderIcon
                                                                             : Qt::ToolButtonTextBesideIcon);
    // The glyph is put on the right by reversing the layout direction.
    setLayoutDirection(FLayout == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void TSpeedButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    if (!opt.text.isEmpty() && opt.toolButtonStyle != Qt::ToolButtonIconOnly) {
        // The caption's room: the button inside its frame with a pixel or two of air, less the
        // glyph beside it.
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this) + 2;
        // The space is the button's width less the frame plus 2 on each side. For example, a
        // 75-pixel button with frame 1 leaves 75 - 2*3 = 69 before the glyph is taken off.
        int room = style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, this).width() -
                   2 * frame;
        if (opt.toolButtonStyle == Qt::ToolButtonTextBesideIcon && !opt.icon.isNull())
            room -= opt.iconSize.width() + 4;
        opt.font = FittingFont(opt.font, opt.text, room);
    }
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
}
