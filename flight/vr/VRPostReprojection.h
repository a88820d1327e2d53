#pragma once
// The console headset's reprojection busy indicator. No behaviour on these builds.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Korvex::PSVR {

class VRPostReprojection : public engine::Component {
 public:
  engine::Ref<engine::GameObject> busySpinner;
  void Fields(engine::Archive& ar) override { ar("busySpinner", busySpinner); }
};

}  // namespace Korvex::PSVR
