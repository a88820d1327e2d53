/*
 * Keeps the player's save record in memory, loads and stores it through a platform storage object,
 * and answers get and set calls on it. Init picks the storage and, with AutoLoad, calls Load,
 * which ends with either the stored record, converted to the latest version and repaired, or a new
 * game. Most accessors use Data or Stages for a logged null check and Index to turn a game number
 * into an array position. Setters change memory only; Save writes it out. A ResultScope brackets
 * several changes and puts the record back if a currency change was refused meanwhile.
 */
#include "core/save/SaveDataManager.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <stdexcept>

#include "core/save/AndroidSaveLoad.h"
#include "core/save/SaveDataJson.h"
#include "core/save/SaveDataRepair.h"
#include "core/save/SaveDataStream.h"
#include "engine/Application.h"
#include "engine/Archive.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SaveDataManager)

using engine::Debug;
using engine::Format;
using engine::ToText;

namespace {

// Stage numbers run from 1 to kStages, while challenge numbers start at 0, so a stage needs 1
// taken off before it indexes an array and a challenge does not.
constexpr int kStages = SaveDataTypes::StageRecordFields::stageAmount;
constexpr int kChallenges = SaveDataTypes::StageRecordFields::challengeAmount;

// The loader's trace goes to the console, beside the developer log; a release build, whose
// log is off, has no console to write to.
void Console(std::string_view text) {
  if (Debug::Enabled()) std::cout << text << std::endl;
}

std::string Op(std::string_view op) { return "SaveDataManager." + std::string(op); }

// Names the wanted type for Expect's message at compile time, as there is no record of that type
// to ask.
template <class R>
constexpr std::string_view RecordName() {
  if constexpr (std::is_same_v<R, SaveDataTypes::GameData_v1_2_0>) return "GameData_v1_2_0";
  else if constexpr (std::is_same_v<R, SaveDataTypes::GameData_v1_1_0>) return "GameData_v1_1_0";
  else return "GameData";
}

// A record of another version throws just as malformed bytes do, so the callers handle both in one
// catch. The result shares ownership with the record passed in.
template <class R>
std::shared_ptr<R> Expect(const std::shared_ptr<SaveDataTypes::IGameData>& record) {
  auto typed = std::dynamic_pointer_cast<R>(record);
  if (!typed)
    throw nrbf::FormatError("the save holds a " + std::string(record->TypeName()) + " record, not a " +
                            std::string(RecordName<R>()));
  return typed;
}

// Stops at the ends of the range instead of wrapping: 40000 becomes 32767, where a plain cast
// would give -25536.
std::int16_t ClampToInt16(int v) {
  return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

// ---- life cycle and storage ----

void SaveDataManager::Fields(engine::Archive& ar) {
  ar("AutoLoad", AutoLoad);
  ar("AutoSave", AutoSave);
}

// Destroyed before Init or before a load, the component has nothing to write, and calling Save
// would only log an error.
void SaveDataManager::OnDestroy() {
  if (AutoSave && saveload && currentGameData) Save();
}

// Initialize must come before Load, which sets up storage itself only when there is none. With
// AutoLoad off no record exists yet, and the accessors log errors and return fallbacks until Load
// is called.
void SaveDataManager::Init() {
  saveload = GetPlatformSaveLoad();
  saveload->Initialize();
  if (AutoLoad) Load();
}

// Init and Load both get their storage here. SaveFilePath casts back to this same class, so a
// change of class here has to be followed there.
std::unique_ptr<ISaveLoad> SaveDataManager::GetPlatformSaveLoad() { return std::make_unique<AndroidSaveLoad>(); }

void SaveDataManager::Save() {
  // Cleared first so that each early return below counts as a failure; only the storage's own
  // answer on the last line can set it to true.
  lastSaveSucceeded_ = false;
  if (!saveload || !currentGameData) {
    Debug::LogError(Op("Save") + ": there is no save data to write");
    return;
  }
  if (saveFileUnreadable_) {
    Debug::LogError(Op("Save") + ": the save file could not be read, so it is not written over");
    return;
  }
  std::vector<std::uint8_t> buffer;
  // Only avoids regrowth while serializing; it sets no limit on the size.
  buffer.reserve(SaveDataMaxSize);
  try {
    // The whole record is serialized to memory before storage is touched, so a failure here leaves
    // the stored save as it was.
    SaveDataStream::Serialize(*currentGameData, buffer);
  } catch (const std::exception& e) {
    Debug::LogError(Op("Save") + ": " + e.what());
    return;
  }
  lastSaveSucceeded_ = saveload->WriteSaveData(buffer);
}

void SaveDataManager::Load() {
  if (!saveload) {
    saveload = GetPlatformSaveLoad();
    saveload->Initialize();
  }
  // Only a file that is there and cannot be read is kept from being written over; whatever
  // this load finds decides it afresh.
  saveFileUnreadable_ = false;
  // An ordinary first start. The new record lives in memory only until something calls Save.
  if (!saveload->SaveDataExists()) {
    Debug::Log("新しいSave Dataを作成");
    currentGameData = GetNewSaveData();
    return;
  }
  Debug::Log("Save Dataを見つけたのでロード");
  // Tells a load that handed over bytes from one that did not. The callback captures this by
  // reference and the flag is tested right after the call, so the code depends on the callback
  // running before LoadSaveData returns.
  bool delivered = false;
  saveload->LoadSaveData([&](const std::vector<std::uint8_t>& bytes) {
    delivered = true;
    LoadBytes(bytes);
  });
  // LoadBytes deals with unreadable content itself, so delivered bytes need no look at the failure
  // reason, whatever became of them.
  if (delivered) return;
  switch (saveload->LastLoadFailure()) {
    case ISaveLoad::LoadFailure::CannotRead:
      // Not known to be broken: it may be whole and only out of reach. Setting it aside or
      // saving over it could lose a good save, so it stays exactly as it is.
      Debug::LogError("The save data could not be read and is left as it is; nothing will be saved over it");
      saveFileUnreadable_ = true;
      currentGameData = GetNewSaveData();
      return;
    // Neither outcome calls for setting anything aside: a new game starts, and Save stays allowed.
    case ISaveLoad::LoadFailure::NotAFile:
    case ISaveLoad::LoadFailure::Missing:
      currentGameData = GetNewSaveData();
      return;
    // None at this point means that storage reported no failure and yet delivered nothing. That is
    // handled like a file that is too large: set aside, then a new game.
    case ISaveLoad::LoadFailure::None:
    case ISaveLoad::LoadFailure::TooLarge:
      RecoverFromUnreadableSave();
      return;
  }
}

std::string SaveDataManager::SaveFilePath() const {
  // The cast gives null both when there is no storage yet and when it is of another class; either
  // way the path is empty.
  auto* file = dynamic_cast<AndroidSaveLoad*>(saveload.get());
  return file ? file->filePath : "";
}

// Tries the latest version, then the older ones, then gives up on the bytes. currentGameData is
// assigned only once a read has succeeded, so a failed attempt leaves no half-read record behind.
void SaveDataManager::LoadBytes(std::span<const std::uint8_t> bytes) {
  try {
    // Throws for a sound save of an older version too, so a first failure says nothing yet about
    // damage.
    currentGameData = ReadFromBuffer<GameData_v1_2_0>(bytes);
  } catch (const std::exception&) {
    try {
      // Conversion sits inside the try as well, so an upgrade that throws ends in recovery like a
      // failed parse.
      currentGameData = ConvertToLatestSaveData(ReadFromBufferRecursive(bytes));
    } catch (const std::exception&) {
      // Returns past the repair step, as recovery has already put a fresh new game in place.
      RecoverFromUnreadableSave();
      return;
    }
  }
  // Whatever the file holds, the game goes on from values it can play and record with.
  const auto newGame = GetNewSaveData();
  // Each message Repair hands back is logged as a warning. The repaired values reach storage with
  // the next Save, not here.
  for (const std::string& repaired : save_repair::Repair(*currentGameData, *newGame))
    Debug::LogWarning(Op("Load") + ": " + repaired);
}

// The save cannot be read by any version. The game goes on with a new game; the file is
// kept beside the new save, under a name of its own, for whoever can still rescue it.
void SaveDataManager::RecoverFromUnreadableSave() {
  // Done before the new game takes over, so that a later Save finds the old file already moved out
  // of its way. An empty name means the file was not moved.
  std::string kept = saveload->SetAsideSaveData();
  if (!kept.empty())
    Debug::LogWarning("The unreadable save data was kept as " + kept + "; a new game starts");
  else
    Debug::LogWarning("The unreadable save data was left where it is; a new game starts");
  currentGameData = GetNewSaveData();
}

// Wrong type and malformed bytes are both logged and then rethrown, leaving the next step to the
// caller. Loading an older save therefore logs an error first, even when LoadBytes goes on to read
// it through ReadFromBufferRecursive.
template <class R>
std::shared_ptr<R> SaveDataManager::ReadFromBuffer(std::span<const std::uint8_t> bytes) {
  Console("ReadFromBuffer");
  try {
    return Expect<R>(SaveDataStream::Deserialize(bytes));
  } catch (const std::exception& e) {
    Debug::LogError(e.what());
    throw;
  }
}

// The template's body is in this source file, so other files can link against these three versions
// and no others.
template std::shared_ptr<SaveDataTypes::GameData_v1_2_0> SaveDataManager::ReadFromBuffer(std::span<const std::uint8_t>);
template std::shared_ptr<SaveDataTypes::GameData_v1_1_0> SaveDataManager::ReadFromBuffer(std::span<const std::uint8_t>);
template std::shared_ptr<SaveDataTypes::GameData> SaveDataManager::ReadFromBuffer(std::span<const std::uint8_t>);

// Despite its name it does not call itself: it makes two attempts, GameData_v1_1_0 first and then
// GameData. The latest version is not tried, as LoadBytes has done so already.
std::shared_ptr<SaveDataTypes::IGameData> SaveDataManager::ReadFromBufferRecursive(std::span<const std::uint8_t> bytes) {
  Console("ReadFromBufferRecursive");
  try {
    auto record = SaveDataStream::Deserialize(bytes);
    Debug::Log("GameData_v1_1_0 への Deserialize に成功");
    return Expect<GameData_v1_1_0>(record);
  } catch (const std::exception&) {
    Debug::LogWarning("GameData_v1_1_0 への Deserialize に失敗");
  }
  // The first failure is only a warning because this attempt remains. The bytes are parsed again,
  // since the earlier record went out of scope with its try block; a failure here is logged and
  // rethrown to the caller.
  try {
    auto record = SaveDataStream::Deserialize(bytes);
    Debug::Log("GameData への Deserialize に成功");
    return Expect<GameData>(record);
  } catch (const std::exception& e) {
    Debug::LogWarning("GameData への Deserialize に失敗");
    Debug::LogError(e.what());
    throw;
  }
}

std::shared_ptr<SaveDataTypes::GameData_v1_2_0> SaveDataManager::ConvertToLatestSaveData(std::shared_ptr<IGameData> data) {
  if (!data) throw std::invalid_argument("ConvertToLatestSaveData: no record");
  // Each pass replaces the record by what its own ConvertTo returns, until the cast to the latest
  // type succeeds. A record already of that type comes back unchanged, as the same object. The
  // loop relies on each conversion moving towards the latest version and returning a record, since
  // the next pass asks it for its name.
  for (;;) {
    Debug::Log(Format("ConvertToLatestSaveData : {0}", data->TypeName()));
    if (auto latest = std::dynamic_pointer_cast<GameData_v1_2_0>(data)) {
      Debug::Log("最新なのでこれで終了！");
      return latest;
    }
    data = data->ConvertTo(*data);
  }
}

// Builds a fresh, independent record at each call and does not touch currentGameData, which is why
// LoadBytes can make one just to give Repair something to go by.
std::shared_ptr<SaveDataTypes::GameData_v1_2_0> SaveDataManager::GetNewSaveData() {
  auto r = std::make_shared<GameData_v1_2_0>();
  // A system language other than Japanese becomes English, and the same choice serves for text and
  // voice.
  const int language = engine::Application::SystemLanguage() == engine::Application::kLanguageJapanese
                           ? engine::Application::kLanguageJapanese
                           : engine::Application::kLanguageEnglish;
  r->language = language;
  r->voiceLanguage = language;
  r->dominantHand = static_cast<std::int32_t>(InputManager::DominantHand::Right);
  (*r->broomsStatus)[1] = StatusHave;
  // Broom 1 is both marked as owned, just above, and equipped, so a new player holds the broom in
  // use.
  r->broomID = 1;
  r->addMagicStoneData = std::make_shared<GameData_v1_2_0::AddMagicStoneData>();
  // Partner ids start at 1, so -1 cannot be mistaken for a real partner; it stands for no notice
  // waiting.
  r->addMagicStoneData->partnerId = -1;
  r->stageRecord = std::make_shared<StageRecord>();
  r->masterVolume = r->bgmVolume = r->seVolume = r->voiceVolume = 0;
  r->startHeadHight = 1.2f;
  r->bodyID = r->hairID = r->skinColorID = 1;
  r->hairColorValue_R = r->hairColorValue_G = r->hairColorValue_B = 0;
  return r;
}

// ---- one result, whole or not at all ----

SaveDataManager::ResultScope::ResultScope(SaveDataManager* save, std::string what) : save_(save), what_(std::move(what)) {
  // With no manager or no record there is nothing to restore, so the scope starts out finished and
  // its Finish returns true without doing anything.
  if (!save_ || !save_->currentGameData) {
    finished_ = true;
    return;
  }
  // Scopes do not nest. An inner one does nothing, and openScope_ still points to the outer one,
  // so a refusal inside the inner scope undoes the outer result while the inner Finish returns
  // true.
  if (save_->openScope_) {
    Debug::LogError(Op("ResultScope") + ": a result is already being applied; " + what_ + " is applied on its own");
    finished_ = true;
    return;
  }
  save_->openScope_ = this;
  // Dropped at the start, so that only refusals made while this scope is open can count against
  // it.
  save_->scopeRefusals_.clear();
  // The whole record is kept as JSON, because a plain copy would share the arrays and change along
  // with them. The snapshot covers more than the result: an option changed while the scope is open
  // is also put back on a refusal.
  snapshot_ = std::make_shared<nlohmann::ordered_json>(save_json::ToJson(*save_->currentGameData));
}

// Returns true when the result stands and false when it was taken back. Only the first call
// decides; a later one returns true whatever the first one said.
bool SaveDataManager::ResultScope::Finish() {
  if (finished_) return true;
  finished_ = true;
  // Closed before anything is restored, so a currency change refused after this point no longer
  // belongs to this scope.
  save_->openScope_ = nullptr;
  if (save_->scopeRefusals_.empty()) return true;
  std::string refused;
  for (const std::string& r : save_->scopeRefusals_) refused += (refused.empty() ? "" : ", ") + r;
  save_->scopeRefusals_.clear();
  // Back in place, so that whoever holds the record's arrays sees the values of before.
  save_json::Assign(*save_->currentGameData, *std::static_pointer_cast<nlohmann::ordered_json>(snapshot_));
  Debug::LogError(Op("ResultScope") + ": the result of " + what_ + " is not applied, since " + refused +
                  " was refused; its currencies, challenge flags and records stay as they were");
  return false;
}

// ---- checks shared by the accessors ----

SaveDataTypes::GameData_v1_2_0* SaveDataManager::Data(std::string_view op) const {
  // Null comes back as null after the log line, so callers must test it. The pointer is borrowed:
  // a later Load replaces the record it points to.
  if (!currentGameData) Debug::LogError(Op(op) + ": no save data is loaded");
  return currentGameData.get();
}

// Logs one error, not two: if the record itself is missing, Data has already reported that and
// only the null is passed on.
SaveDataManager::StageRecord* SaveDataManager::Stages(std::string_view op) const {
  GameData_v1_2_0* d = Data(op);
  if (d && !d->stageRecord) Debug::LogError(Op(op) + ": the save data has no stage records");
  return d ? d->stageRecord.get() : nullptr;
}

// Turns a number as the game counts it into an array position, or -1 after logging why not. With
// first 1 and count 20, number 3 gives 2, while 0 and 21 are refused. Callers test for a negative
// result before indexing.
template <class V>
int SaveDataManager::Index(std::string_view op, std::string_view what, int value, int first, int count, const V* array) {
  if (value < first || value >= first + count) {
    Debug::LogError(Format("{0}: {1} {2} is out of range", Op(op), what, value));
    return -1;
  }
  const int i = value - first;
  // A number can be in range while the save's array is absent or shorter than expected, so the
  // real length is checked too.
  if (!array || static_cast<std::size_t>(i) >= array->size()) {
    Debug::LogError(Format("{0}: the save data holds nothing for {1} {2}", Op(op), what, value));
    return -1;
  }
  return i;
}

// Answers without logging, unlike the accessors built on Index: a missing record, a missing array
// and an unknown stage all simply count as not cleared.
bool SaveDataManager::StageCleared(int stage) const {
  if (!currentGameData || !currentGameData->stageRecord) return false;
  const auto& counts = currentGameData->stageRecord->stageClearCountArray;
  return counts && stage >= 1 && static_cast<std::size_t>(stage) <= counts->size() && (*counts)[stage - 1] > 0;
}

// ---- currencies ----

std::array<std::int32_t, 2> SaveDataManager::GetCurrency() {
  // The order is fixed: ombrahavenPoint first, then magicStone. Without a record both are 0.
  GameData_v1_2_0* d = Data("GetCurrency");
  if (!d) return {0, 0};
  Debug::Log(Format("OmbrahavenPoint:{0}, MagicStone:{1}", d->ombrahavenPoint, d->magicStone));
  return {d->ombrahavenPoint, d->magicStone};
}

// Without a record this is false even for an amount of 0.
bool SaveDataManager::HasOmbrahavenPoint(int amount) const {
  GameData_v1_2_0* d = Data("HasOmbrahavenPoint");
  return d && d->ombrahavenPoint >= amount;
}

bool SaveDataManager::HasMagicStone(int amount) const {
  GameData_v1_2_0* d = Data("HasMagicStone");
  return d && d->magicStone >= amount;
}

// Spending is adding a negative amount. Holding 5 and adding -8 gives -3, so the call is refused
// and the 5 stay; adding -5 is accepted and leaves 0. The caller learns the outcome from the
// return value.
bool SaveDataManager::AddCurrency(std::string_view op, std::int32_t& currency, int amount, std::string_view refusal,
                                  std::string_view report) {
  // Summed in 64 bits, since 2000000000 plus 1000000000 does not fit in 32.
  const std::int64_t sum = static_cast<std::int64_t>(currency) + amount;
  if (sum < 0) {
    Debug::LogError(refusal);
    // An open scope remembers the refusal, and its Finish then takes back everything changed since
    // it opened. Outside a scope only this one change is dropped.
    if (openScope_)
      scopeRefusals_.push_back(Format("adding {0} to {1} ({2} held)", amount,
                                      op == "AddOmbrahavenPoint" ? "ombrahavenPoint" : "magicStone", currency));
    return false;
  }
  // A sum past the 32-bit range stops at its top rather than wrapping round to a debt.
  currency = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
  // The report text passed in opens a colour tag, which is closed here.
  Debug::Log(std::string(report) + ToText(currency) + "</color>");
  return true;
}

bool SaveDataManager::AddOmbrahavenPoint(int amount) {
  GameData_v1_2_0* d = Data("AddOmbrahavenPoint");
  return d && AddCurrency("AddOmbrahavenPoint", d->ombrahavenPoint, amount, "オンポがマイナスに達しようとしたため、エラー",
                          "<color=green>現在のオンポ量 ： ");
}

bool SaveDataManager::AddMagicStone(int amount) {
  GameData_v1_2_0* d = Data("AddMagicStone");
  return d && AddCurrency("AddMagicStone", d->magicStone, amount, "石がマイナスに達しようとしたため、エラー",
                          "<color=green>現在の石量 ： ");
}

void SaveDataManager::ClearAllOmbraPointAndMagicStone() {
  // Sets both balances directly, so it cannot be refused and leaves no trace in an open scope.
  if (GameData_v1_2_0* d = Data("ClearAllOmbraPointAndMagicStone")) d->ombrahavenPoint = d->magicStone = 0;
}

// ---- brooms and accessories ----

std::vector<std::uint8_t> SaveDataManager::GetBroomAndAccessorySet__DEBUGMODE() const {
  // The order is the broom first, then the five accessories; the setter below expects the same six
  // bytes.
  GameData_v1_2_0* d = Data("GetBroomAndAccessorySet__DEBUGMODE");
  if (!d) return std::vector<std::uint8_t>(6, 0);
  return {d->broomID, d->accessoryID1, d->accessoryID2, d->accessoryID3, d->accessoryID4, d->accessoryID5};
}

bool SaveDataManager::SetBroomAndAccessorySet__DEBUGMODE(std::span<const std::uint8_t> set) {
  GameData_v1_2_0* d = Data("SetBroomAndAccessorySet__DEBUGMODE");
  if (!d) return false;
  // The length is checked before the first assignment, so a refused call changes nothing. The ids
  // themselves are stored as given, with no test of whether the player owns them.
  if (set.size() != 6) {
    Debug::LogError("ホウキとアクセのセーブをしようとしましたが、データが壊れていました。");
    return false;
  }
  d->broomID = set[0];
  d->accessoryID1 = set[1];
  d->accessoryID2 = set[2];
  d->accessoryID3 = set[3];
  d->accessoryID4 = set[4];
  d->accessoryID5 = set[5];
  return true;
}

// Returns the record's own array, not a copy, so writing through it changes the save. If the save
// has none, one is made with broom 1 owned, as in a new game; this is why it and the broom queries
// built on it are not const.
SaveDataTypes::Array<std::uint8_t> SaveDataManager::GetBroomsStatus() {
  GameData_v1_2_0* d = Data("GetBroomsStatus");
  if (!d) return nullptr;
  if (!d->broomsStatus) {
    d->broomsStatus = NewArray<std::uint8_t>(MaxOfBroomCount);
    (*d->broomsStatus)[1] = StatusHave;
  }
  return d->broomsStatus;
}

SaveDataTypes::Array<std::uint8_t> SaveDataManager::GetAccessoriesStatus() {
  GameData_v1_2_0* d = Data("GetAccessoriesStatus");
  if (!d) return nullptr;
  // Made on first use like the broom array, but with no accessory marked as owned.
  if (!d->accessoriesStatus) d->accessoriesStatus = NewArray<std::uint8_t>(MaxOfAccessoryCount);
  return d->accessoriesStatus;
}

namespace {
// The position in the array is the id, so {0, 2, 2} with 2 wanted gives ids 1 and 2. An absent
// array gives an empty list.
std::vector<std::int32_t> IdsWithStatus(const SaveDataTypes::Array<std::uint8_t>& status, std::uint8_t wanted) {
  std::vector<std::int32_t> ids;
  if (status)
    for (std::size_t i = 0; i < status->size(); ++i)
      if ((*status)[i] == wanted) ids.push_back(static_cast<std::int32_t>(i));
  return ids;
}
}  // namespace

std::vector<std::int32_t> SaveDataManager::GetBroomIDs(std::uint8_t status) { return IdsWithStatus(GetBroomsStatus(), status); }

std::vector<std::int32_t> SaveDataManager::GetAccessoryIDs(std::uint8_t status) {
  return IdsWithStatus(GetAccessoriesStatus(), status);
}

// Broom and accessory ids start at 0, so the id is the array position itself. Only StatusHave
// counts as owned; an entry with another status gives false.
bool SaveDataManager::HasBroom(int id) {
  Array<std::uint8_t> status = GetBroomsStatus();
  if (!status) return false;
  int i = Index("HasBroom", "broom id", id, 0, MaxOfBroomCount, status.get());
  return i >= 0 && (*status)[i] == StatusHave;
}

bool SaveDataManager::HasAccessory(int id) {
  Array<std::uint8_t> status = GetAccessoriesStatus();
  if (!status) return false;
  int i = Index("HasAccessory", "accessory id", id, 0, MaxOfAccessoryCount, status.get());
  return i >= 0 && (*status)[i] == StatusHave;
}

// Stores the value as given, without comparing it with the known statuses. False means that
// nothing was written.
bool SaveDataManager::SetBroomStatus(int id, std::uint8_t value) {
  Array<std::uint8_t> status = GetBroomsStatus();
  if (!status) return false;
  int i = Index("SetBroomStatus", "broom id", id, 0, MaxOfBroomCount, status.get());
  if (i < 0) return false;
  (*status)[i] = value;
  return true;
}

bool SaveDataManager::SetAccessoryStatus(int id, std::uint8_t value) {
  Array<std::uint8_t> status = GetAccessoriesStatus();
  if (!status) return false;
  int i = Index("SetAccessoryStatus", "accessory id", id, 0, MaxOfAccessoryCount, status.get());
  if (i < 0) return false;
  (*status)[i] = value;
  return true;
}

// ---- stages ----

int SaveDataManager::CheckStageClearCount(int stage) const {
  StageRecord* s = Stages("CheckStageClearCount");
  if (!s) return 0;
  int i = Index("CheckStageClearCount", "stage", stage, 1, kStages, s->stageClearCountArray.get());
  // An unknown stage gives 0, the same answer as a stage not yet cleared; only the log tells them
  // apart.
  if (i < 0) return 0;
  int count = (*s->stageClearCountArray)[i];
  Debug::Log("ステージ " + ToText(stage) + "のクリア回数は " + ToText(count));
  return count;
}

// Hands out the record's own array, so its holder sees later clears and can change the counts.
SaveDataTypes::Array<std::int16_t> SaveDataManager::CheckAllStageClearCount() const {
  StageRecord* s = Stages("CheckAllStageClearCount");
  return s ? s->stageClearCountArray : nullptr;
}

std::int16_t SaveDataManager::GetStageClearCount(int stage) const {
  StageRecord* s = Stages("GetStageClearCount");
  if (!s) return 0;
  int i = Index("GetStageClearCount", "stage", stage, 1, kStages, s->stageClearCountArray.get());
  return i < 0 ? 0 : (*s->stageClearCountArray)[i];
}

// A negative count is stored as it comes; StageCleared and MaxClearStageNumber treat 0 and below
// as not cleared.
void SaveDataManager::SetStageClearCount(int stage, std::int16_t count) {
  StageRecord* s = Stages("SetStageClearCount");
  if (!s) return;
  int i = Index("SetStageClearCount", "stage", stage, 1, kStages, s->stageClearCountArray.get());
  if (i >= 0) (*s->stageClearCountArray)[i] = count;
}

void SaveDataManager::ResetStageClearCount() {
  StageRecord* s = Stages("ResetStageClearCount");
  if (!s) return;
  if (!s->stageClearCountArray) s->stageClearCountArray = NewArray<std::int16_t>(kStages);
  // Zeroed in place instead of replaced, so whoever got the array from CheckAllStageClearCount
  // sees the reset.
  std::fill(s->stageClearCountArray->begin(), s->stageClearCountArray->end(), 0);
}

// Counts one clear and tells whether it was the first. A failed lookup also returns false, so a
// caller that rewards first clears gives nothing for an unknown stage.
bool SaveDataManager::AddStageClearCount_checkThatIsFirstTime(int stage) {
  StageRecord* s = Stages("AddStageClearCount_checkThatIsFirstTime");
  if (!s) return false;
  int i = Index("AddStageClearCount_checkThatIsFirstTime", "stage", stage, 1, kStages, s->stageClearCountArray.get());
  if (i < 0) return false;
  std::int16_t& count = (*s->stageClearCountArray)[i];
  // Has to be read before the increment, as count is a reference into the array.
  const bool first = count == 0;
  Debug::Log("ステージ番号：" + ToText(stage) + (first ? " 初回クリア" : ""));
  // Stops at 32767. Wrapping would make the count negative, and the stage would look uncleared
  // again.
  if (count < std::numeric_limits<std::int16_t>::max()) ++count;
  // Called for its log line only; the result is ignored.
  CheckStageClearCount(stage);
  return first;
}

// Counts the stages cleared without a gap from stage 1, which need not be the highest one cleared:
// counts of 3, 1, 0, 2 give 2, although stage 4 has been cleared.
int SaveDataManager::MaxClearStageNumber() const {
  StageRecord* s = Stages("MaxClearStageNumber");
  if (!s || !s->stageClearCountArray) return 0;
  const auto& counts = *s->stageClearCountArray;
  const int n = std::min<int>(static_cast<int>(counts.size()), kStages);
  for (int i = 0; i < n; ++i)
    if (counts[i] <= 0) return i;
  return n;
}

// True only between two points of progress: once the stage that opens multiplayer is cleared, this
// turns false again.
bool SaveDataManager::IsMultiPlayComingSoon() const {
  return !IsMultiPlayOpen() && StageCleared(StageNumOfMultiComingSoon);
}

bool SaveDataManager::IsMultiPlayOpen() const { return StageCleared(StageNumOfMultiOpen); }

bool SaveDataManager::IsDifficultyConfigOpen() const { return StageCleared(StageNumOfDifficultyConfigOpen); }

std::int32_t SaveDataManager::GetBestRank(int stage) const {
  StageRecord* s = Stages("GetBestRank");
  if (!s) return 0;
  int i = Index("GetBestRank", "stage", stage, 1, kStages, s->bestRankArray.get());
  // 0 stands for no rank yet, and an unknown stage gives the same.
  return i < 0 ? 0 : (*s->bestRankArray)[i];
}

float SaveDataManager::GetBestRecord(int stage) const {
  StageRecord* s = Stages("GetBestRecord");
  if (!s) return 0;
  int i = Index("GetBestRecord", "stage", stage, 1, kStages, s->bestRecordArray.get());
  return i < 0 ? 0.0f : (*s->bestRecordArray)[i];
}

std::int16_t SaveDataManager::GetBestRingPassageRate(int stage) const {
  StageRecord* s = Stages("GetBestRingPassageRate");
  if (!s) return 0;
  int i = Index("GetBestRingPassageRate", "stage", stage, 1, kStages, s->bestRingPassageRateArray.get());
  return i < 0 ? 0 : (*s->bestRingPassageRateArray)[i];
}

// Returns a reference to the record's own pointer, so an array made here for a save without one
// stays in the record. The ghost getters are therefore not const.
SaveDataTypes::Array<std::int16_t>& SaveDataManager::GhostKills(StageRecord& s, bool rare) {
  Array<std::int16_t>& kills = rare ? s.bestRareGhostKillsCountArray : s.bestNormalGhostKillsCountArray;
  if (!kills) kills = NewArray<std::int16_t>(kStages);
  return kills;
}

// The public getters pass their own name as op, so that the log shows which of them was called.
std::int16_t SaveDataManager::GetBestGhostKills(std::string_view op, int stage, bool rare) {
  StageRecord* s = Stages(op);
  if (!s) return 0;
  Array<std::int16_t>& kills = GhostKills(*s, rare);
  int i = Index(op, "stage", stage, 1, kStages, kills.get());
  return i < 0 ? 0 : (*kills)[i];
}

bool SaveDataManager::CheckBestGhostKills(std::string_view op, int stage, int count, bool rare) {
  StageRecord* s = Stages(op);
  if (!s) return false;
  Array<std::int16_t>& kills = GhostKills(*s, rare);
  int i = Index(op, "stage", stage, 1, kStages, kills.get());
  if (i < 0) return false;
  std::int16_t& best = (*kills)[i];
  // A stored 0 means no best yet, so the next count is taken and reported as a best, even a 0.
  // After that it must be beaten: with 12 stored, 12 is refused and 13 is taken.
  if (best != 0 && count <= best) return false;
  best = ClampToInt16(count);
  return true;
}

std::int16_t SaveDataManager::GetBestNormalGhostKillsCount(int stage) {
  return GetBestGhostKills("GetBestNormalGhostKillsCount", stage, false);
}

std::int16_t SaveDataManager::GetBestRareGhostKillsCount(int stage) {
  return GetBestGhostKills("GetBestRareGhostKillsCount", stage, true);
}

bool SaveDataManager::CheckBestNormalGhostKillsCount(int stage, int count) {
  return CheckBestGhostKills("CheckBestNormalGhostKillsCount", stage, count, false);
}

bool SaveDataManager::CheckBestRareGhostKillsCount(int stage, int count) {
  return CheckBestGhostKills("CheckBestRareGhostKillsCount", stage, count, true);
}

bool SaveDataManager::CheckBestRank(int stage, int rank) {
  StageRecord* s = Stages("CheckBestRank");
  if (!s) return false;
  int i = Index("CheckBestRank", "stage", stage, 1, kStages, s->bestRankArray.get());
  if (i < 0) return false;
  std::int32_t& best = (*s->bestRankArray)[i];
  // Here lower is better: with 3 stored, rank 3 is refused and rank 2 replaces it. A stored 0
  // means no rank yet and accepts what comes.
  if (best != 0 && rank >= best) return false;
  best = rank;
  return true;
}

bool SaveDataManager::CheckBestRecord(int stage, float seconds) {
  StageRecord* s = Stages("CheckBestRecord");
  if (!s) return false;
  int i = Index("CheckBestRecord", "stage", stage, 1, kStages, s->bestRecordArray.get());
  if (i < 0) return false;
  // Tested before the comparison, so NaN, an infinity or a negative time cannot get into the
  // record.
  if (!std::isfinite(seconds) || seconds < 0) {
    Debug::LogError(Format("{0}: {1} seconds cannot be a record", Op("CheckBestRecord"), seconds));
    return false;
  }
  float& best = (*s->bestRecordArray)[i];
  // A stored time that cannot be a record (from a damaged file) counts as none.
  const bool none = best == 0 || !std::isfinite(best) || best < 0;
  // A tie is not a record: with 92.5 stored, 92.5 returns false and 91 is stored and returns true.
  if (!none && !(seconds < best)) return false;
  best = seconds;
  return true;
}

bool SaveDataManager::CheckBestRingPassageRate(int stage, int rate) {
  StageRecord* s = Stages("CheckBestRingPassageRate");
  if (!s) return false;
  int i = Index("CheckBestRingPassageRate", "stage", stage, 1, kStages, s->bestRingPassageRateArray.get());
  if (i < 0) return false;
  std::int16_t& best = (*s->bestRingPassageRateArray)[i];
  // Higher is better, as with ghost kills: with 80 stored, 80 is refused and 81 is taken. A stored
  // 0 counts as no rate yet.
  if (best != 0 && rate <= best) return false;
  best = ClampToInt16(rate);
  return true;
}

std::array<bool, 3> SaveDataManager::CheckStageChallengeClearFlag(int stage) const {
  std::array<bool, 3> flags{false, false, false};
  StageRecord* s = Stages("CheckStageChallengeClearFlag");
  if (!s) return flags;
  const BoolMatrix* m = s->stageChallengeClearArray.get();
  // Looking for column 0 tells whether the matrix has a row for this stage at all; stage 4 is row
  // 3.
  if (stage < 1 || stage > kStages || !m || !m->Contains(stage - 1, 0)) {
    Debug::LogError(Format("{0}: stage {1} is out of range", Op("CheckStageChallengeClearFlag"), stage));
    return flags;
  }
  // Each column is checked separately, so a matrix with fewer columns leaves the remaining flags
  // false.
  for (int c = 0; c < kChallenges; ++c) flags[c] = m->Contains(stage - 1, c) && m->Get(stage - 1, c);
  return flags;
}

void SaveDataManager::AddStageChallengeClearFlag(int stage, int challenge) {
  StageRecord* s = Stages("AddStageChallengeClearFlag");
  if (!s) return;
  BoolMatrix* m = s->stageChallengeClearArray.get();
  // The stage counts from 1 and the challenge from 0: stage 2, challenge 0 is row 1, column 0. The
  // null test has to stand before the call to Contains.
  if (stage < 1 || stage > kStages || challenge < 0 || challenge >= kChallenges || !m ||
      !m->Contains(stage - 1, challenge)) {
    Debug::LogError(Format("{0}: stage {1}, challenge {2} is out of range", Op("AddStageChallengeClearFlag"), stage, challenge));
    return;
  }
  m->Set(stage - 1, challenge, true);
}

// Puts a new matrix in place of the old one, which also serves a save that had none. Code still
// holding the old matrix does not see the reset.
void SaveDataManager::ResetStageChallengeClearFlag() {
  if (StageRecord* s = Stages("ResetStageChallengeClearFlag"))
    s->stageChallengeClearArray = std::make_shared<BoolMatrix>(kStages, kChallenges);
}

// ---- partners and the cup race ----

void SaveDataManager::AddPartnershipLevel(int partnerId) {
  GameData_v1_2_0* d = Data("AddPartnershipLevel");
  if (!d) return;
  // Logs its own message for a bad id; the Index call after it then guards against a partner array
  // that is absent or too short.
  if (partnerId < 1 || partnerId > PartnerCount) {
    Debug::LogError("パートナーID が不正です");
    return;
  }
  int i = Index("AddPartnershipLevel", "partner id", partnerId, 1, PartnerCount, d->partnershipLevel.get());
  if (i < 0) return;
  std::int32_t& level = (*d->partnershipLevel)[i];
  // At the top level nothing more happens, so no further stone is paid out.
  if (level >= MaxLevelOfPartner) return;
  ++level;
  // Each tenth level pays one stone: going from 9 to 10 does, going from 10 to 11 does not.
  if (level % 10 != 0) return;
  AddMagicStone(1);
  // There is a single notice. A second reward before the first has been shown overwrites it,
  // although both stones are paid.
  if (!d->addMagicStoneData) d->addMagicStoneData = std::make_shared<GameData_v1_2_0::AddMagicStoneData>();
  d->addMagicStoneData->partnerId = partnerId;
  d->addMagicStoneData->partnerLevel = level;
  d->addMagicStoneData->addNum = 1;
}

// Shares the record's array, in which partner 1 is at position 0.
SaveDataTypes::Array<std::int32_t> SaveDataManager::GetPartnershipLevel() const {
  GameData_v1_2_0* d = Data("GetPartnershipLevel");
  return d ? d->partnershipLevel : nullptr;
}

std::shared_ptr<SaveDataTypes::GameData_v1_2_0::AddMagicStoneData> SaveDataManager::GetAddMagicStoneData() const {
  GameData_v1_2_0* d = Data("GetAddMagicStoneData");
  return d ? d->addMagicStoneData : nullptr;
}

void SaveDataManager::SetAddMagicStoneData(std::shared_ptr<GameData_v1_2_0::AddMagicStoneData> notice) {
  GameData_v1_2_0* d = Data("SetAddMagicStoneData");
  if (!d) return;
  if (!notice) {
    Debug::LogError(Op("SetAddMagicStoneData") + ": no notice given");
    return;
  }
  // The record takes over the caller's pointer, so the same object is now part of the save and
  // later changes to it count.
  d->addMagicStoneData = std::move(notice);
}

// Sets the three numbers to -1 within the existing notice, so code that already holds it sees it
// emptied. A missing notice is made first.
void SaveDataManager::ResetAddMagicStoneData() {
  GameData_v1_2_0* d = Data("ResetAddMagicStoneData");
  if (!d) return;
  if (!d->addMagicStoneData) d->addMagicStoneData = std::make_shared<GameData_v1_2_0::AddMagicStoneData>();
  d->addMagicStoneData->partnerId = d->addMagicStoneData->partnerLevel = d->addMagicStoneData->addNum = -1;
}

void SaveDataManager::SetLumethCupPartner(int partnerId) {
  GameData_v1_2_0* d = Data("SetLumethCupPartner");
  if (!d) return;
  if (partnerId < 1 || partnerId > PartnerCount) {
    Debug::LogError(Format("{0}: partner id {1} is out of range", Op("SetLumethCupPartner"), partnerId));
    return;
  }
  d->partnerOfLumethCup = partnerId;
}

int SaveDataManager::GetLumethCupPartner() const {
  GameData_v1_2_0* d = Data("GetLumethCupPartner");
  // 0 lies outside the partner ids the setter accepts, so without a record the answer names no
  // real partner.
  return d ? d->partnerOfLumethCup : 0;
}

void SaveDataManager::SetPartnersJoinedInLumethCup(int key, bool joined) {
  GameData_v1_2_0* d = Data("SetPartnersJoinedInLumethCup");
  if (!d) return;
  // Character keys count from 1 to PartnerCount, so key 1 is position 0.
  int i = Index("SetPartnersJoinedInLumethCup", "character key", key, 1, PartnerCount, d->partnersJoinedInLumethCupArray.get());
  if (i >= 0) (*d->partnersJoinedInLumethCupArray)[i] = joined;
}

bool SaveDataManager::IsPartnersJoinedInLumethCup(int key) const {
  GameData_v1_2_0* d = Data("IsPartnersJoinedInLumethCup");
  if (!d) return false;
  int i = Index("IsPartnersJoinedInLumethCup", "character key", key, 1, PartnerCount, d->partnersJoinedInLumethCupArray.get());
  return i >= 0 && (*d->partnersJoinedInLumethCupArray)[i];
}

bool SaveDataManager::IsAllPartnersJoinedInLumethCup() const {
  GameData_v1_2_0* d = Data("IsAllPartnersJoinedInLumethCup");
  if (!d) return false;
  if (!d->partnersJoinedInLumethCupArray) {
    Debug::LogError(Op("IsAllPartnersJoinedInLumethCup") + ": the save data has no joined flags");
    return false;
  }
  const auto& flags = *d->partnersJoinedInLumethCupArray;
  // Looks at the flags that are stored, however many there are; for an empty array the result is
  // true.
  return std::all_of(flags.begin(), flags.end(), [](bool f) { return f; });
}

void SaveDataManager::DebugLogAllPartnersJoinedInLumethCup() const {
  GameData_v1_2_0* d = Data("DebugLogAllPartnersJoinedInLumethCup");
  // A missing flag array ends the dump quietly, since it only serves the log.
  if (!d || !d->partnersJoinedInLumethCupArray) return;
  for (bool joined : *d->partnersJoinedInLumethCupArray) Debug::Log("DebugKRV isJoined：" + ToText(joined));
}

std::vector<bool>* SaveDataManager::CupStoryFlags(std::string_view op) {
  GameData_v1_2_0* d = Data(op);
  if (!d) return nullptr;
  // Made on first use with one flag per partner, so even asking for a flag can add the array to
  // the record. The pointer returned belongs to the record.
  if (!d->lumethCupADVPlayFlagArray) d->lumethCupADVPlayFlagArray = NewArray<bool>(PartnerCount);
  return d->lumethCupADVPlayFlagArray.get();
}

void SaveDataManager::SetLumethCupADVPlayFlag(int key) {
  std::vector<bool>* flags = CupStoryFlags("SetLumethCupADVPlayFlag");
  if (!flags) return;
  int i = Index("SetLumethCupADVPlayFlag", "character key", key, 1, PartnerCount, flags);
  if (i >= 0) (*flags)[i] = true;
}

bool SaveDataManager::GetLumethCupADVPlayFlag(int key) {
  std::vector<bool>* flags = CupStoryFlags("GetLumethCupADVPlayFlag");
  if (!flags) return false;
  int i = Index("GetLumethCupADVPlayFlag", "character key", key, 1, PartnerCount, flags);
  return i >= 0 && (*flags)[i];
}

// ---- progress flags ----

void SaveDataManager::SetShopLastOpenedClearStageNum(int count) {
  if (GameData_v1_2_0* d = Data("SetShopLastOpenedClearStageNum")) d->shopLastOpenedClearStageNum = count;
}

int SaveDataManager::GetShopLastOpenedClearStageNum() const {
  GameData_v1_2_0* d = Data("GetShopLastOpenedClearStageNum");
  return d ? d->shopLastOpenedClearStageNum : 0;
}

void SaveDataManager::ClearFirstTutorial() {
  if (GameData_v1_2_0* d = Data("ClearFirstTutorial")) d->isFirstTutorialClear = true;
}

void SaveDataManager::ResetFirstTutorialFlag() {
  if (GameData_v1_2_0* d = Data("ResetFirstTutorialFlag")) d->isFirstTutorialClear = false;
}

bool SaveDataManager::IsFirstTutorialClear() const {
  GameData_v1_2_0* d = Data("IsFirstTutorialClear");
  return d && d->isFirstTutorialClear;
}

void SaveDataManager::ClearMultiPlayTutorial() {
  if (GameData_v1_2_0* d = Data("ClearMultiPlayTutorial")) d->isMultiPlayTutorialClear = true;
}

void SaveDataManager::ResetMultiPlayTutorial() {
  if (GameData_v1_2_0* d = Data("ResetMultiPlayTutorial")) d->isMultiPlayTutorialClear = false;
}

bool SaveDataManager::IsMultiPlayTutorialClear() const {
  GameData_v1_2_0* d = Data("IsMultiPlayTutorialClear");
  return d && d->isMultiPlayTutorialClear;
}

// Older saves hold fewer guidance steps: the flags grow to every step, keeping their values.
std::vector<bool>* SaveDataManager::GrownTutorialFlags(std::string_view op, MyRoomTutorial step) {
  GameData_v1_2_0* d = Data(op);
  if (!d) return nullptr;
  const int s = static_cast<int>(step);
  const int count = static_cast<int>(MyRoomTutorial::Count);
  // Checked before anything grows, so Count itself, which is not a step, is refused.
  if (s < 0 || s >= count) {
    Debug::LogError(Format("{0}: guidance step {1} is out of range", Op(op), s));
    return nullptr;
  }
  if (!d->myRoomTutorialClear) d->myRoomTutorialClear = NewArray<bool>(static_cast<std::size_t>(count));
  // Grows only when the step asked for lies past the end: with 3 flags stored, step 2 leaves the
  // length alone and step 3 extends it to the full count, the new flags false.
  if (static_cast<std::size_t>(s) >= d->myRoomTutorialClear->size())
    d->myRoomTutorialClear->resize(static_cast<std::size_t>(count), false);
  // A result that is not null is long enough for the step, which lets the three callers index it
  // without a check of their own.
  return d->myRoomTutorialClear.get();
}

void SaveDataManager::ClearMyRoomTutorial(MyRoomTutorial step) {
  if (std::vector<bool>* flags = GrownTutorialFlags("ClearMyRoomTutorial", step)) (*flags)[static_cast<int>(step)] = true;
}

void SaveDataManager::ResetMyRoomTutorial(MyRoomTutorial step) {
  if (std::vector<bool>* flags = GrownTutorialFlags("ResetMyRoomTutorial", step)) (*flags)[static_cast<int>(step)] = false;
}

// Not const, since merely asking about a step can lengthen the stored flags.
bool SaveDataManager::IsMyRoomTutorialClear(MyRoomTutorial step) {
  std::vector<bool>* flags = GrownTutorialFlags("IsMyRoomTutorialClear", step);
  return flags && (*flags)[static_cast<int>(step)];
}

bool SaveDataManager::GetPriorityTipsAppearFlag(int row) const {
  GameData_v1_2_0* d = Data("GetPriorityTipsAppearFlag");
  if (!d) return false;
  // Tips rows count from 0, unlike stages and partners.
  int i = Index("GetPriorityTipsAppearFlag", "tips row", row, 0, MaxOfTipsCount, d->priorityTipsAppearFlag.get());
  return i >= 0 && (*d->priorityTipsAppearFlag)[i];
}

void SaveDataManager::SetPriorityTipsAppearFlag(int row, bool shown) {
  GameData_v1_2_0* d = Data("SetPriorityTipsAppearFlag");
  if (!d) return;
  int i = Index("SetPriorityTipsAppearFlag", "tips row", row, 0, MaxOfTipsCount, d->priorityTipsAppearFlag.get());
  if (i >= 0) (*d->priorityTipsAppearFlag)[i] = shown;
}

// ---- avatar ----

std::vector<std::uint8_t> SaveDataManager::GetAvatarSelectData() const {
  GameData_v1_2_0* d = Data("GetAvatarSelectData");
  if (!d) return std::vector<std::uint8_t>(6, 0);
  // The order is body, hair, skin colour, then red, green and blue of the hair;
  // SetAvatarSelectData takes the same six bytes.
  return {d->bodyID, d->hairID, d->skinColorID, d->hairColorValue_R, d->hairColorValue_G, d->hairColorValue_B};
}

bool SaveDataManager::SetAvatarSelectData(std::span<const std::uint8_t> data) {
  GameData_v1_2_0* d = Data("SetAvatarSelectData");
  if (!d) return false;
  // A wrong length is refused before anything is assigned, so the old avatar stays whole.
  if (data.size() != 6) {
    Debug::LogError("アバターデータの保存に失敗。指定された配列の要素数が違う");
    return false;
  }
  d->bodyID = data[0];
  d->hairID = data[1];
  d->skinColorID = data[2];
  d->hairColorValue_R = data[3];
  d->hairColorValue_G = data[4];
  d->hairColorValue_B = data[5];
  // Storing an avatar also marks it as existing, so no call to SetExistAvatarData is needed
  // afterwards.
  d->isExistAvatarData = true;
  return true;
}

void SaveDataManager::SetExistAvatarData(bool exists) {
  if (GameData_v1_2_0* d = Data("SetExistAvatarData")) d->isExistAvatarData = exists;
}

bool SaveDataManager::IsExistAvatarData() const {
  GameData_v1_2_0* d = Data("IsExistAvatarData");
  return d && d->isExistAvatarData;
}

// ---- options ----

SaveDataTypes::Difficulty SaveDataManager::GetDifficulty() const {
  GameData_v1_2_0* d = Data("GetDifficulty");
  return d ? d->difficulty : Difficulty::Normal;
}

void SaveDataManager::SetDifficulty(Difficulty difficulty) {
  if (GameData_v1_2_0* d = Data("SetDifficulty")) d->difficulty = difficulty;
}

// Reads the record directly and not through Data, so without a save it answers false and logs
// nothing.
bool SaveDataManager::IsDifficultyHard() const { return currentGameData && currentGameData->difficulty == Difficulty::Hard; }

int SaveDataManager::GetTextLanguage() const {
  GameData_v1_2_0* d = Data("GetTextLanguage");
  return d ? d->language : 0;
}

// Stores the code as given. A new game chooses between Japanese and English, but this setter does
// not limit the value to those two.
void SaveDataManager::SetTextLanguage(int code) {
  if (GameData_v1_2_0* d = Data("SetTextLanguage")) d->language = code;
}

int SaveDataManager::GetVoiceLanguage() const {
  GameData_v1_2_0* d = Data("GetVoiceLanguage");
  return d ? d->voiceLanguage : 0;
}

void SaveDataManager::SetVoiceLanguage(int code) {
  if (GameData_v1_2_0* d = Data("SetVoiceLanguage")) d->voiceLanguage = code;
}

InputManager::DominantHand SaveDataManager::GetDominantHand() const {
  GameData_v1_2_0* d = Data("GetDominantHand");
  // The record holds the hand as a 32-bit number, which is cast back without a range check.
  // Without a record the answer is Right, the same as in a new game.
  return d ? static_cast<InputManager::DominantHand>(d->dominantHand) : InputManager::DominantHand::Right;
}

void SaveDataManager::SetDominantHand(InputManager::DominantHand hand) {
  if (GameData_v1_2_0* d = Data("SetDominantHand")) d->dominantHand = static_cast<std::int32_t>(hand);
}

float SaveDataManager::GetStartHeadHight() const {
  GameData_v1_2_0* d = Data("GetStartHeadHight");
  // Without a record this gives 0, not the 1.2 a new game starts with.
  return d ? d->startHeadHight : 0.0f;
}

void SaveDataManager::SetStartHeadHight(float height) {
  if (GameData_v1_2_0* d = Data("SetStartHeadHight")) d->startHeadHight = height;
}

float SaveDataManager::GetMasterVolume() const {
  GameData_v1_2_0* d = Data("GetMasterVolume");
  // Without a record each of the four volumes reads as 0, which is also what a new game holds.
  return d ? d->masterVolume : 0.0f;
}

void SaveDataManager::SetMasterVolume(float volume) {
  // Stored without clamping, and only in the record: this setter does not touch the sound itself.
  // The same goes for the other three volumes.
  if (GameData_v1_2_0* d = Data("SetMasterVolume")) d->masterVolume = volume;
}

float SaveDataManager::GetBGMVolume() const {
  GameData_v1_2_0* d = Data("GetBGMVolume");
  return d ? d->bgmVolume : 0.0f;
}

void SaveDataManager::SetBGMVolume(float volume) {
  if (GameData_v1_2_0* d = Data("SetBGMVolume")) d->bgmVolume = volume;
}

float SaveDataManager::GetSEVolume() const {
  GameData_v1_2_0* d = Data("GetSEVolume");
  return d ? d->seVolume : 0.0f;
}

void SaveDataManager::SetSEVolume(float volume) {
  if (GameData_v1_2_0* d = Data("SetSEVolume")) d->seVolume = volume;
}

float SaveDataManager::GetVoiceVolume() const {
  GameData_v1_2_0* d = Data("GetVoiceVolume");
  return d ? d->voiceVolume : 0.0f;
}

void SaveDataManager::SetVoiceVolume(float volume) {
  if (GameData_v1_2_0* d = Data("SetVoiceVolume")) d->voiceVolume = volume;
}
