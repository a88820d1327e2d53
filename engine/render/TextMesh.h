#pragma once
// Rich-text meshes as data: the text, its glyph quads laid out on lines (so that code can
// bend them), and a typed-out reading that reveals the characters over unscaled time, with
// a fast mode.
//
// Layout: every character, whitespace and line breaks included, has a quad of four vertices
// in the order bottom-left, top-left, top-right, bottom-right; whitespace and line breaks are
// invisible. Glyphs advance by 0.6 × fontSize (plus characterSpacing), are 0.5 × fontSize
// wide and 0.7 × fontSize tall above their line's baseline; lines are 1.2 × fontSize apart
// (times lineSpacing) downwards from y = 0. Rich-text tags ("<color=red>", "</b>") are not
// characters. Alignment places each line to the right of, around, or to the left of x = 0.
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct TextCharacterInfo {
  char32_t character = 0;
  bool isVisible = false;
  int lineNumber = 0;
  float baseLine = 0;
  int vertexIndex = 0;  // first of its four vertices
  Vector3 bottomLeft, topLeft, topRight, bottomRight;
};

struct TextInfo {
  int characterCount = 0;
  int lineCount = 0;
  std::vector<TextCharacterInfo> characterInfo;
  std::vector<Vector3> vertices;  // four per character
};

class TextMesh : public Component {
 public:
  // Characters per second of the typed-out reading, normal and fast.
  float readingSpeed = 20.0f;
  float fastReadingSpeed = 120.0f;
  float fontSize = 1.0f;
  float characterSpacing = 0.0f;
  float lineSpacing = 1.0f;
  bool richText = true;
  TextAlignment alignment = TextAlignment::Left;
  // The face colour of every character.
  Color color = Color::white();

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  void SetAlignment(TextAlignment a);

  // Set when the text or a layout setting changed; cleared when the mesh is regenerated.
  bool havePropertiesChanged = true;
  // Lays the glyph quads out again from the text (undoing any vertex changes).
  void ForceMeshUpdate();
  TextInfo& textInfo() { return info_; }
  const TextInfo& textInfo() const { return info_; }
  // Takes the (changed) vertices of textInfo as the mesh's.
  void UpdateVertexData() { ++vertexUploads_; }
  int vertexUploadCount() const { return vertexUploads_; }
  int meshUpdateCount() const { return meshUpdates_; }

  // Typed-out reading: from no character to all, at readingSpeed (fastReadingSpeed once
  // fast). Without a reading every character shows.
  void StartReading();
  void SetFastReading(bool fast) { isFastReading_ = fast; }
  bool isFastReading() const { return isFastReading_; }
  bool isReading() const { return reading_; }
  bool IsReadingComplete() const { return !reading_; }
  // Characters shown (all when not reading).
  int maxVisibleCharacters() const;

  void Update() override;
  void Fields(Archive& ar) override;

 private:
  std::string text_;
  TextInfo info_;
  int vertexUploads_ = 0;
  int meshUpdates_ = 0;
  bool reading_ = false;
  bool isFastReading_ = false;
  float readProgress_ = 0;
};

}  // namespace engine
