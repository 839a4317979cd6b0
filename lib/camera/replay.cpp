// The replay recorder: every game frame of play goes into a ring of 2000 compact frames,
// and playback rebuilds the ball, the players, the bats and the wickets from two
// neighbouring frames, slowing down with interpolation, until it puts the live scene back.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/rwcore.h"
#include "engine/tool/quat/quat.h"
#include "engine/world/world.h"
#include "lib/ball/ball.h"
#include "lib/camera/camera.h"
#include "lib/camera/replay_local.h"
#include "lib/match/frame/frame.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/scene/team/team.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"
#include "lib/wicket/wicket.h"

// The shirt number of one player is the kit module's; it may not be linked in.
__attribute__((weak)) void SetPlayerShirtNumber(S_GameEngine* psEngine, int iGoid, CRICKETPLAYER* pPlayer);

namespace {

// Positions are stored as 16-bit steps of 1/2047 unit. PackReal holds them at 32767, so each axis
// reaches 32767 / 2047, about 16.007 units either side of the origin. A larger scale would give
// finer steps but a smaller reach, and kPositionUnit must stay its reciprocal.
constexpr float kPositionScale = 2047.0f;
constexpr float kPositionUnit = 0.0004885198f;   // 1 / 2047
// A quaternion component of 1.0 becomes 28671, which leaves headroom up to about 1.14 before the
// 16-bit limit. A component slightly over 1 from rounding is therefore kept rather than cut.
constexpr float kRotationScale = 28671.0f;
constexpr float kRotationUnit = 0.00003487845f;  // 1 / 28671
// A motion time is held in steps of 1/1023 and reaches about 32.03 before PackReal holds it.
constexpr float kMotionTimeScale = 1023.0f;
constexpr float kReplayMetresPerUnit = 9.009009f;
// The slot just past the ring. asFrames therefore has to hold kReplayFrames + 1 entries, and the
// index arithmetic of the ring, taken modulo kReplayFrames, cannot land on it.
constexpr int kSpareFrame = kReplayFrames;
// An offset within this distance of zero counts as reached, so float residue from subtracting
// frame times does not move a cue one frame too far.
constexpr float kSeekEpsilon = 0.01f;

// An alias of the shared pointer, not a copy: creating or destroying the buffer through this name
// changes g_psReplayBuffer as well.
S_ReplayBuffer*& s_psBuffer = g_psReplayBuffer;
S_ReplayAutoPoints s_sPoints;
// Raised by PlayableAnimation and cleared by ReplayBeginPlayStep, so between two steps it tells
// whether a stored number could not be played. PlacePlayer borrows it to tell one player's failure
// from another's.
int s_bInvalidAnimation;
// One flag per slot, set when the frame has no pose for the player or one of its animations cannot
// be played. ReplayBeginPlayStep clears the flags; until then a marked player gets no head turn
// and no bone sizes.
int s_abPlayerError[kReplayPlayers];
// Running total of the pose records allocated: ReplayRecordPlayerPose adds to it and FreePose
// takes the same size off, both through PoseSize.
size_t s_uPoseBytes;

// The batsmen in play when recording was armed, and whose models playback has put on.
struct S_RecordedBatsmen {
    CRICKETPLAYER* apPlayers[2];
    int32_t bHomeBatting;
};
S_RecordedBatsmen s_sRecorded;

// Example with the position scale: 1.5 gives 3070.5, is stored as 3070 and reads back as about
// 1.49976; 20 gives 40940, is held at 32767 and reads back as about 16.007.
int16_t PackReal(float f, float fScale)
{
    const float v = f * fScale;
    // Only NaN differs from itself. It has to be caught here, because clamping lets it through and
    // converting it to an integer is undefined.
    if (!(v == v))
        return 0;
    // Truncated toward zero like the stored form; outside the 16-bit range it is held at the
    // range's end rather than wrapped to the other side.
    return static_cast<int16_t>(std::clamp(v, -32767.0f, 32767.0f));
}

// Allocation and accounting both take their size from here, so a new pose kind needs a case here
// as well as in Decode and ReplayRecordPlayerPose. An unknown kind counts as zero bytes.
size_t PoseSize(uint8_t ucKind)
{
    switch (ucKind) {
    case REPLAY_POSE_ONE: return sizeof(S_ReplayPoseOne);
    case REPLAY_POSE_BLEND: return sizeof(S_ReplayPoseBlend);
    case REPLAY_POSE_BLEND_NEXT: return sizeof(S_ReplayPoseBlendNext);
    default: return 0;
    }
}

// May be called on a record that is already empty. The kind is reset only after the size has been
// taken off, because the size is derived from it.
void FreePose(S_ReplayPlayerRecord* psRecord)
{
    if (psRecord->pPose != NULL) {
        // The total is unsigned: subtracting more than it holds would wrap to a huge number, so
        // the subtraction stops at zero.
        s_uPoseBytes -= std::min(s_uPoseBytes, PoseSize(psRecord->ucPoseKind));
        RwFree(psRecord->pPose);
    }
    psRecord->pPose = NULL;
    psRecord->ucPoseKind = REPLAY_POSE_NONE;
}

// Readies a ring slot for reuse. Without it, a player who gets no pose in the new frame would
// still show the one recorded there a whole lap, 2000 frames, earlier.
void ClearPlayers(S_ReplayFrame* psFrame)
{
    for (S_ReplayPlayerRecord& sRecord : psFrame->asPlayers) {
        FreePose(&sRecord);
        sRecord.sRootPosition = {};
        sRecord.sRootRotation = {};
    }
}

// Goes over the whole array, spare slot included. The frames own their pose records through raw
// pointers, so this has to run before the buffer is zeroed or released, or the records would leak.
void FreeAllPoses(void)
{
    if (s_psBuffer == NULL)
        return;
    for (S_ReplayFrame& sFrame : s_psBuffer->asFrames)
        for (S_ReplayPlayerRecord& sRecord : sFrame.asPlayers)
            FreePose(&sRecord);
}

// Folds the mirror flag into the number, which saves a field in each pose record. This is
// reversible only while real animation numbers stay below kReplayMirrorOffset and the sum fits 16
// bits; PlayableAnimation and BatsInHands undo it.
int16_t StoredAnimation(int iAnim, int bMirrored)
{
    return static_cast<int16_t>(bMirrored ? iAnim + kReplayMirrorOffset : iAnim);
}

RpHAnimHierarchy* Skeleton(S_GameEngine* psEngine, int iSlot) { return engineGetPlayerHierarchy(psEngine, iSlot); }

// Gives the root of the frame hierarchy. A root has no parent, so its own matrix is also its world
// placement, which PlaceRoot, the snapshot and LeavePlayback rely on when they read or write it
// directly.
RwFrame* ModelFrame(RpHAnimHierarchy* pSkeleton)
{
    return pSkeleton != NULL && pSkeleton->frame != NULL ? RwFrameGetRoot(pSkeleton->frame) : NULL;
}

void UpdateSkeleton(RpHAnimHierarchy* pSkeleton)
{
    if (pSkeleton == NULL)
        return;
    // Asking for the world matrix brings a moved frame up to date. The bone matrices are built on
    // top of it, so leaving this out would build them on the old placement.
    if (pSkeleton->frame != NULL)
        RwFrameGetLTM(pSkeleton->frame);
    RpHAnimHierarchyUpdateMatrices(pSkeleton);
}

// Does not check the interpolator: callers must have made sure that the skeleton has one, as
// PoseFrom does before it copies root positions.
RpHAnimInterpFrame* Node(RpHAnimHierarchy* pSkeleton, int iNode)
{
    return static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pSkeleton->interpolator, iNode));
}

// End 0 is the negative z wicket and any other value the positive z one. Recording and playback
// both index acWicketMotion through this order, so it must stay the same for both.
S_Wicket* WicketOfEnd(int iEnd) { return iEnd == 0 ? WicketGetNegZEnd() : WicketGetPosZEnd(); }

// ---------------------------------------------------------------------------------------
// Index rules

int16_t NextIndex(int i)
{
    // The step onto i + 1 is refused when that is the newest frame, so play halts one short of it.
    // With 2000 frames and iNewest 500: 498 gives 499, 499 stays 499, and 1999 wraps to 0. While
    // the ring is not yet full there is no wrap, and the result is held at iCount - 1. Callers
    // take an unchanged index to mean the end.
    const S_ReplayBuffer& b = *s_psBuffer;
    int r = i;
    if (i != b.iNewest && i + 1 != b.iNewest)
        r = i + 1;
    if (r < b.iCount)
        return static_cast<int16_t>(r);
    return static_cast<int16_t>(b.iCount < kReplayFrames ? std::max(b.iCount - 1, 0) : 0);
}

