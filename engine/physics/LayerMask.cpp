/*
 * Maps layer names to numbers and bit masks by searching a per-world table of 32 strings. Both
 * GetMask overloads resolve each name through NameToLayer, so a rename affects later calls only;
 * masks already built keep their bits.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

using Names = std::array<std::string, LayerMask::kLayerCount>;

Names BuiltInNames() {
  Names n{};
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

// Per world; a reset brings back the built-in names.
struct LayerNameTable {
  Names names = BuiltInNames();
};
Names& LayerNames() { return detail::Local<LayerNameTable>().names; }

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this check an empty name would match the first of
  // them, layer 3 in the built-in table.
  if (name.empty()) return -1;
  const Names& names = LayerNames();
  // SetLayerName accepts duplicates; the lowest layer with the name wins.
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return "";
  return LayerNames()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  // Unsigned, so layer 31 can set the top bit; "Water" and "UI" give 16 | 32 = 48.
  unsigned mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  unsigned mask = 0;
  for (const std::string& n : names) {
    int layer = NameToLayer(n);
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Debug::LogError("LayerMask.SetLayerName: no layer " + std::to_string(layer));
    return;
  }
  LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() { LayerNames() = BuiltInNames(); }

}  // namespace engine
