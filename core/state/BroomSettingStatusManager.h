#pragma once
// The equipped broom set. (Thin for now: it initialises itself when it starts.)
#include "engine/Component.h"

class BroomSettingStatusManager : public engine::Component {};
