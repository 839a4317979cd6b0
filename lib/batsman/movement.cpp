// The batsmen's places and animations around a delivery: the striker's stance, idles and
// settling, his shuffle across the crease before the ball, stroke and reaction
// animations with their facing, the turn back after stepping down the pitch, the
// non-striker's stand and backing up, the bat-length measurement and the bone and bat-end
// positions the collision and running code read.
//
// The scene holds positions in its own units; everything here works in metres and
// converts at each call into the scene.
#include <cmath>
#include <cstring>

#include "engine/plugin/hanim/hanim.h"
#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/batsman/stroke_local.h"
#include "lib/bowler/bowler.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"

namespace {

// Sideways distance from the middle line in metres; BatsmanStartPositionFor picks the sign from
// the mirror flag and the end being played from.
constexpr float kStrikerX = 0.8f;
// Distance of the striker's crease from the origin along z, in metres. BatsmanClampInCrease uses
// the same value, so a shuffling striker stays on the line he was first placed on.
constexpr float kMovementCreaseZ = 8.84f;
constexpr float kNonStrikerX = 2.0f;
constexpr float kNonStrikerZ = -9.4f;
// The bone whose height BatsmanMeasureReach takes as the bat length.
constexpr int kMovementBatBone = 16;
constexpr float kMeasureAheadS = 0.1f;
constexpr float kMeasureSpot = 100.0f;   // scene units, well away from everything
constexpr float kShuffleBlendS = 0.1f;
constexpr float kShuffleSpeed = 0.5f;
constexpr float kStickShuffle = 0.25f;   // a quarter of the way over (32 of 128)
constexpr float kBackUpClockS = 5.0f;
constexpr float kBackUpBlendS = 0.3f;
constexpr float kHumanOutOfGroundS = 2.0f;
constexpr float kAdvanceStepS = 0.01f;

// Indexed directly by the BATANIM_ values, so the names must stay in the order of that enum.
// Adding a value without a name leaves a null pointer at the end of the table.
const char* const kapszBatAnims[BATANIM_COUNT] = {
    "stnce01", "stnce01a", "stnce03", "stnce06", "stnce07", "stnce08", "stnce34l", "stnce34r",
    "shot33",  "bmill03",  "bmill03a", "batnon02", "batnon03", "basic04d", "hit01", "hit02",
    "hit03",
};

// Bat length for player slots 0 and 1, kept divided by kBatLengthScale: writers divide and
// BatsmanGetBatLength multiplies. Both stay 0 until BatsmanMeasureReach or BatsmanSetBatLength has
// run.
float s_afBatLength[2] = {0.0f, 0.0f};

// Any non-zero iMirror becomes the one flag value that the engine calls take, ready to be combined
// with the ANIMF_ flags.
int MirrorFlag(const S_Batsman* psBatsman)
{
    return psBatsman->iMirror != 0 ? (int)kBatsmanMirror : 0;
}

// Returns a copy in scene units, not metres, so it goes back into the queue calls unconverted.
// Callers take it before they reset the animation control, which lets the new animation start
// where the player stood. A missing position gives the origin.
RwV3d SceneAtHeight0(S_GameEngine* psEngine, int iSlot)
{
    const RwV3d* pv = engineGetPlayerPosition(psEngine, iSlot);
    RwV3d v = pv != NULL ? *pv : RwV3d{0.0f, 0.0f, 0.0f};
    v.y = 0.0f;
    return v;
}

// Only -1 means the reversed end; any other value, 0 included, counts as 1.
int MovementZDir(void)
{
    return theGame()->iZDir == -1 ? -1 : 1;
}

// Types 2 to 6, both included, put the non-striker on the other side of the pitch and mirror him.
bool BowlerIsLeftArmType(int iType)
{
    return iType >= 2 && iType <= 6;
}

}  // namespace

// Looks the name up on each call. An index outside the table gives 0, which is why
// BatsmanPlayStroke trusts a match only on ids above 0.
int BatsmanAnim(int iWhich)
{
    if (iWhich < 0 || iWhich >= BATANIM_COUNT)
        return 0;
    return AnimFindByName(kapszBatAnims[iWhich]);
}

