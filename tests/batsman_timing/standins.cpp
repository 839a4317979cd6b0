/*
 * Answers the calls that the batting code makes to bowling, ball flow, umpire, sound and scene
 * services, so that a test can script one moment of play and see what the batting code made of it.
 * Most of this meets in one shared S_PlayWorld: a test calls ResetWorld, fills in the world, runs
 * the batting code, then reads the logs, counters and last values left there. The overs limit,
 * difficulty, pads and playing direction are set on the match and game records instead, which
 * ResetWorld also puts back to a known state.
 */
#include "tests/batsman_timing/standins.h"

#include <cstring>
#include <memory>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/umpire/umpire.h"
#include "lib/sound/sound.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"

// Built on first use and handed out by reference, so a test and the services below read and write
// the same object.
S_PlayWorld& World(void)
{
    static S_PlayWorld s_sWorld;
    return s_sWorld;
}

namespace {
// One scene record serves the whole run. ResetWorld zeroes it in place, so its address stays the
// same from test to test.
S_GameEngine* Scene(void)
{
    static std::unique_ptr<S_GameEngine> s_pScene(new S_GameEngine());
    return s_pScene.get();
}
void Note(const char* pszName)
{
    World().asCalls.emplace_back(pszName);
}
}  // namespace

void ResetWorld(void)
{
    // Assigning a fresh world brings back the defaults in the struct, such as phase 3 and maximum
    // wear 13, and drops the old logs and ball path.
    World() = S_PlayWorld();
    memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
    S_Game* psGame = theGame();
    memset(psGame->asBatsmen, 0, sizeof(psGame->asBatsmen));
    memset(&psGame->sBowler, 0, sizeof(psGame->sBowler));
    for (S_Pad*& p : psGame->apControllerPads)
        p = nullptr;
    // The roles, the slot and the direction must be set after the clearing above, which would wipe
    // them. Batsman 0 keeps slot 0 from that clearing.
    psGame->iZDir = 1;
    psGame->asBatsmen[0].iRole = BATSMAN_ROLE_STRIKER;
    psGame->asBatsmen[1].iRole = BATSMAN_ROLE_NONSTRIKER;
    psGame->asBatsmen[1].iPlayerSlot = 1;
    memset(static_cast<void*>(Scene()), 0, sizeof(S_GameEngine));
    psGame->Engine = Scene();
    BatsmanResetConfidence(nullptr);
}

// Bowling and pitch
int BowlerIsPace(void) { return World().bPace; }
// Pace and spin are opposites of one flag, so a bowler is one or the other.
int BowlerIsSpinner(void) { return !World().bPace; }
int BowlerIsWaiting(void) { return 0; }
int BowlerGetType(const CRICKETPLAYER*) { return World().iBowlerType; }
int BowlerGetStyleClass(const CRICKETPLAYER*) { return 5; }
void BowlingGetAimPoint(RwV3d* pvOut) { *pvOut = World().vAim; }
void BowlingMarkerHide(void) { Note("BowlingMarkerHide"); }
void BatsmanBowlerMemoryUpdate(int32_t (*)[kAimHistoryEntries]) {}
int PitchGetWearLevel(void) { return World().iWear; }
int PitchGetMaxWear(void) { return World().iMaxWear; }
int AnimFindByName(const char* pszName)
{
    // Reactions get numbers of their own so the tests can tell them apart.
    if (strcmp(pszName, "hit01") == 0) return 401;
    if (strcmp(pszName, "hit01a") == 0) return 402;
    if (strcmp(pszName, "hit02") == 0) return 403;
    if (strcmp(pszName, "hit03") == 0) return 404;
    return 0;
}
// The check on iAnim matters because an unknown name is numbered 0: without it, animation 0 would
// match every unknown name.
bool AnimIsFoundAs(int iAnim, const char* pszName) { return iAnim > 0 && AnimFindByName(pszName) == iAnim; }
void BallEventSetLbwGiven(int iValue) { World().iLbwGiven = iValue; }
void BallEventSetLbwNotGiven(int iValue) { World().iLbwNotGiven = iValue; }
int BallEventGetReaction(void) { return World().iReaction; }

