// The race voice lines: queueing and selection, the chain over its speakers, immediate,
// pre-race and result lines, the rank lines' delay, the commentator, the hunt's cheers, and
// every line name the partners can need.
#include "race/voice/InGameVoiceManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "race/voice/VoiceSceneFixture.h"

using race_test::VoiceSceneFixture;

namespace {

using ACTION = ACTION_TYPE;
using EMO = InGameAnimationManager::EMO_SITUATION;
using Z = InGameVoiceManager::VOICE_STATE_ZUMBELI;

// Tests follow one order: Partners writes the character ids into the race manager, Start lets the
// voice manager read them, RaceRunning opens the in-race gates, and then requests are made and
// frames run. Start must come after Partners, because the ids are taken over during
// initialisation.
class InGameVoiceManagerTest : public VoiceSceneFixture {
 protected:
  // Runs until the chain has ended (or `seconds` have passed).
  void RunChain(double seconds = 20.0) {
    // Running out of time is not reported: the loop just ends and the caller's expectations have
    // to catch it. The earliest return is after the twelfth frame (i = 11), even when nothing was
    // queued.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Frame();
      // WAIT alone does not mean finished, since a queued request also sits in WAIT until the
      // cool-down is over. The list must be empty as well.
      if (voice->voiceState == InGameVoiceManager::VOICE_STATE::WAIT && voice->stackVoiceList.empty() && i > 10) return;
    }
  }
  // Whether a heard clip is the base line or one of its variations.
  static bool IsLine(const std::string& clip, const std::string& base) {
    // Searching backwards from position 0 makes rfind a prefix test. With base
    // "VOD_1PRace_Rank1_Orvy" it accepts that name and "VOD_1PRace_Rank1_Orvy_02", but not the
    // line of another character.
    return clip == base || clip.rfind(base + "_0", 0) == 0;
  }
};

TEST_F(InGameVoiceManagerTest, SetUpTakesTheStagesPartnersAndTheirSources) {
  Partners(2, 5, 6, 7);
  Start();
  EXPECT_EQ(voice->playerPartnerName, "Pelva");
  // Slot 0 is the player's partner and slots 1 to 3 belong to the racers. The same index selects
  // the audio source, so both arrays must keep this order.
  EXPECT_EQ(voice->partnerIDArray, (std::array<int, 4>{2, 5, 6, 7}));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(voice->partnerAudioSourseArray[static_cast<size_t>(i)]->gameObject(), partners[static_cast<size_t>(i)]->gameObject());
  EXPECT_EQ(voice->quibVoiceAudioSource->gameObject(), quib);
  EXPECT_EQ(voice->voiceState, InGameVoiceManager::VOICE_STATE::WAIT);
}

// Which request plays first of two queued one after the other.
TEST_F(InGameVoiceManagerTest, TheMostUrgentRequestIsTakenFirstAndTheEarlierOfEquals) {
  struct Request {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the manager is
    // passed in when the request is queued.
    void (*queue)(InGameVoiceManager*);
  };
  const Request respawn{"respawn", [](InGameVoiceManager* v) { v->RespawnVoice(); }};
  const Request courseOut{"course-out", [](InGameVoiceManager* v) { v->CourseOutVoice(); }};
  const Request rank{"rank", [](InGameVoiceManager* v) { v->ChangeRank(4, false, "cpu1"); }};
  const Request approach{"approach", [](InGameVoiceManager* v) { v->CPUApproachedPlayer(5, 1); }};
  const Request lap{"lap", [](InGameVoiceManager* v) { v->LapNo(1, 0); }};
  const Request reaction{"reaction", [](InGameVoiceManager* v) { v->DebuffPlayer(); }};
  // The mascot has a different line for each of the six requests, so its first clip tells which
  // request was taken.
  const std::map<std::string, std::string> mascot = {
      {"respawn", "VOD_1PRace_CourseOut2_Quib"},   {"course-out", "VOD_1PRace_CourseOut1_Quib"},
      {"rank", "VOD_1PRace_Rank4_Quib"},           {"approach", "VOD_1PRace_ComingBehind_Quib"},
      {"lap", "VOD_1PRace_RapLast_Quib"},          {"reaction", "VOD_1PRace_SpeedDown_Quib"}};
  struct Case {
    Request first, second;
    const char* plays;
  };
  // The pairs link neighbours, which fixes the whole order: course-out before rank, rank before
  // approach, approach before lap, lap before reaction. Respawn and course-out are tried both ways
  // round and the earlier one wins, so these two are equals.
  const Case cases[] = {
      {reaction, respawn, "respawn"}, {approach, rank, "rank"},          {lap, approach, "approach"},
      {reaction, lap, "lap"},         {rank, courseOut, "course-out"},  {respawn, courseOut, "respawn"},
      {courseOut, respawn, "course-out"},
  };
  Partners(1);
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first.what) + " then " + c.second.what);
    RaceRunning();
    // A request left over from the case before could be taken ahead of this pair and give a false
    // result.
    voice->stackVoiceList.clear();
    heard.clear();
    c.first.queue(voice);
    c.second.queue(voice);
    RunChain();
    std::vector<std::string> fromQuib = From("quib");
    ASSERT_FALSE(fromQuib.empty());
    // The loser may still play later in the same run, so the first mascot line is compared and not
    // the whole list.
    EXPECT_EQ(fromQuib.front(), mascot.at(c.plays));
  }
}

