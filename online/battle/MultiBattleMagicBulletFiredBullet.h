#pragma once
// The wand bullet on its attack object: flies straight ahead from the moment it exists
// (hidden until "Init" puts it at the wand) and hides on touching a ghost.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/net/NetworkView.h"
#include "core/masterdata/MultiBattleItemStatus.h"

class MultiBattleMagicBulletFiredBullet : public engine::Component, public engine::NetworkCallReceiver {
 public:
  MultiBattleItemStatus multiBattleItemStatus{"MagicBullet"};
  float speed = 0;
  engine::Vector3 wondPosition{};
  engine::Vector3 wondForward{};
  bool isInitialized = false;
  engine::Ref<engine::GameObject> rendererObject;

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Init(engine::Vector3 wondPosition, engine::Vector3 wondForward);
  bool OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) override;
};
