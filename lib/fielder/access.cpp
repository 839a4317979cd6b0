// Small services of the fielding module: boundary and manual-fielding queries, the throw
// end, the chase candidates, the players' paths and the check that re-decides a throw's end
// from where the batsmen are.

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

// Reads and sets small pieces of the shared fielding state; the queries look at g_psField or the
// match record and fall back to a fixed answer when it is absent. RepositionInit prepares the path
// group that FieldingPlayerPathInit also hands to the player paths, so it has to come first.
// FieldingPathsUpdate then moves one clock forward and updates the paths against it.
// FieldingCheckThrowEnd compares the batsmen's z with the end a throw is meant for, and may swap
// the bowler for the keeper or the reverse.
int g_bManualToggle;
int g_bFieldChanged;
S_Path g_aFieldPaths[kFieldPathSlots];
S_PPath g_aFieldPPaths[kFieldPathSlots];

namespace {

S_PathGroup g_sFieldPathGroup;
float rFieldPathClock;
RwV3d g_aFieldPathPos[kFieldPathSlots];
S_Path g_sRepositionPathA;
S_Path g_sRepositionPathB;
RwV3d vRepositionPointA = {0.0f, 0.0f, 10.4f};
RwV3d vRepositionPointB = {0.0f, 0.0f, -10.4f};
// The reposition paths are made once per run of the program.
int g_bRepositionFirst = 1;

}  // namespace

int FieldingIsBoundary(void)
{
    return g_psField != NULL && (g_psField->bFour || g_psField->bSix) ? 1 : 0;
}

int FieldingIsManual(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch == NULL)
        return 0;
    // Entry 0 is the setting while the home team bowls and entry 1 the setting while the other
    // team does.
    return pMatch->m_aiManualFielding[MatchIsHomeTeamBowling(pMatch) ? 0 : 1] != 0 ? 1 : 0;
}

int FieldingIsManualToggled(void)
{
    return g_psField != NULL && g_psField->bManualFielding ? 1 : 0;
}

void FieldingToggleManual(void)
{
    // The toggle flips even when there is no field, and the field copies it instead of flipping
    // its own flag.
    g_bManualToggle = !g_bManualToggle;
    if (g_psField != NULL)
        g_psField->bManualFielding = g_bManualToggle;
}

void FieldingSetFieldChanged(int bFlag)
{
    g_bFieldChanged = bFlag != 0 ? 1 : 0;
}

int FieldingGetFieldChanged(void)
{
    return g_bFieldChanged;
}

int FieldingGetThrowEnd(void)
{
    // Zero and below count as no end. That takes in the -24000 that catch.cpp stores for a throw
    // aimed at the stumps and not at a player.
    if (g_psField == NULL || g_psField->iThrowEnd <= 0)
        return -1;
    return g_psField->iThrowEnd & 0xFF;
}

void FieldingAdvanceFieldingTime(void)
{
    S_GameEngine* psEngine = theGameEngine();
    // The sum starts from g_rPrevFieldingTime and not from rFieldingTime itself, so a second call
    // in the same frame gives the same time again instead of adding the frame twice.
    if (g_psField != NULL && psEngine != NULL)
        g_psField->rFieldingTime = g_rPrevFieldingTime + psEngine->FrameTime;
}

void FieldingCandidateListClear(S_ChaseCandidateList* psList)
{
    // The old entries stay in the array; FieldingCandidateListAdd writes over them as the count
    // grows again.
    psList->iCount = 0;
}

void FieldingCandidateListAdd(S_ChaseCandidateList* psList, int iSlot)
{
    if (psList->iCount < 0 || psList->iCount >= kChaseCandidates) {
        LogPrintf("Error : (FieldingCandidateListAdd) : the list is full, player %d left out!\n", iSlot);
        return;
    }
    S_ChaseCandidate* psEntry = &psList->asEntries[psList->iCount];
    // Both distances start far beyond the size of a field, so a real one measured later will be
    // smaller.
    psEntry->rDistance = 100000.0f;
    psEntry->rBestDistance = 100000.0f;
    psEntry->iFirstSample = -1;
    psEntry->iSlot = iSlot & 0xFF;
    psEntry->vFielderPos.x = 0.0f;
    psList->iCount += 1;
}