bool BatsmanAnimIs(int iAnim, int iWhich)
{
    return iWhich >= 0 && iWhich < BATANIM_COUNT && AnimIsFoundAs(iAnim, kapszBatAnims[iWhich]);
}

// Metres, for player slots 0 and 1; any other slot reads as length 0 and does not index the array.
float BatsmanGetBatLength(int iSlot)
{
    return iSlot == 0 || iSlot == 1 ? s_afBatLength[iSlot] * kBatLengthScale : 0.0f;
}

void BatsmanSetBatLength(int iSlot, float fMetres)
{
    if (iSlot == 0 || iSlot == 1)
        s_afBatLength[iSlot] = fMetres / kBatLengthScale;
}

// =======================================================================================
// Reach, bones and the bats

void BatsmanMeasureReach(void)
{
    // Poses each player in the held basic04d animation with his root at height 0, asks for the bat
    // bone 0.1 s ahead, and takes that bone's height as the bat length.
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return;
    const RwV3d vSpot = {kMeasureSpot, 0.0f, kMeasureSpot};
    for (int iSlot = 0; iSlot < 2; ++iSlot) {
        // The save, reset and restore belong together: the measuring pose replaces whatever the
        // player was doing, and the restore puts it back. It runs even when no bone matrix came
        // back, so keep early exits out of this loop.
        engineSaveAnimationControl(psEngine, iSlot);
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_BASIC04D), ANIMF_HOLD, 0.0f,
                             &vSpot);
        const RwMatrix* pm = enginePredictBoneMatrix(psEngine, iSlot, kMovementBatBone, kMeasureAheadS);
        // Stored in the divided form, so BatsmanGetBatLength returns the bone's height in metres.
        // Without a matrix the previous length stays.
        if (pm != NULL)
            s_afBatLength[iSlot] = pm->pos.y * kSceneToMetres / kBatLengthScale;
        engineRestoreAnimationControl(psEngine, iSlot);
    }
}

// The output is zeroed before the engine and the batsman are checked, so a caller without either
// gets the origin and not stale values.
void BatsmanGetBonePosition(RwV3d* pvOut, const S_Batsman* psBatsman, int iBone)
{
    if (pvOut == NULL)
        return;
    *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || psBatsman == NULL)
        return;
    RwV3d v = {0.0f, 0.0f, 0.0f};
    engineGetPlayerBonePosition(&v, psEngine, psBatsman->iPlayerSlot, iBone);
    *pvOut = RwV3d{v.x * kSceneToMetres, v.y * kSceneToMetres, v.z * kSceneToMetres};
}

// Fetches the skeleton's matrix array once, so that several bones can be read without an engine
// call for each. The result borrows the array and does not copy it, so use it at once and do not
// keep it beyond the skeleton's life. When pMatrices stays NULL the two readers below go through
// the engine bone by bone.
S_BatsmanBones BatsmanBonesOf(const S_Batsman* psBatsman)
{
    S_BatsmanBones s = {psBatsman, NULL, 0};
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || psBatsman == NULL || psBatsman->iPlayerSlot < 0 ||
        psBatsman->iPlayerSlot >= kEnginePlayerSlots)
        return s;
    RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(psEngine, psBatsman->iPlayerSlot);
    const RwMatrix* pMatrices = pSkeleton != NULL ? RpHAnimHierarchyGetMatrixArray(pSkeleton) : NULL;
    // A skeleton with fewer than kPlayerBones nodes is refused as a whole. BatsmanBoneMatrix
    // relies on this: it checks its index against kPlayerBones and not against iNodes.
    if (pMatrices != NULL && pSkeleton->nodeCount >= kPlayerBones) {
        s.pMatrices = pMatrices;
        s.iNodes = pSkeleton->nodeCount;
    }
    return s;
}

