// The device page: its values collected for the request builder and written back afterwards, the
// SNMP switch and the page change.
#include "main.h"

TDevPageValues TFmain::CollectDevPage() const {
    TDevPageValues v;
    v.IdIndex = cbID->ItemIndex();
    v.Name = EditName->Text();
    v.MAC = EditMAC->Text();
    v.VLAN = EditVLAN->Text();
    v.IP = EditIP->Text();
    v.Mask = EditMask->Text();
    v.GW = EditGW->Text();
    v.SnmpShown = PanSNMP->Visible();
    v.SnmpEnabled = chSNMPen->Checked();
    v.SnmpIP = EditSnmpIP->Text();
    v.SnmpComm = EditSnmpComm->Text();
    return v;
}

void TFmain::WriteDevPage(const TDevPageValues &V) {
    EditName->SetText(V.Name);
    EditIP->SetText(V.IP);
    EditSnmpIP->SetText(V.SnmpIP);
}

void TFmain::chSNMPenClick(QObject *) {
    PanSnmp2->SetVisible(chSNMPen->Checked());
}

void TFmain::TabsBlockChange(QObject *) {
    Core.SetDevPage(TabsBlock->ActivePage() == TabETH ? TDevPage::TabETH : TDevPage::TabAttr);
    BoardPageChanged(TabsBlock);
}