TEST_F(InGameVoiceManagerTest, OfSeveralRankRequestsOnlyTheNewestPlays) {
  Partners(3, 5, 6, 7);
  Start();
  RaceRunning();
  voice->ChangeRank(2, true, "cpu1");
  voice->ChangeRank(3, false, "cpu2");
  voice->ChangeRank(1, true, "cpu3");
  // The rank is stored at once, while its line still waits in the queue.
  EXPECT_EQ(voice->currentPlayerRank, 1);
  RunChain();
  // Comparing the whole list also shows that the lines for ranks 2 and 3 do not follow later.
  EXPECT_EQ(From("quib"), std::vector<std::string>{"VOD_1PRace_Rank1_Quib"});
  ASSERT_EQ(From("partner0").size(), 1u);
  EXPECT_TRUE(IsLine(From("partner0")[0], "VOD_1PRace_Rank1_Orvy")) << From("partner0")[0];
  // Racer 3's partner (Gretholde), passed by the player, answers last.
  EXPECT_EQ(From("partner3"), std::vector<std::string>{"VOD_1PRace_RankUp_NPC_Gretholde"});
  // Racers 1 and 2 were named in the two replaced requests, so their answers must vanish together
  // with those requests.
  EXPECT_TRUE(From("partner1").empty() && From("partner2").empty());
  EXPECT_TRUE(voice->stackVoiceList.empty());
}

TEST_F(InGameVoiceManagerTest, AChainPlaysItsLinesInOrderOnTheirSpeakers) {
  Partners(1, 5, 6, 7);
  Start();
  RaceRunning();
  // The first argument is the character id and the second the racer's slot. They have to agree
  // with Partners: slot 2 holds character 6, whose line is the Tamarika one expected below.
  voice->CPUApproachedPlayer(6, 2);
  bool closeWhileSpeaking = false, cheered = false;
  // Before the request is taken the state is still WAIT, so the loop also goes on while nothing
  // has been heard. The frame limit stops it if the chain hangs.
  for (int i = 0; i < 72 * 20 && (voice->voiceState != InGameVoiceManager::VOICE_STATE::WAIT || heard.empty()); ++i) {
    Frame();
    // Closeness is undone by the time the chain ends, so it has to be sampled while the partner
    // speaks. The |= keeps a hit from any frame.
    if (voice->voiceState == InGameVoiceManager::VOICE_STATE::PARTNER && voice->isPlayVoice) {
      closeWhileSpeaking |= Close(0) && voice->isPartnerClose;
      cheered |= Flag(0, InGameAnimationManager::kCheerLeft);
    }
  }
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].source, "partner2");
  EXPECT_EQ(heard[0].clip, "VOD_1PRace_ComingBehind_NPC_Tamarika");
  EXPECT_EQ(heard[1].source, "quib");
  EXPECT_EQ(heard[1].clip, "VOD_1PRace_ComingBehind_Quib");
  EXPECT_EQ(heard[2].source, "partner0");
  EXPECT_TRUE(IsLine(heard[2].clip, "VOD_1PRace_ComingBehind_Mirt")) << heard[2].clip;
  // The player's partner comes close to speak, cheers (no emotion), and goes back after.
  EXPECT_TRUE(closeWhileSpeaking);
  EXPECT_TRUE(cheered);
  EXPECT_FALSE(Close(0));
  EXPECT_FALSE(voice->isPartnerClose);
  // The racer's and the partner's sources are cleared; the mascot keeps its clip.
  EXPECT_FALSE(voice->partnerAudioSourseArray[2]->clip());
  EXPECT_FALSE(voice->partnerAudioSourseArray[0]->clip());
  EXPECT_TRUE(voice->quibVoiceAudioSource->clip());
  EXPECT_EQ(voice->playPartnerID, 2) << "kept: no line after the mascot's";
}