// Metres on both paths. pvOut must not be null when the matrices are present; only the fallback
// checks it.
void BatsmanBonePosition(RwV3d* pvOut, const S_BatsmanBones& sBones, int iBone)
{
    if (sBones.pMatrices == NULL || iBone < 0 || iBone >= sBones.iNodes) {
        BatsmanGetBonePosition(pvOut, sBones.psBatsman, iBone);
        return;
    }
    const RwV3d& v = sBones.pMatrices[iBone].pos;
    *pvOut = RwV3d{v.x * kSceneToMetres, v.y * kSceneToMetres, v.z * kSceneToMetres};
}

// With neither matrices nor an engine and batsman to fall back on, pmOut is left untouched, so
// callers should initialise it.
void BatsmanBoneMatrix(RwMatrix* pmOut, const S_BatsmanBones& sBones, int iBone)
{
    if (sBones.pMatrices == NULL || iBone < 0 || iBone >= kPlayerBones) {
        S_GameEngine* psEngine = theGameEngine();
        if (psEngine != NULL && sBones.psBatsman != NULL)
            PlayerGetBoneMatrix(pmOut, psEngine, sBones.psBatsman->iPlayerSlot, iBone);
        return;
    }
    *pmOut = sBones.pMatrices[iBone];
    // Only the orientation is passed on; the array's position is in scene units, and
    // BatsmanBonePosition is the way to get it in metres.
    pmOut->pos = {0.0f, 0.0f, 0.0f};
}

// Returns 1 only when the engine supplied a bat. The units are mixed: pvPosition stays in scene
// units while *pfLength, which is optional and written only on success, is in metres.
int BatsmanGetBatPose(int iSlot, RwV3d* pvPosition, RwMatrix* pmBat, float* pfLength)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || (iSlot != 0 && iSlot != 1) || pvPosition == NULL || pmBat == NULL)
        return 0;
    if (!engineGetPlayerBat(psEngine, iSlot, pvPosition, pmBat))
        return 0;
    if (pfLength != NULL)
        *pfLength = BatsmanGetBatLength(iSlot);
    return 1;
}

namespace {

// Goes from the bat's position along its at axis by the bat length. With a length of 0.9 and an
// axis of (0, -0.6, 0.8) the end lies 0.54 m lower and 0.72 m further along z.
void BatEnd(RwV3d* pvOut, int iSlot)
{
    if (pvOut == NULL)
        return;
    RwV3d vPos = {0.0f, 0.0f, 0.0f};
    RwMatrix mBat;
    memset(&mBat, 0, sizeof(mBat));
    float fLength = 0.0f;
    if (!BatsmanGetBatPose(iSlot, &vPos, &mBat, &fLength)) {
        // No bat in the scene: the origin, which is in nobody's ground.
        *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
        return;
    }
    // The scale cancels out, leaving the length in metres. That is why only vPos is converted
    // below and fAlong is not.
    const float fAlong = kBatLengthScale * (fLength / kBatLengthScale);
    pvOut->x = vPos.x * kSceneToMetres + mBat.at.x * fAlong;
    pvOut->y = vPos.y * kSceneToMetres + mBat.at.y * fAlong;
    pvOut->z = vPos.z * kSceneToMetres + mBat.at.z * fAlong;
}

}  // namespace

// Bats 1 and 2 are player slots 0 and 1, whichever of the two batsmen is on strike.
void BatsmanGetBat1End(RwV3d* pvOut)
{
    BatEnd(pvOut, 0);
}

void BatsmanGetBat2End(RwV3d* pvOut)
{
    BatEnd(pvOut, 1);
}

// =======================================================================================
// Start positions and stances

void BatsmanStartPositionFor(RwV3d* pvOut, float* pfHeading, int iRole, int bMirror,
                             int bLeftArm, int bRoundTheWicket, int iZDir)
{
    // Worked out for iZDir 1 first and then given a half turn for the other end. An unmirrored
    // striker gets x -0.8, z 8.84 and heading 180; with iZDir -1 that becomes 0.8, -8.84 and 360.
    // Headings are not wrapped into one turn.
    RwV3d v = {0.0f, 0.0f, 0.0f};
    float fHeading = 0.0f;
    if (iRole == BATSMAN_ROLE_STRIKER) {
        v.x = bMirror ? kStrikerX : -kStrikerX;
        v.z = kMovementCreaseZ;
        fHeading = bMirror ? 0.0f : 180.0f;
    } else {
        // Left arm and round the wicket each change the side, so together they cancel: right arm
        // over gives -2, right arm round 2, left arm over 2 and left arm round -2.
        v.x = bLeftArm ? kNonStrikerX : -kNonStrikerX;
        if (bRoundTheWicket)
            v.x = -v.x;
        v.z = kNonStrikerZ;
        fHeading = bMirror ? 60.0f : 120.0f;
    }
    if (iZDir == -1) {
        v.x = -v.x;
        v.z = -v.z;
        fHeading += 180.0f;
    }
    if (pvOut != NULL)
        *pvOut = v;
    if (pfHeading != NULL)
        *pfHeading = fHeading;
}

