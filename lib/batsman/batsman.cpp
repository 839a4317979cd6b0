// The two in-play batsman records: the per-delivery reset, the per-frame driver, the
// tracking of the end each batsman belongs to (on which running and the run-out tests
// rely), and handing the striker and bowler to the records when the players change.
#include <cstring>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"

float g_fBatsmanBounceToCrease = 0.0f;

namespace {

constexpr int kSafIndexAfterReset = 2;

constexpr int kBoneRightFoot = 19;
constexpr int kBoneLeftFoot = 23;
const RwV3d kvToeOffset = {0.05f, 0.2f, 0.0f};  // in the foot bone's frame, metres

// The body capsules: radius and id, in record order 1..14.
struct S_BodyCapsule {
    float fRadius;
    int32_t iId;
};
const S_BodyCapsule kasBodyCapsules[14] = {
    {0.09f, 14}, {0.09f, 12}, {0.04f, 13}, {0.045f, 11},  // first side: leg and arm
    {0.09f, 6},  {0.09f, 5},  {0.04f, 4},  {0.045f, 3},   // second side: leg and arm
    {0.1f, 9},   {0.08f, 10},                             // trunk, head
    {0.04f, 7},  {0.04f, 15},                             // hands
    {0.04f, 8},  {0.04f, 16},                             // feet
};
constexpr int32_t kLiveBatId = 1;
constexpr int32_t kPredictedBatId = 2;

// A computer striker who misjudges the ball plays to one of these instead of ideal.
const int32_t kaiCpuMisTiming[4] = {1, 2, 4, 5};
constexpr int32_t kTimingIdeal = 3;

void SetEnds(S_Batsman* psBatsman, uint8_t cEnd)
{
    psBatsman->cEnd = cEnd;
    psBatsman->cGround = cEnd;
    psBatsman->cGroundPrev = cEnd;
    psBatsman->cLeftEnd = cEnd;
}

void ResetCapsules(S_Batsman* psStriker, float fBatRadius)
{
    for (int i = 0; i < kBatsmanCapsules; ++i)
        psStriker->aCapsules[i].uHit = 0;
    psStriker->aCapsules[kCapsuleLiveBat].iId = kLiveBatId;
    psStriker->aCapsules[kCapsulePredictedBat].iId = kPredictedBatId;
    BatsmanSetBatRadius(psStriker, fBatRadius);
    for (int i = 0; i < 14; ++i) {
        psStriker->aCapsules[i + 1].fRadius = kasBodyCapsules[i].fRadius;
        psStriker->aCapsules[i + 1].iId = kasBodyCapsules[i].iId;
    }
    // The predicted bat waits below the ground, with no length, until a stroke places it.
    S_BatsmanCapsule* psPredicted = &psStriker->aCapsules[kCapsulePredictedBat];
    psPredicted->vStart.x = 0.0f;
    psPredicted->vStart.y = -1.0f;
    psPredicted->vStart.z = 0.0f;
    psPredicted->vAxis.x = 0.0f;
    psPredicted->vAxis.y = 0.0f;
    psPredicted->vAxis.z = 0.0f;
}

void ToePoint(RwV3d* pvOut, const S_BatsmanBones& sBones, int iBone)
{
    RwV3d vBone = {0.0f, 0.0f, 0.0f};
    BatsmanBonePosition(&vBone, sBones, iBone);
    RwMatrix mBone;
    memset(&mBone, 0, sizeof(mBone));
    mBone.right.x = 1.0f;
    mBone.up.y = 1.0f;
    mBone.at.z = 1.0f;
    BatsmanBoneMatrix(&mBone, sBones, iBone);
    const RwV3d& o = kvToeOffset;
    pvOut->x = vBone.x + o.x * mBone.right.x + o.y * mBone.up.x + o.z * mBone.at.x;
    pvOut->y = vBone.y + o.x * mBone.right.y + o.y * mBone.up.y + o.z * mBone.at.y;
    pvOut->z = vBone.z + o.x * mBone.right.z + o.y * mBone.up.z + o.z * mBone.at.z;
}

float SceneZ(const S_Batsman* psBatsman)
{
    S_GameEngine* psEngine = theGameEngine();
    const RwV3d* pvPos =
        psEngine != NULL ? engineGetPlayerPosition(psEngine, psBatsman->iPlayerSlot) : NULL;
    return pvPos != NULL ? pvPos->z : 0.0f;
}

}  // namespace

