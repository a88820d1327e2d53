#pragma once
// A plain text panel: the text of its first descendant named "Text".
#include <string>

#include "engine/Component.h"
#include "engine/render/TextMesh.h"

namespace Talk {

class TalkTextWindow : public engine::Component {
 public:
  engine::Ref<engine::TextMesh> textArea;

  void Init();
  void ShowText(const std::string& text);
};

}  // namespace Talk