// Reads the bowler and the direction of play as they are now, so these must be set before a
// batsman is placed. A null batsman leaves both outputs unwritten.
void BatsmanStartPosition(RwV3d* pvOut, float* pfHeading, const S_Batsman* psBatsman)
{
    if (psBatsman == NULL)
        return;
    const S_Bowler* psBowler = &theGame()->sBowler;
    int iType = BowlerGetType(psBowler->pPlayer);
    BatsmanStartPositionFor(pvOut, pfHeading, psBatsman->iRole, psBatsman->iMirror != 0,
                            BowlerIsLeftArmType(iType), psBowler->bRoundTheWicket != 0, MovementZDir());
}

namespace {

// Puts him on his start position whatever he was doing, plays iFirst once and then loops iLoop.
// Callers must have refused a null batsman, because vStart is only filled for a real one.
void QueueFromStart(S_GameEngine* psEngine, S_Batsman* psBatsman, int iFirst, int iLoop)
{
    RwV3d vStart;
    float fHeading = 0.0f;
    BatsmanStartPosition(&vStart, &fHeading, psBatsman);
    const RwV3d vScene = {vStart.x * kMetresToScene, 0.0f, vStart.z * kMetresToScene};
    const int iMirror = MirrorFlag(psBatsman);
    const int iSlot = psBatsman->iPlayerSlot;
    engineResetAnimationControl(psEngine, iSlot);
    engineQueueAnimation(psEngine, iSlot, BatsmanAnim(iFirst), iMirror | ANIMF_FROM_GIVEN,
                         fHeading, &vScene);
    // A later item's angle is turned from the item before it: the loop keeps his heading.
    engineQueueAnimation(psEngine, iSlot, BatsmanAnim(iLoop), iMirror | ANIMF_IN_PLACE | ANIMF_LOOP, 0.0f, &vScene);
}

}  // namespace

// Stance 1 set here lasts until BatsmanReady sets it back to 0.
void BatsmanPlaceStriker(S_GameEngine* psEngine, S_Batsman* psBatsman)
{
    if (psEngine == NULL || psBatsman == NULL)
        return;
    engineSetPlayerStance(psEngine, psBatsman->iPlayerSlot, 1);
    QueueFromStart(psEngine, psBatsman, BATANIM_STNCE01, BATANIM_STNCE01A);
}

// The non-striker's mirror flag follows the side the bowler comes from, not his own record, and
// overwrites what was there. Left arm over gives the mirrored stand at x 2 with heading 60; left
// arm round flips it back to x -2 and 120, for iZDir 1.
void BatsmanPlaceNonStriker(S_GameEngine* psEngine, S_Batsman* psBatsman)
{
    if (psBatsman == NULL)
        return;
    const S_Bowler* psBowler = &theGame()->sBowler;
    bool bLeftArm = BowlerIsLeftArmType(BowlerGetType(psBowler->pPlayer));
    if (psBowler->bRoundTheWicket)
        bLeftArm = !bLeftArm;
    // Must precede QueueFromStart, which reads iMirror for both the heading and the animation
    // flag. The flag and the state are set even without an engine, so the records stay usable.
    psBatsman->iMirror = bLeftArm ? kBatsmanMirror : 0;
    psBatsman->iState = NONSTRIKER_STATE_AT_END;
    if (psEngine == NULL)
        return;
    QueueFromStart(psEngine, psBatsman, BATANIM_BMILL03, BATANIM_BMILL03A);
}

