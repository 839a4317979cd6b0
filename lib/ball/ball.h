// Ball physics: the one live cricket ball's state record (S_Ball, inside the scene record),
// its set-up and reset, the per-frame update in fixed 0.02 s substeps, the flight substep
// with drag, ground contact and spin decay, the bounce response with its surface rows,
// in-flight swing, the drawn ball's rolling hop, predictions on copies of the record, and
// the scripted ground throw and path following.
//
// Metres, seconds and radians per second in the match frame: x across the pitch, y up, z
// along it. Square roots and normalisations are the engine's table roots, so results follow
// those and not an exact root.
//
// State: the record lives in the scene record (theGameEngine()->Ball); prediction copies
// live on their callers' stacks. This module keeps only the two step counters, the
// collision region test and the drawn ball's hop state. Main thread only.
#pragma once

#include <cstdint>

#include "engine/src/plcore/plcore.h"

struct S_Ball;
struct S_GameEngine;

// ---------------------------------------------------------------------------------------
// Records

// One surface row: what the ground does to the ball at a contact.
struct S_BallSurface {
    RwV3d vNormal;               // the ground normal, (0, 1, 0)
    float fHardness;             // restitution of the normal velocity
    float fVelToSpin;            // share of the tangential velocity turned into spin
    float fSpinToVel;            // share of the spin turned into velocity
    float fVelocityReduce;       // m/s taken off the speed at each contact
    float fSpinReduce;           // rad/s taken off the spin at each contact
    float fHorizontalBounceMin;  // least share of horizontal speed a fast-falling ball keeps; 0 off
    float afUnused[6];           // not read by the sphere
};
static_assert(sizeof(S_BallSurface) == 15 * sizeof(float), "a surface row is 15 floats");

// Rows of S_Ball::asSurface.
enum : int {
    BALL_SURFACE_DELIVERY = 0,      // from release until the first bounce or contact
    BALL_SURFACE_AFTER_CONTACT = 1, // from a contact until the next release
    BALL_SURFACE_SPARE = 2,         // copy of the delivery row at set-up; never read
    BALL_SURFACE_ROWS = 3
};

// A point of a predicted or planned path. A negative time ends a list.
struct S_BallSample {
    float fTime;  // seconds
    RwV3d vPos;
    RwV3d vVel;
};

// Values of S_Ball::uFlags. The low 16 bits of a free ball hold one of the free states;
// the whole-word values are set by the ball flow, fielding and the scripted motions.
enum : uint32_t {
    BALL_FLAG_FREE = 0x1,        // in free flight (every free state has this bit)
    BALL_FLAG_ROLLING = 0x2,
    BALL_FLAG_AT_REST = 0x4,
    BALL_FLAG_BOUNCED = 0x8,     // bounced in the last substep
    BALL_STATE_FLYING = 0x1,
    BALL_STATE_ROLLING = 0x3,
    BALL_STATE_AT_REST = 0x5,
    BALL_STATE_BOUNCED = 0x9,
    BALL_FLAG_SET_UP = 0x100,    // just set up
    BALL_FLAG_IN_HAND = 0x200,   // carried in a hand (bowler's or fielder's)
    BALL_FLAG_THROW_PATH = 0x800,   // rolling along a scripted ground throw
    BALL_FLAG_CONTACT = 0x1000,  // given a new flight by a contact, waiting for the ball flow
};

// Bits of S_Ball::uOptions.
enum : uint32_t {
    BALL_OPTION_FIXED_ORIENT = 0x2,   // do not turn the orientation matrix
    BALL_OPTION_NO_ACCEL = 0x8,       // plain ballistic flight, vAccel ignored
    BALL_OPTION_CONST_SPIN = 0x10,    // treat fSpin as constant
    BALL_OPTIONS_LIVE = 0x18          // what the live ball carries from its reset
};

// iHolder values besides a player slot 0..14.
enum : int32_t { BALL_HOLDER_RELEASED = -1, BALL_HOLDER_NONE = -2 };

typedef void (*BallBounceFn)(S_Ball* psBall);
typedef void (*BallFrameFn)(S_Ball* psBall, float fDt);
typedef int (*BallRegionFn)(const S_Ball* psBall);

