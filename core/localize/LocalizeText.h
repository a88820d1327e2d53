#pragma once
// Put beside a text component to have its text filled from a text id of the loaded text
// tables. Filled at every master scene's set-up and whenever someone calls Setup. Every text
// mesh on the object gets the text (flat, world-space and rich-text labels are all text
// meshes here).
#include <string>

#include "engine/Component.h"

class LocalizeText : public engine::Component {
 public:
  // A StringID member name (designers' setting).
  std::string stringId;
  void Fields(engine::Archive& archive) override;

  void Setup();
  void SetStringId(std::string id) { stringId = std::move(id); }
  // Gives the rich-text label another of the tables' fonts, rebuilding its mesh.
  void ChangeFont(const std::string& font);
  const std::string& font() const { return font_; }

  // The text the last Setup wrote.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string font_;
};
