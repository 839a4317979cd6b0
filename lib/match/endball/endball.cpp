// What follows a finished ball: the next ball, the end of the over, of the innings or of
// the match; the starts of overs and innings; declaration, autoplay and the ball's runs.

#include "lib/match/endball/endball.h"

#include <cstdint>

#include "lib/bowler/bowler.h"
#include "lib/camera/camera.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball_local.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/batsman/batsman.h"

namespace {

constexpr int kAudioEndOfOver = 150;
constexpr uint32_t kLastBallClock = (17u * 60u + 56u) << 16;

bool IsAutoplay(void) { return MatchGetRecord()->m_iPlayMode == 2; }

int BallExtra(const CRICKETMATCH* pMatch) { return pMatch->m_ucWide || pMatch->m_ucNoBall ? 1 : 0; }

void ClearPreviousIds(CRICKETMATCH* pMatch)
{
    pMatch->m_sLastStriker = 0;
    pMatch->m_sPrevStriker = 0;
    pMatch->m_sLastBowlerId = 0;
    pMatch->m_sPrevBowlerId = 0;
}

void ClearStreaks(void)
{
    BallClearDismissalStreak();
    BallClearBoundaryStreak();
}

// The over start shared by the match's first over.
void FirstOverStart(void)
{
    MatchStartOver();
    MatchNoteOverStart();
    OverClearRuns();
    ClearStreaks();
    theGame()->iZDir = 1;
    BowlerFatigueEndOfOver();
}

}  // namespace

int MatchIsAllInningsPlayed(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return pMatch->m_ucInningsCount < pMatch->m_cInnings + 1 ? 1 : 0;
}

void BallProcessEnd(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    MatchEndOfBall(pMatch);
    if (BallIsHatTrick())
        BallClearDismissalStreak();
    if (BallIsBoundaryStreak())
        BallClearBoundaryStreak();

    if (!OverIsComplete() && !MatchIsEndOfMatch()) {
        BallSetUpNext();
        return;
    }

    BowlerFatigueRoll();
    if (theGame()->apControllerPads[CONTROLLER_STRIKER] == NULL)
        MatchCpuDeclare();
    MatchEndOfOver();
    GameAudioEvent(kAudioEndOfOver);
    if (OverIsLimitReached() || MatchIsEndOfInnings() || MatchIsEndOfMatch())
        InningsEnd();
    else if (!IsAutoplay())
        GameStateSet(GS_ENTER_END_OF_OVER);
    if (IsAutoplay())
        OverStartNextOver();
}

void InningsEnd(void)
{
    BallSetPhase(BP_IDLE);
    MatchEndOfInnings();
    if (MatchIsAllInningsPlayed() || MatchIsEndOfMatch()) {
        MatchEndMatch();
        CutSceneEndOfMatch();
    } else {
        GameStateSet(GS_ENTER_END_OF_INNINGS);
    }
}

void BallDeclareInnings(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    const int i = pMatch->m_cInnings;
    if (i >= 0 && i < kMatchInnings)
        pMatch->m_aucDeclared[i] = 1;
    BallEndBookkeeping();
    InningsEnd();
}

void OverStartFirstOver(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    MatchStartInnings();
    StadiumScoreboardClear();
    ClearPreviousIds(pMatch);
    FirstOverStart();
    OverSetUpFirst();
}

void OverStartNextInnings(void)
{
    ClearPreviousIds(MatchGetRecord());
    BowlingResetRoundTheWicket();
    MatchStartInnings();
    StadiumScoreboardClear();
    OverStartNextOver();
}

void OverStartNextOver(void)
{
    S_Game* psGame = theGame();
    OverClearRuns();
    ClearStreaks();
    ReplayClear(theGameEngine());
    ReplaySetRecordPhase(psGame, 0);
    if (!MatchSetupIsPractice())
        psGame->iZDir = -psGame->iZDir;
    MatchStartOver();
    MatchNoteOverStart();
    BowlerFatigueEndOfOver();
    IgShowOverSummaryPanel();
    CommentaryOverReset();
    BallSetUpNext();
    LogPrintf("OVERSTARTNEXTOVER BEFORE THE TIME CALL\n");
    IgShowGameTime();
}

