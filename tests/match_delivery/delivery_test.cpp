// Two generated computer sides play ball by ball through the frame update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/random/random.h"
#include "engine/plugin/team/team.h"
#include "engine/world/world.h"

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/match/setup/setup.h"
#include "lib/match/umpire/umpire.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/matchstats/matchstats.h"

namespace {

int SumBatting(CRICKETMATCH* m, int i)
{
    int iSum = 0;
    for (int k = 0; k < kLineupSize; ++k)
        iSum += static_cast<int>(PlayerFieldGet(&m->m_asBatting[i][k], matchfield::kRuns));
    return iSum;
}

int SumBowling(CRICKETMATCH* m, int i, PLAYERFIELD sField)
{
    int iSum = 0;
    for (int k = 0; k < kLineupSize; ++k)
        iSum += static_cast<int>(PlayerFieldGet(&m->m_asBowling[i][k], sField));
    return iSum;
}

int SumConceded(CRICKETMATCH* m, int i)
{
    int iSum = 0;
    for (int k = 0; k < kLineupSize; ++k)
        iSum += static_cast<int>(PlayerFieldGet(&m->m_asBowling[i][k], matchfield::kRunsConceded));
    return iSum;
}

// The loaded team as the match load leaves it: fifteen players over the element table's
// models, each wearing his body at all three levels, each skeleton of 25 finite matrices.
void ExpectTeamLoaded(S_GameEngine* psEngine)
{
    RpTeam* pTeam = psEngine->TeamObject;
    ASSERT_NE(pTeam, nullptr);
    ASSERT_EQ(RpTeamGetNumberOfPlayers(pTeam), static_cast<RwUInt32>(kEnginePlayerSlots));
    RpTeamDictionary* pDictionary = RpTeamGetDictionary(pTeam);
    ASSERT_NE(pDictionary, nullptr);
    EXPECT_EQ(RpTeamDictionaryGetNumberOfElements(pDictionary), static_cast<RwUInt32>(kPlayerElements));
    const S_TeamElementRow* pasRows = PlayerElementTable();
    for (int r = 0; r < kPlayerElementRows; ++r) {
        const bool bNamed = pasRows[r].pszFile != nullptr;
        RpAtomic* pAtomic = RpTeamDictionaryGetLODElement(pDictionary, static_cast<RwUInt32>(pasRows[r].iLevel),
                                                          static_cast<RwUInt32>(pasRows[r].iElement));
        EXPECT_EQ(pAtomic != nullptr, bNamed) << pasRows[r].iElement << " level " << pasRows[r].iLevel;
    }
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, iSlot);
        const int iBody = RpTeamPlayerGetElement(pPlayer, 0);
        EXPECT_EQ(iBody, PlayerSlotRow(iSlot)->aiElements[0]) << iSlot;
        for (int iLevel = 0; iLevel < kPlayerLevels; ++iLevel)
            EXPECT_NE(engineGetPlayerPartGeometry(pTeam, iLevel, iSlot, iBody), nullptr) << iSlot << " " << iLevel;
        RwFrame* pBones = RpTeamPlayerGetHierarchyFrame(pPlayer);
        RpHAnimHierarchy* pSkeleton = pBones != nullptr ? RpHAnimFrameGetHierarchy(pBones) : nullptr;
        ASSERT_NE(pSkeleton, nullptr) << iSlot;
        ASSERT_EQ(pSkeleton->nodeCount, 25);
        const RwMatrix* pm = RpHAnimHierarchyGetMatrixArray(pSkeleton);
        ASSERT_NE(pm, nullptr);
        for (int b = 0; b < 25; ++b)
            for (const RwV3d* pv : {&pm[b].right, &pm[b].up, &pm[b].at, &pm[b].pos})
                ASSERT_TRUE(std::isfinite(pv->x) && std::isfinite(pv->y) && std::isfinite(pv->z)) << iSlot << " " << b;
    }
    for (RpClump* pBat : psEngine->apBatModels)
        EXPECT_NE(pBat, nullptr);
    EXPECT_NE(psEngine->apKitDictionaries[0], nullptr);
    EXPECT_NE(psEngine->apKitDictionaries[1], nullptr);
    EXPECT_NE(psEngine->pPlayersDictionary, nullptr);
    EXPECT_NE(psEngine->pNumbersDictionary, nullptr);
    EXPECT_NE(psEngine->pBatsDictionary, nullptr);
}

}  // namespace

TEST(MatchDelivery, EachMatchLoadsTheFifteenPlayersAndTheNextUnloadsThem)
{
    const int iMatches = HarnessShortForm() ? 3 : 10;
    for (int iMatch = 0; iMatch < iMatches; ++iMatch) {
        S_GameEngine* psEngine = HarnessStartMatch(20);
        ExpectTeamLoaded(psEngine);
        const int8_t* acUmpires = MatchGetRecord()->m_acUmpire;
        EXPECT_NE(acUmpires[0], acUmpires[1]);
        for (int f = 0; f < 60; ++f)
            HarnessFrame();
        HarnessUnloadPlayers();
        EXPECT_EQ(psEngine->TeamObject, nullptr);
        EXPECT_EQ(psEngine->apBatModels[0], nullptr);
        EXPECT_EQ(psEngine->apKitDictionaries[1], nullptr);
        EXPECT_EQ(psEngine->pPlayersDictionary, nullptr);
        EXPECT_EQ(psEngine->pNumbersDictionary, nullptr);
        EXPECT_EQ(psEngine->pBatsDictionary, nullptr);
        EXPECT_EQ(psEngine->AnimationList[0], nullptr);
    }
}

