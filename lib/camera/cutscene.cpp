// Cut-scene playback: the scene record that plays, its chain of follow-ons, loading a scene
// of the scene table into the playing cast, the per-frame step with the skip button, the
// mirroring for the other playing direction, and the cast's and cameras' updates.
#include <cstdio>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/ball/ball.h"
#include "lib/bowler/bowler.h"
#include "lib/camera/camera.h"
#include "lib/camera/camera_local.h"
#include "lib/camera/scenetable.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/scene/team/team.h"
#include "lib/scene/weather/weather.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"

namespace {

// The one playing record. CutSceneQueue hangs heap-allocated follow-ons on psNext, and
// CutSceneUpdate copies the next one in here and frees its node. A pointer returned by
// CutSceneQueue is therefore good only until that scene starts; callbacks reach the record through
// CutSceneGetCurrent.
S_CutScene s_sScene = {NULL, 0, 0.0f, 0.0f, 0, NULL, NULL, NULL, NULL, kCutSceneNoTime, NULL, NULL, NULL};
// The playing copy of the scene's cast and of its cameras (mirrored in place when asked).
S_CutSceneCast s_sCast;
S_CutSceneCameras s_sCameras;
// Seconds until a player's next blink may start.
float s_afFaceTimer[kCutScenePlayers];

// Animations that start a player's part without a blend from whatever he did before.
bool StartsWithoutBlend(int iAnim)
{
    return iAnim == ANIM_BASIC02A || iAnim == ANIM_BASIC02 || iAnim == ANIM_BASIC07 || iAnim == ANIM_BASIC16 ||
           iAnim == ANIM_BASIC30;
}

// Ids outside 0 to 599 in a scene's data are skipped by CutSceneCastUpdate; the rest of the
// player's list still plays.
bool ValidAnimation(int iAnim) { return iAnim >= 0 && iAnim < 600; }

// Leaves iSceneId, fDuration and pCast to the callers. It drops psNext without freeing it, so a
// record with follow-ons must go through FreeChain first.
void ClearRecord(S_CutScene* psScene)
{
    psScene->fElapsed = 0.0f;
    psScene->bMirror = 0;
    psScene->psNext = NULL;
    psScene->pfnStart = NULL;
    psScene->pfnEnd = NULL;
    psScene->pfnTimed = NULL;
    psScene->fTimedTime = kCutSceneNoTime;
    psScene->pfnSkip = NULL;
    psScene->pfnFrame = NULL;
    psScene->pfnDone = NULL;
}

void FreeChain(S_CutScene* psFirst)
{
    while (psFirst != NULL) {
        S_CutScene* psNext = psFirst->psNext;
        RwFree(psFirst);
        psFirst = psNext;
    }
}

// Reads the scene's file into the loaded list and copies it into the playing cast; a file
// whose scene gives a duration replaces the record's.
void LoadScene(S_CutScene* psScene)
{
    char szPath[256];
    const S_CutSceneTableEntry* psEntry = CutSceneTableGet(psScene->iSceneId);
    if (CutSceneBuildPath(szPath, sizeof(szPath), psScene->iSceneId) != 0)
        CutSceneReadFile(szPath);
    else
        CutSceneFreeList();
    // Must come before the duration test because it fills s_sCast. Without a cast it leaves iCount
    // at 0, and the caller's duration stands.
    CutSceneStart(psScene, psEntry != NULL ? psEntry->iBlockId : 0);
    psScene->pCast = &s_sCast;
    if (s_sCast.iCount > 0 && s_sCast.bHasDuration)
        psScene->fDuration = s_sCast.fDuration;
}

// Players who join later, or play nothing, wait out of view idling; the ball goes there too.
void PrepareCast(void)
{
    S_GameEngine* psEngine = theGameEngine();
    const RwV3d vPark = {kCutScenePark, 0.0f, kCutScenePark};
    for (int i = 0; i < kCutScenePlayers && psEngine != NULL; ++i) {
        const S_CutScenePlayer& sPlayer = s_sCast.asPlayers[i];
        // Only a player who has animations and starts at time zero is left alone. Without a cast
        // iCount is 0, so every slot is parked.
        if (s_sCast.iCount > 0 && sPlayer.NumAnim > 0 && !(sPlayer.fStartTime > 0.0f))
            continue;
        if (engineResetAnimationControl(psEngine, i) != NULL)
            engineQueueAnimation(psEngine, i, ANIM_BASIC04D, AC_CYCLE, 0.0f, &vPark);
    }
    if (psEngine != NULL) {
        BallReset(&psEngine->Ball);
        psEngine->Ball.vPos = {kCutScenePark, 0.0f, kCutScenePark};
    }
}

bool Finished(const S_CutScene* psScene)
{
    if (psScene->fDuration < 0.0f)
        return true;
    if (psScene->fDuration >= kCutSceneEndless || psScene->fDuration > psScene->fElapsed)
        return false;
    return psScene->pfnDone == NULL || psScene->pfnDone() != 0;
}

// Needs a psNext that is not NULL, which CutSceneUpdate checks. The copy brings along the
// follow-on's own psNext, so the rest of the chain outlives the freed node.
void AdvanceToFollowOn(S_CutScene* psScene)
{
    CutSceneStop(psScene);
    S_CutScene* psNext = psScene->psNext;
    *psScene = *psNext;
    RwFree(psNext);
    psScene->pCast = NULL;
    if (psScene->iSceneId != kCutSceneEmpty) {
        LoadScene(psScene);
        if (psScene->bMirror)
            CutSceneMirror(psScene);
        PrepareCast();
    }
    // Runs last so that the start callback can read the new scene's camera times and set a timed
    // callback from them.
    if (psScene->pfnStart != NULL)
        psScene->pfnStart();
}

// Two clocks run here. fElapsed grows on each call and drives the duration, the late players and
// the timed callback; the cast's fClock grows only in CutSceneCastUpdate and drives animations,
// faces, the held ball and cameras. The early returns below hold back the second clock but not the
// first.
void Step(S_CutScene* psScene, float fSeconds)
{
    psScene->fElapsed += fSeconds;
    if (psScene->iSceneId == kCutSceneEmpty)
        return;
    S_GameEngine* psEngine = theGameEngine();
    for (int i = 0; i < kCutScenePlayers && s_sCast.iCount > 0 && psEngine != NULL; ++i) {
        const S_CutScenePlayer& sPlayer = s_sCast.asPlayers[i];
        if (sPlayer.fStartTime > 0.0f && psScene->fElapsed >= sPlayer.fStartTime && !engineIsPlayerActive(psEngine, i))
            engineSetPlayerActive(psEngine, i, 1);
    }
    // Called on each frame past its time, not just once, so a callback that should run once has to
    // clear or replace itself.
    if (psScene->pfnTimed != NULL && psScene->fElapsed > psScene->fTimedTime)
        psScene->pfnTimed();
    if (PadAnyPressed(PAD_X, 0, NULL)) {
        if (psScene->pfnSkip != NULL) {
            // The skip takes the place of the end: the scene is over and its end does not
            // run after the skip has moved on (the follow-ons still play).
            const CutSceneCallback pfnSkip = psScene->pfnSkip;
            CutSceneStop(psScene);
            psScene->pfnEnd = NULL;
            // Set before pfnSkip runs, because that call may start another scene in this same
            // record and its duration must survive. If it does not, -1 makes the next update find
            // the scene finished.
            psScene->fDuration = -1.0f;
            pfnSkip();
        }
        return;
    }
    if (PadAnyPressed(PAD_TRIANGLE, 0, NULL))
        return;
    // This also lets a done test end an endless scene: with the duration at 0, Finished gets past
    // its time check and asks the test again.
    if (psScene->pfnDone != NULL && psScene->pfnDone() != 0)
        psScene->fDuration = 0.0f;
    CutSceneCastUpdate(psScene, fSeconds);
    CutSceneCameraUpdate(psScene, &s_sCameras);
    if (psScene->pfnFrame != NULL)
        psScene->pfnFrame();
}

// The result lies above -180 and up to 180 inclusive: 270 becomes -90, and -180 becomes 180.
float WrapHalfTurn(float fDegrees)
{
    while (fDegrees > 180.0f)
        fDegrees -= 360.0f;
    while (fDegrees <= -180.0f)
        fDegrees += 360.0f;
    return fDegrees;
}

// Kind 0 plays morph 0 for one second from fStartTime + fFacialTime and blinks outside it; kind 1
// blinks only from that time on; other kinds do neither. With a start of 2 and a facial time of 3,
// kind 0 has its morph from 5 up to 6.
void UpdateFace(S_GameEngine* psEngine, int iSlot, const S_CutScenePlayer& sPlayer, float fClock, float fSeconds,
                float fRandom)
{
    S_EnginePlayer* psPlayer = &psEngine->EnginePlayers[iSlot];
    const bool bPlaying = psPlayer->iFaceMorphActive > 0;
    const float fFrom = sPlayer.fStartTime + sPlayer.fFacialTime;
    bool bBlink = false;
    if (sPlayer.sFacialKind == 0) {
        if (fClock >= fFrom && fClock < fFrom + 1.0f) {
            if (!(bPlaying && psPlayer->iFaceMorphKind == 0))
                StartPlayerFaceMorph(psEngine, iSlot, 0, fRandom);
        } else {
            bBlink = true;
        }
    } else if (sPlayer.sFacialKind == 1) {
        bBlink = fClock >= fFrom;
    }
    if (bBlink && !bPlaying && s_afFaceTimer[iSlot] <= 0.0f) {
        StartPlayerFaceMorph(psEngine, iSlot, 1, fRandom);
        // The next blink waits as long again once this one is over.
        s_afFaceTimer[iSlot] = fRandom;
    }
    // Read afresh because the calls above may have started a morph; the timer stands still while
    // one is active.
    if (psPlayer->iFaceMorphActive <= 0)
        s_afFaceTimer[iSlot] -= fSeconds;
}

}  // namespace

