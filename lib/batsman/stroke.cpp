// The striker's stroke, frame by frame: from his stance through the ready state, where the
// stroke is chosen, to the swing, whose animation speed and footwork are fitted to the
// predicted ball, the contact that launches the ball along the shot file's key frame, and
// the follow-through.
//
// The plan and the bat lines belong to the stroke being played; the next delivery parks
// the predicted bat and a new stroke replaces the rest.
#include <cmath>
#include <cstring>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/batsman/stroke_local.h"
#include "lib/bowler/bowler.h"
#include "lib/match/database/database.h"
#include "lib/match/pending/pending.h"
#include "lib/match/practice/practice.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/match/umpire/umpire.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"


namespace {

// Converts a key frame's number in the shot file into seconds on the stroke's animation clock.
constexpr float kFramesPerSecond = 30.0f;
constexpr float kTurnBackAfterS = 0.6f;
constexpr float kFollowThroughS = 0.8f;
// Distance in z, at either end, beyond which a delivered ball that drew no stroke counts as gone.
// kBeatenZ is the nearer limit used once a swing is under way.
constexpr float kPastBatZ = 15.0f;
constexpr float kBeatenZ = 9.0f;
constexpr float kAdvanceRadius = 1.5f;
constexpr float kCpuTrajLimit = 0.5f;
// LiftBall uses this twice: as a time in seconds that separates a short bounce from a long one,
// and as the fraction of the lift limit that caps one frame's step. With a limit of 0.5 the cap is
// 0.15.
constexpr float kLiftShortBounceS = 0.3f;
// Fraction of the bat's length, measured from its base along the matrix's at axis, where the
// stroke should meet the ball.
constexpr float kContactSpot = 0.8f;
constexpr float kBatEdgeM = 0.06f;
constexpr float kBatCapsuleFrom = 0.2f;
constexpr float kBatCapsuleTo = 0.95f;
constexpr float kSpinLow = 10.0f;
constexpr float kSpinHigh = 20.0f;
constexpr int kAudioBatContact = 50;
constexpr int kAudioPastBat = 84;
constexpr int kRumbleStroke = 1;
constexpr int kStrokeBatBone = 16;
constexpr float kDegToRad = 0.017453292f;

// These masks are tested against the player's m_uSpecial. The favourite strokes are separate bits
// in m_uTraitsB, looked up through BatsmanFavouriteBit.
constexpr uint32_t kSpecialHitter = 0x2;
constexpr uint32_t kSpecialLofter = 0x8;
constexpr uint32_t kStrokeSpecialClass1024 = 0x10;

// Lines along the predicted bat, from which a struck ball leaves: 0 is the middle, 1 the edge used
// for edged balls, 2 the opposite edge used for bat-pad. BatsmanPredictBatAtContact fills them and
// BatsmanBatContact reads them.
S_BatLine s_asBatLines[3];
// The last speed given to the engine through SetSpeed. FollowThrough works from this copy, so a
// stroke speed set any other way would be missed when the swing is eased back to normal.
float s_fStrokeSpeed = 1.0f;
// Time of the contact frame on the stroke's animation clock, fixed when the stroke is chosen. The
// swing is held at this time, and the follow-through and the turn back are measured from it.
float s_fContactTime = 0.0f;
// Gives the computer a single choice per delivery; only the reset state clears it.
bool s_bCpuChoiceMade = false;
// Tells PlanAtRelease that choosing the stroke has already left a fresh prediction in this frame,
// so it is not made a second time. It is cleared at the start of each control call.
bool s_bPredictedThisFrame = false;
// The idle queued last, or -1 while none has been queued since the reset.
int s_iLastIdle = -1;
int s_iPrevAnim = -1;
float s_fPrevAnimTime = 0.0f;

RwV3d Add(const RwV3d& a, const RwV3d& b)
{
    return RwV3d{a.x + b.x, a.y + b.y, a.z + b.z};
}

RwV3d Scale(const RwV3d& a, float f)
{
    return RwV3d{a.x * f, a.y * f, a.z * f};
}

// Rotates a vector from the matrix's own axes into the world: x along right, y along up, z along
// at. The matrix's position is left out, so callers add the bat's base themselves.
RwV3d Turn(const RwMatrix& m, const RwV3d& v)
{
    return Add(Add(Scale(m.right, v.x), Scale(m.up, v.y)), Scale(m.at, v.z));
}

float Clamp(float f, float fLow, float fHigh)
{
    return f < fLow ? fLow : (f > fHigh ? fHigh : f);
}

bool IsHuman(void)
{
    return BatsmanBattingSideIsHuman(theGame()) != 0;
}

// Reduces the end of play to exactly 1 or -1, so callers can test for either value; any iZDir
// other than -1 counts as 1. At 1 the ball travels towards larger z, at -1 towards smaller z.
int StrokeZDir(void)
{
    return theGame()->iZDir == -1 ? -1 : 1;
}

float AnimationTime(S_GameEngine* psEngine, int iSlot, int* piAnim)
{
    float fTime = 0.0f;
    int iAnim = engineGetPlayerAnimation(psEngine, iSlot, &fTime);
    if (piAnim != NULL)
        *piAnim = iAnim;
    return fTime;
}

bool Playing(int iAnim, int iWhich)
{
    return BatsmanAnimIs(iAnim, iWhich);
}

void SetSpeed(S_GameEngine* psEngine, int iSlot, float fSpeed)
{
    s_fStrokeSpeed = fSpeed;
    engineSetAnimationSpeed(psEngine, iSlot, fSpeed);
}

// Ends the ball's business with the striker, whether he offered no stroke or was beaten. The
// passed state still runs through FollowThrough, which is what finishes the stroke.
void PastTheBat(S_Batsman* psStriker)
{
    BallSetPhase(BP_PASTBAT);
    BowlingMarkerHide();
    GameAudioEvent(kAudioPastBat);
    psStriker->iState = BATSMAN_STATE_PASSED;
}

// Loads a shot file and picks its key frame from the timing and loft held at this moment. Changing
// iTiming or bLofted afterwards does not move pSafKey, so settle both before calling.
void UseShotFile(S_Batsman* psStriker, int iSaf)
{
    psStriker->iSafIndex = iSaf;
    psStriker->pSafShot = BatsmanGetSafShot(iSaf);
    psStriker->pSafKey = const_cast<S_SafKeyFrame*>(
        BatsmanSelectKeyFrame(psStriker->pSafShot, psStriker->iTiming, (int)psStriker->bLofted));
}

void Predict(S_Batsman* psStriker, float* pfPitch)
{
    const float fPitch = BatsmanPredictBall(NULL);
    BatsmanAnalysePrediction(fPitch);
    BatsmanMisreadLine(psStriker);
    if (pfPitch != NULL)
        *pfPitch = fPitch;
}


void StartIdleIfDue(S_GameEngine* psEngine, S_Batsman* psStriker)
{
    int iAnim = -1;
    const float fTime = AnimationTime(psEngine, psStriker->iPlayerSlot, &iAnim);
    // An item has just started when the animation changed or its clock went back.
    const bool bStarted = iAnim != s_iPrevAnim || fTime < s_fPrevAnimTime;
    // Remembered before the early return, so that a start is noticed in one frame only. After a
    // reset the previous animation is -1, which makes the first animation seen count as just
    // started.
    s_iPrevAnim = iAnim;
    s_fPrevAnimTime = fTime;
    if (iAnim < 0 || !bStarted)
        return;
    // One idle waits behind the one playing: a new one goes in as the last one queued
    // (at first the stance loop) starts.
    if (s_iLastIdle < 0 ? Playing(iAnim, BATANIM_STNCE01A) : iAnim == s_iLastIdle)
        s_iLastIdle = BatsmanRandomIdle(psStriker);
}

// The bat as it will be at the stroke's contact frame: its position (metres) and matrix.
// Predicting the striker's pose there places his bat for that pose; the bat is then put
// back for the pose he stands in now. The prediction runs on from the pose he shows, not
// from his animation's clock, which is a frame ahead of it: in a fast downswing that frame
// turns the bat by tens of degrees.
bool PredictBatAtContact(S_GameEngine* psEngine, int iSlot, const S_SafKeyFrame* psKey, RwV3d* pvBase,
                         RwMatrix* pmBat)
{
    // A pose already beyond the contact frame gives a negative time; it is predicted zero seconds
    // ahead instead.
    const float fAhead = BatsmanContactFrameTime(psKey) - engineGetPlayerPoseTime(psEngine, iSlot);
    const RwMatrix* pm = enginePredictBoneMatrix(psEngine, iSlot, kStrokeBatBone, fAhead > 0.0f ? fAhead : 0.0f);
    RwV3d vPosition = {0.0f, 0.0f, 0.0f};
    const bool bPlaced = pm != NULL && engineGetPlayerBat(psEngine, iSlot, &vPosition, pmBat) != 0;
    // Runs whether or not the prediction worked. When it did not, the base comes out as zero and
    // the matrix may be unset, so callers must look at the result before using either.
    BatHeldUpdate(psEngine, iSlot, 0.0f);
    *pvBase = Scale(vPosition, kSceneToMetres);
    return bPlaced;
}

bool FaceButtonPressed(S_Game* psGame)
{
    S_Pad* pPad = psGame->apControllerPads[CONTROLLER_STRIKER];
    return IsHuman() && PadWasPressed(pPad, PAD_TRIANGLE | PAD_X | PAD_CIRCLE | PAD_SQUARE);
}

}  // namespace

