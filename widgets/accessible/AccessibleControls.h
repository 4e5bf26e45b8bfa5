// The controls drawn by hand give what they show to assistive technology through Qt's
// accessibility interfaces, as Qt's own text box, table view and labels do: the memo as a
// read-only text, the string grid as a table of cells, the status bar as its panels' texts.
#pragma once

// Registers the interfaces with Qt's accessibility once; the controls call it when they are made.
void InstallAccessibleControls();