// =======================================================================================
// Per-delivery reset

int BatsmanDeliveryInit(S_Game* psGame, S_Batsman* psStriker, S_Batsman* psNonStriker)
{
    if (psGame == NULL || psStriker == NULL || psNonStriker == NULL)
        return 0;
    CRICKETMATCH* pMatch = MatchGetRecord();

    // 1. Both records.
    S_Batsman* apBoth[2] = {psStriker, psNonStriker};
    for (int i = 0; i < 2; ++i) {
        S_Batsman* ps = apBoth[i];
        ps->iRole = i == 0 ? BATSMAN_ROLE_STRIKER : BATSMAN_ROLE_NONSTRIKER;
        ps->iSafIndex = kSafIndexAfterReset;
        ps->iTiming = kTimingNone;
        ps->bLofted = 0;
        ps->fStateTime = 0.0f;
        ps->bContactFramePassed = 0;
        ps->bTurned = 0;
        ps->bLeaveRequested = 0;
        ps->iState = i == 0 ? BATSMAN_STATE_RESET : NONSTRIKER_STATE_RESET;
        ps->iPlayerSlot = i;
    }
    psStriker->pPlayer = pMatch != NULL ? MatchGetBatsman1(pMatch) : NULL;
    psNonStriker->pPlayer = pMatch != NULL ? MatchGetBatsman2(pMatch) : NULL;

    // 2. The striker's per-ball reading of the ball and his body.
    psStriker->bShuffleOff = 0;
    psStriker->bShuffleOn = 0;
    psStriker->pSafShot = NULL;
    psStriker->pSafKey = NULL;
    psStriker->bBallAtHead = 0;
    psStriker->bBallAtBody = 0;
    psStriker->fCreaseX = 0.0f;
    psStriker->fCreaseY = 0.0f;
    psStriker->fStumpsX = 0.0f;
    psStriker->iInjury = InjuryGetNone();
    psStriker->bHitAnimPlayed = 0;
    psStriker->iBodyHitSteps = 0;
    psStriker->fOutOfGroundTime = 0.0f;
    g_fBatsmanBounceToCrease = 0.0f;

    // 3. The batsman's memory of the bowlers, outside practice nets.
    if (!MatchSetupIsPractice())
        BatsmanBowlerMemoryUpdate(psGame->sBowlingAim.aiHistory);

    // 4. Ends: the striker belongs to the end he bats at.
    if (psGame->iZDir == -1) {
        SetEnds(psStriker, BATSMAN_END_MINUS_Z);
        SetEnds(psNonStriker, BATSMAN_END_PLUS_Z);
    } else {
        SetEnds(psStriker, BATSMAN_END_PLUS_Z);
        SetEnds(psNonStriker, BATSMAN_END_MINUS_Z);
    }
    psStriker->pPartner = psNonStriker;
    psNonStriker->pPartner = psStriker;

    // 5. Controllers: one human batting alone steers both batsmen.
    S_Pad** apPads = psGame->apControllerPads;
    if (apPads[CONTROLLER_STRIKER] != NULL && apPads[CONTROLLER_NONSTRIKER] == NULL)
        apPads[CONTROLLER_NONSTRIKER] = apPads[CONTROLLER_STRIKER];
    if (apPads[CONTROLLER_STRIKER] != apPads[CONTROLLER_NONSTRIKER]) {
        CursorAssign(psStriker->iPlayerSlot, apPads[CONTROLLER_STRIKER], CursorHeadingForBatsman,
                     NULL, NULL);
        CursorAssign(psNonStriker->iPlayerSlot, apPads[CONTROLLER_NONSTRIKER],
                     CursorFollowActorHeading, NULL, NULL);
    } else {
        CursorRelease(apPads[CONTROLLER_STRIKER]);
        CursorRelease(apPads[CONTROLLER_NONSTRIKER]);
    }

    // 6. The timing the computer striker will play to.
    psStriker->iCpuTiming = kTimingIdeal;
    if (RandomChance(BatsmanMissChanceCpu(pMatch))) {
        int iDraw = RandomInt(1, 4);
        psStriker->iCpuTiming = kaiCpuMisTiming[iDraw >= 1 && iDraw <= 4 ? iDraw - 1 : 0];
    }

    // 7. Mirroring and the collision capsules.
    const CRICKETPLAYER* pPlayer = psStriker->pPlayer;
    psStriker->iMirror =
        pPlayer != NULL && (pPlayer->m_uType & kPlayerTypeLeftHanded) != 0 ? kBatsmanMirror : 0;
    const S_DifficultyConfig* psDifficulty = BatsmanCurrentDifficulty();
    ResetCapsules(psStriker, psDifficulty->fCpuBatsmanType2);

    // 8. Timing windows, stroke and the computer's plan.
    BatsmanBuildTimingWindows(psDifficulty, 0, 1.0f);
    psStriker->pShot = NULL;
    if (!BatsmanBattingSideIsHuman(psGame))
        BatsmanCpuPlanDelivery(psStriker);

    // 9. The outcome of the last stroke is forgotten.
    psStriker->bEdge = 0;
    psStriker->bMiss = 0;
    psStriker->bBatPad = 0;
    psStriker->bEdgeApplied = 0;
    psStriker->bBatPadApplied = 0;
    psStriker->bBatHit = 0;

    // 10. Into position.
    S_GameEngine* psEngine = theGameEngine();
    BatsmanPlaceStriker(psEngine, psStriker);
    BatsmanPlaceNonStriker(psEngine, psNonStriker);
    return 0;
}