TEST(MatchDelivery, ADeliveryGoesFromRunUpToDeadBall)
{
    HarnessStartMatch(20);
    ASSERT_EQ(BallGetPhase(), BP_RUNUP);
    std::vector<int> aiPhases{BP_RUNUP};
    for (int f = 0; f < 60 * 60 && aiPhases.size() < 32; ++f) {
        HarnessFrame();
        if (BallGetPhase() != aiPhases.back())
            aiPhases.push_back(BallGetPhase());
    }
    // Released, past or off the striker, dead, and the next ball's run-up in the same frame.
    ASSERT_GE(aiPhases.size(), 4u);
    EXPECT_EQ(aiPhases[1], BP_DELIVERED);
    bool bDead = false;
    for (size_t i = 2; i < aiPhases.size(); ++i) {
        if (aiPhases[i] == BP_DEAD) {
            bDead = true;
            ASSERT_LT(i + 1, aiPhases.size());
            EXPECT_EQ(aiPhases[i + 1], BP_RUNUP);
            break;
        }
    }
    EXPECT_TRUE(bDead);
    // Each ball's end leads to the scene between balls or the one of the over's end, but for a
    // ball after which a batsman takes strike for the first time (the non-striker after the
    // first run, a new batsman): his first ball starts at once. The opener's first ball
    // follows no end.
    CRICKETMATCH* pMatch = MatchGetRecord();
    const CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    int iOnStrike = pStriker != nullptr && PlayerFieldGet(pStriker, matchfield::kBallsFaced) == 0 ? 1 : 0;
    for (int k = 0; k < kLineupSize; ++k)
        iOnStrike += PlayerFieldGet(&pMatch->m_asBatting[pMatch->m_cInnings][k], matchfield::kBallsFaced) > 0;
    const int iEnds = PendingCallCount("CutSceneEndOfBall");
    const int iScenes = PendingCallCount("CutSceneBetweenBalls") + PendingCallCount("CutSceneEndOfOver");
    EXPECT_LE(iScenes, iEnds);
    EXPECT_GE(iScenes + iOnStrike - 1, iEnds) << iOnStrike << " batsmen on strike";
}

