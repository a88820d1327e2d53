#pragma once
// The line of magic between the player's race broom and the player's partner's broom. Hidden
// after Init; during the pre-race sequence the start sphere swells (WaveStartSphere), the line
// grows to the player's broom over connectTime, the end sphere swells, and from then on the
// line follows both brooms at the end of every frame (after the player's flight step). A line model spans a distance d from its
// pivot at local scale (0.1, 0.1, 0.1 d) along its local z axis.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class SingleRacePartner;

class TandrilLineConnecter : public engine::Component {
 public:
  static constexpr const char* kTerminalName = "TandrilLineTerminal";
  static constexpr float kLineWidth = 0.1f;
  static constexpr float kSphereScale = 0.5f;
  static constexpr float kSphereTime = 1.0f;

  engine::Ref<engine::Transform> partnerTandrilLinePoint;
  engine::Ref<engine::Transform> playerTandrilLinePoint;
  engine::Ref<engine::Transform> leylineFX;
  engine::Ref<engine::Transform> lineEdgeFX_Start;
  engine::Ref<engine::Transform> lineEdgeFX_Terminal;
  std::vector<engine::Ref<engine::GameObject>> layerChangeObjects;
  float connectTime = 2;
  bool isConnect = false;

  void SetPartnerBroomObject(SingleRacePartner* partner);
  void Init(bool isMultiCameraMode);
  void WaveStartSphere();
  void ConnectLeyline();
  void WaveEndSphere();
  void SetTandrilLineLayer(int layer);
  // Start sphere on the partner's point, end sphere on the player's, the line between them.
  void FollowBrooms();

  // Starts the end-of-frame following.
  void OnEnable() override;
  void Fields(engine::Archive& ar) override;

 private:
  void TurnLineToPlayerPoint();
  engine::TweenPtr tween_;
};
