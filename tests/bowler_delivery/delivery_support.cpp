/*
 * Lets the bowling machine run without its scene, overlay, rain and replay services by defining
 * those functions here, and builds the match that the tests play. The replacements note what they
 * are asked in one shared record and take several of their answers from switches in it, which
 * tests reach through Services(). ResetDeliveryWorld has to come first, since it wipes that
 * record, the pads and the players. The bowler, the striker and any pads are set next, then
 * StartDelivery begins the delivery and StepFrame or StepUntilState moves the machine on.
 */
#include "tests/bowler_delivery/delivery_support.h"

#include <cstring>
#include <memory>

#include "engine/plugin/random/random.h"
#include "lib/ball/ball.h"
#include "lib/bowler/bowler_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/setup/setup.h"
#include "lib/overlay/overlay.h"
#include "lib/sound/sound.h"

namespace {

S_DeliveryServices s_sServices;
// In engine units, not metres. engineSetPlayerPosition writes x and z only, so a height stays 0
// unless a caller changes it through the pointer from engineGetPlayerPosition.
RwV3d s_avPositions[kEnginePlayerSlots];
// Shared by the hand and both feet: a later call of enginePredictBoneMatrix overwrites the matrix
// an earlier one returned.
RwMatrix s_mHand;
S_Pad s_asPads[2];

constexpr float kEngineUnitsPerMetre = 0.111f;
constexpr float kTestHandHeightM = 2.2f;

}  // namespace

S_DeliveryServices& Services(void)
{
    return s_sServices;
}

// The bowlers-used list has tests of its own (overlay); here only the call counts.
void IgAddToBowlersUsed(MATCHTEAM*, int iPlayerId)
{
    PendingNoteCall("IgAddToBowlersUsed", iPlayerId);
}

// ---------------------------------------------------------------------------------------
// Stand-ins for services of modules not built yet.

int MatchTryStartRain(void)
{
    ++s_sServices.iRainTries;
    return s_sServices.bRainStarts;
}

void CutSceneRain(void)
{
    ++s_sServices.iRainScenes;
}

void ReplayRecordStart(void)
{
    ++s_sServices.iReplayStarts;
}

void FieldingKeeperStandUp(void)
{
    ++s_sServices.iKeeperStandUps;
}

void IgShowClockItem(void)
{
    ++s_sServices.iClockItems;
}

void IgShowBowlingOverlays(S_GameEngine*)
{
    ++s_sServices.iBowlingOverlays;
}

void CursorAssign(int iPlayerSlot, S_Pad*, CursorCallback, CursorCallback, CursorCallback)
{
    s_sServices.iCursorSlot = iPlayerSlot;
}

int BoundaryIsInside(const RwV3d*, float)
{
    return 1;
}

S_AnimationControl* engineResetAnimationControl(S_GameEngine*, int)
{
    static S_AnimationControl s_sControl;
    // Null unless a test sets bPoseFeet, which has to happen before StartDelivery, because the
    // start of the run-up is worked out there.
    return s_sServices.bPoseFeet ? &s_sControl : nullptr;
}

S_AnimationControl* engineCreateNextAnimationControl(S_GameEngine*, int, float)
{
    return nullptr;
}

S_AnimationControl* engineQueueAnimation(S_GameEngine*, int iSlot, int iAnim, int, float, const RwV3d*)
{
    // Other slots are ignored, so the last entry is the bowler's latest animation whoever else was
    // queued after him.
    if (iSlot == SLOT_BOWLER)
        s_sServices.aiQueued.push_back(iAnim);
    return nullptr;
}

RwV3d* engineGetPlayerPosition(S_GameEngine*, int iSlot)
{
    return iSlot >= 0 && iSlot < kEnginePlayerSlots ? &s_avPositions[iSlot] : nullptr;
}

void engineSetPlayerPosition(S_GameEngine*, int iSlot, const RwV3d* pvPos, float)
{
    if (iSlot >= 0 && iSlot < kEnginePlayerSlots && pvPos != nullptr) {
        s_avPositions[iSlot].x = pvPos->x;
        s_avPositions[iSlot].z = pvPos->z;
    }
}

int engineMovePlayerBy(S_GameEngine*, int, float fDx, float fDz, float fTurn, float fSeconds)
{
    // Four values go in per call, so a size of 4 means one move and entry 1 is its shift in z.
    s_sServices.afMove.insert(s_sServices.afMove.end(), {fDx, fDz, fTurn, fSeconds});
    return 1;
}

