#pragma once
// One racer's icon on the progress arc. The icon pivots about the arc's centre: turning it
// about its local vertical axis slides it from the start end (+80 degrees) to the goal end
// (-80 degrees). Within a lap it never slides back, except in the first 100 units after the
// start line, where a new lap begins.
#include <map>
#include <string>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "race/scene/SingleRaceSceneManager.h"

class SingleRaceMiniMapCurveLineIcon : public engine::Component {
 public:
  static constexpr const char* kCharaIconName = "CharaIcon";

  engine::Ref<SingleRaceSceneManager> singleRaceSceneManager;
  SingleRaceSceneManager::SingleRacePersonKey personKey = SingleRaceSceneManager::SingleRacePersonKey::PLAYER;
  float totalDistanceOfThisCourse = 0.0f;
  std::map<SingleRaceSceneManager::SingleRaceCharacterKey, engine::SpritePtr> iconSpriteDictionary;

  // Designers' settings.
  engine::SpritePtr spritePlayer, spriteMirt, spritePelva, spriteOrvy, spriteSelka, spriteBrisca, spriteGretholde,
      spriteTamarika;
  engine::Ref<engine::SpriteRenderer> colorFrame;
  std::string playerIconFrameColorHex = "#19fdf1";
  std::string npcIconFrameColorHex = "#5d4c6f";

  // Run-time state.
  float iconRotationY = 80.0f;
  float distanceToGoalATPrevFrame = 99999.0f;

  void Init(SingleRaceSceneManager::SingleRacePersonKey personKey,
            SingleRaceSceneManager::SingleRaceCharacterKey characterKey, float totalDistanceOfThisCourse);
  void IconUpdate();
  void InitIconImageDictionary();
  void SetIconSprite(SingleRaceSceneManager::SingleRaceCharacterKey characterKey);
  void SetIconFrameColor();

  // "#rrggbb" or "#rrggbbaa"; false for anything else.
  static bool ParseHtmlColor(const std::string& hex, engine::Color& out);

  void Fields(engine::Archive& ar) override;
};