TEST_F(InGameVoiceManagerTest, TheChainsEmotionIsShownWhenThePartnerSpeaks) {
  // Fixes the emotion for a lost rank before the request is made, so the flag expected below is
  // known in advance.
  animation->rankDown = InGameAnimationManager::EMO_TYPE::DISAPPOINTED;
  Partners(1);
  Start();
  RaceRunning();
  voice->ChangeRank(3, false, "cpu1");
  RunChain();
  EXPECT_TRUE(Flag(0, InGameAnimationManager::kEmoDisappointed));
  EXPECT_FALSE(Flag(0, InGameAnimationManager::kCheerLeft));
  // The racer just ahead answers on its own source, one of two variations.
  ASSERT_EQ(From("partner1").size(), 1u);
  EXPECT_TRUE(IsLine(From("partner1")[0], "VOD_1PRace_RankDown_NPC_Brisca"));
}

TEST_F(InGameVoiceManagerTest, RequestsTooOldAtTheirTurnAreDropped) {
  // The two limits lie on either side of the 2 s cool-down. At 1.5 s the request has expired
  // before it can be taken; at 2.5 s it is still valid and plays.
  struct Case {
    float deleteAfter;
    bool plays;
  };
  // The first request can be taken once the 2 s cool-down has passed.
  for (Case c : {Case{1.5f, false}, Case{2.5f, true}}) {
    SCOPED_TRACE(c.deleteAfter);
    heard.clear();
    voice->DELETE_STACK_TIME = c.deleteAfter;
    // Both cases share one scene, so it is set up in the first pass and reused in the second.
    if (!voice->isInit) {
      Partners(1);
      Start();
    }
    // Restarts the cool-down. Without this the second case would begin with the time left by the
    // first run, and its request might not have to wait the full 2 s.
    voice->elapsedTime = 0.0f;
    RaceRunning();
    voice->LapNo(1, 0);
    RunChain(8.0);
    EXPECT_EQ(!heard.empty(), c.plays);
    // An expired request has to leave the list just as a played one does.
    EXPECT_TRUE(voice->stackVoiceList.empty());
  }
}

TEST_F(InGameVoiceManagerTest, NothingIsQueuedBeforeTheStartAfterTheEndOrInTheTutorial) {
  // Makes eight requests, one per call apart from the flag, which matches the count expected at
  // the end of the test.
  auto queueEverything = [this] {
    voice->RespawnVoice();
    voice->CourseOutVoice();
    voice->LapNo(1, 0);
    voice->CPUApproachedPlayer(5, 1);
    voice->DebuffPlayer();
    voice->DebuffOpponent(1);
    voice->UsedItem(2, 1);
    // Lifts the separate delay on rank lines, so that a missing rank request can be put down to
    // the condition being tested.
    voice->isReadyRankChange = true;
    voice->ChangeRank(1, true, "cpu1");
  };
  Partners(1);
  Start();
  queueEverything();
  EXPECT_TRUE(voice->stackVoiceList.empty()) << "before the start";
  voice->UpdateRankChangeVoiceFlag(true);
  voice->UpdateRankChangeVoiceFlag(false);
  queueEverything();
  EXPECT_TRUE(voice->stackVoiceList.empty()) << "after the end";
  voice->InitSingleRaceSceneManager(false, true);
  // Opens the race gates, leaving the tutorial flag as the one thing that can hold the requests
  // back.
  RaceRunning();
  queueEverything();
  EXPECT_TRUE(voice->stackVoiceList.empty()) << "in the tutorial race";
  voice->InitSingleRaceSceneManager(false, false);
  queueEverything();
  // This is the control: the same calls now fill the list, so the empty lists before came from the
  // conditions and not from calls that do nothing. It relies on the race flag surviving the second
  // initialisation.
  EXPECT_EQ(voice->stackVoiceList.size(), 8u) << "a race";
}

