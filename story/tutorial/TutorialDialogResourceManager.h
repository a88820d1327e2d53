#pragma once
// The tutorial's own dialog: the system dialog's pictures and videos, kept under this object
// and named "PF_Dialog", with the sound source on which every tutorial voice line plays. When
// it starts it hands over to the progress manager.
#include <string>

#include "core/dialog/SystemDialogManager.h"
#include "engine/audio/AudioSource.h"

class TutorialDialogResourceManager : public SystemDialogManager {
 public:
  static constexpr const char* kObjectName = "TutorialDialogResourceManager";
  static constexpr int kNotFound = 99;

  engine::Ref<engine::AudioSource> audioSource;

  DialogManager* GetDialogManager() const { return dialogManager.get(); }
  // The index of the first picture of that exact name, else 99.
  int CheckTextureName(const std::string& name) const;
  // The index of the first Japanese video whose name contains `name`, else 99 (logged).
  int CheckMovieName(const std::string& name) const;

  void Start() override;
};