// =======================================================================================
// Per-frame driver

int BatsmanUpdate(S_GameEngine* psEngine, S_Game* psGame, S_Batsman* psBatsman)
{
    if (psEngine == NULL || psBatsman == NULL)
        return 0;
    psBatsman->fStateTime += psEngine->FrameTime;
    if (psBatsman->iRole == BATSMAN_ROLE_STRIKER) {
        BatsmanUpdateBatCapsule(psGame, psBatsman);
        BatsmanBuildCapsules(psGame, psBatsman);
        BatsmanSwingControl(psEngine, psGame, psBatsman);
    } else if (psBatsman->iRole == BATSMAN_ROLE_NONSTRIKER) {
        BatsmanNonStrikerUpdate(psEngine, psGame, psBatsman);
    }
    return 0;
}

// =======================================================================================
// Ends and ground

namespace {

// The points a batsman is in his ground by: his bat's end, his feet and his toes.
void InGroundPoints(RwV3d (&avPoints)[kInGroundPoints], const S_Batsman* psBatsman)
{
    const S_Batsman* psFirst = &theGame()->asBatsmen[0];
    if (psBatsman == psFirst)
        BatsmanGetBat1End(&avPoints[0]);
    else
        BatsmanGetBat2End(&avPoints[0]);
    const S_BatsmanBones sBones = BatsmanBonesOf(psBatsman);
    BatsmanBonePosition(&avPoints[1], sBones, kBoneRightFoot);
    BatsmanBonePosition(&avPoints[2], sBones, kBoneLeftFoot);
    ToePoint(&avPoints[3], sBones, kBoneRightFoot);
    ToePoint(&avPoints[4], sBones, kBoneLeftFoot);
}

}  // namespace

int BatsmanIsInGround(const S_Batsman* psBatsman, int iEnd)
{
    if (psBatsman == NULL)
        return 0;
    RwV3d avPoints[kInGroundPoints];
    InGroundPoints(avPoints, psBatsman);
    return BatsmanPointsInGround(avPoints, kInGroundPoints, iEnd);
}

