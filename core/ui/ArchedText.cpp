/*
 * Rewrites the vertices of laid-out text so that it follows vertexCurve. Update waits for a
 * property change and then calls Bend, which turns each visible character about its own anchor,
 * places it relative to the one before, and finally shifts the whole text to suit the alignments.
 * The edited vertices reach the mesh only through the closing UpdateVertexData.
 */
#include "core/ui/ArchedText.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ArchedText)

namespace {
constexpr float kTangentStep = 0.0001f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

void ArchedText::Awake() { textComponent = engine::Ref<engine::TextMesh>(GetComponent<engine::TextMesh>()); }

void ArchedText::Update() {
  engine::TextMesh* text = textComponent.get();
  if (!text || !text->havePropertiesChanged) return;
  Bend();
}

void ArchedText::Bend() {
  using engine::Vector3;
  engine::TextMesh* text = textComponent.get();
  if (!text) return;
  text->ForceMeshUpdate();
  engine::TextInfo& info = text->textInfo();
  const int n = info.characterCount;
  if (n == 0) return;
  auto& v = info.vertices;

  bool first = true;
  Vector3 prevP, prevA, prevT;
  float lowestY = std::numeric_limits<float>::max(), highestY = std::numeric_limits<float>::lowest();
  float firstAnchorY = 0, lastAx = 0, lastPx = 0;
  for (int k = 0; k < n; ++k) {
    const engine::TextCharacterInfo& ci = info.characterInfo[static_cast<size_t>(k)];
    if (!ci.isVisible) continue;
    const size_t vi = static_cast<size_t>(ci.vertexIndex);
    // The anchor is the middle of the character's width on its baseline. Moving it to the origin
    // makes the rotation below turn the character in place.
    const Vector3 a((v[vi].x + v[vi + 2].x) / 2.0f, ci.baseLine, 0);
    for (size_t j = 0; j < 4; ++j) v[vi + j] -= a;

    // With n = 3 the samples fall at 0.25, 0.5 and 0.75, never at the curve's ends. Invisible
    // characters count in k, so a space still uses up its share of the curve.
    const float x0 = static_cast<float>(k + 1) / static_cast<float>(n + 1);
    const float y0 = vertexCurve.Evaluate(x0);
    const float y1 = vertexCurve.Evaluate(x0 + kTangentStep);
    const Vector3 raw(kTangentStep, y1 - y0, 0);
    const Vector3 t = raw.normalized();
    const float angle = std::acos(engine::Mathf::Clamp(t.x, -1.0f, 1.0f)) * kRadToDeg;
    // acos gives an angle without direction, so the cross product supplies the sign: a slope of -1
    // gives 45 and becomes 315.
    const float z = Vector3::Cross(Vector3(1, 0, 0), raw).z > 0 ? angle : 360.0f - angle;
    const engine::Quaternion rotation = engine::Quaternion::Euler(0, 0, z);
    for (size_t j = 0; j < 4; ++j) v[vi + j] = rotation * v[vi + j];

    // Steps along the mean direction of both tangents, by the distance the two anchors had in the
    // straight text.
    const Vector3 p = first ? a : prevP + (t + prevT).normalized() * (a - prevA).magnitude();
    for (size_t j = 0; j < 4; ++j) v[vi + j] += p;

    lowestY = std::min(lowestY, p.y);
    highestY = std::max(highestY, p.y);
    if (first) firstAnchorY = a.y;
    lastAx = a.x;
    lastPx = p.x;
    first = false;
    prevP = p;
    prevA = a;
    prevT = t;
  }

  if (!first && !(hAlignment == engine::TextAlignment::Left && vAlignment == TextVAlignment::Base)) {
    // Bending pulls the last anchor in while the first stays put. If it moves from 10 to 9, Right
    // shifts the text by 1 and Center by 0.5.
    const float shorter = lastAx - lastPx;
    const float dx = hAlignment == engine::TextAlignment::Right ? shorter
                     : hAlignment == engine::TextAlignment::Center ? shorter / 2.0f
                                                                   : 0.0f;
    const float dy = vAlignment == TextVAlignment::Top      ? firstAnchorY - highestY
                     : vAlignment == TextVAlignment::Bottom ? firstAnchorY - lowestY
                                                            : 0.0f;
    const Vector3 offset(dx, dy, 0);
    for (const auto& ci : info.characterInfo) {
      if (!ci.isVisible) continue;
      for (size_t j = 0; j < 4; ++j) v[static_cast<size_t>(ci.vertexIndex) + j] += offset;
    }
  }
  text->UpdateVertexData();
}

void ArchedText::Fields(engine::Archive& ar) {
  ar("vAlignment", vAlignment);
  ar("hAlignment", hAlignment);
  ar("vertexCurve", vertexCurve);
}
