// A small stand-in of the match scene's player services for the headless match: players
// stand where they are placed or where a queued animation starts; queued animations play in
// turn for their durations at the player's speed (a second each, a fielding take as long as
// its timing needs); root and bone moves carry a player evenly to their targets; animations
// carry no root travel; each player has a 25-bone skeleton at fixed offsets from his root,
// turned with his heading, so a ball in a hand goes with him; the striker's predicted bat
// stands where the stroke's script puts it. Engine units throughout, headings in degrees
// (a heading h faces the ground direction (-cos h, sin h)).
#include "tests/match_delivery/match_harness.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/plcore/plcore.h"
#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder_local.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

namespace {

constexpr float kToScene = 0.111f;
constexpr float kToMetres = 9.009009f;
constexpr float kDegToRad = 0.017453292f;
constexpr int kBones = 25;
constexpr int kBatBone = 16;
constexpr int kAnimationNameSlots = 2000;
// The stroke script's bat handle at the contact frame for a batsman at +z (metres).
constexpr RwV3d kBatHandle = {-0.15f, 0.95f, 8.3f};

struct S_DoubleItem {
    int iAnim;
    int iFlags;
    float fAngle;
    bool bAligned;
    bool bHasPos;
    RwV3d vPos;
};

struct S_DoublePlayer {
    RwV3d vPos;
    float fHeading;
    float fSpeed = 1.0f;
    std::vector<S_DoubleItem> asQueue;  // the current item first
    float fTime;
    bool bMoving;
    RwV3d vMoveBy;
    float fMoveTurn;
    float fMoveTotal;
    float fMoveDone;
};

S_DoublePlayer s_asPlayers[kEnginePlayerSlots];
RwMatrix s_mPredicted;
// The bat a prediction of the striker's bat bone places, until the bat is placed again for
// now (this scene has no live bat).
RwMatrix s_mPredictedBat;
bool s_bBatPredicted = false;
// A whole record: the batting code sets the move method of the controller it started a move on.
S_AnimationControl s_sController;

// Bone offsets from the root in metres: forward, up, to the player's right.
struct S_BoneOffset {
    float fForward, fUp, fRight;
};
const S_BoneOffset kasBones[kBones] = {
    {0.0f, 0.95f, 0.0f},   {0.0f, 1.0f, 0.0f},   {0.0f, 1.1f, 0.0f},  {0.0f, 1.2f, 0.0f},
    {0.0f, 1.3f, 0.0f},    {0.0f, 1.55f, 0.0f},  {0.0f, 1.7f, 0.0f},  {0.0f, 1.45f, 0.15f},
    {0.0f, 1.4f, 0.2f},    {0.05f, 1.4f, 0.25f}, {0.1f, 1.4f, 0.3f},  {0.1f, 2.1f, 0.3f},
    {0.0f, 1.45f, -0.15f}, {0.0f, 1.4f, -0.2f},  {0.05f, 1.4f, -0.25f}, {0.1f, 1.4f, -0.3f},
    {0.12f, 1.4f, -0.3f},  {0.0f, 0.9f, 0.12f},  {0.0f, 0.5f, 0.13f}, {0.0f, 0.0f, 0.15f},
    {0.1f, 0.0f, 0.15f},   {0.0f, 0.9f, -0.12f}, {0.0f, 0.5f, -0.13f}, {0.0f, 0.0f, -0.15f},
    {0.1f, 0.0f, -0.15f},
};

S_DoublePlayer* Player(int iSlot)
{
    iSlot &= 0xFF;
    return iSlot >= 0 && iSlot < kEnginePlayerSlots ? &s_asPlayers[iSlot] : nullptr;
}

S_AnimationControl* Controller(void)
{
    return &s_sController;
}

void MarkController(S_GameEngine* psEngine, int iSlot, bool bOn)
{
    if (psEngine != nullptr && iSlot >= 0 && iSlot < kEnginePlayerSlots)
        psEngine->EnginePlayers[iSlot].pAC = bOn ? Controller() : nullptr;
}

RwV3d Forward(float fHeading)
{
    return RwV3d{-cosf(fHeading * kDegToRad), 0.0f, sinf(fHeading * kDegToRad)};
}

// A bone's position (engine units) for a root and the forward vector of its heading. The
// skeleton is asked for every frame of every headless match: a whole skeleton shares one
// forward vector rather than working out the heading's sine and cosine per bone.
RwV3d BoneFrom(const RwV3d& vRoot, const RwV3d& f, int iBone)
{
    const RwV3d r = {-f.z, 0.0f, f.x};
    const S_BoneOffset& o = kasBones[iBone];
    return RwV3d{vRoot.x + (f.x * o.fForward + r.x * o.fRight) * kToScene, vRoot.y + o.fUp * kToScene,
                 vRoot.z + (f.z * o.fForward + r.z * o.fRight) * kToScene};
}

RwV3d BoneAt(const RwV3d& vRoot, float fHeading, int iBone)
{
    return BoneFrom(vRoot, Forward(fHeading), iBone);
}

void FillMatrixFrom(RwMatrix* pm, const RwV3d& f, const RwV3d& vPos)
{
    memset(pm, 0, sizeof(*pm));
    pm->right = RwV3d{-f.z, 0.0f, f.x};
    pm->up = RwV3d{0.0f, 1.0f, 0.0f};
    pm->at = f;
    pm->pos = vPos;
}

// The item now playing takes its start position and angle.
void Enter(S_DoublePlayer* p)
{
    if (p->asQueue.empty())
        return;
    const S_DoubleItem& rItem = p->asQueue.front();
    if (rItem.bHasPos)
        p->vPos = rItem.vPos;
    if (!rItem.bAligned)
        p->fHeading = rItem.fAngle;
}

void Queue(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags, float fAngle, const RwV3d* pvPos, bool bAligned)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr || iAnim < 0)
        return;
    S_DoubleItem sItem = {iAnim, iFlags, fAngle, bAligned, pvPos != nullptr, pvPos != nullptr ? *pvPos : RwV3d{}};
    p->asQueue.push_back(sItem);
    MarkController(psEngine, iSlot & 0xFF, true);
    if (p->asQueue.size() == 1) {
        p->fTime = 0.0f;
        Enter(p);
    }
}