TEST_F(InGameVoiceManagerTest, RankLinesWaitTenSecondsOfRealTimeAfterTheStart) {
  Partners(1);
  // Differs from the rank 2 passed to ChangeRank below, so the line queued after the delay shows
  // which of the two values was used.
  race->playerRank = 3;
  Start();
  voice->UpdateRankChangeVoiceFlag(true);
  EXPECT_TRUE(voice->isRaceStart);
  voice->ChangeRank(2, true, "cpu1");
  EXPECT_EQ(voice->currentPlayerRank, 2) << "the rank is kept";
  EXPECT_TRUE(voice->stackVoiceList.empty()) << "but no line yet";
  // The race pause (time scale 0) does not hold the delay back.
  engine::Time::SetTimeScale(0.0f);
  // 9.8 s and then 0.3 s bracket the ten seconds: still closed at 9.8 s, open at 10.1 s.
  RunSeconds(9.8);
  EXPECT_FALSE(voice->isReadyRankChange);
  RunSeconds(0.3);
  EXPECT_TRUE(voice->isReadyRankChange);
  ASSERT_EQ(voice->stackVoiceList.size(), 1u);
  EXPECT_EQ(voice->stackVoiceList[0].actionType, ACTION::INRACE_RANK_3RD_DOWN) << "the race manager's rank";
  // The time scale is global engine state, so it is put back for whatever runs next.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(InGameVoiceManagerTest, TheRankDelayEndsWithTheRaceAndWithTheManager) {
  Partners(1);
  race->playerRank = 1;
  Start();
  voice->UpdateRankChangeVoiceFlag(true);
  voice->UpdateRankChangeVoiceFlag(false);
  // Longer than the ten seconds, so a delayed call that was still pending would have fired by now.
  RunSeconds(10.5);
  EXPECT_FALSE(voice->isReadyRankChange) << "a race that ended does not allow rank lines";
  voice->UpdateRankChangeVoiceFlag(true);
  // From here on voice must not be used. That is why RunSeconds follows and not Frames, which
  // would call the manager's update. Getting to the end without a crash is the result.
  engine::Object::Destroy(voice->gameObject());
  RunSeconds(10.5);  // the delayed call died with its owner
  SUCCEED();
}

TEST_F(InGameVoiceManagerTest, ASecondCurseWhileTheFirstIsSpokenQueuesNothing) {
  Partners(1);
  Start();
  RaceRunning();
  voice->DebuffPlayer();
  voice->DebuffPlayer();
  // Just past the 2 s cool-down, so the first curse has been taken and is being spoken. RunChain
  // would run on to its end and miss this moment.
  Frames(2.2);
  EXPECT_TRUE(voice->isPlayingVoice_DEBUFF);
  EXPECT_TRUE(voice->stackVoiceList.empty()) << "the second waiting curse went with the first";
  voice->DebuffPlayer();
  EXPECT_TRUE(voice->stackVoiceList.empty());
  RunChain();
  EXPECT_FALSE(voice->isPlayingVoice_DEBUFF);
  voice->DebuffPlayer();
  // The flag was cleared with the end of the chain, so a new curse is accepted again.
  EXPECT_EQ(voice->stackVoiceList.size(), 1u);
}

TEST_F(InGameVoiceManagerTest, AQueuedCurseOnARacerPlaysNoLine) {
  Partners(1);
  Start();
  RaceRunning();
  voice->UsedItem(2, 1);
  ASSERT_EQ(voice->stackVoiceList.size(), 1u);
  EXPECT_EQ(voice->stackVoiceList[0].emoSituation, EMO::USEMAGIC);
  RunChain();
  EXPECT_TRUE(heard.empty());
  // A request without a line must still bring the chain back to WAIT, or later requests would be
  // stuck behind it.
  EXPECT_EQ(voice->voiceState, InGameVoiceManager::VOICE_STATE::WAIT);
}

// RaceRunning is not called here: these lines skip the queue and play although the race flag was
// not set.
TEST_F(InGameVoiceManagerTest, ImmediateLines) {
  Partners(4, 5, 6, 7);
  Start();
  voice->CPUOverTakePlayerVoice(1);
  voice->RaceNPCAttack(2, 6, InGameVoiceManager::DIRECTION::LEFT);
  voice->RaceNPCAttack(3, 7, InGameVoiceManager::DIRECTION::RIGHT);
  voice->PlayVoiceImmediately(1, ACTION::INRACE_DEBUFF_NPC, EMO::NONE);
  // Racer 1 was given two lines before this frame. The source holds one clip and is sampled once
  // per frame, so just the second is heard.
  Frame();
  ASSERT_EQ(From("partner1").size(), 1u);
  EXPECT_TRUE(IsLine(From("partner1")[0], "VOD_1PRace_SpeedDown2NPC_NPC_Brisca")) << "the later line on the source";
  EXPECT_EQ(From("partner2"), std::vector<std::string>{"VOD_1PRace_SpeedDown2PC_Tamarika"});
  EXPECT_EQ(From("partner3"), std::vector<std::string>{"VOD_1PRace_SpeedDown2PC_Gretholde"});
  EXPECT_TRUE(Flag(2, InGameAnimationManager::kTriggerLookBackRight)) << "a shot to the left looks back right";
  EXPECT_TRUE(Flag(3, InGameAnimationManager::kTriggerLookBackLeft));
  // The player's speed-up line, once: the source keeps its clip until a chain step clears it.
  voice->BuffPlayer();
  Frame();
  ASSERT_EQ(From("partner0").size(), 1u);
  EXPECT_TRUE(IsLine(From("partner0")[0], "VOD_1PRace_SpeedUp_Selka"));
  // Gives the clip time to end. The source is then silent but still holds the clip, and that alone
  // stops the next speed-up line.
  Frames(4.0);
  voice->UsedItem(1, 0);
  Frame();
  EXPECT_EQ(From("partner0").size(), 1u);
  // An action without an immediate line.
  voice->PlayVoiceImmediately(0, ACTION::INRACE_OBSTACLE, EMO::NONE);
  EXPECT_TRUE(log.Contains("IngameVoiceManagerで例外発生INRACE_OBSTACLE"));
  // Checks that every clip name asked for in this test was found.
  EXPECT_EQ(MissingClips(), 0);
}