// Keeps his present place and angle, unlike BatsmanReady, which turns him to a fixed heading. Both
// are read before the reset, since they describe the animation being replaced.
void BatsmanSettle(S_Batsman* psBatsman)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || psBatsman == NULL)
        return;
    const int iSlot = psBatsman->iPlayerSlot;
    const RwV3d vPos = SceneAtHeight0(psEngine, iSlot);
    const float fAngle = engineGetAnimationStartAngle(psEngine, iSlot);
    const int iMirror = MirrorFlag(psBatsman);
    engineResetAnimationControl(psEngine, iSlot);
    engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_STNCE03),
                         iMirror | ANIMF_FROM_GIVEN, fAngle, &vPos);
    engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_STNCE06),
                         iMirror | ANIMF_IN_PLACE | ANIMF_LOOP, 0.0f, &vPos);
}

void BatsmanReady(S_Batsman* psBatsman)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || psBatsman == NULL)
        return;
    const int iSlot = psBatsman->iPlayerSlot;
    // The heading is set afresh, so any turn left over from earlier animations is dropped while
    // his place, shuffled or not, is kept. Unmirrored it is 180, or 0 from the other end; mirrored
    // 0 or -180.
    float fHeading = psBatsman->iMirror != 0 ? 0.0f : 180.0f;
    if (MovementZDir() == -1)
        fHeading -= 180.0f;
    const RwV3d vPos = SceneAtHeight0(psEngine, iSlot);
    const int iMirror = MirrorFlag(psBatsman);
    engineResetAnimationControl(psEngine, iSlot);
    engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_STNCE07),
                         iMirror | ANIMF_FROM_GIVEN, fHeading, &vPos);
    engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_STNCE08),
                         iMirror | ANIMF_IN_PLACE | ANIMF_LOOP, 0.0f, &vPos);
    engineSetPlayerStance(psEngine, iSlot, 0);
    CursorRelease(theGame()->apControllerPads[CONTROLLER_STRIKER]);
}

// There is no reset here, so the idle joins the existing queue. The id is returned for the caller
// to recognise it later; 0 means nothing was queued.
int BatsmanRandomIdle(S_Batsman* psBatsman)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || psBatsman == NULL)
        return 0;
    static const int kaiIdles[3] = {BATANIM_STNCE06, BATANIM_STNCE07, BATANIM_STNCE08};
    int iPick = RandomInt(0, 2);
    // Keeps a draw outside 0 to 2 from indexing past the three idles.
    if (iPick < 0 || iPick > 2)
        iPick = 0;
    const RwV3d vPos = SceneAtHeight0(psEngine, psBatsman->iPlayerSlot);
    const int iAnim = BatsmanAnim(kaiIdles[iPick]);
    engineQueueAnimation(psEngine, psBatsman->iPlayerSlot, iAnim,
                         MirrorFlag(psBatsman) | ANIMF_IN_PLACE | ANIMF_FROM_GIVEN, 0.0f, &vPos);
    return iAnim;
}

// =======================================================================================
// Strokes and reactions

