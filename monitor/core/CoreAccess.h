// For tests, benchmarks and fuzz targets only: the core's state and device table, writable, so
// that a case can start from a state that only a long exchange with devices would reach. The
// program's own code changes the state through the core's intents.
#pragma once

#include "MainCore.h"

struct TCoreAccess {
    static TMonitorState &St(TMonitorCore &Core) { return Core.St; }
    static TDevModel &Devs(TMonitorCore &Core) { return Core.Devs; }
};
