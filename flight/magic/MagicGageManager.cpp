/*
 * Keeps one point total that the frame step refills and caps, shows on the slider and adjusts for
 * the newest ley ring. The cast checks take points from the same total between frame steps, so a
 * successful check is already the payment. Without a ring manager in the scene the gauge refills
 * at the ghost-hunt rate instead.
 */
#include "flight/magic/MagicGageManager.h"

#include <string>

#include "core/masterdata/MasterData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(MagicGageManager)

using namespace engine;

void MagicGageManager::Fields(Archive& ar) {
  ar("magicPoint", magicPoint);
  ar("MAX_MAGIC_POINT", MAX_MAGIC_POINT);
  ar("magicIncreaseRatio", magicIncreaseRatio);
  ar("GHOSTHUNT_MAGIC_INCREASE_RATIO", GHOSTHUNT_MAGIC_INCREASE_RATIO);
  ar("LEYRING_MAGIC_INCREASE_POINT", LEYRING_MAGIC_INCREASE_POINT);
  ar("MISSED_LEYRING_PENALTY_MAGIC_POINT", MISSED_LEYRING_PENALTY_MAGIC_POINT);
  ar("dashInfo", dashInfoID);
  ar("UltimateInfo", UltimateInfoID);
  ar("bulletInfo", bulletInfoID);
  ar("mpSlider", mpSlider);
}

void MagicGageManager::ResolveRows() {
  if (rowsResolved_) return;
  // Set before the lookups, so a missing row is reported once and not searched for again. The cast
  // checks call this too, so they also work before Start has run.
  rowsResolved_ = true;
  const MasterData& md = MasterData::Instance();
  auto resolve = [&](int id, const char* what) {
    const BuffStatus* row = md.FindBuff(id);
    if (!row) Debug::LogError(std::string("MagicGageManager: no Buff row ") + std::to_string(id) + " for " + what);
    return row;
  };
  dashInfo = resolve(dashInfoID, "dashInfo");
  UltimateInfo = resolve(UltimateInfoID, "UltimateInfo");
  bulletInfo = resolve(bulletInfoID, "bulletInfo");
}

void MagicGageManager::Start() {
  ResolveRows();
  leyRingManager = FindInterface<LeyRingResults>();
  voiceUIManager = FindInterface<MagicGageNotice>();
  if (mpSlider) {
    mpSlider->maxValue = MAX_MAGIC_POINT;
    mpSlider->SetValue(magicPoint);
  }
  lastThroughLeyRingNo = -1;
  // With the default values an empty gauge then fills in 120 / 6 = 20 s, against 60 s at the
  // normal rate.
  if (!leyRingManager) magicIncreaseRatio = GHOSTHUNT_MAGIC_INCREASE_RATIO;
  if (mpSlider)
    if (Transform* parent = mpSlider->transform()->parent()) parent->gameObject()->SetActive(false);
}

void MagicGageManager::Update() {
  const float dt = Time::deltaTime();
  if (magicPoint < MAX_MAGIC_POINT) {
    magicPoint += dt * magicIncreaseRatio;
    specialNoticeTimer = 0.0f;
  } else {
    magicPoint = MAX_MAGIC_POINT;
    // Zero means an announcement is due: the timer is reset to it on each frame below full and
    // again once 20 s have passed.
    if (specialNoticeTimer == 0.0f && voiceUIManager) voiceUIManager->NoticeMagicGageFull(kNoticeCharacter);
    specialNoticeTimer += dt;
    if (specialNoticeTimer > kNoticeInterval) specialNoticeTimer = 0.0f;
  }
  if (mpSlider) mpSlider->SetValue(magicPoint);
  if (leyRingManager) {
    const std::vector<int>& rings = leyRingManager->goThroughLeyRingList();
    if (!rings.empty() && static_cast<int>(rings.size()) != lastThroughLeyRingNo) {
      // Only the newest ring counts, however many were added since the last frame.
      if (rings.back() == LeyRingResults::kMissed) magicPoint += MISSED_LEYRING_PENALTY_MAGIC_POINT;
      else if (rings.back() == LeyRingResults::kPassed) magicPoint += LEYRING_MAGIC_INCREASE_POINT;
      // Stores the list's length, so the same ring is not counted again next frame. A pass at 118
      // gives 123 until the next frame step brings it back to 120.
      lastThroughLeyRingNo = static_cast<int>(rings.size());
    }
  }
}

bool MagicGageManager::Pay(const BuffStatus* row, int id) {
  if (!row) return false;
  // A gauge that holds exactly the cost can pay: 30 points at cost 30 leave 0.
  if (magicPoint < row->magicCost) return false;
  magicPoint -= row->magicCost;
  return true;
}

bool MagicGageManager::castBulletCheck() {
  ResolveRows();
  return Pay(bulletInfo, bulletInfoID);
}
bool MagicGageManager::castDashCheck() {
  ResolveRows();
  return Pay(dashInfo, dashInfoID);
}
bool MagicGageManager::castUltimateCheck() {
  ResolveRows();
  return Pay(UltimateInfo, UltimateInfoID);
}