void BatsmanPlayStroke(S_Batsman* psBatsman, int iAnim, int iFollowUp)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL || psBatsman == NULL)
        return;
    const bool bLeft = psBatsman->iMirror != 0;
    // With a shot, the heading is its facing plus 180, apart from the fixed headings of the hit
    // reactions, and mirroring takes it from 180. A facing of 30 gives 210, or -30 mirrored; the
    // other end adds 180 to either. Without a shot the animation's own root heading, turned from
    // radians to degrees, decides.
    float fHeading;
    if (psBatsman->pShot != NULL) {
        if (iAnim == BatsmanAnim(BATANIM_HIT01) && iAnim > 0)
            fHeading = -90.0f;
        else if ((iAnim == BatsmanAnim(BATANIM_HIT02) || iAnim == BatsmanAnim(BATANIM_HIT03)) &&
                 iAnim > 0)
            fHeading = 180.0f;
        else
            fHeading = (float)BatsmanShotGetFacing(psBatsman->pShot) + 180.0f;
        if (bLeft)
            fHeading = 180.0f - fHeading;
    } else {
        fHeading = engineGetAnimationRootHeading(iAnim, bLeft) * (180.0f / (float)M_PI);
        if (bLeft)
            fHeading += 180.0f;
    }
    if (MovementZDir() == -1)
        fHeading += 180.0f;

    const int iSlot = psBatsman->iPlayerSlot;
    const int iMirror = MirrorFlag(psBatsman);
    const RwV3d vPos = SceneAtHeight0(psEngine, iSlot);
    engineResetAnimationControl(psEngine, iSlot);
    engineQueueAnimation(psEngine, iSlot, iAnim, iMirror | ANIMF_FROM_GIVEN, fHeading, &vPos);
    engineUpdateAnimationControlAC(psEngine, iSlot, kAdvanceStepS);
    // Later items are turned from the item before them.
    if (iFollowUp > 0)
        engineQueueAnimation(psEngine, iSlot, iFollowUp, iMirror | ANIMF_FROM_GIVEN, 0.0f, &vPos);
    // iFollowUp has three meanings: above 0 it is an animation to play after the stroke, -99
    // leaves him without a return to the stance, and any other value goes from the stroke straight
    // to the stance.
    if (iFollowUp != -99) {
        engineQueueAnimationAligned(psEngine, iSlot, BatsmanAnim(BATANIM_STNCE01), iMirror);
        engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_STNCE01A),
                             iMirror | ANIMF_IN_PLACE | ANIMF_LOOP, 0.0f, &vPos);
    }
}

// =======================================================================================
// Shuffle and the crease clamp

int BatsmanShuffleDecide(int bOn, int bOff, int bFirst, int bSecond)
{
    // Results: -1 keeps things as they are, 0 goes back to the middle, 1 moves to the on position
    // and 2 to the off one. Already on, holding bSecond gives -1, letting go gives 0, and bFirst
    // crosses straight over with 2. From the middle bFirst wins if both are held.
    if (bOn) {
        if (bFirst)
            return 2;
        return bSecond ? -1 : 0;
    }
    if (bOff) {
        if (bSecond)
            return 1;
        return bFirst ? -1 : 0;
    }
    if (bFirst)
        return 2;
    if (bSecond)
        return 1;
    return -1;
}

// Returns whether he is away from the middle after this call. Without a pad on the striker's
// controller nothing moves and the answer is 0.
int BatsmanShuffle(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman)
{
    if (psEngine == NULL || psGame == NULL || psBatsman == NULL)
        return 0;
    S_Pad* pPad = psGame->apControllerPads[CONTROLLER_STRIKER];
    if (pPad == NULL)
        return 0;
    float fX = 0.0f, fY = 0.0f;
    PadGetStick(pPad, PAD_LSTICK, &fX, &fY);
    bool bA = PadIsHeld(pPad, PAD_LEFT) || fX < -kStickShuffle;
    bool bB = PadIsHeld(pPad, PAD_RIGHT) || fX > kStickShuffle;
    // Turns the player's left and right into the batsman's own two sides. Mirroring swaps them and
    // so does a camera looking from the opposite direction, so a mirrored batsman seen that way
    // has left and right as pressed.
    if (psBatsman->iMirror != 0) {
        bool b = bA;
        bA = bB;
        bB = b;
    }
    if (psGame->iZDir != psGame->iCameraZDir) {
        bool b = bA;
        bA = bB;
        bB = b;
    }

    const int iDecision =
        BatsmanShuffleDecide(psBatsman->bShuffleOn != 0, psBatsman->bShuffleOff != 0, bA, bB);
    // Leaving here while nothing changes matters: going on would start the blend again on every
    // call with the stick held.
    if (iDecision == -1)
        return psBatsman->bShuffleOn || psBatsman->bShuffleOff;

    int iAnim;
    if (iDecision == 0) {
        psBatsman->bShuffleOn = 0;
        psBatsman->bShuffleOff = 0;
        iAnim = BatsmanAnim(BATANIM_STNCE06);
    } else if (iDecision == 1) {
        psBatsman->bShuffleOn = 1;
        psBatsman->bShuffleOff = 0;
        iAnim = BatsmanAnim(BATANIM_STNCE34R);
    } else {
        psBatsman->bShuffleOff = 1;
        psBatsman->bShuffleOn = 0;
        iAnim = BatsmanAnim(BATANIM_STNCE34L);
    }
    const int iSlot = psBatsman->iPlayerSlot;
    // The queued angle is a difference from the angle he already started at, not an absolute
    // heading, so the start angle has to be read before the next control is created.
    float fHeading = engineGetAnimationRootHeading(iAnim, psBatsman->iMirror != 0) *
                         (180.0f / (float)M_PI) -
                     engineGetAnimationStartAngle(psEngine, iSlot);
    if (psBatsman->iMirror != 0)
        fHeading += 180.0f;
    if (psGame->iZDir == -1)
        fHeading -= 180.0f;
    engineCreateNextAnimationControl(psEngine, iSlot, kShuffleBlendS);
    engineQueueAnimationBlend(psEngine, iSlot, iAnim, MirrorFlag(psBatsman) | ANIMF_HOLD,
                              fHeading, NULL, kShuffleBlendS);
    engineSetAnimationSpeed(psEngine, iSlot, kShuffleSpeed);
    return psBatsman->bShuffleOn || psBatsman->bShuffleOff;
}

