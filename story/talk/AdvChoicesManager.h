#pragma once
// The choice panel of the talk scenes: up to three answer buttons in the world, pointed at
// with the dominant-hand pointer. The chosen one stays a moment, the panel shrinks away and
// the runner follows that branch.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "story/talk/AdvChoicePointer.h"
#include "story/talk/TalkCompanions.h"

namespace Talk {

class AdvChoicesManager : public engine::Component, public ChoicePanel {
 public:
  static constexpr float kChosenSeconds = 1.0f;
  static constexpr float kShrinkSeconds = 0.175f;

  engine::Ref<TalkManager> talkManager;
  std::vector<engine::Ref<engine::GameObject>> choices;
  std::vector<engine::Ref<engine::Button>> btns;
  std::vector<engine::Ref<engine::BoxCollider>> btnCols;
  std::vector<engine::Ref<engine::TextMesh>> texts;
  engine::Ref<AdvChoicePointer> advChoicePointer;
  engine::Ref<engine::Transform> pivot;
  bool stay = false;

  void SetManager(TalkManager* manager) override;
  void Init() override;
  void SetChoices(const std::string& text1, const std::string& text2, const std::string& text3) override;
  bool IsWaitingChoice() const override { return stay; }
  void ResetPanel() override { Init(); }

  void Choose(int index);
  void SetStay(bool b);
  void UnableButtons(int index);

  void Awake() override;
  void Fields(engine::Archive& ar) override;

 private:
  void FillChoice(size_t i);
  void SetColliderOn(size_t i, bool on);
  bool clicksBound_ = false;
};

}  // namespace Talk