bool Repeats(const S_DoubleItem& rItem)
{
    return (rItem.iFlags & AC_CYCLE) != 0;
}

void StartMove(S_DoublePlayer* p, float fDx, float fDz, float fTurn, float fSeconds)
{
    p->bMoving = true;
    p->vMoveBy = RwV3d{fDx, 0.0f, fDz};
    p->fMoveTurn = fTurn;
    p->fMoveTotal = fSeconds;
    p->fMoveDone = 0.0f;
}

void StepMove(S_DoublePlayer* p, float fSeconds)
{
    if (!p->bMoving)
        return;
    // A move adds its share step by step, as the engine does: a player placed elsewhere
    // while it runs (a new field, a reset) stays placed and is only turned and carried on.
    const float uBefore = p->fMoveDone >= p->fMoveTotal ? 1.0f : p->fMoveDone / p->fMoveTotal;
    p->fMoveDone += fSeconds;
    const float u = p->fMoveDone >= p->fMoveTotal ? 1.0f : p->fMoveDone / p->fMoveTotal;
    const float du = u - uBefore;
    p->vPos.x += p->vMoveBy.x * du;
    p->vPos.z += p->vMoveBy.z * du;
    p->fHeading += p->fMoveTurn * du;
    if (u >= 1.0f)
        p->bMoving = false;
}

}  // namespace

void HarnessSceneReset(S_GameEngine* psEngine)
{
    for (S_DoublePlayer& p : s_asPlayers)
        p = S_DoublePlayer{};
    // The animation names, as the scene's loader leaves them: each file's name.
    static char s_aszNames[ANIM_COUNT][40];
    for (int i = 0; i < ANIM_COUNT; ++i) {
        snprintf(s_aszNames[i], sizeof(s_aszNames[i]), "%s.anm", AnimationFileGet(i)->pszStem);
        psEngine->AnimationList[kAnimationNameSlots + i] = s_aszNames[i];
    }
}

