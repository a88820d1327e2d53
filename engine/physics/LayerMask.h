#pragma once
// The 32 physics layers by name, and masks of them. Layer names are a project setting: the
// engine knows its built-in ones ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2,
// "Water" 4, "UI" 5); the game may name the others with SetLayerName. Names are kept per
// world, and Engine::Reset brings back the built-in ones.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;

  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value(mask) {}
  constexpr operator int() const { return value; }

  // The layer number of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // The name of a layer, or "" when the layer is unnamed or out of 0..31.
  static std::string LayerToName(int layer);
  // The mask of the named layers; names that match no layer add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMask(std::initializer_list<std::string_view>{std::string_view(names)...});
  }

  // Names a layer (the project's settings); an empty name clears it. Out-of-range layers are
  // refused with an error log.
  static void SetLayerName(int layer, std::string name);
  // Back to the built-in names only.
  static void ResetLayerNames();
};

}  // namespace engine
