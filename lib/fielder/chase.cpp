// Planning the chase once the ball's path is known: a walk along the predicted samples
// finds where the ball bounces, whether it reaches the rope (a four or six decided before
// anybody moves) and the first sample some player can reach; then the chosen fielder is
// committed: his animations, whether the take holds, the speed that lands his catch on the
// intercept and the move that carries his hand to the ball.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/umpire/umpire.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"

namespace {

constexpr int kWalkSteps = 900;
constexpr int kLastRopeSample = 898;
constexpr int kChaseLastSearchSample = 899;
constexpr float kPi = 3.14159265f;
constexpr float kChaseRadToDeg = 57.29578f;
constexpr float kChaseDegToRad = 0.017453292f;
// A catch taken by anyone but the keeper (the bowler's return catch too) goes down more
// often than the fielder's rating alone says: with the rating's chance only, about one
// outfield chance in twenty was dropped, where international fielders drop some one in
// five. 16 brings five-day chances to about one in five. The fumble of a ground ball keeps
// the rating's chance.
constexpr int kFieldCatchHarder = 16;
// In a limited-overs match the outfield's chances come off the slog, skied or struck flat and
// hard with the run rate pressing, and go down more often still: at 16 a little under one
// one-day chance in five went down; 20 brings one-day chances to about one in five and
// Twenty20 chances to between that and one in four (23 took Twenty20 chances past one in
// four).
constexpr int kLimitedFieldCatchHarder = 20;
// The keeper chasing a catch away from the stumps: his rating's chance, a little harder too.
constexpr int kKeeperCatchHarder = 4;
// The turned catch taken early is the hardest of all already (its roll is 101 or more): only
// the safe-hands trait holds it, on the lowest rolls, and the outfield's extra difficulty
// stays at the 12 that leaves the trait those rolls.
constexpr int kTurnedEarlyCatchHarder = 12;

// The chase's own state: the chosen sample's position and slot.
RwV3d s_vBestPoint;
int s_iChosenSlot;

float Horizontal(const RwV3d& v)
{
    return sqrtf(v.x * v.x + v.z * v.z);
}

float ChaseHorizontalBetween(const RwV3d& a, const RwV3d& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return sqrtf(dx * dx + dz * dz);
}

RwV3d ChaseToScene(const RwV3d& v)
{
    return RwV3d{v.x * kFieldMetresToScene, v.y * kFieldMetresToScene, v.z * kFieldMetresToScene};
}

RwV3d SceneAt(S_GameEngine* psEngine, int iSlot)
{
    const RwV3d* pv = engineGetPlayerPosition(psEngine, iSlot);
    return pv != NULL ? *pv : RwV3d{0.0f, 0.0f, 0.0f};
}

int DismissalGiven(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return pMatch != NULL ? pMatch->m_ucDismissal : 0;
}

bool IsLimitedOvers(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return pMatch != NULL && pMatch->m_sOversLimit != -1;
}

bool BatsmanRunning(void)
{
    return Rbw1GetState() != 0 || Rbw2GetState() != 0;
}

// The stroke met the ball: the match's bat-touch flag of the ball, or the striker's own.
bool StrokeTouched(bool bBoth)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    const S_Batsman* psStriker = BatsmanGetStriker();
    const bool bMatch = pMatch != NULL && pMatch->m_ucBatTouched != 0;
    const bool bStriker = psStriker != NULL && psStriker->bBatHit != 0;
    return bBoth ? bMatch && bStriker : bMatch || bStriker;
}

bool IsNoBall(void)
{
    const CRICKETMATCH* pMatch = MatchGetRecord();
    return pMatch != NULL && pMatch->m_ucNoBall != 0;
}

// "ANIM_" and the animation file's name in capitals, as the log names animations.
const char* AnimName(int iAnim, char* pszOut, size_t uSize)
{
    const S_AnimationFile* psFile = AnimationFileGet(iAnim);
    if (psFile == NULL) {
        snprintf(pszOut, uSize, "ANIM_NONE");
        return pszOut;
    }
    int n = snprintf(pszOut, uSize, "ANIM_");
    for (const char* p = psFile->pszStem; *p != '\0' && static_cast<size_t>(n) + 1 < uSize; ++p)
        pszOut[n++] = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    pszOut[n] = '\0';
    return pszOut;
}

bool AnimIn(int iAnim, std::initializer_list<int> aiList)
{
    for (int i : aiList)
        if (iAnim == i)
            return true;
    return false;
}

// The walk along the path: what it has found so far.
struct S_Walk {
    int B;                  // bounces of the live ball before the walk
    int iPathBounces;       // bounces counted along the path
    int iFirstBounce;       // sample of the first of them, -1 none
    bool bFound;            // a chaser has been found
    bool bKeeper;           // ... and it is the keeper
    int iCurrentSlot;       // the current choice
    bool bRetested;
    bool bUmpireReaches;    // the last test of the umpire at the bowler's end
    int iSample;            // the search index
};

bool BoundarySet(const S_Field* f)
{
    return f->bFour || f->bSix;
}

