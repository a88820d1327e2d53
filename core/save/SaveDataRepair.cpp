/*
 * Checks a GameData_v1_2_0 record field by field and corrects in place whatever lies outside the
 * limits the game accepts. Repair hands the record and a new game's record to a Repairer, whose
 * Run calls one check after another. Single values go through Set, array lengths through Fix, and
 * array contents are checked only once their array is known to exist. Depending on the field, a
 * bad value becomes the new game's value, the nearest allowed one or an empty one. Each correction
 * adds a line to a shared message list, which Run returns at the end.
 */
#include "core/save/SaveDataRepair.h"

#include <algorithm>
#include <cmath>

#include "core/state/InputManager.h"
#include "engine/Application.h"
#include "engine/Enum.h"
#include "engine/Log.h"

using T = SaveDataTypes;
using engine::ToText;

namespace save_repair {
namespace {

// Serves one pass over one record. It keeps references only, so both records must outlive it, and
// just the first is changed.
class Repairer {
 public:
  Repairer(T::GameData_v1_2_0& r, const T::GameData_v1_2_0& fresh) : r_(r), fresh_(fresh) {}

  // Each check touches its own field, so none relies on the result of another; the messages come
  // out in the order of the calls.
  std::vector<std::string> Run() {
    Language("language", r_.language, fresh_.language);
    Language("voiceLanguage", r_.voiceLanguage, fresh_.voiceLanguage);
    const int hand = r_.dominantHand;
    if (hand != static_cast<int>(InputManager::DominantHand::Right) &&
        hand != static_cast<int>(InputManager::DominantHand::Left))
      Set("dominantHand", r_.dominantHand, fresh_.dominantHand, ToText(hand) + " is neither hand");
    if (r_.broomID < 1 || r_.broomID >= T::MaxOfBroomCount)
      Set("broomID", r_.broomID, fresh_.broomID, ToText(int{r_.broomID}) + " is no broom id (1 to 19)");
    NotNegative("ombrahavenPoint", r_.ombrahavenPoint);
    NotNegative("magicStone", r_.magicStone);
    StatusBytes("broomsStatus", r_.broomsStatus, fresh_.broomsStatus);
    StatusBytes("accessoriesStatus", r_.accessoriesStatus, fresh_.accessoriesStatus);
    // Shorter guidance flags are grown by their accessors, keeping older files as they were.
    if (!r_.myRoomTutorialClear) Fix("myRoomTutorialClear", r_.myRoomTutorialClear, fresh_.myRoomTutorialClear->size());
    // Clamped rather than reset, so the value stays as near as possible to what was stored: 25
    // becomes 20 and -3 becomes 0.
    if (r_.shopLastOpenedClearStageNum < 0 || r_.shopLastOpenedClearStageNum > kStages)
      Set("shopLastOpenedClearStageNum", r_.shopLastOpenedClearStageNum, std::clamp(r_.shopLastOpenedClearStageNum, 0, kStages),
          ToText(r_.shopLastOpenedClearStageNum) + " is outside 0 to 20");
    PartnerLevels();
    if (r_.partnerOfLumethCup < 1 || r_.partnerOfLumethCup > T::PartnerCount)
      Set("partnerOfLumethCup", r_.partnerOfLumethCup, fresh_.partnerOfLumethCup,
          ToText(r_.partnerOfLumethCup) + " is no partner id (1 to 7)");
    Fix("partnersJoinedInLumethCupArray", r_.partnersJoinedInLumethCupArray, T::PartnerCount);
    // The cup story flags may be absent: their accessors create them.
    if (r_.lumethCupADVPlayFlagArray) Fix("lumethCupADVPlayFlagArray", r_.lumethCupADVPlayFlagArray, T::PartnerCount);
    Notice();
    Stages();
    if (!std::isfinite(r_.startHeadHight) || r_.startHeadHight < kMinStartHeadHeight ||
        r_.startHeadHight > kMaxStartHeadHeight)
      Set("startHeadHight", r_.startHeadHight, fresh_.startHeadHight,
          ToText(r_.startHeadHight) + " is no head height (" + ToText(kMinStartHeadHeight) + " to " +
              ToText(kMaxStartHeadHeight) + " m)");
    Fix("priorityTipsAppearFlag", r_.priorityTipsAppearFlag, T::MaxOfTipsCount);
    // The avatar's parts: the creation screens offer bodies 0 to 2, hair styles 0 to 3 and skin
    // colours 0 to 2; 99 stands for the original avatar.
    AvatarPart("bodyID", r_.bodyID, fresh_.bodyID, 2);
    AvatarPart("hairID", r_.hairID, fresh_.hairID, 3);
    AvatarPart("skinColorID", r_.skinColorID, fresh_.skinColorID, 2);
    Volume("masterVolume", r_.masterVolume, fresh_.masterVolume);
    Volume("bgmVolume", r_.bgmVolume, fresh_.bgmVolume);
    Volume("seVolume", r_.seVolume, fresh_.seVolume);
    Volume("voiceVolume", r_.voiceVolume, fresh_.voiceVolume);
    // The bad value is reported as a number, because a value outside the enum has no name to
    // print.
    if (!engine::EnumIsDefined(r_.difficulty))
      Set("difficulty", r_.difficulty, fresh_.difficulty, ToText(static_cast<int>(r_.difficulty)) + " is no difficulty");
    Fix("avatarStatus", r_.avatarStatus, T::MaxOfAvatarCount);
    // Moving a member out leaves the list unspecified, so Run is meant to be called once per
    // Repairer.
    return std::move(messages_);
  }

