// The two wickets: their records (three stump capsules each), the per-frame test of the
// ball against the stumps with the ball's deflection, the bowled decision when the batting
// end is broken, the choice of how the stumps fly apart, the playback of the recorded stump
// motions and the loader of the motion files "Stumps\Motion\*.bin".
//
// Positions are metres in the match frame; the scene's stump and bail models are placed in
// engine units (metres x 0.111), which WicketPoseAll writes into the part matrices the
// scene reads back with WicketGetPartMatrix.
//
// State: the two S_Wicket records, their saved copies for replays, the 15 motion records
// and the posed part matrices are module statics living for the whole program. Main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/src/plcore/plcore.h"
#include "lib/match/ballflow/ballflow.h"  // S_BatsmanCapsule

constexpr float kWicketZ = 10.06f;          // metres from the pitch centre
constexpr float kStumpOffsetX = 0.11f;      // outer stumps' x offset, metres
constexpr float kStumpRadius = 0.04f;       // metres
constexpr float kStumpHeight = 0.7f;        // metres
constexpr int kWicketStumps = 3;
constexpr int kWicketParts = 5;             // two bails, then the three stumps
constexpr int kStumpMotionMaxFrames = 57;
constexpr int kStumpMotionSlots = kWicketParts * kStumpMotionMaxFrames;   // 285
constexpr int kStumpMotions = 15;           // 0 the rest pose, 1..14 from files
constexpr float kStumpMotionFrameSeconds = 0.04f;   // 25 frames a second
constexpr float kMetresToEngine = 0.111f;

// Stump capsule ids (BallTestCapsules answers them).
enum : int32_t { STUMP_ID_POSZ_FIRST = 17, STUMP_ID_NEGZ_FIRST = 20 };

// Motion indices; 0 is the rest pose.
enum : int {
    STUMPS_NO_MOTION = 0,
    STUMPS_KNOCKED_OUT_LEFT = 1,
    STUMPS_KNOCKED_OUT_MIDDLE = 2,
    STUMPS_KNOCKED_OUT_RIGHT = 3,
    STUMPS_PINNED_BACK_LEFT = 4,
    STUMPS_PINNED_BACK_MIDDLE = 5,
    STUMPS_PINNED_BACK_RIGHT = 6,
    STUMPS_SLIGHTLY_OUT_LEFT = 7,
    STUMPS_SLIGHTLY_OUT_MIDDLE = 8,
    STUMPS_SLIGHTLY_OUT_RIGHT = 9,
    STUMPS_SPLAYED_LEFT = 10,
    STUMPS_SPLAYED_RIGHT = 11,
    STUMPS_WHEEL_LEFT = 12,
    STUMPS_WHEEL_MIDDLE = 13,
    STUMPS_WHEEL_RIGHT = 14
};

struct S_Wicket {
    RwV3d vPos;                                   // metres, on the ground
    S_BatsmanCapsule asStumps[kWicketStumps];     // x offsets +0.11, 0, -0.11
    int32_t iMotion;                              // 0 rest pose, 1..14
    float fMotionTime;                            // seconds
    float fMotionSpeed;                           // 1 on every start
    int32_t bMirrored;                            // the motion plays turned about y
    int32_t bBroken;
    int32_t bBrokenInPlay;                        // hit by a ball off the bat or the body
};

// A unit quaternion: vector part then real part.
struct S_WicketQuat {
    float x, y, z, w;
};

// One stump motion: frame f, part i is slot f x 5 + i. Positions in engine units relative
// to the wicket; parts 0 and 1 are the bails, 2, 3 and 4 the stumps.
struct S_StumpMotion {
    int32_t iFrames;   // 1..57
    RwV3d avPos[kStumpMotionSlots];
    S_WicketQuat asRot[kStumpMotionSlots];
};

// ---------------------------------------------------------------------------------------
// The records

S_Wicket* WicketGetPosZEnd(void);
S_Wicket* WicketGetNegZEnd(void);
// The +z end while the playing direction is +1, else the -z end; the bowler's end the other.
S_Wicket* WicketGetBattingEnd(void);
S_Wicket* WicketGetBowlerEnd(void);
int WicketIsBattingEnd(const S_Wicket* psWicket);
// Those wickets' positions in engine units.
void WicketGetBattingEndPos(RwV3d* pvOut);
void WicketGetBowlerEndPos(RwV3d* pvOut);
// Stump capsule 0..2; NULL for anything else.
S_BatsmanCapsule* WicketGetStump(S_Wicket* psWicket, int i);
int WicketIsBroken(const S_Wicket* psWicket);
int WicketIsBrokenInPlay(const S_Wicket* psWicket);
// The motion index, negative when mirrored; 0 for no wicket.
int WicketGetMotion(const S_Wicket* psWicket);
// The motion time; 0 for no wicket.
float WicketGetMotionTime(const S_Wicket* psWicket);
// Copies both records to and from the saved pair (replay start and end).
void WicketSaveState(void);
void WicketRestoreState(void);
// Both records zeroed and rebuilt at the rest pose, not broken.
void WicketReset(void);

// ---------------------------------------------------------------------------------------
// Breaking and motions

// Starts motion |iIndex| (mirrored when negative) at fStart seconds, kept within the motion.
void WicketStartMotion(S_Wicket* psWicket, int iIndex, float fStart);
// One frame of the motion at the scene's frame time (held on the frame of a contact).
void WicketAdvance(S_Wicket* psWicket);
// The per-frame stumps test: a broken wicket and the ball deflected off the stumps.
void WicketStumpsHitTest(void);
// Breaks a wicket. The stumps test passes the ball's velocity, the contact point and the
// contact normal; a run-out broken by hand passes none of them.
void WicketBreak(S_Wicket* psWicket, int iStump, const RwV3d* pvVelocity = NULL,
                 const RwV3d* pvPoint = NULL, const RwV3d* pvNormal = NULL);
// Which motion a hit on stump s (0 left, 1 middle, 2 right as the ball sees them) at speed
// fSpeed (m/s) and height fHeight (m) plays.
int WicketChooseMotion(int iStump, float fSpeed, float fHeight, int bPractice);

// ---------------------------------------------------------------------------------------
// Posing and drawing

// Poses the five parts of both wickets from their motions.
void WicketPoseAll(void);
// The posed model matrix of part 0..4 of the +z end (iEnd 0) or the -z end (iEnd 1),
// engine units; NULL outside those ranges.
const RwMatrix* WicketGetPartMatrix(int iEnd, int iPart);
// Draws the five parts of the +z end and, unless in practice, of the -z end; in practice
// only the three stumps.
void WicketRenderAll(void);

// ---------------------------------------------------------------------------------------
// Motion files

// Reads the 14 motion files; the count read. A file that is missing, short or holds more
// than 57 frames is refused with a log line and its motion stays the rest pose.
int WicketLoadMotions(void);
void WicketUnloadMotions(void);
// Reads one motion file's bytes into a record. 1, or 0 (logged against pszName, the record
// untouched) when the file is shorter than its frames or its frame count is outside 1..57.
int WicketParseMotion(const uint8_t* pucData, size_t uSize, S_StumpMotion* psMotion,
                      const char* pszName);
// Motion record 0..14 (rest pose until the files are read); NULL outside that range.
const S_StumpMotion* WicketGetMotionRecord(int iIndex);
// The file name of motion 1..14 ("wheel_middle.bin"); "NO_MOTION" for 0; NULL otherwise.
const char* WicketGetMotionFileName(int iIndex);
