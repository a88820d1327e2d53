/*
 * Stretches and aims a line model between a point on the partner's broom and one on the player's.
 * SetPartnerBroomObject and Init supply the two ends; WaveStartSphere then starts a chain in which
 * each tween's completion begins the next stage, through ConnectLeyline to WaveEndSphere. The
 * stages share tween_, so a new one kills the one before. isConnect is the gate for FollowBrooms:
 * the end-of-frame routine runs from OnEnable, but changes nothing until the line has finished
 * growing.
 */
#include "race/racers/TandrilLineConnecter.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "race/racers/RaceBroomChanger.h"
#include "race/racers/SingleRacePartner.h"

ENGINE_REGISTER_COMPONENT(TandrilLineConnecter)

using engine::Vector3;

namespace {
constexpr Vector3 kSphereFull{TandrilLineConnecter::kSphereScale, TandrilLineConnecter::kSphereScale,
                              TandrilLineConnecter::kSphereScale};
}

// The point belongs to the broom the partner holds at this moment. SingleRacePartner::Init makes a
// new broom, so call this again after it. A null partner clears the end, and ConnectLeyline then
// refuses to draw.
void TandrilLineConnecter::SetPartnerBroomObject(SingleRacePartner* partner) {
  partnerTandrilLinePoint = partner ? partner->GetBroomTandrilTerminalPosition() : nullptr;
  if (!partnerTandrilLinePoint)
    engine::Debug::LogWarning("TandrilLineConnecter: the partner's broom has no \"TandrilLineTerminal\"");
}

void TandrilLineConnecter::Init(bool isMultiCameraMode) {
  if (lineEdgeFX_Start) lineEdgeFX_Start->SetLocalScale({});
  if (lineEdgeFX_Terminal) lineEdgeFX_Terminal->SetLocalScale({});
  // Only the length is zeroed; the width is already final, so ConnectLeyline has just z to grow.
  if (leylineFX) leylineFX->SetLocalScale({kLineWidth, kLineWidth, 0});
  playerTandrilLinePoint = nullptr;
  if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) {
    engine::Transform* raceBroom = player->transform()->Find(RaceBroomChanger::kObjectName);
    RaceBroomChanger* changer = raceBroom ? raceBroom->gameObject()->GetComponent<RaceBroomChanger>() : nullptr;
    // The player's end comes from the broom instance the changer holds now, so that broom must
    // exist before Init is called.
    if (changer && changer->playerInstanceBroom) playerTandrilLinePoint = changer->playerInstanceBroom->transform()->Find(kTerminalName);
  }
  if (!playerTandrilLinePoint)
    engine::Debug::LogWarning("TandrilLineConnecter: the player's race broom has no \"TandrilLineTerminal\"");
  SetTandrilLineLayer(isMultiCameraMode ? 5 : 0);
  isConnect = false;
}

void TandrilLineConnecter::SetTandrilLineLayer(int layer) {
  for (auto& go : layerChangeObjects)
    if (go) go->SetLayer(layer);
}

void TandrilLineConnecter::WaveStartSphere() {
  // With no sphere to swell there is no tween whose completion could go on to the line, so the
  // next stage is called directly.
  if (!lineEdgeFX_Start) {
    ConnectLeyline();
    return;
  }
  // The tween's callbacks hold their own Ref and test it at each use, so a sphere destroyed midway
  // is skipped.
  engine::Ref<engine::Transform> sphere = lineEdgeFX_Start;
  if (tween_) tween_->Kill();
  tween_ = engine::Tweens::To([sphere] { return sphere ? sphere->localScale() : Vector3{}; },
                              [sphere](Vector3 s) {
                                if (sphere) sphere->SetLocalScale(s);
                              },
                              kSphereFull, kSphereTime);
  tween_->SetLink(this);
  tween_->OnComplete([this] { ConnectLeyline(); });
}

void TandrilLineConnecter::TurnLineToPlayerPoint() {
  if (leylineFX && playerTandrilLinePoint) leylineFX->LookAt(playerTandrilLinePoint->position());
}

