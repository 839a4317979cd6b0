// What a fielder can reach and which way he turns: the reach in a number of 0.04 s steps,
// the test against a predicted sample, the running-direction codes (each one the number of
// the turning animation that goes with it) and the headings the chase and the throws use.

#include <cmath>

#include "lib/fielder/fielder_local.h"
#include "lib/scene/control/control.h"
#include "lib/match/database/database.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

// Answers whether a fielder can get to a predicted ball in time, and supplies the angles used to
// turn him. FieldingCanReach converts the time to steps, gets a radius from FieldingReachDistance
// and compares it with the ground distance. Headings here share one convention, with x negated, so
// -x is 0 and +z is 90 degrees. The field record g_psField is shared state: the reach test and the
// fumble test read it, and the run-direction functions write their code to it.
int g_bExtendedReach;

namespace {

constexpr float kReachRadToDeg = 57.29578f;
constexpr float kReactionSteps = 20.0f;   // 0.8 s of reaction and reach only
constexpr float kNearMiddle = 50.0f;      // m: inside it a ball off the full is harder to gather

struct S_RunDirectionBand {
    float fFrom;   // the band starts at this turn (radians)
    int iCode;
    const char* pszName;
};
// Turns to the left (positive), from the widest band down; then to the right.
const S_RunDirectionBand kasLeftBands[] = {
    {2.42f, 18, "DIR_BL"}, {1.9f, 50, "DIR_LBF"}, {0.8f, 10, "DIR_LF"}, {0.68f, 42, "DIR_LFF"}};
// The most negative limit comes first because ClassifyTurn takes the first row that the turn is at
// or below.
const S_RunDirectionBand kasRightBands[] = {
    {-2.42f, 21, "DIR_BR"}, {-1.9f, 52, "DIR_RBF"}, {-0.8f, 12, "DIR_RF"}, {-0.68f, 44, "DIR_RFF"}};

// Takes radians. A turn of 1.0 misses 2.42 and 1.9 and stops at 0.8, giving code 10; -0.7 gives
// 44. Exactly 0 goes down the right-hand side and ends as 13.
const S_RunDirectionBand& ClassifyTurn(float t)
{
    static const S_RunDirectionBand kForwardLeft = {0.0f, 11, "DIR_FL"};
    static const S_RunDirectionBand kForwardRight = {0.0f, 13, "DIR_FR"};
    if (t > 0.0f) {
        for (const S_RunDirectionBand& b : kasLeftBands)
            if (t >= b.fFrom)
                return b;
        return kForwardLeft;
    }
    for (const S_RunDirectionBand& b : kasRightBands)
        if (t <= b.fFrom)
            return b;
    return kForwardRight;
}

// Metres a player runs in one 0.04 s step once he is off: from the speed rating for a
// fielder or the keeper.
float RunningSpeed(int iSlot)
{
    if (iSlot == FIELD_SLOT_BOWLER)
        return 0.195f;
    const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
    if (psFielder == NULL || psFielder->psPlayer == NULL)
        return 0.2f;
    const int r = PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(psFielder->psPlayer, playerfield::kRunningSpeed)));
    // The limits are exclusive: a rating of 90 gets 0.23, and 91 gets 0.245, about 6.1 m/s.
    if (r > 90)
        return 0.245f;
    if (r > 80)
        return 0.23f;
    if (r > 70)
        return 0.195f;
    if (r > 60)
        return 0.185f;
    if (r > 50)
        return 0.165f;
    if (r > 30)
        return 0.13f;
    return 0.05f;
}

float HorizontalDistance(const RwV3d& a, const RwV3d& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return sqrtf(dx * dx + dz * dz);
}

}  // namespace

// Returns metres, or -1 for out of reach, which no distance can be below. The height bands are
// tested from the top down, so each value holds for heights above its limit and up to the next.
float FieldingReachDistance(int iSteps, float fHeight, int iSlot)
{
    const float b = g_bExtendedReach ? 5.45f : 0.0f;
    const float h = fHeight;
    float fReach;
    if (iSlot == FIELD_SLOT_UMPIRE || iSlot == FIELD_SLOT_NONSTRIKER) {
        fReach = 0.25f;
    } else if (iSteps < 10 && !g_bExtendedReach) {
        // Less than 0.4 s leaves no time to react, unless the extended reach is on.
        return -1.0f;
    } else if (iSteps >= 50) {
        if (h > 2.5f) {
            if (!g_bExtendedReach)
                return -1.0f;
            fReach = b + 0.065f;
        } else {
            fReach = b + (h > 1.4f ? 0.02f : h > 1.2f ? 0.04f : h > 0.9f ? 0.045f : h > 0.6f ? 0.05f
                          : h > 0.3f ? 0.065f : 0.875f);
        }
    } else {
        if (h > 2.0f) {
            if (!g_bExtendedReach)
                return -1.0f;
            fReach = b + 2.0f + 0.065f;
        } else {
            fReach = b + 2.0f + (h > 1.5f ? 0.02f : h > 1.2f ? 0.04f : h > 0.9f ? 0.045f : h > 0.6f ? 0.045f
                                 : h > 0.3f ? 0.05f : 1.15f);
        }
    }
    // Out of reach by time or height stays out of reach however long he runs.
    if (static_cast<float>(iSteps) > kReactionSteps)
        fReach += (static_cast<float>(iSteps) - kReactionSteps) * RunningSpeed(iSlot);
    // At 30 steps, height 1.0 and a rating of 75, without the extended reach, this is 2.0 + 0.045
    // + 10 * 0.195 = 3.995 m.
    return fReach;
}

