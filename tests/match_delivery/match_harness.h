// A headless match between two generated computer sides: the fixture database, the demo
// pack's tuning, shot and throw files and animations, the real scene and a fixed frame time.
// The engine runs on the null device, started once as the game starts it; every match loads
// the whole match world (venue, animations, kits, the fifteen players, the umpires) through
// the game's own load and takes it down through the shell's unload before the next, so the
// players are placed and carried by their animations' root travel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"

struct S_GameEngine;

constexpr float kHarnessFrameTime = 1.0f / 60.0f;

// Sets up a match of that many overs (side 0 bats first) up to the first delivery, which
// starts at once as the match intro's end would start it; with bStartDelivery 0 the match
// stops after the first over's set-up, for the caller to start it its own way.
S_GameEngine* HarnessStartMatch(int iOvers, int bStartDelivery = 1);
// The venue whose world the next matches load (-1: the harness's own ground), and the one
// they load.
void HarnessSetVenue(int iVenue);
int HarnessVenue(void);
// Sets up a match as HarnessStartMatch does, up to its first delivery, between two rated sides
// of the generated player database (team ids; iHome bats first) in place of the fixture's
// county sides, which have fielding ratings only and so middle every stroke. iDays 0: 5 for
// an unlimited match (iOvers -1), else 1; iDifficulty 0 easy, 1 normal, 2 hard; the random
// draws start from uSeed. NULL when the generated database cannot be read.
S_GameEngine* HarnessStartRatedMatch(int iOvers, int iHome, int iAway, uint32_t uSeed, int iDays = 0,
                                     int iDifficulty = 1);
// Clears the bowler, his aim, both batsmen and the pads' owners, and faces both ends the
// usual way, as a match starting afresh expects.
void HarnessClearPlayers(void);
// The harness draws one match frame in kHarnessDrawEvery, half a second of play: nothing
// reads the pictures on the null device, and the skinning and the team's draw would be most
// of a headless match's time, while the render path still runs all through every match. A
// test that reads what a frame draws sets 1 for those frames (0: none drawn). The drawing
// reads the match and never changes it: the same seed plays the same match however often it
// is drawn. The first frame of every match is drawn.
constexpr int kHarnessDrawEvery = 30;
void HarnessSetDrawEvery(int iEvery);
// Whether this run plays its matches in their short form: TV_SHORT_MATCHES set to anything
// but 0, as the sanitizer tree's tests run. A program that plays matches then plays the
// shortest form that still runs the same code (a few overs a side, one match of a set); the
// checks that need a whole match's numbers are the normal tree's, which plays them in full.
bool HarnessShortForm(void);
// Starts the engine and installs the demo pack as its file interface (once per process).
void HarnessEngineStart(void);
// The shell's unload of the match world, whole (nothing when none is loaded). A program that
// links the harness library keeps the world's read-only part (animations, bats' textures)
// loaded from one match to the next; this unload takes that too.
void HarnessUnloadPlayers(void);
// Whether the unload under way is HarnessUnloadPlayers' (rather than the one before the next
// match, which keeps the read-only part).
bool HarnessUnloadingWhole(void);
// One frame through the match update with the fixed frame time; the flow states of the end
// of an over or innings are stepped through as their menus would be.
void HarnessFrame(void);
// Puts every player of the scene back to a fresh controller with nothing queued, at the
// origin facing heading 0, playing at speed 1.
void HarnessSceneReset(S_GameEngine* psEngine);
// Item iIndex of a player's animation queue (0 the one playing; during a change-over, of the
// next controller's queue) and its flags; -1 past the end. The speed that controller plays at.
int HarnessQueuedAnim(int iSlot, int iIndex, int* piFlags = nullptr);
float HarnessPlayerSpeed(int iSlot);
// Flow states seen since the start, in order (only changes).
const int* HarnessStates(int* piCount);

// Whether the match has ended (the end-of-match scene was called), looked for among the
// calls noted since the last look only: a loop asks every frame without reading the whole
// call record each time. Start one with HarnessEndWatchStart after the match is set up.
struct S_HarnessEndWatch {
    uint32_t uSerial;
    int iEnded;
};
void HarnessEndWatchStart(S_HarnessEndWatch* psWatch);
bool HarnessMatchEnded(S_HarnessEndWatch* psWatch);

// ---------------------------------------------------------------------------------------
// What one frame of a match shows: the ball and its phase, and every player's root,
// heading, animation and whole skeleton (its matrices folded into one number).
constexpr int kHarnessShownSlots = 15;
struct S_HarnessShown {
    int iPhase;
    RwV3d vBall;
    RwV3d avRoot[kHarnessShownSlots];
    float afHeading[kHarnessShownSlots];
    int aiAnim[kHarnessShownSlots];
    uint64_t auSkeleton[kHarnessShownSlots];
};
S_HarnessShown HarnessShowFrame(void);
// The first frame where two recordings of a match differ and what differs there ("" when
// they show the same frames, the same number of them).
std::string HarnessFirstDifference(const std::vector<S_HarnessShown>& asA, const std::vector<S_HarnessShown>& asB);

// ---------------------------------------------------------------------------------------
// The match report: how each batsman got out, which deliveries the bat met and where each
// struck ball went. Struck balls are tracked frame by frame from the start of the match.
constexpr int kHarnessSectors = 8;   // eighths of the field around the striker's stumps
struct S_HarnessStrokes {
    int iBatMet;                          // deliveries the bat met
    int aiSectors[kHarnessSectors];       // struck balls by the eighth they went to
};
// Sector 0 is straight back past the bowler, counting round through the striker's off and
// leg by the sign of x.
const S_HarnessStrokes* HarnessStrokes(void);
// Dismissals of every innings played so far by kind (E_BatterType 3 to 7), catches split
// into the keeper's and the fielders'.
struct S_HarnessDismissals {
    int aiKinds[8];
    int iKeeperCatches, iFielderCatches;
};
S_HarnessDismissals HarnessDismissals(void);
// Every delivery of the match so far, as the harness saw it frame by frame: what the bowler
// aimed at, where the ball left the hand, pitched and passed the striker's stumps, and what
// the umpire called. Positions in metres; "off" is the striker's off side at that delivery.
struct S_HarnessDelivery {
    int iKind;                  // delivery kind 1..16
    int bRightArm, bRoundTheWicket, bLeftHandBat, bLimitedOvers;
    float fOffSign;             // +1 when the striker's off side is +x
    RwV3d vCpuAim;              // the computer's chosen pitching point
    RwV3d vAim;                 // the aim point at release, after the drift
    RwV3d vRelease;             // the ball at release, and its speed (m/s)
    float fSpeed;
    int bPitched;               // bounced before any contact; where
    RwV3d vPitch;
    int bCrossed;               // reached the stumps' line untouched; x and height there
    float fCrossX, fCrossHeight;
    int bWide, bNoBall;
    int bKeeperTook;            // the keeper held it before it was dead
};
const S_HarnessDelivery* HarnessDeliveries(int* piCount);
struct CRICKETMATCH;
// Whether innings i of the record has begun (a batsman of its card has come in).
bool InningsPlayed(const CRICKETMATCH* m, int i);
// The fielding side's keeper in innings i, or 0.
int InningsKeeperId(const CRICKETMATCH* m, int i);
// Prints the report: per innings each batsman's runs and how he was out, the extras and
// the total, then the deliveries the bat met and the struck balls' directions, and the
// umpire's wides and no-balls with where the wides passed.
void HarnessPrintReport(void);