struct S_Ball {
    int32_t iStyle;   // physics style; 0 the sphere
    RwV3d vPos;       // centre, m
    RwV3d vVel;       // m/s
    RwV3d vAccel;     // extra constant acceleration, m/s^2 (zero in play)
    // Spin block: the bounce code rebuilds these six words as a unit.
    float fRadius;    // m
    RwV3d vSpinAxis;  // unit vector
    float fSpin;      // rad/s about vSpinAxis; may be negative
    float fSpinChange;   // rad/s^2 (zero in play)
    // Ground-throw block.
    float fThrowTime;      // s
    float fThrowTimeLeft;  // s
    RwV3d vThrowTarget;
    RwV3d vThrowStart;
    RwMatrix mThrowStart;  // orientation at the start
    float fThrowAlpha;     // progress 0..1
    RwV3d vThrowPoint;
    float fThrowAngle;       // degrees rolled so far
    float fThrowAngleTotal;  // degrees over the whole path
    float fRestHeight;   // height of the centre on the ground, m
    float fAirDrag;      // horizontal deceleration in flight, m/s^2
    float fSpinDecay;    // spin loss in flight, rad/s^2
    BallBounceFn pfnBounce;   // called once per frame in which the ball bounced
    uint32_t uFlags;
    int32_t bPrediction;   // 1 in a prediction copy
    uint32_t uOptions;
    // Swing block.
    int32_t bSwing;
    float fSwingAmount;
    float fSwingTime;      // s to the first landing
    float fSwingElapsed;   // s
    RwV3d vSwingSide;
    RwV3d vSwingTarget;
    float fSwingReaim;     // as given to BallStartSwing; -1 without a target
    // Bump block (never set in this game).
    int32_t iBumpMode;     // 0 none, 1, 2 or 3
    RwV3d vBumpDir;        // x and z used
    float fBumpAmount;
    int32_t iHolder;       // player slot 0..14 while carried, -1 released, -2 none
    RwMatrix mHand;        // orientation relative to the holding hand
    RwMatrix mOrient;      // the drawn ball's orientation
    S_BallSurface* psSurface;   // the active surface row (one of asSurface)
    int32_t BounceCounter;      // bounces since the last reset or release; +1 per frame at most
    RwV3d vBouncePos;           // just after the last bounce
    RwV3d vBounceVel;
    S_BallSurface asSurface[BALL_SURFACE_ROWS];
    // Path block.
    const S_BallSample* psPath;   // samples being followed, or NULL
    float fPathTime;       // s
    int32_t iPathCount;
    float fPathStep;       // s between samples
    int32_t bPathRestart;
    int32_t iPathIndex;
};

// What a prediction query asks and answers.
struct S_BallQuery {
    uint32_t uMode;         // 3 first landing, 4 fast landing
    float fLimit;           // s (mode 3)
    uint32_t uResultFlags;
    float fResultTime;      // s
    RwV3d vResultPos;
    RwV3d vResultVel;
    RwV3d vResultAccel;
};
enum : uint32_t { BALL_QUERY_FIRST_LANDING = 3, BALL_QUERY_FAST_LANDING = 4 };

// ---------------------------------------------------------------------------------------
// Record, update and step

constexpr float kBallRadiusM = 0.0542793f;
constexpr float kBallSubstepS = 0.02f;
constexpr float kBallGravity = 9.8f;   // m/s^2, downwards

// Sets the style up; style 0 (the sphere) fills the surface rows, drag, spin decay, radius
// and rest height, resets the ball and sets the flags to 0x100. 1, or 0 for an unknown style.
int BallInitStyle(S_Ball* psBall, int iStyle);
// Puts the ball on the ground at the centre, still, free, unheld and unpredicted.
void BallReset(S_Ball* psBall);
// fSpin := fSpin; the third argument is not used.
void BallSetSpin(S_Ball* psBall, float fSpin, float fIgnored);
// mOrient := the rotation that lays the ball's local y axis along the spin axis.
void BallSetOrientationFromSpinAxis(S_Ball* psBall);
// The per-frame update: pfn (when given) moves the ball instead of the physics; otherwise
// fixed 0.02 s substeps and a remainder; then any path following and the bounce callback.
void BallUpdate(S_Ball* psBall, BallFrameFn pfn, float fDt);
// One substep of fDt seconds.
void BallStep(S_Ball* psBall, float fDt);
// v := v transformed by the matrix, without translation.
void BallTransformVectorInPlace(RwV3d* pV, const RwMatrix* pMatrix);
// Seconds until the centre comes down to the rest height (0 when it is there already).
float BallTimeToGround(const S_Ball* psBall);

// Substeps run so far on the live ball and on prediction copies.
uint32_t BallGetLiveStepCount(void);
uint32_t BallGetPredictionStepCount(void);

// ---------------------------------------------------------------------------------------
// Bounce, spin, swing and rolling

// The ground contact response with that surface row; fDt is the substep length.
void BallBounceResponse(S_Ball* psBall, const S_BallSurface* psRow, float fDt);
// The sideways acceleration (m/s^2) of a swing amount of 1. At 10 a swing bowler's balls
// move a median 21 to 22 cm by the time they reach the batsman (a full outswinger from a
// specialist 30 to 50 cm); at 8 the median was 18 to 19 cm.
constexpr float kSwingAccelPerAmount = 10.0f;
// Starts the in-flight swing: a steady sideways acceleration of fAmount times
// kSwingAccelPerAmount, square to the ball's launch line (mode 2 towards (-u.z, 0, u.x) of
// its heading u, mode 1 the other way), from now to the first landing, so that a ball in the
// air for T seconds lands fAmount x kSwingAccelPerAmount x T^2 / 2 metres off the line it
// was launched on. A launch that wants the ball to pitch on a point aims off it
// (BowlerLaunchBall). The target and re-aim time are kept on the record; the flight does
// not re-aim. Returns bSwing. Only a ball in plain free flight (flags exactly 1) swings.
int BallStartSwing(S_Ball* psBall, int16_t iMode, float fAmount, const RwV3d* pTarget,
                   float fReaim);