void BatsmanUpdateEnds(S_Batsman* psFirst, S_Batsman* psSecond)
{
    if (psFirst == NULL || psSecond == NULL)
        return;
    S_Batsman* apBoth[2] = {psFirst, psSecond};
    for (int i = 0; i < 2; ++i) {
        S_Batsman* ps = apBoth[i];
        ps->cGroundPrev = ps->cGround;
        // The same points for either end: read once.
        RwV3d avPoints[kInGroundPoints];
        InGroundPoints(avPoints, ps);
        if (BatsmanPointsInGround(avPoints, kInGroundPoints, BATSMAN_END_PLUS_Z))
            ps->cGround = BATSMAN_END_PLUS_Z;
        else if (BatsmanPointsInGround(avPoints, kInGroundPoints, BATSMAN_END_MINUS_Z))
            ps->cGround = BATSMAN_END_MINUS_Z;
        else
            ps->cGround = BATSMAN_END_NEITHER;
    }

    // When the ends no longer fit (both stranded, or one home at the other's end while
    // the other is in mid-pitch), deal them out again by where the two stand.
    bool bFirstNeither = psFirst->cGround == BATSMAN_END_NEITHER;
    bool bSecondNeither = psSecond->cGround == BATSMAN_END_NEITHER;
    bool bRedeal = (bFirstNeither && bSecondNeither) ||
                   (!bFirstNeither && psFirst->cGround != psFirst->cEnd && bSecondNeither) ||
                   (!bSecondNeither && psSecond->cGround != psSecond->cEnd && bFirstNeither);
    if (bRedeal) {
        if (SceneZ(psFirst) > SceneZ(psSecond)) {
            psFirst->cEnd = BATSMAN_END_PLUS_Z;
            psSecond->cEnd = BATSMAN_END_MINUS_Z;
        } else {
            psSecond->cEnd = BATSMAN_END_PLUS_Z;
            psFirst->cEnd = BATSMAN_END_MINUS_Z;
        }
    }

    for (int i = 0; i < 2; ++i) {
        S_Batsman* ps = apBoth[i];
        if (BatsmanJustLeft(ps, BATSMAN_END_PLUS_Z))
            ps->cLeftEnd = BATSMAN_END_PLUS_Z;
        else if (BatsmanJustLeft(ps, BATSMAN_END_MINUS_Z))
            ps->cLeftEnd = BATSMAN_END_MINUS_Z;
    }
}

// =======================================================================================
// Lookups and states

void BatsmanSyncStrikerAndBowler(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    S_Batsman* psStriker = &theGame()->asBatsmen[0];
    psStriker->pPlayer = pMatch != NULL ? MatchGetBatsman1(pMatch) : NULL;
    const CRICKETPLAYER* pStriker = psStriker->pPlayer;
    psStriker->iMirror =
        pStriker != NULL && (pStriker->m_uType & kPlayerTypeLeftHanded) != 0 ? kBatsmanMirror : 0;

    // The bowling record takes the current bowler, his style class and his arm.
    S_Bowler* psBowler = &theGame()->sBowler;
    CRICKETPLAYER* pBowler = pMatch != NULL ? MatchGetBowler1(pMatch) : NULL;
    psBowler->pPlayer = pBowler;
    psBowler->iStyleClass = BowlerGetStyleClass(pBowler);
    int iType = BowlerGetType(pBowler);
    if (iType >= SLOWLEFTARM && iType <= LEFTARMFAST)
        psBowler->bRightArm = 0;  // types 2 to 6 bowl left-arm
    else if (iType < BOWLER_TYPE_COUNT)
        psBowler->bRightArm = 1;
    // Types 10 to 15 are no bowler at all; the flag stays as it was.
}

int BatsmanIsAwaitingDelivery(void)
{
    S_Game* psGame = theGame();
    if (!BatsmanBattingSideIsHuman(psGame) || GameStateGet() != GS_PLAY_GAME ||
        BallGetPhase() == BP_FINISHED)
        return 0;
    if (psGame->apControllerPads[CONTROLLER_BOWLER] != NULL)
        return BowlerIsWaiting();
    const S_Batsman* psStriker = BatsmanGetStriker();
    return psStriker != NULL && psStriker->iState <= BATSMAN_STATE_IN_STANCE;
}

void BatsmanAssignControllers(void)
{
    S_Game* psGame = theGame();
    S_Pad* pStriker = psGame->apControllerPads[CONTROLLER_STRIKER];
    S_Pad* pOther = psGame->apControllerPads[CONTROLLER_NONSTRIKER];
    if (pStriker != NULL && pOther != NULL && pStriker != pOther) {
        CursorAssign(0, pStriker, CursorFollowActorHeading, NULL, NULL);
        CursorAssign(psGame->asBatsmen[1].iPlayerSlot, pOther, CursorFollowActorHeading, NULL,
                     NULL);
    }
    BowlingMarkerHide();
}
