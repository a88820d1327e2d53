#pragma once
// The accessory model templates, by accessory id from 1. The caller makes the copy.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "room/broomview/BroomInstantiateHelper.h"

class ModInstantiateHelper : public engine::Component {
 public:
  std::vector<engine::PrefabRef> modTemplates;

  const engine::PrefabRef* GetModTemplate(int accessoryId) const { return TemplateById(modTemplates, accessoryId); }
  int ModTemplateLength() const { return static_cast<int>(modTemplates.size()); }

  void Fields(engine::Archive& ar) override { ar("modTemplates", modTemplates); }
};
