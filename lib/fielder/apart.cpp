// Keeping the players apart while a ball is delivered and fielded: nobody overlaps anybody
// else, the stumps, the batsmen, their creases or (during the delivery) the ball, and
// nobody leaves the 65 m circle about the middle. Ground plane, engine units.

#include <cmath>
#include <initializer_list>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

S_PlayerCtrlSlot g_aPlayerCtrlSlots[kPlayerCtrlSlots];

namespace {

constexpr int kPositionSlots = 16;
constexpr int kPlayerSlotsKept = 15;
constexpr int kBodyBone = 4;
constexpr float kApartStumpsZ = 1.1166601f;
constexpr float kStumpsRadius = 0.029415f;
constexpr float kBatsmanRadius = 0.08325f;
constexpr float kBallRadius = 0.0555f;
constexpr float kCreaseRadius = 0.04995f;
constexpr float kFieldRadius = 7.215f;
constexpr float kPlayerRadius = 0.111f;     // a metre between two players
constexpr float kRejectMargin = 0.111f;

struct S_GroundPos {
    float x, z;
};
S_GroundPos s_asPositions[kPositionSlots];
int s_abPresent[kPositionSlots];

S_GameEngine* ApartEngine(void)
{
    return g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
}

S_GroundPos BodyPoint(S_GameEngine* psEngine, int iSlot)
{
    RwV3d v = {0.0f, 0.0f, 0.0f};
    engineGetPlayerBonePosition(&v, psEngine, iSlot, kBodyBone);
    return S_GroundPos{v.x, v.z};
}

void SetCircle(int n, int iMode, float x, float z, float fRadius)
{
    S_PlayerCtrlSlot& c = g_aPlayerCtrlSlots[n];
    c.sMode = static_cast<int16_t>(iMode);
    c.rX = x;
    c.rZ = z;
    c.rRadius = fRadius;
}

void Record(S_GameEngine* psEngine, int iSlot)
{
    s_asPositions[iSlot] = BodyPoint(psEngine, iSlot);
    s_abPresent[iSlot] = 1;
}

// A circle to keep out of that a player whose root stands there is too far from to touch.
bool FarOutside(const RwV3d& vRoot, const S_PlayerCtrlSlot& c)
{
    return c.sMode != PLAYERCTRL_KEEP_IN &&
           (fabsf(vRoot.x - c.rX) > c.rRadius + kRejectMargin || fabsf(vRoot.z - c.rZ) > c.rRadius + kRejectMargin);
}

// Pushes the player out of (or back into) the circle along the line from its centre. A
// player standing on the centre has no such line and stays where he is.
int ApplyCircle(S_GameEngine* psEngine, int iSlot, const S_PlayerCtrlSlot& c)
{
    if (iSlot < 0 || iSlot >= kPlayerSlotsKept)
        return 0;
    const RwV3d* pvRoot = engineGetPlayerPosition(psEngine, iSlot);
    if (pvRoot == NULL)
        return 0;
    const bool bKeepIn = c.sMode == PLAYERCTRL_KEEP_IN;
    if (FarOutside(*pvRoot, c))
        return 0;
    const S_GroundPos q = BodyPoint(psEngine, iSlot);
    const RwV2d vOff = {q.x - c.rX, q.z - c.rZ};
    const float d = sqrtf(vOff.x * vOff.x + vOff.y * vOff.y);
    if (bKeepIn ? !(d > c.rRadius) : !(d < c.rRadius))
        return 0;
    if (!(d > 0.0f))
        return 0;
    const float fMoveX = c.rX + vOff.x / d * c.rRadius - q.x;
    const float fMoveZ = c.rZ + vOff.y / d * c.rRadius - q.z;
    const RwV3d vRoot = {pvRoot->x + fMoveX, pvRoot->y, pvRoot->z + fMoveZ};
    // Placing sets the heading his current item starts from; the facing read off his pose
    // has that item's turn so far added, and passing it would turn him by it again.
    const float fHeading = engineGetPlayerAnimation(psEngine, iSlot, NULL) >= 0
                               ? engineGetAnimationStartAngle(psEngine, iSlot)
                               : engineGetPlayerHeading(psEngine, iSlot);
    engineSetPlayerPositionAndAngle(psEngine, iSlot, &vRoot, fHeading);
    return 1;
}

// The nearest other recorded player (never a batsman); ties go to the lower slot.
int Nearest(int iSlot)
{
    int iBest = -1;
    float fBest = 0.0f;
    for (int j = FIELD_SLOT_BOWLER; j < kPositionSlots; ++j) {
        if (j == iSlot || !s_abPresent[j])
            continue;
        const float dx = s_asPositions[j].x - s_asPositions[iSlot].x;
        const float dz = s_asPositions[j].z - s_asPositions[iSlot].z;
        const float d2 = dx * dx + dz * dz;
        if (iBest < 0 || d2 < fBest) {
            iBest = j;
            fBest = d2;
        }
    }
    return iBest;
}

int ApartHumanSlot(void)
{
    const S_PlayerCtrl* psCtrl = PlayerCtrlGet();
    return psCtrl != NULL ? psCtrl->iSlot : -1;
}

bool CircleApplies(int iSlot, int n, int iPhase)
{
    if (!g_aPlayerCtrlSlots[n].sOn)
        return false;
    if (iSlot <= FIELD_SLOT_NONSTRIKER && (n == 4 || n == 5 || n == 6))
        return false;
    if (n == 4) {
        const bool bDelivered = iPhase == BP_DELIVERED;
        const bool bBowlerOrKeeper = iSlot == FIELD_SLOT_BOWLER || iSlot == FIELD_SLOT_KEEPER;
        return bBowlerOrKeeper ? !bDelivered : bDelivered;
    }
    return true;
}

}  // namespace