int16_t PreviousIndex(int i)
{
    // Stops at the oldest frame and otherwise wraps below zero. With a full ring whose oldest
    // frame is 501, index 0 gives 1999 and 501 stays 501.
    const S_ReplayBuffer& b = *s_psBuffer;
    if (i == b.iOldest)
        return static_cast<int16_t>(i);
    const int r = i - 1;
    return static_cast<int16_t>(r < 0 ? std::max(b.iCount - 1, 0) : r);
}

// ---------------------------------------------------------------------------------------
// Poses

// One stored pose, unpacked.
struct S_Decoded {
    int32_t aiAnim[3];          // current, previous, next (stored numbers)
    float afTime[3];
    // The weights are blend amounts and the turns are the angles by which the other pose's root is
    // rotated before it is blended in.
    float fPrevWeight, fPrevTurn;
    float fNextWeight, fNextTurn;
    int32_t bPrev, bNext;
};

// Brings the three record sizes to one form. Everything is zeroed first, so the fields a smaller
// record lacks read as no blend, and a missing record gives false with an all-zero result.
bool Decode(const S_ReplayPlayerRecord& sRecord, S_Decoded* psOut)
{
    memset(psOut, 0, sizeof(*psOut));
    if (sRecord.pPose == NULL)
        return false;
    switch (sRecord.ucPoseKind) {
    case REPLAY_POSE_ONE: {
        const S_ReplayPoseOne* p = static_cast<const S_ReplayPoseOne*>(sRecord.pPose);
        psOut->aiAnim[0] = p->iAnim;
        psOut->afTime[0] = p->fTime;
        return true;
    }
    case REPLAY_POSE_BLEND: {
        const S_ReplayPoseBlend* p = static_cast<const S_ReplayPoseBlend*>(sRecord.pPose);
        psOut->aiAnim[0] = p->iAnim;
        psOut->afTime[0] = p->fTime;
        psOut->aiAnim[1] = p->iPrevAnim;
        psOut->afTime[1] = p->fPrevTime;
        psOut->fPrevWeight = p->fWeight;
        psOut->fPrevTurn = p->fPrevTurn;
        psOut->bPrev = 1;
        return true;
    }
    case REPLAY_POSE_BLEND_NEXT: {
        const S_ReplayPoseBlendNext* p = static_cast<const S_ReplayPoseBlendNext*>(sRecord.pPose);
        psOut->aiAnim[0] = p->iAnim;
        psOut->afTime[0] = p->fTime;
        psOut->aiAnim[1] = p->iPrevAnim;
        psOut->afTime[1] = p->fPrevTime;
        psOut->aiAnim[2] = p->iNextAnim;
        psOut->afTime[2] = p->fNextTime;
        psOut->fPrevWeight = p->fPrevWeight;
        psOut->fPrevTurn = p->fPrevTurn;
        psOut->fNextWeight = p->fNextWeight;
        psOut->fNextTurn = p->fNextTurn;
        psOut->bPrev = psOut->bNext = 1;
        return true;
    }
    default: return false;
    }
}

// The animation of a stored number, or -1 (the invalid-animation flag set) when it cannot be
// played.
int PlayableAnimation(S_GameEngine* psEngine, int iStored, bool* pbMirrored)
{
    *pbMirrored = iStored >= kReplayMirrorOffset;
    // The offset must come off before the range test and the list lookup: a stored number of
    // kReplayMirrorOffset + 12 means animation 12, mirrored.
    const int iAnim = *pbMirrored ? iStored - kReplayMirrorOffset : iStored;
    if (iAnim < 0 || iAnim >= kReplayMaxAnimation || psEngine->AnimationList[iAnim] == NULL) {
        s_bInvalidAnimation = 1;
        return -1;
    }
    return iAnim;
}

// The key cache is held only around the single apply, and every acquire needs its release.
// Mirroring comes afterwards because it works on the finished pose in the skeleton, not on the
// animation's keys.
void ApplyAnimation(S_GameEngine* psEngine, RpHAnimHierarchy* pSkeleton, int iAnim, float fTime, bool bMirrored)
{
    engineBoneKeyCacheAcquire(psEngine, iAnim);
    engineApplyAnimationFrame(psEngine, pSkeleton, iAnim, fTime);
    engineBoneKeyCacheRelease(psEngine, iAnim);
    if (bMirrored)
        engineMirrorHierarchy(pSkeleton);
}

// Gives both poses the same root position on the ground before they are blended. Otherwise the
// blend would also mix their horizontal root offsets and slide the player; the root's height is
// left to blend.
void CopyRootXZ(RpHAnimHierarchy* pTo, RpHAnimHierarchy* pFrom)
{
    RpHAnimInterpFrame* psTo = Node(pTo, 0);
    const RpHAnimInterpFrame* psFrom = Node(pFrom, 0);
    psTo->translation.x = psFrom->translation.x;
    psTo->translation.z = psFrom->translation.z;
}

// Poses a skeleton from one decoded record, the blends posed in the scratch skeleton; false
// when an animation cannot be played (the skeleton is then left as it was).
bool PoseFrom(S_GameEngine* psEngine, RpHAnimHierarchy* pSkeleton, RpHAnimHierarchy* pScratch, const S_Decoded& sPose)
{
    // All the numbers are checked before the first one is applied, which is what leaves the
    // skeleton untouched on failure. The current animation is then applied, and the previous and
    // next ones are blended into it in turn, each overwriting the scratch skeleton.
    bool abMirrored[3] = {false, false, false};
    int aiAnim[3] = {-1, -1, -1};
    // A pose with a next animation also has a previous one, so three covers both blends and the
    // entries used have no gap.
    const int iUsed = sPose.bNext ? 3 : sPose.bPrev ? 2 : 1;
    for (int i = 0; i < iUsed; ++i) {
        aiAnim[i] = PlayableAnimation(psEngine, sPose.aiAnim[i], &abMirrored[i]);
        if (aiAnim[i] < 0)
            return false;
    }
    if (pSkeleton == NULL || pSkeleton->interpolator == NULL)
        return false;
    ApplyAnimation(psEngine, pSkeleton, aiAnim[0], sPose.afTime[0], abMirrored[0]);
    const float afWeight[3] = {0.0f, sPose.fPrevWeight, sPose.fNextWeight};
    const float afTurn[3] = {0.0f, sPose.fPrevTurn, sPose.fNextTurn};
    for (int i = 1; i < iUsed; ++i) {
        // Without a usable scratch skeleton the blends are left out, and the player still gets his
        // current animation.
        if (pScratch == NULL || pScratch->interpolator == NULL)
            continue;
        ApplyAnimation(psEngine, pScratch, aiAnim[i], sPose.afTime[i], abMirrored[i]);
        engineRotateHierarchyRoot(pScratch, NULL, afTurn[i]);
        CopyRootXZ(pScratch, pSkeleton);
        // The scratch pose is passed ahead of the skeleton here, while PlacePlayer passes the
        // skeleton first. The order decides which way the weight counts, so the two calls must not
        // be made alike.
        engineBlendHierarchies(pSkeleton, pScratch, pSkeleton, std::clamp(afWeight[i], 0.0f, 1.0f));
    }
    return true;
}

// Lets each bone matrix be flagged by its actual contents, within a tolerance of one millionth, so
// that later matrix operations can rely on its type.
void OptimiseMatrices(RpHAnimHierarchy* pSkeleton)
{
    RwMatrix* pMatrices = RpHAnimHierarchyGetMatrixArray(pSkeleton);
    if (pMatrices == NULL)
        return;
    static const RwMatrixTolerance ksTolerance = {1e-6f, 1e-6f, 1e-6f};
    for (int i = 0; i < pSkeleton->nodeCount; ++i)
        RwMatrixOptimize(&pMatrices[i], &ksTolerance);
}

