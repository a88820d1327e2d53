#pragma once
// A marker component that scenes may carry; it has no fields and does nothing.
#include "engine/Component.h"

class OriginalDebugConsoleOptions : public engine::Component {};
