/*
 * Start prepares the shared dialog object and its sound source, then calls ClassInit on the
 * progress manager. That manager comes back here for the dialog manager, the sound source and the
 * two name lookups when it shows a step. If the scene has no progress manager, the dialog is still
 * set up, but nothing is started from here.
 */
#include "story/tutorial/TutorialDialogResourceManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "story/tutorial/TutorialProgressManager.h"

ENGINE_REGISTER_COMPONENT(TutorialDialogResourceManager)

void TutorialDialogResourceManager::Start() {
  SystemDialogManager::Init();
  engine::GameObject* dialog = dialogObject.get();
  if (dialog) {
    dialog->transform()->SetParent(transform(), false);
    dialog->SetName("PF_Dialog");
    // The shared dialog template carries no sound source; the tutorial's voices need one.
    auto* source = dialog->GetComponent<engine::AudioSource>();
    if (!source) source = dialog->AddComponent<engine::AudioSource>();
    audioSource = engine::Ref<engine::AudioSource>(source);
  }
  if (DialogManager* manager = dialogManager.get()) manager->Init(true);
  engine::GameObject* progress = engine::GameObject::Find(TutorialProgressManager::kObjectName);
  auto* manager = progress ? progress->GetComponent<TutorialProgressManager>() : nullptr;
  if (!manager) {
    engine::Debug::LogError(std::string("TutorialDialogResourceManager: no \"") + TutorialProgressManager::kObjectName +
                            "\" in the scene");
    return;
  }
  // This comes last because ClassInit takes the dialog manager from this component at once.
  manager->ClassInit();
}

int TutorialDialogResourceManager::CheckTextureName(const std::string& name) const {
  // Empty slots are passed over but still counted, so the result is a true index into spriteList.
  for (std::size_t i = 0; i < spriteList.size(); ++i)
    if (spriteList[i] && spriteList[i]->name == name) return static_cast<int>(i);
  return kNotFound;
}

int TutorialDialogResourceManager::CheckMovieName(const std::string& name) const {
  // Part of a name is enough: "Fly" finds a clip called "Fly_ja", and the earlier of two matches
  // wins.
  for (std::size_t i = 0; i < videoClip_ja_JP_List.size(); ++i)
    if (videoClip_ja_JP_List[i] && videoClip_ja_JP_List[i]->name.find(name) != std::string::npos)
      return static_cast<int>(i);
  engine::Debug::LogError("指定されたMovieNameで見つかりませんでした。　Name == " + name);
  return kNotFound;
}
