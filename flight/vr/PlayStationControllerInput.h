#pragma once
// The console headset's input component. The console input is not part of these builds.
#include "engine/Component.h"

namespace Korvex::PSVR {

class PlayStationControllerInput : public engine::Component {};

}  // namespace Korvex::PSVR
