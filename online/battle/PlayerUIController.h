#pragma once
// The panel of one battle player, fixed before the head camera on its owner's client: time
// left, total score, every player's score row, the countdown, the wait panel with its start
// button and the result panel. Fed by the master client's calls.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "online/battle/MultiBattleState.h"

namespace engine {
class TextMesh;
class CanvasGroup;
class Button;
}  // namespace engine
class PlayerSyncController;

class PlayerUIController : public engine::Component {
 public:
  struct PlayerScorePanel {
    engine::Ref<engine::TextMesh> nameText, largeEnemyKillText, mediumEnemyKillText, smallEnemyKillText;
  };
  struct ResultPanel {
    engine::Ref<engine::TextMesh> nameText, largeEnemyKillText, mediumEnemyKillText, scoreText, rankText;
  };
  // A score text holds at most this many bytes; longer ones are refused.
  static constexpr size_t kMaxScoreTextBytes = 2048;
  static constexpr int kMaxCountDown = 10;

  engine::Ref<PlayerSyncController> playerSyncController;
  engine::Ref<engine::TextMesh> countDownText;
  engine::Ref<engine::CanvasGroup> waitCanvasGroup;
  engine::Ref<engine::CanvasGroup> resultCanvasGroup;
  std::vector<PlayerScorePanel> playerScoreArray;
  std::vector<ResultPanel> resultTextArray;
  engine::Ref<engine::Button> gameStartButton;
  engine::Ref<engine::TextMesh> timeText;
  std::vector<engine::Ref<engine::TextMesh>> totalScoreText;

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void Start() override;

  void SetPlayUI(int time, int item);
  void SetUIPanel(MultiBattleState state);
  void SetTotalData(const std::string& totalData);
  void SetResultData(const std::string& result);
  void SetScoreData(int score, int totalScore);
  void StartCountDown(int sec);
  void ShowResultUI();
  void HideResultUI();

  // The score text's entries, each split at ","; false for a text over its bound.
  static bool SplitScoreText(const std::string& text, size_t maxEntries, std::vector<std::vector<std::string>>& entries);

 private:
  void BuildRows();
  // The hand's pointer presses the start button: its handlers, added again after a scene
  // change cleared them, and the ray on only while the wait panel shows.
  void HookPointer(bool rayOn);
  std::vector<engine::Ref<engine::TextMesh>> playerScoreTexts_, resultTexts_;
  engine::Ref<engine::Component> pointer_;
  int pointerGeneration_ = -1;
  bool rowsBuilt_ = false;
  bool listening_ = false;
};
