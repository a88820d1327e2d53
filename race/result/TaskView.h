#pragma once
// One row of the task list: the task's text, the reward's icon and amount, and its cleared
// state in the row's animator. The fourth row of a list announces that all three are done.
#include <string>
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

class TaskView : public engine::Component {
 public:
  enum class ItemType { OmbraPoint = 0, MagicStone = 1 };
  struct Params {
    bool isClear = false;
    std::string taskName;
    ItemType itemType = ItemType::OmbraPoint;
    int itemAmount = 0;
  };

  static constexpr const char* kCompleteText = "Complete!";

  engine::Ref<engine::TextMesh> taskNameText;
  engine::Ref<engine::SpriteRenderer> itemIconRenderer;
  engine::Ref<engine::TextMesh> itemAmountText;
  // Entry 0 the soft-currency icon, entry 1 the magic-stone icon.
  std::vector<engine::SpritePtr> itemSprites;
  engine::Ref<engine::Animator> animator;

  void Init();
  void SetParams(const Params& params, bool ignoreSetTaskName);
  void Usually();
  void Cleared();
  void Clear();
  void Completed();
  void Complete();

  void Fields(engine::Archive& ar) override;

 private:
  void SetBool(const char* name, bool value);
  void ShowComplete();
};