S_CutScene* CutSceneGetCurrent(void) { return &s_sScene; }

S_CutSceneCast* CutSceneGetActive(void) { return &s_sCast; }

int CutSceneCastIsActive(void) { return s_sCast.iCount > 0 ? 1 : 0; }

int CutSceneCastAnimationCount(int iSlot)
{
    if (s_sCast.iCount <= 0 || iSlot < 0 || iSlot >= kCutScenePlayers)
        return 0;
    return s_sCast.asPlayers[iSlot].NumAnim;
}

int CutSceneCastPlayerLOD(int iSlot)
{
    if (s_sCast.iCount <= 0 || iSlot < 0 || iSlot >= kCutScenePlayers)
        return -1;
    return s_sCast.asPlayers[iSlot].PlayerLOD;
}

// The default is 1, so only an active cast whose player has HeadTurn 0 gives 0.
int CutSceneCastTurnsHead(int iSlot)
{
    if (s_sCast.iCount <= 0 || iSlot < 0 || iSlot >= kCutScenePlayers)
        return 1;
    return s_sCast.asPlayers[iSlot].HeadTurn != 0 ? 1 : 0;
}

// Frees the follow-ons and clears the callbacks, so callbacks, follow-ons and mirroring must be
// applied after this call. The end callback of the scene it replaces does not run.
void CutScenePlay(S_CutScene* psScene, int iSceneId, float fDuration)
{
    if (psScene == NULL)
        return;
    FreeChain(psScene->psNext);
    ClearRecord(psScene);
    psScene->iSceneId = iSceneId;
    psScene->fDuration = fDuration;
    psScene->pCast = NULL;
    if (iSceneId != kCutSceneEmpty)
        LoadScene(psScene);
    else if (s_sCast.iCount > 0)
        CutSceneStop(psScene);  // the empty scene has no players to keep walking
    IgConstantOverlaysOff();
    if (iSceneId != kCutSceneEmpty)
        PrepareCast();
    BowlingMarkerHide();
}