// A rope crossing at sample j decides a four or six; the intercept goes to the sample given.
void DecideBoundary(S_Field* f, const S_Walk& w, int j, int iInterceptSample, const char* pszFourLog)
{
    f->bBallReachesRope = 1;
    if (BoundarySet(f))
        return;
    // A ball that lands on its way to the rope is a four, though it had not bounced when
    // the walk began.
    if (w.B < 1 && w.iPathBounces == 0) {
        f->bSix = 1;
    } else {
        if (!f->bManualFielding) {
            LogPrintf("%s", pszFourLog);
            f->bFour = 1;
        }
        if (j > 20) {
            const S_Batsman* psStriker = BatsmanGetStriker();
            const int iFours = psStriker != NULL && psStriker->pPlayer != NULL
                                   ? static_cast<int>(PlayerFieldGet(psStriker->pPlayer, matchfield::kFours))
                                   : 0;
            if (iFours >= 2) {
                f->vLastBoundaryPoint = g_aFieldPath[j - 20].vPos;
            } else {
                f->vLastBoundaryPoint.x = 0.0f;
                f->vLastBoundaryPoint.z = 0.0f;
            }
        }
    }
    f->vInterceptPoint = g_aFieldPath[iInterceptSample].vPos;
}

void TrackRopeAndBounce(S_Field* f, S_Walk& w, int j)
{
    const S_PathSample* p = g_aFieldPath;
    if (!BoundaryIsInside(&p[j].vPos, 0.0f) && !w.bFound)
        DecideBoundary(f, w, j, j + 2, "HIT FOR FOUR TRUE 3\n");
    if (j > 2 && p[j - 1].vPos.y <= p[j - 2].vPos.y && p[j - 1].vPos.y < p[j].vPos.y && p[j].vPos.y < 0.5f &&
        !w.bFound && !BoundarySet(f)) {
        if (w.iPathBounces++ == 0)
            w.iFirstBounce = j - 1;
    }
    if (f->bOnTheFull == 1 && w.B > 0) {
        if (w.B < 2 || j < 3)
            f->bOnTheFull = 0;
        if (StrokeTouched(true))
            f->bOnTheFull = 0;
    }
    if (f->bBouncing && w.B >= 3) {
        if (!w.bFound)
            f->bBouncing = 0;
        if (j < 897 && !BoundaryIsInside(&p[j + 2].vPos, 0.0f) && !w.bFound)
            DecideBoundary(f, w, j, j + 10, "HIT FOR FOUR TRUE 4\n");
    }
}

bool CanReachAt(int iSlot, int i, const RwV3d& vFielder)
{
    return FieldingCanReach(iSlot, &g_aFieldPath[i], g_aFieldPath[i].fTime, &vFielder) != 0;
}

bool BowlerTakes(S_Field* f, S_Walk& w, S_ChaseCandidateList* psList, int i, bool bFielderReached)
{
    if (f->iBowlerChaseSample != 0)
        return false;
    if (i <= 26 || BoundarySet(f) || bFielderReached || f->bManualFielding || g_bResetFlag)
        return false;
    if (!CanReachAt(FIELD_SLOT_BOWLER, i, FieldingPlayerPosMetres(FIELD_SLOT_BOWLER)))
        return false;
    if (BowlerIsSpinner()) {
        LogPrintf("SUCCESS!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!  BOWLER IS FIELDER  ?????  SPIN BOWLER??\n\n\n"
                  " UH OH, THIS COULD GO BAD\n\n\n\n");
    } else {
        const bool bLimited = IsLimitedOvers();
        const float fNear = bLimited ? 3.5f : 2.5f;
        const float z = g_aFieldPath[i].vPos.z;
        const bool bNear = g_psGame->iZDir < 1 ? z < fNear : z > -fNear;
        if (bLimited) {
            if (bNear)
                f->bBowlerMayField = f->bBowlerNearEnd = 1;
            else
                f->bBowlerMayField = 0;
        }
        if (!f->bBowlerMayField || !f->bBowlerNearEnd || !(BatsmanRunning() || bNear || bLimited))
            return false;
        LogPrintf("SUCCESS!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!  BOWLER IS FAST, FIELDER\n\n\n"
                  " UH OH, THIS COULD GO BAD\n\n\n\n");
    }
    w.iCurrentSlot = FIELD_SLOT_BOWLER;
    if (psList->iCount > 0)
        psList->asEntries[0].iSlot = FIELD_SLOT_BOWLER;
    s_vBestPoint = g_aFieldPath[i].vPos;
    f->iBowlerChaseSample = i;
    return true;
}

