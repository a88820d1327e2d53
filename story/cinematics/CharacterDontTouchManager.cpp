/*
 * GetCharacterPosition collects the characters' transforms and sets isInit, without which Update
 * does nothing. Each frame Update tests the head's height first, then its distance to each active
 * character. Either test fades the screen out, and isFadeOut remembers this so that the fade back
 * in starts once, when both are clear.
 */
#include "story/cinematics/CharacterDontTouchManager.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "story/cinematics/TalkCharacters.h"
#include "story/talk/TalkManager.h"

namespace {
// The size is fixed by kHeads: an extra tag would not compile, and a missing one would leave a
// null pointer.
const char* const kHeadTags[CharacterDontTouchManager::kHeads] = {
    "CharacterModel/Mirt",   "CharacterModel/Pelva",    "CharacterModel/Orvy",      "CharacterModel/Selka",
    "CharacterModel/Brisca", "CharacterModel/Tamarika", "CharacterModel/Gretholde", "CharacterModel/Quib"};
constexpr float kFadeSeconds = 0.01f;

template <class TagOf>
std::vector<engine::Ref<engine::Transform>> ByTags(int n, TagOf tagOf) {
  std::vector<engine::Ref<engine::Transform>> out;
  for (int i = 0; i < n; ++i) {
    engine::GameObject* go = engine::GameObject::FindWithTag(tagOf(i));
    // A tag with no object still adds an empty entry, so index i keeps belonging to tag i.
    out.emplace_back(go ? go->transform() : nullptr);
  }
  return out;
}
}  // namespace

void CharacterDontTouchManager::Start() {
  if (!playerHead)
    if (engine::Camera* camera = engine::Camera::main()) playerHead = engine::Ref<engine::Transform>(camera->transform());
  if (!talkManager)
    if (engine::GameObject* runner = engine::GameObject::Find(Talk::TalkManager::kObjectName))
      talkManager = engine::Ref<Talk::TalkManager>(runner->GetComponent<Talk::TalkManager>());
}

void CharacterDontTouchManager::GetCharacterPosition() {
  // The cast and the mascot's broom.
  characterPositions = ByTags(kCharacters, [](int i) { return TalkCharacters::TagOf(i + 1); });
  isInit = true;
}

void CharacterDontTouchManager::GetCharacterHeadPosition() {
  characterHeadPositions = ByTags(kHeads, [](int i) { return kHeadTags[i]; });
}

void CharacterDontTouchManager::Fade(bool out) {
  GameManager* gm = GameInstance::GameManager();
  if (!gm) return;
  StartRoutine(out ? gm->ScreenFadeOut(kFadeSeconds) : gm->ScreenFadeIn(kFadeSeconds));
}

void CharacterDontTouchManager::Update() {
  engine::Transform* head = playerHead.get();
  if (!isInit || !head) return;
  const engine::Vector3 h = head->position();
  // Height is dropped here and for the characters, so only the distance along the floor counts.
  pos2 = {h.x, 0, h.z};
  const Talk::TalkManager* talk = talkManager.get();
  // An offset of 1.2 with a height difference of 0.3 gives a limit of 0.9; without a TalkManager
  // the offset stands alone.
  ngHight = ngHightOffset - (talk ? talk->hightDifference : 0.0f);
  if (head->localPosition().y < ngHight) {
    Fade(true);
    isHightFade = true;
    isFadeOut = true;
    // Too low is enough to fade, so the distances are not tested in this frame.
    return;
  }
  isHightFade = false;
  isNearFadeChack = false;
  for (auto& chara : characterPositions) {
    engine::Transform* t = chara.get();
    if (!t || !t->gameObject()->activeInHierarchy()) continue;
    const engine::Vector3 p = t->position();
    pos1 = {p.x, 0, p.z};
    // Both sides are squared: the default 0.1 means nearer than about 0.32 m.
    if ((pos1 - pos2).sqrMagnitude() < touchDistance) {
      Fade(true);
      isFadeOut = true;
      isNearFadeChack = true;
    }
  }
  if (!isNearFadeChack && !isHightFade && isFadeOut) {
    Fade(false);
    isFadeOut = false;
  }
}

void CharacterDontTouchManager::Fields(engine::Archive& ar) {
  ar("playerHead", playerHead);
  ar("touchDistance", touchDistance);
  ar("ngHightOffset", ngHightOffset);
}

ENGINE_REGISTER_COMPONENT(CharacterDontTouchManager)