TEST(MatchDelivery, TwentyOverMatchBetweenComputerSides)
{
    S_GameEngine* psEngine = HarnessStartMatch(HarnessShortForm() ? 2 : 20);
    ExpectTeamLoaded(psEngine);
    RpTeam* pTeam = psEngine->TeamObject;
    // The team's level of detail: forced by the display setting; in a delivery the fielders
    // and the keeper low.
    RpTeamLODCallBack pfnLOD = nullptr;
    void* pData = nullptr;
    RpTeamGetLODCallBack(pTeam, &pfnLOD, &pData);
    ASSERT_EQ(pfnLOD, &PlayerLODCallBack);
    ASSERT_EQ(BallIsDeliveryLive(), 1);
    for (const auto& [iSetting, iForced] : std::vector<std::pair<int, int>>{{3, 0}, {1, 2}, {0, -1}}) {
        theGame()->Settings.LOD = iSetting;
        for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
            const int iLevel = pfnLOD(pTeam, static_cast<RwUInt32>(iSlot), pData);
            if (iForced >= 0)
                EXPECT_EQ(iLevel, iForced) << iSetting << " " << iSlot;
            else if (iSlot >= 3 && iSlot <= 12)
                EXPECT_EQ(iLevel, 2) << iSlot;
            else
                EXPECT_TRUE(iLevel == 1 || iLevel == 2) << iSlot << " " << iLevel;
        }
    }
    CRICKETMATCH* m = MatchGetRecord();
    int iFrames = 0;
    const int kMaxFrames = 60 * 60 * 60 * 4;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    while (!HarnessMatchEnded(&sEnd) && iFrames < kMaxFrames) {
        HarnessFrame();
        ++iFrames;
    }
    ASSERT_GT(PendingCallCount("CutSceneEndOfMatch"), 0) << "no result after " << iFrames << " frames";
    // The same team through the whole match.
    EXPECT_EQ(psEngine->TeamObject, pTeam);
    ExpectTeamLoaded(psEngine);
    // The side with more runs won; level totals are a tie.
    const uint32_t uFirst = MatchGetBattingTeam(m, 0), uSecond = MatchGetBattingTeam(m, 1);
    const uint32_t uExpected = m->m_asRuns[0] > m->m_asRuns[1]   ? uFirst
                               : m->m_asRuns[1] > m->m_asRuns[0] ? uSecond
                                                                 : static_cast<uint32_t>(kTeamNone);
    EXPECT_EQ(m->m_iWinner, uExpected);
    EXPECT_NE(uFirst, uSecond);

    for (int i = 0; i < 2; ++i) {
        const int iExtras = m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asByes[i] + m->m_asLegByes[i];
        EXPECT_EQ(m->m_asRuns[i], SumBatting(m, i) + iExtras) << "innings " << i;
        EXPECT_EQ(m->m_asRuns[i], SumConceded(m, i) + m->m_asByes[i] + m->m_asLegByes[i]) << "innings " << i;
        // Overs are the legal balls over six, in the total and in the bowlers' figures.
        const int iLegal = SumBowling(m, i, matchfield::kBallsBowled);
        EXPECT_EQ(m->m_asOvers[i], iLegal / 6) << "innings " << i;
        EXPECT_EQ(SumBowling(m, i, matchfield::kOvers), iLegal / 6) << "innings " << i;
    }

    int iCount = 0;
    const int* aiStates = HarnessStates(&iCount);
    int iOverEnds = 0, iInningsEnds = 0;
    for (int k = 0; k < iCount; ++k) {
        if (aiStates[k] == GS_ENTER_END_OF_OVER) {
            ASSERT_LT(k + 3, iCount);
            EXPECT_EQ(aiStates[k + 1], GS_END_OF_OVER);
            EXPECT_EQ(aiStates[k + 2], GS_EXIT_END_OF_OVER);
            EXPECT_EQ(aiStates[k + 3], GS_PLAY_GAME);
            ++iOverEnds;
        }
        if (aiStates[k] == GS_ENTER_END_OF_INNINGS) {
            ASSERT_LT(k + 3, iCount);
            EXPECT_EQ(aiStates[k + 1], GS_END_OF_INNINGS);
            EXPECT_EQ(aiStates[k + 2], GS_EXIT_END_OF_INNINGS);
            ++iInningsEnds;
        }
    }
    EXPECT_EQ(iInningsEnds, 1);
    // Every completed over of the first innings but its last goes through the menus.
    EXPECT_GE(iOverEnds, m->m_asOvers[0] - 1);
    printf("first innings %d/%d in %d overs, second %d/%d in %d overs, %d frames\n", m->m_asRuns[0],
           m->m_asWickets[0], m->m_asOvers[0], m->m_asRuns[1], m->m_asWickets[1], m->m_asOvers[1], iFrames);
}

TEST(MatchDelivery, PanelByStrikerAndBowler)
{
    struct Case {
        int bStriker, bBowler;
        unsigned uRandom;
        int iPanel;
    };
    const Case acCases[] = {
        {1, 1, 3, DELIVERY_PANEL_PARTNERSHIP}, {1, 1, 4, DELIVERY_PANEL_DEFAULT},
        {1, 0, 3, DELIVERY_PANEL_NEW_BOWLER},  {1, 0, 4, DELIVERY_PANEL_NEW_BOWLER},
        {0, 1, 3, DELIVERY_PANEL_PARTNERSHIP}, {0, 1, 5, DELIVERY_PANEL_PARTNERSHIP},
        {0, 0, 6, DELIVERY_PANEL_NEW_BOWLER},  {0, 0, 7, DELIVERY_PANEL_DEFAULT},
    };
    for (const Case& c : acCases)
        EXPECT_EQ(BallChooseDeliveryPanel(c.bStriker, c.bBowler, c.uRandom), c.iPanel)
            << c.bStriker << c.bBowler << c.uRandom;
}

TEST(MatchDelivery, AutoplaySetUpStopsAfterThePerBallReset)
{
    HarnessStartMatch(20);
    MatchGetRecord()->m_iPlayMode = 2;
    PendingCallsReset();
    BallSetUpNext();
    EXPECT_EQ(BallGetPhase(), BP_IDLE);
    EXPECT_EQ(PendingCallCount("CutSceneBetweenBalls"), 0);
    EXPECT_EQ(PendingCallCount("CutSceneEndOfOver"), 0);
    EXPECT_EQ(PendingCallCount("FieldingBallInit"), 0);
}

TEST(MatchDelivery, TheOversFirstBallGoesThroughTheEndOfOverScene)
{
    HarnessStartMatch(20);
    CRICKETMATCH* m = MatchGetRecord();
    m->m_sOverBalls = 0;
    m->m_sOverWides = 0;
    m->m_sOverNoBalls = 0;
    PendingCallsReset();
    BallSetUpNext();
    EXPECT_EQ(PendingCallCount("CutSceneEndOfOver"), 1);
    EXPECT_EQ(BallGetPhase(), BP_RUNUP);

    // Later in the over a new striker (after a wicket) starts at once.
    m->m_sOverBalls = 2;
    m->m_sLastStriker = 9990;
    m->m_sPrevStriker = 9991;
    PendingCallsReset();
    BallSetUpNext();
    EXPECT_EQ(PendingCallCount("CutSceneBetweenBalls"), 0);
    EXPECT_EQ(PendingCallCount("CutSceneEndOfOver"), 0);
    EXPECT_EQ(BallGetPhase(), BP_RUNUP);

    // A known striker gets the between-ball scene.
    m->m_sLastStriker = static_cast<int16_t>(MatchGetBatsman1(m)->m_usId);
    PendingCallsReset();
    BallSetUpNext();
    EXPECT_EQ(PendingCallCount("CutSceneBetweenBalls"), 1);
}

