/*
 * Shows the equipped broom as text and model on the mascot. Setup waits for the loaded flag, Build
 * takes the equipped ids, and the two SetParam steps resolve the row and then replace text and
 * model.
 */
#include "room/quib/BroomStatusQuibPart.h"

#include <cstdlib>

#include "core/sceneflow/GameInstance.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"

void BroomStatusQuibPart::Setup() {
  quibPartType = ::QuibPartType::BroomStatus;
  broomSettingStatusManager = GameInstance::BroomSettingStatusManager();
  // Both references are set before the subscription, because Build relies on them and may run as
  // soon as it is made.
  broomInstantiateHelper = engine::FindObjectOfType<BroomInstantiateHelper>(true);
  if (auto* m = broomSettingStatusManager.get()) {
    m->IsLoaded()
        .Subscribe([this](bool loaded) {
          if (loaded) Build();
        })
        .AddTo(*this);
  } else {
    engine::Debug::LogWarning("BroomStatusQuibPart: no broom settings");
  }
}

void BroomStatusQuibPart::Build() {
  auto ids = broomSettingStatusManager->GetEquipedID();
  // Pads a short list with zeros so that the six reads below stay in range.
  ids.resize(6, 0);
  engine::Debug::Log(engine::Format("装備中の ホウキID:{0}, アクセIDs:{1},{2},{3},{4},{5}", int(ids[0]), int(ids[1]),
                                    int(ids[2]), int(ids[3]), int(ids[4]), int(ids[5])));
  SetParam(ids[0]);
}

void BroomStatusQuibPart::SetParam(std::uint8_t broomId) {
  BroomSettingStatusManager* m = broomSettingStatusManager.get();
  if (!m) return;
  auto it = m->broomStatusDict.find(broomId);
  // An id mapped to a null row counts as missing too. With no rows at all, the part keeps what it
  // shows.
  const BroomStatus* row = it != m->broomStatusDict.end() ? it->second : nullptr;
  if (!row && !m->broomStatusArray.empty()) row = m->broomStatusArray.front();
  if (row) SetParam(*row);
}

void BroomStatusQuibPart::SetParam(const BroomStatus& row) {
  infoText.Set(engine::Format(InfoTextFormat, row.defaultSpeed, row.defaultAcceleration, row.defaultControll));
  // The old model goes before the new one is looked up, so a broom without a model shows none
  // instead of the previous one.
  if (auto* old = instantiateBroom.get()) engine::GameObject::Destroy(old);
  instantiateBroom = {};
  // Row ids are text: "12" becomes 12, and text without a leading number becomes 0.
  const engine::PrefabRef* ref =
      broomInstantiateHelper ? broomInstantiateHelper->GetBroomTemplate(std::atoi(row.ID.c_str())) : nullptr;
  const engine::Prefab* prefab = ref ? ref->get() : nullptr;
  if (!prefab) {
    engine::Debug::LogWarning("BroomStatusQuibPart: no model for broom " + row.ID);
    return;
  }
  engine::GameObject* model = engine::Instantiate(*prefab, broomParent.get());
  model->transform()->SetLocalScale({1, 1, 1});
  instantiateBroom = model;
}

void BroomStatusQuibPart::Fields(engine::Archive& ar) {
  ar("InfoTextFormat", InfoTextFormat);
  infoText.Fields(ar, "infoText");
  ar("broomParent", broomParent);
}

ENGINE_REGISTER_COMPONENT(BroomStatusQuibPart)
