// Entering a match: a fresh match (opening scene, or straight into play in the nets, and
// the difficulty of computer-only competition matches) and a match resumed from a save at
// the end of an over or of an innings, with its players in play rebuilt.
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "tests/system_gamestart/gamestart_fixture.h"

namespace {

constexpr uint32_t kHomeTeam = 5;
constexpr uint32_t kAwayTeam = 9;

// A two-team match whose innings 1 is batted by the away side: its batting row holds ids
// 201..211 with 204 on strike and 206 at the other end, its bowling row ids 101..111 with
// 103 bowling and 105 at the other end; the home side's bowling options are 101..106.
void MakeSavedMatch(CRICKETMATCH* pMatch, uint32_t uResumePoint, int iInnings)
{
    pMatch->m_asTeam[0].m_iTeamId = kHomeTeam;
    pMatch->m_asTeam[1].m_iTeamId = kAwayTeam;
    pMatch->m_iFirstBattingTeam = kHomeTeam;
    for (int k = 0; k < kLineupBowlers; ++k)
        pMatch->m_asTeam[0].m_asBowlerIds[k] = (int16_t)(101 + k);
    for (int k = 0; k < kLineupSize; ++k) {
        pMatch->m_asBowling[1][k].m_usId = (uint16_t)(101 + k);
        pMatch->m_asBatting[1][k].m_usId = (uint16_t)(201 + k);
        pMatch->m_asBatting[0][k].m_usId = (uint16_t)(301 + k);
    }
    ScorecardSetRole(&pMatch->m_asBowling[1][2], FIELDROLE_BOWLING);
    ScorecardSetRole(&pMatch->m_asBowling[1][4], FIELDROLE_OTHER_END);
    ScorecardSetStatus(&pMatch->m_asBatting[1][3], BATTER_STRIKER);
    ScorecardSetStatus(&pMatch->m_asBatting[1][5], BATTER_NONSTRIKER);
    pMatch->m_iResumed = 1;
    pMatch->m_iResumePoint = uResumePoint;
    pMatch->m_cInnings = (int8_t)iInnings;
    pMatch->m_iSavedDirection = -1;
}

int IdOf(const CRICKETPLAYER* pPlayer)
{
    return pPlayer != nullptr ? pPlayer->m_usId : -1;
}

class MatchEntryTest : public GameChainTest {
protected:
    void TearDown() override
    {
        MatchSetupUnassignController(0);
        GameChainTest::TearDown();
    }
};

}  // namespace

TEST_F(MatchEntryTest, AFreshMatchStartsWithTheOpeningScene)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_ucFinished = 1;
    GameInitOneTime();
    EXPECT_EQ(GameStateGet(), GS_START_OF_MATCH);
    EXPECT_EQ(pMatch->m_ucFinished, 0);
    EXPECT_TRUE(CalledInOrder({"OverStartFirstOver", "SetPlayerShirtNumbers", "FeLoadingProgressEnd",
                               "GameAudioEvent", "IgSetOverlayState", "CutScenePlay"}));
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 30), 1);
    EXPECT_EQ(PendingCallCount("IgSetOverlayState", 8), 1);
    EXPECT_EQ(PendingCallCount("CutScenePlay", 17), 1);
    EXPECT_EQ(BallGetPhase(), BP_FINISHED);
    EXPECT_EQ(PendingCallCount("OverSetUp"), 0);  // that is the resumed match's way in
    EXPECT_EQ(PendingCallCount("SyncTeamUniforms"), 0);
}

TEST_F(MatchEntryTest, AFreshMatchInTheNetsGoesStraightIntoPlay)
{
    MatchSetupSetTournament(TOURNAMENT_TYPE_PRACTICE, 0, 0);
    GameInitOneTime();
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_EQ(PendingCallCount("IgSetOverlayState", 2), 1);
    EXPECT_EQ(PendingCallCount("CutScenePlay"), 0);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 30), 1);
}

TEST_F(MatchEntryTest, OnlyComputerOnlyCompetitionMatchesArePlayedHard)
{
    struct {
        uint32_t eCompetition;
        bool bHumanController;
        uint32_t uDifficultyAfter;
    } asCases[] = {
        {1, false, 2},  // a competition fixture the computer plays alone
        {14, false, 2},
        {1, true, 0},   // a human plays: the set-up's difficulty stays
        {TOURNAMENT_TYPE_EXHIBITION, false, 0},
        {TOURNAMENT_TYPE_PRACTICE, false, 0},
    };
    for (const auto& sCase : asCases) {
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        FeGetRoot()->msTournament.eType = sCase.eCompetition;
        MatchSetupUnassignController(0);
        theGame()->apControllerPads[CONTROLLER_STRIKER] = nullptr;
        if (sCase.bHumanController) {
            MatchSetupAssignController(0, 0);
            theGame()->apControllerPads[CONTROLLER_STRIKER] = FakePad();
        }
        GameInitOneTime();
        EXPECT_EQ(MatchGetRecord()->m_iDifficulty, sCase.uDifficultyAfter)
            << "competition " << sCase.eCompetition << (sCase.bHumanController ? " with" : " without")
            << " a human";
    }
    theGame()->apControllerPads[CONTROLLER_STRIKER] = nullptr;
}