int HarnessQueuedAnim(int iSlot, int iIndex, int* piFlags)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr || iIndex < 0 || static_cast<size_t>(iIndex) >= p->asQueue.size())
        return -1;
    if (piFlags != nullptr)
        *piFlags = p->asQueue[static_cast<size_t>(iIndex)].iFlags;
    return p->asQueue[static_cast<size_t>(iIndex)].iAnim;
}

float HarnessPlayerSpeed(int iSlot)
{
    S_DoublePlayer* p = Player(iSlot);
    return p != nullptr ? p->fSpeed : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Placing and moving

RwV3d* engineGetPlayerPosition(S_GameEngine*, int iSlot)
{
    S_DoublePlayer* p = Player(iSlot);
    return p != nullptr ? &p->vPos : &s_asPlayers[0].vPos;
}

void engineSetPlayerPosition(S_GameEngine*, int iSlot, const RwV3d* pvPos, float fHeading)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr || pvPos == nullptr)
        return;
    p->vPos = *pvPos;
    p->fHeading = fHeading;
}

void engineSetPlayerPositionAndAngle(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading)
{
    engineSetPlayerPosition(psEngine, iSlot, pvPos, fHeading);
    S_DoublePlayer* p = Player(iSlot);
    if (p != nullptr && !p->asQueue.empty())
        p->asQueue.front().fAngle = fHeading;
}

float engineGetPlayerHeading(S_GameEngine*, int iSlot)
{
    S_DoublePlayer* p = Player(iSlot);
    return p != nullptr ? p->fHeading : 0.0f;
}

int engineMovePlayerBy(S_GameEngine*, int iSlot, float fDx, float fDz, float fTurn, float fSeconds)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr || fSeconds < 0.001f)
        return 0;
    StartMove(p, fDx, fDz, fTurn, fSeconds);
    return 1;
}

static int MoveBone(int iSlot, int iBone, float fX, float fZ, float fTurn, float fSeconds)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr || iBone < 0 || iBone >= kBones || fSeconds < 0.001f)
        return 0;
    const RwV3d vBone = BoneAt(p->vPos, p->fHeading, iBone);
    StartMove(p, fX - vBone.x, fZ - vBone.z, fTurn, fSeconds);
    return 1;
}

int engineMoveBoneToTarget(S_GameEngine*, int iSlot, int iBone, float fX, float, float fZ, float fTurn, float fSeconds)
{
    return MoveBone(iSlot, iBone, fX, fZ, fTurn, fSeconds);
}

int engineMoveBoneToTargetTracked(S_GameEngine*, int iSlot, int iBone, float fX, float, float fZ, float fTurn,
                                  float fSeconds)
{
    return MoveBone(iSlot, iBone, fX, fZ, fTurn, fSeconds);
}

void engineStopPlayerMove(S_GameEngine*, int iSlot)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p != nullptr)
        p->bMoving = false;
}

void engineSetRootMotionApplied(S_GameEngine*, int) {}

// ---------------------------------------------------------------------------------------
// Animations

S_AnimationControl* engineResetAnimationControl(S_GameEngine* psEngine, int iSlot)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr)
        return nullptr;
    p->asQueue.clear();
    p->fTime = 0.0f;
    MarkController(psEngine, iSlot & 0xFF, true);
    return Controller();
}

void engineDestroyAnimationControl(S_GameEngine* psEngine, int iSlot)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr)
        return;
    p->asQueue.clear();
    MarkController(psEngine, iSlot & 0xFF, false);
}

S_AnimationControl* engineCreateNextAnimationControl(S_GameEngine* psEngine, int iSlot, float)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr)
        return nullptr;
    p->bMoving = false;
    return engineResetAnimationControl(psEngine, iSlot);
}

S_AnimationControl* engineQueueAnimation(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags, float fAngle,
                                         const RwV3d* pvPos)
{
    Queue(psEngine, iSlot, iAnim, iFlags, fAngle, pvPos, false);
    return Player(iSlot) != nullptr ? Controller() : nullptr;
}

S_AnimationControl* engineQueueAnimationBlend(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags,
                                              float fAngle, const RwV3d* pvPos, float)
{
    return engineQueueAnimation(psEngine, iSlot, iAnim, iFlags, fAngle, pvPos);
}

