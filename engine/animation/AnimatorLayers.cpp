/*
 * Keeps the animator's layers as a list whose index 0 is the base layer, and moves the others to
 * and from the archive as two parallel lists of names and weights.
 */
#include "engine/animation/Animator.h"
#include "engine/Math.h"

namespace engine {

int Animator::GetLayerIndex(const std::string& layerName) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == layerName) return static_cast<int>(i);
  return -1;
}

std::string Animator::GetLayerName(int index) const {
  if (index < 0 || index >= layerCount()) return {};
  return layers_[static_cast<size_t>(index)].name;
}

float Animator::GetLayerWeight(int index) const {
  if (index < 0 || index >= layerCount()) return 0.0f;
  return layers_[static_cast<size_t>(index)].weight;
}

void Animator::SetLayerWeight(int index, float weight) {
  if (index < 0 || index >= layerCount()) return;
  layers_[static_cast<size_t>(index)].weight = Mathf::Clamp01(weight);
}

void Animator::LayerFields(Archive& ar) {
  std::vector<std::string> names;
  std::vector<float> weights;
  if (ar.writing()) {
    // Starts at 1 because the base layer is not part of the archived lists.
    for (size_t i = 1; i < layers_.size(); ++i) {
      names.push_back(layers_[i].name);
      weights.push_back(layers_[i].weight);
    }
  }
  ar("layers", names);
  ar("layerWeights", weights);
  // Without names the present layers stay. Otherwise all but the base are replaced: names A and B
  // with the single weight 0.5 give A 0.5 and B 0.
  if (ar.reading() && !names.empty()) {
    layers_.resize(1);
    for (size_t i = 0; i < names.size(); ++i)
      layers_.push_back(Layer{names[i], i < weights.size() ? Mathf::Clamp01(weights[i]) : 0.0f});
  }
}

}  // namespace engine