// =======================================================================================
// Key frames, segments and factors

float BatsmanContactFrameTime(const S_SafKeyFrame* psKey)
{
    // A missing key or frame number below 1 gives time zero, which the planner then treats as a
    // contact frame already reached.
    if (psKey == NULL || psKey->iFrame <= 0)
        return 0.0f;
    // Frames are numbered from 1, so frame 1 is time 0 and frame 16 is 15 / 30 = 0.5 s.
    return (float)(psKey->iFrame - 1) / kFramesPerSecond;
}

const S_SafKeyFrame* BatsmanSelectKeyFrame(const S_SafShot* psShot, int iTiming, int iLoft)
{
    if (psShot == NULL)
        return NULL;
    // Seven timing classes share five keys: class 3 takes the middle key 2, class 0 shares key 4
    // with class 5, and class 6 shares key 0 with class 1. A class out of range also falls back to
    // key 2.
    static const int kaiKey[7] = {4, 0, 1, 2, 3, 4, 0};
    const int iKey = iTiming >= 0 && iTiming < 7 ? kaiKey[iTiming] : 2;
    // The lofted block is taken for a loft of exactly 1; other values give the normal block.
    return &psShot->asKey[iLoft == 1 ? SAF_BLOCK_6HIT : SAF_BLOCK_NORMAL][iKey];
}

float BatsmanClosestOnSegment(RwV3d* pvOut, const RwV3d* pvPoint, const RwV3d* pvStart,
                              const RwV3d* pvEnd)
{
    // The midpoint stands as the answer if no sample comes nearer than the starting distance.
    float fBestFraction = 0.5f;
    float fBest = 99999.0f;
    RwV3d vBest = {(pvStart->x + pvEnd->x) * 0.5f, (pvStart->y + pvEnd->y) * 0.5f,
                   (pvStart->z + pvEnd->z) * 0.5f};
    // Tries 101 evenly spaced points instead of solving for the nearest one, so the answer is good
    // to about a hundredth of the segment. The result is a fraction: 0 at the start, 1 at the end.
    for (int i = 0; i <= 100; ++i) {
        const float f = (float)i * 0.01f;
        const RwV3d v = {pvStart->x + (pvEnd->x - pvStart->x) * f,
                         pvStart->y + (pvEnd->y - pvStart->y) * f,
                         pvStart->z + (pvEnd->z - pvStart->z) * f};
        const float dx = v.x - pvPoint->x, dy = v.y - pvPoint->y, dz = v.z - pvPoint->z;
        const float fDistance = sqrtf(dx * dx + dy * dy + dz * dz);
        // The strict comparison keeps the first of equally near points, so a segment of zero
        // length returns 0.
        if (fDistance < fBest) {
            fBest = fDistance;
            fBestFraction = f;
            vBest = v;
        }
    }
    if (pvOut != NULL)
        *pvOut = vBest;
    return fBestFraction;
}

float BatsmanFaceFactor(float f, int bHuman, int iOversLimit, int iDifficulty, int bAdvance)
{
    // Full value at 0.66 along the bat, falling off to both sides: 0.5 gives 1 - 0.16 / 1.1 =
    // 0.85, and 0 gives 0.4, which the branches below raise to their floor of 0.7.
    const float fFromMiddle = 1.0f - fabsf(f - 0.66f) / 1.1f;
    float k = 1.0f;
    if (!bHuman) {
        // For the computer the place on the bat matters except in matches of 10 or 20 overs, where
        // the factor stays 1.
        if (iOversLimit != 10 && iOversLimit != 20)
            k = fFromMiddle < 0.7f ? 0.7f : fFromMiddle;
    } else if (iDifficulty == 2) {
        // A human is judged on this difficulty alone. A hit between 0.6 and 0.7 earns 1.1, the one
        // case in which the factor exceeds 1.
        k = (f >= 0.6f && f <= 0.7f) ? 1.1f : Clamp(fFromMiddle, 0.7f, 1.0f);
    }
    // Coming down the pitch removes the penalty for a poor spot but leaves the 1.1 bonus alone.
    if (bAdvance && k < 1.0f)
        k = 1.0f;
    return k;
}

// Stroke classes and the player's favourite strokes use different bit layouts, so one is looked up
// from the other: class 1024 becomes trait bit 0x800. Zero means the class has no favourite bit,
// and the caller must test for that before masking.
uint32_t BatsmanFavouriteBit(uint32_t uClass)
{
    switch (uClass) {
    case 16: return 0x2;
    case 32: return 0x4;
    case 64: return 0x100;
    case 128: return 0x8;
    case 256: return 0x20;
    case 1024: return 0x800;
    case 2048: return 0x1000;
    case 4096: return 0x1;
    case 8192: return 0x40;
    case 0x4000: return 0x80;
    case 0x10000: return 0x200;
    default: return 0;
    }
}

const S_BatLine* BatsmanGetBatLines(void)
{
    return s_asBatLines;
}

