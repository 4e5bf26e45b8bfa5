// The amplifier panel: its form, its controls filled from the core's picture (ShowAP) and the
// values of a write.
#include "APPanel.h"

#include "controls/FormBuild.h"

#include <QFontDatabase>

using namespace FormBuild;

// The box and its parameter panel start hidden; ShowAPPanel decides what shows.
TAPPanel::TAPPanel(QWidget *Parent) : TGroupBox(Parent) {
    SetName(QStringLiteral("PanelAP"));
    SetBounds(0, 0, 723, 400);
    SetCaption(QStringLiteral("GL-46"));
    SetVisible(false);
    PanelAPpar = Make<TPanel>(this, "PanelAPpar", 8, 20, 460, 300);
    PanelAPpar->SetBevelOuter(bvNone);
    PanelAPpar->SetVisible(false);
    LabAPver = Lab(PanelAPpar, "LabAPver", 4, 4, QStringLiteral("Версия ПО:"));
    // The version label takes the system's fixed-pitch font at 13 pixels, so the lines of its text
    // line up in columns.
    TFont mono{QFontDatabase::systemFont(QFontDatabase::FixedFont), Qt::black};
    mono.Face.setPixelSize(13);
    LabAPver->SetFont(mono);
    ChAP2 = Make<TCheckBox>(PanelAPpar, "ChAP2", 4, 150, 250, 20);
    ChAP2->SetCaption(QStringLiteral("Два усилителя в блоке"));
    PanlAPmask = Make<TGroupBox>(PanelAPpar, "PanlAPmask", 4, 178, 300, 96);
    PanlAPmask->SetCaption(QStringLiteral("Маски аварий"));
    ChMaskAP1 = Make<TCheckBox>(PanlAPmask, "ChMaskAP1", 10, 20, 280, 20);
    ChMaskAP1->SetCaption(QStringLiteral("Обрыв линии (A1)"));
    ChMaskAP3 = Make<TCheckBox>(PanlAPmask, "ChMaskAP3", 10, 44, 280, 20);
    ChMaskAP3->SetCaption(QStringLiteral("Нет сигнала на входе GL (A3)"));
    ChMaskAP4 = Make<TCheckBox>(PanlAPmask, "ChMaskAP4", 10, 68, 280, 20);
    ChMaskAP4->SetCaption(QStringLiteral("Высокая температура (A4)"));
}

void TAPPanel::ShowAPPanel(const TAPPanelView &V) {
    PanelAPpar->SetVisible(V.ParamsShown);
    // Carriage returns break the label's lines.
    QString text = V.Text;
    LabAPver->SetCaption(text.replace(u'\r', u'\n'));
    ChAP2->SetChecked(V.Two);
    PanlAPmask->SetVisible(V.MaskShown);
    ChMaskAP1->SetChecked(V.MaskA1);
    ChMaskAP3->SetChecked(V.MaskA3);
    ChMaskAP4->SetChecked(V.MaskA4);
}

// Aggregate initialization follows TAPValues's member order: the two-amplifier box first, then
// masks A1, A3 and A4.
TAPValues TAPPanel::CollectAPValues() const {
    return {ChAP2->Checked(), ChMaskAP1->Checked(), ChMaskAP3->Checked(), ChMaskAP4->Checked()};
}
