// The filled image: the share of the sprite shown stays within 0 and 1, whether set by code or
// by a designer's document, and a value that is not a number shows nothing.
#include <gtest/gtest.h>

#include <limits>

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/render/FilledImage.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class FilledImageTest : public testing_support::EngineFixture {};

TEST_F(FilledImageTest, TheFillAmountIsClampedToTheWholeSprite) {
  const struct {
    float set, shown;
  } cases[] = {{0.0f, 0.0f}, {0.91f, 0.91f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.2f, 0.0f},
               {std::numeric_limits<float>::infinity(), 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  GameObject* go = GameObject::Create("Balloon");
  auto* image = go->AddComponent<FilledImage>();
  EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f) << "a new image shows all of its sprite";
  for (const auto& c : cases) {
    image->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image->FillAmount(), c.shown) << c.set;
  }
}

TEST_F(FilledImageTest, ADocumentsFillAmountIsClampedAsItLoads) {
  SceneManager::AddSceneFolder(dataDir);
  ASSERT_TRUE(Files::WriteAll(dataDir / "Balloons.json", R"({"objects":[
    {"name": "Half", "components": [{"type": "FilledImage", "sprite": "UI_Fill", "fillAmount": 0.5}]},
    {"name": "Over", "components": [{"type": "FilledImage", "fillAmount": 2}]}]})"));
  ASSERT_NE(SceneManager::LoadScene("Balloons"), nullptr);
  auto* half = GameObject::Find("Half")->GetComponent<FilledImage>();
  ASSERT_NE(half, nullptr);
  EXPECT_FLOAT_EQ(half->FillAmount(), 0.5f);
  ASSERT_NE(half->sprite, nullptr);
  EXPECT_EQ(half->sprite->name, "UI_Fill");
  EXPECT_FLOAT_EQ(GameObject::Find("Over")->GetComponent<FilledImage>()->FillAmount(), 1.0f);
  // It is a sprite renderer to everything that looks for one.
  EXPECT_NE(GameObject::Find("Half")->GetComponent<SpriteRenderer>(), nullptr);
}

}  // namespace