TEST(MatchDelivery, ADeadCountdownRunsOutIntoTheEndOfTheBall)
{
    HarnessStartMatch(20);
    BallSetPhase(BP_DELIVERED);
    BallSetDeadTimer(0.03f);
    theGameEngine()->FrameTime = 0.02f;
    PendingCallsReset();
    BallPhaseStep();
    EXPECT_EQ(BallGetPhase(), BP_DELIVERED);
    BallPhaseStep();
    // Dead, booked, and the placeholder scenes went straight on to the next delivery.
    EXPECT_EQ(PendingCallCount("CutSceneEndOfBall"), 1);
    EXPECT_EQ(BallGetPhase(), BP_RUNUP);
}

TEST(MatchDelivery, TheOverSetUpBindsTheBallsCursorAndTheBallsEndSwitchesItOff)
{
    // Before the first delivery: the bowler taking the ball would switch the cursor off.
    HarnessStartMatch(20, 0);
    const S_CursorSlot& rBall = g_aCursorSlots[kCursorKeylessSlot];
    EXPECT_EQ(rBall.bActive, 1);
    EXPECT_EQ(rBall.iPlayerSlot, -1);
    EXPECT_EQ(rBall.pfnHeading, CursorSpin);
    EXPECT_EQ(rBall.pfnPosition, CursorAtBall);
    EXPECT_EQ(rBall.pfnScale, CursorDefaultScale);

    // The controllers' cursors are released; the ball's goes off when the ball is over.
    static S_Pad s_sPad;
    s_sPad.iPlayerIndex = 1;
    theGame()->apControllerPads[CONTROLLER_BOWLER] = &s_sPad;
    CursorAssign(SLOT_BOWLER, &s_sPad, CursorHeadingForBowler, nullptr, nullptr);
    BallEndBookkeeping();
    EXPECT_EQ(g_aCursorSlots[1].bActive, 0);
    EXPECT_EQ(rBall.bActive, 0);
    theGame()->apControllerPads[CONTROLLER_BOWLER] = nullptr;
}

TEST(MatchDelivery, TheDefaultPanelSwitchesItsOverlayItemOn)
{
    HarnessStartMatch(20);
    CRICKETMATCH* m = MatchGetRecord();
    m->m_sLastStriker = static_cast<int16_t>(MatchGetBatsman1(m)->m_usId);
    m->m_sLastBowlerId = static_cast<int16_t>(MatchGetBowler1(m)->m_usId);
    int aiSeen[3] = {};
    for (int i = 0; i < 40; ++i) {
        PendingCallsReset();
        for (int iItem = 0; iItem < kIgOverlayItems; ++iItem)
            IgGetOverlayItem(iItem)->iState = 1;
        BallShowDeliveryPanels();
        const int iPanel = BallGetLastDeliveryPanel();
        EXPECT_EQ(IgGetOverlayItem(DELIVERY_PANEL_DEFAULT)->iState, iPanel == DELIVERY_PANEL_DEFAULT ? 0 : 1);
        // The partnership panel is item 14, the new bowler's item 5.
        EXPECT_EQ(IgGetOverlayItem(14)->iState, iPanel == DELIVERY_PANEL_PARTNERSHIP ? 0 : 1);
        EXPECT_EQ(IgGetOverlayItem(5)->iState, iPanel == DELIVERY_PANEL_NEW_BOWLER ? 0 : 1);
        ++aiSeen[iPanel == DELIVERY_PANEL_DEFAULT ? 0 : iPanel == DELIVERY_PANEL_PARTNERSHIP ? 1 : 2];
    }
    // A known striker and bowler get the partnership panel or item 13, both over 40 balls.
    EXPECT_GT(aiSeen[0], 0);
    EXPECT_GT(aiSeen[1], 0);
}