TEST_F(InGameVoiceManagerTest, AnUnknownRacerKeyIsReportedAndTheLineHasNoAnswer) {
  Partners(1);
  Start();
  RaceRunning();
  voice->ChangeRank(2, true, "cpu9");
  EXPECT_TRUE(log.Contains("例外発生cpu9"));
  ASSERT_EQ(voice->stackVoiceList.size(), 1u);
  // 0 is the player's own slot, so no racer is chosen to answer. The mascot's line still plays.
  EXPECT_EQ(voice->stackVoiceList[0].partnerID, 0);
  RunChain();
  EXPECT_EQ(From("quib"), std::vector<std::string>{"VOD_1PRace_Rank2_Quib"});
  EXPECT_TRUE(From("partner1").empty() && From("partner2").empty() && From("partner3").empty());
}

TEST_F(InGameVoiceManagerTest, PreRaceLinesFollowThePartnership) {
  struct Case {
    int level;
    const char* cheer;
  };
  Partners(2);
  Start();
  // The line changes between partnership levels 4 and 5. Levels are stored from index 0, so
  // character 2 is entry 1.
  for (Case c : {Case{4, "VOD_1PRace_Start_Pelva_01"}, Case{5, "VOD_1PRace_Start_Pelva_02"}}) {
    (*save->GetPartnershipLevel())[1] = c.level;
    heard.clear();
    voice->PlayVoiceByDirection(ACTION::PRERACE_CHEER);
    Frame();
    EXPECT_EQ(From("partner0"), std::vector<std::string>{c.cheer}) << c.level;
    // Lets the line end, so that the next one is noticed as a new start.
    Frames(4.0);
  }
  heard.clear();
  voice->PlayVoiceByDirection(ACTION::PRERACE_CEER_LUMETH);
  Frame();
  EXPECT_EQ(From("partner0"), std::vector<std::string>{"VOD_LumethCup_Start_Pelva_02"});
  Frames(4.0);
  heard.clear();
  voice->PlayVoiceByDirection(ACTION::PRERACE_TANDRIL);
  Frame();
  EXPECT_EQ(From("partner0"), std::vector<std::string>{"VOD_1PRace_Tandril_Pelva"});
  // Empties the record of earlier effects. The mascot's pre-race line plays as an effect and not
  // on its own source, so it is looked for there.
  TakeEffects();
  voice->PlayVoiceByDirection(ACTION::PRERACE_QUIB);
  EXPECT_EQ(TakeEffects(), std::vector<std::string>{"VOD_1PRace_Start_Quib"});
  // An in-race action has no pre-race line, so asking for one must stay silent.
  voice->PlayVoiceByDirection(ACTION::INRACE_LAST_RAP);
  EXPECT_TRUE(TakeEffects().empty());
}