// The frame's matrix made F × (B⁻¹ × R): the root bone then stands at R. With bYawOnly the
// rotation is reduced to a turn about the vertical and x, z put exactly over R.
void PlaceRoot(RpHAnimHierarchy* pSkeleton, const RwMatrix& mRoot, bool bYawOnly)
{
    RwFrame* pFrame = ModelFrame(pSkeleton);
    RwMatrix* pMatrices = RpHAnimHierarchyGetMatrixArray(pSkeleton);
    if (pFrame == NULL || pMatrices == NULL)
        return;
    RwMatrix* pF = RwFrameGetMatrix(pFrame);
    RwMatrix mBInverse, mLocal, m;
    // The root bone's world matrix is B = L × F, where L is its pose under the frame F. Replacing
    // F with F × B⁻¹ × R gives L × F × B⁻¹ × R = B × B⁻¹ × R = R. The bone matrices must therefore
    // match the current pose and frame when this is called.
    RwMatrixInvert(&mBInverse, &pMatrices[0]);
    RwMatrixMultiply(&mLocal, &mBInverse, &mRoot);
    RwMatrixMultiply(&m, pF, &mLocal);
    if (bYawOnly) {
        RwMatrix mRotation = m;
        mRotation.pos = {0.0f, 0.0f, 0.0f};
        RtQuat q;
        RtQuatConvertFromMatrix(&q, &mRotation);
        // Dropping x and z and rescaling leaves the turn about the vertical. For instance y = 0.6
        // and w = 0.6 give a squared length of 0.72, and both become 0.7071, a turn of 90 degrees.
        q.imag.x = 0.0f;
        q.imag.z = 0.0f;
        const float fLengthSq = q.imag.y * q.imag.y + q.real * q.real;
        // When almost nothing is left in y and w, the rotation is close to a half turn about a
        // horizontal axis and has no usable heading. No turn is taken instead of dividing by a
        // number near zero.
        if (fLengthSq < 0.001f) {
            q = {{0.0f, 0.0f, 0.0f}, 1.0f};
        } else {
            const float fInverse = 1.0f / std::sqrt(fLengthSq);
            q.imag.y *= fInverse;
            q.real *= fInverse;
        }
        ReplayQuatToMatrix(&mRotation, &q);
        mRotation.pos = m.pos;
        m = mRotation;
    }
    *pF = m;
    // The matrix was written by hand, so its type flags must be refreshed and the frame marked as
    // moved before UpdateSkeleton can rebuild the bones from it.
    RwMatrixUpdate(pF);
    RwFrameUpdateObjects(pFrame);
    UpdateSkeleton(pSkeleton);
    if (bYawOnly) {
        // Taking the tilt out of the frame swings the root bone away from its target. The rebuilt
        // bones show by how much, and the frame is moved back by that amount along x and z; the
        // height is not corrected.
        const RwV3d vShift = {mRoot.pos.x - pMatrices[0].pos.x, 0.0f, mRoot.pos.z - pMatrices[0].pos.z};
        RwFrameTranslate(pFrame, &vShift, rwCOMBINEPOSTCONCAT);
        UpdateSkeleton(pSkeleton);
    }
}

// Bone matrices grown by the slot's sizes, the root matrix and the bounding-sphere centre.
void FinishPlayer(S_GameEngine* psEngine, int iSlot, RpHAnimHierarchy* pSkeleton)
{
    // Has to be the last step for a player. The sizes are scaled straight into the finished bone
    // matrices, so another UpdateSkeleton would rebuild those and lose the scaling.
    RwMatrix* pMatrices = RpHAnimHierarchyGetMatrixArray(pSkeleton);
    RwFrame* pFrame = ModelFrame(pSkeleton);
    if (pMatrices == NULL)
        return;
    S_EnginePlayer& sPlayer = psEngine->EnginePlayers[iSlot];
    for (int i = 0; i < pSkeleton->nodeCount; ++i) {
        // The size table is read for the first 32 bones; any further ones keep their size. Scaling
        // before the bone's own matrix stretches it along its own axes, x by the length and y and
        // z by the width, without moving its children.
        const float fLength = i < 32 ? sPlayer.aBoneSizes[i][0] : 1.0f;
        const float fWidth = i < 32 ? sPlayer.aBoneSizes[i][1] : 1.0f;
        const RwV3d vScale = {fLength, fWidth, fWidth};
        RwMatrixScale(&pMatrices[i], &vScale, rwCOMBINEPRECONCAT);
        RwMatrixUpdate(&pMatrices[i]);
    }
    sPlayer.mRoot = pMatrices[0];
    if (pFrame != NULL) {
        RwMatrix mInverse;
        // The bounding centre is wanted relative to the model's frame, while the bone matrices are
        // in world space, so the root bone's position is taken back through the inverse of the
        // frame's world matrix.
        RwMatrixInvert(&mInverse, RwFrameGetLTM(pFrame));
        RwV3d vCentre;
        RwV3dTransformPoints(&vCentre, &pMatrices[0].pos, 1, &mInverse);
        engineSetPlayerBoundingCentre(psEngine, iSlot, &vCentre);
    }
}

// Positions are mixed in a straight line and rotations along the arc: x values of 2 and 3 with t =
// 0.25 give 2.25. At t = 0 the first rotation is used as it is, without the slerp.
RwMatrix InterpolatedTransform(const S_ReplayPackedPosition& sPosA, const S_ReplayPackedRotation& sRotA,
                               const S_ReplayPackedPosition& sPosB, const S_ReplayPackedRotation& sRotB, float t)
{
    RwV3d a, b;
    ReplayUnpackPosition(&a, &sPosA);
    ReplayUnpackPosition(&b, &sPosB);
    RtQuat qa, qb, q;
    ReplayUnpackRotation(&qa, &sRotA);
    ReplayUnpackRotation(&qb, &sRotB);
    if (t != 0.0f)
        engineQuatSlerp(&q, &qa, &qb, t);
    else
        q = qa;
    RwMatrix m;
    ReplayQuatToMatrix(&m, &q);
    m.pos = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    return m;
}

void PlaceBalls(S_GameEngine* psEngine, const S_ReplayFrame& r, const S_ReplayFrame& s, float t)
{
    S_Ball& sBall = psEngine->Ball;
    sBall.vPos = {r.vBall.x + (s.vBall.x - r.vBall.x) * t, r.vBall.y + (s.vBall.y - r.vBall.y) * t,
                  r.vBall.z + (s.vBall.z - r.vBall.z) * t};
    // The ball's position is kept as full floats and was set above. Equal zero positions let the
    // shared helper work out the rotation alone.
    const S_ReplayPackedPosition sZero = {0, 0, 0};
    RwMatrix m = InterpolatedTransform(sZero, r.sBallRotation, sZero, s.sBallRotation, t);
    sBall.mOrient = m;
    for (int i = 0; i < 2; ++i) {
        m = InterpolatedTransform(r.asBats[i].sPosition, r.asBats[i].sRotation, s.asBats[i].sPosition,
                                  s.asBats[i].sRotation, t);
        // The engine keeps a bat's position apart from its rotation. ReplayRecordFrame joins the
        // two to pack them, and here they are split again, so the matrix goes back with no
        // position in it.
        psEngine->BatPositions[i] = m.pos;
        m.pos = {0.0f, 0.0f, 0.0f};
        psEngine->BatMatrices[i] = m;
    }
}

void PoseWickets(const S_ReplayFrame& r)
{
    // The stored time is one value for both ends, so two wickets in motion are posed at the same
    // moment. Nothing is interpolated between frames here.
    const float fTime = static_cast<float>(r.iMotionTime) / kMotionTimeScale;
    for (int iEnd = 0; iEnd < 2; ++iEnd) {
        S_Wicket* psWicket = WicketOfEnd(iEnd);
        if (psWicket == NULL)
            continue;
        // The motion is started anew at its stored time on every step, so the wickets depend only
        // on the frame shown and also run correctly backwards. A zero motion stands the wicket
        // back up after a rewind past the break.
        if (r.acWicketMotion[iEnd] != 0)
            WicketStartMotion(psWicket, r.acWicketMotion[iEnd], fTime);
        else
            WicketStartMotion(psWicket, 0, 0.0f);
    }
    WicketPoseAll();
}

void ShakeStumpCameras(const S_ReplayFrame& r)
{
    const S_ReplayBuffer& b = *s_psBuffer;
    const float fTime = static_cast<float>(r.iMotionTime) / kMotionTimeScale;
    // Shakes only when a wicket has been moving for at least 0.01, and then in automatic replays
    // or the two forward modes named. Because times are truncated, 0.01 itself is stored as 10 and
    // reads back as 0.0098, so 11 is the first stored value to pass.
    if (!(fTime >= 0.01f) || !(b.bAuto || b.iMode == REPLAY_MODE_SLOW || b.iMode == REPLAY_MODE_PLAY))
        return;
    // The sign of a motion does not matter for the strength, and end 0 wins when both ends are
    // moving. At least one is nonzero here, since a frame without motion has time zero and has
    // already returned.
    const int iMotion = std::abs(r.acWicketMotion[0] != 0 ? r.acWicketMotion[0] : r.acWicketMotion[1]);
    const float fAmount = (iMotion == 2 || iMotion == 5 || iMotion == 8 || iMotion == 13) ? 2.0f : 0.3f;
    // A new shake starts only early in the motion and only when the last one has died down, so
    // slow motion over the same few frames does not restart it on each step. CameraShakeDecay
    // stands first in the test and is therefore called whatever the time is.
    if (CameraShakeDecay() < 0.01f && fTime < 0.1f)
        CameraShakeSet(fAmount);
}