TEST(MatchDelivery, InTheNetsTheRestartKeySetsUpTheNextBall)
{
    HarnessStartMatch(20);
    MatchSetupGet()->m_sCompetition.eType = kSetupPracticeCompetition;
    S_Game* psGame = theGame();
    static S_Pad s_sBatting, s_sBowling;
    struct Case {
        const char* pszWhat;
        bool bBattingPad, bBowlingPad;
        uint32_t uBattingButtons, uBowlingButtons;
        bool bReady;
        int iRestarts;
    };
    const Case acCases[] = {
        {"X on the batting pad", true, true, PAD_X, 0, true, 1},
        {"X on the bowling pad while there is a batting pad", true, true, 0, PAD_X, true, 0},
        {"X on the bowling pad alone", false, true, 0, PAD_X, true, 1},
        {"the striker is not ready", true, false, PAD_X, 0, false, 0},
        {"another button", true, false, PAD_TRIANGLE, 0, true, 0},
    };
    for (const Case& c : acCases) {
        psGame->apControllerPads[CONTROLLER_STRIKER] = c.bBattingPad ? &s_sBatting : nullptr;
        psGame->apControllerPads[CONTROLLER_BOWLER] = c.bBowlingPad ? &s_sBowling : nullptr;
        s_sBatting.sInput.uButtons = c.uBattingButtons;
        s_sBowling.sInput.uButtons = c.uBowlingButtons;
        S_Batsman* psStriker = BatsmanGetStriker();
        ASSERT_NE(psStriker, nullptr);
        psStriker->iState = c.bReady ? BATSMAN_STATE_FINISHED : 0;
        BallSetPhase(BP_INPLAY);
        BallSetDeadTimer(0.001f);
        PendingCallsReset();
        BallPhaseStep();
        // The restart sets up the next ball, which in the nets starts at once; without it the
        // ball stays in play: practice balls have no dead countdown.
        EXPECT_EQ(BallGetPhase(), c.iRestarts ? BP_RUNUP : BP_INPLAY) << c.pszWhat;
    }
    psGame->apControllerPads[CONTROLLER_STRIKER] = nullptr;
    psGame->apControllerPads[CONTROLLER_BOWLER] = nullptr;
    MatchSetupGet()->m_sCompetition.eType = 0;
}

// The headless set: a whole one-day match, the first innings of another and the first
// session of a test, each a part of its own (they run side by side). Each part leaves its tally, how its batsmen were out and where
// its struck balls went, in the folder ctest names in TV_HEADLESS_TALLIES, and the set's
// check reads them all once they have run.
namespace {

struct S_HeadlessTally {
    S_HarnessDismissals sOut;
    S_HarnessStrokes sStrokes;
};
const char* const kHeadlessParts[] = {"one-day", "test", "one-day-2"};

std::string HeadlessTallyPath(const char* pszPart)
{
    const char* pszFolder = getenv("TV_HEADLESS_TALLIES");
    return pszFolder != nullptr && pszFolder[0] != '\0' ? std::string(pszFolder) + "/" + pszPart + ".tally" : "";
}

void WriteHeadlessTally(const char* pszPart, const S_HeadlessTally& t)
{
    const std::string sPath = HeadlessTallyPath(pszPart);
    if (sPath.empty())
        return;
    FILE* p = fopen(sPath.c_str(), "w");
    ASSERT_NE(p, nullptr) << sPath;
    for (const int n : t.sOut.aiKinds)
        fprintf(p, "%d ", n);
    fprintf(p, "%d %d %d", t.sOut.iKeeperCatches, t.sOut.iFielderCatches, t.sStrokes.iBatMet);
    for (const int n : t.sStrokes.aiSectors)
        fprintf(p, " %d", n);
    fprintf(p, "\n");
    ASSERT_EQ(fclose(p), 0) << sPath;
}

bool ReadHeadlessTally(const char* pszPart, S_HeadlessTally* pt)
{
    const std::string sPath = HeadlessTallyPath(pszPart);
    FILE* p = sPath.empty() ? nullptr : fopen(sPath.c_str(), "r");
    if (p == nullptr)
        return false;
    *pt = S_HeadlessTally{};
    int iRead = 0;
    for (int& n : pt->sOut.aiKinds)
        iRead += fscanf(p, "%d", &n);
    iRead += fscanf(p, "%d %d %d", &pt->sOut.iKeeperCatches, &pt->sOut.iFielderCatches, &pt->sStrokes.iBatMet);
    for (int& n : pt->sStrokes.aiSectors)
        iRead += fscanf(p, "%d", &n);
    fclose(p);
    return iRead == 8 + 3 + kHarnessSectors;
}

}  // namespace

