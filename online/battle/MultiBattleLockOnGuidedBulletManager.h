#pragma once
// The lock-on volley's attack object: one guided bullet per target, fired once by "Init".
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/net/NetworkView.h"

class MultiBattleLockOnGuidedBullet;

class MultiBattleLockOnGuidedBulletManager : public engine::Component, public engine::NetworkCallReceiver {
 public:
  // At most this many targets travel in one "Init", whatever a row says.
  static constexpr size_t kMaxTargets = 16;
  std::vector<engine::Ref<MultiBattleLockOnGuidedBullet>> multiBattleLockOnGuidedBulletList;
  bool isInit = false;

  void Init(engine::Vector3 playerPos, const std::vector<engine::Vector3>& targetPosArray);
  bool OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) override;
};
