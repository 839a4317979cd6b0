// The batsman records: the per-delivery reset, the per-frame driver, ends and ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/batsman/standins.h"

namespace {

// Works on the shared game and match records, so SetUp puts back what the tests rely on. A test
// that changes anything SetUp does not reset, such as a player's type, a difficulty row or the
// engine pointer, has to restore it itself.
class Batsmen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWorld();
        S_Game* psGame = theGame();
        // A field the delivery reset forgets keeps this pattern and fails its check, where zeroed
        // memory would hide the omission.
        memset(psGame->asBatsmen, 0xA5, sizeof(psGame->asBatsmen));  // stale values
        // With no pad bound the computer bats, which is the starting point of each test; a test
        // that wants a human sets a pad before calling Init.
        for (S_Pad*& p : psGame->apControllerPads)
            p = nullptr;
        psGame->iZDir = 1;
        memset(&m_aPlayers, 0, sizeof(m_aPlayers));
        CRICKETMATCH* pMatch = MatchGetRecord();
        MatchSetBatsman1(pMatch, nullptr);
        MatchSetBatsman2(pMatch, nullptr);
    }
    S_Game* Game() { return theGame(); }
    S_Batsman* Striker() { return &theGame()->asBatsmen[0]; }
    S_Batsman* Other() { return &theGame()->asBatsmen[1]; }
    void Init() { ASSERT_EQ(BatsmanDeliveryInit(Game(), Striker(), Other()), 0); }
    // Gives a distinct non-null pad address for each index, which is what the comparisons of bound
    // and released pads need.
    S_Pad* Pad(int i) { return reinterpret_cast<S_Pad*>(&m_aPlayers[i]); }

    CRICKETPLAYER m_aPlayers[2];
};

}  // namespace

TEST_F(Batsmen, DeliveryInitResetsBothRecords)
{
    Init();
    const S_Batsman* s = Striker();
    const S_Batsman* n = Other();
    EXPECT_EQ(s->iRole, BATSMAN_ROLE_STRIKER);
    EXPECT_EQ(n->iRole, BATSMAN_ROLE_NONSTRIKER);
    EXPECT_EQ(s->iState, BATSMAN_STATE_RESET);
    EXPECT_EQ(n->iState, NONSTRIKER_STATE_AT_END);  // placed at the bowler's end
    EXPECT_EQ(s->iPlayerSlot, 0);
    EXPECT_EQ(n->iPlayerSlot, 1);
    for (const S_Batsman* p : {s, n}) {
        EXPECT_EQ(p->iSafIndex, 2);
        EXPECT_EQ(p->iTiming, kTimingNone);
        EXPECT_EQ(p->bLofted, 0u);
        EXPECT_EQ(p->fStateTime, 0.0f);
        EXPECT_EQ(p->bTurned, 0u);
        EXPECT_EQ(p->bLeaveRequested, 0u);
        EXPECT_EQ(p->bContactFramePassed, 0u);
    }
    EXPECT_EQ(s->pShot, nullptr);
    EXPECT_EQ(s->pSafShot, nullptr);
    EXPECT_EQ(s->pSafKey, nullptr);
    EXPECT_EQ(s->bBallAtHead, 0u);
    EXPECT_EQ(s->fCreaseX, 0.0f);
    // The flags are joined with OR, so the result is 0 only when all five are clear.
    EXPECT_EQ(s->bEdge | s->bMiss | s->bBatPad | s->bEdgeApplied | s->bBatPadApplied, 0u);
    EXPECT_EQ(s->iBodyHitSteps, 0);
    EXPECT_EQ(s->pPartner, n);
    EXPECT_EQ(n->pPartner, s);
    // 3 is the one timing from 1 to 5 that the misjudgement test below must not see, so here the
    // computer has judged the ball correctly.
    EXPECT_EQ(s->iCpuTiming, 3);
}

