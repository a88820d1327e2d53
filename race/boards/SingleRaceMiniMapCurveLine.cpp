/*
 * Creates the icons of the progress arc and passes the per-frame update on to them. Init has to
 * run before AddIcon, which does nothing without the template object found there. Each icon works
 * out its own angle; this component just keeps the list.
 */
#include "race/boards/SingleRaceMiniMapCurveLine.h"

#include "core/util/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "race/boards/SingleRaceMiniMapCurveLineIcon.h"

ENGINE_REGISTER_COMPONENT(SingleRaceMiniMapCurveLine)

void SingleRaceMiniMapCurveLine::Fields(engine::Archive&) {}

void SingleRaceMiniMapCurveLine::Init() {
  iconOrigin = Util::GetObjectInAllChildren(gameObject(), kIconOriginName);
  if (engine::GameObject* origin = iconOrigin.get()) origin->transform()->SetPosition(engine::Vector3(9999, 9999, 9999));
  else engine::Debug::LogWarning("SingleRaceMiniMapCurveLine.Init: no \"PF_CharaIconOrigin\"");
  iconList.clear();
}

void SingleRaceMiniMapCurveLine::AddIcon(engine::GameObject* character,
                                         SingleRaceSceneManager::SingleRacePersonKey personKey,
                                         SingleRaceSceneManager::SingleRaceCharacterKey characterKey, float length) {
  engine::GameObject* origin = iconOrigin.get();
  if (!origin) return;
  engine::GameObject* copy = engine::Instantiate(origin);
  copy->transform()->SetPositionAndRotation(origin->transform()->position(), engine::Quaternion::identity());
  auto* icon = copy->GetComponent<SingleRaceMiniMapCurveLineIcon>();
  // A copy without the icon component could not be updated, so it is destroyed instead of being
  // left in the scene.
  if (!icon) {
    engine::Debug::LogWarning("SingleRaceMiniMapCurveLine.AddIcon: \"PF_CharaIconOrigin\" has no icon component");
    engine::Object::Destroy(copy);
    return;
  }
  icon->Init(personKey, characterKey, length);
  engine::Transform* t = copy->transform();
  // The copy still stands at the template's far parking place, so the local pose is set in full
  // once it has its new parent.
  t->SetParent(transform(), false);
  t->SetLocalPosition(engine::Vector3(0, 0, 0));
  // 80 degrees is the start end of the arc, the angle the icon's formula gives when the whole
  // course remains.
  t->SetLocalEulerAngles(engine::Vector3(0, 80, 0));
  t->SetLocalScale(engine::Vector3(1, 1, 1));
  iconList.push_back({character, icon});
}

void SingleRaceMiniMapCurveLine::MiniMapCurveLineUpdate() {
  for (const Icon& i : iconList)
    if (SingleRaceMiniMapCurveLineIcon* icon = i.icon.get()) icon->IconUpdate();
}