void RepositionInit(void)
{
    rFieldPathClock = 0.0f;
    PathGroupInit(&g_sFieldPathGroup, 100.0f, 100.0f);
    // The clock and the group start afresh on each call, but the two paths are made and started on
    // the first call alone.
    if (g_bRepositionFirst) {
        g_sRepositionPathA = S_Path{};
        g_sRepositionPathB = S_Path{};
        g_bRepositionFirst = 0;
        PathInit(&g_sRepositionPathA, &g_sFieldPathGroup, 0.3f, &vRepositionPointA);
        PathInit(&g_sRepositionPathB, &g_sFieldPathGroup, 0.3f, &vRepositionPointB);
        PathStart(&g_sRepositionPathA, 1.0f, &vRepositionPointA, "RepositionInit", 447);
        PathStart(&g_sRepositionPathB, 1.0f, &vRepositionPointB, "RepositionInit", 448);
    }
    PathUpdate(&g_sRepositionPathA, &vRepositionPointA, 0.02f);
    PathUpdate(&g_sRepositionPathB, &vRepositionPointB, 0.02f);
}

void FieldingPlayerPathInit(int iSlot, RwV3d* pvPosition)
{
    if (iSlot < 0 || iSlot >= kFieldPathSlots)
        return;
    // PPathInit is given the path that PathInit has just set up, so the order matters.
    PathInit(&g_aFieldPaths[iSlot], &g_sFieldPathGroup, 0.4f, pvPosition);
    PPathInit(&g_aFieldPPaths[iSlot], &g_aFieldPaths[iSlot], iSlot, 8.0f, 4.0f, 1.5707964f);
}

void FieldingPathsUpdate(float fSeconds)
{
    rFieldPathClock += fSeconds;
    // The group gets the new time before the loop, so the paths are updated against the same clock
    // within one call.
    PathGroupSetTime(&g_sFieldPathGroup, rFieldPathClock);
    for (int iSlot = FIELD_SLOT_BOWLER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot) {
        PPathUpdate(&g_aFieldPPaths[iSlot], fSeconds);
        PathUpdate(&g_aFieldPaths[iSlot], &g_aFieldPathPos[iSlot], fSeconds);
    }
    PathUpdate(&g_sRepositionPathB, &vRepositionPointB, fSeconds);
    PathUpdate(&g_sRepositionPathA, &vRepositionPointA, fSeconds);
}

namespace {

// The lines of the throw-end check, bowler's end first.
struct S_ThrowEndLines {
    const char* pszEntry;
    const char* pszPositive;
    const char* pszNegative;
    const char* pszPositiveA;
    const char* pszPositiveB;
    const char* pszNegativeA;
    const char* pszNegativeB;
    const char* pszSameState;
    // pszC is logged when iZDir is above zero and pszD when it is below.
    const char* pszC;
    const char* pszD;
    const char* psz33;
};

const S_ThrowEndLines kasThrowEndLines[2] = {
    {"CHECK BOWLER      ------------   0\n",
     "CHECK BOWLER                    ------------   1\n",
     "CHECK BOWLER                    ------------   3\n",
     "CHECK BOWLER                    ------------   2.2 SUCCESS\n",
     "CHECK BOWLER                    ------------   2.6 SUCCESS\n",
     "CHECK BOWLER                    ------------   6 SUCCESS\n",
     "CHECK BOWLER                    ------------   7 SUCCESS\n",
     "CHECK BOWLER                    ------------   8 SUCCESS\n",
     "CHECK BOWLER                    ------------   9 SUCCESS\n",
     "CHECK BOWLER                    ------------   10 SUCCESS\n",
     "CHECK BOWLER               ------------   33 SUCCESS \n"},
    {"CHECK KEEPER                   ------------   1\n",
     "CHECK KEEPER                   ------------   2\n",
     "CHECK KEEPER                   ------------   4\n",
     "CHECK KEEPER                   ------------   3.1 SUCCESS\n",
     "CHECK KEEPER                   ------------   3.3 SUCCESS\n",
     "CHECK KEEPER                   ------------   5 SUCCESS \n",
     "CHECK KEEPER                   ------------   6 SUCCESS \n",
     "CHECK KEEPER               ------------   7 SUCCESS \n",
     "CHECK KEEPER               ------------   11 SUCCESS \n",
     "CHECK KEEPER               ------------   12 SUCCESS \n",
     "CHECK KEEPER               ------------   33 SUCCESS \n"},
};

}  // namespace

