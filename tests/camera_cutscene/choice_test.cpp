// The choice of scenes by match event: the choosers' tables and the sequences run through
// the cut-scene step against a scripted match.
#include <functional>
#include <set>

#include "tests/support/log_capture.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/system/flow/flow.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"
#include "tests/camera_cutscene/cutscene_fixture.h"
#include "tests/camera_cutscene/match_script.h"
#include "tests/support/log_capture.h"

using namespace cutscene_test;

namespace {

// Every pick of a chooser over many draws lies in the set, and each member turns up.
void ExpectPicks(const std::function<int()>& fnChoose, const std::set<int>& siAllowed, const std::string& sWhat)
{
    // Each draw is checked against the allowed set, and the final comparison catches members that
    // never came up. With 400 draws a miss by chance is next to impossible: for ten members at
    // even odds it is 0.9 to the power 400, about 5e-19 for a given one.
    std::set<int> siSeen;
    for (int i = 0; i < 400; ++i) {
        const int iPick = fnChoose();
        EXPECT_TRUE(siAllowed.count(iPick) == 1) << sWhat << " picked " << iPick;
        siSeen.insert(iPick);
    }
    EXPECT_EQ(siSeen, siAllowed) << sWhat;
}

// The struct is filled by position and its order differs from the parameters': bRightArm comes
// second there and bRightHanded fourth. All four are bool, so a mix-up would compile without a
// word.
S_CutSceneInputs Inputs(bool bPace, bool bRightHanded, bool bOverSide, bool bRightArm = true, int iDirection = 0)
{
    return S_CutSceneInputs{bPace, bRightArm, bOverSide, bRightHanded, iDirection};
}

// Both ends belong to the set: Range(102, 106) holds five scenes.
std::set<int> Range(int a, int b)
{
    std::set<int> s;
    for (int i = a; i <= b; ++i)
        s.insert(i);
    return s;
}

class ChoiceTest : public CutSceneTest {
protected:
    void SetUp() override
    {
        CutSceneTest::SetUp();
        // Script, bowler flag, game state and overlay live outside the fixture object and outlast
        // a test, so they are put back here after the base set-up.
        ScriptMatchReset();
        CutSceneSetBowlerChanged(0);
        GameStateSet(GS_PLAY_GAME);
        // Puts each item into state 1, which Shown reports as not shown, with its timer at zero.
        // Screen, window, period and sync function are carried over from the entry itself, so only
        // the running state is reset.
        for (int i = 0; i < kIgOverlayItems; ++i)
            *IgGetOverlayItem(i) = S_InGameOverlayItem{i, 1, IgGetOverlayItem(i)->iScreen, IgGetOverlayItem(i)->iWindow,
                                                        IgGetOverlayItem(i)->fPeriod, 0.0f, IgGetOverlayItem(i)->pfnSync};
        IgGetOverlay()->bNewBowler = 0;
    }
    // The overlay item is shown.
    static bool Shown(int iItem) { return IgGetOverlayItem(iItem)->iState == 0; }
    CRICKETMATCH* M() { return MatchGetRecord(); }
    // Runs frames while the ball is finished and the match has not moved on, up to a limit;
    // a press of PAD_X on the frames asked for.
    int RunUntil(const std::function<bool()>& fnDone, int iLimit = 3000, int iSkipEvery = 0)
    {
        // fnDone is asked before each frame, so nothing runs if it already holds, and the result
        // is the number of frames run. Reaching iLimit is not reported as a failure, so callers
        // check the outcome themselves. With iSkipEvery 3 the presses fall on frames 2, 5, 8 and
        // so on, counted from 0; with 0 there are none.
        int i = 0;
        for (; i < iLimit && !fnDone(); ++i)
            Frame(iSkipEvery > 0 && i % iSkipEvery == iSkipEvery - 1 ? PAD_X : 0);
        return i;
    }
    // Without iArg calls count whatever their argument was. The counts add up over a whole test,
    // which is why the second round of a test waits for more than 1 or expects 2.
    int Calls(const char* psz, int iArg = kAnyPendingArg) { return PendingCallCount(psz, iArg); }
    // A scene text with one player whose start point tells whether it was mirrored.
    void MarkScene(int iId) { SceneTexts()[iId] = SceneText({0.0f}, 1.0f, PlayerBlock("Umpire", 0.0f, 1.0f, 2.0f, {{kStandAnim, 0.0f}})); }
    // Reads player 13, the slot in which MarkScene's umpire ends up: 1.0 as written in the text,
    // -1.0 when the scene was mirrored.
    float MarkX() { return CutSceneGetActive()->asPlayers[13].StartX; }
};

}  // namespace