void BallRunAutoplay(void)
{
    BallSetAutoplayFlag(1);
    // Bounded: each pass is one simulated ball, and a match has a bounded number of balls.
    int iGuard = 1 << 20;
    while (MatchGetRecord()->m_iPlayMode == 2 && MatchGetRecord()->m_ucFinished == 0 && --iGuard > 0) {
        BallSetPhase(BP_DEAD);
        BallEndBookkeeping();
        StadiumScoreboardUpdate();
        BallProcessEnd();
        IgOverlayItemsAllOff();
    }
}

// ---------------------------------------------------------------------------------------
// Runs of the ball

int MatchGetBallRuns(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iExtra = BallExtra(pMatch);
    if (pMatch->m_ucBoundary == 6)
        return 6 + iExtra;
    if (pMatch->m_ucBoundary == 4)
        return 4 + iExtra + (FieldingGetResetFlag() ? RbwGetScore() : 0);
    if (pMatch->m_ucDismissal != OUT_RUNOUT)
        return iExtra + RbwGetScore();
    return iExtra + pMatch->m_ucRunsRun;
}

int MatchGetBallBatRuns(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    if (!pMatch->m_ucBatTouched)
        return 0;
    return MatchGetBallRuns() - BallExtra(pMatch);
}

int MatchGetCreditedBatRuns(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    if (!pMatch->m_ucBatTouched)
        return 0;
    return pMatch->m_usBallRuns - BallExtra(pMatch);
}

int MatchGetTeamRuns(int iInnings)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    int iSum = 0;
    for (int i = 0; i < kMatchInnings && i < pMatch->m_ucInningsCount; ++i) {
        if (iInnings >= 0 && i != iInnings)
            continue;
        if (MatchGetBattingTeam(pMatch, i) == pMatch->m_iBattingTeam && pMatch->m_asRuns[i] > 0)
            iSum += pMatch->m_asRuns[i];
    }
    return iSum;
}

int MatchGetOpponentRuns(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    int iSum = 0;
    for (int i = 0; i < kMatchInnings && i < pMatch->m_ucInningsCount; ++i) {
        if (MatchGetBattingTeam(pMatch, i) == pMatch->m_iBowlingTeam && pMatch->m_asRuns[i] > 0)
            iSum += pMatch->m_asRuns[i];
    }
    return iSum;
}

int MatchGetBatsmanRuns(int iPlayerId, int iTeamId, int iInnings)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    int iSum = 0;
    for (int i = 0; i < kMatchInnings && i < pMatch->m_ucInningsCount; ++i) {
        if ((iInnings >= 0 && i != iInnings) || MatchGetBattingTeam(pMatch, i) != static_cast<uint32_t>(iTeamId))
            continue;
        for (int k = 0; k < kLineupSize; ++k) {
            const CRICKETPLAYER* pEntry = &pMatch->m_asBatting[i][k];
            if (pEntry->m_usId == iPlayerId)
                iSum += static_cast<int>(PlayerFieldGet(pEntry, matchfield::kRuns));
        }
    }
    return iSum;
}

int MatchIsDecidedThisBall(CRICKETMATCH* pMatch)
{
    if (pMatch->m_cInnings + 1 < pMatch->m_ucInningsCount)
        return 0;
    if (FindBatterOfType(BATTER_WAITING) == NULL && pMatch->m_ucDismissal != 0)
        return 1;
    if (MatchGetTeamRuns(-1) + MatchGetBallRuns() > MatchGetOpponentRuns())
        return 1;
    if (pMatch->m_sOversLimit != -1)
        return pMatch->m_asOvers[pMatch->m_cInnings] + 1 >= pMatch->m_sOversLimit && OverIsLastLegalBall() ? 1 : 0;
    return pMatch->m_uClock > kLastBallClock && pMatch->m_cDay + 1 >= pMatch->m_ucDays && OverIsLastLegalBall() ? 1 : 0;
}