// Appends to the end of the chain and returns the node for its callbacks to be set. Nothing is
// loaded yet, and bMirror is applied when the scene starts. The result is NULL when memory runs
// out, which the setters accept.
S_CutScene* CutSceneQueue(S_CutScene* psScene, int iSceneId, float fDuration, int bMirror)
{
    if (psScene == NULL)
        return NULL;
    S_CutScene* psNew = static_cast<S_CutScene*>(RwMalloc(sizeof(S_CutScene)));
    if (psNew == NULL) {
        LogPrintf("Error : (CutSceneQueue) : out of memory, scene %d not queued!\n", iSceneId);
        return NULL;
    }
    memset(psNew, 0, sizeof(*psNew));
    ClearRecord(psNew);
    psNew->iSceneId = iSceneId;
    psNew->fDuration = fDuration;
    psNew->bMirror = bMirror != 0;
    S_CutScene* psLast = psScene;
    while (psLast->psNext != NULL)
        psLast = psLast->psNext;
    psLast->psNext = psNew;
    return psNew;
}

void CutSceneSetStartCallback(S_CutScene* psScene, CutSceneCallback pfn)
{
    if (psScene != NULL)
        psScene->pfnStart = pfn;
}

void CutSceneSetEndCallback(S_CutScene* psScene, CutSceneEndCallback pfn)
{
    if (psScene != NULL)
        psScene->pfnEnd = pfn;
}