TEST(CutSceneChoosers, VenuesFaceTheirDirectionClass)
{
    // Pairs of a venue and its class. The last four have no direction, among them a negative id
    // and one far above the others, and must all come out as class 0.
    const int aiCases[][2] = {{7, 1}, {75, 1}, {4, 2}, {46, 2}, {5, 3}, {77, 3}, {8, 4}, {80, 4}, {3, 5}, {76, 5},
                              {1, 6}, {48, 6}, {2, 7}, {74, 7}, {11, 0}, {0, 0}, {-3, 0}, {999, 0}};
    for (const auto& c : aiCases)
        EXPECT_EQ(CutSceneDirectionClass(c[0]), c[1]) << c[0];
}

TEST(CutSceneChoosers, EveryChooserPicksFromItsTable)
{
    ExpectPicks([] { return CutSceneChooseFiller(); }, Range(132, 141), "filler");
    EXPECT_EQ(CutSceneChooseWalkOut(Inputs(true, true, true, true, 3)), 23);
    EXPECT_EQ(CutSceneChooseNewBatsman(Inputs(true, true, true, true, 7)), 101);
    // The last argument chooses between two blocks of scenes eight apart, and 50 already belongs
    // to the upper one: direction 2 gives 80 at 49 and 88 at 50.
    EXPECT_EQ(CutSceneChooseOldBatsman(Inputs(true, true, true, true, 2), 49), 80);
    EXPECT_EQ(CutSceneChooseOldBatsman(Inputs(true, true, true, true, 2), 50), 88);
    // The scene is 28, plus 1 for a batsman who is not right-handed, plus 2 when bOverSide is
    // false; with both it is 31.
    EXPECT_EQ(CutSceneChoosePriorToStart(Inputs(true, true, true)), 28);
    EXPECT_EQ(CutSceneChoosePriorToStart(Inputs(true, true, false)), 30);
    EXPECT_EQ(CutSceneChoosePriorToStart(Inputs(true, false, true)), 29);
    EXPECT_EQ(CutSceneChoosePriorToStart(Inputs(true, false, false)), 31);

    // All eight mixes of the three flags are listed. Their sets do not overlap and together fill 5
    // to 16, so a chooser that confuses two rows cannot pass.
    struct {
        bool bPace, bRight, bOver;
        std::set<int> siMilling;
    } asMilling[] = {
        {true, true, true, {5, 6}},    {true, true, false, {9}},    {true, false, true, {7, 8}},
        {true, false, false, {10}},    {false, true, true, {11, 12}}, {false, true, false, {15}},
        {false, false, true, {13, 14}}, {false, false, false, {16}},
    };
    for (const auto& c : asMilling)
        ExpectPicks([&] { return CutSceneChooseMilling(Inputs(c.bPace, c.bRight, c.bOver)); }, c.siMilling,
                    "milling " + std::to_string(c.bPace) + std::to_string(c.bRight) + std::to_string(c.bOver));
    // Only the bowler's arm differs between the two calls of each pair, here and for the change of
    // bowler.
    ExpectPicks([] { return CutSceneChooseEndOfOver(Inputs(true, true, true, true)); }, {2, 3}, "over right arm");
    ExpectPicks([] { return CutSceneChooseEndOfOver(Inputs(true, true, true, false)); }, {4}, "over left arm");
    ExpectPicks([] { return CutSceneChooseChangeBowler(Inputs(true, true, true, true)); }, Range(102, 106), "change");
    ExpectPicks([] { return CutSceneChooseChangeBowler(Inputs(true, true, true, false)); }, {107, 108}, "change left");
}