 private:
  // Several messages spell these limits out as 20 and 3, so a change to either constant must be
  // carried into their text.
  static constexpr int kStages = T::StageRecordFields::stageAmount;
  static constexpr int kChallenges = T::StageRecordFields::challengeAmount;

  template <class V>
  static std::string Shown(const V& v) {
    // One-byte integers are widened to int first, so that an id such as 7 is printed as a number
    // and not taken for a character.
    if constexpr (std::is_enum_v<V>) return engine::EnumName(v);
    else if constexpr (sizeof(V) == 1 && std::is_integral_v<V> && !std::is_same_v<V, bool>) return ToText(int{v});
    else return ToText(v);
  }

  // Callers build `why` from the old value before the call, while the end of the message is read
  // after the assignment; the line therefore shows both, as in "-5 is negative; it now reads 0".
  template <class V, class W>
  void Set(const char* name, V& member, const W& value, const std::string& why) {
    member = static_cast<V>(value);
    messages_.push_back(std::string(name) + " " + why + "; it now reads " + Shown(member));
  }

  void Language(const char* name, std::int32_t& code, std::int32_t fallback) {
    if (code != engine::Application::kLanguageJapanese && code != engine::Application::kLanguageEnglish)
      Set(name, code, fallback, ToText(code) + " is no language the game has");
  }

  void NotNegative(const char* name, std::int32_t& currency) {
    if (currency < 0) Set(name, currency, 0, ToText(currency) + " is negative");
  }

  // The id is unsigned, so only the upper end needs a test. With max 3, ids 0 to 3 and 99 stay,
  // and 4 becomes the fallback.
  void AvatarPart(const char* name, std::uint8_t& id, std::uint8_t fallback, int max) {
    if (id > max && id != 99) Set(name, id, fallback, ToText(int{id}) + " is no choice (0 to " + ToText(max) + " or 99)");
  }

  void Volume(const char* name, float& volume, float fallback) {
    // NaN compares false with both bounds and would pass the range test alone, hence the isfinite
    // check.
    if (!std::isfinite(volume) || volume < kMinVolume || volume > kMaxVolume)
      Set(name, volume, fallback, ToText(volume) + " is no volume (-80 to 20 dB)");
  }

  // An array of the wrong length is cut or padded with `fill`; a missing one is created.
  template <class E>
  bool Fix(const std::string& name, T::Array<E>& array, std::size_t length, E fill = E{}) {
    if (!array) {
      array = T::NewArray<E>(length, fill);
      messages_.push_back(name + " was missing; it now holds " + ToText(length) + " new entries");
      return true;
    }
    if (array->size() == length) return false;
    // Written before the resize, while the old length can still be read.
    messages_.push_back(name + " held " + ToText(array->size()) + " entries instead of " + ToText(length) +
                        "; the first ones are kept");
    // With length 20, an array of 25 loses its last 5 entries and one of 18 gains 2 holding
    // `fill`.
    array->resize(length, fill);
    return true;
  }

  void StatusBytes(const char* name, T::Array<std::uint8_t>& status, const T::Array<std::uint8_t>& fresh) {
    if (!status) {
      // The new game's bytes are copied into a separate array, so later changes to this record
      // cannot reach `fresh`.
      status = T::NewArray<std::uint8_t>(fresh->size());
      *status = *fresh;
      messages_.push_back(std::string(name) + " was missing; it now reads as a new game's");
      return;
    }
    // A short array is padded with zero bytes, not with the new game's entries; only a missing one
    // takes those.
    Fix(name, status, fresh->size());
    int bad = 0;
    for (auto& b : *status)
      if (b > T::StatusHave) {
        b = T::StatusLock;
        ++bad;
      }
    if (bad > 0) messages_.push_back(std::string(name) + " held " + ToText(bad) + " bytes that are no status; they now read locked");
  }

  void PartnerLevels() {
    // New entries start at level 1, since the default fill of 0 would lie below the lowest level.
    // Fix also guarantees the array exists before the loop dereferences it.
    Fix("partnershipLevel", r_.partnershipLevel, T::PartnerCount, std::int32_t{1});
    int bad = 0;
    for (auto& level : *r_.partnershipLevel)
      if (level < 1 || level > T::MaxLevelOfPartner) {
        // A level of 120 becomes 99 and 0 becomes 1.
        level = std::clamp(level, 1, T::MaxLevelOfPartner);
        ++bad;
      }
    if (bad > 0)
      messages_.push_back("partnershipLevel held " + ToText(bad) + " levels outside 1 to 99; they now read as the nearest of those");
  }

