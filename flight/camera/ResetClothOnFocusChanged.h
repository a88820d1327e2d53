#pragma once
// Cloth simulations jump when the application comes back from the system menu (the frames
// in between are lost), so every cloth in the loaded scenes is reset whenever the focus
// changes, either way.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Cloth.h"

class ResetClothOnFocusChanged : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Cloth>> clothes;

  void OnApplicationFocus(bool focused) override;
};
