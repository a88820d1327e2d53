#pragma once
// An accessory icon and its battle skill's icon in one place, cross-fading between the two:
// one shows for visibleMsec, then they swap over xfadeMsec, for as long as the object lives.
#include <cstdint>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Reactive.h"
#include "room/broomview/ModIconView.h"
#include "room/broomview/SkillIconView.h"

class ModSkillIconFader : public engine::Component {
 public:
  engine::Ref<ModIconView> modIconView;
  engine::Ref<SkillIconView> skillIconView;
  float visibleMsec = 2000;
  float xfadeMsec = 1000;
  bool isModIconVisible = true;
  engine::Subscription disposable;

  // Sets the alphas for the visible side and (re)starts the interval.
  void Init();
  void SetId(int accessoryId, std::int32_t skillId);

  void OnDestroy() override { disposable.Dispose(); }
  void Fields(engine::Archive& ar) override;

 private:
  void Flip();
  void Fade(engine::SpriteRenderer* r, float to, float seconds);
};
