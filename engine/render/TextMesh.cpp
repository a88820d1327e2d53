/*
 * Turns a string into positioned character quads and times their typed-out reveal. ForceMeshUpdate
 * decodes the text, drops tags, places the characters line by line and then copies their corners
 * into the flat vertex list. Setters and loading only mark the layout stale; StartReading rebuilds
 * a stale one before it counts characters. Update then moves the reading forward until it reaches
 * that count.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine {
namespace {

// Decodes UTF-8; a malformed byte stands for itself so that no text is lost.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Also catches a sequence cut off by the end of the string, so the loop below never reads past
    // it.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits; each continuation byte adds six more. E2 82 AC gives
    // 0x2, then 0x82, then 0x20AC.
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (n & 0x3F);
    }
    if (!ok) {
      // Only the lead byte is consumed, so decoding resumes at the next byte and a valid character
      // there is still found.
      out.push_back(c);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

bool IsWhite(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u3000'; }

}  // namespace

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  havePropertiesChanged = true;
}

void TextMesh::SetAlignment(TextAlignment a) {
  if (a == alignment) return;
  alignment = a;
  havePropertiesChanged = true;
}

// Rebuilds everything from text_, whether or not it is marked stale. Character indices count
// decoded characters left after tag removal, not bytes of the text.
void TextMesh::ForceMeshUpdate() {
  ++meshUpdates_;
  havePropertiesChanged = false;
  info_ = TextInfo{};
  std::u32string chars = Decode(text_);
  // Strip rich-text tags.
  if (richText) {
    std::u32string plain;
    for (size_t i = 0; i < chars.size(); ++i) {
      if (chars[i] == U'<') {
        size_t close = chars.find(U'>', i);
        // A '<' with no later '>' and an empty "<>" stay as ordinary text.
        if (close != std::u32string::npos && close > i + 1) {
          i = close;
          continue;
        }
      }
      plain.push_back(chars[i]);
    }
    chars = std::move(plain);
  }
  const float advance = 0.6f * fontSize + characterSpacing;
  const float width = 0.5f * fontSize;
  const float height = 0.7f * fontSize;
  const float lineHeight = 1.2f * fontSize * lineSpacing;

  int line = 0;
  float x = 0;
  size_t lineStart = 0;
  // Shifts a finished line's quads, since its width is known only once its last character is
  // placed.
  auto alignLine = [&](size_t from, size_t to, float lineWidth) {
    float offset = alignment == TextAlignment::Center ? -lineWidth / 2 : alignment == TextAlignment::Right ? -lineWidth : 0;
    for (size_t k = from; k < to; ++k) {
      auto& ci = info_.characterInfo[k];
      for (Vector3* v : {&ci.bottomLeft, &ci.topLeft, &ci.topRight, &ci.bottomRight}) v->x += offset;
    }
  };
  for (char32_t c : chars) {
    TextCharacterInfo ci;
    ci.character = c;
    ci.lineNumber = line;
    ci.baseLine = -static_cast<float>(line) * lineHeight;
    ci.isVisible = !IsWhite(c);
    ci.vertexIndex = static_cast<int>(info_.characterInfo.size()) * 4;
    if (c == U'\n') {
      ci.bottomLeft = ci.topLeft = ci.topRight = ci.bottomRight = Vector3(x, ci.baseLine, 0);
      info_.characterInfo.push_back(ci);
      // x has already moved one advance past the last glyph, so that step is replaced by the
      // glyph's own width. Three characters at fontSize 1 without spacing leave x at 1.8 and a
      // width of 1.8 - 0.6 + 0.5 = 1.7; centring shifts them by -0.85.
      alignLine(lineStart, info_.characterInfo.size(), x > 0 ? x - advance + width : 0);
      lineStart = info_.characterInfo.size();
      ++line;
      x = 0;
      continue;
    }
    ci.bottomLeft = Vector3(x, ci.baseLine, 0);
    ci.topLeft = Vector3(x, ci.baseLine + height, 0);
    ci.topRight = Vector3(x + width, ci.baseLine + height, 0);
    ci.bottomRight = Vector3(x + width, ci.baseLine, 0);
    info_.characterInfo.push_back(ci);
    x += advance;
  }
  // The last line has no line break to trigger its alignment.
  alignLine(lineStart, info_.characterInfo.size(), x > 0 ? x - advance + width : 0);
  info_.characterCount = static_cast<int>(info_.characterInfo.size());
  info_.lineCount = chars.empty() ? 0 : line + 1;
  info_.vertices.reserve(info_.characterInfo.size() * 4);
  // Copied after alignment, so the vertices hold the final positions and match each vertexIndex.
  for (const auto& ci : info_.characterInfo)
    for (Vector3 v : {ci.bottomLeft, ci.topLeft, ci.topRight, ci.bottomRight}) info_.vertices.push_back(v);
}

void TextMesh::StartReading() {
  if (havePropertiesChanged) ForceMeshUpdate();
  // An empty text never starts a reading, so it counts as complete at once.
  reading_ = info_.characterCount > 0;
  readProgress_ = 0;
}

int TextMesh::maxVisibleCharacters() const {
  if (!reading_) return info_.characterCount;
  // Rounds down, so a character shows only once fully reached: 0.12 seconds at 20 per second gives
  // 2.4, which shows 2.
  return static_cast<int>(std::floor(readProgress_));
}

void TextMesh::Update() {
  if (!reading_) return;
  readProgress_ += Time::unscaledDeltaTime() * (isFastReading_ ? fastReadingSpeed : readingSpeed);
  if (readProgress_ >= static_cast<float>(info_.characterCount)) reading_ = false;
}

void TextMesh::Fields(Archive& ar) {
  ar("text", text_);
  ar("fontSize", fontSize);
  ar("characterSpacing", characterSpacing);
  ar("lineSpacing", lineSpacing);
  ar("richText", richText);
  ar("alignment", alignment);
  ar("color", color);
  ar("readingSpeed", readingSpeed);
  ar("fastReadingSpeed", fastReadingSpeed);
  // The fields were written directly, past the setters, so the layout is marked stale here.
  if (ar.reading()) havePropertiesChanged = true;
}

ENGINE_REGISTER_COMPONENT(TextMesh)

}  // namespace engine
