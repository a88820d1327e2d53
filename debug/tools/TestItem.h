#pragma once
// A development scene's placeholder for trying item objects: it does nothing by itself.
#include "engine/Component.h"

class TestItem : public engine::Component {};
