/*
 * Takes a target through a hit, a wait and a return. HitBullet hides it and sets isHit; while that
 * flag is set Update counts time and, past repopTime, starts a scale tween whose completion
 * restores the target and clears the flag.
 */
#include "online/freeflight/MultiPlayTargetManager.h"

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/CapsuleCollider.h"

ENGINE_REGISTER_COMPONENT(MultiPlayTargetManager)

void MultiPlayTargetManager::Fields(engine::Archive& ar) {
  ar("ghostModel", ghostModel);
  ar("diedEffect", diedEffect);
  ar("ghostCollider", ghostCollider);
  ar("repopTime", repopTime);
}

void MultiPlayTargetManager::Start() {
  repopCnter = 0;
  isHit = false;
  if (diedEffect) diedEffect->SetActive(false);
}

void MultiPlayTargetManager::HitBullet() {
  if (ghostModel) ghostModel->SetActive(false);
  if (ghostCollider) ghostCollider->SetEnabled(false);
  if (diedEffect) diedEffect->SetActive(true);
  isHit = true;
  engine::Debug::Log("target down: " + gameObject()->name());
}

void MultiPlayTargetManager::Update() {
  if (!isHit) return;
  repopCnter += engine::Time::deltaTime();
  if (repopCnter <= repopTime) return;
  repopCnter = 0;
  // isHit stays true during the tween, so counting goes on; this test prevents a second tween when
  // repopTime is shorter than the 0.3 s return. Without a model the count just starts over.
  if (!ghostModel || (tweener && tweener->IsActive())) return;
  ghostModel->transform()->SetLocalScale({0, 0, 0});
  // The callbacks hold references and test them, because the target or its model may be destroyed
  // before the tween ends.
  engine::Ref<MultiPlayTargetManager> self(this);
  engine::Ref<engine::GameObject> model = ghostModel;
  tweener = engine::Tweens::To(
      [model]() { return model ? model->transform()->localScale() : engine::Vector3{}; },
      [model](engine::Vector3 s) {
        if (model) model->transform()->SetLocalScale(s);
      },
      engine::Vector3{1, 1, 1} * kStandingScale, kReturnSeconds);
  tweener->OnComplete([self] {
    MultiPlayTargetManager* t = self.get();
    if (!t) return;
    if (t->ghostModel) t->ghostModel->SetActive(true);
    if (t->ghostCollider) t->ghostCollider->SetEnabled(true);
    if (t->diedEffect) t->diedEffect->SetActive(false);
    t->isHit = false;
  });
  tweener->SetLink(gameObject());
}