// One headless match between computer sides, the generated database's national sides with
// their own ratings (the format and match k of a statistics run: who plays, with which seed;
// iMaxOvers stops it once that many overs are bowled in all, iMaxInnings once that many
// innings are over; both 0 plays to the result), with the report of how each batsman was out,
// what the bat met and where the struck balls went. Each match starts from its own seed, so
// the matches are independent of each other, and a match stopped early plays what it plays
// up to there as the whole match would. The short form plays a limited-overs match of two
// overs a side and a Test's first six overs.
static void PlayHeadlessReport(const char* pszPart, int iFormat, int k, int iMaxOvers, int iMaxInnings = 0)
{
    // A tally left by an earlier run never stands in for this one's.
    const std::string sTally = HeadlessTallyPath(pszPart);
    if (!sTally.empty())
        remove(sTally.c_str());
    S_StatsOptions sOptions;
    sOptions.iFormat = iFormat;
    S_StatsFixture sFixture = StatsFixture(sOptions, k);
    if (HarnessShortForm() && sFixture.iOvers > 0)
        sFixture.iOvers = 2;
    else if (HarnessShortForm())
        iMaxOvers = 6;
    const int iOvers = sFixture.iOvers;
    ASSERT_TRUE(StatsStartFrameMatch(sFixture)) << "the generated player database cannot be loaded";
    CRICKETMATCH* m = MatchGetRecord();
    const int kMaxFrames = 60 * 60 * 60 * 8;
    int iFrames = 0;
    auto OversBowled = [m] { return m->m_asOvers[0] + m->m_asOvers[1] + m->m_asOvers[2] + m->m_asOvers[3]; };
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    while (!HarnessMatchEnded(&sEnd) && iFrames < kMaxFrames && (iMaxOvers == 0 || OversBowled() < iMaxOvers) &&
           (iMaxInnings == 0 || MatchCurrentInnings(m) < iMaxInnings)) {
        HarnessFrame();
        ++iFrames;
    }
    if (iMaxOvers == 0 && iMaxInnings == 0)
        ASSERT_GT(PendingCallCount("CutSceneEndOfMatch"), 0) << "no result after " << iFrames << " frames";
    printf("match of %d overs after %d frames:\n", iOvers, iFrames);
    HarnessPrintReport();

    // Every innings adds up, and its wickets are the batsmen out on its card.
    for (int i = 0; i < kMatchInnings; ++i) {
        if (m->m_asRuns[i] <= 0 && m->m_asWickets[i] == 0)
            continue;
        const int iExtras = m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asByes[i] + m->m_asLegByes[i];
        EXPECT_EQ(m->m_asRuns[i], SumBatting(m, i) + iExtras) << "innings " << i;
        int iOut = 0;
        for (int k = 0; k < kLineupSize; ++k) {
            const CRICKETPLAYER& sBat = m->m_asBatting[i][k];
            const uint32_t uStatus = ScorecardGetStatus(&sBat);
            iOut += uStatus >= OUT_BOWLED && uStatus <= OUT_STUMPED;
            // A catch or a stumping names the fielder who made it.
            if (uStatus == OUT_CAUGHT || uStatus == OUT_STUMPED)
                EXPECT_NE(sBat.m_sDismissedById, 0) << "innings " << i << " batsman " << k;
        }
        EXPECT_EQ(iOut, m->m_asWickets[i]) << "innings " << i;
    }
    const S_HarnessDismissals sMatch = HarnessDismissals();
    EXPECT_EQ(sMatch.iKeeperCatches + sMatch.iFielderCatches, sMatch.aiKinds[OUT_CAUGHT]);
    // The bat met the ball, and every ball it met was followed to 20 m or to rest.
    const S_HarnessStrokes* psStrokes = HarnessStrokes();
    EXPECT_GT(psStrokes->iBatMet, 0);
    int iTracked = 0;
    for (const int n : psStrokes->aiSectors)
        iTracked += n;
    EXPECT_LE(iTracked, psStrokes->iBatMet);
    EXPECT_GE(iTracked, psStrokes->iBatMet - 1);   // the last may still be in the air
    printf("match: bowled %d, caught %d (keeper %d, fielders %d), lbw %d, run out %d, stumped %d; bat met %d\n",
           sMatch.aiKinds[OUT_BOWLED], sMatch.aiKinds[OUT_CAUGHT], sMatch.iKeeperCatches, sMatch.iFielderCatches,
           sMatch.aiKinds[OUT_LBW], sMatch.aiKinds[OUT_RUNOUT], sMatch.aiKinds[OUT_STUMPED], psStrokes->iBatMet);
    WriteHeadlessTally(pszPart, S_HeadlessTally{sMatch, *psStrokes});
}

TEST(MatchDelivery, HeadlessOneDayMatchReportsHowEachBatsmanWasOut)
{
    PlayHeadlessReport(kHeadlessParts[0], STATS_ODI, 0, 0);
}

// A Test's first session, thirty overs: the scorecard's checks hold ball by ball.
TEST(MatchDelivery, HeadlessTestMatchReportsHowEachBatsmanWasOut)
{
    PlayHeadlessReport(kHeadlessParts[1], STATS_TEST, 1, 30);
}

// The rotation's eighth fixture, its first innings: batsmen out bowled, caught by the keeper
// and by fielders, leg before and run out, so the set keeps every kind should a change of
// play take one from the first match.
TEST(MatchDelivery, HeadlessSecondOneDayMatchReportsHowEachBatsmanWasOut)
{
    PlayHeadlessReport(kHeadlessParts[2], STATS_ODI, 7, 0, 1);
}