// The fielders' tests at sample i; the slot of the last fielder who reaches it, or 0.
int TestFielders(S_Field* f, S_Walk& w, S_ChaseCandidateList* psList, int i)
{
    const RwV3d& vSample = g_aFieldPath[i].vPos;
    const float fSampleOut = Horizontal(vSample);
    const bool bLimited = IsLimitedOvers();
    int iReached = 0;
    // The bowler's entry is the last; he is tested on his own.
    for (int e = 0; e + 1 < psList->iCount; ++e) {
        S_ChaseCandidate& c = psList->asEntries[e];
        const int iSlot = c.iSlot & 0xFF;
        if (FieldingIsPlayerBusy(iSlot) || iSlot == f->iFlagPlayer)
            continue;
        const RwV3d vFielder = FieldingPlayerPosMetres(iSlot);
        c.vFielderPos = SceneAt(g_psFieldEngine, iSlot);
        c.rDistance = ChaseHorizontalBetween(vFielder, vSample);
        if (c.rDistance < c.rBestDistance)
            c.rBestDistance = c.rDistance;
        bool bReach = false;
        const bool bCoinRound = !f->bBackUpPlanned && i > 1 && !BoundarySet(f);
        if (bCoinRound || f->bBackUpPlanned) {
            bool bCoin = true;
            if (bCoinRound) {
                bCoin = RandomInt(0, 1) % 2 == 0;
                const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
                if (g_psGame->apControllerPads[CONTROLLER_STRIKER] == NULL ||
                    (psFielder != NULL && psFielder->type == 0))
                    bCoin = true;
            }
            if (f->bOnTheFull || fSampleOut >= 15.0f || g_bRunOutThrow || !bCoin || bLimited) {
                if (i > 28)
                    bReach = CanReachAt(iSlot, i, vFielder);
            } else {
                // A slow ball close in that nobody runs on: the fielder walks in to it.
                if (i > 75) {
                    bReach = CanReachAt(iSlot, i, vFielder);
                    if (!BatsmanRunning() && !RbwIsRunCalled() && fSampleOut < 15.0f) {
                        f->bRelaxedPickup = 1;
                        g_bWalkIn = 1;
                    }
                }
            }
        }
        if (Horizontal(vFielder) < fSampleOut && i > 2 && i < 76 && CanReachAt(iSlot, i, vFielder))
            bReach = true;
        if (bReach)
            iReached = iSlot;
    }
    // The umpire at the bowler's end ducks a ball that comes at him early in its flight.
    if (i < 300)
        w.bUmpireReaches = CanReachAt(FIELD_SLOT_UMPIRE, i, FieldingPlayerPosMetres(FIELD_SLOT_UMPIRE));
    return iReached;
}

// The keeper's two tests at sample i: the first, and the one for a ball still bouncing.
void TestKeeper(S_Field* f, int i, bool bFielderReached, bool* pbFirst, bool* pbBouncing)
{
    *pbFirst = *pbBouncing = false;
    if (BoundarySet(f) || bFielderReached)
        return;
    const RwV3d vKeeper = FieldingPlayerPosMetres(FIELD_SLOT_KEEPER);
    const RwV3d& vSample = g_aFieldPath[i].vPos;
    const int iFrom = f->bManualFielding ? 800 : 15;
    if (i > iFrom) {
        const RwV3d vStriker = FieldingPlayerPosMetres(FIELD_SLOT_STRIKER);
        const RwV3d vWicket = {0.0f, 0.0f, 10.06f * static_cast<float>(g_psGame->iZDir)};
        const bool bClear = ChaseHorizontalBetween(vSample, vStriker) > 1.0f && ChaseHorizontalBetween(vSample, vWicket) > 1.0f;
        const bool bWhy = BowlerIsSpinner() || bClear || BatsmanRunning() || RbwIsRunCalled();
        if (bWhy && (f->iThrowCount == 0 || !f->bBowlerNearEnd))
            *pbFirst = CanReachAt(FIELD_SLOT_KEEPER, i, vKeeper);
    }
    if (i > 20 && f->bBouncing)
        *pbBouncing = CanReachAt(FIELD_SLOT_KEEPER, i, vKeeper);
}

void ExtendedTests(S_Field* f, S_Walk& w, S_ChaseCandidateList* psList, int i)
{
    g_bExtendedReach = 1;
    for (int e = 0; e < psList->iCount; ++e) {
        S_ChaseCandidate& c = psList->asEntries[e];
        const int iSlot = c.iSlot & 0xFF;
        const RwV3d vFielder = FieldingPlayerPosMetres(iSlot);
        bool bReach = false;
        if (iSlot != FIELD_SLOT_BOWLER && i >= 2 && i <= 898) {
            if (c.iFirstSample == -1 && CanReachAt(iSlot, i, vFielder)) {
                c.iFirstSample = i;
                bReach = true;
            }
        } else if (i > 60 && f->bBackUpPlanned) {
            if (FieldingCanReach(iSlot, &g_aFieldPath[i], g_aFieldPath[i + 8].fTime, &vFielder)) {
                c.iFirstSample = i;
                bReach = true;
            }
        }
        if (bReach && iSlot != w.iCurrentSlot) {
            if (BoundarySet(f) && i >= 400)
                c.iFirstSample = 200;
            c.vReachPoint = g_aFieldPath[c.iFirstSample].vPos;
        }
    }
    g_bExtendedReach = 0;
}

// The first non-busy candidate who reaches sample i, or 0.
int RetestCandidates(S_ChaseCandidateList* psList, int i)
{
    for (int e = 0; e < psList->iCount; ++e) {
        S_ChaseCandidate& c = psList->asEntries[e];
        const int iSlot = c.iSlot & 0xFF;
        if (FieldingIsPlayerBusy(iSlot))
            continue;
        const RwV3d vFielder = FieldingPlayerPosMetres(iSlot);
        if (CanReachAt(iSlot, i, vFielder)) {
            c.rDistance = ChaseHorizontalBetween(vFielder, g_aFieldPath[i].vPos);
            return iSlot;
        }
    }
    return 0;
}