TEST(CutSceneChoosers, FallOfWicketScenesFollowTheDismissalAndTheSides)
{
    // iSign tells the two run-out rows apart: with the same flags -1 gives 68 to 72 and 1 gives 73
    // to 77. The last two rows are kinds without a scene of their own, for which the chooser
    // returns 0.
    struct {
        int iKind;
        bool bPace, bRight, bOver;
        int iSign;
        std::set<int> siScenes;
    } asCases[] = {
        {OUT_BOWLED, true, true, true, 1, {32, 33, 34}},   {OUT_BOWLED, true, true, false, 1, {39}},
        {OUT_BOWLED, true, false, true, 1, {35, 36, 37}},  {OUT_BOWLED, true, false, false, 1, {38}},
        {OUT_BOWLED, false, true, true, 1, {40, 41}},      {OUT_BOWLED, false, true, false, 1, {46, 47}},
        {OUT_BOWLED, false, false, true, 1, {42, 43}},     {OUT_BOWLED, false, false, false, 1, {44, 45}},
        {OUT_CAUGHT, true, true, true, 1, {48, 49, 50}},   {OUT_CAUGHT, false, false, false, 1, {51, 52}},
        {OUT_RUNOUT, true, true, true, -1, Range(68, 72)}, {OUT_RUNOUT, true, true, true, 1, Range(73, 77)},
        {OUT_LBW, true, true, true, 1, {53, 54}},          {OUT_LBW, true, true, false, 1, {55}},
        {OUT_LBW, true, false, true, 1, {56}},             {OUT_LBW, true, false, false, 1, {57}},
        {OUT_LBW, false, true, true, 1, {58, 59}},         {OUT_LBW, false, true, false, 1, {60}},
        {OUT_LBW, false, false, true, 1, {61}},            {OUT_LBW, false, false, false, 1, {62}},
        {OUT_STUMPED, false, true, true, 1, {63, 64, 65}}, {OUT_STUMPED, false, false, true, 1, {66, 67}},
        {OUT_RETIREDHURT, true, true, true, 1, {0}},       {0, true, true, true, 1, {0}},
    };
    for (const auto& c : asCases)
        ExpectPicks([&] { return CutSceneChooseFallOfWicket(Inputs(c.bPace, c.bRight, c.bOver), c.iKind, c.iSign); },
                    c.siScenes, "kind " + std::to_string(c.iKind));
}

TEST(CutSceneChoosers, MilestonesComeAtFiftyAndEachHundred)
{
    // The first number is the score before the ball and the second the runs it adds: 47 + 4 = 51
    // passes 50, 98 + 4 = 102 passes 100 and 197 + 6 = 203 passes 200.
    ExpectPicks([] { return CutSceneChooseMilestone(47, 4, 1); }, {109}, "47 + 4");
    ExpectPicks([] { return CutSceneChooseMilestone(98, 4, 1); }, {110, 111, 112}, "98 + 4");
    ExpectPicks([] { return CutSceneChooseMilestone(197, 6, 1); }, {110, 111, 112}, "197 + 6");
    // 150 is a multiple of fifty but neither the first fifty nor a hundred. On the next line the
    // batsman stands on 50 already, so his fifty is not celebrated a second time.
    EXPECT_EQ(CutSceneChooseMilestone(150, 1, 1), 0);
    EXPECT_EQ(CutSceneChooseMilestone(50, 4, 1), 0);
    EXPECT_EQ(CutSceneChooseMilestone(47, 4, 0), 0);   // byes make no fifty
}

TEST(CutSceneChoosers, SignalsFollowTheBallsExtrasAndBoundary)
{
    // Runs with neither bat nor body touched are byes, and a touch of the body makes them leg
    // byes. Runs off the bat are signalled only at the boundary: the two gives 0, the four 116 or
    // 117.
    struct {
        const char* pszBall;
        int iRuns, bNoBall, bWide, bBat, bBody, iBoundary;
        std::set<int> siScenes;
    } asCases[] = {
        {"wide", 1, 0, 1, 0, 0, 0, {124}},      {"no ball", 1, 1, 0, 1, 0, 0, {120}},
        {"leg-bye four", 4, 0, 0, 0, 1, 4, {119}}, {"leg bye", 1, 0, 0, 0, 1, 0, {118}},
        {"bye four", 4, 0, 0, 0, 0, 4, {114}},  {"bye", 2, 0, 0, 0, 0, 0, {113}},
        {"four", 4, 0, 0, 1, 0, 4, {116, 117}}, {"six", 6, 0, 0, 1, 0, 6, {121}},
        {"dot", 0, 0, 0, 0, 0, 0, {0}},         {"two", 2, 0, 0, 1, 0, 0, {0}},
    };
    for (const auto& c : asCases) {
        // A fresh zeroed record for each row, so no flag of the row before is carried into the
        // next.
        CRICKETMATCH sMatch = {};
        sMatch.m_usBallRuns = static_cast<uint16_t>(c.iRuns);
        sMatch.m_ucNoBall = c.bNoBall;
        sMatch.m_ucWide = c.bWide;
        sMatch.m_ucBatTouched = c.bBat;
        sMatch.m_ucBodyTouched = c.bBody;
        sMatch.m_ucBoundary = c.iBoundary;
        ExpectPicks([&] { return CutSceneChooseSignal(&sMatch); }, c.siScenes, c.pszBall);
    }
}