RwMatrix* enginePredictBoneMatrix(S_GameEngine*, int iSlot, int iBone, float fSeconds)
{
    // Noted before the switches are looked at, so a request that is answered with null is on
    // record too.
    s_sServices.aiPredictedBones.push_back(iBone);
    s_sServices.afPredictedTimes.push_back(fSeconds);
    if (iBone == 19 || iBone == 23) {
        if (!s_sServices.bPoseFeet)
            return nullptr;
        RwMatrixSetIdentity(&s_mHand);
        s_mHand.pos = s_avPositions[iSlot];
        s_mHand.pos.y = 0.0f;
        // Signed by the playing direction: 0.22 m ahead is +0.0244 units in z when iZDir is 1 and
        // -0.0244 when it is -1.
        s_mHand.pos.z += s_sServices.fFootAheadM * kEngineUnitsPerMetre * (theGame()->iZDir < 0 ? -1.0f : 1.0f);
        return &s_mHand;
    }
    if (!s_sServices.bHandBone)
        return nullptr;
    RwMatrixSetIdentity(&s_mHand);
    s_mHand.pos = s_avPositions[iSlot];
    s_mHand.pos.x += 0.3f * kEngineUnitsPerMetre;
    s_mHand.pos.y = kTestHandHeightM * kEngineUnitsPerMetre;
    return &s_mHand;
}

int engineGetAnimationRootPosition(S_GameEngine*, RwV3d*, int, float)
{
    return -1;
}

int engineGetPlayerAnimation(S_GameEngine*, int, float* pfTime)
{
    if (pfTime != nullptr)
        *pfTime = 0.0f;
    return s_sServices.iCurrentAnim;
}

float engineGetAnimationDuration(S_GameEngine*, int iAnim)
{
    // One second each keeps the run-up a plain sum: animations 40 and 41 give 2 s, and release
    // frame 15 at 30 frames a second adds 0.5 s.
    return iAnim >= 0 && iAnim <= 600 ? 1.0f : 0.0f;
}

void engineRenderBowlingCursor(S_GameEngine*, const RwV3d*, float)
{
}

// ---------------------------------------------------------------------------------------

S_GameEngine* ResetDeliveryWorld(unsigned uSeed)
{
    static std::unique_ptr<S_GameEngine> s_psEngine;
    if (!s_psEngine)
        s_psEngine = std::make_unique<S_GameEngine>();
    S_GameEngine* psEngine = s_psEngine.get();
    // The same engine object serves every reset, so its old contents are blanked here; the frame
    // time and the ball can only be set up afterwards.
    memset(psEngine, 0, sizeof(*psEngine));
    psEngine->FrameTime = 1.0f / 30.0f;
    BallInitStyle(&psEngine->Ball, 0);

    // Assigned rather than zeroed, because it holds vectors and some defaults are not zero
    // (iCurrentAnim -1, iCursorSlot -99, bHandBone true).
    s_sServices = S_DeliveryServices{};
    memset(s_avPositions, 0, sizeof(s_avPositions));
    memset(s_asPads, 0, sizeof(s_asPads));

    CRICKETMATCH* pMatch = MatchGetRecord();
    memset(pMatch, 0, sizeof(*pMatch));
    pMatch->m_ucInningsCount = 4;
    // No overs limit makes this a multi-day match, in which the ball's age counts; a test wanting
    // a limited-overs match sets a limit such as 50.
    pMatch->m_sOversLimit = -1;
    pMatch->m_iPitchCondition = 2;
    pMatch->m_ucPitchKind = PITCH_NORMAL;
    pMatch->m_iPitchType = 8;
    pMatch->m_sBallAge = 30;
    pMatch->m_iDifficulty = 1;
    pMatch->m_asTeam[0].m_iTeamId = 0;
    pMatch->m_asTeam[1].m_iTeamId = 1;
    pMatch->m_iBattingTeam = 0;
    pMatch->m_iBowlingTeam = 1;
    MatchSetBattingCard(pMatch, 0);
    MatchSetBowlingCard(pMatch, 0);

    S_Game* psGame = theGame();
    // The game record is cleared piece by piece: another field that a test changes has to be reset
    // here too, or it carries over into the next test.
    memset(&psGame->sBowler, 0, sizeof(psGame->sBowler));
    memset(&psGame->sBowlingAim, 0, sizeof(psGame->sBowlingAim));
    memset(psGame->asBatsmen, 0, sizeof(psGame->asBatsmen));
    for (S_Pad*& pPad : psGame->apControllerPads)
        pPad = nullptr;
    // Both sides start as the computer's; BowlerPadOn and StrikerPadOn each hand over their own
    // side.
    psGame->abSideCpu[0] = psGame->abSideCpu[1] = 1;
    psGame->iZDir = 1;
    psGame->iCameraZDir = 1;
    psGame->iPitchCondition = 2;
    psGame->Engine = psEngine;
    BowlerFreeRunUpSpline();
    BallSetPhase(BP_IDLE);

    BowlingResetRoundTheWicket();
    BallEventClearAll();
    PendingCallsReset();
    RpRandomSeedMT(uSeed);
    SetTestThrowRecords();
    return psEngine;
}

