#include "race/result/ResultBoardMotion.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace result_board {

void PopIn(engine::GameObject* object, float f, std::function<void()> onComplete, engine::Ease secondEase) {
  if (!object) {
    if (onComplete) onComplete();
    return;
  }
  object->SetActive(true);
  engine::Transform* t = object->transform();
  const engine::Vector3 s = t->localScale();
  t->SetLocalScale(s * f);
  auto get = [t] { return t->localScale(); };
  auto set = [t](engine::Vector3 v) { t->SetLocalScale(v); };
  engine::Tweens::To(get, set, s * 0.8f, 0.1f)
      ->SetEase(engine::Ease::InQuart)
      .SetLink(object)
      .OnComplete([object, get, set, s, secondEase, onComplete] {
        engine::Tweens::To(get, set, s, 0.05f)->SetEase(secondEase).SetLink(object).OnComplete(onComplete);
      });
}

void SlideIn(engine::GameObject* object, float shift) {
  if (!object) return;
  object->SetActive(true);
  engine::Transform* t = object->transform();
  const engine::Vector3 home = t->localPosition();
  t->SetLocalPosition(home + t->up() * shift);
  engine::Tweens::To([t] { return t->localPosition(); }, [t](engine::Vector3 v) { t->SetLocalPosition(v); }, home, 0.5f)
      ->SetEase(engine::Ease::OutCubic)
      .SetLink(object);
}

}  // namespace result_board
