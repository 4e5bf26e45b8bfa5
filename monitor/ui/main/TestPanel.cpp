// The debug mode's test panel: its form, the checksum that follows the route and data, the send
// and the answer's text.
#include "TestPanel.h"

#include "MainCore.h"
#include "MainDebug.h"

#include "controls/FormBuild.h"

using namespace FormBuild;

// Both the route and data edits call EditRouteChange, so the checksum is recomputed after each
// change to either of them. The checksum edit has no handler, so a typed checksum lasts until the
// route or data changes again.
TTestPanel::TTestPanel(QWidget *Parent, TMonitorCore &core) : TGroupBox(Parent), Core(core) {
    SetName(QStringLiteral("PanelTest"));
    SetBounds(0, 408, 723, 92);
    SetAlign(alBottom);
    SetCaption(QStringLiteral("Параметры"));
    SetVisible(false);
    LabTestCap = Lab(this, "LabTestCap", 8, 22, QStringLiteral("Маршрут, данные, КС:"));
    EditRoute = Make<TEdit>(this, "EditRoute", 164, 18, 110, 22);
    EditRoute->SetText(QStringLiteral("000F"));
    EditRoute->OnChange = Bind(this, &TTestPanel::EditRouteChange);
    EditData = Make<TEdit>(this, "EditData", 274, 18, 260, 22);
    EditData->OnChange = Bind(this, &TTestPanel::EditRouteChange);
    EditCS = Make<TEdit>(this, "EditCS", 538, 18, 40, 22);
    EditCS->SetMaxLength(4);
    EditCS->SetText(QStringLiteral("F0"));
    ButSend = Make<TButton>(this, "ButSend", 584, 17, 90, 24);
    ButSend->SetCaption(QStringLiteral("test send"));
    ButSend->OnClick = Bind(this, &TTestPanel::ButSendClick);
    LabAns = Lab(this, "LabAns", 8, 52, QStringLiteral("Ответ:"));
    LabAnsText = new TLazyCaption(LabAns);
}

void TTestPanel::SetLabAns(const QString &Text) {
    LabAnsText->SetText(Text);
}

void TTestPanel::SetRoute(const QString &Route) {
    EditRoute->SetText(Route);
}

void TTestPanel::EditRouteChange(QObject *) {
    // The text from TestChecksumText overwrites whatever was typed into the checksum edit.
    EditCS->SetText(TestChecksumText(EditRoute->Text(), EditData->Text()));
}

void TTestPanel::ButSendClick(QObject *) {
    // The three texts go out as they stand, the checksum included as typed.
    Core.SendPacket(TestDatagram(EditRoute->Text(), EditData->Text(), EditCS->Text()));
}
