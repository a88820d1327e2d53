#pragma once
// The loading screen on the rig: a tip (a picture object and a text) chosen from the
// "TipsOrder" rows, or a sprite animation on the headset kind that uses it, shown while a
// scene change runs. Each tip also sets how long the screen stays up after the work is done.
//
// The choice, in order: a forced row (the studio logo on the first change); the first
// priority-99 row for the target scenes (the title's at most once a run, with the logo);
// the lowest-priority row 1 to 98 for the target scenes not yet shown in this save; else a
// random row among those the story progress allows, never one of priority 99. When no row
// can be drawn, no tip is shown and the wait is 0.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/sceneflow/TipsOrder.h"
#include "core/types/SceneTypes.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/render/TextMesh.h"

class LoadingTipsController : public engine::Component {
 public:
#define LOADING_TIPS_IMAGE_TYPE_MEMBERS(X) X(NONE, 0) X(RANDOM, 1)
  ENGINE_ENUM_IN_CLASS(ImgaeType, int, LOADING_TIPS_IMAGE_TYPE_MEMBERS)
#define LOADING_TIPS_LOADING_TYPE_MEMBERS(X) X(Tips, 0) X(SpriteAnimation, 1)
  ENGINE_ENUM_IN_CLASS(LoadingType, int, LOADING_TIPS_LOADING_TYPE_MEMBERS)

  // Designers' settings.
  std::string tipsOrderAsset = "data/TipsOrder";
  engine::Ref<engine::GameObject> tipsObjectsRoot;
  engine::Ref<engine::TextMesh> tipsTextJp;
  engine::Ref<engine::TextMesh> tipsTextEn;
  engine::Ref<engine::GameObject> loadingImageAnimation;
  void Fields(engine::Archive& archive) override;

  TipsOrder tipsOrder;
  std::vector<engine::Ref<engine::GameObject>> tipsObjectList;
  std::map<std::string, engine::Ref<engine::GameObject>> tipsObjectDict;
  engine::Ref<engine::GameObject> tipsObject;
  int loadingImageID = -1;
  bool IsShowing = false;

  void Init();
  void ShowLoadingTips(ImgaeType imageType, ISMS_SceneType master, SC_SceneType child, int forceTipsIndex = -1);
  void ShowLoadingSpriteAnimation();
  void DisableLoadObject();
  float checkLoadWait() const;
  void SetActiveTipsObject(const std::string& objectName, bool active);
  void SetText(const TipsOrder& rows, int index);

  // What the choice needs besides the rows; the controller fills it from the save record,
  // the scene change and the text language.
  struct ChoiceInput {
    int clearCount = 0;
    ImgaeType imageType = ImgaeType::RANDOM;
    ISMS_SceneType master = ISMS_SceneType::None;
    SC_SceneType child = SC_SceneType::None;
    int forceTipsIndex = -1;
    bool* alreadyShowLogo = nullptr;
    std::function<bool(int)> getAppearFlag;
    std::function<void(int, bool)> setAppearFlag;
  };
  struct Choice {
    int row = -1;        // -1: no tip
    std::string prefix;  // log prefix of the shown row
  };
  // The choice of a tip, with its log lines; sets appear flags and the logo flag as it goes.
  static Choice ChooseTip(const TipsOrder& rows, ChoiceInput& input);
  // Whether a row's scene name matches the target scenes.
  static bool Matches(const std::string& prioritySceneName, ISMS_SceneType master, SC_SceneType child);

 private:
  void ShowRow(int row, const std::string& prefix);
};
ENGINE_ENUM_TABLE(LoadingTipsController::ImgaeType, LOADING_TIPS_IMAGE_TYPE_MEMBERS)
ENGINE_ENUM_TABLE(LoadingTipsController::LoadingType, LOADING_TIPS_LOADING_TYPE_MEMBERS)