void PlayerCtrlSlotInit(void)
{
    const float fDir = g_psGame != NULL && g_psGame->iZDir < 0 ? -1.0f : 1.0f;
    for (S_PlayerCtrlSlot& c : g_aPlayerCtrlSlots)
        c = S_PlayerCtrlSlot{};
    SetCircle(7, PLAYERCTRL_KEEP_IN, 0.0f, 0.0f, kFieldRadius);
    SetCircle(0, PLAYERCTRL_KEEP_OUT, 0.0f, kApartStumpsZ * fDir, kStumpsRadius);
    SetCircle(1, PLAYERCTRL_KEEP_OUT, 0.0f, -kApartStumpsZ * fDir, kStumpsRadius);
    SetCircle(2, PLAYERCTRL_KEEP_OUT, 0.0f, 0.0f, kBatsmanRadius);
    SetCircle(3, PLAYERCTRL_KEEP_OUT, 0.0f, 0.0f, kBatsmanRadius);
    SetCircle(4, PLAYERCTRL_KEEP_OUT, 0.0f, 0.0f, kBallRadius);
    SetCircle(5, PLAYERCTRL_KEEP_OUT, 0.0f, 0.0f, kCreaseRadius);
    SetCircle(6, PLAYERCTRL_KEEP_OUT, 0.0f, 0.0f, kCreaseRadius);
    g_aPlayerCtrlSlots[7].sOn = 1;
    g_aPlayerCtrlSlots[0].sOn = 1;
    g_aPlayerCtrlSlots[1].sOn = 1;
    PlayerCtrlSlotRefresh();
}

