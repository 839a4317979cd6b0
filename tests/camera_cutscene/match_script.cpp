// The scripted match services of the cut-scene tests.
#include "tests/camera_cutscene/match_script.h"

#include <cstring>

#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"

namespace cutscene_test {

// The one script that the service functions below read at each call, so a test can change an
// answer between two frames.
S_MatchScript& Script()
{
    static S_MatchScript s_sScript;
    return s_sScript;
}

void ScriptMatchReset()
{
    // Assigning a fresh script restores the defaults and also drops the replay callback and
    // end-of-over message left by an earlier test.
    Script() = S_MatchScript();
    CRICKETMATCH* pMatch = MatchGetRecord();
    // The record is zeroed before anything is set in it; clearing it later would wipe the card,
    // ids and references made below.
    memset(pMatch, 0, sizeof(*pMatch));
    MatchSetBattingCard(pMatch, 0);
    // Ids run from 1, so a filled row differs from a zeroed one. Only the rows of innings 0 are
    // filled.
    for (int k = 0; k < kLineupSize; ++k)
        pMatch->m_asBatting[0][k].m_usId = static_cast<uint16_t>(k + 1);
    ScorecardSetStatus(&pMatch->m_asBatting[0][0], BATTER_STRIKER);
    ScorecardSetStatus(&pMatch->m_asBatting[0][1], BATTER_NONSTRIKER);
    // The two references point at rows 0 and 1, the same rows marked striker and non-striker
    // above; keep the pairs in step.
    pMatch->m_pBatsman1 = MatchRefMake(pMatch, &pMatch->m_asBatting[0][0]);
    pMatch->m_pBatsman2 = MatchRefMake(pMatch, &pMatch->m_asBatting[0][1]);
    // The sides get different, non-zero numbers, so a mix-up of batting and bowling team shows.
    pMatch->m_iBattingTeam = 3;
    pMatch->m_iBowlingTeam = 4;
}

}  // namespace cutscene_test

using cutscene_test::Script;

int MatchIsDecidedThisBall(CRICKETMATCH*) { return Script().bDecided; }
int FieldingNeedThirdUmpire(void) { return Script().bThirdUmpire; }
int UmpireStartDismissalReplay(void)
{
    // The call is noted whatever the answer, so a test can count attempts that start no replay.
    PendingNoteCall("UmpireStartDismissalReplay");
    return Script().bReplayStarts;
}
float UmpireGetReplaySide(void) { return Script().fReplaySide; }
// Nothing plays here: the callback is only kept, and a test calls it through the script to act out
// the end of the replay.
void ReplaySetEndCallback(ReplayEndCallback pfn) { Script().pfnReplayEnd = pfn; }
// The same runs are given for whichever batsman is asked about.
int MatchGetBatsmanRuns(int, int, int) { return Script().iBatsmanRuns; }
int MatchCheckCloseOfPlay(void) { return Script().bCloseOfPlay; }
int MatchCheckTea(void) { return Script().bTea; }
int MatchCheckLunch(void) { return Script().bLunch; }
int BowlerIsPace(void) { return Script().bPace; }
int BowlerIsRightArm(void) { return Script().bRightArm; }
int MatchSetupGetStadium(void) { return Script().iStadium; }
int TournamentGetCurrentMatchWinner(void) { return Script().iWinner; }
int RunsForOutBatsman(void) { return Script().iOutRuns; }
// A null text is stored as an empty string, because std::string can't be assigned a null pointer.
// The text is copied, so the caller's buffer may change afterwards.
void IgSetEndOfOverMessage(const char* pszText) { Script().sEndOfOverMessage = pszText != nullptr ? pszText : ""; }

void BallProcessEnd(void) { PendingNoteCall("BallProcessEnd"); }
// The decision panel and the pitch strip have tests of their own (overlay); here only their
// calls count.
void IgDecisionPanelShow(void) { PendingNoteCall("IgDecisionPanelShow"); }
void IgDecisionPanelSelectFirst(void) { PendingNoteCall("IgDecisionPanelSelectFirst"); }
void IgDecisionPanelSelectSecond(void) { PendingNoteCall("IgDecisionPanelSelectSecond"); }
void IgDecisionPanelHide(void) { PendingNoteCall("IgDecisionPanelHide"); }
// The argument is noted with the call, so showing can be told from hiding.
void IgSetPitchStripVisible(int iVisible) { PendingNoteCall("IgSetPitchStripVisible", iVisible); }
int BallStartDelivery(void)
{
    PendingNoteCall("BallStartDelivery");
    return 0;
}
int BallStartOverDelivery(void)
{
    PendingNoteCall("BallStartOverDelivery");
    return 0;
}
void BallSetUpNext(void) { PendingNoteCall("BallSetUpNext"); }
void StadiumScoreboardUpdate(void) { PendingNoteCall("StadiumScoreboardUpdate"); }
void PlayerSyncModelToData(CRICKETPLAYER* pPlayer, int iGoid)
{
    // Player and slot are packed into one number: id 2 on slot 13 gives 213. A null player gives
    // -1. The packing stays unique while slots are below 100.
    PendingNoteCall("PlayerSyncModelToData", pPlayer != nullptr ? pPlayer->m_usId * 100 + iGoid : -1);
}
// Only the slot is noted, not whose number it was given.
void SetPlayerShirtNumber(S_GameEngine*, int iGoid, const CRICKETPLAYER*) { PendingNoteCall("SetPlayerShirtNumber", iGoid); }
void BatsmanMeasureReach(void) { PendingNoteCall("BatsmanMeasureReach"); }
int StartCrowdCheering(S_GameEngine*)
{
    PendingNoteCall("StartCrowdCheering");
    return 0;
}
int StopCrowdCheering(S_GameEngine*)
{
    PendingNoteCall("StopCrowdCheering");
    return 0;
}
void RainStart(S_GameEngine*) { PendingNoteCall("RainStart"); }
void RainStop(void) { PendingNoteCall("RainStop"); }
void RainFinish(S_GameEngine*) { PendingNoteCall("RainFinish"); }
void CoversLoad(S_GameEngine*) { PendingNoteCall("CoversLoad"); }
void CoversUnload(void) { PendingNoteCall("CoversUnload"); }
void MatchEndRain(void) { PendingNoteCall("MatchEndRain"); }