void Search(S_Field* f, S_Walk& w, S_ChaseCandidateList* psList, int i)
{
    if (BowlerTakes(f, w, psList, i, false)) {
        w.bFound = true;
        return;
    }
    if (f->iBowlerChaseSample != 0)
        return;
    const int iReached = TestFielders(f, w, psList, i);
    bool bKeeperFirst = false, bKeeperBouncing = false;
    TestKeeper(f, i, iReached != 0, &bKeeperFirst, &bKeeperBouncing);
    ExtendedTests(f, w, psList, i);
    if ((bKeeperFirst && !BoundarySet(f)) || bKeeperBouncing) {
        w.iCurrentSlot = FIELD_SLOT_KEEPER;
        w.bKeeper = true;
    } else if (iReached != 0 && !BoundarySet(f)) {
        if (w.iCurrentSlot == FIELD_SLOT_KEEPER && !w.bRetested) {
            w.bRetested = true;
            w.iCurrentSlot = RetestCandidates(psList, i);
        } else {
            w.iCurrentSlot = iReached;
        }
    } else {
        return;
    }
    w.bFound = true;
    s_vBestPoint = g_aFieldPath[i].vPos;
}

int CandidateIndexOf(const S_ChaseCandidateList* psList, int iSlot)
{
    for (int e = 0; e < psList->iCount; ++e)
        if ((psList->asEntries[e].iSlot & 0xFF) == iSlot)
            return e;
    return -1;
}

// The fielder (slots 3 to 11) nearest the point behind the stumps at the batting end.
int NearestReceiver(void)
{
    const RwV3d vSpot = {0.0f, 0.0f, 9.8f * static_cast<float>(g_psGame->iZDir)};
    int iBest = FIELD_SLOT_KEEPER;
    float fBest = 1.0e9f;
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot) {
        const float d = ChaseHorizontalBetween(FieldingPlayerPosMetres(iSlot), vSpot);
        if (d < fBest) {
            fBest = d;
            iBest = iSlot;
        }
    }
    return iBest;
}

// A chaser found at sample i without a boundary: the intercept, the chaser and the receiver.
void CommitFound(S_Field* f, S_Walk& w, S_ChaseCandidateList* psList, float* pfDistance)
{
    int i = w.iSample;
    if (!f->bOnTheFull && f->bBouncing && w.B == 1 && !IsNoBall() && StrokeTouched(false) && w.iFirstBounce > 20 &&
        i < w.iFirstBounce + 16) {
        i = w.iFirstBounce - 6;
        f->bOnTheFull = 1;
        w.B = 0;
        LogPrintf("\n\n CATCH IT BEFORE THE BOUNCE: first bounce at sample %d, intercept moved to %d\n\n",
                  w.iFirstBounce, i);
    }
    // A ball still in the air when the walk began that comes down before the chosen sample
    // is fielded off the ground: no catch, and so no catch to drop.
    if (f->bOnTheFull && w.iFirstBounce >= 0 && w.iFirstBounce < i) {
        f->bOnTheFull = 0;
        LogPrintf("\n\n DOWN BEFORE THE FIELDER: first bounce at sample %d, intercept at %d\n\n", w.iFirstBounce, i);
    }
    if (!f->bOnTheFull && f->bBouncing && g_aFieldPath[i].vPos.y < 1.0f) {
        f->bBouncing = 0;
        LogPrintf("\n\n BALL LOW ENOUGH TO STOP BOUNCING %.2f \n\n", static_cast<double>(g_aFieldPath[i].vPos.y));
    }
    s_vBestPoint = g_aFieldPath[i].vPos;
    if (s_vBestPoint.z > 65.0f)
        s_vBestPoint.z = 65.0f;
    if (s_vBestPoint.z < -65.0f)
        s_vBestPoint.z = -65.0f;
    f->iInterceptFrames = i;
    w.iSample = i;

    int iChaser;
    if (f->iBowlerChaseSample != 0)
        iChaser = psList->asEntries[0].iSlot & 0xFF;
    else if (w.bKeeper)
        iChaser = FIELD_SLOT_KEEPER;
    else
        iChaser = psList->asEntries[FieldingNearestCandidate(psList)].iSlot & 0xFF;
    FieldingSetActiveFielder(iChaser);
    s_iChosenSlot = iChaser;
    LogPrintf("\nWHOS THE FIELDER  %d\n", iChaser);

    f->iLastFielder = iChaser == FIELD_SLOT_KEEPER ? NearestReceiver() : FIELD_SLOT_KEEPER;

    const float d = ChaseHorizontalBetween(FieldingPlayerPosMetres(iChaser), g_aFieldPath[i].vPos);
    const int e = CandidateIndexOf(psList, iChaser);
    if (e >= 0)
        psList->asEntries[e].rDistance = d;
    *pfDistance = d;
    if (d > 30.0f || f->bManualFielding)
        g_bLongChase = 1;
}

