// The amplifier panel's values for a write, as the window collects them from its check boxes.
#pragma once

struct TAPValues {
    bool Two = false;   // ChAP2: two amplifiers in the unit
    bool MaskA1 = true; // ChMaskAP1 ticked: alarm A1 reported
    bool MaskA3 = true; // ChMaskAP3
    bool MaskA4 = true; // ChMaskAP4
};