CRICKETPLAYER* SetBowler(int iType)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* pBowler = &pMatch->m_asBowling[0][0];
    pBowler->m_usId = 101;
    PlayerFieldSet(pBowler, playerfield::kBowlerType, (uint32_t)iType);
    // Derived from the type so that the arm flag and the type cannot disagree.
    PlayerFieldSet(pBowler, playerfield::kLeftArmBowler, BowlerTypeIsRightArm(iType) ? 0u : 1u);
    PlayerFieldSet(pBowler, playerfield::kStamina, 25u);
    PlayerFieldSet(pBowler, playerfield::kAccuracy, 50u);
    PlayerFieldSet(pBowler, playerfield::kSpin, 50u);
    PlayerFieldSet(pBowler, playerfield::kInswing, 50u);
    PlayerFieldSet(pBowler, playerfield::kOutswing, 50u);
    MatchSetBowler1(pMatch, pBowler);
    return pBowler;
}

CRICKETPLAYER* SetStriker(bool bLeftHanded)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    CRICKETPLAYER* pStriker = &pMatch->m_asBatting[0][0];
    pStriker->m_usId = 1;
    PlayerFieldSet(pStriker, playerfield::kLeftHandBat, bLeftHanded ? 1u : 0u);
    MatchSetBatsman1(pMatch, pStriker);
    return pStriker;
}

S_Pad* BowlerPadOn(void)
{
    S_Pad* pPad = &s_asPads[0];
    // PadPress, PadHold and PadRelease write the last history entry as the previous frame and
    // depend on this index.
    pPad->iHistoryIndex = 1;
    pPad->iPlayerIndex = 0;
    theGame()->apControllerPads[CONTROLLER_BOWLER] = pPad;
    theGame()->abSideCpu[SIDE_BOWLING] = 0;
    return pPad;
}

S_Pad* StrikerPadOn(void)
{
    S_Pad* pPad = &s_asPads[1];
    pPad->iHistoryIndex = 1;
    pPad->iPlayerIndex = 1;
    theGame()->apControllerPads[CONTROLLER_STRIKER] = pPad;
    theGame()->abSideCpu[SIDE_BATTING] = 0;
    return pPad;
}

// With the history index at 1 the previous frame is history entry 60.
void PadPress(S_Pad* pPad, uint32_t uButtons)
{
    // Up a frame ago and down now reads as a new press. StepFrame itself does not move the history
    // on, so follow with PadRelease or PadHold once the press has been taken.
    pPad->asHistory[kPadHistoryFrames - 1].uButtons = 0;
    pPad->sInput.uButtons = uButtons;
}

void PadHold(S_Pad* pPad, uint32_t uButtons)
{
    pPad->asHistory[kPadHistoryFrames - 1].uButtons = uButtons;
    pPad->sInput.uButtons = uButtons;
}

void PadRelease(S_Pad* pPad)
{
    pPad->asHistory[kPadHistoryFrames - 1].uButtons = 0;
    pPad->sInput.uButtons = 0;
}

void SetTestThrowRecords(void)
{
    BowlerResetThrowRecords();
    for (int i = 0; i < kThrowRecords; ++i) {
        S_BowlerThrow* psThrow = BowlerGetThrowRecord(i);
        psThrow->aiThrowAnims[0] = 40;
        psThrow->aiThrowAnims[1] = 41;
        psThrow->aiThrowAnims[2] = 42;
        psThrow->iReleaseAnim = 3;
        psThrow->iReleaseFrame = 15;
        psThrow->aiFollowAnims[0] = 50;
        psThrow->afFollowAngles[0] = -20.0f;
        psThrow->afOver[0] = 88.0f;
        // The second value is the bowler's sideways start in metres: 0.6 over the wicket, -0.9
        // round it.
        psThrow->afOver[1] = 0.6f;
        psThrow->afAround[0] = 93.0f;
        psThrow->afAround[1] = -0.9f;
    }
}

void StartDelivery(void)
{
    S_Game* psGame = theGame();
    BowlingAimInit(psGame->Engine, &psGame->sBowlingAim);
    BowlerDeliveryInit(psGame->Engine, &psGame->sBowler);
}

void StepFrame(void)
{
    S_Game* psGame = theGame();
    BowlerUpdate(psGame->Engine, psGame, &psGame->sBowler);
}

int StepUntilState(int iState, int iMaxFrames)
{
    int iFrames = 0;
    // The state is looked at between frames. Running out of frames is not reported, so callers
    // check the state themselves; a state already reached returns 0.
    while (theGame()->sBowler.iState != iState && iFrames < iMaxFrames) {
        StepFrame();
        ++iFrames;
    }
    return iFrames;
}