// Over the whole headless set the bat sends the ball all round the ground, every eighth of
// the field around the striker receiving at least one struck ball in a hundred (fine behind
// him too: glances, late cuts, fine sweeps and edges), and batsmen are out bowled, caught by
// the keeper, caught by fielders, leg before wicket and run out. (The short form's few overs
// show neither: there the set only adds up its parts' tallies.)
TEST(MatchDelivery, TheHeadlessSetShowsEveryDismissalAndEverySector)
{
    ASSERT_NE(getenv("TV_HEADLESS_TALLIES"), nullptr) << "the set is checked by ctest once its parts have run";
    S_HeadlessTally sSet = {};
    for (const char* pszPart : kHeadlessParts) {
        S_HeadlessTally t;
        ASSERT_TRUE(ReadHeadlessTally(pszPart, &t)) << "no tally of the " << pszPart << " part";
        for (int k = 0; k < 8; ++k)
            sSet.sOut.aiKinds[k] += t.sOut.aiKinds[k];
        sSet.sOut.iKeeperCatches += t.sOut.iKeeperCatches;
        sSet.sOut.iFielderCatches += t.sOut.iFielderCatches;
        sSet.sStrokes.iBatMet += t.sStrokes.iBatMet;
        for (int i = 0; i < kHarnessSectors; ++i)
            sSet.sStrokes.aiSectors[i] += t.sStrokes.aiSectors[i];
    }
    EXPECT_GT(sSet.sStrokes.iBatMet, 0);
    const bool bWhole = !HarnessShortForm();
    for (int i = 0; i < kHarnessSectors && bWhole; ++i)
        EXPECT_GE(sSet.sStrokes.aiSectors[i] * 100, sSet.sStrokes.iBatMet)
            << sSet.sStrokes.aiSectors[i] << " of " << sSet.sStrokes.iBatMet << " struck balls went to eighth " << i
            << " (0 straight back, counting round through x > 0)";
    const S_HarnessDismissals& o = sSet.sOut;
    struct Kind {
        const char* pszName;
        int iCount;
    };
    const Kind acKinds[] = {
        {"bowled", o.aiKinds[OUT_BOWLED]},
        {"caught by the keeper", o.iKeeperCatches},
        {"caught by a fielder", o.iFielderCatches},
        {"leg before wicket", o.aiKinds[OUT_LBW]},
        {"run out", o.aiKinds[OUT_RUNOUT]},
    };
    for (const Kind& c : acKinds)
        if (bWhole)
            EXPECT_GT(c.iCount, 0) << "no batsman of the headless set was out " << c.pszName;
    printf("the headless set: bowled %d, caught by the keeper %d, by fielders %d, lbw %d, run out %d, stumped %d; "
           "bat met %d; struck balls by eighth:",
           o.aiKinds[OUT_BOWLED], o.iKeeperCatches, o.iFielderCatches, o.aiKinds[OUT_LBW], o.aiKinds[OUT_RUNOUT],
           o.aiKinds[OUT_STUMPED], sSet.sStrokes.iBatMet);
    for (const int n : sSet.sStrokes.aiSectors)
        printf(" %d", n);
    printf("\n");
}

// Twenty-over matches between computer sides, every delivery followed from the hand: the ball
// pitches where the bowler aimed once his drift is added, and the umpire calls a wide
// exactly when the untouched ball passes the striker's stumps outside the limits of a match
// with an overs limit (balls within a few centimetres of a limit are left out: the umpire
// and the harness may see the crossing a frame apart). The bat meets most balls, so matches
// are played until enough have passed the stumps untouched, and play stops once they have:
// the last match is cut short there, its ball still in play left out (the short form: one
// match of two overs a side, every ball judged but too few for the counts).
namespace {

constexpr int kWidesWanted = 60;  // balls judged at the stumps, and balls pitched, above this

// What one delivery shows: whether it pitched where aimed and, judged at the stumps, whether
// the umpire's call agrees with where it passed.
struct S_WideCounts {
    int iJudged = 0, iWides = 0, iPitched = 0, iAll = 0;
};

void JudgeDelivery(const S_HarnessDelivery& d, int i, S_WideCounts* pc)
{
    constexpr float kMargin = 0.05f;
    ++pc->iAll;
    ASSERT_TRUE(d.bLimitedOvers);
    pc->iWides += d.bWide;
    if (!d.bCrossed)
        return;
    if (d.bPitched) {
        ++pc->iPitched;
        EXPECT_NEAR(d.vPitch.x, d.vAim.x, 0.1f) << "delivery " << i;
        EXPECT_NEAR(d.vPitch.z, d.vAim.z, 0.1f) << "delivery " << i;
    }
    const float fOff = d.fCrossX * d.fOffSign;
    const float afLimits[3] = {fOff - kWideInnerLimited, -fOff - kWideOuterLimited, d.fCrossHeight - kWideHeightLimited};
    bool bNearLimit = false, bOutside = false;
    for (const float f : afLimits) {
        bNearLimit |= std::fabs(f) < kMargin;
        bOutside |= f > 0.0f;
    }
    if (bNearLimit || d.bNoBall)
        return;
    ++pc->iJudged;
    EXPECT_EQ(d.bWide, bOutside ? 1 : 0) << "delivery " << i << " passed " << fOff << " m to the off at "
                                         << d.fCrossHeight << " m";
}

bool EnoughWides(const S_WideCounts& c)
{
    return c.iJudged > kWidesWanted && c.iPitched > kWidesWanted;
}

}  // namespace

