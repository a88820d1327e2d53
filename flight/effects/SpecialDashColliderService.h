#pragma once
// A special dash's effect that ends itself: when enabled it shows its effect object for the
// row's duration, then hides it and deactivates its own object.
#include "core/masterdata/BuffStatus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class SpecialDashColliderService : public engine::Component {
 public:
  // The "Buff" worksheet row, by its ID (the designers pick it).
  int spDashDataID = 0;
  const BuffStatus* spDashData = nullptr;
  float effectTime = 5.0f;
  float timer = 0.0f;
  engine::Ref<engine::GameObject> effectObject;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;
};