TEST_F(Batsmen, CapsulesGetRadiiIdsAndTheParkedPredictedBat)
{
    ResetWorld();
    // These two settings make the reset read difficulty row 5, whose value is then expected as the
    // radius of capsules 0 and 15, the two bats.
    World().iOversLimit = -1;
    World().iDifficulty = 2;
    BatsmanGetDifficultyConfig(5)->fCpuBatsmanType2 = 0.06f;
    Init();
    const S_BatsmanCapsule* c = Striker()->aCapsules;
    EXPECT_FLOAT_EQ(c[0].fRadius, 0.06f);
    EXPECT_FLOAT_EQ(c[15].fRadius, 0.06f);
    EXPECT_EQ(c[0].iId, 1);
    EXPECT_EQ(c[15].iId, 2);
    std::set<int> ids;
    for (int i = 0; i < kBatsmanCapsules; ++i) {
        EXPECT_EQ(c[i].uHit, 0u) << i;
        ids.insert(c[i].iId);
    }
    // Sixteen different whole numbers with least 1 and greatest 16 leave no gap. The id is not the
    // index plus one throughout: capsule 15 has id 2 and capsule 10 has id 10.
    EXPECT_EQ(ids.size(), 16u);  // ids 1 to 16, each once
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 16);
    EXPECT_FLOAT_EQ(c[10].fRadius, 0.08f);  // head
    EXPECT_EQ(c[10].iId, 10);
    EXPECT_FLOAT_EQ(c[9].fRadius, 0.1f);    // trunk
    EXPECT_FLOAT_EQ(c[15].vStart.y, -1.0f);
    // The squared length is zero only if each component is, so the parked bat is a point one metre
    // below the ground with no extent.
    EXPECT_FLOAT_EQ(c[15].vAxis.x * c[15].vAxis.x + c[15].vAxis.y * c[15].vAxis.y +
                        c[15].vAxis.z * c[15].vAxis.z, 0.0f);
    // The row belongs to a table that outlives the test and SetUp does not touch it, so the value
    // is put back here.
    BatsmanGetDifficultyConfig(5)->fCpuBatsmanType2 = 0.0f;
}

TEST_F(Batsmen, EndsFollowThePlayingDirection)
{
    const struct {
        int iZDir;
        uint8_t cStriker;
        uint8_t cOther;
    } kCases[] = {{1, BATSMAN_END_PLUS_Z, BATSMAN_END_MINUS_Z}, {-1, BATSMAN_END_MINUS_Z, BATSMAN_END_PLUS_Z}};
    for (const auto& c : kCases) {
        Game()->iZDir = c.iZDir;
        Init();
        // All four end fields start out equal, so the first update after a reset has no stale
        // difference to take for leaving or arriving.
        for (uint8_t v : {Striker()->cEnd, Striker()->cGround, Striker()->cGroundPrev, Striker()->cLeftEnd})
            EXPECT_EQ(v, c.cStriker) << c.iZDir;
        for (uint8_t v : {Other()->cEnd, Other()->cGround, Other()->cGroundPrev, Other()->cLeftEnd})
            EXPECT_EQ(v, c.cOther) << c.iZDir;
    }
    // With iZDir -1 the striker's crease is at -z: a foot there grounds him at his end.
    Game()->iZDir = -1;
    Init();
    // The first index is the batsman, the second his foot. At z -9.0 and 0.05 m up the foot is
    // past the line at 8.59 m and below the 0.25 m height limit, so it counts.
    World().avFoot[0][0] = {-0.5f, 0.05f, -9.0f};
    World().avFoot[1][0] = {2.0f, 0.05f, 9.4f};
    BatsmanUpdateEnds(Striker(), Other());
    EXPECT_EQ(Striker()->cGround, BATSMAN_END_MINUS_Z);
    EXPECT_EQ(Other()->cGround, BATSMAN_END_PLUS_Z);
}

TEST_F(Batsmen, PlayersAndMirrorFromTheMatchRecord)
{
    m_aPlayers[0].m_uType = kPlayerTypeLeftHanded;
    CRICKETMATCH* pMatch = MatchGetRecord();
    // The match record keeps its batsmen as references into its scorecards; put two of
    // its own entries there.
    CRICKETPLAYER* pCard = &pMatch->m_asTeam[0].m_asPlaying[0];
    CRICKETPLAYER* pCard2 = &pMatch->m_asTeam[0].m_asPlaying[1];
    // The card is part of the shared match record; its type is saved here and written back at the
    // end, so later tests find it as it was.
    uint32_t uSaved = pCard->m_uType;
    pCard->m_uType = kPlayerTypeLeftHanded;
    pCard2->m_uType = 0;
    MatchSetBatsman1(pMatch, pCard);
    MatchSetBatsman2(pMatch, pCard2);
    Init();
    EXPECT_EQ(Striker()->pPlayer, pCard);
    EXPECT_EQ(Other()->pPlayer, pCard2);
    EXPECT_EQ(Striker()->iMirror, kBatsmanMirror);
    pCard->m_uType = 0;
    // The mirror is worked out during the reset, so a change of the player's type shows only after
    // another Init.
    Init();
    EXPECT_EQ(Striker()->iMirror, 0u);
    pCard->m_uType = uSaved;
    MatchSetBatsman1(pMatch, nullptr);
    MatchSetBatsman2(pMatch, nullptr);
}

