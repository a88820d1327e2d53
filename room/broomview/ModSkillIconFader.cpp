/*
 * Swaps two icons in one place by raising one sprite's alpha while lowering the other's. Init sets
 * the starting alphas and starts a repeating interval; each tick calls Flip, which changes the
 * visible side and starts two tweens of equal length. SetId changes only the pictures and leaves
 * the fade alone.
 */
#include "room/broomview/ModSkillIconFader.h"

#include "engine/ReactiveTime.h"
#include "engine/Registry.h"
#include "engine/Tween.h"

namespace {
engine::SpriteRenderer* ModRenderer(const engine::Ref<ModIconView>& v) { return v ? v->ModSpriteRenderer() : nullptr; }
engine::SpriteRenderer* SkillRenderer(const engine::Ref<SkillIconView>& v) {
  return v ? v->SkillSpriteRenderer() : nullptr;
}
}  // namespace

void ModSkillIconFader::Init() {
  if (auto* r = ModRenderer(modIconView)) r->SetAlpha(isModIconVisible ? 1.0f : 0.0f);
  if (auto* r = SkillRenderer(skillIconView)) r->SetAlpha(isModIconVisible ? 0.0f : 1.0f);
  // Ends the earlier interval, so that a second Init doesn't leave two of them flipping the icons.
  disposable.Dispose();
  // The period covers hold and fade: 2000 + 1000 gives a flip every 3000 ms.
  disposable = engine::Observable::Interval(visibleMsec + xfadeMsec, [this](long) { Flip(); }, this);
}

void ModSkillIconFader::Flip() {
  isModIconVisible = !isModIconVisible;
  const float seconds = xfadeMsec / 1000.0f;
  Fade(ModRenderer(modIconView), isModIconVisible ? 1.0f : 0.0f, seconds);
  Fade(SkillRenderer(skillIconView), isModIconVisible ? 0.0f : 1.0f, seconds);
}

void ModSkillIconFader::Fade(engine::SpriteRenderer* r, float to, float seconds) {
  if (!r) return;
  // The tween runs on after this call, so its callbacks test a Ref instead of keeping the raw
  // pointer.
  engine::Ref<engine::SpriteRenderer> ref(r);
  engine::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                     [ref](float a) {
                       if (ref) ref->SetAlpha(a);
                     },
                     to, seconds)
      ->SetLink(r);
}

void ModSkillIconFader::SetId(int accessoryId, std::int32_t skillId) {
  if (auto* v = modIconView.get()) v->SetId(accessoryId);
  if (auto* v = skillIconView.get()) v->SetId(skillId);
}

void ModSkillIconFader::Fields(engine::Archive& ar) {
  ar("modIconView", modIconView);
  ar("skillIconView", skillIconView);
  ar("visibleMsec", visibleMsec);
  ar("xfadeMsec", xfadeMsec);
  ar("isModIconVisible", isModIconVisible);
}

ENGINE_REGISTER_COMPONENT(ModSkillIconFader)