float BatsmanGetStrokeSpeed(void)
{
    return s_fStrokeSpeed;
}

// How far, in metres, the computer's footwork may carry him across. It is 0.35 unless the
// difficulty is 1 or 2, the aim point lies beyond 8 in z and its x is on the permitted side; then
// it is 0.4 or 0.5.
float BatsmanCpuPositionLimit(void)
{
    const int iDifficulty = MatchGetDifficulty();
    if (iDifficulty != 1 && iDifficulty != 2)
        return 0.35f;
    const S_Batsman* psStriker = BatsmanGetStriker();
    const bool bLeft = psStriker != NULL && psStriker->iMirror != 0;
    const int iZDir = StrokeZDir();
    RwV3d vAim = {0.0f, 0.0f, 0.0f};
    BowlingGetAimPoint(&vAim);
    if (fabsf(vAim.z) <= 8.0f)
        return 0.35f;
    // Mirroring the batsman or changing ends swaps the side in x, and doing both cancels out. An
    // unmirrored batsman at direction 1 on difficulty 2 gets 0.5 for an aim x of 0.2, but 0.35 for
    // 0.6.
    const bool bFirstWay = (!bLeft && iZDir == 1) || (bLeft && iZDir == -1);
    const bool bFits = bFirstWay ? vAim.x < 0.4f : vAim.x > -0.4f;
    if (!bFits)
        return 0.35f;
    return iDifficulty == 1 ? 0.4f : 0.5f;
}

// =======================================================================================
// Launch

float BatsmanShotDirection(const S_Batsman* psStriker)
{
    // Without a key frame the heading is 0, which BatsmanShotVelocity's sine and cosine would turn
    // into straight along +z.
    if (psStriker == NULL || psStriker->pSafKey == NULL)
        return 0.0f;
    // The mirrored heading is the negative of the unmirrored one. With a direction of 200, an area
    // of 10 and fStickFine at 0.5 the heading is 25 degrees, or -25 mirrored; playing from the
    // other end adds 180 to either. The result is not wrapped, as it only feeds a sine and cosine.
    const S_SafKeyFrame* k = psStriker->pSafKey;
    float h;
    if (psStriker->iMirror == 0)
        h = k->fDirection - 180.0f + k->fDirectionArea * psStriker->fStickFine;
    else
        h = 180.0f - k->fDirection - k->fDirectionArea * psStriker->fStickFine;
    if (StrokeZDir() == -1)
        h += 180.0f;
    return h;
}

// Turns the key frame into a launch velocity, which stays zero when there is no stroke or key. It
// also changes the striker: an edge or bat-pad replaces his shot file and sets the applied flags
// that BatsmanBatContact reads afterwards.
void BatsmanShotVelocity(S_Batsman* psStriker, RwV3d* pvOut)
{
    if (pvOut == NULL)
        return;
    *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
    if (psStriker == NULL || psStriker->pShot == NULL)
        return;
    // 1. The computer spreads his strokes over the whole direction area.
    if (!IsHuman()) {
        psStriker->fStickFine = RandomFloat(-1.0f, 1.0f);
        psStriker->fStickPower = 1.0f;
    }

    // 2. Edges and bat-pad take their own flights.
    if (psStriker->bEdge) {
        // An edge needs a shot file of its own. If the stroke has none, the edge is dropped and
        // the ball flies as a normal hit.
        const int iEdge = BatsmanShotGetEdgeSaf(psStriker->pShot);
        if (iEdge != kSafNone && BatsmanGetSafShot(iEdge) != NULL) {
            UseShotFile(psStriker, iEdge);
            psStriker->bEdgeApplied = 1;
            BallEventSetStroke(1);
            BatsmanConfidenceEvent(CONFIDENCE_EVENT_EDGE);
            psStriker->fStickPower = 1.0f;
        } else {
            psStriker->bEdge = 0;
        }
    }
    // An edge that was applied wins over bat-pad, so the shot file is replaced at most once here.
    if (psStriker->bBatPad && !psStriker->bEdgeApplied) {
        UseShotFile(psStriker, kSafBatPad);
        psStriker->bBatPadApplied = 1;
        BallEventSetStroke(1);
        psStriker->fStickPower = 1.0f;
    }
    // Read only now, because either branch above may have put another file's key in place.
    const S_SafKeyFrame* psKey = psStriker->pSafKey;
    if (psKey == NULL)
        return;

    // 3. Power.
    const CRICKETPLAYER* pPlayer = psStriker->pPlayer;
    const uint32_t uSpecial = pPlayer != NULL ? pPlayer->m_uSpecial : 0u;
    const uint32_t uFavourite = pPlayer != NULL ? pPlayer->m_uTraitsB : 0u;
    const uint32_t uClass = BatsmanShotGetClass(psStriker->pShot);
    const bool bGround = psStriker->bLofted == 0;
    const bool bAdvance = BatsmanShotIsAdvance(psStriker->pShot) != 0;
    const uint32_t uFavBit = BatsmanFavouriteBit(uClass);
    const float P = psKey->fPower, A = psKey->fPowerArea;
    float fPower;
    // These players and strokes get the top of the power range outright; the others draw from the
    // part that fStickPower opens. With a power of 20 and an area of 5 the first get 25, while a
    // stick power of 0.4 draws between 20 and 22. The favourite stroke also needs ideal timing,
    // along the ground and without an advance.
    if (((uSpecial & kStrokeSpecialClass1024) != 0 && uClass == 1024) ||
        (bGround && (uClass == 16 || uClass == 32 || uClass == 128) &&
         (uSpecial & kSpecialHitter) != 0) ||
        (uFavBit != 0 && (uFavourite & uFavBit) != 0 && bGround && !bAdvance &&
         psStriker->iTiming == TIMING_IDEAL))
        fPower = P + A;
    else
        fPower = RandomFloat(P, P + A * psStriker->fStickPower);
    // The lofter's bonus comes on top of the drawn power, so it can exceed the key frame's own
    // range: 25 becomes 27.5.
    if (!bGround && (uSpecial & kSpecialLofter) != 0 &&
        (uClass == 16 || uClass == 32 || uClass == 128 || uClass == 256 || uClass == 0x8000))
        fPower *= 1.1f;

    // 4. Direction and elevation.
    const float h = BatsmanShotDirection(psStriker) * kDegToRad;
    // Splits the power into height and ground speed: 20 at 30 degrees gives 10 upwards and about
    // 17.3 along the ground. The ground part is kept positive so that the heading alone decides
    // which way the ball goes.
    const float e = psKey->fElevation * kDegToRad;
    const float r = fabsf(cosf(e) * fPower);
    *pvOut = RwV3d{sinf(h) * r, sinf(e) * fPower, cosf(h) * r};
}

// =======================================================================================
// Planning the stroke

void BatsmanPredictContactPoint(S_Batsman* psStriker, const S_SafKeyFrame* psKey)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psStriker == NULL || psEngine == NULL)
        return;
    const int iSlot = psStriker->iPlayerSlot;
    RwV3d vBase;
    RwMatrix mBat;
    if (!PredictBatAtContact(psEngine, iSlot, psKey, &vBase, &mBat)) {
        // When the pose cannot be predicted, the bat's present sweet spot stands in, so the
        // planner still has a point to aim at.
        psStriker->vContactPoint = psStriker->vBatSweetSpot;
        return;
    }
    const float fLength = BatsmanGetBatLength(iSlot);
    psStriker->vContactPoint = Add(vBase, Turn(mBat, RwV3d{0.0f, 0.0f, kContactSpot * fLength}));
}