TEST_F(InGameVoiceManagerTest, EndOfRaceCheers) {
  struct Case {
    int rank;
    bool cup;
    const char* line;  // nullptr: none
    bool animates;
  };
  // Winning a cup race gives the animation without a voice line. Ranks 0 and 5 lie outside 1 to 4
  // and give neither.
  const Case cases[] = {
      {1, false, "VOD_1PRace_Result_1st_Orvy", true},    {2, false, "VOD_1PRace_Result_2nd3rd_Orvy", true},
      {3, false, "VOD_1PRace_Result_2nd3rd_Orvy", true}, {4, false, "VOD_1PRace_Result_4th_Orvy", true},
      {1, true, nullptr, true},                          {0, false, nullptr, false},
      {5, false, nullptr, false},
  };
  Partners(3);
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rank " << c.rank << (c.cup ? " cup" : ""));
    heard.clear();
    // The flag stays set from the case before, which would hide a missing animation or make a rank
    // without one look wrong.
    partners[0]->animator->SetBool(InGameAnimationManager::kSpeedUp, false);
    voice->EndRaceCheerVoice(c.rank, c.cup);
    Frame();
    if (c.line) EXPECT_EQ(From("partner0"), std::vector<std::string>{c.line});
    else EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Flag(0, InGameAnimationManager::kSpeedUp), c.animates);
    Frames(5.0);
  }
}

TEST_F(InGameVoiceManagerTest, GeneralLinesCallBackWhenTheyEnd) {
  Partners(1);
  Start();
  int ended = 0;
  voice->GeneralVoicePlay(MS_InGame_AC_Enum::VOD_1PRace_TiltHead_Quib, [&] { ++ended; });
  EXPECT_TRUE(voice->isPlayVoice_General);
  // The length is read from the clip, so the checks 0.2 s before and 0.2 s after its end hold for
  // a recording of another length.
  const float length =
      am->masterSceneAudioContainer->GetAudioClip(MS_InGame_AC_Enum::VOD_1PRace_TiltHead_Quib)->length();
  Frames(length - 0.2);
  EXPECT_EQ(ended, 0);
  Frames(0.4);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(voice->isPlayVoice_General);
  // A line that never starts does not keep its caller waiting.
  voice->GeneralVoicePlay(std::string("VOD_NoSuchLine"), [&] { ++ended; });
  Frames(0.1);
  EXPECT_EQ(ended, 2);
}

TEST_F(InGameVoiceManagerTest, AMissingSourceIsReportedAndTheChainGoesOn) {
  Partners(1);
  Start();
  RaceRunning();
  voice->LapNo(1, 0);
  // The mascot speaks; its source disappears while it does.
  for (int i = 0; i < 72 * 4 && !voice->isPlayVoice; ++i) Frame();
  // The source must vanish during the mascot's own step, so the test stops here if the chain is
  // somewhere else.
  ASSERT_EQ(voice->voiceState, InGameVoiceManager::VOICE_STATE::QUIB);
  // Takes the mascot's audio source with it. The fixture skips sources that are gone, so listening
  // to the others goes on.
  engine::Object::Destroy(quib);
  RunChain();
  EXPECT_TRUE(log.Contains("IngameVoiceManagerでMissingエラー"));
  ASSERT_EQ(From("partner0").size(), 1u) << "the partner still speaks";
  EXPECT_TRUE(IsLine(From("partner0")[0], "VOD_1PRace_RapLast_Mirt"));
}

TEST_F(InGameVoiceManagerTest, TheCommentatorCallsTheLapAndTheRankAndIsCutByAMiddleRank) {
  Partners(1);
  Start(true);
  RaceRunning();
  // Written directly to the field, so no rank request is queued and the lap call finds the player
  // in first place.
  voice->currentPlayerRank = 1;
  voice->LapNo(1, 0);
  EXPECT_EQ(voice->voiceState_Zumbeli, Z::INRACE_RAP_RANK);
  Frame();
  EXPECT_EQ(From("zumbeli"), std::vector<std::string>{"VOD_LumethCup_Rap_1st_Zumbeli"});
  // A change to 2nd while it speaks cuts the line.
  voice->ChangeRank(2, false, "cpu1");
  Frame();
  // All three have to be reset: the sound, the speaking flag and the state. A leftover flag or
  // state would hold up the next call.
  EXPECT_FALSE(voice->zumbeliVoiceAudioSource->isPlaying());
  EXPECT_FALSE(voice->isPlayVoice_Zumbeli);
  EXPECT_EQ(voice->voiceState_Zumbeli, Z::WAIT);
  // A change to 1st and 4th is called; an approach too.
  voice->ChangeRank(4, false, "cpu1");
  Frame();
  voice->CPUApproachedPlayer(5, 1);
  RunChain();
  EXPECT_EQ(From("zumbeli"), (std::vector<std::string>{"VOD_LumethCup_Rap_1st_Zumbeli", "VOD_LumethCup_Rank4_Zumbeli"}))
      << "the approach came while the rank was called: it waits and has no line";
  // The same approach is now called, because the commentator is free.
  voice->CPUApproachedPlayer(5, 1);
  Frames(4.0);
  EXPECT_EQ(From("zumbeli").back(), "VOD_LumethCup_ComingBehind_Zumbeli");
  // The second lap call leads into the rank call.
  voice->SetZumbeliVoiceState(Z::INRACE_2NDRAP);
  Frames(8.0);
  const auto z = From("zumbeli");
  // Five lines are due: lap in 1st, rank 4, approach, second lap and lap in 4th. The check also
  // protects the access to the second-last entry.
  ASSERT_GE(z.size(), 5u);
  EXPECT_EQ(z[z.size() - 2], "VOD_LumethCup_Rap2_Zumbeli");
  EXPECT_EQ(z.back(), "VOD_LumethCup_Rap_4th_Zumbeli");
}