// Ball flow
int BallGetPhase(void) { return World().iPhase; }
int BallSetPhase(int iPhase)
{
    // The request goes to iSetPhase and leaves iPhase alone, so BallGetPhase still gives the phase
    // that the test scripted.
    World().iSetPhase = iPhase;
    return iPhase;
}
void BallSetFlight(const RwV3d* pvPos, const RwV3d* pvVel)
{
    World().vFlightPos = *pvPos;
    World().vFlightVel = *pvVel;
    // The count tells a flight from the origin at zero velocity apart from no flight, and shows
    // when a second call has overwritten the first.
    World().iFlights++;
}
void BallSetDeadTimer(float fSeconds) { World().fDeadTimer = fSeconds; }
// The ball flow's capsule test: the frame's sweep (radius 0.03) against one capsule, then
// the ray test for the point and normal.
int BallTestCapsules(const S_BatsmanCapsule* psCapsules, int iCount, RwV3d* pvPoint,
                     RwV3d* pvNormal, void*, float)
{
    S_BatsmanCapsule sSweep = {};
    sSweep.fRadius = 0.03f;
    sSweep.vStart = World().vSweepFrom;
    const RwV3d& t = World().vSweepTo;
    // The axis is the end less the start, not the end point: a sweep from z 1 to z 3 has an axis
    // of 2 along z.
    sSweep.vAxis = RwV3d{t.x - sSweep.vStart.x, t.y - sSweep.vStart.y, t.z - sSweep.vStart.z};
    // The first capsule in array order that passes both tests wins, even if a later one is nearer.
    // An id of 0 means no hit.
    for (int i = 0; i < iCount; ++i) {
        if (CapsuleOverlapTest(&sSweep, &psCapsules[i]) &&
            CapsuleSweepIntersect(&psCapsules[i], &sSweep.vStart, &sSweep.vAxis, nullptr,
                                  pvNormal, pvPoint))
            return psCapsules[i].iId;
    }
    return 0;
}

// Ball: predictions follow the scripted path; the one step after a body hit is counted.
void BallPredictOnCopy(S_Ball* psOut, const S_Ball* psBall, BallPredictFn pfn, void* pData)
{
    // Working on a copy leaves the live ball unchanged, unless the caller passes the same ball as
    // psOut.
    S_Ball sCopy = *psBall;
    if (pfn != nullptr)
        pfn(&sCopy, pData);
    *psOut = sCopy;
}
void BallSampleTrajectory(S_Ball*, void* pData)
{
    S_BallSample* as = static_cast<S_BallSample*>(pData);
    // The caller has already filled in the times, and a negative one ends the table. Without it
    // the loop would run past the array.
    for (int i = 0; as[i].fTime >= 0.0f; ++i) {
        as[i].vPos = World().fnPath ? World().fnPath(as[i].fTime) : RwV3d{0.0f, 0.0f, 0.0f};
        as[i].vVel = RwV3d{0.0f, 0.0f, 0.0f};
    }
}
void BallSetSpin(S_Ball* psBall, float fSpin, float) { psBall->fSpin = fSpin; }
void BallStep(S_Ball*, float) { World().iSteps++; }

// Umpire
int UmpireWouldHitStumps(float fRadius, float, const RwV3d*)
{
    World().afWouldHitRadii.push_back(fRadius);
    // The limit of 0.05 lies between the two radii, so 0.06 gets the wide answer and 0.03 the
    // narrow one.
    return fRadius > 0.05f ? World().bWouldHitWide : World().bWouldHit;
}
int UmpireSetDismissal(int iKind)
{
    // The list keeps each dismissal in order, while the match record holds just the latest.
    World().aiDismissals.push_back(iKind);
    MatchGetRecord()->m_ucDismissal = (uint8_t)iKind;
    return 1;
}

