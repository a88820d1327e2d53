#pragma once
// The stage map's info panel: the focused stage's number, title, description, partner icon,
// best scores and its three tasks.
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "race/result/StageScoreView.h"
#include "race/result/TaskListView.h"
#include "race/result/TaskView.h"

class StageInfoView : public engine::Component {
 public:
  struct Params {
    int stageNumber = 0;
    bool isOpen = false;
    std::string stageTitle;
    std::string stageSubtitle;
    std::string description;
    int partnerId = 0;
    StageScoreView::Params stageScoreParams;
    std::vector<TaskView::Params> taskViewsParams;
  };

  engine::Ref<engine::TextMesh> stageNumberText, stageTitleText, descriptionText;
  engine::Ref<engine::SpriteRenderer> partnerIconSprite;
  // By partner character key (0 the player).
  std::vector<engine::SpritePtr> charaIconSprites;
  engine::Ref<StageScoreView> stageScoreView;
  engine::Ref<TaskListView> taskListView;
  engine::Ref<engine::GameObject> taskListLockView;  // not read
  engine::Ref<engine::GameObject> stageFrame, stageInfo, stageScore, stageTaskList, stageFrameLock;

  void Init();
  void SetParams(const Params& params);
  void SetActiveView(bool isStageOpen);

  void Fields(engine::Archive& ar) override;
};
