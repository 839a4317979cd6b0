// What follows a finished ball: the next ball, the end of the over, of the innings or of
// the match; the starts of overs and innings; declaration, autoplay and the ball's runs.

#include "lib/match/endball/endball.h"

#include <cstddef>
#include <cstdint>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"

#include "lib/bowler/bowler.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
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
// The upper 16 bits hold minutes since midnight: 17 * 60 + 56 = 1076, which is 17:56.
// MatchIsDecidedThisBall compares m_uClock with this directly, so both must keep the same scale.
constexpr uint32_t kLastBallClock = (17u * 60u + 56u) << 16;

bool IsAutoplay(void) { return MatchGetRecord()->m_iPlayMode == 2; }

// A ball flagged both wide and no-ball still adds one run, not two.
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
    // The first over has the fixed direction 1. OverStartNextOver negates it outside practice, so
    // the second over has -1.
    theGame()->iZDir = 1;
    BowlerFatigueEndOfOver();
}

// Autoplay: the camera that shows the stadium scoreboard, the in-game screen whose play
// panels it hides, and its progress box.
const char* const kScoreboardCamera = "Scoreboard";
constexpr int kInGameScreen = 1;
constexpr int kaiAutoplayHiddenWindows[] = {112, 113, 114, 115, 688, 689};
constexpr int kAutoplayHiddenWindowCount = sizeof(kaiAutoplayHiddenWindows) / sizeof(kaiAutoplayHiddenWindows[0]);
const char* const kAutoplayTextHead = "autoplaying\n";
const char* const kAutoplayButton = "no";
constexpr size_t kAutoplayTextBytes = 64;
constexpr int kAutoplayBoxX = 420;
constexpr int kAutoplayBoxY = 380;
constexpr int kAutoplayBoxWidth = 200;
constexpr int kAutoplayBoxHeight = 75;
// BallRunAutoplay lowers its counter before testing it, so this value allows at most 1048575
// passes.
constexpr int kAutoplayMaxBalls = 1 << 20;
// The scoreboard's centre is found among the vertices this close (model units) to the first.
constexpr float kScoreboardCentreRadius = 2.0f;

// The centre of the scoreboard model's face: the mean of the first atomic's vertices near its
// first vertex, through the atomic's frame and then the model's. 0 when there is no model
// or nothing to measure.
int ScoreboardCentre(RwV3d* pvOut)
{
    RpClump* pModel = StadiumScoreboardGetModel();
    if (pModel == NULL)
        return 0;
    RpAtomic* pAtomic = engineGetFirstAtomic(pModel);
    const RpGeometry* pGeometry = pAtomic != NULL ? RpAtomicGetGeometry(pAtomic) : NULL;
    const RpMorphTarget* pMorph = pGeometry != NULL ? RpGeometryGetMorphTarget(pGeometry, 0) : NULL;
    const RwV3d* pvVertices = pMorph != NULL ? RpMorphTargetGetVertices(pMorph) : NULL;
    const int iCount = pGeometry != NULL ? RpGeometryGetNumVertices(pGeometry) : 0;
    if (pvVertices == NULL || iCount <= 0)
        return 0;
    const RwV3d& rFirst = pvVertices[0];
    RwV3d vSum = {0.0f, 0.0f, 0.0f};
    int iNear = 0;
    for (int i = 0; i < iCount; ++i) {
        const RwV3d& rV = pvVertices[i];
        const float fDx = rV.x - rFirst.x;
        const float fDy = rV.y - rFirst.y;
        const float fDz = rV.z - rFirst.z;
        // Squared lengths are compared, so no square root is needed: the limit is 2.0 * 2.0 = 4.0.
        // The first vertex is at distance 0 from itself, so with finite coordinates iNear ends at
        // 1 or more and the divisions below never divide by zero.
        if (fDx * fDx + fDy * fDy + fDz * fDz <= kScoreboardCentreRadius * kScoreboardCentreRadius) {
            vSum.x += rV.x;
            vSum.y += rV.y;
            vSum.z += rV.z;
            ++iNear;
        }
    }
    RwV3d vCentre = {vSum.x / static_cast<float>(iNear), vSum.y / static_cast<float>(iNear),
                     vSum.z / static_cast<float>(iNear)};
    const RwMatrix* pmAtomic = RwFrameGetMatrix(RpAtomicGetFrame(pAtomic));
    if (pmAtomic != NULL)
        RwV3dTransformPoints(&vCentre, &vCentre, 1, pmAtomic);
    const RwMatrix* pmModel = RwFrameGetMatrix(RpClumpGetFrame(pModel));
    if (pmModel != NULL)
        RwV3dTransformPoints(&vCentre, &vCentre, 1, pmModel);
    *pvOut = vCentre;
    return 1;
}

}  // namespace