void PlacePlayer(S_GameEngine* psEngine, int iSlot, const S_ReplayFrame& r, const S_ReplayFrame& s, float t, int iMode)
{
    S_EnginePlayer& sPlayer = psEngine->EnginePlayers[iSlot];
    S_AnimationControl* psControl = sPlayer.pAC;
    RpHAnimHierarchy* pSkeleton = Skeleton(psEngine, iSlot);
    if (psControl == NULL || pSkeleton == NULL || pSkeleton->interpolator == NULL)
        return;
    S_Decoded sR, sS;
    // Without a stored pose the skeleton keeps the one it had, but the player is still moved to
    // his recorded place below.
    if (!Decode(r.asPlayers[iSlot], &sR)) {
        s_abPlayerError[iSlot] = 1;
    } else {
        // The shared flag is cleared so that it speaks for this player alone, then merged with its
        // earlier value. Without this, one bad animation would mark every player handled after it.
        const int bWasInvalid = s_bInvalidAnimation;
        s_bInvalidAnimation = 0;
        if (PoseFrom(psEngine, pSkeleton, psControl->pPrevPose, sR)) {
            const bool bSlow = iMode == REPLAY_MODE_SLOW || iMode == REPLAY_MODE_SLOW_REWIND;
            // Three skeletons are in use: the player's own takes frame r, the next-pose skeleton
            // takes frame s, and the previous-pose skeleton is the scratch for both. The scratch
            // can serve twice because r is finished before s begins.
            RpHAnimHierarchy* pThird = psControl->pNextPose;
            if (bSlow && std::fabs(t) >= 0.01f && pThird != NULL && Decode(s.asPlayers[iSlot], &sS) &&
                PoseFrom(psEngine, pThird, psControl->pPrevPose, sS))
                engineBlendHierarchies(pSkeleton, pSkeleton, pThird, t);
        }
        if (s_bInvalidAnimation)
            s_abPlayerError[iSlot] = 1;
        s_bInvalidAnimation |= bWasInvalid;
    }
    UpdateSkeleton(pSkeleton);
    OptimiseMatrices(pSkeleton);
    // An animation that could not be played marks the player himself: the others still turn
    // their heads and take their sizes.
    if (!s_abPlayerError[iSlot]) {
        // Needs the ball where this frame has it and the bones just rebuilt from the pose, which
        // is why PlaceBalls and UpdateSkeleton come earlier.
        enginePlayerLookAtBall(psEngine, iSlot);
        if (!s_abPlayerError[iSlot]) {
            engineApplyBoneSizes(sPlayer.aBoneSizes, pSkeleton, sPlayer.bKeepRootLength);
            UpdateSkeleton(pSkeleton);
        }
    }
    const RwMatrix mRoot = InterpolatedTransform(r.asPlayers[iSlot].sRootPosition, r.asPlayers[iSlot].sRootRotation,
                                                 s.asPlayers[iSlot].sRootPosition, s.asPlayers[iSlot].sRootRotation, t);
    // Comes after everything that changes the pose, because it measures where the root bone now
    // stands to work out how far the frame must move. Only the recorded heading is taken over, so
    // the lean comes from the animation.
    PlaceRoot(pSkeleton, mRoot, true);
    FinishPlayer(psEngine, iSlot, pSkeleton);
}

void BallToBowlersHand(S_GameEngine* psEngine, const S_ReplayFrame& r)
{
    const float ft = r.fFrameTime;
    // The catching distance grows with the length of the frame, as the ball covers more ground
    // between two longer ones: 0.048 up to 0.01, 0.145 above 0.05 and a straight line between. A
    // frame time of 0.03 gives 0.048 + 0.02 × 2.425 = 0.0965.
    const float fSnap = ft <= 0.01f ? 0.048f : ft > 0.05f ? 0.145f : 0.048f + (ft - 0.01f) * 2.425f;
    RwV3d avHand[2];
    BallGetBowlerHandPos(&avHand[0], psEngine, 1);
    BallGetBowlerHandPos(&avHand[1], psEngine, 0);
    S_Ball& sBall = psEngine->Ball;
    float afDistance[2];
    for (int i = 0; i < 2; ++i) {
        const RwV3d d = {avHand[i].x - sBall.vPos.x, avHand[i].y - sBall.vPos.y, avHand[i].z - sBall.vPos.z};
        afDistance[i] = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    // Hand 1 is taken only when it is in reach and strictly nearer; otherwise hand 0 if that is in
    // reach, which also settles a tie. With neither in reach the ball stays on its recorded path.
    if (afDistance[1] < fSnap && afDistance[1] < afDistance[0])
        sBall.vPos = avHand[1];
    else if (afDistance[0] < fSnap)
        sBall.vPos = avHand[0];
}

void BatsInHands(S_GameEngine* psEngine, const S_ReplayFrame& r)
{
    for (int iSlot = 0; iSlot < 2; ++iSlot) {
        S_Decoded sPose;
        if (!Decode(r.asPlayers[iSlot], &sPose))
            continue;
        bool bMirrored = false;
        // The same unfolding of the stored number as in PlayableAnimation, but without raising the
        // invalid flag: a bat that cannot be placed from a key simply stays where PlaceBalls put
        // it.
        const int iAnim = sPose.aiAnim[0] >= kReplayMirrorOffset ? sPose.aiAnim[0] - kReplayMirrorOffset : sPose.aiAnim[0];
        bMirrored = sPose.aiAnim[0] >= kReplayMirrorOffset;
        S_BatHeldPose sKey;
        if (iAnim < 0 || iAnim >= kReplayMaxAnimation || !BatHeldInterpolateKey(&sKey, psEngine, iAnim, sPose.afTime[0]))
            continue;
        S_EnginePlayer& sPlayer = psEngine->EnginePlayers[iSlot];
        // engineUpdateBat works from the player's live state, so the recorded grip is lent to it
        // and the grip, its valid flag, the item's flags and the bat's rotation are put back
        // afterwards. BatPositions is not saved, so a position written there by the call is kept.
        const S_BatHeldPose sOwnPose = sPlayer.sBatPose;
        const int32_t bOwnValid = sPlayer.bBatPoseValid;
        const RwMatrix mBat = psEngine->BatMatrices[iSlot];
        // The hand follows the recorded mirror flag, not the live animation's.
        S_AnimationControlItem* psItem = sPlayer.pAC != NULL ? sPlayer.pAC->pCurrent : NULL;
        const uint32_t uOwnFlags = psItem != NULL ? psItem->uFlags : 0;
        if (psItem != NULL)
            psItem->uFlags = bMirrored ? (uOwnFlags | ASS_MIRROR) : (uOwnFlags & ~ASS_MIRROR);
        engineSetBatHeldPose(psEngine, iSlot, &sKey);
        engineUpdateBat(psEngine, iSlot);
        if (psItem != NULL)
            psItem->uFlags = uOwnFlags;
        psEngine->BatMatrices[iSlot] = mBat;
        sPlayer.sBatPose = sOwnPose;
        sPlayer.bBatPoseValid = bOwnValid;
    }
}

void Advance(S_GameEngine* psEngine)
{
    // Runs after the frame has been drawn, so a mode set now shows the current frame first and
    // moves afterwards.
    S_ReplayBuffer& b = *s_psBuffer;
    switch (b.iMode) {
    case REPLAY_MODE_PLAY:
    case REPLAY_MODE_START:
        b.iPlay = NextIndex(b.iPlay);
        break;
    // The single-step modes turn into hold after one step, so each request moves the picture by
    // one stored frame.
    case REPLAY_MODE_FRAME_ADVANCE:
        b.iPlay = NextIndex(b.iPlay);
        b.iMode = REPLAY_MODE_HOLD;
        break;
    case REPLAY_MODE_FRAME_BACK:
        b.iPlay = PreviousIndex(b.iPlay);
        b.iMode = REPLAY_MODE_HOLD;
        break;
    case REPLAY_MODE_FAST_FORWARD:
        // Four single steps instead of adding four, so that the wrap and the stop at the end of
        // the recording hold for each of them.
        for (int i = 0; i < 4; ++i)
            b.iPlay = NextIndex(b.iPlay);
        break;
    case REPLAY_MODE_REWIND:
        for (int i = 0; i < 4; ++i)
            b.iPlay = PreviousIndex(b.iPlay);
        break;
    case REPLAY_MODE_SLOW: {
        // The fraction is the way from iPlay to the next frame. At speed 0.25 it goes 0.25, 0.5,
        // 0.75 and then 1.0, which becomes 0 on the next frame, so one stored frame lasts four
        // steps.
        b.fFraction += b.fSpeed;
        S_ReplayCue& sPause = s_sPoints.asPause[1];
        // On the pause frame of point 1 the fraction is held at zero until the pause length has
        // run out in live time. Then either the rewind begins or the cue is cleared and play goes
        // on. After a rewind this frame is reached again with the time used up and the rewind cue
        // cleared, so the cue is dropped and play passes through.
        if (b.bAuto && b.iPoint == 1 && sPause.bSet && b.iPlay == sPause.iFrame) {
            s_sPoints.fPauseLength -= psEngine->FrameTime;
            if (s_sPoints.fPauseLength > 0.0f) {
                b.fFraction = 0.0f;
            } else if (s_sPoints.asRewind[1].bSet) {
                b.iMode = REPLAY_MODE_SLOW_REWIND;
            } else {
                sPause.bSet = 0;
            }
        }
        if (b.fFraction >= 1.0f) {
            b.fFraction -= 1.0f;
            b.iPlay = NextIndex(b.iPlay);
        }
        break;
    }
    case REPLAY_MODE_SLOW_REWIND: {
        // The mirror of slow motion: from 0 the fraction falls to -0.25, becomes 0.75, and iPlay
        // moves back one frame, so the picture continues just behind where it was.
        b.fFraction -= b.fSpeed;
        S_ReplayCue& sRewind = s_sPoints.asRewind[1];
        if (b.bAuto && sRewind.bSet && b.iPlay == sRewind.iFrame) {
            // The cue is cleared as it is reached, so the rewind happens once and the pause frame
            // does not send play back again.
            sRewind.bSet = 0;
            b.iMode = REPLAY_MODE_SLOW;
        }
        if (b.fFraction < 0.0f) {
            b.fFraction += 1.0f;
            b.iPlay = PreviousIndex(b.iPlay);
        }
        break;
    }
    default:  // hold, none, exit
        break;
    }
}

void TakeSnapshot(S_GameEngine* psEngine)
{
    // The ball is kept in full, while the players' frames go through the same 16-bit packing as
    // recorded ones and come back rounded to its steps. A slot without a frame is zeroed, and
    // LeavePlayback skips any that has none.
    S_ReplaySnapshot& sLive = s_psBuffer->sLive;
    sLive.vBall = psEngine->Ball.vPos;
    sLive.mBall = psEngine->Ball.mOrient;
    sLive.uBallFlags = psEngine->Ball.uFlags;
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot) {
        RwFrame* pFrame = ModelFrame(Skeleton(psEngine, iSlot));
        if (pFrame != NULL)
            ReplayPackTransform(&sLive.asPlayers[iSlot], RwFrameGetMatrix(pFrame));
        else
            sLive.asPlayers[iSlot] = {};
    }
}

