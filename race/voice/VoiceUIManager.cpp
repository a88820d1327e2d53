/*
 * Shows the partner's race lines as a short scrolling log over a column of text rows. An event
 * method picks a speech id, SetText looks up that line for a character, and addText puts it in row
 * 0 and moves older lines down. Update ages each filled row and blanks it when its time is up.
 * textTimer runs parallel to RaceCharacterVoice, so text and timer have to move together.
 */
#include "race/voice/VoiceUIManager.h"

#include <algorithm>

#include "core/masterdata/MasterData.h"
#include "core/masterdata/SingleRaceSpeech.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Worksheet.h"
#include "engine/render/TextMesh.h"

ENGINE_REGISTER_COMPONENT(VoiceUIManager)

using namespace engine;

void VoiceUIManager::Fields(Archive& ar) {
  ar("RaceCharacterVoice", RaceCharacterVoice);
  ar("textClearTime", textClearTime);
}

VoiceUIManager::CHARA VoiceUIManager::ToCHARA(int characterKey) {
  switch (characterKey) {
    case 1: return CHARA::MIRT;
    case 2: return CHARA::PELVA;
    case 3: return CHARA::ORVY;
    case 4: return CHARA::SELKA;
    case 5: return CHARA::BRISCA;
    case 6: return CHARA::TAMARIKA;
    case 7: return CHARA::GRETHOLDE;
    default: return CHARA::NONE;
  }
}

// Builds a table indexed by speech ID, so IDs 0 and 3 alone give four entries with 1 and 2 null. A
// repeated ID keeps the later row. The entries point into the master data, so its rows must stay
// in place while this table is used, and a filled table is not built again.
void VoiceUIManager::ResolveSpeechRows() {
  if (!speechDataArray.empty()) return;
  const auto& rows = MasterData::Instance().singleRaceSpeech;
  for (const SingleRaceSpeech& row : rows) {
    auto id = Worksheet::ParseInt(row.ID);
    if (!id || *id < 0) continue;
    if (static_cast<size_t>(*id) >= speechDataArray.size()) speechDataArray.resize(static_cast<size_t>(*id) + 1, nullptr);
    speechDataArray[static_cast<size_t>(*id)] = &row;
  }
}

// The speech rows must be resolved before RaceReady looks up the opening line, and ClearAll must
// come before it or that line would be wiped at once.
void VoiceUIManager::Start() {
  ResolveSpeechRows();
  playerPartnerCharactorID = 1;
  addNo = 0;
  ClearAll();
  RaceReady();
  if (engine::Application::IsDebugBuild()) debugKey_ = engine::Keyboard::Claim(engine::KeyCode::Q);
}

// Only grows the timers, so every row index has one; running timers keep their values.
void VoiceUIManager::EnsureTimers() {
  if (textTimer.size() < RaceCharacterVoice.size()) textTimer.resize(RaceCharacterVoice.size(), 0.0f);
}

void VoiceUIManager::Update() {
  EnsureTimers();
  const float dt = Time::deltaTime();
  for (size_t i = 0; i < RaceCharacterVoice.size(); ++i) {
    TextMesh* row = RaceCharacterVoice[i].get();
    if (!row || row->text().empty()) continue;
    textTimer[i] += dt;
    if (textTimer[i] > textClearTime) {
      row->SetText("");
      textTimer[i] = 0.0f;
    }
  }
  // Developers try the log's scrolling with a line of their own.
  if (engine::Application::IsDebugBuild() && engine::Keyboard::GetKeyDown(engine::KeyCode::Q)) addText("aaa");
}

// Only looks a line up; nothing is shown here. The result is a reference, and the error text is
// one shared buffer that the next bad character overwrites, so use or copy it before calling
// again.
const std::string& VoiceUIManager::SetText(SPEECH_TEXT speechID, int chara) const {
  static const std::string kNoLine;
  const int id = static_cast<int>(speechID);
  const SingleRaceSpeech* row =
      id >= 0 && id < static_cast<int>(speechDataArray.size()) ? speechDataArray[static_cast<size_t>(id)] : nullptr;
  if (chara < 1 || chara > 7) {
    errorText_ = "ERROR! SpeechID: " + EnumName(speechID) + "  CharaID: " + std::to_string(chara);
    return errorText_;
  }
  if (!row) {
    Debug::LogWarning("VoiceUIManager: no speech row " + EnumName(speechID));
    return kNoLine;
  }
  switch (static_cast<CHARA>(chara)) {
    case CHARA::MIRT: return row->Mirt;
    case CHARA::PELVA: return row->Pelva;
    case CHARA::ORVY: return row->Orvy;
    case CHARA::SELKA: return row->Selka;
    case CHARA::BRISCA: return row->Brisca;
    case CHARA::GRETHOLDE: return row->Gretholde;
    case CHARA::TAMARIKA: return row->Tamarika;
    default: return kNoLine;
  }
}