// The two candidates nearest the intercept cover it; the others give up their reach.
void SendCoveringFielders(S_Field* f, S_ChaseCandidateList* psList)
{
    const int iChaser = FieldingGetActiveFielder();
    float fMin1 = 999.0f, fMin2 = 999.0f;
    int iFirst = -1, iSecond = -1;
    int iWalked = 0;
    for (int e = 0; e < psList->iCount && iWalked < 9; ++e) {
        S_ChaseCandidate& c = psList->asEntries[e];
        if (c.iFirstSample < 0 || (c.iSlot & 0xFF) == iChaser)
            continue;
        ++iWalked;
        const float d = ChaseHorizontalBetween(c.vReachPoint, s_vBestPoint);
        if (d < fMin1) {
            fMin1 = d;
            iFirst = e;
        } else if (d < fMin2) {
            fMin2 = d;
            iSecond = e;
        } else {
            c.iFirstSample = -1;
        }
    }
    for (int e : {iFirst, iSecond}) {
        if (e < 0)
            continue;
        S_ChaseCandidate& c = psList->asEntries[e];
        const int iSlot = c.iSlot & 0xFF;
        if (!f->bManualFielding || !BoundarySet(f) || f->bOnTheFull) {
            if (!DismissalGiven()) {
                FieldingFielderReactToBall(iSlot, &c.vReachPoint, c.iFirstSample);
                FieldingSendFielderTo(iSlot, &c.vReachPoint, c.iFirstSample);
            }
        } else {
            FieldingSetActiveFielder(iSlot);
        }
    }
}

}  // namespace

void FieldingPlanChase(S_GameEngine* psEngine, S_ChaseCandidateList* psList)
{
    S_Field* f = g_psField;
    if (f == NULL || psEngine == NULL || psList == NULL || g_psGame == NULL)
        return;
    g_psFieldEngine = psEngine;
    S_Walk w = {};
    w.B = psEngine->Ball.BounceCounter;
    w.iFirstBounce = -1;
    LogPrintf("\n\n\n ----- !!! ---- The Game says the bounce count is %d \n\n\n\n\n", w.B);
    f->bBouncing = 1;
    f->bOnTheFull = 1;
    if (IsNoBall())
        f->bOnTheFull = 0;
    f->vInterceptPoint = RwV3d{0.0f, 0.0f, 0.0f};
    s_vBestPoint = RwV3d{0.0f, 0.0f, 0.0f};
    for (int e = 0; e < psList->iCount; ++e)
        psList->asEntries[e].iFirstSample = -1;

    float fDistance = 0.0f;
    if (FieldingGetActiveFielder() == 0) {
        int i = 0, j = 0;
        for (int iStep = 0; iStep < kWalkSteps; ++iStep) {
            if (j < kLastRopeSample)
                ++j;
            if (!w.bFound && i < kChaseLastSearchSample)
                ++i;
            TrackRopeAndBounce(f, w, j);
            if (w.bFound)
                break;
            w.iSample = i;
            Search(f, w, psList, i);
            if (w.bFound && !BoundarySet(f))
                CommitFound(f, w, psList, &fDistance);
        }
        // A path nobody reaches leaves the intercept time at the last sample searched.
        if (!w.bFound)
            f->iInterceptFrames = i;
    }
    const bool bBoundary = BoundarySet(f);
    if (!bBoundary)
        f->vInterceptPoint = s_vBestPoint;

    SendCoveringFielders(f, psList);

    if (f->iActiveFielder <= 0 || f->iActiveFielder > 15)
        FieldingSetActiveFielder(8);
    const int iChaser = FieldingGetActiveFielder();

    if (!bBoundary) {
        f->iFieldingStage = FIELDING_LOOP;
        f->vInterceptPoint = s_vBestPoint;
        if (Horizontal(f->vShotPoint) < 0.5f) {
            f->vShotPoint = f->vInterceptPoint;
            LogPrintf("\n\n------------------------------------------------------------------------- CHECK THIS "
                      "~~~~~~~ INTERCEPT GRAPH POINT SET   \n");
        }
        if (Horizontal(f->vInterceptPoint) > 15.0f)
            g_bWalkIn = 0;
        const bool bHumanPlays = f->bManualFielding && !f->bOnTheFull;
        if (!bHumanPlays && !DismissalGiven()) {
            const RwV3d vChaser = FieldingPlayerPosMetres(iChaser);
            FieldingChooseChaser(iChaser, fDistance, w.iSample, f->iInterceptFrames, &vChaser);
            LogPrintf("------------------------------------------------------------------------- CHECK THIS ~~~~~~~ "
                      "ANIM LIST IS BUILT    \n");
        } else if (bHumanPlays) {
            LogPrintf("------------------------------------------------------------------------- CHECK THIS ~~~~~~~ "
                      "NO ANIM LIST BUILT        \n");
        }
    }
    if (iChaser == FIELD_SLOT_KEEPER && !IsLimitedOvers())
        f->bBowlerMayField = 0;
    if (!bBoundary)
        FieldingPlanBackUp();
    if (f->iLastFielder < 0)
        f->iLastFielder = FIELD_SLOT_KEEPER;
    if (f->bDropCatch) {
        f->bOnTheFull = 0;
        g_bLongChase = 1;
        g_bWalkIn = 0;
    }
    const int iNow = FieldingGetActiveFielder();
    if (Horizontal(f->vInterceptPoint) > 25.0f || iNow == FIELD_SLOT_KEEPER) {
        g_bSendToStumps = 1;
        if (iNow != FIELD_SLOT_BOWLER)
            f->bBowlerMayField = 0;
    }
    if (f->iCatchAnim == ANIM_FIELD10 && RandomChance(0.65f) && iNow != FIELD_SLOT_BOWLER)
        f->bBowlerMayField = 0;
    if (w.bUmpireReaches && !f->bUmpireDucked) {
        UmpireSignalHeight();
        f->bUmpireDucked = 1;
    }
    if (f->bManualFielding) {
        f->bBowlerMayField = 0;
        FieldingMoveBowlerToStumps();
    }
}