// Puts the recorded batsmen's (bRecorded) or the current batsmen's models on slots 0 and 1
// where the two differ.
void ShowBatsmen(S_GameEngine* psEngine, bool bRecorded)
{
    // The batsmen may have changed since recording was armed. A slot is touched only when a
    // recorded batsman exists and is not the one there now, so the same test picks the same slots
    // on the way in and on the way out.
    CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch == NULL)
        return;
    CRICKETPLAYER* apCurrent[2] = {MatchGetBatsman1(pMatch), MatchGetBatsman2(pMatch)};
    for (int iSlot = 0; iSlot < 2; ++iSlot) {
        CRICKETPLAYER* pRecorded = s_sRecorded.apPlayers[iSlot];
        if (pRecorded == NULL || pRecorded == apCurrent[iSlot])
            continue;
        CRICKETPLAYER* pShown = bRecorded ? pRecorded : apCurrent[iSlot];
        if (pShown == NULL)
            continue;
        PlayerSyncModelToData(pShown, iSlot);
        // A weak function has a null address when no module defines it, so it must be tested
        // before the call.
        if (SetPlayerShirtNumber != NULL)
            SetPlayerShirtNumber(psEngine, iSlot, pShown);
    }
}

bool InPlayback(void)
{
    return s_psBuffer != NULL && (s_psBuffer->iState == REPLAY_PLAYING || s_psBuffer->iState == REPLAY_ENTERING);
}

void EnterPlayback(S_GameEngine* psEngine)
{
    S_ReplayBuffer& b = *s_psBuffer;
    ShowBatsmen(psEngine, true);
    psEngine->bCutScene = 1;
    // A replay restarted while it plays keeps the live picture it saved the first time.
    if (b.iState != REPLAY_PLAYING && b.iState != REPLAY_ENTERING)
        TakeSnapshot(psEngine);
    psEngine->Ball.uFlags = 1;
    b.iMode = REPLAY_MODE_PLAY;
    b.fFraction = 0.0f;
    b.fSpeed = 1.0f;
    // Play does not start yet: ReplayBeginPlayStep turns this state into REPLAY_PLAYING and goes
    // to the oldest frame. The automatic starts set REPLAY_PLAYING themselves straight after this
    // call to keep the frame they choose.
    b.iState = REPLAY_ENTERING;
    b.iPlay = b.iOldest;
}

void LeavePlayback(S_GameEngine* psEngine)
{
    S_ReplayBuffer& b = *s_psBuffer;
    // Only a replay that was entered has a live picture to put back.
    if (b.iState != REPLAY_PLAYING && b.iState != REPLAY_ENTERING)
        return;
    ShowBatsmen(psEngine, false);
    b.iState = REPLAY_LEAVING;
    psEngine->bCutScene = 0;
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot) {
        RpHAnimHierarchy* pSkeleton = Skeleton(psEngine, iSlot);
        RwFrame* pFrame = ModelFrame(pSkeleton);
        if (pFrame == NULL)
            continue;
        RwMatrix* pF = RwFrameGetMatrix(pFrame);
        ReplayUnpackTransform(pF, &b.sLive.asPlayers[iSlot]);
        RwMatrixUpdate(pF);
        RwFrameUpdateObjects(pFrame);
        UpdateSkeleton(pSkeleton);
    }
    b.iPlay = b.iOldest;
    // After a freeze, the players went on being recorded into the spare frame, so their latest
    // pose is taken from there. This overrides the placements just restored from the snapshot.
    if (b.bFrozen && b.iSpareCount >= 1)
        ReplayApplyFrame(psEngine, &b.asFrames[kSpareFrame]);
    // Must follow ReplayApplyFrame, which places the ball from the spare frame; the live ball
    // saved on entering has the last word.
    psEngine->Ball.vPos = b.sLive.vBall;
    psEngine->Ball.mOrient = b.sLive.mBall;
    psEngine->Ball.uFlags = b.sLive.uBallFlags;
    b.iState = REPLAY_RECORDING;
}

// Moves a cue by what is left of its offset, one stored frame at a time.
void SeekTime(S_ReplayCue* psCue)
{
    // Walks the frames and uses up their times. An offset of -0.1 over frames of 0.04 goes to
    // -0.06, -0.02 and 0, three frames back. At the oldest frame the walk stops, and what is left
    // of the offset stays in the cue.
    const S_ReplayBuffer& b = *s_psBuffer;
    int16_t i = psCue->iFrame;
    float fOffset = psCue->fOffset;
    while (fOffset < -kSeekEpsilon && i != b.iOldest) {
        i = PreviousIndex(i);
        fOffset = std::min(fOffset + b.asFrames[i].fFrameTime, 0.0f);
    }
    while (fOffset > kSeekEpsilon) {
        const int16_t iNext = NextIndex(i);
        // An unchanged index means there is no later frame to go to; without this test an offset
        // past the end would loop forever.
        if (iNext == i)
            break;
        i = iNext;
        fOffset = std::max(fOffset - b.asFrames[i].fFrameTime, 0.0f);
    }
    psCue->iFrame = i;
    psCue->fOffset = fOffset;
}

// Only notes the newest frame and the offset; the search waits for ReplayStartAutoPoint. A
// positive offset can thus point at frames not yet recorded. The index is a ring position, so it
// stands for the same moment only until the ring overwrites it.
void SetCue(S_ReplayCue* psCue, float fOffset)
{
    psCue->iFrame = s_psBuffer != NULL ? s_psBuffer->iNewest : 0;
    psCue->fOffset = fOffset;
    psCue->bSet = 1;
}