S_AnimationControl* engineQueueAnimationAligned(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags)
{
    Queue(psEngine, iSlot, iAnim, iFlags, 0.0f, nullptr, true);
    return Player(iSlot) != nullptr ? Controller() : nullptr;
}

void engineQueueNextAnimationAligned(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags, float)
{
    Queue(psEngine, iSlot, iAnim, iFlags, 0.0f, nullptr, true);
}

int engineRemoveAnimation(S_GameEngine*, int iSlot, int iAnim, int)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr)
        return -1;
    for (size_t i = p->asQueue.size(); i-- > 1;) {
        const int iRemoved = p->asQueue[i].iAnim;
        p->asQueue.erase(p->asQueue.begin() + static_cast<long>(i));
        if (iRemoved == iAnim)
            return iRemoved;
    }
    return -1;
}

// Animations carry no root travel here, so a run-up covers no ground: the bowler starts at
// the crease, where his throw animations leave him when the ball goes.
int engineGetAnimationRootPosition(S_GameEngine*, RwV3d* pvOut, int iAnim, float)
{
    if (pvOut == nullptr || iAnim < 0)
        return -1;
    *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
    return 0;
}

float engineGetAnimationDuration(S_GameEngine*, int iAnim)
{
    constexpr int kLastAnim = 600;
    if (iAnim < 0 || iAnim > kLastAnim)
        return 0.0f;
    // A take lasts past the moment the ball is held and past the throw's release, by the
    // fielding timing table; everything else a second. The chase asks several times a frame,
    // so the lengths are worked out once from the (constant) table.
    static const std::array<float, kLastAnim + 1> s_afLengths = [] {
        std::array<float, kLastAnim + 1> afLengths;
        afLengths.fill(1.0f);
        for (int i = static_cast<int>(sizeof(g_aFieldingAnimTiming) / sizeof(g_aFieldingAnimTiming[0])); i-- > 0;) {
            const S_FieldingAnimTiming& r = g_aFieldingAnimTiming[i];
            if (r.iAnim >= 0 && r.iAnim <= kLastAnim)
                afLengths[r.iAnim] = fmaxf(1.0f, fmaxf(r.rCatchTime, r.rThrowFrame) + 0.3f);
        }
        return afLengths;
    }();
    return s_afLengths[iAnim];
}

int engineGetPlayerAnimation(S_GameEngine*, int iSlot, float* pfTime)
{
    S_DoublePlayer* p = Player(iSlot);
    if (pfTime != nullptr)
        *pfTime = p != nullptr ? p->fTime : 0.0f;
    return p != nullptr && !p->asQueue.empty() ? p->asQueue.front().iAnim : -1;
}

float engineGetAnimationStartAngle(S_GameEngine*, int iSlot)
{
    S_DoublePlayer* p = Player(iSlot);
    return p != nullptr && !p->asQueue.empty() ? p->asQueue.front().fAngle : 0.0f;
}

float engineGetQueuedEndHeading(S_GameEngine*, int iSlot)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr || p->asQueue.empty())
        return 0.0f;
    for (size_t i = p->asQueue.size(); i-- > 0;)
        if (!p->asQueue[i].bAligned)
            return p->asQueue[i].fAngle;
    return p->fHeading;
}

void engineSetAnimationSpeed(S_GameEngine*, int iSlot, float fSpeed)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p != nullptr)
        p->fSpeed = fSpeed;
}

void engineSetAnimationTime(S_GameEngine*, int iSlot, float fTime)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p != nullptr)
        p->fTime = fTime;
}

void engineUpdateAnimationControlAC(S_GameEngine* psEngine, int iSlot, float fSeconds)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr)
        return;
    const float dt = fSeconds * p->fSpeed;
    StepMove(p, dt);
    if (p->asQueue.empty())
        return;
    p->fTime += dt;
    for (;;) {
        const float fLength = engineGetAnimationDuration(psEngine, p->asQueue.front().iAnim);
        if (p->fTime < fLength || p->asQueue.size() < 2) {
            if (Repeats(p->asQueue.front()) && fLength > 0.0f && p->fTime >= fLength)
                p->fTime = fmodf(p->fTime, fLength);
            break;
        }
        p->fTime -= fLength;
        p->asQueue.erase(p->asQueue.begin());
        Enter(p);
    }
}

