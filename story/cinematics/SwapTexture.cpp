/*
 * Puts `tex` into a property block and hands that block to the renderers under a character looked
 * up by id. Scene events reach it through the operation registered below, with the character id in
 * the event's integer argument.
 */
#include "story/cinematics/SwapTexture.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/events/EventList.h"
#include "engine/render/Renderer.h"
#include "story/cinematics/TalkCharacters.h"

namespace {
const char* const kMainTex = "_MainTex";
}

void SwapTexture::Start() {
  block_.Clear();
  block_.SetTexture(kMainTex, tex);
}

void SwapTexture::SetSwapTexture(int charaId) {
  engine::GameObject* chara = TalkCharacters::Find(charaId);
  if (!chara) {
    engine::Debug::LogError("SwapTexture: no character " + std::to_string(charaId));
    return;
  }
  // The texture as it is now: a signal in the first frame (before Start) or a texture given
  // after it still swaps.
  block_.SetTexture(kMainTex, tex);
  // With the argument false the search passes over inactive children, so a part switched on later
  // does not have the override.
  for (engine::Renderer* r : chara->GetComponentsInChildren<engine::Renderer>(false)) r->SetPropertyBlock(block_);
}

void SwapTexture::Fields(engine::Archive& ar) {
  if (!ar.reading() && tex) texName_ = tex->name;
  ar("tex", texName_);
  // Only the name is archived; an empty one reads back as no texture.
  if (ar.reading()) tex = texName_.empty() ? nullptr : std::make_shared<engine::Texture>(texName_);
}

namespace {
const auto kSetSwapTexture = engine::EventOperationOf<SwapTexture>(
    "SwapTexture", "SetSwapTexture", [](SwapTexture& s, const engine::EventArgument& a) { s.SetSwapTexture(a.intValue); });
}  // namespace

ENGINE_REGISTER_COMPONENT(SwapTexture)