TEST_F(ChoiceTest, TheEndOfMatchSceneFollowsTheWinner)
{
    Script().iWinner = 3;
    EXPECT_EQ(CutSceneChooseEndOfMatch(), 128);
    Script().iWinner = 4;
    EXPECT_EQ(CutSceneChooseEndOfMatch(), 129);
    Script().iWinner = -1;
    EXPECT_EQ(CutSceneChooseEndOfMatch(), 130);
}

TEST_F(ChoiceTest, ABallThatDecidesTheMatchPlaysNoScene)
{
    // Both a milestone (48 + 4 = 52) and the signal for four would be due on this ball, so the
    // decided match has to be looked at before either. The ball ends within the call itself; no
    // frame is run.
    Script().bDecided = 1;
    M()->m_usBallRuns = 4;
    M()->m_ucBoundary = 4;
    M()->m_ucBatTouched = 1;
    Script().iBatsmanRuns = 48;
    CutSceneEndOfBall();
    EXPECT_EQ(Calls("BallProcessEnd"), 1);
    EXPECT_TRUE(ScenesLoaded().empty());
}

TEST_F(ChoiceTest, AMilestoneCelebratesWithoutASignal)
{
    Script().iBatsmanRuns = 47;
    M()->m_usBallRuns = 4;
    M()->m_ucBoundary = 4;
    M()->m_ucBatTouched = 1;
    CutSceneEndOfBall();
    EXPECT_EQ(CutSceneGetInfo()->iMilestoneScene, 109);
    EXPECT_TRUE(Shown(13)) << "the batsman's figures";
    RunUntil([&] { return Calls("BallProcessEnd") > 0; });
    EXPECT_EQ(Calls("BallProcessEnd"), 1);
    // 109 is followed directly by 133, one of the fillers, with no 116 or 117 between them for the
    // four.
    EXPECT_EQ(ScenesLoaded(), (std::vector<int>{109, 133}));

    ScenesLoaded().clear();
    Script().iBatsmanRuns = 98;
    CutSceneEndOfBall();
    // No frame has run since the ball ended, so only the first scene of the sequence can have been
    // loaded.
    ASSERT_EQ(ScenesLoaded().size(), 1u);
    EXPECT_TRUE(ScenesLoaded()[0] >= 110 && ScenesLoaded()[0] <= 112) << ScenesLoaded()[0];

    // A single on 150: nothing to celebrate or signal.
    ScenesLoaded().clear();
    // The scene for the hundred is still on, because its sequence was never run. The empty scene
    // takes its place, so the next ball does not begin in the middle of it.
    CutScenePlay(Scene(), kCutSceneEmpty, 0.0f);
    Script().iBatsmanRuns = 150;
    M()->m_usBallRuns = 1;
    M()->m_ucBoundary = 0;
    CutSceneEndOfBall();
    EXPECT_TRUE(ScenesLoaded().empty());
    // One from the first ball and one from this single; the ball of the hundred was cut off before
    // it got that far.
    EXPECT_EQ(Calls("BallProcessEnd"), 2);
}