TEST_F(InGameVoiceManagerTest, OnAHuntThePartnerCheersAfterAKillAndShoutsWhenSheAttacks) {
  Partners(2);
  animation->Init(true);
  Start();
  voice->PartnerCheerWhenDefeatGhost();
  Frame();
  EXPECT_TRUE(Close(0));
  EXPECT_FALSE(Flag(0, InGameAnimationManager::kIsHoldingWand)) << "the wand stowed";
  EXPECT_FALSE(Flag(0, InGameAnimationManager::kCheerLeft));
  // The cheer's clock runs twice as fast as the race clock: its delays come at half their value.
  Frames(0.55);
  EXPECT_TRUE(Flag(0, InGameAnimationManager::kCheerLeft));
  ASSERT_EQ(From("partner0").size(), 1u);
  EXPECT_TRUE(IsLine(From("partner0")[0], "VOD_1PHunt_Praise_Pelva"));
  // The partner is still close about 2.35 s after the start and gone about 2.65 s after it. On the
  // doubled clock that puts her return between 4.7 and 5.3.
  Frames(1.8);
  EXPECT_TRUE(Close(0));
  Frames(0.3);
  EXPECT_FALSE(Close(0));
  EXPECT_TRUE(Flag(0, InGameAnimationManager::kIsHoldingWand));
  EXPECT_EQ(voice->voiceState, InGameVoiceManager::VOICE_STATE::WAIT);
  // Leaves time for the praise line to end before the attack line uses the same source.
  Frames(3.0);
  heard.clear();
  voice->PartnerAttack();
  Frame();
  ASSERT_EQ(From("partner0").size(), 1u);
  EXPECT_TRUE(IsLine(From("partner0")[0], "VOD_1PHunt_Attack_Pelva"));
  EXPECT_TRUE(Flag(0, InGameAnimationManager::kShoot));
}

// The fixture is not needed, as VariationSuffix is static. The fixed seed makes the draws
// repeatable.
TEST(VoiceNames, VariationCountsPickEachSuffixAlike) {
  engine::Random::InitState(11);
  struct Case {
    int count;
    std::set<std::string> suffixes;
  };
  // The first variation has no suffix, so counts 0 and 1 both give the bare name and numbering
  // starts at "_02".
  const Case cases[] = {{0, {""}}, {1, {""}}, {2, {"", "_02"}}, {3, {"", "_02", "_03"}}};
  for (const Case& c : cases) {
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[InGameVoiceManager::VariationSuffix(c.count)];
    std::set<std::string> keys;
    for (auto& [k, n] : seen) {
      keys.insert(k);
      // With three suffixes each should come up about 1000 times in 3000 draws, and 850 to 1150 is
      // accepted.
      EXPECT_NEAR(n, 3000 / static_cast<int>(c.suffixes.size()), 150) << c.count << " '" << k << "'";
    }
    // A suffix that was not drawn has no entry in the map, so the loop above cannot notice it.
    // Comparing the sets does.
    EXPECT_EQ(keys, c.suffixes) << c.count;
  }
}