// m_cInnings counts from 0, and MatchEndOfInnings must already have moved it on. In a match of two
// innings it is 1 after the first (2 < 2 gives 0) and 2 after the second (2 < 3 gives 1). Asked
// while the last innings is still running, this returns 0.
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

    // MatchIsEndOfMatch is more than a test: when the days have run out it marks the record, and
    // that mark makes the later calls below return 1 as well.
    if (!OverIsComplete() && !MatchIsEndOfMatch()) {
        BallSetUpNext();
        return;
    }

    BowlerFatigueRoll();
    // Without a pad on the striker the computer may declare. This only sets a flag, so it has to
    // come before MatchIsEndOfInnings reads that flag below.
    if (theGame()->apControllerPads[CONTROLLER_STRIKER] == NULL)
        MatchCpuDeclare();
    MatchEndOfOver();
    GameAudioEvent(kAudioEndOfOver);
    if (OverIsLimitReached() || MatchIsEndOfInnings() || MatchIsEndOfMatch())
        InningsEnd();
    else if (!IsAutoplay())
        GameStateSet(GS_ENTER_END_OF_OVER);
    // The play mode is read afresh here. If InningsEnd has just finished the match, MatchEndMatch
    // has set the mode to 0 and no further over is started.
    if (IsAutoplay())
        OverStartNextOver();
}

void InningsEnd(void)
{
    BallSetPhase(BP_IDLE);
    // This moves m_cInnings to the next innings, which the test below relies on. When the match is
    // over instead, MatchEndMatch brings the index back to the last innings.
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
    // The flag must go on the current innings before InningsEnd advances m_cInnings. DecidedWinner
    // also reads it to tell a closed last innings from one that ran out of time.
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
    // The new innings' cards, batsmen and bowlers have to be in the record before
    // OverStartNextOver sets up a ball from it.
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
    // Overs alternate direction, 1 then -1 then 1. In practice the direction stays as it is.
    if (!MatchSetupIsPractice())
        psGame->iZDir = -psGame->iZDir;
    MatchStartOver();
    MatchNoteOverStart();
    BowlerFatigueEndOfOver();
    IgShowOverSummaryPanel();
    GameAudioOverStarted();
    BallSetUpNext();
    LogPrintf("OVERSTARTNEXTOVER BEFORE THE TIME CALL\n");
    IgShowGameTime();
}

void BallRunAutoplay(void)
{
    S_Game* psGame = theGame();
    BallSetAutoplayFlag(1);

    S_CameraShot* psScoreboardShot = CameraFind(&psGame->sCameraOptions, kScoreboardCamera);
    if (psScoreboardShot != NULL) {
        RwV3d vCentre;
        // When the centre can't be measured the shot keeps the target it already had, and the
        // camera is still switched to it.
        if (ScoreboardCentre(&vCentre)) {
            psScoreboardShot->target[0] = vCentre.x;
            psScoreboardShot->target[1] = vCentre.y;
            psScoreboardShot->target[2] = vCentre.z;
        }
        CameraSet(&psGame->sCameraOptions, kScoreboardCamera);
        // Applies the chosen shot at once instead of leaving it to the next frame's CameraStep.
        CameraDirectorUpdate(psGame->pCameraDirector);
    }

    // The play panels of the in-game screen would only flicker while balls are simulated.
    FeWindow* apHidden[kAutoplayHiddenWindowCount] = {};
    FeRoot* psRoot = FeGetRoot();
    // On another screen nothing is looked up, so apHidden stays all NULL and the closing loop
    // shows no window.
    if (psRoot->mpCurrentScreen != NULL && psRoot->mpCurrentScreen == FeFindScreen(psRoot->mpScreenList, kInGameScreen)) {
        for (int i = 0; i < kAutoplayHiddenWindowCount; ++i) {
            apHidden[i] = IgFindWindow(psRoot->mpCurrentScreen, kaiAutoplayHiddenWindows[i]);
            IgWindowHide(apHidden[i]);
        }
    }

    // Bounded: each pass is one simulated ball, and a match has a bounded number of balls.
    int iGuard = kAutoplayMaxBalls;
    // The record is asked again on each pass because BallProcessEnd can reach MatchEndMatch, which
    // clears the play mode and sets m_ucFinished. Either change ends the loop.
    while (MatchGetRecord()->m_iPlayMode == 2 && MatchGetRecord()->m_ucFinished == 0 && --iGuard > 0) {
        char szText[kAutoplayTextBytes];
        AutoplayText(szText, sizeof(szText), OverGetBallNumber());
        FeMessageBoxAt(szText, kAutoplayButton, NULL, NULL, kAutoplayBoxX, kAutoplayBoxY, kAutoplayBoxWidth,
                       kAutoplayBoxHeight);
        BallSetPhase(BP_DEAD);
        // The bookkeeping comes before the end-of-ball step, the same order BallDeclareInnings
        // uses before InningsEnd.
        BallEndBookkeeping();
        StadiumScoreboardUpdate();
        BallProcessEnd();
        IgOverlayItemsAllOff();
    }

    for (FeWindow* psWindow : apHidden) {
        if (psWindow != NULL)
            IgWindowShow(psWindow);
    }
}