// Finds where and when the predicted ball crosses the contact point's z, then works out the
// animation speed that brings the contact frame there in time and the sideways and vertical gaps
// to close. It only fills the plan; BatsmanApplyPlan acts on it.
void BatsmanPlanStroke(S_Batsman* psStriker, const S_BatsmanShot* psShot,
                       const S_SafKeyFrame* psKey, S_StrokePlan* psPlan, float fPitchTime)
{
    (void)psShot;
    (void)fPitchTime;
    if (psStriker == NULL || psPlan == NULL)
        return;
    S_GameEngine* psEngine = theGameEngine();
    // Cleared first, so that each early return below leaves a plan marked unusable, whatever its
    // other fields still hold from before.
    psPlan->bValid = 0;
    psPlan->iReserved = 0;
    if (psEngine == NULL)
        return;
    // Animation time left until the contact frame at normal speed. At zero or below the frame has
    // been reached and there is nothing left to stretch or squeeze.
    const float d = BatsmanContactFrameTime(psKey) -
                    AnimationTime(psEngine, psStriker->iPlayerSlot, NULL);
    if (d <= 0.0f)
        return;

    // The table ends at a sample with a negative time, or at its full size.
    const S_BallSample* as = BatsmanGetPredictionTable();
    const float cz = psStriker->vContactPoint.z;
    const bool bPlus = StrokeZDir() == 1;
    bool bFound = false;
    float fBallTime = 0.0f;
    RwV3d vBall = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i + 1 < kPredictSamples && as[i + 1].fTime >= 0.0f; ++i) {
        const float za = as[i].vPos.z, zb = as[i + 1].vPos.z;
        // The interval leaves out its first end and includes its last, so a ball exactly on a
        // sample is claimed by one pair of neighbours, not two. The direction of play decides
        // which way the ball must be crossing.
        const bool bIn = bPlus ? (za < cz && cz <= zb) : (zb <= cz && cz < za);
        if (!bIn)
            continue;
        // Position and time are read off between the two samples. With z going from 9.0 to 9.4 and
        // the contact at 9.1 the fraction is 0.25, so times of 0.50 and 0.52 give 0.505 s.
        const float f = zb != za ? (cz - za) / (zb - za) : 0.0f;
        fBallTime = as[i].fTime + (as[i + 1].fTime - as[i].fTime) * f;
        vBall.x = as[i].vPos.x + (as[i + 1].vPos.x - as[i].vPos.x) * f;
        vBall.y = as[i].vPos.y + (as[i + 1].vPos.y - as[i].vPos.y) * f;
        vBall.z = cz;
        bFound = true;
        break;
    }
    if (!bFound)
        return;
    const float dx = vBall.x - psStriker->vContactPoint.x;
    const float dy = vBall.y - psStriker->vContactPoint.y;
    if (sqrtf(dx * dx + dy * dy) < 0.0001f)
        return;

    float fPosLimit, fTrajLimit;
    // A human's reach comes from the difficulty settings; the computer's sideways reach depends on
    // where the bowler is aiming, and its vertical limit is fixed.
    if (IsHuman()) {
        const S_DifficultyConfig* psDifficulty = BatsmanCurrentDifficulty();
        fPosLimit = psDifficulty->fMaxPosAdjust;
        fTrajLimit = psDifficulty->fMaxTrajAdjust;
    } else {
        fPosLimit = BatsmanCpuPositionLimit();
        fTrajLimit = kCpuTrajLimit;
    }
    // One frame is taken off the ball's time before the speed is set. With 0.4 s of animation
    // left, the ball 0.27 s away and a frame of 0.02 s, the speed is 0.4 / 0.25 = 1.6. A ball due
    // within the frame gets the top speed of 15.
    const float fUntil = fBallTime - psEngine->FrameTime;
    psPlan->fSpeed = fUntil > 0.0f ? Clamp(d / fUntil, 0.2f, 15.0f) : 15.0f;
    // Whatever lies beyond the limits stays as a gap between bat and ball, so a badly placed ball
    // is not fully corrected.
    psPlan->fFootworkX = Clamp(dx, -fPosLimit, fPosLimit);
    psPlan->fOffsetY = Clamp(dy, -fTrajLimit, fTrajLimit);
    // The floor keeps the footwork's duration above zero when BatsmanApplyPlan hands it to the
    // engine.
    psPlan->fTimeToContact = fBallTime < 0.01f ? 0.01f : fBallTime;
    psPlan->fClockA = psStriker->fStateTime;
    psPlan->fClockB = psStriker->fStateTime + psPlan->fTimeToContact;
    psPlan->bValid = 1;
}

// Puts the plan to work: animation speed, sideways footwork, and the height the ball still has to
// be moved by, which LiftBall spends frame by frame. It may also rewrite the plan's footwork and
// vertical offset.
void BatsmanApplyPlan(S_Batsman* psStriker, S_StrokePlan* psPlan)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psStriker == NULL || psPlan == NULL || psEngine == NULL)
        return;
    if (!psPlan->bValid) {
        // The ball never meets the bat's contact point: the stroke plays as it is.
        psStriker->fBallLift = 0.0f;
        return;
    }
    const int iSlot = psStriker->iPlayerSlot;
    SetSpeed(psEngine, iSlot, psPlan->fSpeed);
    // A leave keeps the fitted speed but gets neither footwork nor lift, as the bat is not meant
    // to find the ball.
    if (BatsmanShotIsLeave(psStriker->pShot)) {
        psStriker->fBallLift = 0.0f;
        return;
    }
    const bool bHuman = IsHuman();
    const S_DifficultyConfig* psDifficulty = BatsmanCurrentDifficulty();
    const float fTrajLimit = bHuman ? psDifficulty->fMaxTrajAdjust : kCpuTrajLimit;
    if (bHuman)
        psPlan->fFootworkX = Clamp(psPlan->fFootworkX, -psDifficulty->fMaxPosAdjust,
                                   psDifficulty->fMaxPosAdjust);
    // The lift is the opposite of the offset: a ball expected 0.2 m above the contact point gets a
    // lift of -0.2, which brings it down to the bat.
    psStriker->fBallLift = Clamp(-psPlan->fOffsetY, -fTrajLimit, fTrajLimit);
    if (psStriker->bMiss) {
        // A stroke drawn to miss gets no help: the ball keeps its line and height, and the
        // batsman goes only half way across. (Lifting the ball "away" by 0.2 m lifted it
        // the same way as the correction, onto the bat.)
        psStriker->fBallLift = 0.0f;
        psPlan->fOffsetY = 0.0f;
        psPlan->fFootworkX *= 0.5f;
        // A computer batsman slogging in a match of 10 or 20 overs has backed away to leg to
        // make room, so the ball he misses goes on to the stumps rather than his pad. Missed
        // slogs with the usual footwork fell lbw as often as bowled, and Twenty20 lost 18 % of
        // its wickets lbw (real Twenty20 cricket some 8 %, with twice as many bowled); 9 % now.
        const int iLimit = MatchGetOversLimit();
        if (!bHuman && psStriker->bLofted && (iLimit == 10 || iLimit == 20)) {
            const bool bLeft = psStriker->iMirror != 0;
            // Which way x points for him depends on both the end and his hand; the step goes to
            // the other side and replaces the halved footwork.
            const bool bOffIsPositiveX = (StrokeZDir() == 1 && !bLeft) || (StrokeZDir() == -1 && bLeft);
            psPlan->fFootworkX = bOffIsPositiveX ? -kSlogMissLegStepM : kSlogMissLegStepM;
        }
    }
    // The plan is in metres and the engine moves in scene units. Multiplying the time by the speed
    // gives the amount of animation played before contact: 0.27 s at speed 1.6 is about 0.43 s.
    if (engineMovePlayerBy(psEngine, iSlot, psPlan->fFootworkX * kMetresToScene, 0.0f, 0.0f,
                           psPlan->fTimeToContact * psPlan->fSpeed)) {
        // The footwork must be all there at the contact, however far the stroke itself travels.
        S_EnginePlayer* psPlayer = engineGetPlayer(psEngine, iSlot);
        if (psPlayer != NULL && psPlayer->pAC != NULL)
            psPlayer->pAC->sMove.iMoveMethod = 1;
    }
    engineSetRootMotionApplied(psEngine, iSlot);
}