TEST_F(ChoiceTest, AThirdUmpireReviewComesBeforeTheReplayAndTheDecision)
{
    M()->m_ucDismissal = OUT_RUNOUT;
    M()->m_ucOutBatsman = 1;
    Script().bThirdUmpire = 1;
    Script().bReplayStarts = 1;
    CutSceneEndOfBall();
    EXPECT_EQ(Calls("GameAudioEvent", 112), 1);
    RunUntil([&] { return Script().pfnReplayEnd != nullptr; });
    ASSERT_NE(Script().pfnReplayEnd, nullptr);
    EXPECT_EQ(Calls("GameAudioEvent", 167), 1);
    EXPECT_EQ(ScenesLoaded(), (std::vector<int>{122}));
    // The script keeps the function to be called at the replay's end, and the test calls it by
    // hand. Up to this point only scene 122 has been loaded, so the decision is shown to wait for
    // the replay.
    Script().pfnReplayEnd();
    EXPECT_EQ(Calls("IgDecisionPanelShow"), 1);
    EXPECT_EQ(Calls("IgSetPitchStripVisible", 0), 1);
    // The batsman is out, and the panel is expected to settle on its second entry. The check for
    // the first one makes sure that the opposite choice was not made as well.
    RunUntil([&] { return Calls("IgDecisionPanelSelectSecond") > 0; });
    EXPECT_EQ(Calls("GameAudioEvent", 113), 1);
    EXPECT_EQ(Calls("IgDecisionPanelSelectFirst"), 0);
    // Then the walk-off (venue 1 faces west) and the walk-in, and the end of the ball.
    RunUntil([&] { return Calls("BallProcessEnd") > 0; }, 4000);
    // Venue 1 has direction class 6. The walk-off scenes give 80 for class 2 and so 84 for class
    // 6; the walk-in gives 101 for class 7 and so 100 here.
    EXPECT_EQ(ScenesLoaded(), (std::vector<int>{122, 123, 84, 100}));
    EXPECT_EQ(Calls("BallProcessEnd"), 1);
    EXPECT_EQ(Calls("PlayerSyncModelToData", 100), 1);   // the outgoing striker on slot 0
    EXPECT_EQ(Calls("PlayerSyncModelToData", 300), 1);   // the next batsman on slot 0
    EXPECT_TRUE(Shown(12)) << "the batsman-out panel";
}

TEST_F(ChoiceTest, ADismissalPlaysItsFallOfWicketSceneThenTheReplay)
{
    M()->m_ucDismissal = OUT_STUMPED;
    M()->m_ucOutBatsman = 1;
    Script().bPace = 0;
    CutSceneEndOfBall();
    ASSERT_EQ(ScenesLoaded().size(), 1u);
    // The scene is drawn from several, so the test holds it against the one noted in the info and
    // against 63 to 67, the two sets for a stumping taken together.
    EXPECT_EQ(ScenesLoaded()[0], CutSceneGetInfo()->iFowScene);
    EXPECT_GE(ScenesLoaded()[0], 63);
    EXPECT_LE(ScenesLoaded()[0], 67);
    EXPECT_EQ(Calls("GameAudioEvent", 180), 1);
    EXPECT_EQ(Calls("GameAudioEvent", 166), 1);
    // Skipping moves on to the replay step once, not again at the scene's end.
    RunUntil([&] { return Calls("UmpireStartDismissalReplay") > 0; }, 10, 1);
    Frames(700);
    EXPECT_EQ(Calls("UmpireStartDismissalReplay"), 1);
}

TEST_F(ChoiceTest, ThePlayingDirectionMirrorsSignalsButNeverTheIntroOrBreaks)
{
    // With iZDir at -1 a scene that follows the playing direction is mirrored. The marked texts
    // make that visible, since the sign of the umpire's start point flips.
    theGame()->iZDir = -1;
    for (int iId : {124, 18, 127, 126})
        MarkScene(iId);
    M()->m_ucWide = 1;
    M()->m_usBallRuns = 1;
    CutSceneEndOfBall();
    EXPECT_EQ(Scene()->iSceneId, 124);
    EXPECT_FLOAT_EQ(MarkX(), -1.0f);

    // The wide's sequence has not been run to its end, so what is left of it is dropped before the
    // intro begins.
    CutSceneFlushQueue(Scene());
    CutSceneMatchIntro();
    EXPECT_EQ(Scene()->iSceneId, 18);
    EXPECT_FLOAT_EQ(MarkX(), 1.0f);

    // The close of play: the leaving scene as a signal, then the break scene.
    ScenesLoaded().clear();
    // The wide and its run are taken back, so this ball has no signal of its own and the close of
    // play is all that is left to show.
    M()->m_ucWide = 0;
    M()->m_usBallRuns = 0;
    Script().bCloseOfPlay = 1;
    CutSceneEndOfBall();
    EXPECT_EQ(Scene()->iSceneId, 127);
    EXPECT_FLOAT_EQ(MarkX(), -1.0f);
    EXPECT_EQ(Script().sEndOfOverMessage, "end of day");
    RunUntil([&] { return Scene()->iSceneId == 126; });
    EXPECT_FLOAT_EQ(MarkX(), 1.0f);
    EXPECT_EQ(Calls("GameAudioEvent", 154), 1);
    RunUntil([&] { return Calls("BallProcessEnd") > 0; });
    EXPECT_EQ(ScenesLoaded(), (std::vector<int>{127, 126}));
    EXPECT_EQ(Calls("BallProcessEnd"), 1);
}

