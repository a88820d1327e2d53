#pragma once
// One list of pre-made objects on a name plate: the two nickname words of one language
// (NAME), or the three digit columns of an actor number (NUMBER). Showing a value switches
// objects on and off; nothing is built after the plate is made.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

class NameCandidateList : public engine::Component {
 public:
  enum class LIST_TYPE { NUMBER = 0, NAME = 1 };
  static constexpr int kFirstWords = 6;
  static constexpr float kDigitColumnSpacing = 0.3f;

  LIST_TYPE listType = LIST_TYPE::NAME;
  // NAME: first words by slot, second words by place. NUMBER: ones, tens, hundreds by digit.
  std::vector<engine::Ref<engine::GameObject>> canditateList0;
  std::vector<engine::Ref<engine::GameObject>> canditateList1;
  std::vector<engine::Ref<engine::GameObject>> canditateList2;
  std::vector<engine::Vector3> offsetPosition_List1;  // second-word group's place per first word
  engine::Ref<engine::GameObject> zeroToTen;          // one digit column, digits in value order
  engine::Ref<engine::GameObject> playerNum_One;
  engine::Ref<engine::GameObject> playerNum_Hundred;
  int playerNum_Ones = 0;
  int playerNum_Tens = 0;
  int playerNum_Hunderds = 0;

  void Fields(engine::Archive& ar) override;
  void Awake() override;

  void Diactive();
  void PlayerNameActive(int num1, int num2);
  void PlayerNumActive(int num);

  // The three digits shown for a number: {hundreds, tens, ones}.
  struct Digits {
    int hundreds{};
    int tens{};
    int ones{};
  };
  static Digits DigitsOf(int num);

 private:
  void BuildColumns();
  bool built_ = false;
};
