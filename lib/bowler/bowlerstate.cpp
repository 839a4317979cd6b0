// The small accessors of the bowling records in the game record, and the two sides'
// round-the-wicket flags. Kept apart from the type questions so that code which only asks
// about types (stamina, the match set-up) does not link the ball flow.
#include <cstring>

#include "engine/plugin/spline/spline.h"
#include "lib/bowler/bowler.h"
#include "lib/bowler/bowler_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/system/game/game.h"

namespace {

// Round the wicket, per side of the match record (0 home, 1 away): it lasts for an over,
// while S_Bowler is rebuilt for every ball.
int32_t s_abRoundTheWicket[2];

}  // namespace

float BowlingGetGaugeValue(void)
{
    return theGame()->sBowler.fGauge;
}

void BowlingGetGaugeRange(float* pfLow, float* pfHigh)
{
    const S_BowlingAim* psAim = &theGame()->sBowlingAim;
    if (pfLow != nullptr)
        *pfLow = psAim->fGaugeLow;
    if (pfHigh != nullptr)
        *pfHigh = psAim->fGaugeHigh;
}

int BowlerIsWaiting(void)
{
    // The set-up enters state 1 and puts the ball in the run-up together, so the ball is
    // always in the run-up while the bowler waits at his mark: the wait ends with the
    // ball finished, not with the run-up.
    return theGame()->sBowler.iState == 1 && BallGetPhase() != BP_FINISHED;
}

int BowlerTimeCrossed(float fTime)
{
    const S_Bowler* psBowler = &theGame()->sBowler;
    if (psBowler->iState < 2 || psBowler->iState > 6)
        return 0;
    const S_GameEngine* psEngine = theGameEngine();
    const float fFrame = psEngine != nullptr ? psEngine->FrameTime : 0.0f;
    // The clock counts down, so this frame covered (clock, clock + frame time).
    return psBowler->fRunUpClock < fTime && fTime < psBowler->fRunUpClock + fFrame;
}

void BowlingResetRoundTheWicket(void)
{
    s_abRoundTheWicket[0] = 0;
    s_abRoundTheWicket[1] = 0;
    BowlerRoundMemoryReset();
}

int BowlingGetRoundTheWicket(int iSide)
{
    return iSide == 0 || iSide == 1 ? s_abRoundTheWicket[iSide] : 0;
}

void BowlingSetRoundTheWicket(int iSide, int bRound)
{
    if (iSide == 0 || iSide == 1)
        s_abRoundTheWicket[iSide] = bRound ? 1 : 0;
}

void BowlingMarkerShow(void)
{
    theGame()->sBowlingAim.bMarkerVisible = 1;
}

void BowlingMarkerHide(void)
{
    theGame()->sBowlingAim.bMarkerVisible = 0;
}

void BowlerFreeRunUpSpline(void)
{
    S_Game* psGame = theGame();
    if (psGame->pRunUpSpline != nullptr) {
        RpSplineDestroy(psGame->pRunUpSpline);
        psGame->pRunUpSpline = nullptr;
    }
}

void BowlingClearAimHistory(void)
{
    memset(theGame()->sBowlingAim.aiHistory, 0, sizeof(theGame()->sBowlingAim.aiHistory));
    BowlerMemoryReset();
}

int BowlingGetTestMode(void)
{
    return 0;
}

float BowlerGetBounceFactor(void)
{
    // The factor is 1, 1.2 or 0.8 once a delivery has drawn it; before that (a record not
    // yet set up reads 0) the pitch must not swallow the bounce.
    const float fFactor = theGame()->sBowler.fBounceFactor;
    return fFactor > 0.0f ? fFactor : 1.0f;
}

float BowlerGetSeamDeviation(void)
{
    return theGame()->sBowler.fSeamDeviation;
}

void BowlingGetAimPoint(RwV3d* pvOut)
{
    if (pvOut != nullptr)
        *pvOut = theGame()->sBowlingAim.vAimPoint;
}