// Returns 1 when the check has settled the end, whether or not it changed, and 0 when the throw is
// left alone. A swap writes both iThrowEnd and iDirectThrowEnd.
int FieldingCheckThrowEnd(void)
{
    S_Field* f = g_psField;
    if (f == NULL || g_psGame == NULL)
        return 0;
    const float zBowler = FieldingPlayerPosMetres(FIELD_SLOT_BOWLER).z;
    const float zKeeper = FieldingPlayerPosMetres(FIELD_SLOT_KEEPER).z;
    const float f1 = FieldingPlayerPosMetres(FIELD_SLOT_STRIKER).z;
    const float g = FieldingPlayerPosMetres(FIELD_SLOT_NONSTRIKER).z;
    if (!RbwIsSplitControl() && FieldingIsManual())
        return 0;

    // Whatever is not the bowler's slot is treated as the keeper's end.
    const bool bBowlerEnd = (f->iThrowEnd & 0xFF) == FIELD_SLOT_BOWLER;
    const S_ThrowEndLines& rLines = kasThrowEndLines[bBowlerEnd ? 0 : 1];
    LogPrintf("%s", rLines.pszEntry);
    const float zEnd = bBowlerEnd ? zBowler : zKeeper;
    const int iRun1 = Rbw1GetState(), iRun2 = Rbw2GetState();
    // One run state is set and the other is not; which of the two must be set depends on the end.
    // This alone satisfies the first test of either branch below.
    const bool bR = bBowlerEnd ? (iRun2 == 0 && iRun1 != 0) : (iRun1 == 0 && iRun2 != 0);

    const char* pszSuccess = NULL;
    if (zEnd > 0.0f) {
        LogPrintf("%s", rLines.pszPositive);
        // One batsman is more than 4 m towards the receiver's end and the other is not yet 4 m
        // towards the far one. With the receiver at z = 10, g = 6 and f1 = 0 swap the throw to the
        // other end; f1 = -6 does not.
        if ((g > 4.0f && f1 > -4.0f) || bR)
            pszSuccess = rLines.pszPositiveA;
        else if ((f1 > 4.0f && g > -4.0f) || bR)
            pszSuccess = rLines.pszPositiveB;
    } else {
        LogPrintf("%s", rLines.pszNegative);
        if ((g < -4.0f && f1 < 4.0f) || bR)
            pszSuccess = rLines.pszNegativeA;
        else if ((f1 < -4.0f && g < 4.0f) || bR)
            pszSuccess = rLines.pszNegativeB;
    }
    if (pszSuccess == NULL) {
        if (g_iLastRunState1 != g_iLastRunState2)
            return 0;
        LogPrintf("%s", rLines.pszSameState);
        // Asks whether both batsmen are still short of 7.8 m at the end the throw would move to.
        // With iZDir = 1, the bowler at z = -9, f1 = 5 and g = -3, the 4 m tests fail but bBelow
        // holds, so the throw goes to the keeper instead.
        const bool bBelow = f1 < 7.8f && g < 7.8f;
        const bool bAbove = f1 > -7.8f && g > -7.8f;
        if (g_psGame->iZDir > 0 && (bBowlerEnd ? bBelow : bAbove)) {
            pszSuccess = rLines.pszC;
        } else if (g_psGame->iZDir < 0 && (bBowlerEnd ? bAbove : bBelow)) {
            pszSuccess = rLines.pszD;
        } else {
            // Manual fielding gets this far only under split control, given the early return
            // above. It answers 1 but leaves the end as it was.
            if (!FieldingIsManual())
                return 0;
            LogPrintf("%s", rLines.psz33);
            return 1;
        }
    }
    LogPrintf("%s", pszSuccess);
    const int iEnd = bBowlerEnd ? FIELD_SLOT_KEEPER : FIELD_SLOT_BOWLER;
    f->iThrowEnd = iEnd;
    f->iDirectThrowEnd = iEnd;
    return 1;
}
