/*
 * Builds dialog requests from text, pictures and videos and passes them to the DialogManager on a
 * dialog created from a template. CreateDialog, called by Init, has to succeed first; until then,
 * and after DisposeDialog, showing, updating and closing do nothing. Each Show method fills a new
 * dialogData and ends in OpenDialog, and the StringID forms look up their text and call the string
 * forms. Pictures and videos are chosen by index from the designers' lists.
 */
#include "core/dialog/SystemDialogManager.h"

#include <algorithm>

#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SystemDialogManager)

namespace {
// Gives an empty string when there is no localize manager, so the dialog still opens.
std::string TextOf(StringID id) {
  LocalizeManager* localize = GameInstance::LocalizeManager();
  return localize ? localize->GetText(id) : std::string();
}
// Asks for the voice language, which chooses the videos; the typing speed in the views depends on
// the text language instead. A missing manager counts as Japanese.
bool VoiceIsJapanese() {
  LocalizeManager* localize = GameInstance::LocalizeManager();
  return !localize || localize->CurrentVoiceLanguage() == LocalizeManager::kJapanese;
}
// An index outside the list gives a default T, which is a null pointer for pictures and clips:
// with three entries, both -1 and 3 give null.
template <class T>
T At(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : T{};
}
}  // namespace

void SystemDialogManager::Init() {
  GameManager* gm = GameInstance::GameManager();
  engine::GameObject* rig = gm ? gm->PlayerObject.get() : nullptr;
  CreateDialog(rig ? rig->transform() : nullptr, "SystemDialog");
}

void SystemDialogManager::CreateDialog(engine::Transform* parent, const std::string& name) {
  const engine::Prefab* prefab = PF_Dialog.get();
  if (!prefab) {
    engine::Debug::LogError(TypeName() + ": no dialog template \"" + PF_Dialog.path + "\"");
    return;
  }
  engine::GameObject* created = engine::Instantiate(*prefab, parent);
  created->SetName(name);
  // Stored before the DialogManager is looked up, so that DisposeDialog can destroy the object
  // even if the lookup fails.
  dialogObject = created;
  dialogManager = engine::Ref<DialogManager>(created->GetComponent<DialogManager>());
  if (!dialogManager) {
    engine::Debug::LogError(TypeName() + ": the dialog template \"" + PF_Dialog.path + "\" has no DialogManager");
    return;
  }
  // Started as a non-tutorial dialog, so its requests do not show the trigger icon.
  dialogManager->Init(false);
}

// Meant to be called after a scene change, which clears the pointer's handlers.
void SystemDialogManager::SetDialogEvent() {
  if (DialogManager* m = dialogManager.get()) m->SetRayCastEvent();
}

void SystemDialogManager::OpenDialog() {
  if (DialogManager* m = dialogManager.get()) m->OpenDialog(dialogData);
}

void SystemDialogManager::ShowText(const std::string& text, bool isQuibDialog, engine::Transform* position,
                                   Callback onClosed, bool hideOKButton) {
  // A new object for each call: the open view may still hold the previous request through its
  // shared pointer, and refilling that one would change the request under it.
  dialogData = std::make_shared<DialogDataStructure>();
  dialogData->text = text;
  dialogData->dialogPosition = position;
  dialogData->onClosedCallback = std::move(onClosed);
  dialogData->isHideOKButton = hideOKButton;
  dialogData->isQuibDialog = isQuibDialog;
  OpenDialog();
}

void SystemDialogManager::ShowText(StringID id, bool isQuibDialog, engine::Transform* position, Callback onClosed,
                                   bool hideOKButton) {
  // The id becomes text at this moment, so a later change of language does not alter an open
  // dialog.
  ShowText(TextOf(id), isQuibDialog, position, std::move(onClosed), hideOKButton);
}

void SystemDialogManager::ShowTextAndImage(const std::string& text, int spriteIndex, engine::Transform* position,
                                           Callback onClosed, bool hideOKButton) {
  dialogData = std::make_shared<DialogDataStructure>();
  dialogData->text = text;
  dialogData->spriteImage = At(spriteList, spriteIndex);
  // A missing picture is logged but does not stop the dialog. With two pictures and index 5,
  // spriteImage is null, JudgeDialogMode returns STANDARD and the text is shown alone.
  if (!dialogData->spriteImage)
    engine::Debug::LogError("SystemDialogManager.ShowTextAndImage: no picture at index " + std::to_string(spriteIndex));
  dialogData->dialogPosition = position;
  dialogData->onClosedCallback = std::move(onClosed);
  dialogData->isHideOKButton = hideOKButton;
  OpenDialog();
}

