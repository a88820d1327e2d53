#pragma once
// The room's online entry: opens the online menu when the network can be reached, else
// tells the player to check the network and stays closed.
#include "core/localize/StringID.h"
#include "engine/Archive.h"
#include "engine/render/SpriteRenderer.h"
#include "room/broomview/TextPair.h"
#include "room/myroom/BaseMultiPlayMenu.h"
#include "room/myroom/BaseRoomObject.h"

class MultiPlayObject : public BaseRoomObject {
 public:
  static constexpr float ComingSoonIconScale = 0.5f;

  // The online menu (MultiPlaySystem, in the online layer above this one).
  engine::Ref<BaseMultiPlayMenu> multiPlaySystem;
  engine::Ref<engine::SpriteRenderer> multiIconSpriteRenderer;
  engine::SpritePtr comingSoonSprite;
  TextPair overviewText;

  void Setup() override;
  void SelectedAction() override;
  void UnSelectedAction() override;
  void ChangeIconToComingSoon();
  void ChangeOverviewText(StringID id);

  void Fields(engine::Archive& ar) override;
};