  void Notice() {
    auto& n = r_.addMagicStoneData;
    if (!n) {
      n = std::make_shared<T::GameData_v1_2_0::AddMagicStoneData>();
      n->partnerId = -1;
      messages_.push_back("addMagicStoneData was missing; it now holds no notice");
      return;
    }
    // A partnerId of -1 means that no notice is waiting, so it is accepted beside the ids 1 to 7;
    // 0 is not.
    if (n->partnerId != -1 && (n->partnerId < 1 || n->partnerId > T::PartnerCount)) {
      messages_.push_back("addMagicStoneData names partner " + ToText(n->partnerId) + ", who does not exist; the notice is cleared");
      n->partnerId = n->partnerLevel = n->addNum = -1;
    }
  }

  // Per-stage values that read as "nothing recorded yet" when they cannot be a record: the
  // next result then replaces them instead of being measured against them.
  template <class E, class Bad>
  void NoRecord(const char* name, T::Array<E>& array, Bad bad) {
    // The array must exist, which Stages ensures by calling Fix on it first. The message gives one
    // total per array, not a line per entry.
    int count = 0;
    for (auto& v : *array)
      if (bad(v)) {
        v = E{};
        ++count;
      }
    if (count > 0)
      messages_.push_back(std::string(name) + " held " + ToText(count) + " values that cannot be a record; they now read as none");
  }

  void Stages() {
    auto& s = r_.stageRecord;
    if (!s) {
      s = std::make_shared<T::GameData_v1_2_0::StageRecord>();
      messages_.push_back("stageRecord was missing; it now holds no records");
      return;
    }
    // Lengths come before contents: these calls create missing arrays, which the NoRecord calls
    // below dereference.
    Fix("stageRecord.stageClearCountArray", s->stageClearCountArray, kStages);
    Fix("stageRecord.bestRankArray", s->bestRankArray, kStages);
    Fix("stageRecord.bestOmbrapoArray", s->bestOmbrapoArray, kStages);
    Fix("stageRecord.bestRecordArray", s->bestRecordArray, kStages);
    Fix("stageRecord.bestRingPassageRateArray", s->bestRingPassageRateArray, kStages);
    Fix("stageRecord.bestNormalGhostKillsCountArray", s->bestNormalGhostKillsCountArray, kStages);
    Fix("stageRecord.bestRareGhostKillsCountArray", s->bestRareGhostKillsCountArray, kStages);
    auto negative = [](auto v) { return v < 0; };
    NoRecord("stageRecord.stageClearCountArray", s->stageClearCountArray, negative);
    NoRecord("stageRecord.bestRankArray", s->bestRankArray, negative);
    // Times are floats, so NaN and infinity have to be caught as well; a NaN would pass a plain
    // test for negative values.
    NoRecord("stageRecord.bestRecordArray", s->bestRecordArray, [](float v) { return !std::isfinite(v) || v < 0; });
    NoRecord("stageRecord.bestRingPassageRateArray", s->bestRingPassageRateArray, negative);
    NoRecord("stageRecord.bestNormalGhostKillsCountArray", s->bestNormalGhostKillsCountArray, negative);
    NoRecord("stageRecord.bestRareGhostKillsCountArray", s->bestRareGhostKillsCountArray, negative);
    auto& m = s->stageChallengeClearArray;
    if (!m) {
      m = std::make_shared<T::BoolMatrix>(kStages, kChallenges);
      messages_.push_back("stageRecord.stageChallengeClearArray was missing; it now holds no cleared challenges");
    } else if (m->rows != kStages || m->cols != kChallenges ||
               m->cells.size() != static_cast<std::size_t>(kStages) * kChallenges) {
      // Cells lie row by row, so another column count moves every later row: flag (1, 0) is cell 4
      // with four columns but cell 3 with three. Copying by row and column keeps each flag with
      // its stage and challenge, which resizing the cells would not.
      T::BoolMatrix fixed(kStages, kChallenges);
      // The cell list may be shorter than rows times cols, so the index is tested too. With 3
      // columns and 50 cells, (16, 1) is cell 49 and is copied, while (16, 2) would be cell 50 and
      // stays unset.
      for (int r = 0; r < kStages; ++r)
        for (int c = 0; c < kChallenges; ++c)
          if (m->Contains(r, c) && static_cast<std::size_t>(r) * m->cols + c < m->cells.size()) fixed.Set(r, c, m->Get(r, c));
      messages_.push_back("stageRecord.stageChallengeClearArray held " + ToText(m->rows) + " by " + ToText(m->cols) +
                          " flags instead of 20 by 3; the ones inside are kept");
      *m = std::move(fixed);
    }
  }

  T::GameData_v1_2_0& r_;
  // Source of fallback values and of some array lengths. Its status arrays must exist, as their
  // sizes are read on every run.
  const T::GameData_v1_2_0& fresh_;
  std::vector<std::string> messages_;
};

}  // namespace

// Changes `record` itself and returns one line per correction; an empty list means nothing was
// altered.
std::vector<std::string> Repair(T::GameData_v1_2_0& record, const T::GameData_v1_2_0& newGame) {
  return Repairer(record, newGame).Run();
}

}  // namespace save_repair