void BatsmanPredictBatAtContact(S_Batsman* psStriker, const S_SafKeyFrame* psKey,
                                const S_StrokePlan* psPlan)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psStriker == NULL || psEngine == NULL)
        return;
    const int iSlot = psStriker->iPlayerSlot;
    RwV3d vBase;
    RwMatrix mBat;
    if (!PredictBatAtContact(psEngine, iSlot, psKey, &vBase, &mBat))
        return;
    const RwMatrix* pm = &mBat;
    const float L = BatsmanGetBatLength(iSlot);
    // The pose is predicted from where he stands now, so the planned sideways step is added to put
    // the bat where he will have moved to.
    if (psPlan != NULL && psPlan->bValid)
        vBase.x += psPlan->fFootworkX;
    // This capsule is what SwingingState tests the ball against for a hit. Its axis is the full
    // vector from start to end, not a unit direction.
    S_BatsmanCapsule* psCapsule = &psStriker->aCapsules[kCapsulePredictedBat];
    const RwV3d vFrom = Add(vBase, Turn(*pm, RwV3d{0.0f, 0.0f, kBatCapsuleFrom}));
    const RwV3d vTo = Add(vBase, Turn(*pm, RwV3d{0.0f, 0.0f, kBatCapsuleTo * L}));
    psCapsule->vStart = vFrom;
    psCapsule->vAxis = RwV3d{vTo.x - vFrom.x, vTo.y - vFrom.y, vTo.z - vFrom.z};

    const float fEdge1 = psStriker->iMirror != 0 ? -kBatEdgeM : kBatEdgeM;
    const float afX[3] = {0.0f, fEdge1, -fEdge1};
    const float fLow = kBatCapsuleFrom * L / kBatLengthScale;
    for (int i = 0; i < 3; ++i) {
        s_asBatLines[i].vStart = Add(vBase, Turn(*pm, RwV3d{afX[i], -kBatEdgeM, fLow}));
        s_asBatLines[i].vEnd = Add(vBase, Turn(*pm, RwV3d{afX[i], -kBatEdgeM, kBatCapsuleTo * L}));
    }
}

// =======================================================================================
// Contact

void BatsmanBatContact(S_Batsman* psStriker, const RwV3d* pvHit, const RwV3d* pvNormal,
                       void* pUser)
{
    (void)pUser;
    S_GameEngine* psEngine = theGameEngine();
    if (psStriker == NULL || psEngine == NULL || pvHit == NULL || pvNormal == NULL)
        return;
    S_Game* psGame = theGame();
    CRICKETMATCH* pMatch = MatchGetRecord();
    const int iSlot = psStriker->iPlayerSlot;

    // 1. The bat stays at its contact pose for this frame. The scene posed him before the
    // ball came, at his clock of the frame before (up to a frame short of the contact frame
    // in a fast swing); he is posed again, without time passing, where the bat meets it.
    engineSetAnimationTime(psEngine, iSlot, s_fContactTime);
    engineUpdateAnimationControlAC(psEngine, iSlot, 0.0f);
    BatHeldUpdate(psEngine, iSlot, s_fContactTime);

    // 2. A ball the batsman reached is no wide.
    const bool bHuman = IsHuman();
    if (pMatch != NULL)
        pMatch->m_ucWide = 0;
    if (bHuman)
        RumbleEvent(psGame->apControllerPads[CONTROLLER_STRIKER], kRumbleStroke);

    // 3. The velocity.
    RwV3d vVel = {0.0f, 0.0f, 0.0f};
    if (!BatsmanShotIsLeave(psStriker->pShot)) {
        // Must come before the launch point is chosen: this call decides whether the edge or
        // bat-pad really applies, and step 4 picks its bat line by those flags.
        BatsmanShotVelocity(psStriker, &vVel);
        psStriker->bBatHit = 1;
    } else {
        // A ball that meets the bat during a leave is treated like one off the body: it is
        // deflected by the contact normal instead of following a shot file.
        psStriker->iBodyHitSteps++;
        BatsmanDeflectFromBody(&vVel, pvNormal, psStriker->iBodyHitSteps);
    }
    BowlingMarkerHide();

    // 4. Where it leaves the bat, and how well it was struck.
    RwV3d vStart = *pvHit;
    // The ball starts from the nearest point on the bat line that matches the contact, not from
    // the raw hit point. Only the middle line's fraction matters further, as the measure of how
    // well it was struck.
    if (psStriker->bEdgeApplied) {
        BatsmanClosestOnSegment(&vStart, pvHit, &s_asBatLines[1].vStart, &s_asBatLines[1].vEnd);
    } else if (psStriker->bBatPadApplied) {
        BatsmanClosestOnSegment(&vStart, pvHit, &s_asBatLines[2].vStart, &s_asBatLines[2].vEnd);
    } else {
        const float f = BatsmanClosestOnSegment(&vStart, pvHit, &s_asBatLines[0].vStart,
                                                &s_asBatLines[0].vEnd);
        const uint32_t uClass = BatsmanShotGetClass(psStriker->pShot);
        // For edges, bat-pad and the listed classes, which include the defensive classes 4 and 8,
        // the place on the bat does not change the speed.
        const bool bScaled = !psStriker->bEdge && !psStriker->bBatPad && uClass != 0x20000 &&
                             uClass != 0x40000 && uClass != 0x100 && uClass != 0x80000 &&
                             uClass != 4 && uClass != 8;
        if (bScaled) {
            const float k = BatsmanFaceFactor(f, bHuman, MatchGetOversLimit(), MatchGetDifficulty(),
                                              BatsmanShotIsAdvance(psStriker->pShot));
            vVel = Scale(vVel, k);
        }
    }
    BallSetPhase(BP_STRUCK);

    // 5. The new flight.
    S_Ball* psBall = &psEngine->Ball;
    // Noted before the bat touch is recorded below. The bounce count restarts only at the first
    // touch; a ball that has already come off the bat or body keeps its count.
    const bool bUntouched = pMatch == NULL || (!pMatch->m_ucBatTouched && !pMatch->m_ucBodyTouched);
    // Works on the velocity in place, so it has to precede BallSetFlight, which launches the ball
    // with the result.
    BatsmanSpinAfterContact(&vStart, pvNormal, NULL, kSpinLow, kSpinHigh, &vVel);
    BallSetFlight(&vStart, &vVel);
    if (bUntouched)
        psBall->BounceCounter = 0;
    if (pMatch != NULL)
        pMatch->m_ucBatTouched = 1;
    GameAudioEvent(kAudioBatContact);
}