// Point 0 is left out because ReplayStartAutoLast fills it in itself.
bool PointInRange(int iPoint) { return iPoint >= 1 && iPoint <= 9; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Packing

void ReplayPackPosition(S_ReplayPackedPosition* psOut, const RwV3d* pvPosition)
{
    psOut->x = PackReal(pvPosition->x, kPositionScale);
    psOut->y = PackReal(pvPosition->y, kPositionScale);
    psOut->z = PackReal(pvPosition->z, kPositionScale);
}

void ReplayUnpackPosition(RwV3d* pvOut, const S_ReplayPackedPosition* psIn)
{
    *pvOut = {psIn->x * kPositionUnit, psIn->y * kPositionUnit, psIn->z * kPositionUnit};
}

void ReplayPackRotation(S_ReplayPackedRotation* psOut, const RwMatrix* pmRotation)
{
    RwMatrix m = *pmRotation;
    // Only the turn is wanted. The quaternion starts as no rotation, so it holds a valid value
    // even if the conversion does not write one.
    m.pos = {0.0f, 0.0f, 0.0f};
    RtQuat q = {{0.0f, 0.0f, 0.0f}, 1.0f};
    RtQuatConvertFromMatrix(&q, &m);
    psOut->x = PackReal(q.imag.x, kRotationScale);
    psOut->y = PackReal(q.imag.y, kRotationScale);
    psOut->z = PackReal(q.imag.z, kRotationScale);
    psOut->w = PackReal(q.real, kRotationScale);
}

void ReplayUnpackRotation(RtQuat* pqOut, const S_ReplayPackedRotation* psIn)
{
    *pqOut = {{psIn->x * kRotationUnit, psIn->y * kRotationUnit, psIn->z * kRotationUnit}, psIn->w * kRotationUnit};
}

void ReplayPackTransform(S_ReplayPackedTransform* psOut, const RwMatrix* pmTransform)
{
    ReplayPackPosition(&psOut->sPosition, &pmTransform->pos);
    ReplayPackRotation(&psOut->sRotation, pmTransform);
}

void ReplayQuatToMatrix(RwMatrix* pmOut, const RtQuat* pq)
{
    const float x = pq->imag.x, y = pq->imag.y, z = pq->imag.z, w = pq->real;
    const float fLengthSq = x * x + y * y + z * z + w * w;
    // Dividing by the squared length lets a quaternion that is no longer of unit length after
    // packing still give a pure rotation. All zeros give s = 0 and so the identity. With y and w
    // at 0.7071, s is 2, right becomes (0, 0, -1) and at becomes (1, 0, 0).
    const float s = fLengthSq > 0.0f ? 2.0f / fLengthSq : 0.0f;
    memset(pmOut, 0, sizeof(*pmOut));
    pmOut->right = {1.0f - s * (y * y + z * z), s * (x * y + w * z), s * (x * z - w * y)};
    pmOut->up = {s * (x * y - w * z), 1.0f - s * (x * x + z * z), s * (y * z + w * x)};
    pmOut->at = {s * (x * z + w * y), s * (y * z - w * x), 1.0f - s * (x * x + y * y)};
    pmOut->pos = {0.0f, 0.0f, 0.0f};
    pmOut->flags = rwMATRIXTYPEORTHOGONAL;
}

void ReplayUnpackTransform(RwMatrix* pmOut, const S_ReplayPackedTransform* psIn)
{
    RtQuat q;
    ReplayUnpackRotation(&q, &psIn->sRotation);
    ReplayQuatToMatrix(pmOut, &q);
    // Comes last because ReplayQuatToMatrix clears the whole matrix, position included.
    ReplayUnpackPosition(&pmOut->pos, &psIn->sPosition);
}

// ---------------------------------------------------------------------------------------
// Lifetime and queries

void ReplayCreate(void)
{
    // An existing buffer is kept with its recording; a second call neither replaces nor clears it.
    if (s_psBuffer != NULL)
        return;
    s_psBuffer = static_cast<S_ReplayBuffer*>(RwMalloc(sizeof(S_ReplayBuffer)));
    if (s_psBuffer == NULL) {
        LogPrintf("Error : (ReplayCreate) : out of memory for the replay buffer!\n");
        return;
    }
    // FreePose acts on any pose pointer that is not null, so the records must start out zeroed.
    memset(s_psBuffer, 0, sizeof(S_ReplayBuffer));
}

void ReplayDestroy(void)
{
    if (s_psBuffer == NULL)
        return;
    FreeAllPoses();
    RwFree(s_psBuffer);
    s_psBuffer = NULL;
    s_sRecorded = {};
}

void ReplayReset(void)
{
    // The flags and cues live outside the buffer and are reset even when there is none.
    s_bInvalidAnimation = 0;
    memset(s_abPlayerError, 0, sizeof(s_abPlayerError));
    memset(&s_sPoints, 0, sizeof(s_sPoints));
    if (s_psBuffer == NULL)
        return;
    // The whole buffer is cleared: no pose record may be left behind in it.
    FreeAllPoses();
    memset(s_psBuffer, 0, sizeof(S_ReplayBuffer));
    s_psBuffer->iState = REPLAY_IDLE;
    // -1 stands for no automatic point, since 0 is the one used for the last frames.
    s_psBuffer->iPoint = -1;
    s_psBuffer->fSpeed = 1.0f;
    s_psBuffer->psCurrent = &s_psBuffer->asFrames[0];
}

void ReplayClear(S_GameEngine* psEngine)
{
    ReplayDropRequests();
    if (s_psBuffer == NULL || s_psBuffer->iState == REPLAY_IDLE)
        return;
    // The live scene must be put back before the reset, because its snapshot lies in the buffer
    // that is about to be zeroed.
    if (InPlayback() && psEngine != NULL)
        LeavePlayback(psEngine);
    FreeAllPoses();
    ReplayReset();
}

const S_ReplayBuffer* ReplayGetBuffer(void) { return s_psBuffer; }
const S_ReplayAutoPoints* ReplayGetAutoPoints(void) { return &s_sPoints; }
float ReplayGetTime(void) { return s_psBuffer != NULL ? s_psBuffer->fClock : 0.0f; }
int ReplayGetFrameCount(void) { return s_psBuffer != NULL ? s_psBuffer->iCount : 0; }
void ReplaySetSuspended(int iValue)
{
    if (s_psBuffer != NULL)
        s_psBuffer->bSuspended = iValue;
}
int ReplayIsSuspended(void) { return s_psBuffer != NULL ? s_psBuffer->bSuspended : 0; }
int ReplayIsIdle(void) { return s_psBuffer != NULL && s_psBuffer->iState == REPLAY_IDLE ? 1 : 0; }
int ReplayIsRecording(void) { return s_psBuffer != NULL && s_psBuffer->iState == REPLAY_RECORDING ? 1 : 0; }
int ReplayIsEntering(void) { return s_psBuffer != NULL && s_psBuffer->iState == REPLAY_ENTERING ? 1 : 0; }
// True for a replay standing still on a frame: the test is for hold mode, so one that is running
// forwards or backwards gives 0.
int ReplayIsPlayingNormally(void)
{
    return s_psBuffer != NULL && s_psBuffer->iState == REPLAY_PLAYING && s_psBuffer->iMode == REPLAY_MODE_HOLD ? 1 : 0;
}
int ReplayGetWicketMotion(int iEnd)
{
    // The upper bound lets kReplayFrames itself through, as the spare frame is a valid slot. Any
    // nonzero end is taken as end 1.
    if (s_psBuffer == NULL || s_psBuffer->iPlay < 0 || s_psBuffer->iPlay > kReplayFrames)
        return 0;
    return s_psBuffer->asFrames[s_psBuffer->iPlay].acWicketMotion[iEnd != 0 ? 1 : 0];
}
size_t ReplayGetPoseBytes(void) { return s_uPoseBytes; }
int ReplayGetInvalidAnimation(void) { return s_bInvalidAnimation; }
int ReplayGetPlayerError(int iSlot) { return iSlot >= 0 && iSlot < kReplayPlayers ? s_abPlayerError[iSlot] : 0; }

// ---------------------------------------------------------------------------------------
// Recording

void ReplayArm(void)
{
    if (s_psBuffer == NULL)
        return;
    S_ReplayBuffer& b = *s_psBuffer;
    // The first ReplayRecordBeginFrame turns this state into recording. Poses from an earlier
    // recording stay allocated until their slots are reused or the buffer is reset.
    b.iState = REPLAY_ARMED;
    b.iCount = b.iPlay = b.iOldest = b.iNewest = 0;
    b.psCurrent = &b.asFrames[0];
    CRICKETMATCH* pMatch = MatchGetRecord();
    s_sRecorded.apPlayers[0] = MatchGetBatsman1(pMatch);
    s_sRecorded.apPlayers[1] = MatchGetBatsman2(pMatch);
    s_sRecorded.bHomeBatting = pMatch != NULL && pMatch->m_iBattingTeam == 0 ? 1 : 0;
}

void ReplayFreeze(void)
{
    if (s_psBuffer == NULL)
        return;
    // From here on the ring is left as it is, and recording writes over the spare frame again and
    // again. ReplayReset lifts the freeze by clearing the buffer.
    s_psBuffer->bFrozen = 1;
    s_psBuffer->iSpareCount = 0;
}

// Opens a frame: it picks the slot that ReplayRecordPlayerPose and ReplayRecordFrame then fill, so
// it has to come first in each game frame.
void ReplayRecordBeginFrame(S_GameEngine* psEngine)
{
    if (s_psBuffer == NULL || s_psBuffer->bSuspended)
        return;
    S_ReplayBuffer& b = *s_psBuffer;
    // The first frame goes into slot 0, which ReplayArm selected, without moving on; advancing
    // here would leave that slot empty.
    if (b.iState == REPLAY_ARMED) {
        b.iState = REPLAY_RECORDING;
    } else if (b.iState == REPLAY_RECORDING) {
        if (b.bFrozen) {
            b.psCurrent = &b.asFrames[kSpareFrame];
        } else {
            b.iNewest = static_cast<int16_t>((b.iNewest + 1) % kReplayFrames);
            // The newest frame has caught up with the oldest, which is given up. After 2000 frames
            // iNewest goes from 1999 to 0 and iOldest from 0 to 1; from then on the oldest is the
            // slot right after the newest.
            if (b.iNewest == b.iOldest)
                b.iOldest = static_cast<int16_t>((b.iOldest + 1) % kReplayFrames);
            b.psCurrent = &b.asFrames[b.iNewest];
        }
    } else {
        return;
    }
    // The spare frame is not cleared, so a player without a new pose keeps the last one stored
    // there.
    if (!b.bFrozen)
        ClearPlayers(b.psCurrent);
}

void ReplayRecordPlayerPose(S_GameEngine* psEngine, int iSlot, const S_ReplayPose* psPose)
{
    if (s_psBuffer == NULL || s_psBuffer->bSuspended || s_psBuffer->iState != REPLAY_RECORDING || psPose == NULL ||
        iSlot < 0 || iSlot >= kReplayPlayers || s_psBuffer->psCurrent == NULL)
        return;
    S_ReplayPlayerRecord& sRecord = s_psBuffer->psCurrent->asPlayers[iSlot];
    FreePose(&sRecord);
    // The change-over only counts on top of an item blend; without one the smallest record is
    // used, which keeps the memory for 2000 frames down.
    const uint8_t ucKind = !psPose->bItemBlend ? REPLAY_POSE_ONE
                           : psPose->bChangeOverBlend ? REPLAY_POSE_BLEND_NEXT
                                                      : REPLAY_POSE_BLEND;
    const size_t uSize = PoseSize(ucKind);
    void* pPose = RwMalloc(uSize);
    if (pPose == NULL)
        return;   // this frame keeps no pose for him: playback leaves his previous one
    const int16_t iAnim = StoredAnimation(psPose->iAnim, psPose->bMirrored);
    const int16_t iPrev = StoredAnimation(psPose->iPrevAnim, psPose->bPrevMirrored);
    switch (ucKind) {
    case REPLAY_POSE_ONE:
        *static_cast<S_ReplayPoseOne*>(pPose) = {iAnim, psPose->fTime};
        break;
    case REPLAY_POSE_BLEND:
        *static_cast<S_ReplayPoseBlend*>(pPose) = {psPose->fItemBlend, psPose->fPrevRotation, iAnim, psPose->fTime,
                                                   iPrev, psPose->fPrevTime};
        break;
    // The initialisers go by position, so they must follow the member order of the record: here
    // the next blend comes before the previous one.
    default:
        *static_cast<S_ReplayPoseBlendNext*>(pPose) = {psPose->fChangeOverBlend, psPose->fNextRotation,
                                                       psPose->fItemBlend, psPose->fPrevRotation,
                                                       iAnim, psPose->fTime, iPrev, psPose->fPrevTime,
                                                       StoredAnimation(psPose->iNextAnim, psPose->bNextMirrored),
                                                       psPose->fNextTime};
        break;
    }
    // Pointer, kind and total change together and only once the record is filled; FreePose relies
    // on the kind matching the allocation.
    sRecord.pPose = pPose;
    sRecord.ucPoseKind = ucKind;
    s_uPoseBytes += uSize;
}

void ReplayRecordFrame(S_GameEngine* psEngine)
{
    if (s_psBuffer == NULL || psEngine == NULL || s_psBuffer->bSuspended || s_psBuffer->iState != REPLAY_RECORDING)
        return;
    S_ReplayBuffer& b = *s_psBuffer;
    S_ReplayFrame& f = *b.psCurrent;
    f.fFrameTime = psEngine->FrameTime;
    f.uHook = 0;
    // The model's frame is in engine units while Ball.vPos, which playback writes, is in metres,
    // hence the factor: 2.0 units become 18.018. Without a model the ball's own position is
    // already in the right unit.
    RwFrame* pBallFrame = psEngine->BallModel != NULL ? RpClumpGetFrame(psEngine->BallModel) : NULL;
    if (pBallFrame != NULL) {
        const RwV3d& v = RwFrameGetMatrix(pBallFrame)->pos;
        f.vBall = {v.x * kReplayMetresPerUnit, v.y * kReplayMetresPerUnit, v.z * kReplayMetresPerUnit};
    } else {
        f.vBall = psEngine->Ball.vPos;
    }
    ReplayPackRotation(&f.sBallRotation, &psEngine->Ball.mOrient);
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot) {
        RwMatrix* pMatrices = RpHAnimHierarchyGetMatrixArray(Skeleton(psEngine, iSlot));
        // Without bone matrices the root is not written, so in the ring it keeps the zeros set by
        // ClearPlayers.
        if (pMatrices == NULL)
            continue;
        ReplayPackPosition(&f.asPlayers[iSlot].sRootPosition, &pMatrices[0].pos);
        ReplayPackRotation(&f.asPlayers[iSlot].sRootRotation, &pMatrices[0]);
    }
    for (int i = 0; i < 2; ++i) {
        RwMatrix m = psEngine->BatMatrices[i];
        m.pos = psEngine->BatPositions[i];
        ReplayPackTransform(&f.asBats[i], &m);
    }
    f.iMotionTime = 0;
    for (int iEnd = 0; iEnd < 2; ++iEnd) {
        const S_Wicket* psWicket = WicketOfEnd(iEnd);
        const int iMotion = psWicket != NULL ? WicketGetMotion(psWicket) : 0;
        // Held to a range that is even on both sides, so a motion too large for 8 bits keeps its
        // sign instead of wrapping.
        f.acWicketMotion[iEnd] = static_cast<int8_t>(std::clamp(iMotion, -127, 127));
        // There is one time field for both ends, so when both wickets are moving the positive z
        // end, handled last, decides it.
        if (iMotion != 0)
            f.iMotionTime = PackReal(WicketGetMotionTime(psWicket), kMotionTimeScale);
    }
    if (b.bFrozen) {
        ++b.iSpareCount;
    } else {
        // Goes up to 2000 and stays there once the ring is full. Frames written to the spare slot
        // add neither to this count nor to the clock.
        b.iCount = static_cast<int16_t>(std::min(b.iCount + 1, kReplayFrames));
        b.fClock += f.fFrameTime;
    }
}

