// The debug mode's test panel: a datagram typed as its route, data and checksum, sent as it
// stands, and the text of the newest answer.
#pragma once

#include "controls/LazyCaption.h"
#include "controls/TextControls.h"

class TMonitorCore;

// What the frame asks of the test panel.
class ITestPanelView {
public:
    virtual ~ITestPanelView() = default;
    virtual void SetLabAns(const QString &Text) = 0;
    // The route of the device just selected.
    virtual void SetRoute(const QString &Route) = 0;
};

// The panel is its group box ("PanelTest") itself.
class TTestPanel : public TGroupBox, public ITestPanelView {
    Q_OBJECT
public:
    TTestPanel(QWidget *Parent, TMonitorCore &Core);

    void SetLabAns(const QString &Text) override;
    void SetRoute(const QString &Route) override;

    void EditRouteChange(QObject *Sender);
    void ButSendClick(QObject *Sender);

    TLabel *LabTestCap = nullptr;
    TEdit *EditRoute = nullptr;
    TEdit *EditData = nullptr;
    TEdit *EditCS = nullptr;
    TButton *ButSend = nullptr;
    TLabel *LabAns = nullptr;
    // Every answer's text goes to LabAns through this, which shows the newest once a screen update.
    TLazyCaption *LabAnsText = nullptr;

private:
    TMonitorCore &Core;
};
