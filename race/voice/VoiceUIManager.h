#pragma once
// The race's subtitle log: up to four rows of race speech, the newest on top, each cleared
// textClearTime seconds after it appeared.
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Object.h"
#include "engine/input/Keyboard.h"
#include "flight/magic/MagicGageNotice.h"

namespace engine {
class TextMesh;
}
class SingleRaceSpeech;

#define VOICE_UI_SPEECH_TEXT_MEMBERS(X)                                                               \
  X(NONE, 0) X(START, 1) X(SECONDRAP, 2) X(LASTRAP, 3) X(MAGICFULL, 4) X(MAGICLOW, 5) X(WARN_CURSE, 6) \
  X(USED_CURSE, 7) X(NOTICE_1ST, 8) X(NOTICE_2ND, 9) X(NOTICE_3RD, 10) X(NOTICE_4TH, 11)              \
  X(SPECIAL_READY, 12) X(MAX, 13)
// The order of the speech row's text fields: GRETHOLDE and TAMARIKA are the other way round
// from the race's character keys (ToCHARA converts).
#define VOICE_UI_CHARA_MEMBERS(X) \
  X(NONE, 0) X(MIRT, 1) X(PELVA, 2) X(ORVY, 3) X(SELKA, 4) X(BRISCA, 5) X(GRETHOLDE, 6) X(TAMARIKA, 7)

class VoiceUIManager : public engine::Component, public MagicGageNotice {
 public:
  ENGINE_ENUM_IN_CLASS(SPEECH_TEXT, int, VOICE_UI_SPEECH_TEXT_MEMBERS)
  ENGINE_ENUM_IN_CLASS(CHARA, int, VOICE_UI_CHARA_MEMBERS)

  // Rows kept: a text that scrolls past this row is lost.
  static constexpr int kKeptRows = 4;

  // ---- Designers' settings ---------------------------------------------------------------
  // Row 0 is the newest.
  std::vector<engine::Ref<engine::TextMesh>> RaceCharacterVoice;
  float textClearTime = 6.0f;

  // ---- Run-time state --------------------------------------------------------------------
  std::vector<float> textTimer = std::vector<float>(5, 0.0f);
  int addNo = 0;
  // The race speech rows by speech id; the "SingleRaceSpeech" worksheet's rows when the
  // scene gives none.
  std::vector<const SingleRaceSpeech*> speechDataArray;
  // The character (a race character key) whose lines are shown.
  int playerPartnerCharactorID = 1;

  // A race character key (1 MIRT .. 7 GRETHOLDE) as the speech row's field order.
  static CHARA ToCHARA(int characterKey);

  // MagicGageNotice
  void NoticeMagicGageFull(int character) override;
  void RaceReady();
  void LapNo(int remainingLaps);
  void WarnItem(int item, int character);
  void UsedItem(int item, int character);
  void ChangeRank(int rank);
  void ClearAll();
  void addText(const std::string& text);
  // The text of a speech line for a character in CHARA order. The lines above take race
  // character keys and convert them. The line is the table's own (no copy: a subtitle shown
  // mid-race builds no string).
  const std::string& SetText(SPEECH_TEXT speechID, int chara) const;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;

 private:
  void ResolveSpeechRows();
  void EnsureTimers();
  mutable std::string errorText_;  // the text shown for a character outside the table
  engine::KeyClaim debugKey_;       // Q adds a test line, in debug builds
};

ENGINE_ENUM_TABLE(VoiceUIManager::SPEECH_TEXT, VOICE_UI_SPEECH_TEXT_MEMBERS)
ENGINE_ENUM_TABLE(VoiceUIManager::CHARA, VOICE_UI_CHARA_MEMBERS)