// ---------------------------------------------------------------------------------------
// Automatic replay points

void ReplayClearAutoPoints(void) { memset(&s_sPoints, 0, sizeof(s_sPoints)); }

// The time is counted from the newest frame at the moment of the call: negative values lie before
// it, positive ones after it.
void ReplaySetAutoBegin(S_GameEngine* psEngine, int iPoint, float fSeconds)
{
    if (PointInRange(iPoint))
        SetCue(&s_sPoints.asBegin[iPoint], fSeconds);
}

void ReplaySetAutoEnd(S_GameEngine* psEngine, int iPoint, float fSeconds)
{
    if (PointInRange(iPoint))
        SetCue(&s_sPoints.asEnd[iPoint], fSeconds);
}

void ReplaySetAutoRewind(S_GameEngine* psEngine, int iPoint, float fSeconds)
{
    if (PointInRange(iPoint))
        SetCue(&s_sPoints.asRewind[iPoint], fSeconds);
}

void ReplaySetAutoPause(S_GameEngine* psEngine, int iPoint, float fSeconds, float fPause)
{
    if (!PointInRange(iPoint))
        return;
    SetCue(&s_sPoints.asPause[iPoint], fSeconds);
    // One length serves all the points, so the last call decides it. Advance counts it down, so it
    // has to be set again for each replay that pauses.
    s_sPoints.fPauseLength = fPause;
}

// ---------------------------------------------------------------------------------------
// Playback

void ReplaySetMode(int iMode)
{
    if (s_psBuffer != NULL)
        s_psBuffer->iMode = static_cast<int16_t>(iMode);
}

int ReplayGetMode(void) { return s_psBuffer != NULL ? s_psBuffer->iMode : 0; }

// Sets quarter speed, with the mode deciding the direction. The fraction is cleared so that slow
// motion starts exactly on a stored frame.
void ReplaySetSlow(int iMode)
{
    if (s_psBuffer == NULL)
        return;
    s_psBuffer->iMode = static_cast<int16_t>(iMode);
    s_psBuffer->fFraction = 0.0f;
    s_psBuffer->fSpeed = 0.25f;
}

void ReplayStartUser(S_GameEngine* psEngine)
{
    if (s_psBuffer == NULL || psEngine == NULL)
        return;
    S_ReplayBuffer& b = *s_psBuffer;
    b.iMode = REPLAY_MODE_START;
    b.fFraction = 0.0f;
    b.fSpeed = 1.0f;
    // With no point and the automatic flag off, Advance ignores pause and rewind cues left from an
    // earlier automatic replay.
    b.iPoint = -1;
    b.bAuto = 0;
    if (!b.bFrozen) {
        TakeSnapshot(psEngine);
        b.iState = REPLAY_SAVED;
    }
    EnterPlayback(psEngine);
}

