#include "LogViewer.h"

#include <gtest/gtest.h>