void PlayerCtrlSlotRefresh(void)
{
    S_GameEngine* psEngine = ApartEngine();
    for (int& b : s_abPresent)
        b = 0;
    if (psEngine == NULL)
        return;
    for (int iBat = FIELD_SLOT_STRIKER; iBat <= FIELD_SLOT_NONSTRIKER; ++iBat) {
        Record(psEngine, iBat);
        g_aPlayerCtrlSlots[2 + iBat].rX = s_asPositions[iBat].x;
        g_aPlayerCtrlSlots[2 + iBat].rZ = s_asPositions[iBat].z;
    }
    g_aPlayerCtrlSlots[4].rX = psEngine->Ball.vPos.x * kFieldMetresToScene;
    g_aPlayerCtrlSlots[4].rZ = psEngine->Ball.vPos.z * kFieldMetresToScene;
    RwV3d vEnd = {0.0f, 0.0f, 0.0f};
    BatsmanGetBat1End(&vEnd);
    g_aPlayerCtrlSlots[5].rX = vEnd.x * kFieldMetresToScene;
    g_aPlayerCtrlSlots[5].rZ = vEnd.z * kFieldMetresToScene;
    BatsmanGetBat2End(&vEnd);
    g_aPlayerCtrlSlots[6].rX = vEnd.x * kFieldMetresToScene;
    g_aPlayerCtrlSlots[6].rZ = vEnd.z * kFieldMetresToScene;
    for (int n : {2, 3, 5, 6})
        g_aPlayerCtrlSlots[n].sOn = 1;
    for (int iSlot = FIELD_SLOT_BOWLER; iSlot < kPlayerSlotsKept; ++iSlot)
        Record(psEngine, iSlot);
}

void PlayerCtrlSetSlotOn(int iSlot)
{
    if (iSlot >= 0 && iSlot < kPlayerCtrlSlots)
        g_aPlayerCtrlSlots[iSlot].sOn = 1;
}

void PlayerCtrlSetSlotOff(int iSlot)
{
    if (iSlot >= 0 && iSlot < kPlayerCtrlSlots)
        g_aPlayerCtrlSlots[iSlot].sOn = 0;
}

int PlayerCtrlSlotApply(int iSlot, int iCircle)
{
    S_GameEngine* psEngine = ApartEngine();
    if (psEngine == NULL || iCircle < 0 || iCircle >= kPlayerCtrlSlots)
        return 0;
    return ApplyCircle(psEngine, iSlot, g_aPlayerCtrlSlots[iCircle]);
}

void PlayerCtrlSlotUpdateAll(void)
{
    S_GameEngine* psEngine = ApartEngine();
    if (psEngine == NULL)
        return;
    const bool bManual = g_psField != NULL && g_psField->bManualFielding;
    const int iChaser = bManual ? -1 : FieldingGetActiveFielder();
    const int iHuman = ApartHumanSlot();
    for (int i = FIELD_SLOT_BOWLER; i < kPlayerSlotsKept; ++i) {
        if (!s_abPresent[i])
            continue;
        const int n = Nearest(i);
        if (n < 0)
            continue;
        const bool bOtherGivesWay = bManual ? n == iHuman : (iChaser > 0 && i == iChaser);
        const int iStays = bOtherGivesWay ? i : n;
        const int iMoves = bOtherGivesWay ? n : i;
        const S_GroundPos p = BodyPoint(psEngine, iStays);
        S_PlayerCtrlSlot sAround = {1, PLAYERCTRL_KEEP_OUT, p.x, p.z, kPlayerRadius};
        ApplyCircle(psEngine, iMoves, sAround);
    }
    const int iPhase = BallGetPhase();
    for (int i = kPlayerSlotsKept - 1; i >= 0; --i) {
        if (i == iHuman)
            continue;
        // Where he stands as each circle is tried (a push moves it): the circles he is far
        // outside are passed over here, as ApplyCircle would pass them.
        const RwV3d* pvRoot = engineGetPlayerPosition(psEngine, i);
        for (int n = 0; n < kPlayerCtrlSlots; ++n)
            if (CircleApplies(i, n, iPhase) && !(pvRoot != NULL && FarOutside(*pvRoot, g_aPlayerCtrlSlots[n])))
                ApplyCircle(psEngine, i, g_aPlayerCtrlSlots[n]);
    }
}

void PlayerCtrlSlotApplyHuman(S_PlayerCtrl* psCtrl)
{
    S_GameEngine* psEngine = ApartEngine();
    if (psCtrl == NULL || psEngine == NULL || psCtrl->iSlot < 0)
        return;
    for (const S_PlayerCtrlSlot& c : g_aPlayerCtrlSlots)
        if (c.sOn)
            ApplyCircle(psEngine, psCtrl->iSlot, c);
}
