/*
 * Shows one partner's data on sprites, a level text and an animator. SetIcon writes the whole look
 * from an IconData, so the same object can be placed again with other data. ChangeState is
 * separate and touches only the animator and the one remembered earlier state.
 */
#include "room/map/LumethCupIconObject.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

namespace {
// An index outside the set gives a null sprite, so the renderer is cleared and does not keep an
// old picture.
engine::SpritePtr Entry(const std::vector<engine::SpritePtr>& set, int index) {
  return index >= 0 && index < static_cast<int>(set.size()) ? set[static_cast<size_t>(index)] : nullptr;
}
void Show(engine::SpriteRenderer* r, engine::SpritePtr sprite) {
  if (r) r->sprite = std::move(sprite);
}
}  // namespace

void LumethCupIconObject::RebuildLevelText() {
  if (auto* t = TextMeshLevel.get()) {
    t->SetAlignment(engine::TextAlignment::Right);
    t->ForceMeshUpdate();
  }
}

void LumethCupIconObject::SetIcon(bool unlocked, bool enable, const IconData& data) {
  gameObject()->SetActive(enable);
  transform()->SetLocalPosition(data.pos);
  transform()->SetLocalRotation(engine::Quaternion::Euler(data.angle));
  transform()->SetLocalScale(data.scale);
  // Partner ids start at 1 and the pictures at 0, so partner 1 uses entry 0.
  Show(SpChara.get(), Entry(SpCharacterIcon, data.partnerId - 1));
  if (data.isMaxLevel) {
    Show(SpLevel.get(), Entry(SpLevelBg, 1));
    if (auto* t = TextMeshLevel.get()) t->gameObject()->SetActive(false);
  } else {
    Show(SpLevel.get(), Entry(SpLevelBg, 0));
    if (auto* t = TextMeshLevel.get()) {
      // Switched on again because an earlier call with max level may have hidden the number.
      t->gameObject()->SetActive(true);
      t->SetText(std::to_string(data.level));
    }
  }
  // Both flags are tested first: max level and joined give 3, max level alone 1, joined alone 2,
  // neither 0.
  const int bg = data.isMaxLevel && data.hasMod ? 3 : data.isMaxLevel ? 1 : data.hasMod ? 2 : 0;
  Show(SpBg.get(), Entry(SpStatusBg, bg));
  Show(SpModGet.get(), Entry(SpStatusMod, data.hasMod ? 1 : 0));
  // Only the background object depends on unlocked; the picture and the level are set either way.
  if (auto* b = SpBg.get()) b->gameObject()->SetActive(unlocked);
}

void LumethCupIconObject::ChangeState(State state) {
  preState = currentState;
  currentState = state;
  if (auto* a = animator.get()) a->SetInteger(StateParameter, static_cast<int>(state));
}

void LumethCupIconObject::Fields(engine::Archive& ar) {
  ar("partnerId", partnerId);
  ar("animator", animator);
  ar("SpLevel", SpLevel);
  ar("SpModGet", SpModGet);
  ar("SpBg", SpBg);
  ar("SpChara", SpChara);
  ar("TextMeshLevel", TextMeshLevel);
  ar("cursor", cursor);
  ar("SpCharacterIcon", SpCharacterIcon);
  ar("SpLevelBg", SpLevelBg);
  ar("SpStatusBg", SpStatusBg);
  ar("SpStatusMod", SpStatusMod);
}

ENGINE_REGISTER_COMPONENT(LumethCupIconObject)