// A record has one timed slot, counted in fElapsed. A callback can put its successor there and so
// build a sequence.
void CutSceneSetTimedCallback(S_CutScene* psScene, CutSceneCallback pfn, float fTime)
{
    if (psScene == NULL)
        return;
    psScene->pfnTimed = pfn;
    psScene->fTimedTime = pfn != NULL ? fTime : kCutSceneNoTime;
}

void CutSceneSetSkipCallback(S_CutScene* psScene, CutSceneCallback pfn)
{
    if (psScene != NULL)
        psScene->pfnSkip = pfn;
}

void CutSceneSetFrameCallback(S_CutScene* psScene, CutSceneCallback pfn)
{
    if (psScene != NULL)
        psScene->pfnFrame = pfn;
}

void CutSceneSetDoneTest(S_CutScene* psScene, CutSceneDoneTest pfn)
{
    if (psScene != NULL)
        psScene->pfnDone = pfn;
}

// With a duration of 0 the next update finds the scene finished and still runs its end callback,
// unless a done test holds it back.
void CutSceneFlushQueue(S_CutScene* psScene)
{
    if (psScene == NULL)
        return;
    FreeChain(psScene->psNext);
    psScene->psNext = NULL;
    psScene->fDuration = 0.0f;
}

// Answers from the cameras now loaded, whichever record is passed, so a queued scene's times can
// be read only once it has started.
float CutSceneCameraStartTime(S_CutScene* psScene, int iCamera)
{
    if (psScene == NULL || iCamera < 0 || iCamera >= s_sCameras.numCamera)
        return kCutSceneNoTime;
    return s_sCameras.afStartTimes[iCamera];
}

