/*
 * Lets the batting code link and run without the real match, bowling, cursor and scene services. A
 * test sets values in the one shared S_BattingWorld, runs the batting code, and then reads back
 * what was recorded there: call names in order, cursor assignments and released pads. These lists
 * keep growing until ResetWorld is called, so a test that checks them has to reset first.
 * Functions with empty bodies leave no trace, so a test cannot tell whether they were called.
 */
#include "tests/batsman/standins.h"

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"

S_BattingWorld& World(void)
{
    static S_BattingWorld s_sWorld;
    return s_sWorld;
}

void ResetWorld(void)
{
    // Assigns over the same object, so references to it stay valid while the defaults return and
    // the lists empty.
    World() = S_BattingWorld();
}

namespace {
void Note(const char* pszName)
{
    World().asCalls.emplace_back(pszName);
}
int SlotOf(const S_Batsman* psBatsman)
{
    // Any pointer other than record 1, null included, counts as record 0.
    return psBatsman == &theGame()->asBatsmen[1] ? 1 : 0;
}
}  // namespace

// Match and flow
int MatchGetOversLimit(void) { return World().iOversLimit; }
int MatchGetDifficulty(void) { return World().iDifficulty; }
int BallGetPhase(void) { return World().iBallPhase; }
E_GameState GameStateGet(void) { return (E_GameState)World().iGameState; }
int MatchSetupIsPractice(void) { return World().bPractice; }

// Bowling
int BowlerIsSpinner(void) { return World().bSpinner; }
int BowlerIsWaiting(void) { return World().bBowlerWaiting; }
int BowlerGetStyleClass(const CRICKETPLAYER*) { return World().iStyleClass; }
// Only the low four bits count, so 0x23 gives 3.
int BowlerGetType(const CRICKETPLAYER* pPlayer) { return pPlayer == nullptr ? 15 : (int)(pPlayer->m_uType & 0xf); }
void BowlingGetAimPoint(RwV3d* pvOut) { *pvOut = World().vAim; }
void BowlingMarkerHide(void) { Note("BowlingMarkerHide"); }
void BatsmanBowlerMemoryUpdate(int32_t (*)[kAimHistoryEntries]) { Note("BatsmanBowlerMemoryUpdate"); }

// Cursors, injuries, scene
void CursorAssign(int iPlayerSlot, S_Pad* pPad, CursorCallback pfnHeading, CursorCallback,
                  CursorCallback)
{
    // Only the heading callback is recorded, as a yes or no; the other two are dropped.
    World().asCursors.push_back({iPlayerSlot, pPad, pfnHeading == CursorHeadingForBatsman});
}
void CursorRelease(S_Pad* pPad) { World().apReleased.push_back(pPad); }
void CursorHeadingForBatsman(S_CursorSlot*) {}
void CursorFollowActorHeading(S_CursorSlot*) {}
int InjuryGetNone(void) { return World().iInjuryNone; }
RwV3d* engineGetPlayerPosition(S_GameEngine*, int iSlot)
{
    // Points into the shared world, so a caller's write through it changes the test's own values.
    return iSlot >= 0 && iSlot < 15 ? &World().avPlayerPos[iSlot] : nullptr;
}
void PlayerGetBoneMatrix(RwMatrix* pmOut, S_GameEngine*, int, int)
{
    *pmOut = World().mBone;
}

// Batting parts not built yet
void BatsmanResetConfidence(CRICKETMATCH*) {}
void BatsmanMeasureReach(void) {}
// Bone 19 gives the right foot and any other bone the left.
void BatsmanGetBonePosition(RwV3d* pvOut, const S_Batsman* psBatsman, int iBone)
{
    *pvOut = World().avFoot[SlotOf(psBatsman)][iBone == 19 ? 0 : 1];
}
void BatsmanGetBat1End(RwV3d* pvOut) { *pvOut = World().avBatEnd[0]; }
void BatsmanGetBat2End(RwV3d* pvOut) { *pvOut = World().avBatEnd[1]; }
void BatsmanPlaceStriker(S_GameEngine*, S_Batsman*) { Note("BatsmanPlaceStriker"); }
void BatsmanPlaceNonStriker(S_GameEngine*, S_Batsman* psBatsman)
{
    Note("BatsmanPlaceNonStriker");
    // The state changes as well, so code run afterwards finds the non-striker at his end.
    psBatsman->iState = NONSTRIKER_STATE_AT_END;
}
void BatsmanNonStrikerUpdate(S_GameEngine*, S_Game*, S_Batsman*) { Note("BatsmanNonStrikerUpdate"); }
void BatsmanSwingControl(S_GameEngine*, S_Game*, S_Batsman*) { Note("BatsmanSwingControl"); }
void BatsmanUpdateBatCapsule(S_Game*, S_Batsman*) { Note("BatsmanUpdateBatCapsule"); }
int BatsmanBuildCapsules(S_Game*, S_Batsman*)
{
    Note("BatsmanBuildCapsules");
    // Reports 1 although no capsule is built.
    return 1;
}
void BatsmanBuildTimingWindows(const S_DifficultyConfig*, int, float) { Note("BatsmanBuildTimingWindows"); }
float BatsmanMissChanceCpu(CRICKETMATCH*) { return World().fMissChance; }
void BatsmanCpuPlanDelivery(S_Batsman*) { Note("BatsmanCpuPlanDelivery"); }
