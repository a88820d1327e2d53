#pragma once
// The broom model templates, by broom id from 1. The caller makes the copy.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Prefab.h"

// Shared by the broom and the accessory tables: the template at id - 1, clamped to the
// table's first and last entries (nullptr for an empty table).
const engine::PrefabRef* TemplateById(const std::vector<engine::PrefabRef>& table, int id);

class BroomInstantiateHelper : public engine::Component {
 public:
  std::vector<engine::PrefabRef> broomTemplates;

  const engine::PrefabRef* GetBroomTemplate(int broomId) const { return TemplateById(broomTemplates, broomId); }
  int BroomTemplateLength() const { return static_cast<int>(broomTemplates.size()); }

  void Fields(engine::Archive& ar) override { ar("broomTemplates", broomTemplates); }
};
