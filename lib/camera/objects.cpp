// What the camera director's game-object ids name: positions (players and the ball through
// the smoothing histories), facings and follow positions, with the rule that a ball held by
// a player is watched through the player.
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/camera/camera_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/wicket/wicket.h"

namespace {

int GoidKind(int32_t iGoid) { return (iGoid >> 16) & 0xff; }
int GoidSlot(int32_t iGoid) { return iGoid & 0xff; }

bool IsStumps(int32_t iGoid) { return iGoid == GOID_STUMPS_BATTING_END || iGoid == GOID_STUMPS_BOWLER_END; }

// A player id whose slot has a player record in the scene.
bool IsPlayer(int32_t iGoid) { return !IsStumps(iGoid) && GoidKind(iGoid) == GOID_KIND_PLAYER && GoidSlot(iGoid) < kEnginePlayerSlots; }

bool IsBall(int32_t iGoid) { return !IsStumps(iGoid) && GoidKind(iGoid) == GOID_KIND_BALL; }

// The ball record keeps one carried state with the holder's slot: before the release the
// bowler's ball is "in the bowler's hand", a carried ball at any other time is "held".
bool BallCarried(const S_GameEngine* psEngine, int* piSlot)
{
    const S_Ball& sBall = psEngine->Ball;
    if (sBall.uFlags != BALL_FLAG_IN_HAND || sBall.iHolder < 0 || sBall.iHolder >= kEnginePlayerSlots)
        return false;
    *piSlot = sBall.iHolder;
    return true;
}

bool BallInBowlersHand(const S_GameEngine* psEngine)
{
    int iSlot;
    const int iPhase = BallGetPhase();
    return BallCarried(psEngine, &iSlot) && iSlot == SLOT_BOWLER && (iPhase == BP_IDLE || iPhase == BP_RUNUP);
}

// The holder rule: a ball held by a player stands for the player.
int32_t ApplyHolderRule(S_GameEngine* psEngine, int32_t iGoid)
{
    int iSlot;
    if (IsBall(iGoid) && BallCarried(psEngine, &iSlot) && !BallInBowlersHand(psEngine))
        return iSlot;
    return iGoid;
}

void WicketPosition(int32_t iGoid, RwV3d* pvOut)
{
    if (iGoid == GOID_STUMPS_BATTING_END)
        WicketGetBattingEndPos(pvOut);
    else
        WicketGetBowlerEndPos(pvOut);
}

RwV3d BallRightRow(S_GameEngine* psEngine)
{
    RwFrame* pFrame = psEngine->BallModel != NULL ? RpClumpGetFrame(psEngine->BallModel) : NULL;
    return pFrame != NULL ? RwFrameGetMatrix(pFrame)->right : RwV3d{1.0f, 0.0f, 0.0f};
}

void AddTargetOffset(RwV3d* pvOut, S_CameraDirector* psDirector)
{
    const S_CameraDirectorEntry* psEntry = CameraDirectorShown(psDirector);
    if (psEntry == NULL)
        return;
    pvOut->x += psEntry->vTargetOffset.x;
    pvOut->y += psEntry->vTargetOffset.y;
    pvOut->z += psEntry->vTargetOffset.z;
}

int Nothing(RwV3d* pvOut)
{
    *pvOut = {0.0f, 0.0f, 0.0f};
    return -1;
}

}  // namespace

RwV3d CameraGetBallPosition(S_GameEngine* psEngine)
{
    RwV3d vBall = {0.0f, 0.0f, 0.0f};
    if (psEngine == NULL)
        return vBall;
    RwFrame* pFrame = psEngine->BallModel != NULL ? RpClumpGetFrame(psEngine->BallModel) : NULL;
    if (pFrame != NULL) {
        vBall = RwFrameGetMatrix(pFrame)->pos;
    } else {
        // Without a model the ball is where its record puts it, as the model would be drawn.
        vBall = {psEngine->Ball.vPos.x * kCameraUnitsPerMetre, psEngine->Ball.vPos.y * kCameraUnitsPerMetre,
                 psEngine->Ball.vPos.z * kCameraUnitsPerMetre};
    }
    if (vBall.y < 0.0f)
        vBall.y = 0.0f;
    return vBall;
}