// The swing's share of a substep; run at the end of every BallStep.
void BallSwingUpdate(S_Ball* psBall, float fDt);
// Extra height (m) of the drawn ball from its small hops while it rolls fast.
float BallRollBump(S_GameEngine* psEngine, float fDt);

// ---------------------------------------------------------------------------------------
// Predictions on copies

typedef void (*BallPredictFn)(S_Ball* psCopy, void* pData);
// Makes a prediction copy of the ball, runs pfn on it (when given) and writes the final
// copy to psOut. The ball itself is not touched.
void BallPredictOnCopy(S_Ball* psOut, const S_Ball* psBall, BallPredictFn pfn, void* pData);
// Prediction callback answering an S_BallQuery (pData) of mode 3 or 4.
void BallPredictQuery(S_Ball* psCopy, void* pData);

// ---------------------------------------------------------------------------------------
// Scripted motion

// Rolls the ball along the ground from start (its own position when NULL) to the target
// in fDuration seconds, slowing as it goes. Returns 0.
int BallStartThrowPath(S_Ball* psBall, float fDuration, const RwV3d* pStart,
                       const RwV3d* pTarget);
// With samples the live ball follows them from the next frame; with NULL it stops
// following. The samples must outlive the following.
void BallFollowPath(S_Ball* psBall, int iCount, float fStep, const S_BallSample* psSamples);

// ---------------------------------------------------------------------------------------
// Collisions with the stadium, the practice net and the boundary rope

// The test that says whether the ball is in the region of the boards and nets; the stadium
// is tested only when it answers non-zero. NULL removes it.
void BallSetCollisionFilter(BallRegionFn pfnRegion);
BallRegionFn BallGetCollisionFilter(void);
// The segment the ball has just travelled against the scene; 1 on a hit, with the ball
// moved back to previous + (new - previous) x *pfFraction and its velocity changed.
int BallCollideScene(float* pfFraction, S_GameEngine* psEngine, const RwV3d* pvPrevious,
                     const RwV3d* pvNew);
// 1 when a rolling or skimming ball crossed the boundary rope in this substep.
int BallCollideRope(S_Ball* psBall, const RwV3d* pvPrevious, const RwV3d* pvNew);

// ---------------------------------------------------------------------------------------
// Launch velocity

// The velocity with which a ball launched from the start at fSpeed (m/s) passes through
// the target under gravity alone: the flatter of the two arcs. 0 when found; 1 when the
// target is out of reach at that speed, straight above or below the start, or the speed
// is below 0.0001, and then the velocity is (0, 0, 0).
int BallSolveLaunchVelocity(const RwV3d* pvTarget, const RwV3d* pvStart, float fSpeed,
                            RwV3d* pvOut);

// ---------------------------------------------------------------------------------------
// Predicted paths

// Prediction callback: pData is a list of samples ended by a negative time (the first
// sample is always filled); steps the copy up to each sample's time from the copy's own
// start and stores its position and velocity there.
void BallSampleTrajectory(S_Ball* psCopy, void* pData);
// One slice (1..iSlices) of a long prediction of iCount samples at fRate per second,
// spread over several frames: fills samples [iCount x (slice - 1) / iSlices, iCount x
// slice / iSlices) and ends the list with a negative time just after them, so the buffer
// holds iCount + 1 samples. Sample i ends up with the time i / fRate and holds the ball as
// it will be (i + 1) / fRate seconds after the first slice started. psOut gets the copy at
// the end of the slice; pass it as psSource for the next slice, which goes on from it as
// it stands. psOut may be psSource: keep the copy in place rather than assigning it
// elsewhere, as its surface pointer names its own rows.
void BallPredictSamples(S_Ball* psOut, const S_Ball* psSource, S_BallSample* psSamples,
                        int iSlice, int iSlices, int iCount, float fRate);
// Seconds until the ball's next landing; the landing point goes to pvOut (when given).
float BallPredictLanding(RwV3d* pvOut, const S_Ball* psBall);
// The time of the first sample at which the sampled path has crossed the plane with
// normal N whose distance from the origin is the length of C; that sample's position
// goes to pvOut (when given). -1 when no sample crosses it before the list ends.
float BallPathCrossPlane(RwV3d* pvOut, const RwV3d* pvNormal, const RwV3d* pvPoint,
                         const S_BallSample* psSamples);

// ---------------------------------------------------------------------------------------
// Player bones

constexpr int kPlayerBones = 25;   // bones of a player skeleton

// The parent of a skeleton bone; any number outside the skeleton is its own parent.
int PlayerBoneGetParent(int iBone);
// The point fFraction of the way from the bone to its parent, in engine units.
void PlayerGetBoneLerpPosition(RwV3d* pvOut, float fFraction, S_GameEngine* psEngine, int iSlot,
                               int iBone);
// The bone's matrix with its position cleared.
void PlayerGetBoneMatrix(RwMatrix* pmOut, S_GameEngine* psEngine, int iSlot, int iBone);