void BatsmanCreaseBounds(int bMirror, int iZDir, float* pfLow, float* pfHigh)
{
    bool bFirstWay = (!bMirror && iZDir != -1) || (bMirror && iZDir == -1);
    *pfLow = bFirstWay ? -0.6f : -0.2f;
    *pfHigh = bFirstWay ? 0.2f : 0.6f;
}

void BatsmanClampInCrease(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman)
{
    if (psEngine == NULL || psGame == NULL || psBatsman == NULL)
        return;
    // Outside a shuffle his position is left alone; otherwise this would pull him back to the
    // crease during strokes down the pitch.
    if (!psBatsman->bShuffleOn && !psBatsman->bShuffleOff)
        return;
    RwV3d* pvPos = engineGetPlayerPosition(psEngine, psBatsman->iPlayerSlot);
    if (pvPos == NULL)
        return;
    float fLow = 0.0f, fHigh = 0.0f;
    BatsmanCreaseBounds(psBatsman->iMirror != 0, psGame->iZDir, &fLow, &fHigh);
    float fX = pvPos->x * kSceneToMetres;
    fX = fX < fLow ? fLow : (fX > fHigh ? fHigh : fX);
    // Only x has a range; z is put back on the crease line each time, which removes any drift
    // forwards or backwards. An x of -0.75 with a low bound of -0.6 becomes -0.6.
    const float fZ = kMovementCreaseZ * (psGame->iZDir == -1 ? -1.0f : 1.0f);
    const RwV3d vNew = {fX * kMetresToScene, pvPos->y, fZ * kMetresToScene};
    engineSetPlayerPosition(psEngine, psBatsman->iPlayerSlot, &vNew,
                            engineGetAnimationStartAngle(psEngine, psBatsman->iPlayerSlot));
}

// =======================================================================================
// Turning back after stepping down the pitch

int BatsmanShouldTurnBack(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman)
{
    if (psEngine == NULL || psGame == NULL || psBatsman == NULL)
        return 0;
    // Only a stroke that advances down the pitch qualifies, and not once a hit animation has
    // played.
    if (psBatsman->bHitAnimPlayed || !BatsmanShotIsAdvance(psBatsman->pShot))
        return 0;
    const CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch != NULL && pMatch->m_ucDismissal != 0)
        return 0;
    // Getting back into his ground restarts the clock, so separate short spells outside do not add
    // up.
    if (BatsmanIsInGround(psBatsman, psBatsman->cEnd)) {
        psBatsman->fOutOfGroundTime = 0.0f;
        return 0;
    }
    // Adds a frame's time on each call, so call it once per frame. The computer's batsman turns on
    // the first frame outside; a human's waits for a leave request or for more than 2 s, about 100
    // calls at 0.02 s a frame.
    psBatsman->fOutOfGroundTime += psEngine->FrameTime;
    return !BatsmanBattingSideIsHuman(psGame) || psBatsman->bLeaveRequested ||
           psBatsman->fOutOfGroundTime > kHumanOutOfGroundS;
}