// Negating X and Z together is a half turn about the vertical axis, not a reflection: (3, -8)
// becomes (-3, 8). It works on the playing copies, so it must follow the load, and a second call
// turns positions back.
void CutSceneMirror(S_CutScene* psScene)
{
    if (psScene == NULL)
        return;
    for (int i = 0; i < s_sCameras.numCamera && i < CUTSCENE_MAX_CAMERAS; ++i) {
        S_CameraShot& sShot = s_sCameras.asShots[i];
        if (sShot.GOID_position == GOID_FIXED) {
            sShot.pos[0] = -sShot.pos[0];
            sShot.pos[2] = -sShot.pos[2];
        }
        if (sShot.GOID_target == GOID_FIXED) {
            sShot.target[0] = -sShot.target[0];
            sShot.target[2] = -sShot.target[2];
        }
        sShot.TargetDXYZ[0] = -sShot.TargetDXYZ[0];
        sShot.TargetDXYZ[2] = -sShot.TargetDXYZ[2];
    }
    for (int i = 0; i < kCutScenePlayers; ++i) {
        S_CutScenePlayer& sPlayer = s_sCast.asPlayers[i];
        sPlayer.StartX = -sPlayer.StartX;
        sPlayer.StartZ = -sPlayer.StartZ;
        sPlayer.asAnims[0].fAngle = WrapHalfTurn(sPlayer.asAnims[0].fAngle + 180.0f);
    }
}

// Both copies are cleared first, so a block without a cast or cameras keeps nothing of the
// previous scene. bCutScene is set in either case and stays set until CutSceneStop.
int CutSceneStart(S_CutScene* psScene, int iBlockId)
{
    memset(&s_sCast, 0, sizeof(s_sCast));
    memset(&s_sCameras, 0, sizeof(s_sCameras));
    S_GameEngine* psEngine = theGameEngine();
    const S_CutSceneCast* psCast = CutSceneFindCast(psEngine, iBlockId);
    const S_CutSceneCameras* psCameras = CutSceneFindCameras(psEngine, iBlockId);
    if (psCast != NULL) {
        s_sCast = *psCast;
        s_sCast.iCount = kCutScenePlayers;
        s_sCast.fClock = 0.0f;
        for (int i = 0; i < kCutScenePlayers; ++i)
            s_sCast.asPlayers[i].bStarted = 0;
    }
    if (psCameras != NULL)
        s_sCameras = *psCameras;
    for (int i = 0; i < kCutScenePlayers; ++i)
        s_afFaceTimer[i] = 0.0f;
    if (psEngine != NULL)
        psEngine->bCutScene = 1;
    return s_sCast.iCount;
}

// Setting iCount to 0 is what makes the cast inactive. The record's callbacks and follow-ons are
// not touched, so an end callback can still run afterwards.
void CutSceneStop(S_CutScene* psScene)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine != NULL) {
        for (int i = 0; i < kCutScenePlayers; ++i)
            psEngine->EnginePlayers[i].bKeepRootLength = 0;
        psEngine->bCutScene = 0;
        engineWeatherWiseFogOff(psEngine);
    }
    s_sCast.iCount = 0;
}

// The finished test is needed twice: the end callback may have started a new scene in the same
// record, which must then be stepped and not replaced by a follow-on.
void CutSceneUpdate(void)
{
    S_CutScene* psScene = &s_sScene;
    if (Finished(psScene)) {
        CutSceneStop(psScene);
        // Each end runs once: a continuation that starts nothing new (the end of a ball)
        // must not run again on the next frame.
        const CutSceneEndCallback pfnEnd = psScene->pfnEnd;
        // Cleared before the call, because the callback may set a new end on this record and
        // clearing afterwards would wipe it out.
        psScene->pfnEnd = NULL;
        if (pfnEnd != NULL)
            pfnEnd(psScene);
    }
    if (Finished(psScene)) {
        if (psScene->psNext == NULL) {
            if (s_sCast.iCount > 0)
                CutSceneStop(psScene);
            return;
        }
        AdvanceToFollowOn(psScene);
    }
    S_GameEngine* psEngine = theGameEngine();
    Step(psScene, psEngine != NULL ? psEngine->FrameTime : 0.0f);
}