void engineSaveAnimationControl(S_GameEngine*, int) {}
void engineRestoreAnimationControl(S_GameEngine*, int) {}
void engineSetPlayerStance(S_GameEngine*, int, int) {}
void BatHeldUpdate(S_GameEngine*, int, float)
{
    s_bBatPredicted = false;
}

int engineGetPlayerBat(S_GameEngine*, int, RwV3d* pvPosition, RwMatrix* pmBat)
{
    if (!s_bBatPredicted)
        return 0;
    if (pvPosition != nullptr)
        *pvPosition = s_mPredictedBat.pos;
    if (pmBat != nullptr) {
        *pmBat = s_mPredictedBat;
        pmBat->pos = RwV3d{0.0f, 0.0f, 0.0f};
    }
    return 1;
}

// ---------------------------------------------------------------------------------------
// Skeletons

// Each slot's skeleton is an engine hierarchy of the double's own (the loaded team's players
// keep theirs), its matrices set from the fixed offsets whenever it is asked for.
RpHAnimHierarchy* engineGetPlayerHierarchy(S_GameEngine*, int iSlot)
{
    static RpHAnimHierarchy* s_apSkeletons[kEnginePlayerSlots];
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr)
        return nullptr;
    RpHAnimHierarchy*& pSkeleton = s_apSkeletons[iSlot & 0xFF];
    if (pSkeleton == nullptr) {
        HarnessEngineStart();
        RwUInt32 auFlags[kBones] = {};
        pSkeleton = RpHAnimHierarchyCreate(kBones, auFlags, nullptr, 0, static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)));
        if (pSkeleton == nullptr)
            return nullptr;
    }
    RwMatrix* pm = RpHAnimHierarchyGetMatrixArray(pSkeleton);
    const RwV3d f = Forward(p->fHeading);
    for (int i = 0; i < kBones; ++i)
        FillMatrixFrom(&pm[i], f, BoneFrom(p->vPos, f, i));
    return pSkeleton;
}

void engineGetPlayerBonePosition(RwV3d* pvOut, S_GameEngine*, int iSlot, int iBone)
{
    S_DoublePlayer* p = Player(iSlot);
    if (pvOut == nullptr)
        return;
    *pvOut = p != nullptr && iBone >= 0 && iBone < kBones ? BoneAt(p->vPos, p->fHeading, iBone) : RwV3d{};
}

RwMatrix* enginePredictBoneMatrix(S_GameEngine*, int iSlot, int iBone, float fSeconds)
{
    S_DoublePlayer* p = Player(iSlot);
    if (p == nullptr || iBone < 0 || iBone >= kBones)
        return nullptr;
    const int iZDir = theGame()->iZDir == -1 ? -1 : 1;
    const float fDir = static_cast<float>(iZDir);
    if ((iSlot & 0xFF) <= 1 && iBone == kBatBone) {
        // Handle where the stroke's script puts it, blade straight down, face to the bowler;
        // the batting code adds the footwork it plans.
        memset(&s_mPredicted, 0, sizeof(s_mPredicted));
        s_mPredicted.right = RwV3d{fDir, 0.0f, 0.0f};
        s_mPredicted.up = RwV3d{0.0f, 0.0f, fDir};
        s_mPredicted.at = RwV3d{0.0f, -1.0f, 0.0f};
        s_mPredicted.pos = RwV3d{kBatHandle.x * fDir * kToScene, kBatHandle.y * kToScene, kBatHandle.z * fDir * kToScene};
        s_mPredictedBat = s_mPredicted;
        s_bBatPredicted = true;
        return &s_mPredicted;
    }
    // Where the running move will have carried him. The bowler lets the ball go from the top
    // of his arm whichever hand he bowls with: both hands' ends answer the raised one.
    S_DoublePlayer sAhead = *p;
    StepMove(&sAhead, fSeconds * p->fSpeed);
    const RwV3d f = Forward(sAhead.fHeading);
    const int iPosed = (iSlot & 0xFF) == SLOT_BOWLER && iBone == 16 ? 11 : iBone;
    FillMatrixFrom(&s_mPredicted, f, BoneFrom(sAhead.vPos, f, iPosed));
    return &s_mPredicted;
}
