/*
 * Feeds the debug speed panel from the flight model. Start finds the broom and its rigidbody,
 * hides the canvas and takes a first step; Update then runs Step, hidden or not, and L toggles the
 * panel in debug builds. Step passes its values through Show, which skips texts that have not
 * changed.
 */
#include "race/hud/PlayerStatusUIManager.h"

#include <bit>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "flight/move/MagicBroomMove.h"

ENGINE_REGISTER_COMPONENT(PlayerStatusUIManager)

void PlayerStatusUIManager::Fields(engine::Archive& ar) {
  ar("speed_kmh", speed_kmh);
  ar("speed_Magnitude", speed_Magnitude);
  ar("RunPrmt", RunPrmt);
  ar("CourseOutPrmt", CourseOutPrmt);
  ar("DecelerationRateByCourceOut", DecelerationRateByCourceOut);
}

namespace {
// Comparing bits lets a NaN equal itself, where == on floats would have the text rewritten every
// frame.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
}  // namespace

template <class Text>
void PlayerStatusUIManager::Show(const engine::Ref<engine::TextMesh>& t, Shown& shown, uint32_t value, Text&& text) {
  engine::TextMesh* mesh = t.get();
  // The mesh is compared too: shown.mesh starts as null, so a first value of 0 is still written,
  // and so is a text whose mesh was replaced.
  if (!mesh || (mesh == shown.mesh && value == shown.bits)) return;
  mesh->SetText(text());
  shown = {mesh, value};
}

void PlayerStatusUIManager::Start() {
  magicBroomMove = engine::FindObjectOfType<MagicBroomMove>();
  if (magicBroomMove) {
    playerTransform = magicBroomMove->rb ? magicBroomMove->rb
                                         : engine::Ref<engine::Rigidbody>(magicBroomMove->GetComponent<engine::Rigidbody>());
  } else {
    engine::Debug::LogWarning("PlayerStatusUIManager: no MagicBroomMove; the speed panel stays empty");
  }
  if (transform()->childCount() > 0) childCanvas = transform()->GetChild(0)->gameObject();
  SetUIActive(false);
  if (engine::Application::IsDebugBuild()) debugKey_ = engine::Keyboard::Claim(engine::KeyCode::L);
  Step();
}

void PlayerStatusUIManager::Update() {
  Step();
  // Developers bring the hidden panel up (and put it away) while flying.
  if (engine::Application::IsDebugBuild() && engine::Keyboard::GetKeyDown(engine::KeyCode::L)) SetUIActive(!isUIActive);
}

void PlayerStatusUIManager::SetUIActive(bool active) {
  isUIActive = active;
  // Switches the child canvas and not this object, so Update can still see the key that brings the
  // panel back.
  if (childCanvas) childCanvas->SetActive(active);
}

void PlayerStatusUIManager::Step() {
  if (!magicBroomMove) return;
  const float kmh = magicBroomMove->speedPerHour;
  playerMagnitude = playerTransform ? playerTransform->velocity.magnitude() : 0.0f;
  Show(speed_kmh, shownKmh_, Bits(kmh), [&] { return engine::ToText(kmh) + "km/h"; });
  Show(speed_Magnitude, shownMagnitude_, Bits(playerMagnitude), [&] { return engine::ToText(playerMagnitude); });
  if (magicBroomMove->isDash) {
    runMode = Run::Dash;
  } else {
    if (kmh > preSpeed) runMode = Run::Accelerating;
    else if (kmh < preSpeed) runMode = Run::SlowDown;
    // Uses the rigidbody's speed, not kmh. With a maxSpeed of 50, a speed of 47.6 leaves 2.4 and
    // counts as MaxSpeed, while 47.5 leaves exactly 2.5 and does not.
    if (magicBroomMove->maxSpeed - playerMagnitude < kMaxSpeedMargin) runMode = Run::MaxSpeed;
  }
  Show(RunPrmt, shownRun_, static_cast<uint32_t>(runMode), [&] { return engine::EnumName(runMode); });
  Show(CourseOutPrmt, shownCourse_, static_cast<uint32_t>(courseMode), [&] { return engine::EnumName(courseMode); });
  const float deceleration = magicBroomMove->decelerationRateByCourceOut;
  Show(DecelerationRateByCourceOut, shownDeceleration_, Bits(deceleration), [&] { return engine::ToText(deceleration); });
  // Stored last, since the comparison above needs the speed of the step before.
  preSpeed = kmh;
}
