#pragma once
// Records its object's last rotations while the map is grabbed.
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

class SelectMapSceneManager;

class MovementMemoryService : public engine::Component {
 public:
  std::array<engine::Quaternion, 3> rotationMemoryArray{engine::Quaternion::identity(), engine::Quaternion::identity(),
                                                        engine::Quaternion::identity()};

  void Start() override;
  void Update() override;

 private:
  engine::Ref<SelectMapSceneManager> map_;
};
