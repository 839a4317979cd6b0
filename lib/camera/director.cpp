// The camera director: shots arrive as entries in a ring of 12; every frame the director
// picks the entry to show, places the match camera by its behaviour (fixed, following or
// looking at a game object, the head and fielding cameras), damps the movement, blends from
// the previous shot, sets the zoom and runs the look and shake extras.
#include <cmath>
#include <cstring>

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/rwcore.h"
#include "engine/tool/quat/quat.h"
#include "lib/camera/camera.h"
#include "lib/camera/camera_local.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

// Set by CameraDirectorInit and cleared once CameraDirectorPick chooses an index above 0. Writing
// starts at index 0, so the flag holds while the very first shot is up, and Blend does nothing
// during that time.
int32_t g_bCameraFirstShot = 0;
// Index of the last entry that was shown. CameraDirectorUpdate leaves it alone in frames with no
// shot, so unlike iCurrent it does not fall back to -1.
int32_t g_iCameraCurrentEntry = -1;
// Reset to 0 in every update and filled by Blend only when there is a previous shot to blend from.
int32_t g_iCameraBlendMode = 0;

namespace {

// Each word joins at most one position flag (32 fixed, 128 follow) with at most one target flag
// (1024 fixed, 2048 object). Place switches on the whole word, so a new combination needs its own
// case there.
constexpr int32_t kBehaviourFixed = CAMBEHAVE_FIXED_POSITION | CAMBEHAVE_FIXED_TARGET;             // 1056
constexpr int32_t kBehaviourLookAt = CAMBEHAVE_TARGET_OBJECT;                                       // 2048
constexpr int32_t kBehaviourFollow = CAMBEHAVE_FOLLOW_OBJECT;                                       // 128
constexpr int32_t kBehaviourFollowFixedTarget = CAMBEHAVE_FOLLOW_OBJECT | CAMBEHAVE_FIXED_TARGET;  // 1152
constexpr int32_t kBehaviourFixedLookAt = CAMBEHAVE_FIXED_POSITION | CAMBEHAVE_TARGET_OBJECT;      // 2080
constexpr int32_t kBehaviourTrack = CAMBEHAVE_FOLLOW_OBJECT | CAMBEHAVE_TARGET_OBJECT;             // 2176

// Compared with a squared length, so vectors up to 0.001 long count as having no direction.
constexpr float kDirectionMinSq = 0.000001f;
constexpr float kQuatMinLength = 0.0001f;

// The fielding camera climbs and swings aside when it would look down steeply at the ball.
constexpr float kLiftSteepest = -0.4f;
constexpr float kLiftScale = 15.0f;
constexpr float kLiftTowardsMiddle = 1.2f;
// While the ball is held or thrown in, the fielding cameras turn after it with a lag.
constexpr float kTurnLagKept = 0.3f;
constexpr float kTurnLagNew = 0.7f;

constexpr int kRootBone = 0;
constexpr int kDirectorHeadBone = 6;
// Replay cameras at a player's eyes sit a little above the head bone.
constexpr float kReplayEyeLift = 0.01665f;
// Head cameras: ranges (engine units) over which the view turns from the ball to where the
// head points, and the share of the head's direction per second of frame time.
constexpr float kHeadNear = 0.1998f;
constexpr float kHeadFar = 0.4995f;
constexpr float kHumanFielderHeadNear = 0.222f;
constexpr float kHumanFielderHeadFar = 0.555f;
constexpr float kHeadTurnPerSecond = 0.05f;
constexpr float kHumanFielderHeadTurnScale = 10.0f;
constexpr float kHeadLookDistance = 2.0f;
// The batsman's head camera watches the bowling aim settle: half a second in, zooming out to
// a fifth, half a second back.
constexpr float kAimWatchRamp = 0.5f;
constexpr float kAimWatchZoomOut = 0.8f;

// The low byte of a player id is the slot PlayerBones looks up: 512 + 7 = 519 gives slot 7, 258
// gives 2 and 780 gives 12.
constexpr int kDirectorFielderGoidBase = 512;
constexpr int32_t kGoidBowler = 258;
constexpr int32_t kDirectorGoidKeeper = 780;

// What the camera was before this frame's placement: damping and turn lag lean on it.
struct S_Before {
    RwV3d vPos;
    RwV3d vAt;
};

// Falls back to the full array size when the stored capacity is zero, negative or too large. Index
// checks and the modulo steps rely on this: the result is at least 1 and never beyond asEntries.
int Capacity(const S_CameraDirector* psDirector)
{
    const int iCapacity = psDirector->iCapacity;
    return iCapacity > 0 && iCapacity <= kCameraDirectorEntries ? iCapacity : kCameraDirectorEntries;
}

bool ValidIndex(const S_CameraDirector* psDirector, int iIndex) { return iIndex >= 0 && iIndex < Capacity(psDirector); }

void ClearEntry(S_CameraDirectorEntry* psEntry) { memset(psEntry, 0, sizeof(*psEntry)); }

// The entry at the write index, given its behaviour and priority word.
S_CameraDirectorEntry* BeginWrite(S_CameraDirector* psDirector, int32_t iBehaviour, int32_t iPriority)
{
    // A write index outside the ring restarts at 0 instead of writing past the array.
    if (!ValidIndex(psDirector, psDirector->iWrite))
        psDirector->iWrite = 0;
    S_CameraDirectorEntry* psEntry = &psDirector->asEntries[psDirector->iWrite];
    // Only these two words are set here. The adders read iMirror and szName from this same slot
    // straight afterwards, so both must already be in the entry at iWrite before an adder is
    // called.
    psEntry->iBehaviour = iBehaviour;
    psEntry->iPriority = iPriority;
    return psEntry;
}

// Closes the entry and clears the slot after it, which in a full ring is the oldest shot. One slot
// is therefore always given up to the next write: a ring of 12 holds at most 11 shots. After index
// 11 the write index wraps to 0.
int EndWrite(S_CameraDirector* psDirector)
{
    const int iFilled = psDirector->iWrite;
    psDirector->iWrite = (iFilled + 1) % Capacity(psDirector);
    ClearEntry(&psDirector->asEntries[psDirector->iWrite]);
    return iFilled;
}

bool Mirrored(const S_CameraDirectorEntry* psEntry) { return psEntry->iMirror == -1; }

RwV3d Sub(const RwV3d& a, const RwV3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
RwV3d Add(const RwV3d& a, const RwV3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
RwV3d Scale(const RwV3d& a, float f) { return {a.x * f, a.y * f, a.z * f}; }
float Dot(const RwV3d& a, const RwV3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// a made unit length; false (a untouched) when it has next to no length.
bool Normalise(RwV3d* pv)
{
    const float fSq = Dot(*pv, *pv);
    // Written as "not greater" so that a NaN length is refused as well.
    if (!(fSq > kDirectionMinSq))
        return false;
    *pv = Scale(*pv, 1.0f / std::sqrt(fSq));
    return true;
}

RwV3d CurrentAt(S_GameEngine* psEngine)
{
    RwMatrix m;
    return CameraMainMatrix(psEngine, &m) ? m.at : RwV3d{0.0f, 0.0f, 1.0f};
}

bool DampsPosition(const S_CameraDirectorEntry* psEntry)
{
    return psEntry->iDampenMode == CAMDAMPEN_POSITION || psEntry->iDampenMode == CAMDAMPEN_BOTH;
}

bool DampsDirection(const S_CameraDirectorEntry* psEntry)
{
    return psEntry->iDampenMode == CAMDAMPEN_TARGET || psEntry->iDampenMode == CAMDAMPEN_BOTH;
}

// Damping keeps a share of the old position: from 0 towards 10 with a value of 0.8 the camera
// lands on 2 this frame. A value of 0 jumps straight there and 1 never moves. Frame time plays no
// part, so the speed depends on the frame rate. Fixed shots pass bDamped as false and land exactly
// on their spot.
void MoveTo(S_GameEngine* psEngine, const S_CameraDirectorEntry* psEntry, RwV3d vWanted, bool bDamped,
            const S_Before& sBefore)
{
    if (bDamped && DampsPosition(psEntry))
        vWanted = Add(vWanted, Scale(Sub(sBefore.vPos, vWanted), psEntry->fDampenValue));
    engineCameraSetPosition(psEngine, &vWanted);
}

void TurnTo(S_GameEngine* psEngine, const S_CameraDirectorEntry* psEntry, RwV3d vWanted, const S_Before& sBefore)
{
    // Mixing two unit vectors gives a shorter one, hence the Normalise below. If the old and new
    // directions cancel out, the camera keeps the direction it has.
    if (DampsDirection(psEntry))
        vWanted = Add(vWanted, Scale(Sub(sBefore.vAt, vWanted), psEntry->fDampenValue));
    if (Normalise(&vWanted))
        engineCameraSetDirection(psEngine, &vWanted);
}

// The view is measured from where the camera stands now, so MoveTo has to come first in any
// behaviour that also moves it.
void LookAt(S_GameEngine* psEngine, const S_CameraDirectorEntry* psEntry, const RwV3d& vTarget, const S_Before& sBefore)
{
    RwV3d vCamera;
    if (!CameraMainPosition(psEngine, &vCamera))
        return;
    RwV3d vView = Sub(vTarget, vCamera);
    // With the target at the camera itself there is no direction to take. The zero vector makes
    // TurnTo hold the old view: damping leaves only a scaled copy of it, and without damping
    // nothing is set.
    if (!Normalise(&vView))
        vView = {0.0f, 0.0f, 0.0f};
    TurnTo(psEngine, psEntry, vView, sBefore);
}

// The priority word carries two things: the low byte ranks the shot and the 16 bits above it hold
// a camera id, which may force a facing along an axis. The result points into pvStore, so that
// must outlive its use; NULL means the object's own facing counts.
const RwV3d* FacingOverride(int32_t iPriority, RwV3d* pvStore)
{
    switch ((iPriority >> 8) & 0xffff) {
    case CAMID_FACE_X_AXIS: *pvStore = {1.0f, 0.0f, 0.0f}; return pvStore;
    case CAMID_FACE_Z_AXIS: *pvStore = {0.0f, 0.0f, 1.0f}; return pvStore;
    case CAMID_FACE_NX_AXIS: *pvStore = {-1.0f, 0.0f, 0.0f}; return pvStore;
    case CAMID_FACE_NZ_AXIS: *pvStore = {0.0f, 0.0f, -1.0f}; return pvStore;
    default: return NULL;
    }
}

bool IsFieldingCamera(const char* pszName)
{
    return CameraNameIs(pszName, "FieldingCamera") || CameraNameIs(pszName, "FieldingCameraReverse");
}

// Fixed position, looking at an object: the fielding camera's lift and turn lag.
void PlaceFixedLookAt(S_CameraDirector* psDirector, S_GameEngine* psEngine, S_CameraDirectorEntry* psEntry,
                      const S_Before& sBefore)
{
    // A working copy: the shift below starts from the entry's stored position every frame and so
    // does not add up.
    RwV3d P = psEntry->vPosition;
    RwV3d T;
    CameraGetTargetPosition(&T, psDirector, psEngine, psEntry->iTargetGoid);
    if (CameraNameIs(psEntry->szName, "FieldingCamera") || (CameraNameIs(psEntry->szName, "Default") && ReplayIsPlaying())) {
        RwV3d D = Sub(T, P);
        if (Normalise(&D) && D.y < kLiftSteepest) {
            // The shift grows from nothing at the threshold, so the camera does not jump. With D.y
            // at -0.5, k is (-0.4 + 0.5) * 15 = 1.5, which moves x by 1.5 and z by 1.8 towards
            // zero. Looking straight down gives the largest k, 9.
            const float k = (kLiftSteepest - D.y) * kLiftScale;
            P.x += T.x < 0.0f || CameraIsManualFieldingSide() ? k : -k;
            P.z += P.z < 0.0f ? kLiftTowardsMiddle * k : -kLiftTowardsMiddle * k;
        }
    }
    MoveTo(psEngine, psEntry, P, false, sBefore);
    LookAt(psEngine, psEntry, T, sBefore);
    const int iPhase = BallGetPhase();
    if (IsFieldingCamera(psEntry->szName) && (iPhase == BP_HELD || iPhase == BP_RETURNED)) {
        // LookAt has already turned the camera, so CurrentAt returns the new view. Three tenths of
        // last frame's view are mixed back in, on top of any damping the entry asks for.
        RwV3d vView = Add(Scale(sBefore.vAt, kTurnLagKept), Scale(CurrentAt(psEngine), kTurnLagNew));
        if (Normalise(&vView))
            engineCameraSetDirection(psEngine, &vView);
    }
}

// The head and ball-watching rules of the head cameras; T is the ball target position on
// entry. The zoom the camera ends with.
float HeadCameraTarget(S_GameEngine* psEngine, const S_CameraDirectorEntry* psEntry, const RwMatrix* pmBones,
                       const S_Before& sBefore, RwV3d* pvTarget)
{
    float fZoom = psEntry->fZoom;
    const bool bFielderHead = CameraNameIs(psEntry->szName, "FielderHead");
    // The share of the head's direction taken per frame: a frame time of 0.02 gives 0.001, or 0.01
    // for the manual fielding side.
    float k = psEngine->FrameTime * kHeadTurnPerSecond;
    float fNear = kHeadNear;
    float fFar = kHeadFar;
    if (bFielderHead && CameraIsManualFieldingSide()) {
        fNear = kHumanFielderHeadNear;
        fFar = kHumanFielderHeadFar;
        k *= kHumanFielderHeadTurnScale;
    }
    const RwV3d& vRoot = pmBones[kRootBone].pos;
    const RwV3d& vHead = pmBones[kDirectorHeadBone].pos;
    const RwV3d vBall = CameraGetBallPosition(psEngine);
    const RwV3d vApart = Sub(vRoot, vBall);
    const float fDist = std::sqrt(Dot(vApart, vApart));

    const S_BowlingAim& sAim = theGame()->sBowlingAim;
    const float t = sAim.fDriftTime;
    const float t0 = sAim.fDriftDuration;
    // While this holds, the aim watch takes precedence over the head rule below, however near the
    // ball is.
    if (CameraNameIs(psEntry->szName, "BatsmanHead") && sAim.iState == AIM_DRIFTING && t < t0 + kAimWatchRamp) {
        float w;
        if (t < kAimWatchRamp) {
            // With a drift of 2 seconds: at 0.25 the target is half ball, half aim point; at 0.75
            // it is all aim point with the zoom at 0.6 of the entry's; from 1.0 to 2.0 the zoom
            // stays at 0.2; at 2.25 the target is half way back to the ball.
            w = t / kAimWatchRamp;
        } else if (t <= t0) {
            w = 1.0f;
            float fOut = (t - kAimWatchRamp) / kAimWatchRamp;
            fOut = fOut < 0.0f ? 0.0f : (fOut > 1.0f ? 1.0f : fOut);
            fZoom = psEntry->fZoom * (1.0f - kAimWatchZoomOut * fOut);
        } else {
            w = 1.0f - (t - t0) / kAimWatchRamp;
        }
        // The aim point is scaled to engine units to match the bones. Its x is replaced by the
        // head's own, so only height and z follow the aim.
        const RwV3d vAim = {vHead.x, kCameraUnitsPerMetre * sAim.vAimPoint.y, kCameraUnitsPerMetre * sAim.vAimPoint.z};
        *pvTarget = Add(Scale(*pvTarget, 1.0f - w), Scale(vAim, w));
    } else if (fDist <= fFar) {
        // At the far range f is 1 and the view is wholly the head's; inside the near range only k
        // is taken, so the view almost holds still. Midway, at 0.34965 with k 0.001, f is 0.5005.
        // Beyond the far range the target stays on the ball.
        const float f = fDist <= fNear ? k : k + (1.0f - k) * (fDist - fNear) / (fFar - fNear);
        // The head bone's own up axis: where the player is looking.
        RwV3d W = Add(Scale(pmBones[kDirectorHeadBone].up, f), Scale(sBefore.vAt, 1.0f - f));
        Normalise(&W);
        RwV3d vLook = Scale(W, kHeadLookDistance);
        // Keeps the target at head height or above. Cutting y shortens the vector, which does no
        // harm because LookAt uses only the direction.
        if (vLook.y < 0.0f)
            vLook.y = 0.0f;
        *pvTarget = Add(vHead, vLook);
    }
    return fZoom;
}

// The skeleton matrices of a player position object, or NULL.
const RwMatrix* PlayerBones(S_GameEngine* psEngine, int32_t iGoid)
{
    // An id holds its kind in bits 16 to 23 and the player slot in the low byte. Negative ids are
    // refused before the bits are read, and both stumps ids are ruled out by name.
    if (iGoid < 0 || ((iGoid >> 16) & 0xff) != GOID_KIND_PLAYER || (iGoid & 0xff) >= kEnginePlayerSlots ||
        iGoid == GOID_STUMPS_BATTING_END || iGoid == GOID_STUMPS_BOWLER_END)
        return NULL;
    RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(psEngine, iGoid & 0xff);
    // Requiring more than six nodes lets callers read the root and head matrices without checks of
    // their own. The array belongs to the hierarchy and must not be freed.
    if (pSkeleton == NULL || pSkeleton->nodeCount <= kDirectorHeadBone || pSkeleton->matrices == NULL)
        return NULL;
    return RpHAnimHierarchyGetMatrixArray(pSkeleton);
}

// Following one object and looking at another: the head cameras and the replay's player
// cameras. The zoom the camera ends with.
float PlaceTrack(S_CameraDirector* psDirector, S_GameEngine* psEngine, S_CameraDirectorEntry* psEntry,
                 const RwV3d* pvFacing, const S_Before& sBefore)
{
    const char* pszName = psEntry->szName;
    const bool bHeadCamera = CameraNameIs(pszName, "FielderHead") || CameraNameIs(pszName, "BatsmanHead");
    // This camera changes hands with the active fielder: the entry's own position id is rewritten,
    // so the follow position and the bones fetched below belong to the new player. A slot that
    // matches no branch leaves the previous player in place.
    if (CameraNameIs(pszName, "FielderHead")) {
        const int s = FieldingGetActiveFielder();
        if (s >= SLOT_FIRST_FIELDER && s <= 11 && s != (psEntry->iPositionGoid & 0xff))
            psEntry->iPositionGoid = kDirectorFielderGoidBase + s;
        else if (s == SLOT_KEEPER)
            psEntry->iPositionGoid = kDirectorGoidKeeper;
        else if (s == SLOT_BOWLER)
            psEntry->iPositionGoid = kGoidBowler;
    }
    RwV3d P;
    CameraGetFollowPosition(&P, pvFacing, psEngine, psEntry->iPositionGoid, psEntry->fHeight, psEntry->fForward,
                            psEntry->fSide);
    const RwMatrix* pmBones = PlayerBones(psEngine, psEntry->iPositionGoid);
    if (pmBones != NULL) {
        if (ReplayIsPlaying() && (CameraNameIs(pszName, "Batsman") || CameraNameIs(pszName, "WicketKeeper") ||
                                  CameraNameIs(pszName, "Fielder"))) {
            // The follow position is raised and shifted by the head's offset from the root, so it
            // moves with the animation while keeping the entry's height, forward and side offsets.
            P = Add(P, Sub(pmBones[kDirectorHeadBone].pos, pmBones[kRootBone].pos));
            P.y += kReplayEyeLift;
        } else if (bHeadCamera) {
            // Here the bone replaces the follow position outright, so the entry's offsets count
            // only when there is no skeleton.
            P = pmBones[kDirectorHeadBone].pos;
        }
    }
    MoveTo(psEngine, psEntry, P, true, sBefore);

    float fZoom = psEntry->fZoom;
    RwV3d T;
    if (psEntry->iTargetGoid == GOID_BALL) {
        CameraGetBallTargetPosition(&T, psEntry->iTargetGoid, psDirector, psEngine);
        // Without a skeleton the camera simply watches the ball at the entry's zoom.
        if (bHeadCamera && pmBones != NULL)
            fZoom = HeadCameraTarget(psEngine, psEntry, pmBones, sBefore, &T);
    } else {
        CameraGetTargetPosition(&T, psDirector, psEngine, psEntry->iTargetGoid);
    }
    LookAt(psEngine, psEntry, T, sBefore);
    return fZoom;
}

// Sets position, then direction, then zoom for one entry. The result goes straight into the
// camera, where Blend picks it up as the end point of its mix.
void Place(S_CameraDirector* psDirector, S_GameEngine* psEngine, S_CameraDirectorEntry* psEntry,
           const RwV3d* pvFacing, const S_Before& sBefore)
{
    float fZoom = psEntry->fZoom;
    RwV3d P, vFacing, T;
    switch (psEntry->iBehaviour) {
    case kBehaviourFixed:
        MoveTo(psEngine, psEntry, psEntry->vPosition, false, sBefore);
        LookAt(psEngine, psEntry, psEntry->vTarget, sBefore);
        break;
    case kBehaviourLookAt:
        // No position flag, so the camera turns from wherever the last shot left it.
        CameraGetTargetPosition(&T, psDirector, psEngine, psEntry->iTargetGoid);
        LookAt(psEngine, psEntry, T, sBefore);
        break;
    case kBehaviourFollow:
        CameraGetFollowPosition(&P, pvFacing, psEngine, psEntry->iPositionGoid, psEntry->fHeight,
                                psEntry->fForward, psEntry->fSide);
        MoveTo(psEngine, psEntry, P, true, sBefore);
        // The same facing serves for the follow offsets and for the view, so a forced axis changes
        // both together.
        if (pvFacing != NULL)
            vFacing = *pvFacing;
        else
            CameraGetObjectFacing(&vFacing, psEngine, psEntry->iPositionGoid);
        TurnTo(psEngine, psEntry, vFacing, sBefore);
        break;
    case kBehaviourFollowFixedTarget:
        CameraGetFollowPosition(&P, pvFacing, psEngine, psEntry->iPositionGoid, psEntry->fHeight,
                                psEntry->fForward, psEntry->fSide);
        MoveTo(psEngine, psEntry, P, true, sBefore);
        LookAt(psEngine, psEntry, psEntry->vTarget, sBefore);
        break;
    case kBehaviourFixedLookAt:
        PlaceFixedLookAt(psDirector, psEngine, psEntry, sBefore);
        break;
    case kBehaviourTrack:
        fZoom = PlaceTrack(psDirector, psEngine, psEntry, pvFacing, sBefore);
        break;
    default:
        // Only the writers make entries: any other word places nothing.
        return;
    }
    engineCameraSetZoom(psEngine, fZoom);
}

// The rotation of a quaternion as matrix rows: each axis turned by it.
void QuatToRows(const RtQuat& q, RwMatrix* pm)
{
    const RwV3d aAxes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    RwV3d aRows[3];
    RtQuatTransformVectors(aRows, aAxes, 3, &q);
    pm->right = aRows[0];
    pm->up = aRows[1];
    pm->at = aRows[2];
}

// Clearing iPrevValid makes Blend return at once from the next frame on, leaving the placement of
// Place as it is.
void EndBlend(S_CameraDirector* psDirector, S_CameraDirectorEntry* psEntry)
{
    psEntry->fBlendTime = 0.0f;
    psEntry->fBlendDuration = 0.0f;
    psEntry->iBlendMode = CAMBLEND_CUT;
    psDirector->iPrevValid = 0;
}

// Must run after Place: it reads the new placement from the camera frame and overwrites it with a
// mix of that and mPrev. Place runs afresh each frame, so the end point of a blend may itself be
// moving.
void Blend(S_CameraDirector* psDirector, S_GameEngine* psEngine, S_CameraDirectorEntry* psEntry)
{
    if (g_bCameraFirstShot || !psDirector->iPrevValid)
        return;
    // Taken before the replay swap below. The swap changes the entry itself, so a linear blend in
    // a replay reads as linear here for one frame and as smooth afterwards.
    g_iCameraBlendMode = psEntry->iBlendMode;
    if (ReplayIsPlaying() && psEntry->iBlendMode == CAMBLEND_LINEAR)
        psEntry->iBlendMode = CAMBLEND_SMOOTH;
    if (psEntry->iBlendMode != CAMBLEND_LINEAR && psEntry->iBlendMode != CAMBLEND_SMOOTH)
        return;
    // A blend of no length has nothing to show between the two placements: it ends at once
    // rather than dividing by its zero duration.
    if (psEntry->fBlendTime > psEntry->fBlendDuration || !(psEntry->fBlendDuration > 0.0f)) {
        EndBlend(psDirector, psEntry);
        return;
    }
    RwFrame* pFrame = psEngine != NULL && psEngine->MainCamera != NULL ? RwCameraGetFrame(psEngine->MainCamera) : NULL;
    if (pFrame == NULL)
        return;
    // Time is advanced only at the end, so a blend starting at 0 first shows the previous shot
    // unchanged. With a duration of 0.5 and frames of 0.1, u runs 0, 0.2, 0.4 and so on; time
    // equal to the duration still blends and gives the new placement.
    const float u = psEntry->fBlendTime / psEntry->fBlendDuration;
    const RwMatrix& A = psDirector->mPrev;
    RwMatrix* pB = RwFrameGetMatrix(pFrame);
    RtQuat qA, qB, q;
    RtQuatConvertFromMatrix(&qA, &A);
    RtQuatConvertFromMatrix(&qB, pB);
    if (psEntry->iBlendMode == CAMBLEND_LINEAR) {
        q.imag = Add(qA.imag, Scale(Sub(qB.imag, qA.imag), u));
        q.real = qA.real + (qB.real - qA.real) * u;
        // A straight mix of unit quaternions falls short of unit length and would scale the
        // matrix: half way between two rotations 90 degrees apart it is about 0.92. A mix of next
        // to no length is not divided.
        const float fLength = std::sqrt(Dot(q.imag, q.imag) + q.real * q.real);
        if (fLength > kQuatMinLength) {
            q.imag = Scale(q.imag, 1.0f / fLength);
            q.real /= fLength;
        }
    } else {
        engineQuatSlerp(&q, &qA, &qB, u);
    }
    RwMatrix mBlend;
    QuatToRows(q, &mBlend);
    // The position moves in a straight line in both modes; only the rotation differs between them.
    mBlend.pos = Add(A.pos, Scale(Sub(pB->pos, A.pos), u));
    // The matrix is built from nothing and copied whole over the frame's own, so the flags and
    // padding need values too.
    mBlend.flags = rwMATRIXTYPEORTHOGONAL;
    mBlend.pad1 = mBlend.pad2 = mBlend.pad3 = 0;
    *pB = mBlend;
    // The matrix was written directly, so RenderWare has to be told that the frame changed before
    // the camera uses it.
    RwFrameUpdateObjects(pFrame);
    engineCameraSetZoom(psEngine, psDirector->fPrevZoom + (psEntry->fZoom - psDirector->fPrevZoom) * u);
    psEntry->fBlendTime += psEngine->FrameTime;
}

}  // namespace

// Copies the frame's own matrix, so changing the copy does not move the camera. On false pmOut is
// left untouched.
bool CameraMainMatrix(S_GameEngine* psEngine, RwMatrix* pmOut)
{
    RwFrame* pFrame = psEngine != NULL && psEngine->MainCamera != NULL ? RwCameraGetFrame(psEngine->MainCamera) : NULL;
    if (pFrame == NULL)
        return false;
    *pmOut = *RwFrameGetMatrix(pFrame);
    return true;
}

bool CameraMainPosition(S_GameEngine* psEngine, RwV3d* pvOut)
{
    RwMatrix m;
    if (!CameraMainMatrix(psEngine, &m))
        return false;
    *pvOut = m.pos;
    return true;
}

// The pointer leads into the ring, so its contents change once the slot is dropped or written
// again. Gives NULL when no shot is showing.
S_CameraDirectorEntry* CameraDirectorShown(S_CameraDirector* psDirector)
{
    if (psDirector == NULL || !ValidIndex(psDirector, psDirector->iCurrent))
        return NULL;
    return &psDirector->asEntries[psDirector->iCurrent];
}

void CameraDirectorInit(S_CameraDirector* psDirector)
{
    g_bCameraFirstShot = 1;
    if (psDirector == NULL)
        return;
    psDirector->iCapacity = kCameraDirectorEntries;
    psDirector->iCurrent = -1;
    psDirector->iWrite = 0;
    for (S_CameraDirectorEntry& sEntry : psDirector->asEntries) {
        ClearEntry(&sEntry);
        // Cleared entries have priority 0; -1 marks them as empty for CameraDirectorPick.
        sEntry.iPriority = -1;
    }
    psDirector->iPrevValid = 0;
}

// Finds the entry to show without changing the ring; -1 when there is none.
int CameraDirectorPick(S_CameraDirector* psDirector)
{
    if (psDirector == NULL)
        return -1;
    const int iCapacity = Capacity(psDirector);
    const int iWrite = ValidIndex(psDirector, psDirector->iWrite) ? psDirector->iWrite : 0;
    int iBest = -1;
    int iBestByte = 0;
    // Oldest to newest: from the write index round to just before it. The slot at the write
    // index is cleared (priority 0) and waits for the next shot.
    for (int n = 0; n < iCapacity; ++n) {
        const int i = (iWrite + n) % iCapacity;
        const int32_t iPriority = psDirector->asEntries[i].iPriority;
        if (iPriority < 0 || (i >= iWrite && iPriority == 0))
            continue;
        const int iByte = iPriority & 0xff;
        // The lowest byte wins, and on a tie the newer shot does: bytes 3, 1, 1 from oldest to
        // newest give the third.
        if (iBest < 0 || iByte <= iBestByte) {
            iBest = i;
            iBestByte = iByte;
        }
    }
    if (iBest > 0)
        g_bCameraFirstShot = 0;
    return iBest;
}

// Marks the slot as empty but leaves the write index and iCurrent alone. The other fields stay
// until EndWrite clears the slot for reuse.
void CameraDirectorDrop(S_CameraDirector* psDirector, int iIndex)
{
    if (psDirector == NULL || !ValidIndex(psDirector, iIndex))
        return;
    psDirector->asEntries[iIndex].iPriority = -1;
    psDirector->asEntries[iIndex].szName[0] = '\0';
}

// Returns the index just dropped. iCurrent still points at it until the next update picks again.
int CameraDirectorDropCurrent(S_CameraDirector* psDirector)
{
    if (psDirector == NULL)
        return -1;
    CameraDirectorDrop(psDirector, psDirector->iCurrent);
    return psDirector->iCurrent;
}

// Like the other adders, returns the index of the filled entry, or -1 with nothing written when a
// pointer is missing.
int CameraDirectorAddFixed(S_CameraDirector* psDirector, int32_t iPriority, const RwV3d* pvPosition,
                           const RwV3d* pvTarget, float fZoom)
{
    if (psDirector == NULL || pvPosition == NULL || pvTarget == NULL)
        return -1;
    S_CameraDirectorEntry* psEntry = BeginWrite(psDirector, kBehaviourFixed, iPriority);
    psEntry->vPosition = *pvPosition;
    psEntry->vTarget = *pvTarget;
    psEntry->fZoom = fZoom;
    // The scoreboard stands where it stands whichever way the match is played.
    if (Mirrored(psEntry) && !CameraNameIs(psEntry->szName, "Scoreboard")) {
        psEntry->vPosition.z = -psEntry->vPosition.z;
        psEntry->vTarget.z = -psEntry->vTarget.z;
    }
    return EndWrite(psDirector);
}

int CameraDirectorAddLookAtObject(S_CameraDirector* psDirector, int32_t iPriority, int32_t iTargetGoid, float fZoom)
{
    if (psDirector == NULL)
        return -1;
    S_CameraDirectorEntry* psEntry = BeginWrite(psDirector, kBehaviourLookAt, iPriority);
    psEntry->iTargetGoid = iTargetGoid;
    psEntry->fZoom = fZoom;
    return EndWrite(psDirector);
}

int CameraDirectorAddFollowObject(S_CameraDirector* psDirector, int32_t iPriority, int32_t iPositionGoid,
                                  float fSide, float fHeight, float fForward, float fZoom)
{
    if (psDirector == NULL)
        return -1;
    S_CameraDirectorEntry* psEntry = BeginWrite(psDirector, kBehaviourFollow, iPriority);
    psEntry->iPositionGoid = iPositionGoid;
    psEntry->fSide = fSide;
    psEntry->fHeight = fHeight;
    psEntry->fForward = fForward;
    psEntry->fZoom = fZoom;
    return EndWrite(psDirector);
}

int CameraDirectorAddFollowObjectFixedTarget(S_CameraDirector* psDirector, int32_t iPriority, const RwV3d* pvTarget,
                                             int32_t iPositionGoid, float fSide, float fHeight, float fForward,
                                             float fZoom)
{
    if (psDirector == NULL || pvTarget == NULL)
        return -1;
    S_CameraDirectorEntry* psEntry = BeginWrite(psDirector, kBehaviourFollowFixedTarget, iPriority);
    psEntry->vTarget = *pvTarget;
    psEntry->iPositionGoid = iPositionGoid;
    psEntry->fSide = fSide;
    // The height is divided by ten here only: 15 is stored as 1.5, while the other follow shots
    // keep the value as given.
    psEntry->fHeight = fHeight / 10.0f;
    psEntry->fForward = fForward;
    psEntry->fZoom = fZoom;
    // Only the fixed target is mirrored; the position comes from the followed object.
    if (Mirrored(psEntry))
        psEntry->vTarget.z = -psEntry->vTarget.z;
    return EndWrite(psDirector);
}

int CameraDirectorAddFixedLookAtObject(S_CameraDirector* psDirector, int32_t iPriority, int32_t iTargetGoid,
                                       const RwV3d* pvPosition, float fZoom)
{
    if (psDirector == NULL || pvPosition == NULL)
        return -1;
    S_CameraDirectorEntry* psEntry = BeginWrite(psDirector, kBehaviourFixedLookAt, iPriority);
    psEntry->iTargetGoid = iTargetGoid;
    psEntry->vPosition = *pvPosition;
    psEntry->fZoom = fZoom;
    if (Mirrored(psEntry))
        psEntry->vPosition.z = -psEntry->vPosition.z;
    return EndWrite(psDirector);
}

int CameraDirectorAddTrackObjects(S_CameraDirector* psDirector, int32_t iPriority, int32_t iTargetGoid,
                                  int32_t iPositionGoid, float fSide, float fHeight, float fForward, float fZoom)
{
    if (psDirector == NULL)
        return -1;
    S_CameraDirectorEntry* psEntry = BeginWrite(psDirector, kBehaviourTrack, iPriority);
    psEntry->iTargetGoid = iTargetGoid;
    psEntry->iPositionGoid = iPositionGoid;
    psEntry->fSide = fSide;
    psEntry->fHeight = fHeight;
    psEntry->fForward = fForward;
    psEntry->fZoom = fZoom;
    if (Mirrored(psEntry) && ReplayIsPlaying() && CameraNameIs(psEntry->szName, "BallTrack")) {
        // Turning both offsets round puts the camera on the opposite side of the object at the
        // same height.
        psEntry->fForward = -psEntry->fForward;
        psEntry->fSide = -psEntry->fSide;
    }
    return EndWrite(psDirector);
}

int CameraDirectorUpdate(S_CameraDirector* psDirector)
{
    if (psDirector == NULL)
        return -1;
    S_GameEngine* psEngine = theGameEngine();

    CameraSmoothUpdatePlayers(psEngine);
    CameraSmoothUpdateBall(NULL, psEngine);

    const int iPick = CameraDirectorPick(psDirector);
    // A shot that loses its place is dropped for good, so it does not come back when the new one
    // ends.
    if (iPick != psDirector->iCurrent && iPick >= 0 && ValidIndex(psDirector, psDirector->iCurrent))
        CameraDirectorDrop(psDirector, psDirector->iCurrent);
    psDirector->iCurrent = iPick;
    // Each drop empties a slot, so this ends within the ring's length.
    while (CameraDirectorShown(psDirector) != NULL && psDirector->asEntries[psDirector->iCurrent].iState != 1 &&
           psDirector->asEntries[psDirector->iCurrent].iState != 2) {
        // Only states 1 and 2 are shown. A shot picked in any other state is thrown away rather
        // than kept waiting, so its state must be set before the update that first picks it.
        CameraDirectorDrop(psDirector, psDirector->iCurrent);
        psDirector->iCurrent = CameraDirectorPick(psDirector);
    }

    g_iCameraBlendMode = 0;
    S_CameraDirectorEntry* psEntry = CameraDirectorShown(psDirector);
    if (psEntry != NULL) {
        g_iCameraCurrentEntry = psDirector->iCurrent;
        RwV3d vFacingStore;
        const RwV3d* pvFacing = FacingOverride(psEntry->iPriority, &vFacingStore);
        RwMatrix mBefore;
        if (CameraMainMatrix(psEngine, &mBefore)) {
            // Taken before Place moves anything. During a blend this is last frame's mixed view,
            // so damping leans on what was on screen and not on the last pure placement.
            const S_Before sBefore = {mBefore.pos, mBefore.at};
            Place(psDirector, psEngine, psEntry, pvFacing, sBefore);
        }
        Blend(psDirector, psEngine, psEntry);
    }

    // Checked after Place and Blend because both set the zoom, and also in frames with no shot.
    if (engineCameraGetZoom(psEngine) < kCameraZoomFloor)
        engineCameraSetZoom(psEngine, kCameraZoomFloor);
    CameraBatsmanLookUpdate(psEngine, psDirector);
    CameraStumpShakeUpdate(psEngine, psDirector);
    return psDirector->iCurrent;
}

void CameraGetCurrentName(char* pszText)
{
    if (pszText == NULL)
        return;
    const S_CameraDirectorEntry* psEntry = CameraDirectorShown(theGame()->pCameraDirector);
    if (psEntry == NULL) {
        pszText[0] = '\0';
        return;
    }
    // Copies a fixed number of bytes whatever the length of the name, so the caller's buffer must
    // hold kCameraEntryNameBytes. The last byte is always the terminator.
    memcpy(pszText, psEntry->szName, kCameraEntryNameBytes - 1);
    pszText[kCameraEntryNameBytes - 1] = '\0';
}