void ReplayExitUser(S_GameEngine* psEngine)
{
    if (s_psBuffer == NULL || psEngine == NULL)
        return;
    S_ReplayBuffer& b = *s_psBuffer;
    b.iMode = REPLAY_MODE_EXIT;
    // Shows the frame before the newest one last of all; when the newest is slot 0, that is the
    // final slot in use. In exit mode there is no interpolation, and Advance leaves iPlay alone.
    b.iPlay = static_cast<int16_t>(b.iNewest - 1 < 0 ? b.iCount - 1 : b.iNewest - 1);
    ReplayPlayFrame(psEngine);
    LeavePlayback(psEngine);
    if (!b.bFrozen) {
        b.iState = REPLAY_RECORDING;
        b.bAuto = 0;
        b.iPoint = -1;
    }
}

void ReplayStartAutoPoint(S_GameEngine* psEngine, int iPoint, int iCount)
{
    if (s_psBuffer == NULL || psEngine == NULL)
        return;
    if (iCount > 0 && iPoint <= 0)
        return;
    S_ReplayBuffer& b = *s_psBuffer;
    // Needs both ends of the stretch and at least two frames; the call otherwise returns with the
    // state unchanged.
    if (!PointInRange(iPoint) || !s_sPoints.asBegin[iPoint].bSet || !s_sPoints.asEnd[iPoint].bSet || b.iCount <= 1)
        return;
    b.bAuto = 1;
    if (!b.bFrozen && !InPlayback()) {
        TakeSnapshot(psEngine);
        b.iState = REPLAY_SAVED;
    }
    EnterPlayback(psEngine);
    b.iPoint = iPoint;
    // The cues are turned into frames only now, when everything they may point at has been
    // recorded. An unset cue in cleared points has offset zero and does not move.
    SeekTime(&s_sPoints.asPause[iPoint]);
    SeekTime(&s_sPoints.asRewind[iPoint]);
    SeekTime(&s_sPoints.asEnd[iPoint]);
    SeekTime(&s_sPoints.asBegin[iPoint]);
    // Set after EnterPlayback, which has just put iPlay on the oldest frame.
    b.iPlay = s_sPoints.asBegin[iPoint].iFrame;
    b.fFraction = 0.0f;
    b.fSpeed = 0.25f;
    b.iMode = REPLAY_MODE_SLOW;
    b.iState = REPLAY_PLAYING;
}

void ReplayStartAutoLast(S_GameEngine* psEngine, int iFrames)
{
    if (s_psBuffer == NULL || psEngine == NULL)
        return;
    S_ReplayBuffer& b = *s_psBuffer;
    b.bAuto = 1;
    b.iPoint = 0;
    s_sPoints.asEnd[0] = {b.iNewest, 0.0f, 1};
    if (!b.bFrozen && !InPlayback()) {
        TakeSnapshot(psEngine);
        b.iState = REPLAY_SAVED;
    }
    EnterPlayback(psEngine);
    b.iPoint = 0;
    // Starts from the oldest frame and skips all but the last iFrames. With 2000 frames, the
    // oldest at 501 and iFrames 100, 1900 steps lead to 401, and 401 to 500 are the last hundred.
    // If iFrames covers the recording, all of it is played.
    if (iFrames < b.iCount)
        for (int i = 0; i < b.iCount - iFrames; ++i)
            b.iPlay = NextIndex(b.iPlay);
    s_sPoints.asBegin[0] = {b.iPlay, 0.0f, 1};
    b.fFraction = 0.0f;
    b.fSpeed = 0.25f;
    b.iMode = REPLAY_MODE_SLOW;
    b.iState = REPLAY_PLAYING;
}

int ReplayAutoAtEnd(void)
{
    if (s_psBuffer == NULL)
        return 1;
    const S_ReplayBuffer& b = *s_psBuffer;
    // Without enough frames, or with nowhere further to go, the replay counts as over. Since
    // NextIndex stops short of the newest frame, the unchanged index is the usual sign of the end,
    // and the only one for point 0, whose end cue is not tested below.
    if (b.iCount <= 2 || NextIndex(b.iPlay) == b.iPlay || b.iPlay == b.iNewest)
        return 1;
    if (b.iPoint >= 1 && b.iPoint < kReplayPoints && b.iPlay == s_sPoints.asEnd[b.iPoint].iFrame)
        return 1;
    return 0;
}

void ReplayEndAuto(S_GameEngine* psEngine)
{
    if (s_psBuffer == NULL || psEngine == NULL)
        return;
    S_ReplayBuffer& b = *s_psBuffer;
    b.iMode = REPLAY_MODE_EXIT;
    b.iPlay = static_cast<int16_t>(b.iNewest - 1 < 0 ? b.iCount - 1 : b.iNewest - 1);
    ReplayPlayFrame(psEngine);
    LeavePlayback(psEngine);
}

// Belongs before ReplayPlayFrame in each step: it clears the errors of the last step and lets a
// replay that is entering begin, which ReplayPlayFrame would otherwise refuse to draw.
void ReplayBeginPlayStep(void)
{
    s_bInvalidAnimation = 0;
    memset(s_abPlayerError, 0, sizeof(s_abPlayerError));
    if (s_psBuffer != NULL && s_psBuffer->iState == REPLAY_ENTERING) {
        s_psBuffer->iState = REPLAY_PLAYING;
        s_psBuffer->iPlay = s_psBuffer->iOldest;
    }
}

void ReplayPlayFrame(S_GameEngine* psEngine)
{
    if (s_psBuffer == NULL || psEngine == NULL || s_psBuffer->iState != REPLAY_PLAYING || s_psBuffer->iCount <= 2)
        return;
    S_ReplayBuffer& b = *s_psBuffer;
    if (b.iPlay < 0 || b.iPlay >= b.iCount)
        b.iPlay = b.iOldest;
    const S_ReplayFrame& r = b.asFrames[b.iPlay];
    const int16_t iNext = NextIndex(b.iPlay);
    const S_ReplayFrame& s = b.asFrames[iNext];
    // Only the slow modes show pictures between two stored frames; in the others a leftover
    // fraction has no effect.
    float t = (b.iMode == REPLAY_MODE_SLOW || b.iMode == REPLAY_MODE_SLOW_REWIND) ? b.fFraction : 0.0f;
    // Without a later frame there is nothing to blend towards. When rewinding at the oldest frame,
    // the fraction still wraps from -0.25 to 0.75 while iPlay stays, which would throw the picture
    // forwards.
    if (iNext == b.iPlay || (b.iMode == REPLAY_MODE_SLOW_REWIND && b.iPlay == b.iOldest))
        t = 0.0f;

    // The order matters: the ball comes first because the players look at it, and the ball and
    // bats are fitted to the hands only after the players have been posed. Advance comes last, so
    // the whole picture is built from the same two frames.
    PlaceBalls(psEngine, r, s, t);
    PoseWickets(r);
    ShakeStumpCameras(r);
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot)
        PlacePlayer(psEngine, iSlot, r, s, t, b.iMode);
    BallToBowlersHand(psEngine, r);
    BatsInHands(psEngine, r);
    Advance(psEngine);
}

void ReplayApplyFrame(S_GameEngine* psEngine, const S_ReplayFrame* psFrame)
{
    if (psEngine == NULL || psFrame == NULL)
        return;
    // Passing the frame as both neighbours with t = 0 reuses the playback code to show a single
    // frame exactly.
    PlaceBalls(psEngine, *psFrame, *psFrame, 0.0f);
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot) {
        S_EnginePlayer& sPlayer = psEngine->EnginePlayers[iSlot];
        RpHAnimHierarchy* pSkeleton = Skeleton(psEngine, iSlot);
        if (sPlayer.pAC == NULL || pSkeleton == NULL || pSkeleton->interpolator == NULL)
            continue;
        S_Decoded sPose;
        // A player without a usable pose keeps the one he has, but is still sized and placed.
        if (Decode(psFrame->asPlayers[iSlot], &sPose))
            PoseFrom(psEngine, pSkeleton, sPlayer.pAC->pPrevPose, sPose);
        engineApplyBoneSizes(sPlayer.aBoneSizes, pSkeleton, sPlayer.bKeepRootLength);
        UpdateSkeleton(pSkeleton);
        RwMatrix mRoot;
        S_ReplayPackedTransform sRoot = {psFrame->asPlayers[iSlot].sRootPosition, psFrame->asPlayers[iSlot].sRootRotation};
        ReplayUnpackTransform(&mRoot, &sRoot);
        // The full recorded rotation is used here, tilt included, unlike in PlacePlayer. The bones
        // must have been rebuilt just before, because the placement is worked out from the root
        // bone's current matrix.
        PlaceRoot(pSkeleton, mRoot, false);
        FinishPlayer(psEngine, iSlot, pSkeleton);
    }
}