// Picks the latest start time not after the cast's clock, and the higher index on a tie. With
// starts 0, 4 and 9 and the clock at 5, that is camera 1.
void CutSceneCameraUpdate(S_CutScene* psScene, const S_CutSceneCameras* psCameras)
{
    if (psCameras == NULL)
        return;
    int iChosen = -1;
    for (int i = 0; i < psCameras->numCamera && i < CUTSCENE_MAX_CAMERAS; ++i)
        if (psCameras->afStartTimes[i] <= s_sCast.fClock &&
            (iChosen < 0 || psCameras->afStartTimes[i] >= psCameras->afStartTimes[iChosen]))
            iChosen = i;
    if (iChosen < 0)
        return;
    char szName[kCameraEntryNameBytes];
    snprintf(szName, sizeof(szName), "CutSceneCam%d", iChosen);
    // The name holds only the index, so it is the same in each scene. Camera 0 skips the
    // comparison and is applied every frame, which lets a new scene's first shot replace an
    // earlier scene's CutSceneCam0.
    if (iChosen != 0) {
        char szShown[kCameraEntryNameBytes];
        CameraGetCurrentName(szShown);
        if (CameraNameIs(szShown, szName))
            return;
    }
    CameraApply(szName, &psCameras->asShots[iChosen], 0);
}

void CutSceneCastUpdate(S_CutScene* psScene, float fSeconds)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || s_sCast.iCount <= 0)
        return;
    const float fClock = s_sCast.fClock;
    const bool bFaces = !ReplayIsPlaying();
    // One wait of 1 to 3 seconds is drawn per frame and shared by the players; a replay draws none
    // and leaves the faces alone.
    const float fRandom = bFaces ? RandomFloat(1.0f, 3.0f) : 0.0f;
    bool bHeld = false;
    for (int i = 0; i < kCutScenePlayers; ++i) {
        S_CutScenePlayer& sPlayer = s_sCast.asPlayers[i];
        if (sPlayer.NumAnim <= 0)
            continue;
        // bStarted makes this a one-time step: the player's whole list is queued when the clock
        // reaches his start time, and only the first valid animation carries the start position.
        if (!sPlayer.bStarted && fClock >= sPlayer.fStartTime) {
            sPlayer.bStarted = 1;
            psEngine->EnginePlayers[i].bKeepRootLength = sPlayer.TransSync;
            engineResetAnimationControl(psEngine, i);
            bool bFirst = true;
            for (int k = 0; k < sPlayer.NumAnim && k < CUTSCENE_MAX_ANIMS; ++k) {
                const S_CutSceneAnim& sAnim = sPlayer.asAnims[k];
                if (!ValidAnimation(sAnim.iAnim))
                    continue;
                const RwV3d vStart = {sPlayer.StartX, 0.0f, sPlayer.StartZ};
                const float fBlend = StartsWithoutBlend(sAnim.iAnim) ? 0.0f : sAnim.fBlendTime;
                engineQueueAnimationBlend(psEngine, i, sAnim.iAnim, sAnim.iFlags, sAnim.fAngle,
                                          bFirst ? &vStart : NULL, fBlend);
                bFirst = false;
            }
        }
        if (!sPlayer.bStarted)
            continue;
        if (bFaces)
            UpdateFace(psEngine, i, sPlayer, fClock, fSeconds, fRandom);
        if (sPlayer.ucHand == 1 || sPlayer.ucHand == 2) {
            const float fFrom = sPlayer.fStartTime + sPlayer.fHoldStart;
            // Hold times count from the player's own start, and an end of 0.001 or less means no
            // end. A start of 2, hold start of 1 and hold end of 4 keep the ball in hand from 3 up
            // to 6.
            const bool bToEnd = sPlayer.fHoldEnd <= 0.001f;
            if (fClock >= fFrom && (bToEnd || fClock < sPlayer.fStartTime + sPlayer.fHoldEnd)) {
                BallGiveToPlayer(i, sPlayer.ucHand == 1 ? 1 : 0);
                bHeld = true;
            }
        }
    }
    if (!bHeld)
        BallReleaseFromHand();
    // Advanced last, so the first update sees a clock of 0 and players with start time 0 begin at
    // once.
    s_sCast.fClock += fSeconds;
}
