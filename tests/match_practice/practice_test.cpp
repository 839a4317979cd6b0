// Practice nets: bowler types by kind and arm, the switch of sides, and the coach's lines
// (their tables, the defaulted shot, the fallback and the fair rotation of lines).
#include <gtest/gtest.h>

#include <set>

#include "lib/batsman/batsman.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/overlay/overlay.h"
#include "lib/match/practice/practice.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"

namespace {

TEST(PracticeSettings, BowlerTypeByKindAndArm) {
  const struct {
    int iKind;
    int bRightArm;
    int iType;
  } kCases[] = {{0, 1, 0}, {0, 0, 3}, {1, 1, 1}, {1, 0, 2}, {7, 1, 7}, {7, 0, 4},
                {8, 1, 8}, {8, 0, 5}, {2, 1, 9}, {2, 0, 6}, {-5, 1, 9}};
  for (const auto& c : kCases) {
    PracticeSetBowlerKind(c.iKind);
    if (c.bRightArm)
      PracticeSetBowlerRightArm();
    else
      PracticeSetBowlerLeftArm();
    EXPECT_EQ(PracticeGetBowlerType(), c.iType) << c.iKind << " " << c.bRightArm;
    EXPECT_EQ(PracticeGetBowlerArm(), c.bRightArm);
  }
  EXPECT_EQ(PracticeChangesPending(), 1);
  PracticeSetBatterLeftHanded();
  EXPECT_EQ(PracticeGetBatterHand(), 0);
  PracticeSetBatterRightHanded();
  EXPECT_EQ(PracticeGetBatterHand(), 1);
}

TEST(PracticeSettings, PlayersTakeTheTypeArmAndHand) {
  CRICKETMATCH* pMatch = MatchGetRecord();
  pMatch->m_asBatting[0][0].m_uType = 0x10000;
  pMatch->m_asBowling[0][0].m_uType = 0x10000 | 0x3;
  MatchSetBatsman1(pMatch, &pMatch->m_asBatting[0][0]);
  MatchSetBowler1(pMatch, &pMatch->m_asBowling[0][0]);
  PracticeSetBowlerKind(7);
  PracticeSetBowlerLeftArm();
  PracticeSetBatterLeftHanded();
  PracticeApplyToPlayers();
  // Type 4, the left-arm bit 9, the left-handed bit 8; other bits kept.
  EXPECT_EQ(MatchGetBowler1(pMatch)->m_uType, 0x10000u | 0x200u | 0x4u);
  EXPECT_EQ(MatchGetBatsman1(pMatch)->m_uType, 0x10000u | 0x100u);
  PracticeSetBowlerKind(2);
  PracticeSetBowlerRightArm();
  PracticeSetBatterRightHanded();
  PracticeApplyToPlayers();
  EXPECT_EQ(MatchGetBowler1(pMatch)->m_uType, 0x10000u | 0x9u);
  EXPECT_EQ(MatchGetBatsman1(pMatch)->m_uType, 0x10000u);
  MatchSetBatsman1(pMatch, nullptr);
  MatchSetBowler1(pMatch, nullptr);
  PracticeApplyToPlayers();  // nobody in play: nothing to set
}

// The restart sets up the next ball; the sides' swap is only noted here.
int s_iPracticeBallsSetUp = 0;
int s_iPracticeSidesSwapped = 0;

TEST(PracticeSettings, ResetIconsAndRestart) {
  static S_Pad s_sPracticePad;
  theGame()->apControllerPads[CONTROLLER_STRIKER] = &s_sPracticePad;
  theGame()->apControllerPads[CONTROLLER_BOWLER] = nullptr;
  PracticeSetBowlerKind(1);
  PracticeSetBowlerLeftArm();
  PracticeSetBatterLeftHanded();
  PendingCallsReset();
  IgGetOverlayItem(23)->iState = 1;
  IgGetOverlayItem(22)->iState = 0;
  IgGetOverlayItem(24)->iState = 0;
  PracticeReset();
  EXPECT_EQ(PracticeGetBatterHand(), 1);
  EXPECT_EQ(PracticeGetBowlerArm(), 1);
  EXPECT_EQ(PracticeGetBowlerKind(), 8);
  EXPECT_EQ(PracticeChangesPending(), 0);
  // The batting side's timing gauge on; the bowler's icon and gauge off.
  EXPECT_EQ(IgGetOverlayItem(23)->iState, 0);
  EXPECT_EQ(IgGetOverlayItem(22)->iState, 1);
  EXPECT_EQ(IgGetOverlayItem(24)->iState, 1);

  // Nothing pending: the menu's return changes nothing; the restart key always sets up a ball.
  s_iPracticeBallsSetUp = 0;
  PracticeApplyChanges();
  EXPECT_EQ(s_iPracticeBallsSetUp, 0);
  PracticeRestart();
  EXPECT_EQ(s_iPracticeBallsSetUp, 1);
  EXPECT_EQ(s_iPracticeSidesSwapped, 0);
  EXPECT_EQ(PracticeChangesPending(), 0);
  theGame()->apControllerPads[CONTROLLER_STRIKER] = nullptr;
}

TEST(PracticeSettings, ToggleFlipsTheButtonAndSwapsTowardsTheOnlyPad) {
  // One pad at a time (the order of two pads is checked on PracticeSwitchNext below): the
  // button's flip, the swap and the pending flags.
  static S_Pad s_sBat, s_sBowl;
  theGame()->apControllerPads[CONTROLLER_STRIKER] = &s_sBat;
  theGame()->apControllerPads[CONTROLLER_BOWLER] = nullptr;
  PracticeSetSwitchText();
  EXPECT_STREQ(PracticeGetSwitchText(), "switch batting / bowling");
  PracticeToggleBatBowl();
  EXPECT_STREQ(PracticeGetSwitchText(), "switch bowling / batting");
  EXPECT_EQ(PracticeChangesPending(), 1);
  s_iPracticeSidesSwapped = 0;
  PracticeApplyChanges();
  EXPECT_EQ(s_iPracticeSidesSwapped, 1);  // no bowling pad: the batting pad goes over
  theGame()->apControllerPads[CONTROLLER_BOWLER] = &s_sBowl;
  theGame()->apControllerPads[CONTROLLER_STRIKER] = nullptr;
  PracticeToggleBatBowl();
  EXPECT_STREQ(PracticeGetSwitchText(), "switch batting / bowling");
  PracticeApplyChanges();
  EXPECT_EQ(s_iPracticeSidesSwapped, 2);  // no batting pad
  theGame()->apControllerPads[CONTROLLER_BOWLER] = nullptr;
}

TEST(PracticeSettings, SwitchDecidesTheSwapByPadsAndTheirNumbers) {
  const struct {
    const char* pszCurrent;
    int iBat;
    int iBowl;
    const char* pszNext;
    int bSwap;
  } kCases[] = {
      {"switch bowling / batting", 1, 0, kPracticeSwitchBatBowl, 1},  // bowling pad lower
      {"switch bowling / batting", 0, 1, kPracticeSwitchBatBowl, 0},
      {"switch bowling / batting", -1, 0, kPracticeSwitchBatBowl, 1},  // no batting pad
      {"SWITCH Batting / Bowling", 0, 1, kPracticeSwitchBowlBat, 1},   // case ignored
      {"switch batting / bowling", 1, 0, kPracticeSwitchBowlBat, 0},
      {"switch batting / bowling", 0, -1, kPracticeSwitchBowlBat, 1},  // no bowling pad
  };
  for (const auto& c : kCases) {
    int bSwap = -1;
    EXPECT_STREQ(PracticeSwitchNext(c.pszCurrent, c.iBat, c.iBowl, &bSwap), c.pszNext) << c.pszCurrent;
    EXPECT_EQ(bSwap, c.bSwap) << c.pszCurrent << " " << c.iBat << " " << c.iBowl;
  }
  EXPECT_STREQ(PracticeSwitchTextFor(0, -1), "switch batting / bowling");
  EXPECT_STREQ(PracticeSwitchTextFor(-1, 2), "switch bowling / batting");
  EXPECT_STREQ(PracticeSwitchTextFor(0, 1), "switch batting / bowling");
  EXPECT_STREQ(PracticeSwitchTextFor(1, 0), "switch bowling / batting");
}

TEST(PracticeCoach, TablesKeepTheGivenRowsAndUseEachStreamOnce) {
  std::set<int> batting, bowling;
  for (int i = 0; i < kCoachBattingLines; i++) batting.insert(PracticeCoachBattingLine(i)->iStream);
  for (int i = 0; i < kCoachBowlingLines; i++) bowling.insert(PracticeCoachBowlingLine(i)->iStream);
  EXPECT_EQ(batting.size(), 60u);
  EXPECT_EQ(*batting.begin(), 2792);
  EXPECT_EQ(*batting.rbegin(), 2851);
  EXPECT_EQ(bowling.size(), 14u);
  EXPECT_EQ(*bowling.begin(), 2918);
  EXPECT_EQ(*bowling.rbegin(), 2931);
  const S_CoachLine* psFirst = PracticeCoachBattingLine(0);
  EXPECT_EQ(psFirst->iClassMask, 0x18000);
  EXPECT_EQ(psFirst->iMaskA, -1);
  EXPECT_EQ(psFirst->iMaskB, 0x49);
  EXPECT_EQ(psFirst->iStream, 2818);
  EXPECT_EQ(PracticeCoachBattingLine(59)->iMaskB, 0x1000000);
  EXPECT_EQ(PracticeCoachBattingLine(59)->iStream, 2792);
  EXPECT_EQ(PracticeCoachBowlingLine(0)->iClassMask, 0xc0);
  EXPECT_EQ(PracticeCoachBowlingLine(0)->iMaskA, 0x1);
  EXPECT_EQ(PracticeCoachBowlingLine(0)->iStream, 2918);
  for (int i = 3; i <= 6; i++) EXPECT_EQ(PracticeCoachBowlingLine(i)->iMaskA, 0x1000) << i;
}

class PracticeCoachComments : public ::testing::Test {
 protected:
  void SetUp() override {
    PracticeCoachReset();
    theGame()->sBowler.fSpeedMph = 40.0f;
  }
  void TearDown() override { theGame()->sBowler.fSpeedMph = 0.0f; }
  // The streams of every line that matches the stroke: each matching line comes up once
  // in as many comments as the table has lines.
  std::set<int> StreamsFor(int iTiming, int bHit) {
    PracticeCoachReset();
    std::set<int> streams;
    for (int i = 0; i < kCoachBattingLines; i++) {
      const int iLine = Comment(BatsmanShotGetRow(0), 0, iTiming, bHit, 1, 0);
      if (iLine >= 0) streams.insert(PracticeCoachBattingLine(iLine)->iStream);
    }
    return streams;
  }
  // One comment on a stroke; the batting line.
  int Comment(const S_BatsmanShot* psShot, int bLofted, int iTiming, int bHit, int iBand, int iType,
              int* piBowlLine = nullptr) {
    int iBatLine = -2, iBatStream = -2, iBowlLine = -2, iBowlStream = -2;
    PracticeCoachComment(&iBatLine, &iBatStream, &iBowlLine, &iBowlStream, psShot, bLofted, iTiming, bHit, 0, 1, 1,
                         iBand, iType);
    if (iBatLine >= 0) {
      EXPECT_EQ(iBatStream, PracticeCoachBattingLine(iBatLine)->iStream);
    }
    if (piBowlLine != nullptr) *piBowlLine = iBowlLine;
    return iBatLine;
  }
};

TEST_F(PracticeCoachComments, DefaultedShotOnlyDrawsDefaultedLines) {
  PracticeSetShotDefaulted();
  for (int i = 0; i < 40; i++) {
    const int iLine = Comment(BatsmanShotGetRow(i % kShotTableRows), i & 1, 1 + i % 5, i & 2, i % 3, i % 10);
    ASSERT_GE(iLine, 0);
    EXPECT_EQ(PracticeCoachBattingLine(iLine)->iMaskB, 0x1000000) << iLine;
  }
}

TEST_F(PracticeCoachComments, EachLineRepeatsOnlyAfterEveryOtherMatchingLine) {
  PracticeSetShotChosen();
  // An ideal, hit, lofted stroke: several lines match; over rounds of uses every line
  // comes up once before any comes twice.
  std::set<int> seen;
  int iMatching = 0;
  for (int i = 0; i < 200 && iMatching == 0; i++) {
    const int iLine = Comment(BatsmanShotGetRow(0), 1, 3, 1, 1, 0);
    if (!seen.insert(iLine).second) iMatching = static_cast<int>(seen.size());
  }
  ASSERT_GT(iMatching, 3);
  PracticeCoachReset();
  for (int iRound = 0; iRound < 3; iRound++) {
    std::set<int> round;
    for (int i = 0; i < iMatching; i++) round.insert(Comment(BatsmanShotGetRow(0), 1, 3, 1, 1, 0));
    EXPECT_EQ(static_cast<int>(round.size()), iMatching) << iRound;
  }
}

TEST_F(PracticeCoachComments, WellTimedHitWithNothingToSayFallsBackToTheGeneralLines) {
  PracticeSetShotChosen();
  int iLine = -1, iStream = -1;
  // Ideal timing, hit, across the line, wide of the stumps, short, an unlisted type.
  PracticeCoachComment(&iLine, &iStream, nullptr, nullptr, BatsmanShotGetRow(0), 0, 3, 1, 0, 2, 2, 3, 9);
  ASSERT_GE(iLine, 0);
  EXPECT_EQ(PracticeCoachBattingLine(iLine)->iMaskB, 0x2000000);
  // Mistimed, the same stroke has its own lines and never the general ones.
  PracticeCoachComment(&iLine, &iStream, nullptr, nullptr, BatsmanShotGetRow(0), 0, 4, 1, 0, 2, 2, 3, 9);
  ASSERT_GE(iLine, 0);
  EXPECT_NE(PracticeCoachBattingLine(iLine)->iMaskB, 0x2000000);
}

TEST_F(PracticeCoachComments, TheReleaseSpeedPicksItsOwnLines) {
  PracticeSetShotChosen();
  // Below 50 mph slow, 50 up to 75 medium, 75 and more quick: a late stroke hears about a
  // rapid ball or the time it had, an ideal one is praised at medium pace only.
  const struct {
    float fMph;
    int iTiming;
    int iStream;
    bool bHeard;
  } kCases[] = {{49.9f, 4, 2821, true}, {49.9f, 4, 2820, false}, {50.0f, 4, 2821, false},
                {74.9f, 4, 2820, false}, {75.0f, 4, 2820, true},  {75.0f, 4, 2821, false},
                {50.0f, 3, 2822, true},  {74.9f, 3, 2822, true},  {49.9f, 3, 2822, false},
                {75.0f, 3, 2822, false}};
  for (const auto& c : kCases) {
    theGame()->sBowler.fSpeedMph = c.fMph;
    EXPECT_EQ(StreamsFor(c.iTiming, 1).count(c.iStream), c.bHeard ? 1u : 0u)
        << c.fMph << " mph, timing " << c.iTiming << ", stream " << c.iStream;
  }
}

TEST_F(PracticeCoachComments, BowlingLinesByTypeAndTheTargetLines) {
  PracticeSetShotChosen();
  int iBowlLine = -1;
  Comment(BatsmanShotGetRow(0), 0, 3, 1, 1, 7, &iBowlLine);
  ASSERT_GE(iBowlLine, 0);
  EXPECT_NE(PracticeCoachBowlingLine(iBowlLine)->iClassMask & 0x80, 0);
  int iLine = -1, iStream = -1;
  std::set<int> targets;
  for (int i = 0; i < 4; i++) {
    PracticeCoachComment(nullptr, nullptr, &iLine, &iStream, BatsmanShotGetRow(0), 0, 3, 0, 1, 1, 1, 1, 0);
    targets.insert(iLine);
  }
  EXPECT_EQ(targets, (std::set<int>{3, 4, 5, 6}));
}

// The practice screen's gauge controls: window 100 holds control 1, window 200 controls 3
// and 4; a control is its value.
int s_aiPracticeGauge[5];
int* PracticeGaugeSlot(const FeButton* psButton) { return reinterpret_cast<int*>(const_cast<FeButton*>(psButton)); }

struct S_GaugeFrame {
  int bBowlerPad;
  int bBatsmanPad;
  int bWaiting;
  int aiBefore[3];  // gauges 1, 3 and 4
  int aiAfter[3];
};

TEST(PracticeGauges, FullWhileTheBowlerWaitsThenRunningDownForTheBatsman) {
  static S_Pad s_sBat, s_sBowl;
  const S_GaugeFrame kFrames[] = {
      // A human bowler still to run in: bowler's gauge full, timing bars empty.
      {1, 1, 1, {7, 90, 150}, {120, 0, 0}},
      {1, 0, 1, {0, 5, 5}, {120, 0, 0}},
      // A computer bowler waits on nobody: the batsman's gauges move, 4 a frame.
      {0, 1, 1, {120, 0, 0}, {116, 4, 4}},
      {1, 1, 0, {120, 0, 0}, {116, 4, 4}},
      // Each stops at its limit: the bowler's above 3, the bars below 150.
      {1, 1, 0, {4, 146, 149}, {0, 150, 153}},
      {1, 1, 0, {3, 150, 151}, {3, 150, 151}},
      // Nobody to show them to: nothing moves.
      {1, 0, 0, {60, 20, 20}, {60, 20, 20}},
  };
  S_Bowler& sBowler = theGame()->sBowler;
  for (const S_GaugeFrame& c : kFrames) {
    theGame()->apControllerPads[CONTROLLER_BOWLER] = c.bBowlerPad ? &s_sBowl : nullptr;
    theGame()->apControllerPads[CONTROLLER_STRIKER] = c.bBatsmanPad ? &s_sBat : nullptr;
    sBowler.iState = c.bWaiting ? 1 : 4;
    BallSetPhase(c.bWaiting ? BP_IDLE : BP_RUNUP);
    s_aiPracticeGauge[1] = c.aiBefore[0];
    s_aiPracticeGauge[3] = c.aiBefore[1];
    s_aiPracticeGauge[4] = c.aiBefore[2];
    PracticeUpdateGauges();
    EXPECT_EQ(s_aiPracticeGauge[1], c.aiAfter[0]) << c.aiBefore[0];
    EXPECT_EQ(s_aiPracticeGauge[3], c.aiAfter[1]) << c.aiBefore[1];
    EXPECT_EQ(s_aiPracticeGauge[4], c.aiAfter[2]) << c.aiBefore[2];
  }
  // The over set-up in the nets empties all three.
  PracticeReset();
  EXPECT_EQ(s_aiPracticeGauge[1], 0);
  EXPECT_EQ(s_aiPracticeGauge[3], 0);
  EXPECT_EQ(s_aiPracticeGauge[4], 0);
  theGame()->apControllerPads[CONTROLLER_BOWLER] = nullptr;
  theGame()->apControllerPads[CONTROLLER_STRIKER] = nullptr;
  sBowler.iState = 0;
}

}  // namespace

// Stand-ins for the ball set-up and the controllers' swap.
void BallSetUpNext(void) { s_iPracticeBallsSetUp++; }
void ControlSwapSides(void) { s_iPracticeSidesSwapped++; }

// Stand-ins for the practice screen's windows and gauge controls (any screen).
FeWindow* IgFindWindow(FeScreen*, int iId) {
  static int s_aiWindows[2];
  return iId == 100 ? reinterpret_cast<FeWindow*>(&s_aiWindows[0])
         : iId == 200 ? reinterpret_cast<FeWindow*>(&s_aiWindows[1])
                      : nullptr;
}
FeButton* IgFindButton(FeWindow* psWindow, int iId) {
  const bool bBowler = psWindow == IgFindWindow(nullptr, 100);
  if ((bBowler && iId == 1) || (!bBowler && (iId == 3 || iId == 4)))
    return reinterpret_cast<FeButton*>(&s_aiPracticeGauge[iId]);
  return nullptr;
}
int IgButtonGetGauge(const FeButton* psButton) { return *PracticeGaugeSlot(psButton); }
void IgButtonSetGauge(FeButton* psButton, int iValue) { *PracticeGaugeSlot(psButton) = iValue; }