TEST_F(ChoiceTest, TeaAndLunchAreBreaksWithTheirMessages)
{
    Script().bTea = 1;
    CutSceneEndOfBall();
    RunUntil([&] { return Scene()->iSceneId == 125; });
    EXPECT_EQ(Script().sEndOfOverMessage, "tea");
    EXPECT_EQ(Calls("GameAudioEvent", 152), 1);
    // Tea is withdrawn before lunch is set, or the script would report both breaks for the same
    // ball.
    Script().bTea = 0;
    Script().bLunch = 1;
    CutSceneEndOfBall();
    EXPECT_EQ(Script().sEndOfOverMessage, "lunch");
}

TEST_F(ChoiceTest, TheIntroWalksOutAndStartsTheFirstOver)
{
    SceneTexts()[19] = SceneText({0.0f, 1.0f}, 3.0f, "");
    SceneTexts()[30] = SceneText({0.0f, 1.0f, 2.0f, 3.0f, 4.0f}, 6.0f, "");
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    CutSceneMatchIntro();
    EXPECT_EQ(BallGetPhase(), BP_FINISHED);
    EXPECT_EQ(Calls("GameAudioEvent", 32), 1);
    const std::vector<std::string> asLines =
        sLog.TakeDuring([&] { RunUntil([&] { return Calls("BallStartOverDelivery") > 0; }, 6000); });
    // 30 is the scene before the start for a right-handed batsman with bOverSide false, 28 + 2,
    // and 133 is one of the fillers.
    EXPECT_EQ(ScenesLoaded(), (std::vector<int>{18, 19, 26, 30, 133}));
    // Exactly one call each over the whole intro, so an event sent again on a later frame or by a
    // later scene would fail here.
    for (int iEvent : {33, 34, 35, 177, 178})
        EXPECT_EQ(Calls("GameAudioEvent", iEvent), 1) << iEvent;
    EXPECT_EQ(Calls("StartCrowdCheering"), 1);
    // Each side's line-up is asked for; this fixture loads no in-game screens.
    int iLineups = 0;
    for (const std::string& s : asLines)
        iLineups += s.find("cant find line up screen") != std::string::npos;
    EXPECT_EQ(iLineups, 2);
    EXPECT_EQ(Calls("GameAudioStopCommentary", 1), 1);
    EXPECT_EQ(Calls("BallStartOverDelivery"), 1);

    // Skipped scene by scene, the same scenes play.
    ScenesLoaded().clear();
    CutSceneMatchIntro();
    // The count already stands at 1 from the first run, so this waits for the second start. With a
    // press on every third frame the five scenes have to be through in fewer than 60 frames.
    const int iFrames = RunUntil([&] { return Calls("BallStartOverDelivery") > 1; }, 6000, 3);
    EXPECT_LT(iFrames, 60);
    EXPECT_EQ(ScenesLoaded(), (std::vector<int>{18, 19, 26, 30, 133}));
}

TEST_F(ChoiceTest, BetweenBallsAFillerAndTheMillingStartTheDelivery)
{
    CutSceneBetweenBalls();
    EXPECT_EQ(BallGetPhase(), BP_FINISHED);
    RunUntil([&] { return Calls("BallStartDelivery") > 0; });
    ASSERT_EQ(ScenesLoaded().size(), 2u);
    EXPECT_GE(ScenesLoaded()[0], 132);
    EXPECT_EQ(ScenesLoaded()[1], 9);   // pace, right-handed, round the wicket
    EXPECT_EQ(Calls("GameAudioEvent", 168), 1);
    // A skip in the filler starts the delivery once; the milling never follows.
    ScenesLoaded().clear();
    CutSceneBetweenBalls();
    Frame(PAD_X);
    Frames(500);
    // One start from the run above and one from the skip. The 500 frames give a second start, or
    // the milling scene, time to show up.
    EXPECT_EQ(Calls("BallStartDelivery"), 2);
    EXPECT_EQ(ScenesLoaded().size(), 1u);
}