// Injuries: each part its own code
int InjuryGetNone(void) { return 0; }
int InjuryRollHand(void) { return 31; }
int InjuryRollFoot(void) { return 32; }
int InjuryRollArm(void) { return 33; }
int InjuryRollElbow(void) { return 34; }
int InjuryRollRibs(void) { return 35; }

// Sound and force feedback
void GameAudioEvent(int iEvent) { World().aiAudio.push_back(iEvent); }
void GameAudioBallContact(int iCapsuleId) { World().aiContactSounds.push_back(iCapsuleId); }
void RumbleEvent(S_Pad*, int iEvent) { World().aiRumble.push_back(iEvent); }

// Scene and skeleton
RwV3d* engineGetPlayerPosition(S_GameEngine*, int iSlot)
{
    // The pointer leads into the world itself, so whatever a caller writes through it stays there
    // until the next reset.
    return iSlot >= 0 && iSlot < 15 ? &World().avPlayerPos[iSlot] : nullptr;
}
void PlayerGetBoneMatrix(RwMatrix* pmOut, S_GameEngine*, int, int) { *pmOut = World().mBone; }
void BatsmanGetBonePosition(RwV3d* pvOut, const S_Batsman*, int iBone)
{
    *pvOut = iBone >= 0 && iBone < 25 ? World().avBones[iBone] : RwV3d{0.0f, 0.0f, 0.0f};
}
int BatsmanGetBatPose(int, RwV3d* pvPosition, RwMatrix* pmBat, float* pfLength)
{
    // With no bat the outputs are left untouched, so a caller must look at the result before using
    // them.
    if (!World().bBat)
        return 0;
    *pvPosition = World().vBatPos;
    *pmBat = World().mBat;
    *pfLength = World().fBatLength;
    return 1;
}
void BatsmanPlayStroke(S_Batsman*, int iAnim, int iFollowUp)
{
    World().aiStrokes.push_back(iAnim);
    // A follow-up goes into the same flat list, right after its stroke; 0 or less adds nothing.
    if (iFollowUp > 0)
        World().aiStrokes.push_back(iFollowUp);
}

// Match, flow and the rest of batting's neighbours
int MatchSetupIsPractice(void) { return World().bPractice; }
int MatchGetOversLimit(void) { return MatchGetRecord()->m_sOversLimit; }
E_GameState GameStateGet(void) { return GS_PLAY_GAME; }
void CursorAssign(int, S_Pad*, CursorCallback, CursorCallback, CursorCallback) {}
void CursorRelease(S_Pad*) {}
void CursorHeadingForBatsman(S_CursorSlot*) {}
void CursorFollowActorHeading(S_CursorSlot*) {}
int MatchGetDifficulty(void) { return (int)MatchGetRecord()->m_iDifficulty; }

// The movement, stroke and computer-plan files are not compiled into these tests: the
// per-frame driver's calls into them stand still here (no stroke is played, the batsmen
// stay where they are, the bat is not in the scene).
void BatsmanGetBat1End(RwV3d* pvOut)
{
    if (pvOut != nullptr)
        *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
}

void BatsmanGetBat2End(RwV3d* pvOut)
{
    if (pvOut != nullptr)
        *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
}

void BatsmanPlaceStriker(S_GameEngine* psEngine, S_Batsman* psBatsman)
{
    PendingNoteCall("BatsmanPlaceStriker");
}

void BatsmanPlaceNonStriker(S_GameEngine* psEngine, S_Batsman* psBatsman)
{
    PendingNoteCall("BatsmanPlaceNonStriker");
    // The state is set at once because the non-striker's update below does nothing and would not
    // bring him to his end.
    if (psBatsman != nullptr)
        psBatsman->iState = NONSTRIKER_STATE_AT_END;
}

void BatsmanNonStrikerUpdate(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman)
{
}

void BatsmanSwingControl(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman)
{
}

void BatsmanCpuPlanDelivery(S_Batsman* psStriker)
{
    if (psStriker != nullptr) {
        // Planning clears both flags, so a test that wants a charge has to set its flag after any
        // call to this.
        psStriker->bCpuChargeGround = 0;
        psStriker->bCpuChargeAir = 0;
    }
}
