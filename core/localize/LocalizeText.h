#pragma once
// Put beside a text component to have its text filled from a text id of the loaded text
// tables. Filled at every master scene's set-up and whenever someone calls Setup.
#include <string>

#include "engine/Component.h"

class LocalizeText : public engine::Component {
 public:
  // A StringID member name (designers' setting).
  std::string stringId;
  void Fields(engine::Archive& archive) override;

  void Setup();
  void SetStringId(std::string id) { stringId = std::move(id); }
  void ChangeFont(const std::string& font);

  // The text the last Setup wrote.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};