// With rows "B", "A", "" a new "C" gives "C", "B", "A". An empty text is pushed the same way and
// leaves row 0 free, so the next line fills it without moving the others. A missing row counts as
// empty, and text moved into it is lost.
void VoiceUIManager::addText(const std::string& text) {
  EnsureTimers();
  const size_t rows = std::min<size_t>(RaceCharacterVoice.size(), kKeptRows);
  if (rows == 0) return;
  static const std::string kNoText;
  auto textOf = [this](size_t i) -> const std::string& {
    return RaceCharacterVoice[i] ? RaceCharacterVoice[i]->text() : kNoText;
  };
  auto set = [this](size_t i, const std::string& t) {
    if (RaceCharacterVoice[i]) RaceCharacterVoice[i]->SetText(t);
  };
  // The first empty row takes the one above it; with none empty the last row is lost.
  size_t free = rows - 1;
  for (size_t i = 0; i < rows; ++i)
    if (textOf(i).empty()) {
      free = i;
      break;
    }
  // Runs upward from the free row so that each text is read before it is overwritten. The timer
  // moves along, so a line keeps its age and scrolling does not prolong it.
  for (size_t i = free; i > 0; --i) {
    set(i, textOf(i - 1));
    textTimer[i] = textTimer[i - 1];
  }
  set(0, text);
  textTimer[0] = 0.0f;
  ++addNo;
}

void VoiceUIManager::ClearAll() {
  EnsureTimers();
  for (size_t i = 0; i < RaceCharacterVoice.size(); ++i) {
    if (RaceCharacterVoice[i]) RaceCharacterVoice[i]->SetText("");
    textTimer[i] = 0.0f;
  }
}

void VoiceUIManager::RaceReady() { addText(SetText(SPEECH_TEXT::START, static_cast<int>(ToCHARA(playerPartnerCharactorID)))); }

void VoiceUIManager::LapNo(int remainingLaps) {
  const int chara = static_cast<int>(ToCHARA(playerPartnerCharactorID));
  if (remainingLaps == 1) addText(SetText(SPEECH_TEXT::LASTRAP, chara));
  else if (remainingLaps == 2) addText(SetText(SPEECH_TEXT::SECONDRAP, chara));
  Debug::Log("<color=red>あと" + std::to_string(remainingLaps) + "週</color>");
}

// The character given is the one holding the item; the line itself is spoken by the player's
// partner.
void VoiceUIManager::WarnItem(int item, int character) {
  if (item != 2 || character == 0) return;
  addText(SetText(SPEECH_TEXT::WARN_CURSE, static_cast<int>(ToCHARA(playerPartnerCharactorID))));
  Debug::Log("<color=red>" + std::to_string(character) + " が " + std::to_string(item) + " を持った</color>");
}

void VoiceUIManager::UsedItem(int item, int character) {
  if (item != 2 || character == 0) return;
  addText(SetText(SPEECH_TEXT::USED_CURSE, static_cast<int>(ToCHARA(playerPartnerCharactorID))));
  Debug::Log("<color=red>" + std::to_string(character) + " が " + std::to_string(item) + " を使った</color>");
}

void VoiceUIManager::ChangeRank(int rank) {
  if (rank < 1 || rank > 4) {
    addText("");
    return;
  }
  // Ranks 1 to 4 map to speech ids 8 to 11, so those four entries must stay consecutive and in
  // rank order.
  addText(SetText(static_cast<SPEECH_TEXT>(rank + 7), static_cast<int>(ToCHARA(playerPartnerCharactorID))));
}

// Unlike the other events, the line is spoken by the character passed in, not by the player's
// partner.
void VoiceUIManager::NoticeMagicGageFull(int character) {
  if (character == 0) return;
  addText(SetText(SPEECH_TEXT::SPECIAL_READY, static_cast<int>(ToCHARA(character))));
}
