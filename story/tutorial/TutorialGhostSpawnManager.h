#pragma once
// Marks where the practice ghost stands; it has no behaviour of its own.
#include "engine/Component.h"

class TutorialGhostSpawnManager : public engine::Component {};