TEST_F(ChoiceTest, TheEndOfAnOverShowsTheNewBowler)
{
    CutSceneSetBowlerChanged(1);
    CutSceneEndOfOver();
    // The flag is used up by the call. The second half of the test relies on it: the next end of
    // over plays an ordinary scene, 2 or 3, and not a change of bowler again.
    EXPECT_EQ(CutSceneGetInfo()->bBowlerChanged, 0);
    EXPECT_EQ(Calls("GameAudioEndOfOverScene"), 1);
    EXPECT_EQ(IgGetOverlay()->bNewBowler, 1);
    EXPECT_TRUE(Shown(5)) << "the new bowler's panel";
    RunUntil([&] { return Calls("BallStartDelivery") > 0; });
    ASSERT_EQ(ScenesLoaded().size(), 2u);
    // 102 to 106 are the change scenes for a right-arm bowler; a left-arm one would get 107 or
    // 108.
    EXPECT_GE(ScenesLoaded()[1], 102);
    EXPECT_LE(ScenesLoaded()[1], 106);
    EXPECT_EQ(Calls("GameAudioEvent", 72), 1);

    ScenesLoaded().clear();
    // Puts away the panel that the first half brought up.
    IgOverlayItemSwitch(5, 1);
    CutSceneEndOfOver();
    RunUntil([&] { return Calls("BallStartDelivery") > 1; });
    ASSERT_EQ(ScenesLoaded().size(), 2u);
    EXPECT_TRUE(ScenesLoaded()[1] == 2 || ScenesLoaded()[1] == 3) << ScenesLoaded()[1];
    EXPECT_EQ(Calls("GameAudioEvent", 155), 1);
    EXPECT_TRUE(Shown(14)) << "the partnership panel";
    EXPECT_EQ(IgGetOverlayItem(9)->fTimer, IgGetOverlayItem(9)->fPeriod) << "the items were made due";
}

TEST_F(ChoiceTest, TheEndOfTheMatchCannotBeSkippedAndEndsTheGame)
{
    Script().iWinner = 4;
    CutSceneEndOfMatch();
    EXPECT_EQ(Scene()->iSceneId, 129);
    EXPECT_EQ(Calls("GameAudioEvent", 153), 1);
    // A press on every second frame would be through a scene that can be skipped within a few
    // frames, as the skipped intro shows, so 599 frames or more mean that the presses had no
    // effect.
    const int iFrames = RunUntil([&] { return GameStateGet() == GS_ENTER_END_OF_GAME; }, 1000, 2);
    EXPECT_GE(iFrames, 599);
    EXPECT_EQ(GameStateGet(), GS_ENTER_END_OF_GAME);
}

TEST_F(ChoiceTest, RainRunsTheClockToTheRainsEndUnderTheCovers)
{
    // The clock holds minutes in its upper 16 bits and the fraction of a minute below them. 14 *
    // 60 = 840 is two in the afternoon, and the rain ends 40 minutes later.
    M()->m_uClock = (14u * 60u) << 16;
    M()->m_uRainEnd = (14u * 60u + 40u) << 16;
    CutSceneRain();
    EXPECT_EQ(Calls("RainStart"), 1);
    EXPECT_EQ(Calls("GameAudioEvent", 162), 1);
    EXPECT_TRUE(Shown(8)) << "the game time";
    Frame();
    EXPECT_GT(M()->m_uClock, (14u * 60u) << 16);
    // A minute is 65536 units, so the limit of 128000 lets one frame move the clock on by a little
    // less than two minutes.
    EXPECT_LE(M()->m_uClock - ((14u * 60u) << 16), 4u * 32000u);
    RunUntil([&] { return Calls("RainStop") > 0; });
    // The clock has to land on the end exactly and not run past it. The 40 minutes are 2621440
    // units, which steps of up to 128000 need not divide evenly, so the last step may have to be
    // cut short.
    EXPECT_EQ(M()->m_uClock, M()->m_uRainEnd);
    RunUntil([&] { return Calls("BallSetUpNext") > 0; });
    EXPECT_EQ(ScenesLoaded(), (std::vector<int>{142, 143}));
    // Once each over the whole sequence: the covers that were loaded are unloaded again, and the
    // rain is ended for the match as well as for the picture.
    for (const char* psz : {"CoversLoad", "MatchEndRain", "RainFinish", "CoversUnload"})
        EXPECT_EQ(Calls(psz), 1) << psz;
    EXPECT_FALSE(Shown(8)) << "the game time is hidden again";
    EXPECT_EQ(Calls("GameAudioEvent", 163), 1);
}
