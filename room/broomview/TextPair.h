#pragma once
// The two text meshes a board shows each text on: the plain mesh and the rich-text mesh.
// Either may be missing from a view; the other still gets the text.
#include <string>

#include "engine/Archive.h"
#include "engine/render/TextMesh.h"

struct TextPair {
  engine::Ref<engine::TextMesh> text;
  engine::Ref<engine::TextMesh> richText;

  void Set(const std::string& value) {
    if (auto* t = text.get()) t->SetText(value);
    if (auto* t = richText.get()) t->SetText(value);
  }
  // Stored as "<key>" and "<key>Rich".
  void Fields(engine::Archive& ar, const std::string& key) {
    ar(key.c_str(), text);
    ar((key + "Rich").c_str(), richText);
  }
};

// The localised text of a row's text key.
std::string LocalisedText(const std::string& textKey);