void AutoplayText(char* pszOut, size_t uSize, int iBallNumber)
{
    if (pszOut == NULL || uSize == 0)
        return;
    size_t uLength = 0;
    // The "+ 1" keeps the last byte for the terminator. With 64 bytes the 12 characters of the
    // heading leave room for at most 51 dots; with a size of 1 the result is an empty string.
    for (const char* p = kAutoplayTextHead; *p != '\0' && uLength + 1 < uSize; ++p)
        pszOut[uLength++] = *p;
    for (int i = 0; i < iBallNumber && uLength + 1 < uSize; ++i)
        pszOut[uLength++] = '.';
    pszOut[uLength] = '\0';
}

// ---------------------------------------------------------------------------------------
// Runs of the ball

int MatchGetBallRuns(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const int iExtra = BallExtra(pMatch);
    // For a six the runs counted between the wickets are ignored: a six off a no-ball gives 7.
    if (pMatch->m_ucBoundary == 6)
        return 6 + iExtra;
    // Runs between the wickets are added to a four only when the fielding reset flag is set: a
    // four off a no-ball with the flag set and a score of 2 gives 4 + 1 + 2 = 7.
    if (pMatch->m_ucBoundary == 4)
        return 4 + iExtra + (FieldingGetResetFlag() ? RbwGetScore() : 0);
    // A run out takes its runs from the record's m_ucRunsRun, every other ball from the live
    // running score.
    if (pMatch->m_ucDismissal != OUT_RUNOUT)
        return iExtra + RbwGetScore();
    return iExtra + pMatch->m_ucRunsRun;
}

// The extra is taken off again, so a six off a no-ball gives 7 - 1 = 6. Without a bat touch the
// batsman gets nothing, whatever was run.
int MatchGetBallBatRuns(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    if (!pMatch->m_ucBatTouched)
        return 0;
    return MatchGetBallRuns() - BallExtra(pMatch);
}

// Like MatchGetBallBatRuns, but from the total stored in the record, so it does not depend on the
// live running and fielding state. The stored total must include the extra.
int MatchGetCreditedBatRuns(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    if (!pMatch->m_ucBatTouched)
        return 0;
    return pMatch->m_usBallRuns - BallExtra(pMatch);
}

// Sums the innings of the side now batting. A negative iInnings means all of them; an innings in
// which the other side batted gives 0, and negative entries are skipped.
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
        // Innings batted by another team are skipped before the lineup is searched, so the id is
        // looked up only on the given team's cards.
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

// Asks whether the ball in play settles the match, before its runs are in m_asRuns; called later
// it would count them twice. Only the last innings can answer 1. With 150 against 152, a four
// makes 154 and decides it, while two runs only draw level.
int MatchIsDecidedThisBall(CRICKETMATCH* pMatch)
{
    if (pMatch->m_cInnings + 1 < pMatch->m_ucInningsCount)
        return 0;
    if (FindBatterOfType(BATTER_WAITING) == NULL && pMatch->m_ucDismissal != 0)
        return 1;
    if (MatchGetTeamRuns(-1) + MatchGetBallRuns() > MatchGetOpponentRuns())
        return 1;
    // m_asOvers holds completed overs, so the current one is added: with a limit of 20, 19 + 1
    // reaches it, and the over's last legal ball settles the match.
    if (pMatch->m_sOversLimit != -1)
        return pMatch->m_asOvers[pMatch->m_cInnings] + 1 >= pMatch->m_sOversLimit && OverIsLastLegalBall() ? 1 : 0;
    // Without an over limit, the last legal ball of an over bowled after 17:56 on the final day
    // ends it. m_cDay counts from 0, hence the + 1.
    return pMatch->m_uClock > kLastBallClock && pMatch->m_cDay + 1 >= pMatch->m_ucDays && OverIsLastLegalBall() ? 1 : 0;
}