void SystemDialogManager::ShowTextAndImage(StringID id, int spriteIndex, engine::Transform* position, Callback onClosed,
                                           bool hideOKButton) {
  ShowTextAndImage(TextOf(id), spriteIndex, position, std::move(onClosed), hideOKButton);
}

void SystemDialogManager::ShowTextAndVideo(const std::string& text, int videoIndex, engine::Transform* position,
                                           Callback onClosed, bool hideOKButton, bool autoCloseWhenVideoEnd,
                                           bool videoLoop) {
  dialogData = std::make_shared<DialogDataStructure>();
  dialogData->text = text;
  dialogData->dialogPosition = position;
  dialogData->onClosedCallback = std::move(onClosed);
  dialogData->isHideOKButton = hideOKButton;
  dialogData->isAutoCloseVideoEnd = autoCloseWhenVideoEnd;
  dialogData->isVideoLoop = videoLoop;
  if (!VoiceIsJapanese()) {
    dialogData->videoClip = At(videoClip_en_US_List, videoIndex);
    if (!dialogData->videoClip) {
      engine::Debug::LogWarning("多言語ボイス用動画が見つからなかったので、日本語ボイス用動画を設定します。");
      // Both lists share one index. With two clips in the en_US list and three in the ja_JP list,
      // index 2 finds nothing in the first and takes the third clip of the second.
      dialogData->videoClip = At(videoClip_ja_JP_List, videoIndex);
    }
  } else {
    dialogData->videoClip = At(videoClip_ja_JP_List, videoIndex);
  }
  // Without a clip in either list the request opens as a plain text dialog, and
  // autoCloseWhenVideoEnd has no effect because VideoEndAutoClose needs a clip.
  if (!dialogData->videoClip)
    engine::Debug::LogError("SystemDialogManager.ShowTextAndVideo: no video at index " + std::to_string(videoIndex));
  OpenDialog();
}

void SystemDialogManager::ShowTextAndVideo(StringID id, int videoIndex, engine::Transform* position, Callback onClosed,
                                           bool hideOKButton, bool autoCloseWhenVideoEnd, bool videoLoop) {
  ShowTextAndVideo(TextOf(id), videoIndex, position, std::move(onClosed), hideOKButton, autoCloseWhenVideoEnd,
                   videoLoop);
}

void SystemDialogManager::CloseDialog() {
  // Closing this way runs the request's on-closed callback.
  if (DialogManager* m = dialogManager.get()) m->DiactiveDialog();
}

void SystemDialogManager::UpdateDialogText(const std::string& text) {
  // The text is dropped if the current view is not open.
  if (DialogManager* m = dialogManager.get()) m->UpdateDialogText(text);
}

void SystemDialogManager::UpdateDialogText(StringID id) { UpdateDialogText(TextOf(id)); }

int SystemDialogManager::AddSprite(engine::SpritePtr sprite) {
  spriteList.push_back(std::move(sprite));
  // The index to pass to ShowTextAndImage, good until a picture before it is removed.
  return static_cast<int>(spriteList.size()) - 1;
}

void SystemDialogManager::RemoveSprite(const engine::SpritePtr& sprite) {
  auto it = std::find(spriteList.begin(), spriteList.end(), sprite);
  // Erases the first match, and later pictures move down by one: after index 1 is removed, the
  // picture at 2 is found at 1. An unknown sprite changes nothing.
  if (it != spriteList.end()) spriteList.erase(it);
}

// Picks the clip by the same rule as ShowTextAndVideo, fallback included, so the length belongs to
// the video that would be shown. The result is -1 when no list has a clip at the index.
float SystemDialogManager::GetVideoLengthByIndex(int index) const {
  auto japanese = [&]() -> float {
    engine::VideoClipPtr clip = At(videoClip_ja_JP_List, index);
    return clip ? static_cast<float>(clip->length) : -1.0f;
  };
  if (VoiceIsJapanese()) return japanese();
  if (engine::VideoClipPtr clip = At(videoClip_en_US_List, index)) return static_cast<float>(clip->length);
  engine::Debug::LogWarning("多言語ボイス用動画が見つからなかったので、日本語ボイス用動画の長さを取得します。");
  return japanese();
}

// Destroys the object without going through CloseDialog, so no on-closed callback is called from
// here. Clearing both references turns later calls into no-ops.
void SystemDialogManager::DisposeDialog() {
  if (engine::GameObject* go = dialogObject.get()) engine::Object::Destroy(go);
  dialogObject.reset();
  dialogManager.reset();
}

void SystemDialogManager::Fields(engine::Archive& ar) {
  ar("PF_Dialog", PF_Dialog);
  ar("spriteList", spriteList);
  ar("videoClip_ja_JP_List", videoClip_ja_JP_List);
  ar("videoClip_en_US_List", videoClip_en_US_List);
}