void TandrilLineConnecter::ConnectLeyline() {
  // Leaving here keeps isConnect false, so the end sphere does not swell and FollowBrooms stays
  // idle.
  if (!partnerTandrilLinePoint || !playerTandrilLinePoint || !leylineFX) {
    engine::Debug::LogWarning("TandrilLineConnecter: the line lacks an end; it is not drawn");
    return;
  }
  if (lineEdgeFX_Start) lineEdgeFX_Start->SetPosition(partnerTandrilLinePoint->position());
  if (lineEdgeFX_Terminal) lineEdgeFX_Terminal->SetPosition(playerTandrilLinePoint->position());
  leylineFX->SetPosition(lineEdgeFX_Start ? lineEdgeFX_Start->position() : partnerTandrilLinePoint->position());
  // The length to grow to is measured once, at the start: brooms 20 apart give a final z of 0.1 *
  // 20 = 2. The aim is renewed on each tween step, and FollowBrooms measures the length afresh
  // once the line is connected.
  const float d = Vector3::Distance(partnerTandrilLinePoint->position(), playerTandrilLinePoint->position());
  engine::Ref<engine::Transform> line = leylineFX;
  if (tween_) tween_->Kill();
  tween_ = engine::Tweens::To([line] { return line ? line->localScale().z : 0.0f; },
                              [this, line](float z) {
                                if (!line) return;
                                line->SetLocalScale({kLineWidth, kLineWidth, z});
                                TurnLineToPlayerPoint();
                              },
                              kLineWidth * d, connectTime);
  tween_->SetLink(this);
  tween_->OnComplete([this] {
    // Set before WaveEndSphere, which returns at once without an end sphere; the line follows the
    // brooms in that case too.
    isConnect = true;
    WaveEndSphere();
  });
}

void TandrilLineConnecter::WaveEndSphere() {
  if (!lineEdgeFX_Terminal) return;
  engine::Ref<engine::Transform> sphere = lineEdgeFX_Terminal;
  if (tween_) tween_->Kill();
  tween_ = engine::Tweens::To([sphere] { return sphere ? sphere->localScale() : Vector3{}; },
                              [this, sphere](Vector3 s) {
                                if (!sphere) return;
                                sphere->SetLocalScale(s);
                                TurnLineToPlayerPoint();
                                if (playerTandrilLinePoint) sphere->SetPosition(playerTandrilLinePoint->position());
                              },
                              kSphereFull, kSphereTime);
  tween_->SetLink(this);
}

void TandrilLineConnecter::FollowBrooms() {
  if (!isConnect || !partnerTandrilLinePoint || !playerTandrilLinePoint || !leylineFX) return;
  const Vector3 from = partnerTandrilLinePoint->position();
  const Vector3 to = playerTandrilLinePoint->position();
  if (lineEdgeFX_Start) lineEdgeFX_Start->SetPosition(from);
  if (lineEdgeFX_Terminal) lineEdgeFX_Terminal->SetPosition(to);
  // Position comes before LookAt, because the aim is taken from where the line stands. The z scale
  // then makes it reach: ends 30 apart give z = 3.
  leylineFX->SetPosition(from);
  leylineFX->LookAt(to);
  leylineFX->SetLocalScale({kLineWidth, kLineWidth, kLineWidth * Vector3::Distance(from, to)});
}

namespace {
engine::Task<> EachEndOfFrame(TandrilLineConnecter* self) {
  for (;;) {
    // Waiting comes first in the loop, so even the first follow happens at the end of a frame and
    // not inside OnEnable.
    co_await engine::EndOfFrame{};
    self->FollowBrooms();
  }
}
}  // namespace

// The player's broom moves at the end of the frame, so the line follows after it.
void TandrilLineConnecter::OnEnable() { StartRoutine(EachEndOfFrame(this)); }

// The two broom points are left out because they are looked up at run time by
// SetPartnerBroomObject and Init.
void TandrilLineConnecter::Fields(engine::Archive& ar) {
  ar("leylineFX", leylineFX);
  ar("lineEdgeFX_Start", lineEdgeFX_Start);
  ar("lineEdgeFX_Terminal", lineEdgeFX_Terminal);
  ar("layerChangeObjects", layerChangeObjects);
  ar("connectTime", connectTime);
}