TEST_F(Batsmen, ControllersAndCursors)
{
    // Computer batting: nothing bound, both released, the computer plans the delivery.
    Init();
    EXPECT_TRUE(World().asCursors.empty());
    EXPECT_EQ(World().apReleased.size(), 2u);
    // Finding the call in the log is enough here; its place among the other calls is not checked.
    EXPECT_NE(std::find(World().asCalls.begin(), World().asCalls.end(), "BatsmanCpuPlanDelivery"),
              World().asCalls.end());

    // One human: he steers both batsmen, so the cursors are released.
    ResetWorld();
    Game()->apControllerPads[CONTROLLER_STRIKER] = Pad(0);
    Init();
    // Only the striker's pad was set; the reset copies it to the non-striker, which is why the
    // same pad is released twice, once for each batsman.
    EXPECT_EQ(Game()->apControllerPads[CONTROLLER_NONSTRIKER], Pad(0));
    EXPECT_TRUE(World().asCursors.empty());
    EXPECT_EQ(World().apReleased, (std::vector<S_Pad*>{Pad(0), Pad(0)}));
    EXPECT_EQ(std::find(World().asCalls.begin(), World().asCalls.end(), "BatsmanCpuPlanDelivery"),
              World().asCalls.end());

    // Two humans: each gets a cursor on his batsman.
    ResetWorld();
    Game()->apControllerPads[CONTROLLER_NONSTRIKER] = Pad(1);
    Init();
    ASSERT_EQ(World().asCursors.size(), 2u);
    EXPECT_EQ(World().asCursors[0].iSlot, 0);
    EXPECT_EQ(World().asCursors[0].pPad, Pad(0));
    EXPECT_TRUE(World().asCursors[0].bHeadingForBatsman);
    EXPECT_EQ(World().asCursors[1].iSlot, 1);
    EXPECT_EQ(World().asCursors[1].pPad, Pad(1));
    EXPECT_FALSE(World().asCursors[1].bHeadingForBatsman);

    // Running: both again, and the bowler's marker goes.
    ResetWorld();
    // Called without Init, so it works from the two pads bound above. It must give the cursors
    // again by itself, with hiding the marker as its last logged call.
    BatsmanAssignControllers();
    EXPECT_EQ(World().asCursors.size(), 2u);
    EXPECT_EQ(World().asCalls.back(), "BowlingMarkerHide");
}

TEST_F(Batsmen, ComputerMisjudgementPicksAWrongTiming)
{
    // A chance of 1 makes each reset misjudge, so the correct timing 3 must not turn up at all.
    World().fMissChance = 1.0f;
    std::set<int> seen;
    // Enough resets to collect every wrong value: if the four were equally likely, the chance of
    // missing one would be about 4 x 0.75^200, which is negligible.
    for (int i = 0; i < 200; ++i) {
        Init();
        seen.insert(Striker()->iCpuTiming);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 4, 5}));
}

TEST_F(Batsmen, PracticeNetsSkipTheBowlerMemory)
{
    Init();
    EXPECT_EQ(std::count(World().asCalls.begin(), World().asCalls.end(), "BatsmanBowlerMemoryUpdate"), 1);
    // Empties the call log as well; otherwise the call counted above would still be there for the
    // second count.
    ResetWorld();
    World().bPractice = 1;
    Init();
    EXPECT_EQ(std::count(World().asCalls.begin(), World().asCalls.end(), "BatsmanBowlerMemoryUpdate"), 0);
}

