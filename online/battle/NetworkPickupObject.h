#pragma once
// An item box at a pop point: touching it takes it; its owner removes it and asks the master
// for a new one there 10 to 15 s later.
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/net/NetworkView.h"

class MultiBattleSceneManager;

class NetworkPickupObject : public engine::Component, public engine::NetworkCallReceiver {
 public:
#define NETWORK_PICKUP_TYPE_MEMBERS(X) X(ItemBox, 0)
  ENGINE_ENUM_IN_CLASS(PickupType, int, NETWORK_PICKUP_TYPE_MEMBERS)
  static constexpr const char* kComponent = "NetworkPickupObject";
  static constexpr float kDestroyDelay = 0.3f;
  static constexpr float kPopDelayMin = 10.0f;
  static constexpr float kPopDelayMax = 15.0f;

  PickupType pickupType = PickupType::ItemBox;
  bool setOwner = false;
  int positionID = -1;

  void Fields(engine::Archive& ar) override;
  void SetOwner(int ownerId);
  void HideObject(int ownerId);
  bool OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) override;

 private:
  int PositionFromPlace() const;
};