int CameraGetObjectPosition(RwV3d* pvOut, S_GameEngine* psEngine, int32_t iGoid, int bHolderRule)
{
    if (pvOut == NULL)
        return -1;
    if (psEngine == NULL)
        return Nothing(pvOut);
    if (bHolderRule)
        iGoid = ApplyHolderRule(psEngine, iGoid);
    if (IsStumps(iGoid)) {
        WicketPosition(iGoid, pvOut);
        return 0;
    }
    if (IsPlayer(iGoid)) {
        CameraSmoothGetPlayerPosition(pvOut, psEngine, GoidSlot(iGoid));
        return 0;
    }
    if (IsBall(iGoid)) {
        CameraSmoothGetBallPosition(pvOut, psEngine);
        return 0;
    }
    return Nothing(pvOut);
}

int CameraGetTargetPosition(RwV3d* pvOut, S_CameraDirector* psDirector, S_GameEngine* psEngine, int32_t iGoid)
{
    const int iResult = CameraGetObjectPosition(pvOut, psEngine, iGoid, !ReplayIsPlaying());
    if (pvOut != NULL)
        AddTargetOffset(pvOut, psDirector);
    return iResult;
}

int CameraGetBallTargetPosition(RwV3d* pvOut, int32_t iGoid, S_CameraDirector* psDirector, S_GameEngine* psEngine)
{
    if (pvOut == NULL)
        return -1;
    if (psEngine == NULL || !IsBall(iGoid))
        return CameraGetTargetPosition(pvOut, psDirector, psEngine, iGoid);
    int iSlot;
    if (BallCarried(psEngine, &iSlot))
        CameraSmoothGetPlayerPosition(pvOut, psEngine, iSlot);
    else
        CameraSmoothGetBallPosition(pvOut, psEngine);
    AddTargetOffset(pvOut, psDirector);
    return 0;
}

int CameraGetObjectFacing(RwV3d* pvOut, S_GameEngine* psEngine, int32_t iGoid)
{
    if (pvOut == NULL)
        return -1;
    if (IsStumps(iGoid)) {
        RwV3d vWicket;
        WicketPosition(iGoid, &vWicket);
        *pvOut = {0.0f, 0.0f, vWicket.z > 0.0f ? -1.0f : 1.0f};
        return 0;
    }
    if (psEngine != NULL && IsPlayer(iGoid)) {
        engineGetPlayerRootDirection(pvOut, psEngine, GoidSlot(iGoid));
        return 0;
    }
    if (psEngine != NULL && IsBall(iGoid)) {
        *pvOut = BallRightRow(psEngine);
        return 0;
    }
    *pvOut = {0.0f, 0.0f, 1.0f};
    return -1;
}

int CameraGetFollowPosition(RwV3d* pvOut, const RwV3d* pvFacing, S_GameEngine* psEngine, int32_t iGoid,
                            float fHeight, float fForward, float fSide)
{
    if (pvOut == NULL)
        return -1;
    if (psEngine == NULL)
        return Nothing(pvOut);
    if (!ReplayIsPlaying())
        iGoid = ApplyHolderRule(psEngine, iGoid);
    RwV3d vBase, vFacing;
    if (IsPlayer(iGoid) || IsBall(iGoid) || IsStumps(iGoid)) {
        CameraGetObjectPosition(&vBase, psEngine, iGoid, 0);
        CameraGetObjectFacing(&vFacing, psEngine, iGoid);
    } else {
        return Nothing(pvOut);
    }
    const RwV3d d = pvFacing != NULL ? *pvFacing : vFacing;
    // Forward runs along the facing laid on the ground, side along it turned a quarter.
    *pvOut = {vBase.x + d.x * fForward - d.z * fSide, vBase.y + fHeight, vBase.z + d.z * fForward + d.x * fSide};
    return 0;
}

int CameraIsManualFieldingSide(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return (pMatch->m_aiManualFielding[0] != 0 && MatchIsHomeTeamBowling(pMatch)) ||
                   (pMatch->m_aiManualFielding[1] != 0 && MatchIsHomeTeamBatting(pMatch))
               ? 1
               : 0;
}
