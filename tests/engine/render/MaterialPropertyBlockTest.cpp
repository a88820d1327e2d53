// Per-renderer overrides: a renderer with a property block draws the block's texture while
// the material it shares with others keeps its own.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class MaterialPropertyBlockTest : public testing_support::EngineFixture {};

// Two renderers share one material and only the first gets a block, so each later check can tell
// an override from a change to the material itself.
TEST_F(MaterialPropertyBlockTest, ABlockOverridesOneRendererAndLeavesTheSharedMaterialAlone) {
  auto shared = std::make_shared<Material>("M_Body");
  auto plain = std::make_shared<Texture>("T_Body");
  auto night = std::make_shared<Texture>("T_Body_Night");
  shared->SetTexture("_MainTex", plain);
  auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  MaterialPropertyBlock block;
  block.SetTexture("_MainTex", night);
  a->SetPropertyBlock(block);

  // The lookup tries the renderer's block first and falls back to the shared material, property by
  // property. "_BumpMap" is in neither, so it gives null.
  EXPECT_EQ(a->DrawnTexture("_MainTex"), night);
  EXPECT_EQ(b->DrawnTexture("_MainTex"), plain) << "the other renderer is untouched";
  EXPECT_EQ(shared->GetTexture("_MainTex"), plain) << "the shared material is untouched";
  EXPECT_EQ(a->sharedMaterial(), shared) << "no instance was made";
  EXPECT_EQ(a->DrawnTexture("_BumpMap"), nullptr) << "a property the block does not hold comes from the material";

  // Changing the caller's block after it was set must not reach the renderer; a new look needs
  // another SetPropertyBlock call.
  block.SetTexture("_MainTex", plain);
  EXPECT_EQ(a->DrawnTexture("_MainTex"), night) << "the renderer keeps a copy of the block";
  MaterialPropertyBlock read;
  a->GetPropertyBlock(read);
  EXPECT_EQ(read.GetTexture("_MainTex"), night);

  // Setting an empty block is how an override is taken off, and drawing returns to the material's
  // texture.
  a->SetPropertyBlock(MaterialPropertyBlock{});
  EXPECT_FALSE(a->HasPropertyBlock());
  EXPECT_EQ(a->DrawnTexture("_MainTex"), plain) << "an empty block removes the override";
}

}  // namespace