// Every line the voice manager can build, for each character as the player's partner and as
// a racer's partner, is a clip of the shipped in-game container (both voice languages).
TEST_F(InGameVoiceManagerTest, EveryLineThePartnersCanSpeakIsInTheClipContainer) {
  // Start and Frame are not used here, so nothing is recorded as heard. The test asks for each
  // line and at the end counts the log messages about clips that were not found.
  for (const char* container : {"Audio/MS_InGame_AC_ja_JP", "Audio/MS_InGame_AC_en_US"}) {
    am->masterSceneAudioContainer = AudioContainer::Load(container);
    // The racers' ids wrap around after 7: for partner 6 they are 7, 1 and 2.
    for (int partner = 1; partner <= 7; ++partner) {
      SCOPED_TRACE(::testing::Message() << container << " partner " << partner);
      // The racers' partners are the other characters, in turn.
      Partners(partner, partner % 7 + 1, (partner + 1) % 7 + 1, (partner + 2) % 7 + 1);
      voice->partnerAudioSourseArray.clear();
      // Initialised as a cup race, since the commentator's calls are tried further down.
      voice->InitSingleRaceSceneManager(true, false);
      for (int round = 0; round < 12; ++round) {  // the variations are drawn at random
        // 0 and 9 lie on either side of the change between levels 4 and 5, so both start lines are
        // requested.
        for (int level : {0, 9}) {
          (*save->GetPartnershipLevel())[static_cast<size_t>(partner - 1)] = level;
          voice->PlayVoiceByDirection(ACTION::PRERACE_CHEER);
          voice->PlayVoiceByDirection(ACTION::PRERACE_CEER_LUMETH);
        }
        voice->PlayVoiceByDirection(ACTION::PRERACE_TANDRIL);
        for (int rank = 1; rank <= 4; ++rank) voice->EndRaceCheerVoice(rank, false);
        for (int racer = 1; racer <= 3; ++racer) {
          voice->CPUOverTakePlayerVoice(racer);
          voice->RaceNPCAttack(racer, 0, InGameVoiceManager::DIRECTION::LEFT);
          voice->PlayVoiceImmediately(racer, ACTION::INRACE_DEBUFF_NPC, EMO::NONE);
        }
        // BuffPlayer says nothing while the source still holds a clip, so without this its name
        // would not be tried.
        voice->partnerAudioSourseArray[0]->SetClip(nullptr);
        voice->BuffPlayer();
        // Every queued situation, spoken through the chain.
        StackVoiceProperty request;
        for (ACTION action : {ACTION::INRACE_LAST_RAP, ACTION::INRACE_NPC_INCOMING, ACTION::INRACE_RANK_1ST,
                              ACTION::INRACE_RANK_2ND_UP, ACTION::INRACE_RANK_2DN_DOWN, ACTION::INRACE_RANK_3RD_UP,
                              ACTION::INRACE_RANK_3RD_DOWN, ACTION::INRACE_RANK_4TH, ACTION::INRACE_BUFF_ME,
                              ACTION::INRACE_DEBUFF_ME, ACTION::INRACE_BUFF_NPC, ACTION::INRACE_COURSEOUT,
                              ACTION::INRACE_RESPAWN}) {
          for (int racer = 1; racer <= 3; ++racer) {
            voice->isRaceStart = true;
            voice->stackVoiceList.clear();
            const std::string name = voice->CharaName(voice->partnerIDArray[static_cast<size_t>(racer)]);
            voice->SetVoiceStack(SITUATION_TYPE::REACTION, action, EMO::NONE, racer, name);
            // Well past the 2 s cool-down, so the first update can take the request without any
            // frames being run.
            voice->elapsedTime = 10.0f;
            voice->voiceState = InGameVoiceManager::VOICE_STATE::WAIT;
            voice->isPlayVoice = false;
            // Stopping the sources after each update ends the line at once, so the next update can
            // move on to the next speaker. Twelve steps leave room for the whole chain.
            for (int step = 0; step < 12; ++step) {  // slot after slot, each line cut short
              voice->RaceSceneUpdate();
              for (auto& source : voice->partnerAudioSourseArray) source->Stop();
              voice->quibVoiceAudioSource->Stop();
            }
            // Clears a chain that is not quite finished, so it does not run into the next request.
            voice->ResetVoiceState();
          }
        }
        // The hunt's cheer and attack.
        voice->PartnerAttack();
        voice->RaceSceneUpdate();
        voice->PartnerCheerWhenDefeatGhost();
        voice->elapsedTime = 10.0f;
        voice->RaceSceneUpdate();
        // The commentator's calls.
        for (int rank = 1; rank <= 4; ++rank) {
          voice->currentPlayerRank = rank;
          for (Z state : {Z::INRACE_2NDRAP, Z::INRACE_RAP_RANK, Z::INRACE_CHANGE_RANK, Z::INRACE_COMING_NPC}) {
            // The line before has not been played to its end, so its speaking flag is cleared by
            // hand to let the next call start.
            voice->isPlayVoice_Zumbeli = false;
            voice->SetZumbeliVoiceState(state);
            voice->RaceSceneUpdate();
          }
        }
      }
    }
  }
  EXPECT_EQ(MissingClips(), 0) << ::testing::PrintToString(log.Texts());
}

}  // namespace