void FieldingChooseChaser(int iSlot, float fDistance, int iSample, int iFrames, const RwV3d* pvChaserPos)
{
    (void)fDistance;
    (void)iSample;
    (void)iFrames;
    S_Field* f = g_psField;
    S_GameEngine* psEngine = g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
    if (f == NULL || psEngine == NULL || pvChaserPos == NULL)
        return;
    const RwV3d vChaser = *pvChaserPos;
    char szA[48], szB[48];

    // 1. Ground or air.
    const bool bGround = f->vInterceptPoint.y <= 3.5f && !f->bBouncing && !f->bOnTheFull;
    f->bCatchAllowed = bGround ? 0 : 1;

    // 2. The heading to the intercept, against his stance.
    f->iActiveFielder = iSlot;
    float fHeading = FieldingAngleToPoint(iSlot, &f->vInterceptPoint);
    const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
    if (psFielder != NULL && (psFielder->rHeading > 0.7f || psFielder->rHeading < -0.7f))
        fHeading -= psFielder->rHeading;
    if (fHeading > 3.0f * kPi)
        fHeading -= 4.0f * kPi;
    else if (fHeading < -3.0f * kPi)
        fHeading += 4.0f * kPi;
    if (fHeading > kPi)
        fHeading -= 2.0f * kPi;
    else if (fHeading < -kPi)
        fHeading += 2.0f * kPi;

    // 3. The turn from his facing.
    const float fTurn = AngleWrapDegrees(fHeading * kChaseRadToDeg - engineGetPlayerHeading(psEngine, iSlot)) * kChaseDegToRad;
    FieldingClassifyRunDirection(iSlot, &f->vInterceptPoint, fTurn);

    // 4. The animations.
    const float D = ChaseHorizontalBetween(vChaser, f->vInterceptPoint);
    const RwV3d vDown = {0.0f, 0.0f, 130.0f};
    const float fPitchAngle = AngleWrapDegrees(FieldingHeadingDegrees(&vChaser, &f->vInterceptPoint) -
                                               FieldingHeadingDegrees(&vChaser, &vDown));
    FieldingChooseFieldAnims(iSlot, bGround ? 1 : 0, f->iRunDirection, f->vInterceptPoint.y, fHeading, D,
                             fPitchAngle);

    // 5. Catch ability.
    int c = 100;
    if (iSlot == FIELD_SLOT_KEEPER) {
        const CRICKETPLAYER* p = psFielder != NULL ? psFielder->psPlayer : NULL;
        const int r = p != NULL ? PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(p, playerfield::kCatching))) : 0;
        c = r > 90 ? 100 : r > 30 ? 95 : r > 20 ? 80 : r > 10 ? 70 : r > 2 ? 60 : 1;
    } else if (iSlot > FIELD_SLOT_FIRST_FIELDER && iSlot <= FIELD_SLOT_LAST_FIELDER) {
        const CRICKETPLAYER* p = psFielder != NULL ? psFielder->psPlayer : NULL;
        const int r = p != NULL ? PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(p, playerfield::kCatching))) : 0;
        c = r > 90 ? 100 : r > 80 ? 93 : r > 70 ? 90 : r > 60 ? 82 : r > 50 ? 72 : r > 40 ? 65 : r > 30 ? 60
            : r > 20 ? 55 : r > 10 ? 50 : r > 2 ? 10 : 1;
        LogPrintf("  \n\n\n\n\n\n THIS FIELDERS CATCH ABILITY IS %d out of 100 \n\n\n", c);
        if (p != NULL && (p->m_uSpecial & SPECIAL_VELCRO_HANDS) != 0)
            c += 15;
    }

    // 6. The roll.
    const float T = FieldingGetInterceptTime();
    int R = RandomInt(1, 100);
    int iHarder = iSlot == FIELD_SLOT_KEEPER ? kKeeperCatchHarder
                  : IsLimitedOvers()             ? kLimitedFieldCatchHarder
                                                 : kFieldCatchHarder;
    if (f->iCatchAnim == ANIM_CATCH18) {
        R += T > 0.8f ? 3 : 100;
        if (T <= 0.8f && iSlot != FIELD_SLOT_KEEPER)
            iHarder = kTurnedEarlyCatchHarder;
        if (Horizontal(f->vInterceptPoint) > 62.0f)
            f->iFollowAnim = ANIM_WICK09;
    }

    // 7. Certain takes, and a drop decided now.
    if (AnimIn(f->iCatchAnim, {243, 246, 250, 251, 253, 256, 361, 362, 363, 371, 377, 378})) {
        c = 200;
    } else if (f->bOnTheFull && f->iDropAnim > 0 &&
               c - iHarder < R) {
        f->bDropCatch = 1;
        f->bCatchAllowed = 0;
    } else {
        f->bDropCatch = 0;
    }
    f->bKeepAnimQueue = 0;

    // 8. A fumble decided now.
    if (!f->bMisfield && FieldingIsFumbleable() && !f->bOnTheFull && !f->bBouncing && !f->bFumbleStarted &&
        RandomInt(1, 100) > c)
        f->bMisfield = 1;

    // 9. A sideways turn to the throw starts with the side step.
    if (f->iRunDirection == 10) {
        f->iAnimFlags = AC_MIRROR;
        f->iStartAnim = ANIM_BASIC14;
    } else if (f->iRunDirection == 12) {
        f->iAnimFlags = 0;
        f->iStartAnim = ANIM_BASIC14;
    }

    // 10. Timings of the take and the throw.
    f->rCatchTime = FieldingGetAnimTiming(f->iCatchAnim)->rCatchTime;
    f->rPickupTime = FieldingGetAnimTiming(f->iRecoverAnim)->rThrowFrame;

    // 11. Short runs.
    if (D < 2.0f) {
        f->iRunLoops = 0;
        f->iRunAnim = -1;
    }
    if (D > 2.2f && f->iStartAnim == ANIM_BASIC06) {
        f->iRunAnim = ANIM_BASIC07;
        f->iRunLoops = D > 3.8f ? 1 : 0;
    }
    if (D < 3.0f && AnimIn(f->iCatchAnim, {250, 363, 376, 377, 378, 371, 276, 279, 297, 282, 362, 361, 290})) {
        f->iRunLoops = 0;
        f->iRunAnim = -1;
        if (!(AnimIn(f->iCatchAnim, {361, 362, 363}) && D >= 1.8f))
            f->iStartAnim = -1;
    }
    if (D < 5.0f && AnimIn(f->iCatchAnim, {276, 279, 297, 282, 290})) {
        f->iRunLoops = 0;
        f->iRunAnim = -1;
    }

    // 12. The facing at the end.
    float fFacing = FieldingHeadingDegrees(&vChaser, &f->vInterceptPoint);
    if (f->iCatchAnim == ANIM_KEEP07 && f->iStartAnim < 0) {
        const RwV3d vQuarter = {vChaser.x * 0.25f, vChaser.y * 0.25f, vChaser.z * 0.25f};
        fFacing = FieldingHeadingDegrees(&vChaser, &vQuarter);
    }
    fFacing = AngleWrapDegrees(fFacing);

    // 13. The start.
    if (!f->bKeepAnimQueue)
        engineResetAnimationControl(psEngine, iSlot);
    const RwV3d vAt = SceneAt(psEngine, iSlot);
    const RwV3d vOnGround = {vAt.x, 0.0f, vAt.z};
    if (f->iStartAnim >= 0)
        engineQueueAnimation(psEngine, iSlot, f->iStartAnim, f->iAnimFlags | AC_PLAY,
                             FieldingQueueAngleFor(psEngine, iSlot, fFacing), &vOnGround);
    else
        LogPrintf("\x1b[44m (~~~~~~~~~~ OK, no start anim ~~~~~~~~~~~~~~~) \x1b[0m\n");
    f->iAnimFlagsUsed = f->iAnimFlags;

    // 14. The run.
    float fRunLoops = 0.0f;
    for (int n = 0; n < f->iRunLoops && f->iRunAnim >= 0; ++n) {
        if (f->iRunAnim == ANIM_BASIC30 || f->iRunAnim == ANIM_BASIC16) {
            LogPrintf("\n\nRUN INDEX FOR FIELDER IS %s \n", AnimName(f->iRunAnim, szA, sizeof(szA)));
            engineQueueAnimationBlend(psEngine, iSlot, f->iRunAnim, f->iAnimFlags | AC_PLAY,
                                      FieldingQueueAngleFor(psEngine, iSlot, fFacing), NULL, 0.03f);
        } else {
            engineQueueAnimationAligned(psEngine, iSlot, f->iRunAnim, f->iAnimFlags | AC_PLAY);
        }
        fRunLoops += engineGetAnimationDuration(psEngine, f->iRunAnim);
    }

    // 15. The take, and a drop after it.
    const bool bFlip = f->iCatchAnim == ANIM_FIELD06;
    if (bFlip)
        f->iAnimFlags ^= AC_MIRROR;
    const bool bTurnedTake = f->iCatchAnim == ANIM_CATCH18 || f->iCatchAnim == ANIM_CATCH25;
    if (f->iCatchAnim >= 0) {
        const int iFlags = f->iAnimFlags | AC_PLAY;
        if (f->iStartAnim < 0)
            engineQueueAnimation(psEngine, iSlot, f->iCatchAnim, iFlags,
                                 FieldingQueueAngleFor(psEngine, iSlot, fFacing + (bTurnedTake ? 180.0f : 0.0f)), &vAt);
        else if (bTurnedTake)
            engineQueueAnimationBlend(psEngine, iSlot, f->iCatchAnim, iFlags, f->rCatchTurn, NULL, 0.2f);
        else
            engineQueueAnimationAligned(psEngine, iSlot, f->iCatchAnim, iFlags);
        if (f->bDropCatch && f->iDropAnim >= 0) {
            engineQueueAnimationAligned(psEngine, iSlot, f->iDropAnim, iFlags);
            f->rRecoverTime = FieldingGetAnimTiming(f->iDropAnim)->rCatchTime;
            if (f->iStartAnim < 0)
                LogPrintf("~~~~~ ~~~~~~~~~~~~~ ~~~~~~~~~ ~~~~~~~~ RTectime: %.2f\n", static_cast<double>(f->rRecoverTime));
            else
                LogPrintf("************* ************** ********* * * * *       ****** RTectime: %.2f\n",
                          static_cast<double>(f->rRecoverTime));
        }
    }
    if (bFlip)
        f->iAnimFlags ^= AC_MIRROR;

    // 16. Times at recorded speed.
    const float fStart = f->iStartAnim >= 0 ? engineGetAnimationDuration(psEngine, f->iStartAnim) : 0.0f;
    const float fCatch = f->iCatchAnim >= 0 ? engineGetAnimationDuration(psEngine, f->iCatchAnim) : 0.0f;
    const float S = fStart + fRunLoops;
    f->rRunTime = S;
    f->rCatchMoment = S + f->rCatchTime;
    if (f->iRecoverAnim >= 0) {
        const float fRecover = engineGetAnimationDuration(psEngine, f->iRecoverAnim);
        f->rAnimTotalTime = S + fCatch + fRecover;
        f->totalThrow = S + fCatch + f->rPickupTime;
        if (f->bDropCatch && f->iDropAnim >= 0) {
            const float fDrop = engineGetAnimationDuration(psEngine, f->iDropAnim);
            f->rAnimTotalTime += fDrop;
            f->totalThrow += fDrop;
        }
    } else {
        f->rAnimTotalTime = S + fCatch;
        f->iAfterAnim = 9;
    }

    // 17. The speed that lands the take on the intercept.
    const float F = f->rCatchMoment;
    LogPrintf("\n\n\n\n\nCATCH INDEX  IS %s   THROW INDEX  %s IS AND FinalDuration is %.2f \n\n",
              AnimName(f->iCatchAnim, szA, sizeof(szA)), AnimName(f->iRecoverAnim, szB, sizeof(szB)),
              static_cast<double>(F));
    // An intercept due now or a plan with nothing to play keeps the recorded speed.
    const float fSpeed = T > 0.0f && F > 0.0f ? F / T : 1.0f;
    FieldingSetChaserAnimSpeed(psEngine, iSlot, fSpeed);
    if (fSpeed > 1.9f)
        f->bAnimTooSlow = 1;
    LogPrintf("\n\n SPEED OF FIELDER ANIM IS (FinalDuration/FieldingGetInterceptTime()) %.2f \n\n",
              static_cast<double>(fSpeed));

    // 18. Where his hand will be.
    const int iBone = (f->iAnimFlags & AC_MIRROR) != 0 ? FIELD_BONE_RIGHT_HAND : FIELD_BONE_LEFT_HAND;
    const RwMatrix* pm = enginePredictBoneMatrix(psEngine, iSlot, iBone, F);
    if (pm != NULL)
        f->vCatchHandPoint = RwV3d{pm->pos.x * kFieldSceneToMetres, pm->pos.y * kFieldSceneToMetres,
                                   pm->pos.z * kFieldSceneToMetres};

    // 19. The hand to the ball.
    const float fScale = (f->iCatchAnim == ANIM_FIELD31 || f->iCatchAnim == ANIM_KEEP07) ? 0.997f
                         : f->bOnTheFull                                                ? 1.02f
                                                                                        : 1.0f;
    f->vInterceptPoint.x *= fScale;
    f->vInterceptPoint.y *= fScale;
    f->vInterceptPoint.z *= fScale;
    const RwV3d vTarget = ChaseToScene(f->vInterceptPoint);
    const float fMoveTime = T * fSpeed;
    engineMoveBoneToTargetTracked(psEngine, iSlot, iBone, vTarget.x, vTarget.y, vTarget.z, 0.0f, fMoveTime);
    LogPrintf("FieldingGetInterceptTime() %.2f * (FinalDuration   %.2f /FieldingGetInterceptTime()) = %.2f\n",
              static_cast<double>(T), static_cast<double>(F), static_cast<double>(fMoveTime));

    // 20. The crowd sees a long chase to a deep ball.
    if (ChaseHorizontalBetween(vChaser, f->vInterceptPoint) > 10.0f && !AnimIn(f->iRunDirection, {11, 13, 42, 44}) &&
        Horizontal(f->vInterceptPoint) > 25.0f && f->iThrowCount == 0)
        GameAudioEvent(AnimIn(f->iCatchAnim, {312, 315, 316}) ? 135 : 134);

    // 21. The bowler goes back to his stumps.
    if (iSlot != FIELD_SLOT_BOWLER && ((f->bBowlerMayField && f->bBowlerNearEnd) || f->bManualFielding)) {
        f->bBowlerMayField = 0;
        FieldingMoveBowlerToStumps();
    }

    // 22. A recovery that throws nothing.
    if (FieldingGetAnimTiming(f->iRecoverAnim)->rThrowFrame < 0.0f) {
        LogPrintf("ThrowFrame getting set to false\n");
        f->rPickupTime = -1.0f;
    }
}