// =======================================================================================
// The per-frame stroke control

namespace {

// Runs once the ball is on its way, either straight from the choice or later for a stroke chosen
// during the run-up. The order matters: the plan needs the prediction, and the predicted bat needs
// the plan's footwork.
void PlanAtRelease(S_Batsman* psStriker)
{
    float fPitch = -1.0f;
    if (!s_bPredictedThisFrame)
        Predict(psStriker, &fPitch);
    BatsmanPlanStroke(psStriker, psStriker->pShot, psStriker->pSafKey, &psStriker->sStrokePlan,
                      fPitch);
    BatsmanPredictBatAtContact(psStriker, psStriker->pSafKey, &psStriker->sStrokePlan);
    BatsmanApplyPlan(psStriker, &psStriker->sStrokePlan);
    psStriker->iState = BATSMAN_STATE_SWINGING;
}

void WidenBat(S_Batsman* psStriker, float fTimes)
{
    BatsmanSetBatRadius(psStriker, BatsmanCurrentDifficulty()->fCpuBatsmanType2 * fTimes);
}

// Step 5 of the ready state: the stroke choice. Returns the accepted row or NULL.
const S_BatsmanShot* ChooseStroke(S_Game* psGame, S_Batsman* psStriker)
{
    // A human can be refused and asked again: returning NULL leaves pShot empty, so the ready
    // state comes back here in the next frame while the timing allows.
    if (IsHuman()) {
        int iScore = -1;
        float fTime = -1.0f;
        const S_BatsmanShot* ps = BatsmanChooseShotFromInput(psStriker, &iScore, &fTime);
        if (ps == NULL)
            return NULL;
        // An advance is not counted as predicted, so PlanAtRelease makes a prediction of its own
        // when the stroke is planned.
        s_bPredictedThisFrame = !BatsmanShotIsAdvance(ps);
        const bool bAdvance = BatsmanShotIsAdvance(ps) != 0;
        // A normal stroke is refused this early, whereas an advance may be chosen then; during the
        // run-up, though, an advance is accepted only until the run-up clock passes 0.5.
        if (!bAdvance && psStriker->iTiming == TIMING_FAR_TOO_EARLY)
            return NULL;
        if (bAdvance && BallGetPhase() == BP_RUNUP && psGame->sBowler.fRunUpClock > 0.5f)
            return NULL;
        psStriker->pShot = ps;
        PracticeSetShotChosen();
        if (!BatsmanShotIsLeave(ps))
            BatsmanConfidenceEvent(CONFIDENCE_EVENT_STROKE);
        psStriker->iTiming = BatsmanTimingClass(psStriker->fReadyBallZ);
        if (bAdvance)
            WidenBat(psStriker, kAdvanceRadius);
        BatsmanHumanStrokeTiming(psStriker);
        return ps;
    }
    // The computer waits for the frame in which the ball's timing class equals the one planned for
    // him.
    if (s_bCpuChoiceMade || psStriker->iTiming != psStriker->iCpuTiming)
        return NULL;
    // Set before the choice is made, so a choice that yields no stroke is not tried again for this
    // delivery. He then lets the ball go when it is far too late.
    s_bCpuChoiceMade = true;
    uint32_t uLoft = 0;
    int iScore = -1;
    float fTime = -1.0f;
    const S_BatsmanShot* ps = BatsmanChooseShot(psStriker, &uLoft, 0, &iScore, &fTime);
    s_bPredictedThisFrame = true;
    if (ps == NULL)
        return NULL;
    psStriker->pShot = ps;
    psStriker->bLofted = uLoft;
    const uint32_t uClass = BatsmanShotGetClass(ps);
    if (uClass == 0x2000 || uClass == 0x40000)
        WidenBat(psStriker, kAdvanceRadius);
    PracticeSetShotChosen();
    if (!BatsmanShotIsLeave(ps))
        BatsmanConfidenceEvent(CONFIDENCE_EVENT_STROKE);
    return ps;
}

// Runs each frame until a stroke is settled, the ball hits him or it goes by. Everything from step
// 7 on happens once, in the frame of the choice, because the state changes at the end.
void ReadyState(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psStriker)
{
    // 1-2. The ball and its timing class.
    RwV3d vPoint = {0.0f, 0.0f, 0.0f}, vNormal = {0.0f, 0.0f, 0.0f};
    const int iId = BatsmanTestCapsules(psStriker, &vPoint, &vNormal, NULL);
    const float fBallZ = psEngine->Ball.vPos.z;
    psStriker->fReadyBallZ = fBallZ;
    psStriker->iTiming = BatsmanTimingClass(fBallZ);
    // A charge begins while the bowler is still running in, so its timing takes the run-up clock
    // into account as well as the ball's position.
    if (!IsHuman() && (psStriker->bCpuChargeGround || psStriker->bCpuChargeAir) &&
        psGame->sBowler.iState > BOWLER_STATE_WAITING)
        psStriker->iTiming = BatsmanAdvanceTiming(psGame->sBowler.fRunUpClock, fBallZ);

    // 3. Hit before any stroke.
    if (iId == CAPSULE_ID_LIVE_BAT || (iId >= CAPSULE_ID_UPPER_ARM_2 && iId <= CAPSULE_ID_FOOT_1)) {
        Predict(psStriker, NULL);
        psStriker->pShot = BatsmanShotRandomLeave();
        PracticeSetShotDefaulted();
        // The leave's key frame is picked as if the timing were early, then the real timing is put
        // back for whatever reads it later.
        const int iTiming = psStriker->iTiming;
        psStriker->iTiming = TIMING_EARLY;
        UseShotFile(psStriker, BatsmanShotGetSafIndex(psStriker->pShot));
        psStriker->iTiming = iTiming;
        BatsmanBodyHit(psStriker, &vPoint, &vNormal, iId, NULL);
        psStriker->iState = BATSMAN_STATE_BODY_HIT;
        return;
    }

    // 4. Too late to play: he lets it go.
    if (psStriker->iTiming == TIMING_FAR_TOO_LATE && psStriker->pShot == NULL) {
        // With the stroke filled in here step 5 is skipped, and the leave goes through steps 7 to
        // 9 like any other stroke. The late timing lasts for a human; step 7 replaces it with the
        // planned one for the computer.
        psStriker->pShot = BatsmanShotRandomLeave();
        psStriker->iTiming = TIMING_LATE;
    }

    // 5. The choice.
    bool bChosen = psStriker->pShot != NULL;
    if (!bChosen && psStriker->iTiming >= TIMING_FAR_TOO_EARLY &&
        psStriker->iTiming <= TIMING_EARLY)
        bChosen = ChooseStroke(psGame, psStriker) != NULL;

    // 6. Nothing played and the ball is gone.
    if (!bChosen) {
        // Until the ball is this far past, the state stays ready and the next frame tries again.
        if (BallGetPhase() == BP_DELIVERED && fabsf(fBallZ) > kPastBatZ)
            PastTheBat(psStriker);
        return;
    }

    // 7. What the stroke will do.
    const bool bHuman = IsHuman();
    BatsmanApplyWeaknesses(psStriker, bHuman);
    const S_BatsmanShot* psShot = psStriker->pShot;
    const uint32_t uClass = BatsmanShotGetClass(psShot);
    if (uClass == 4 || uClass == 8 || BatsmanShotIsLeave(psShot))
        BatsmanConfidenceEvent(CONFIDENCE_EVENT_DEFENSIVE_OR_LEAVE);
    if (!bHuman) {
        BatsmanCpuSlogTiming(psStriker);
        // From here on the computer's timing is the planned one, which matters because the key
        // frame is picked from it below.
        psStriker->iTiming = psStriker->iCpuTiming;
    }
    if (psStriker->iTiming == TIMING_IDEAL)
        BatsmanConfidenceEvent(CONFIDENCE_EVENT_IDEAL);
    // An outcome already set on the striker stands; the general draw is made only when there is
    // none.
    if (!psStriker->bEdge && !psStriker->bMiss && !psStriker->bBatPad)
        BatsmanStrokeOutcomeDraw(psStriker);
    // Timing and loft must be final by now, since the key frame follows from them and the contact
    // time from the key frame.
    UseShotFile(psStriker, BatsmanShotGetSafIndex(psShot));
    s_fContactTime = BatsmanContactFrameTime(psStriker->pSafKey);
    // A human who times the ball ideally is spared the edge, even if it was drawn above.
    if (bHuman && psStriker->iTiming == TIMING_IDEAL)
        psStriker->bEdge = 0;

    // 8. The swing starts.
    BatsmanPlayStroke(psStriker, BatsmanShotGetAnim(psShot), 0);
    UmpireMarkSwingTime();
    // Has to follow the start of the swing, because the pose is predicted from the animation now
    // playing.
    BatsmanPredictContactPoint(psStriker, psStriker->pSafKey);

    // 9. Planned now, or at the release.
    if (BallGetPhase() == BP_RUNUP)
        psStriker->iState = BATSMAN_STATE_CHOSEN_EARLY;
    else
        PlanAtRelease(psStriker);
}

// Spends the planned lift in small steps after the bounce, so that the ball's path bends towards
// the bat instead of jumping at contact.
void LiftBall(S_GameEngine* psEngine, S_Batsman* psStriker)
{
    S_Ball* psBall = &psEngine->Ball;
    // Applies between the first bounce and the contact point: a full toss, a second bounce or a
    // ball level with the bat is left alone.
    if (psBall->BounceCounter != 1 || fabsf(psStriker->fBallLift) <= 0.001f ||
        fabsf(psBall->vPos.z) >= fabsf(psStriker->vContactPoint.z))
        return;
    const float t = BatsmanGetBounceToCrease();
    const float m = IsHuman() ? BatsmanCurrentDifficulty()->fMaxTrajAdjust : kCpuTrajLimit;
    // The limit is spread over the time from bounce to crease: with 0.5 s, a frame of 0.02 s and a
    // limit of 0.5 m, each step is 0.02 m. A bounce within 0.3 s of the crease gets the capped
    // step of 0.15 m at once.
    float fStep = t > kLiftShortBounceS ? (psEngine->FrameTime / t) * m : kLiftShortBounceS * m;
    const float fLeft = fabsf(psStriker->fBallLift);
    // Stops the last step from overshooting the lift that remains.
    if (fStep > fLeft)
        fStep = fLeft;
    if (fStep > kLiftShortBounceS * m)
        fStep = kLiftShortBounceS * m;
    if (psStriker->fBallLift < 0.0f)
        fStep = -fStep;
    // Keeps the ball's underside off the ground. With a radius of 0.04 and the centre at 0.10, a
    // step of -0.15 is cut to -0.06.
    if (psBall->vPos.y + fStep < psBall->fRadius)
        fStep = psBall->fRadius - psBall->vPos.y < 0.0f ? psBall->fRadius - psBall->vPos.y : 0.0f;
    psBall->vPos.y += fStep;
    // The step actually taken is subtracted, so any part cut off above stays owed for later
    // frames.
    psStriker->fBallLift -= fStep;
}

void SwingingState(S_GameEngine* psEngine, S_Batsman* psStriker)
{
    // The ball is moved first, so the capsule test below sees it where the correction has put it.
    LiftBall(psEngine, psStriker);
    const int iSlot = psStriker->iPlayerSlot;
    const float fTime = AnimationTime(psEngine, iSlot, NULL);
    // Once set, the flag holds the animation at the contact frame: if the swing arrives early, the
    // bat waits there for the ball.
    if (!psStriker->bContactFramePassed && fTime > s_fContactTime)
        psStriker->bContactFramePassed = 1;
    if (psStriker->bContactFramePassed)
        engineSetAnimationTime(psEngine, iSlot, s_fContactTime);

    RwV3d vPoint = {0.0f, 0.0f, 0.0f}, vNormal = {0.0f, 0.0f, 0.0f};
    const int iId = BatsmanTestCapsules(psStriker, &vPoint, &vNormal, NULL);
    // The stroke connects through the predicted bat alone. Any other capsule touched during the
    // swing is handled as a hit on the body.
    if (iId == CAPSULE_ID_PREDICTED_BAT) {
        BatsmanBatContact(psStriker, &vPoint, &vNormal, NULL);
        psStriker->iState = BATSMAN_STATE_HIT;
        return;
    }
    if (iId != 0) {
        BatsmanBodyHit(psStriker, &vPoint, &vNormal, iId, NULL);
        psStriker->iState = BATSMAN_STATE_BODY_HIT;
        return;
    }
    const float z = psEngine->Ball.vPos.z;
    // The test keeps the sign of z: at direction 1 a ball at z -10 is still at the other end,
    // while one at z 10 has gone by. A leave that passes is not counted as beaten.
    if ((StrokeZDir() == 1 && z > kBeatenZ) || (StrokeZDir() == -1 && z < -kBeatenZ)) {
        if (!BatsmanShotIsLeave(psStriker->pShot))
            BallEventSetBeaten(1);
        PastTheBat(psStriker);
    }
}

void FollowThrough(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psStriker)
{
    const int iSlot = psStriker->iPlayerSlot;
    S_Ball* psBall = &psEngine->Ball;
    if (psStriker->iState == BATSMAN_STATE_BODY_HIT) {
        RwV3d vPoint, vNormal;
        // A ball still inside the body is put at the touch point and stepped on until it is clear
        // or three steps have been counted. Each step lasts longer than the one before, as the
        // count multiplies the substep. Hits counted earlier in the stroke use up the same three.
        while (psStriker->iBodyHitSteps < 3) {
            const int iId = BatsmanTestCapsules(psStriker, &vPoint, &vNormal, NULL);
            if (iId < CAPSULE_ID_UPPER_ARM_2 || iId > CAPSULE_ID_FOOT_1)
                break;
            psBall->vPos = vPoint;
            psStriker->iBodyHitSteps++;
            BallStep(psBall, (float)psStriker->iBodyHitSteps * kBallSubstepS);
        }
    }

    // A swing that was speeded up to meet the ball slows down by halves until it reaches normal
    // speed: 6, 3, 1.5, then 1.
    float fSpeed = s_fStrokeSpeed;
    if (fSpeed > 1.0f)
        fSpeed = fSpeed * 0.5f < 1.0f ? 1.0f : fSpeed * 0.5f;
    else if (fSpeed < 1.0f)
        fSpeed = fSpeed * 1.5f < 1.0f ? 1.0f : fSpeed * 1.5f;
    if (fSpeed != s_fStrokeSpeed)
        SetSpeed(psEngine, iSlot, fSpeed);

    int iAnim = -1;
    const float fTime = AnimationTime(psEngine, iSlot, &iAnim);
    // A slot that plays nothing has no follow-through to wait for.
    const bool bDone = iAnim < 0 || fTime > s_fContactTime + kFollowThroughS ||
                       Playing(iAnim, BATANIM_STNCE01A) || Playing(iAnim, BATANIM_STNCE06) ||
                       Playing(iAnim, BATANIM_STNCE08);
    if (!bDone)
        return;
    // Marks the ball as loose only when the stroke is over and it is still in the off-body phase.
    if (BallGetPhase() == BP_OFFBODY)
        BallSetPhase(BP_OFFBODYLOOSE);
    SetSpeed(psEngine, iSlot, 1.0f);
    if (MatchSetupIsPractice()) {
        int iBatsmanClass = 2, iStumpsClass = 2;
        BatsmanClassifyLine(psStriker, &iBatsmanClass, &iStumpsClass, psStriker->fStumpsX);
        int iBatLine = -1, iBatStream = -1, iBowlLine = -1, iBowlStream = -1;
        PracticeCoachComment(&iBatLine, &iBatStream, &iBowlLine, &iBowlStream, psStriker->pShot,
                             (int)psStriker->bLofted, psStriker->iTiming,
                             psStriker->iState == BATSMAN_STATE_HIT, PitchZoneContains(&psGame->sBowlingAim.vAimPoint),
                             iBatsmanClass, iStumpsClass, BatsmanGetBallLengthBand(),
                             BowlerGetType(psGame->sBowler.pPlayer));
        // At most one comment is spoken: the batting one for a human striker, otherwise the
        // bowling one if a pad is assigned to the bowler. A negative stream means there is nothing
        // to say.
        if (IsHuman() && iBatStream >= 0)
            GameAudioPlaySpeechStream(iBatStream);
        else if (psGame->apControllerPads[CONTROLLER_BOWLER] != NULL && iBowlStream >= 0)
            GameAudioPlaySpeechStream(iBowlStream);
    }
    UmpireMarkStrokeEndTime();
    psStriker->iState = BATSMAN_STATE_FINISHED;
}

}  // namespace

