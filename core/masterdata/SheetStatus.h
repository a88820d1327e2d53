#pragma once
// How the designers' worksheets are published for the run-time refresh.
#include "engine/Enum.h"

#define SHEET_STATUS_MEMBERS(X) X(PUBLIC_RECOMMENDED, 0) X(PRIVATE, 1)
ENGINE_ENUM(SheetStatus, int, SHEET_STATUS_MEMBERS)