TEST(MatchDelivery, TheUmpireCallsWidesWhereTheBallPassesTheStumps)
{
    const bool bWhole = !HarnessShortForm();
    const int iOvers = bWhole ? 20 : 2;
    S_WideCounts sAll;
    for (int iMatch = 0; iMatch < (bWhole ? 3 : 1) && !EnoughWides(sAll); ++iMatch) {
        HarnessStartMatch(iOvers);
        // Each match after the first plays on from a draw of its own. The generator makes
        // every seed odd (a seed and the next play the same match): the seeds step by two.
        if (iMatch > 0)
            RpRandomSeedMT(static_cast<RwUInt32>(4321 + 2 * iMatch));
        S_HarnessEndWatch sEnd;
        HarnessEndWatchStart(&sEnd);
        // The deliveries before the one in play are over; they are judged as they end, and
        // the match stops once those of all matches so far are enough.
        int iCount = 0, iJudged = 0;
        S_WideCounts sMatch = sAll;
        const S_HarnessDelivery* psDeliveries = nullptr;
        bool bEnded = false;
        for (int iFrame = 0; iFrame < 60 * 60 * 60 * 3 && !(bEnded = HarnessMatchEnded(&sEnd)); ++iFrame) {
            HarnessFrame();
            psDeliveries = HarnessDeliveries(&iCount);
            for (; iJudged < iCount - 1; ++iJudged)
                ASSERT_NO_FATAL_FAILURE(JudgeDelivery(psDeliveries[iJudged], iJudged, &sMatch));
            if (bWhole && EnoughWides(sMatch))
                break;
        }
        // A match played to its end: its last ball too, and a match's worth of balls.
        psDeliveries = HarnessDeliveries(&iCount);
        if (bEnded) {
            ASSERT_GT(iCount, iOvers * 6);
            for (; iJudged < iCount; ++iJudged)
                ASSERT_NO_FATAL_FAILURE(JudgeDelivery(psDeliveries[iJudged], iJudged, &sMatch));
        }
        sAll = sMatch;
        HarnessPrintReport();
    }
    if (bWhole)
        EXPECT_TRUE(EnoughWides(sAll)) << sAll.iJudged << " judged at the stumps, " << sAll.iPitched << " pitched";
    printf("%d deliveries, %d wides; %d judged at the stumps, %d pitched\n", sAll.iAll, sAll.iWides, sAll.iJudged,
           sAll.iPitched);
}

namespace {

// A match of that many overs from the harness's seed (reseeded when uSeed is not 0), frame by
// frame to its result or to iMaxFrames.
std::vector<S_HarnessShown> PlayShortMatch(int iOvers, uint32_t uSeed = 0, int iMaxFrames = 60 * 60 * 30)
{
    HarnessStartMatch(iOvers);
    if (uSeed != 0)
        RpRandomSeedMT(uSeed);
    std::vector<S_HarnessShown> asFrames;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (int f = 0; f < iMaxFrames && !HarnessMatchEnded(&sEnd); ++f) {
        HarnessFrame();
        asFrames.push_back(HarnessShowFrame());
    }
    return asFrames;
}

std::string Scorecard(void)
{
    const CRICKETMATCH* m = MatchGetRecord();
    std::string s;
    for (int i = 0; i < 2; ++i) {
        s += std::to_string(m->m_asRuns[i]) + "/" + std::to_string(m->m_asWickets[i]) + " in " +
             std::to_string(m->m_asOvers[i]) + " overs:";
        for (int k = 0; k < kLineupSize; ++k)
            s += " " + std::to_string(PlayerFieldGet(&m->m_asBatting[i][k], matchfield::kRuns)) + "(" +
                 std::to_string(ScorecardGetStatus(&m->m_asBatting[i][k])) + ")";
        s += "; ";
    }
    return s;
}

}  // namespace

// A seeded match plays the same frames whatever the process played before it: played first,
// then again after the same match and after another match left off in the middle of a ball
// (as matchstats' over cap leaves one), it is the same match frame by frame. Nothing of the
// match before (the keeper's take state, the players' head turns, the running between the
// wickets, the field) carries into the next. (fielder_ctrl_match_tests checks the same with
// a human fielding; matchstats_tests replays a match ball by ball with another between.)
TEST(MatchDelivery, ASeededMatchPlaysTheSameFramesWhateverWasPlayedBefore)
{
    const int iOvers = HarnessShortForm() ? 1 : 2;
    const std::vector<S_HarnessShown> asFirst = PlayShortMatch(iOvers);
    const std::string sFirst = Scorecard();
    ASSERT_GT(PendingCallCount("CutSceneEndOfMatch"), 0);
    EXPECT_EQ(HarnessFirstDifference(asFirst, PlayShortMatch(iOvers)), "") << "played again straight after";
    EXPECT_EQ(Scorecard(), sFirst);
    const std::vector<S_HarnessShown> asOther = PlayShortMatch(10, 4609, 2950);
    ASSERT_EQ(asOther.size(), 2950u);
    ASSERT_NE(asOther.back().iPhase, BP_IDLE) << "the other match is to stop in the middle of a ball";
    EXPECT_EQ(HarnessFirstDifference(asFirst, PlayShortMatch(iOvers)), "") << "played after another match";
    EXPECT_EQ(Scorecard(), sFirst);
    printf("%zu frames: %s\n", asFirst.size(), sFirst.c_str());
}