TEST_F(Batsmen, UpdateDrivesEachRoleItsOwnWay)
{
    Init();
    S_GameEngine sEngine = {};
    sEngine.FrameTime = 0.25f;
    // Drops the calls logged by Init, so that the list compared below holds only those of the two
    // updates.
    World().asCalls.clear();
    BatsmanUpdate(&sEngine, Game(), Striker());
    BatsmanUpdate(&sEngine, Game(), Other());
    // The whole list is compared, so order and extra calls matter too: the striker's bat capsule,
    // body capsules and swing, then the non-striker's single update.
    EXPECT_EQ(World().asCalls, (std::vector<std::string>{"BatsmanUpdateBatCapsule", "BatsmanBuildCapsules",
                                                         "BatsmanSwingControl", "BatsmanNonStrikerUpdate"}));
    // A second update for the striker alone: his time becomes 0.25 + 0.25 = 0.5 while the other's
    // stays at 0.25, so each record keeps its own clock.
    BatsmanUpdate(&sEngine, Game(), Striker());
    EXPECT_FLOAT_EQ(Striker()->fStateTime, 0.5f);
    EXPECT_FLOAT_EQ(Other()->fStateTime, 0.25f);
}

TEST_F(Batsmen, InGroundPoints)
{
    // The rows pin both limits as strict: z 8.7 is in but 8.59 is not, and a height of 0.249 is in
    // but 0.25 is not. There is also an outer limit somewhere between 9 m, which counts, and 120
    // m, which does not.
    const struct {
        const char* pszWhat;
        RwV3d vPoint;
        int iEnd;
        int bIn;
    } kCases[] = {
        {"a foot beyond the line", {0.0f, 0.05f, 8.7f}, BATSMAN_END_PLUS_Z, 1},
        {"on the line is not in", {0.0f, 0.05f, 8.59f}, BATSMAN_END_PLUS_Z, 0},
        {"a bat end in the air", {0.0f, 0.25f, 9.0f}, BATSMAN_END_PLUS_Z, 0},
        {"just below the height", {0.0f, 0.249f, 9.0f}, BATSMAN_END_PLUS_Z, 1},
        {"the other end", {0.0f, 0.0f, -9.0f}, BATSMAN_END_MINUS_Z, 1},
        {"wrong end", {0.0f, 0.0f, -9.0f}, BATSMAN_END_PLUS_Z, 0},
        {"far away", {0.0f, 0.0f, 120.0f}, BATSMAN_END_PLUS_Z, 0},
        {"not an end", {0.0f, 0.0f, 9.0f}, 3, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(BatsmanPointsInGround(&c.vPoint, 1, c.iEnd), c.bIn) << c.pszWhat;

    // Through the record: the toe point (0.05, 0.2, 0) from a foot bone sitting in the air
    // at 0.3 m but just short of the line does not count; the bat end grounded does.
    Init();
    World().avFoot[0][0] = {0.0f, 0.3f, 8.5f};
    World().avFoot[0][1] = {0.0f, 0.3f, 8.5f};
    EXPECT_FALSE(BatsmanIsInGround(Striker(), BATSMAN_END_PLUS_Z));
    // One point is enough: both feet still fail, but the bat end is 0.1 m up, under 0.25, and at
    // 8.9, past 8.59.
    World().avBatEnd[0] = {0.1f, 0.1f, 8.9f};
    EXPECT_TRUE(BatsmanIsInGround(Striker(), BATSMAN_END_PLUS_Z));
    EXPECT_FALSE(BatsmanIsInGround(Other(), BATSMAN_END_PLUS_Z));  // the other bat is record 2's
    // A toe reaching over the line: with the foot bone's up axis along the pitch, the toe
    // offset's 0.2 m carries the point from 8.45 to 8.65.
    World().avBatEnd[0] = {};
    World().avFoot[0][0] = {0.0f, 0.1f, 8.45f};
    EXPECT_FALSE(BatsmanIsInGround(Striker(), BATSMAN_END_PLUS_Z));
    // Up now points along +z, so the toe's 0.2 m goes into z instead of height: 8.45 + 0.2 = 8.65,
    // past 8.59, while the point stays low enough to count.
    World().mBone.up = {0.0f, 0.0f, 1.0f};
    World().mBone.at = {0.0f, -1.0f, 0.0f};
    static S_GameEngine s_sEngine;
    Game()->Engine = &s_sEngine;
    EXPECT_TRUE(BatsmanIsInGround(Striker(), BATSMAN_END_PLUS_Z));
    // The game record outlives this test and SetUp leaves the pointer alone, so it is cleared
    // here.
    Game()->Engine = nullptr;
}

TEST_F(Batsmen, StrandedBatsmenAreDealtEndsByPosition)
{
    Init();
    // Both in mid-pitch: the one nearer +z takes end 1.
    World().avPlayerPos[0] = {0.0f, 0.0f, -1.0f};
    World().avPlayerPos[1] = {0.0f, 0.0f, 2.0f};
    BatsmanUpdateEnds(Striker(), Other());
    EXPECT_EQ(Striker()->cGround, BATSMAN_END_NEITHER);
    // The deal goes by position and not by the end held before: after Init the striker had +z, but
    // z 2 beats z -1, so the two swap.
    EXPECT_EQ(Other()->cEnd, BATSMAN_END_PLUS_Z);
    EXPECT_EQ(Striker()->cEnd, BATSMAN_END_MINUS_Z);
    // They left their ends this frame.
    EXPECT_EQ(Striker()->cLeftEnd, BATSMAN_END_PLUS_Z);
    EXPECT_EQ(Other()->cLeftEnd, BATSMAN_END_MINUS_Z);
    // Holds because this update took his ground from the +z end to neither.
    EXPECT_TRUE(BatsmanJustLeft(Striker(), BATSMAN_END_PLUS_Z));

    // A tie gives end 1 to the second record.
    World().avPlayerPos[0] = {0.0f, 0.0f, 1.0f};
    World().avPlayerPos[1] = {0.0f, 0.0f, 1.0f};
    BatsmanUpdateEnds(Striker(), Other());
    EXPECT_EQ(Other()->cEnd, BATSMAN_END_PLUS_Z);

    // The striker makes his ground at the far end, which is already his: a run completed.
    World().avPlayerPos[0] = {0.0f, 0.0f, -9.0f};
    // The foot is what grounds him; the player position set above only serves to deal ends to
    // stranded batsmen. His end was already -z from the deal, so arriving there completes the run.
    World().avFoot[0][0] = {0.0f, 0.0f, -9.0f};
    BatsmanUpdateEnds(Striker(), Other());
    EXPECT_TRUE(BatsmanJustArrived(Striker(), BATSMAN_END_MINUS_Z));
    EXPECT_TRUE(BatsmanReachedFarEnd(Striker()));
    EXPECT_EQ(Striker()->cEnd, BATSMAN_END_MINUS_Z);
    EXPECT_NE(Striker()->cEnd, Other()->cEnd);
    // Nothing has moved, so the previous ground now equals the current one. Arrivals last for a
    // single update, and code that counts runs from them must look after each one.
    BatsmanUpdateEnds(Striker(), Other());
    EXPECT_FALSE(BatsmanJustArrived(Striker(), BATSMAN_END_MINUS_Z));
    EXPECT_FALSE(BatsmanReachedFarEnd(Striker()));
}

TEST_F(Batsmen, LookupsAndRunningStates)
{
    Init();
    EXPECT_EQ(BatsmanGetStriker(), Striker());
    EXPECT_EQ(BatsmanGetNonStriker(), Other());
    // The look-ups go by the role in the record, not by its place in the array: with role 0 the
    // second record is the striker, and with no record in the non-striker's role the answer is
    // null.
    Striker()->iRole = 7;
    Other()->iRole = 0;
    EXPECT_EQ(BatsmanGetStriker(), Other());
    EXPECT_EQ(BatsmanGetNonStriker(), nullptr);
    Init();

    // Each role has its own pair of states, 15 and 16 for the striker, 54 and 55 for the
    // non-striker. The last row checks that the striker's 15 means nothing on a non-striker.
    const struct {
        bool bStriker;
        int32_t iState;
        int bReady;
        int bRunningOrReady;
    } kCases[] = {
        {true, 14, 0, 0}, {true, 15, 1, 1}, {true, 16, 0, 1},
        {false, 52, 0, 0}, {false, 54, 1, 1}, {false, 55, 0, 1}, {false, 15, 0, 0},
    };
    for (const auto& c : kCases) {
        S_Batsman* ps = c.bStriker ? Striker() : Other();
        ps->iState = c.iState;
        EXPECT_EQ(BatsmanIsReadyToRun(ps), c.bReady) << c.iState;
        EXPECT_EQ(BatsmanIsRunningOrReady(ps), c.bRunningOrReady) << c.iState;
    }
    BatsmanSetRunning(Striker());
    // The table left this record in state 15, a striker's state; the running state is chosen by
    // role, so it still becomes the non-striker's.
    BatsmanSetRunning(Other());
    EXPECT_EQ(Striker()->iState, BATSMAN_STATE_RUNNING);
    EXPECT_EQ(Other()->iState, NONSTRIKER_STATE_RUNNING);
    EXPECT_EQ(BatsmanIsReadyToRun(nullptr), 0);
}

TEST_F(Batsmen, TheNonStrikerNeverPassesThroughFiftyThree)
{
    std::set<int32_t> states;
    // The state is sampled after each call. Repeating the pair also covers a reset that starts
    // from the running state.
    for (int i = 0; i < 3; ++i) {
        Init();
        states.insert(Other()->iState);
        BatsmanSetRunning(Other());
        states.insert(Other()->iState);
    }
    EXPECT_EQ(states.count(53), 0u);
}

TEST_F(Batsmen, AwaitingTheDelivery)
{
    Init();
    EXPECT_EQ(BatsmanIsAwaitingDelivery(), 0);  // computer batting
    Game()->apControllerPads[CONTROLLER_STRIKER] = Pad(0);
    // From here one condition changes at a time, so each 0 has a single cause. In this state with
    // a human batting the answer is 1, and moving on to READY ends the wait.
    Striker()->iState = BATSMAN_STATE_IN_STANCE;
    EXPECT_EQ(BatsmanIsAwaitingDelivery(), 1);
    Striker()->iState = BATSMAN_STATE_READY;
    EXPECT_EQ(BatsmanIsAwaitingDelivery(), 0);
    World().iBallPhase = 1;  // finished
    Striker()->iState = BATSMAN_STATE_STANCE;
    EXPECT_EQ(BatsmanIsAwaitingDelivery(), 0);
    // The phase goes back to an unfinished ball before the game state is changed, so that 10 alone
    // is what gives the 0.
    World().iBallPhase = 2;
    World().iGameState = 10;
    EXPECT_EQ(BatsmanIsAwaitingDelivery(), 0);
    // With the state back at 9 everything on the batting side allows the wait, and only the human
    // bowler's own flag is left to decide.
    World().iGameState = 9;
    Game()->apControllerPads[CONTROLLER_BOWLER] = Pad(1);  // a human bowls: his wait decides
    EXPECT_EQ(BatsmanIsAwaitingDelivery(), 0);
    World().bBowlerWaiting = 1;
    EXPECT_EQ(BatsmanIsAwaitingDelivery(), 1);
    Game()->apControllerPads[CONTROLLER_BOWLER] = nullptr;
}

TEST_F(Batsmen, SyncTakesStrikerAndBowler)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* pBat = &pMatch->m_asTeam[0].m_asPlaying[0];
    CRICKETPLAYER* pBowl = &pMatch->m_asTeam[1].m_asPlaying[0];
    uint32_t uBat = pBat->m_uType, uBowl = pBowl->m_uType;
    pBat->m_uType = kPlayerTypeLeftHanded;
    MatchSetBatsman1(pMatch, pBat);
    // The order of the rows matters: 12 leaves bRightArm alone and expects the 1 set by the 7
    // before it. Placed after 2 or 6 it would have to expect 0.
    const struct {
        uint32_t uType;
        int32_t bRightArm;
    } kCases[] = {{9, 1}, {2, 0}, {6, 0}, {0, 1}, {7, 1}, {12, 1}};  // 12 keeps the last value
    for (const auto& c : kCases) {
        pBowl->m_uType = c.uType;
        MatchSetBowler1(pMatch, pBowl);
        World().iStyleClass = 4;
        // Init is never called in this test, so the striker's player and mirror, still stale from
        // SetUp, must be filled in by this call alone.
        BatsmanSyncStrikerAndBowler();
        EXPECT_EQ(Striker()->pPlayer, pBat);
        EXPECT_EQ(Striker()->iMirror, kBatsmanMirror);
        EXPECT_EQ(Game()->sBowler.pPlayer, pBowl);
        EXPECT_EQ(Game()->sBowler.iStyleClass, 4);
        EXPECT_EQ(Game()->sBowler.bRightArm, c.bRightArm) << c.uType;
    }
    // Both types live in the shared match record, so they are restored and the references cleared
    // for the tests that follow.
    pBat->m_uType = uBat;
    pBowl->m_uType = uBowl;
    MatchSetBatsman1(pMatch, nullptr);
    MatchSetBowler1(pMatch, nullptr);
}