void BatsmanTurnBack(S_Batsman* psBatsman, S_GameEngine* psEngine, S_Game* psGame)
{
    if (psEngine == NULL || psGame == NULL || psBatsman == NULL)
        return;
    psBatsman->bTurned = 1;
    const int iSlot = psBatsman->iPlayerSlot;
    float fHeading = psBatsman->iMirror != 0 ? 90.0f : -90.0f;
    if (psGame->iZDir == -1)
        fHeading = -fHeading;
    // Together with the lines above this leaves two headings: -180 for an unmirrored batsman at
    // iZDir 1 or a mirrored one at -1, and 0 for the other two cases.
    fHeading -= 90.0f;
    const int iMirror = MirrorFlag(psBatsman);
    const RwV3d vPos = SceneAtHeight0(psEngine, iSlot);
    engineResetAnimationControl(psEngine, iSlot);
    engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_SHOT33), iMirror | ANIMF_FROM_GIVEN,
                         fHeading, &vPos);
    engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_STNCE01), iMirror | ANIMF_FROM_GIVEN, 0.0f, &vPos);
    engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_STNCE01A),
                         iMirror | ANIMF_IN_PLACE | ANIMF_LOOP, 0.0f, &vPos);
}

// =======================================================================================
// The non-striker

void BatsmanNonStrikerUpdate(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman)
{
    if (psEngine == NULL || psGame == NULL || psBatsman == NULL)
        return;
    const int iSlot = psBatsman->iPlayerSlot;
    // The states advance one way here, from at the end to backing up to backed up;
    // BatsmanPlaceNonStriker starts them over.
    if (psBatsman->iState == NONSTRIKER_STATE_AT_END) {
        const S_Bowler* psBowler = &psGame->sBowler;
        // Backing up starts in the last seconds of the run-up.
        if (psBowler->iState < BOWLER_STATE_RUNUP || psBowler->fRunUpClock > kBackUpClockS)
            return;
        const bool bMirror = psBatsman->iMirror != 0;
        const int iMirror = MirrorFlag(psBatsman);
        const RwV3d vPos = SceneAtHeight0(psEngine, iSlot);
        // Blends over 0.3 s from the stand he is in, where a reset would cut to the new animation.
        engineCreateNextAnimationControl(psEngine, iSlot, kBackUpBlendS);
        engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_BATNON03),
                             iMirror | ANIMF_FROM_GIVEN, bMirror ? -60.0f : 60.0f, &vPos);
        engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_BATNON02),
                             iMirror | ANIMF_FROM_GIVEN, 0.0f, &vPos);
        // Undoes the 60 degree turn of the first item: -60 and 60 when mirrored, 60 and -60
        // otherwise, so the turns in the queue add up to nothing.
        engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_BMILL03),
                             iMirror | ANIMF_FROM_GIVEN, bMirror ? 60.0f : -60.0f, &vPos);
        engineQueueAnimation(psEngine, iSlot, BatsmanAnim(BATANIM_BMILL03A),
                             iMirror | ANIMF_HOLD, 0.0f, &vPos);
        psBatsman->iState = NONSTRIKER_STATE_BACKING_UP;
    } else if (psBatsman->iState == NONSTRIKER_STATE_BACKING_UP) {
        float fTime = 0.0f;
        const int iPlaying = engineGetPlayerAnimation(psEngine, iSlot, &fTime);
        const int iBackUp = BatsmanAnim(BATANIM_BATNON02);
        // He counts as backed up once the second queued animation is playing, and
        // BatsmanIsReadyToRun accepts him from then on. The check knows only that animation, so
        // this update must run while it plays. The sign test keeps a negative id from matching.
        if (iPlaying >= 0 && iPlaying == iBackUp)
            psBatsman->iState = NONSTRIKER_STATE_BACKED_UP;
    }
}
