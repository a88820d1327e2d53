#pragma once
// The game logo in the text language. On the title (`Title`) the scene's English logo is
// swapped for the Japanese picture, placed and scaled for it, when the text is Japanese; in
// the tutorials (`Turtorial`) one of two logo objects is shown.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

#define LOGO_CHANGER_MODE_MEMBERS(X) X(Title, 0) X(Turtorial, 1)

class LogoChanger : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(Mode, int, LOGO_CHANGER_MODE_MEMBERS)

  bool isTitle = false;
  engine::SpritePtr TX_Logo_JP;
  engine::Ref<engine::SpriteRenderer> title;
  engine::Ref<engine::SpriteMask> titleEf;
  engine::Ref<engine::SpriteMask> titlePT;
  engine::Ref<engine::GameObject> Logo_JP;
  engine::Ref<engine::GameObject> Logo_EN;
  engine::Vector3 positionOffset{0, -0.5f, 0};
  engine::Vector3 scaleOffset{0.35f, 0.35f, 0.35f};

  Mode mode() const { return isTitle ? Mode::Title : Mode::Turtorial; }

  void Start() override;
  void Fields(engine::Archive& ar) override;
};

ENGINE_ENUM_TABLE(LogoChanger::Mode, LOGO_CHANGER_MODE_MEMBERS)
