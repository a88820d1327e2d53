/*
 * Converts an animation clip's curves to and from JSON, with each property written as a text name.
 * One table serves both directions, so a name that is written can be read back.
 */
#include "engine/animation/AnimationClipCurve.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {
constexpr struct {
  ClipProperty property;
  const char* name;
} kProperties[] = {{ClipProperty::Active, "active"},   {ClipProperty::Alpha, "alpha"},
                   {ClipProperty::Scale, "scale"},     {ClipProperty::ScaleX, "scale.x"},
                   {ClipProperty::ScaleY, "scale.y"}, {ClipProperty::ScaleZ, "scale.z"}};
}  // namespace

const char* ClipPropertyName(ClipProperty property) {
  for (const auto& p : kProperties)
    if (p.property == property) return p.name;
  // Reached only by a value outside the table; from_json refuses this text.
  return "?";
}

void to_json(Json& j, const AnimationClipCurve& c) {
  j = Json{{"path", c.path}, {"property", ClipPropertyName(c.property)}, {"curve", c.curve}};
}

void from_json(const Json& j, AnimationClipCurve& c) {
  if (!j.is_object()) throw std::runtime_error("a clip curve is an object with a path, a property and a curve");
  c.path = j.value("path", std::string());
  const std::string name = j.at("property").get<std::string>();
  // The match is exact, case included: "scale.x" is accepted, "Scale.X" ends in the throw below.
  bool known = false;
  for (const auto& p : kProperties)
    if (name == p.name) {
      c.property = p.property;
      known = true;
    }
  if (!known) throw std::runtime_error("a clip curve cannot drive \"" + name + "\"");
  c.curve = j.at("curve").get<AnimationCurve>();
}

}  // namespace engine