int FieldingCanReach(int iSlot, const S_PathSample* psSample, float fTime, const RwV3d* pvFielder)
{
    if (psSample == NULL || pvFielder == NULL || fTime > 1000.0f)
        return 0;
    // 25 steps a second with the fraction dropped, so 1.99 s counts as 49 steps. The limit of 1000
    // above keeps the conversion in range.
    const float fReach = FieldingReachDistance(static_cast<int>(fTime * 25.0f), psSample->vPos.y, iSlot);
    float d = HorizontalDistance(*pvFielder, psSample->vPos);
    const S_Field* f = g_psField;
    if (f != NULL && !f->bOnTheFull) {
        const RwV3d vMiddle = {0.0f, 0.0f, 0.0f};
        // Judged by the stored intercept point and not by the sample passed in. The 2 m are added
        // to the distance, so he has to be that much closer.
        if (HorizontalDistance(f->vInterceptPoint, vMiddle) < kNearMiddle)
            d += 2.0f;
    }
    return d < fReach ? 1 : 0;
}

// Stores the code whichever fielder the turn belongs to, whereas FieldingClassifyRunDirection
// stores it only for the active one.
int FieldingSetRunDirection(float fTurn)
{
    LogPrintf("-------------------RUNNING DIRECTION OF FIELDER IS------------------------------------------------------"
              " CHECK THIS %.2f FANGLE \n",
              static_cast<double>(fTurn));
    const S_RunDirectionBand& b = ClassifyTurn(fTurn);
    LogPrintf(" %s\n", b.pszName);
    LogPrintf("-------------------------------------------------------------------------------------------------\n");
    if (g_psField != NULL)
        g_psField->iRunDirection = b.iCode;
    return b.iCode;
}

int FieldingClassifyRunDirection(int iSlot, const RwV3d* pvPoint, float fTurn)
{
    (void)pvPoint;
    const int iCode = ClassifyTurn(fTurn).iCode;
    if (g_psField != NULL && iSlot == FieldingGetActiveFielder())
        g_psField->iRunDirection = iCode;
    return iCode;
}

// In radians and not wrapped to degrees, unlike FieldingHeadingDegrees.
float FieldingAngleToPoint(int iSlot, const RwV3d* pvPoint)
{
    const RwV3d v = FieldingPlayerPosMetres(iSlot);
    return atan2f(pvPoint->z - v.z, -(pvPoint->x - v.x));
}

float FieldingQueueAngleFor(S_GameEngine* psEngine, int iSlot, float fHeading)
{
    if (psEngine == NULL || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return AngleWrapDegrees(fHeading);
    const S_EnginePlayer& sPlayer = psEngine->EnginePlayers[iSlot];
    const S_AnimationControlItem* psBefore = NULL;
    // The reference is the item the new one will follow: the last in the next controller or, if
    // that is empty, the one now playing; without a next controller, the last in the current one.
    if (sPlayer.pNextAC != NULL)
        psBefore = sPlayer.pNextAC->pLast != NULL ? sPlayer.pNextAC->pLast
                   : sPlayer.pAC != NULL          ? sPlayer.pAC->pCurrent
                                                  : NULL;
    else if (sPlayer.pAC != NULL)
        psBefore = sPlayer.pAC->pLast;
    // Heading 30 after an item that starts at 100 gives -70; with no item before it the heading is
    // used as it is.
    return AngleWrapDegrees(psBefore != NULL ? fHeading - psBefore->fStartAngle : fHeading);
}

float FieldingHeadingDegrees(const RwV3d* pvFrom, const RwV3d* pvTo)
{
    return AngleWrapDegrees(atan2f(pvTo->z - pvFrom->z, -(pvTo->x - pvFrom->x)) * kReachRadToDeg);
}

// The change of course at B. From (0, 0) by (1, 0) to (1, 1) in x and z, the headings are 180 and
// 90, so the turn is -90.
float FieldingTurnAngle(const RwV3d* pvA, const RwV3d* pvB, const RwV3d* pvC)
{
    return AngleWrapDegrees(FieldingHeadingDegrees(pvB, pvC) - FieldingHeadingDegrees(pvA, pvB));
}

int FieldingIsFumbleable(void)
{
    static const int kaiSureTakes[] = {246, 276, 279, 282, 283, 285, 286, 297, 323, 361};
    const S_Field* f = g_psField;
    if (f == NULL)
        return 0;
    // With one of these catch animations chosen the ball is never fumbled, whatever its speed.
    for (int iAnim : kaiSureTakes)
        if (f->iCatchAnim == iAnim)
            return 0;
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return 0;
    const RwV3d& v = psEngine->Ball.vVel;
    // Uses the full speed, vertical part included; exactly 7 can already be fumbled.
    return sqrtf(v.x * v.x + v.y * v.y + v.z * v.z) < 7.0f ? 0 : 1;
}

// Returns 0 for an empty list too, so the caller has to check the count. Equal distances keep the
// earlier entry.
int FieldingNearestCandidate(const S_ChaseCandidateList* psList)
{
    int iBest = 0;
    float fBest = 100000.0f;
    const int iCount = psList->iCount < kChaseCandidates ? psList->iCount : kChaseCandidates;
    for (int i = 0; i < iCount; ++i) {
        if (psList->asEntries[i].rDistance < fBest) {
            fBest = psList->asEntries[i].rDistance;
            iBest = i;
        }
    }
    return iBest;
}
