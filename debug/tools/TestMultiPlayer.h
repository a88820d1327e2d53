#pragma once
// The networked player of the network test scene. Its owner moves it sideways and up or down
// with the development keyboard's axes (debug builds); every copy shows the owner's nickname.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class TextMesh;
class Transform;
class NetworkView;
}  // namespace engine
class TestMultiPlayerName;

class TestMultiPlayer : public engine::Component {
 public:
  float MoveSpeed = 6.0f;
  engine::Ref<engine::TextMesh> TMName;
  engine::Ref<TestMultiPlayerName> mMultiPlayerName;
  engine::Transform* tf = nullptr;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;
  void SetName(const std::string& text);

 private:
  engine::Ref<engine::NetworkView> view_;
};