TEST_F(MatchEntryTest, AMatchSavedAtTheEndOfAnOverResumesThere)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    MakeSavedMatch(pMatch, 1, 1);
    theGame()->apControllerPads[CONTROLLER_BOWLER] = FakePad();

    GameInitOneTime();

    EXPECT_EQ(GameStateGet(), GS_ENTER_END_OF_OVER);
    EXPECT_EQ(IdOf(MatchGetBattingCard(pMatch)), 201);
    EXPECT_EQ(IdOf(MatchGetBowlingCard(pMatch)), 101);
    for (int k = 0; k < kLineupBowlers; ++k)
        EXPECT_EQ(IdOf(MatchGetBowlerOption(pMatch, k)), 101 + k);
    EXPECT_EQ(IdOf(MatchGetBowler1(pMatch)), 103);
    EXPECT_EQ(IdOf(MatchGetBowler2(pMatch)), 105);
    EXPECT_EQ(IdOf(MatchGetBatsman1(pMatch)), 204);
    EXPECT_EQ(IdOf(MatchGetBatsman2(pMatch)), 206);
    // The computer bats (no striker's pad) and a human bowls.
    EXPECT_EQ(theGame()->abSideCpu[SIDE_BATTING], 1);
    EXPECT_EQ(theGame()->abSideCpu[SIDE_BOWLING], 0);
    EXPECT_EQ(theGame()->iZDir, -1);
    EXPECT_EQ(pMatch->m_iResumePoint, 0u);
    EXPECT_EQ(pMatch->m_iResumed, 0u);

    EXPECT_TRUE(CalledInOrder({"FeLoadingProgressEnd", "SyncTeamUniforms", "OverSetUp", "GameAudioEvent",
                               "FieldingInit"}));
    EXPECT_EQ(PendingCallCount("SyncTeamUniforms", 0), 1);  // the away side bats innings 1
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 30), 1);
    EXPECT_EQ(PendingCallCount("OverStartFirstOver"), 0);
    EXPECT_EQ(PendingCallCount("CutScenePlay"), 0);

    std::vector<std::string> asLines = m_log.Take();
    EXPECT_TRUE(AnyLineHas(asLines, "GameInitOneTime 333"));
    for (int k = 0; k < kLineupBowlers; ++k)
        EXPECT_TRUE(AnyLineHas(asLines, "looking for " + std::to_string(101 + k) + " " + std::to_string(k)));
    theGame()->apControllerPads[CONTROLLER_BOWLER] = nullptr;
}

TEST_F(MatchEntryTest, AMatchSavedAtTheEndOfAnInningsResumesThere)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    MakeSavedMatch(pMatch, 2, 2);  // innings 1 has just ended

    GameInitOneTime();

    EXPECT_EQ(GameStateGet(), GS_ENTER_END_OF_INNINGS);
    EXPECT_EQ(IdOf(MatchGetBowlingCard(pMatch)), 101);
    for (int k = 0; k < kLineupBowlers; ++k)
        EXPECT_EQ(IdOf(MatchGetBowlerOption(pMatch, k)), 101 + k);
    EXPECT_EQ(IdOf(MatchGetBowler1(pMatch)), 103);
    EXPECT_EQ(IdOf(MatchGetBowler2(pMatch)), 105);
    // The next innings' start picks the openers; until then the first innings' first two.
    EXPECT_EQ(MatchGetBatsman1(pMatch), &pMatch->m_asBatting[0][0]);
    EXPECT_EQ(MatchGetBatsman2(pMatch), &pMatch->m_asBatting[0][1]);
    EXPECT_EQ(theGame()->abSideCpu[SIDE_BATTING], 1);
    EXPECT_EQ(theGame()->abSideCpu[SIDE_BOWLING], 1);
    EXPECT_EQ(pMatch->m_iResumed, 0u);
    EXPECT_TRUE(AnyLineHas(m_log.Take(), "GameInitOneTime 381"));
}

TEST_F(MatchEntryTest, AnEndOfInningsSaveOfTheFirstInningsFindsNoPlayersButStillResumes)
{
    // A damaged save: no innings has ended before innings 0.
    CRICKETMATCH* pMatch = MatchGetRecord();
    MakeSavedMatch(pMatch, 2, 0);
    GameInitOneTime();
    EXPECT_EQ(GameStateGet(), GS_ENTER_END_OF_INNINGS);
    EXPECT_EQ(MatchGetBowlingCard(pMatch), nullptr);
    EXPECT_EQ(MatchGetBowler1(pMatch), nullptr);
    for (int k = 0; k < kLineupBowlers; ++k)
        EXPECT_EQ(MatchGetBowlerOption(pMatch, k), nullptr);
}
