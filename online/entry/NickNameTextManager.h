#pragma once
// Fills the nickname picker's explanation and word buttons with the current language's texts.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class TextMesh;
}
class LocalizeManager;

class NickNameTextManager : public engine::Component {
 public:
  engine::Ref<engine::TextMesh> nickNameSelect;
  std::vector<engine::Ref<engine::TextMesh>> nickNameList_A;
  std::vector<engine::Ref<engine::TextMesh>> nickNameList_B;
  engine::Ref<LocalizeManager> localizeManager;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  // Fills the texts; false while the current text tables lack them (the scene's tables load
  // after its objects start, so the picker fills them again when it opens).
  bool Refresh();
};
