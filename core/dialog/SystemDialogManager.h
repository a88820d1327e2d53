#pragma once
// The in-world system dialog: created once under the player rig, so it follows the player
// through every scene. Shows a text, a text with a picture, or a text with a video, each with
// an optional on-closed action.
#include <functional>
#include <string>
#include <vector>

#include "core/dialog/DialogDataStructure.h"
#include "core/dialog/DialogManager.h"
#include "core/localize/StringID.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/video/VideoClip.h"

class SystemDialogManager : public engine::Component {
 public:
  using Callback = std::function<void()>;

  // Designers' data.
  engine::PrefabRef PF_Dialog;
  std::vector<engine::SpritePtr> spriteList;
  std::vector<engine::VideoClipPtr> videoClip_ja_JP_List;
  std::vector<engine::VideoClipPtr> videoClip_en_US_List;

  // Run-time state.
  engine::Ref<engine::GameObject> dialogObject;
  engine::Ref<DialogManager> dialogManager;
  DialogDataPtr dialogData;

  // Creates the dialog object and initialises its manager without the tutorial flag.
  virtual void Init();
  // After a scene change has cleared the pointers' handlers: the dialog's handlers again.
  void SetDialogEvent();

  void ShowText(const std::string& text, bool isQuibDialog = false, engine::Transform* position = nullptr,
                Callback onClosed = nullptr, bool hideOKButton = false);
  void ShowText(StringID id, bool isQuibDialog = false, engine::Transform* position = nullptr,
                Callback onClosed = nullptr, bool hideOKButton = false);
  void ShowTextAndImage(const std::string& text, int spriteIndex, engine::Transform* position = nullptr,
                        Callback onClosed = nullptr, bool hideOKButton = false);
  void ShowTextAndImage(StringID id, int spriteIndex, engine::Transform* position = nullptr, Callback onClosed = nullptr,
                        bool hideOKButton = false);
  void ShowTextAndVideo(const std::string& text, int videoIndex, engine::Transform* position = nullptr,
                        Callback onClosed = nullptr, bool hideOKButton = false, bool autoCloseWhenVideoEnd = false,
                        bool videoLoop = false);
  void ShowTextAndVideo(StringID id, int videoIndex, engine::Transform* position = nullptr, Callback onClosed = nullptr,
                        bool hideOKButton = false, bool autoCloseWhenVideoEnd = false, bool videoLoop = false);
  void CloseDialog();
  void UpdateDialogText(const std::string& text);
  void UpdateDialogText(StringID id);

  // Appends a picture and returns its index; removing one moves the later ones down.
  int AddSprite(engine::SpritePtr sprite);
  void RemoveSprite(const engine::SpritePtr& sprite);
  // The length in seconds of a dialog video in the voice language (-1 when there is none).
  float GetVideoLengthByIndex(int index) const;
  void DisposeDialog();

  void Fields(engine::Archive& ar) override;

 protected:
  // Creates the dialog from the template under `parent`, named `name`.
  void CreateDialog(engine::Transform* parent, const std::string& name);
  void OpenDialog();
};
