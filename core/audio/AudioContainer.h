#pragma once
// A stored clip container ("Audio/MS_InGame_AC_ja_JP"): the clips of one scene in list
// order. A clip id is the entry's index in the list (the clip enums name them); audioID is
// stored with the entry and not used for lookups.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/audio/AudioClip.h"

class AudioContainer {
 public:
  struct ContainerData {
    engine::AudioClipPtr audioClip;
    std::string audioName;
    int audioID = 0;
  };

  std::string name;
  std::vector<ContainerData> audioDataList;

  int Count() const { return static_cast<int>(audioDataList.size()); }

  // The clip of entry `id`, or nullptr outside 0 .. Count()-1 (no log).
  engine::AudioClipPtr GetAudioClip(int id) const;
  // The clip of the first entry named `name`; nullptr with an error when there is none.
  engine::AudioClipPtr GetAudioClip(std::string_view clipName) const;
  // The index of the first entry named `name`; -1 with an error when there is none.
  int GetAudioClipID(std::string_view clipName) const;

  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  engine::AudioClipPtr GetAudioClip(E id) const {
    return GetAudioClip(static_cast<int>(id));
  }

  // A stored container by asset path, or nullptr when there is none (or it is broken; that
  // is logged).
  static std::shared_ptr<AudioContainer> Load(const std::string& assetPath);
  static std::shared_ptr<AudioContainer> Parse(std::string_view json, const std::string& where);
};