// Advances the striker by one state per call. A state set here is acted on in the next frame,
// except that a stroke chosen after the release is also planned at once.
void BatsmanSwingControl(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psStriker)
{
    if (psEngine == NULL || psGame == NULL || psStriker == NULL)
        return;
    s_bPredictedThisFrame = false;
    const bool bHuman = IsHuman();

    // Before the state: a late leave request, and the turn back after stepping out.
    if (bHuman && psStriker->pShot != NULL &&
        PadWasPressed(psGame->apControllerPads[CONTROLLER_STRIKER], PAD_TRIANGLE))
        psStriker->bLeaveRequested = 1;
    // Checked outside the states, since he may still be out of his ground in any of the later
    // ones. It waits until the swing is well past contact or he is back in the stance loop, and
    // bTurned stops a second turn.
    if (psStriker->pShot != NULL && Rbw1GetState() == 0 && !MatchSetupIsPractice()) {
        int iAnim = -1;
        const float fTime = AnimationTime(psEngine, psStriker->iPlayerSlot, &iAnim);
        if ((fTime > s_fContactTime + kTurnBackAfterS || Playing(iAnim, BATANIM_STNCE01A)) &&
            !psStriker->bTurned && BatsmanShouldTurnBack(psEngine, psGame, psStriker))
            BatsmanTurnBack(psStriker, psEngine, psGame);
    }

    switch (psStriker->iState) {
    case BATSMAN_STATE_RESET:
        // These variables outlive a delivery, so they are cleared here; otherwise the computer
        // would still count his choice as made.
        s_bCpuChoiceMade = false;
        s_iLastIdle = -1;
        s_iPrevAnim = -1;
        s_fPrevAnimTime = 0.0f;
        s_fStrokeSpeed = 1.0f;
        s_fContactTime = 0.0f;
        psStriker->iState = BATSMAN_STATE_STANCE;
        break;
    case BATSMAN_STATE_STANCE:
        StartIdleIfDue(psEngine, psStriker);
        // A human can cut the waiting short with a face button; otherwise he settles when the
        // bowler sets off.
        if (psGame->sBowler.iState > BOWLER_STATE_WAITING || FaceButtonPressed(psGame)) {
            BatsmanSettle(psStriker);
            psStriker->iState = BATSMAN_STATE_SETTLING;
        }
        break;
    case BATSMAN_STATE_SETTLING: {
        int iAnim = -1;
        AnimationTime(psEngine, psStriker->iPlayerSlot, &iAnim);
        // With nothing playing there is no settling to wait for either.
        if (iAnim < 0 || Playing(iAnim, BATANIM_STNCE06))
            psStriker->iState = BATSMAN_STATE_IN_STANCE;
        break;
    }
    case BATSMAN_STATE_IN_STANCE:
        if (bHuman)
            BatsmanShuffle(psEngine, psGame, psStriker);
        // Follows the shuffle, so that a step just taken is also kept within the crease.
        BatsmanClampInCrease(psEngine, psGame, psStriker);
        if (psGame->sBowler.iState >= BOWLER_STATE_STRIDE) {
            BatsmanReady(psStriker);
            psStriker->iState = BATSMAN_STATE_READY;
        }
        break;
    case BATSMAN_STATE_READY:
        ReadyState(psEngine, psGame, psStriker);
        break;
    case BATSMAN_STATE_CHOSEN_EARLY:
        // The stroke was chosen in the run-up and its animation is already playing. Planning waits
        // for the release, and as the prediction flag was cleared this frame, the ball is
        // predicted afresh.
        if (BallGetPhase() == BP_DELIVERED)
            PlanAtRelease(psStriker);
        break;
    case BATSMAN_STATE_SWINGING:
        SwingingState(psEngine, psStriker);
        break;
    case BATSMAN_STATE_HIT:
    case BATSMAN_STATE_BODY_HIT:
    case BATSMAN_STATE_PASSED:
        FollowThrough(psEngine, psGame, psStriker);
        break;
    default:
        break;
    }
}
