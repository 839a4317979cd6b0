// The human batsman's pad: the face button picks the kind of stroke, the stick or the
// direction buttons where it goes, L1 lifts it; the moment of the press is the timing.
// Also the rules every stroke choice passes through afterwards: the skill factor of the
// ideal timing window, the batsman's weaknesses, and the computer's misreading of the line.
#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/batsman/stroke_local.h"
#include "lib/bowler/bowler.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"

namespace {

// Half the width of one of the eight 45-degree stick sectors; dividing an offset from a sector's
// centre by it gives a fine value within -1 to 1.
constexpr float kSectorHalf = 22.5f;
constexpr float kControlRadToDeg = 57.29578f;

// Weakness bits (player byte +188).
constexpr uint32_t kWeakMisread = 0x1;
// A human with this weakness has his timing windows built at factor 0.5; a computer batsman loses
// an ideal timing half the time.
constexpr uint32_t kWeakClass256 = 0x2;
constexpr uint32_t kWeakShort = 0x4;
// Counts only in matches without an overs limit.
constexpr uint32_t kWeakLongClass1024 = 0x8;
constexpr uint32_t kWeakYorker = 0x20;
// Acts on the computer batsman only, as does kWeakShortAway.
constexpr uint32_t kWeakVariations = 0x40;
constexpr uint32_t kWeakShortAway = 0x80;

// Special-skill bits (player word +196).
constexpr uint32_t kControlSpecialClass1024 = 0x10;
constexpr uint32_t kSpecialReader = 0x20;

constexpr float kGaugeYorker = 0.8f;
// How far fCreaseX is shifted when a computer batsman misreads the line.
constexpr float kMisreadM = 0.2f;

// Only the low eight bits of m_uTraitsA are weaknesses. A striker with no player record has none,
// so BatsmanApplyWeaknesses leaves him alone.
uint32_t Weaknesses(const S_Batsman* psStriker)
{
    return psStriker->pPlayer != NULL ? (psStriker->pPlayer->m_uTraitsA & 0xffu) : 0u;
}

uint32_t ControlSpecials(const S_Batsman* psStriker)
{
    return psStriker->pPlayer != NULL ? psStriker->pPlayer->m_uSpecial : 0u;
}

int SkillPercent(const CRICKETPLAYER* pPlayer, PLAYERFIELD sField)
{
    return PlayerRatingToPercent((int)PlayerFieldGet(pPlayer, sField));
}

float SkillTerm(const CRICKETPLAYER* pPlayer, PLAYERFIELD sField)
{
    // The division is in whole numbers: 90 percent gives 5 and so 0.05, while 81 gives 0. Ratings
    // below 80 count against him, 60 giving -0.10, and only the upper side is capped here.
    float f = (float)((SkillPercent(pPlayer, sField) - 80) / 2) * 0.01f;
    return f > 0.1f ? 0.1f : f;
}

int EvenChance(int iA, int iB)
{
    return RandomChance(0.5f) ? iA : iB;
}

// Falls back to the given row when no row has the animation, so a swap of strokes cannot leave the
// striker without one.
const S_BatsmanShot* RowOfAnim(int iAnim, const S_BatsmanShot* psFallback)
{
    const S_BatsmanShot* ps = BatsmanShotFindByAnim(iAnim);
    return ps != NULL ? ps : psFallback;
}

bool ControlStraightAndFull(void)
{
    RwV3d vAim = {0.0f, 0.0f, 0.0f};
    BowlingGetAimPoint(&vAim);
    // Absolute values make the test the same for both ends of the pitch. With the aim still at its
    // starting zeros the answer is false.
    return fabsf(vAim.x) < 0.4f && fabsf(vAim.z) > 8.0f;
}

float BallZ(void)
{
    const S_GameEngine* psEngine = theGameEngine();
    return psEngine != NULL ? psEngine->Ball.vPos.z : 0.0f;
}

void PredictForStriker(float* pfPredictTime)
{
    // The analysis takes the time that the prediction returns, so the order is fixed.
    // BatsmanChooseShot opens with the same pair; this helper serves the leave, which does not go
    // through it.
    float fPitch = BatsmanPredictBall(NULL);
    BatsmanAnalysePrediction(fPitch);
    if (pfPredictTime != NULL)
        *pfPredictTime = fPitch;
}

}  // namespace

// =======================================================================================
// The stick

uint32_t BatsmanStickSector(float a, float* pfFine)
{
    // The fine value tells how far the angle lies from the centre of its sector, positive towards
    // smaller angles: 30 falls in the 45 sector with (45 - 30) / 22.5 = 0.67, and 50 in the same
    // sector with -0.22.
    float fFine = pfFine != NULL ? *pfFine : 0.0f;
    uint32_t uBit = 0;
    if (a > -kSectorHalf && a <= kSectorHalf) {
        uBit = SHOT_FLAG_DIR_0;
        fFine = -a / kSectorHalf;
    } else if (a > -67.5f && a <= -kSectorHalf) {
        uBit = SHOT_FLAG_DIR_M45;
        fFine = (-a - 45.0f) / kSectorHalf;
    } else if (a > -112.5f && a <= -67.5f) {
        uBit = SHOT_FLAG_DIR_M90;
        fFine = (-a - 90.0f) / kSectorHalf;
    } else if (a > -157.5f && a < -112.5f) {
        uBit = SHOT_FLAG_DIR_M135;
        fFine = (-a - 135.0f) / kSectorHalf;
    } else if (fabsf(a) > 157.5f) {
        // This sector straddles the wrap at 180, so it is tested and measured on the absolute
        // angle: 170 and -170 both give 0.44.
        uBit = SHOT_FLAG_DIR_180;
        fFine = (180.0f - fabsf(a)) / kSectorHalf;
    } else if (a > kSectorHalf && a <= 67.5f) {
        uBit = SHOT_FLAG_DIR_45;
        fFine = (45.0f - a) / kSectorHalf;
    } else if (a > 67.5f && a <= 112.5f) {
        uBit = SHOT_FLAG_DIR_90;
        fFine = (90.0f - a) / kSectorHalf;
    } else if (a > 112.5f && a < 157.5f) {
        uBit = SHOT_FLAG_DIR_135;
        fFine = (135.0f - a) / kSectorHalf;
    }
    if (pfFine != NULL)
        *pfFine = fFine;
    return uBit;
}

// Returns one direction bit, or SHOT_FLAG_NO_DIRECTION when nothing is pushed, and leaves angle,
// power and fine value in the striker. The stick comes first; the direction buttons are read only
// when it is exactly centred.
uint32_t BatsmanReadStick(S_Pad* pPad, S_Batsman* psStriker)
{
    if (psStriker == NULL)
        return SHOT_FLAG_NO_DIRECTION;
    float fX = 0.0f, fY = 0.0f;
    PadGetStick(pPad, PAD_LSTICK, &fX, &fY);
    const float fLength = sqrtf(fX * fX + fY * fY);
    bool bButtons = false;
    if (fLength > 0.0f) {
        // With these arguments up is 0 and right is 90, the same angles as in the button table
        // below.
        psStriker->fStickAngle = atan2f(fX / fLength, -fY / fLength) * kControlRadToDeg;
        // A stick pushed into a corner can be longer than 1, so the power is capped.
        psStriker->fStickPower = fLength > 1.0f ? 1.0f : fLength;
    } else {
        struct S_DirButton {
            uint32_t uButtons;
            float fAngle;
        };
        // The diagonals stand before the single directions because the search stops at the first
        // match: with up listed first, up and left together would count as plain up.
        static const S_DirButton kasButtons[8] = {
            {PAD_UP | PAD_LEFT, -45.0f}, {PAD_DOWN | PAD_LEFT, -135.0f},
            {PAD_DOWN | PAD_RIGHT, 135.0f}, {PAD_UP | PAD_RIGHT, 45.0f},
            {PAD_UP, 0.0f}, {PAD_LEFT, -90.0f}, {PAD_DOWN, 180.0f}, {PAD_RIGHT, 90.0f},
        };
        psStriker->fStickAngle = 0.0f;
        psStriker->fStickPower = 0.0f;
        for (const S_DirButton& s : kasButtons) {
            if (PadIsHeld(pPad, s.uButtons)) {
                psStriker->fStickAngle = s.fAngle;
                psStriker->fStickPower = 1.0f;
                bButtons = true;
                break;
            }
        }
    }
    // The angle is turned into the striker's own frame, flipped for a mirrored batsman and given a
    // half turn when the camera looks from the other end, so the sectors mean the same for all
    // strikers.
    if (psStriker->iMirror != 0)
        psStriker->fStickAngle = -psStriker->fStickAngle;
    const S_Game* psGame = theGame();
    if (psGame->iZDir != psGame->iCameraZDir)
        psStriker->fStickAngle += 180.0f;
    // Must come before the sector test: 90 plus the half turn is 270, which unwrapped would pass
    // as the 180 sector, since that accepts any size above 157.5.
    psStriker->fStickAngle = AngleWrapDegrees(psStriker->fStickAngle);

    // With no push the function ends here and fStickFine keeps its previous value.
    if (psStriker->fStickPower == 0.0f)
        return SHOT_FLAG_NO_DIRECTION;
    uint32_t uBit = BatsmanStickSector(psStriker->fStickAngle, &psStriker->fStickFine);
    // Buttons give only the centre of a sector, so a random fine value spreads those strokes
    // across it.
    if (bButtons)
        psStriker->fStickFine = RandomFloat(-1.0f, 1.0f);
    if (fabsf(psStriker->fStickFine) > 1.0f)
        psStriker->fStickFine = 0.0f;
    return uBit;
}

uint32_t BatsmanDeliveryBits(void)
{
    return BatsmanShotBowlingBit(theGame()->sBowler.iStyleClass);
}

// The first button pressed in the order X, triangle, circle, square wins. Square has no key bit,
// so a return of 0 can mean square or nothing; puButton tells the two apart.
uint32_t BatsmanPadKeyBits(S_Pad* pPad, uint32_t* puButton)
{
    static const uint32_t kauOrder[4] = {PAD_X, PAD_TRIANGLE, PAD_CIRCLE, PAD_SQUARE};
    static const uint32_t kauKeys[4] = {SHOT_FLAG_X, SHOT_FLAG_TRIANGLE, SHOT_FLAG_CIRCLE, 0};
    for (int i = 0; i < 4; ++i) {
        if (PadWasPressed(pPad, kauOrder[i])) {
            if (puButton != NULL)
                *puButton = kauOrder[i];
            return kauKeys[i];
        }
    }
    if (puButton != NULL)
        *puButton = 0;
    return 0;
}

// =======================================================================================
// The human's stroke

const S_BatsmanShot* BatsmanChooseShotFromInput(S_Batsman* psStriker, int* piScore,
                                                float* pfPredictTime)
{
    // Returns NULL whenever this call gives no stroke. Square leaves the ball, circle takes the
    // one row that fits the mask, and X or triangle goes through the scoring in BatsmanChooseShot.
    if (psStriker == NULL)
        return NULL;
    S_Pad* pPad = theGame()->apControllerPads[CONTROLLER_STRIKER];
    uint32_t uButton = 0;
    const uint32_t uKey = BatsmanPadKeyBits(pPad, &uButton);
    if (uButton == 0)
        return NULL;
    // Only circle may go on while the ball is held or the timing is still far too early.
    const bool bFree = BallGetHolder() == -1 && psStriker->iTiming != TIMING_FAR_TOO_EARLY;
    if (uButton == PAD_SQUARE) {
        if (!bFree)
            return NULL;
        // A leave skips BatsmanChooseShot, so the prediction and the caller's predicted time have
        // to be made here.
        PredictForStriker(pfPredictTime);
        return BatsmanShotRandomLeave();
    }
    if (uButton != PAD_CIRCLE && !bFree)
        return NULL;

    const uint32_t uDirection = BatsmanReadStick(pPad, psStriker);
    // Exactly one of the two loft bits goes into the mask, so a row is always asked for either
    // along the ground or in the air.
    const uint32_t uLoft = PadTestInput(pPad, PAD_L1) ? SHOT_FLAG_AIR : SHOT_FLAG_GROUND;
    const uint32_t uMask = uKey | uDirection | uLoft | BatsmanDeliveryBits();

    if (uButton == PAD_CIRCLE) {
        const S_BatsmanShot* apList[kShotTableRows];
        // Circle is played only when exactly one row is legal; none or several give no stroke. The
        // score and predicted time are not written on this path.
        if (BatsmanShotListLegal(apList, uMask) != 1)
            return NULL;
        psStriker->bLofted = (uMask >> 14) & 1u;
        return apList[0];
    }

    // Circle has already returned, so it can be played during the run-up while X and triangle have
    // to wait for it to end.
    if (BallGetPhase() == BP_RUNUP || psStriker->iTiming == TIMING_FAR_TOO_EARLY)
        return NULL;
    // At difficulty 0 it does not matter which of X and triangle was pressed: both are scored with
    // the same direction, loft and delivery bits. Triangle must score strictly higher, and X is
    // kept for a straight, full ball.
    if (MatchGetDifficulty() == 0) {
        const uint32_t uBase = uMask & ~SHOT_MASK_KEYS;
        // Each try has its own loft and score, so that only those of the stroke returned reach the
        // striker and the caller.
        uint32_t uLoftT = 0, uLoftX = 0;
        int iScoreT = -1, iScoreX = -1;
        const S_BatsmanShot* psT = BatsmanChooseShot(psStriker, &uLoftT,
                                                     uBase | SHOT_FLAG_TRIANGLE, &iScoreT,
                                                     pfPredictTime);
        const S_BatsmanShot* psX =
            BatsmanChooseShot(psStriker, &uLoftX, uBase | SHOT_FLAG_X, &iScoreX, pfPredictTime);
        if (psT != NULL && iScoreT > iScoreX && !ControlStraightAndFull()) {
            psStriker->bLofted = uLoftT;
            if (piScore != NULL)
                *piScore = iScoreT;
            return psT;
        }
        psStriker->bLofted = uLoftX;
        if (piScore != NULL)
            *piScore = iScoreX;
        return psX;
    }
    uint32_t uLoftOut = 0;
    int iScore = -1;
    const S_BatsmanShot* ps = BatsmanChooseShot(psStriker, &uLoftOut, uMask, &iScore,
                                                pfPredictTime);
    psStriker->bLofted = uLoftOut;
    if (piScore != NULL)
        *piScore = iScore;
    return ps;
}

// =======================================================================================
// The skill factor

float BatsmanSkillFactor(const S_Batsman* psStriker, const S_BatsmanShot* psShot)
{
    // The result scales the ideal timing window: a base m from confidence, loft and special skill,
    // plus a sum o from his ratings. With confidence 60, expected average 30 and a lofted class 16
    // stroke on X, m is 0.75 * 0.5 = 0.375; off side 90 and front foot 100 add 0.05 + 0.10, giving
    // 0.525.
    if (psStriker == NULL || psShot == NULL)
        return 1.0f;
    const CRICKETPLAYER* pPlayer = psStriker->pPlayer;
    float m = 1.0f;
    // Full confidence keeps the base at 1. Below it, an expected average under 8 still keeps 1, 8
    // to 35 gives 0.75 and more gives 0.8.
    if (pPlayer != NULL && BatsmanGetConfidence(pPlayer) != 100) {
        int iAverage = BatsmanExpectedAverage(MatchGetRecord(), pPlayer);
        m = iAverage < 8 ? 1.0f : (iAverage <= 35 ? 0.75f : 0.8f);
    }
    const uint32_t uClass = BatsmanShotGetClass(psShot);
    if (psStriker->bLofted && !BatsmanShotIsAdvance(psShot) && uClass != 4 && uClass != 8)
        m *= 0.5f;
    if ((ControlSpecials(psStriker) & kControlSpecialClass1024) != 0 && uClass == 1024)
        m *= 1.2f;

    // A stroke has one class, so at most one of the three class ratings counts, joined by the foot
    // ratings for the keys its row carries.
    float o = 0.0f;
    if (pPlayer != NULL) {
        if (uClass == 16 || uClass == 4096 || uClass == 8192 || uClass == 0x4000)
            o += SkillTerm(pPlayer, playerfield::kOffSide);
        if (uClass == 1024 || uClass == 2048 || uClass == 0x8000 || uClass == 0x10000)
            o += SkillTerm(pPlayer, playerfield::kLegSide);
        if (uClass == 32 || uClass == 64 || uClass == 128 || uClass == 512)
            o += SkillTerm(pPlayer, playerfield::kStraight);
        if (BatsmanShotHasFlags(psShot, SHOT_FLAG_X))
            o += SkillTerm(pPlayer, playerfield::kFrontFoot);
        if (BatsmanShotHasFlags(psShot, SHOT_FLAG_TRIANGLE))
            o += SkillTerm(pPlayer, playerfield::kBackFoot);
    }
    // The ratings can add at most 0.2 but have no lower limit: a base of 0.375 with a term of
    // -0.40 would fall below zero, so the floor of 0.01 keeps the factor positive.
    float f = m + (o < 0.2f ? o : 0.2f);
    return f < 0.01f ? 0.01f : f;
}

// =======================================================================================
// Weaknesses and misreading

void BatsmanApplyWeaknesses(S_Batsman* psStriker, int bHuman)
{
    // Needs the stroke already chosen. A weakness can swap the stroke, spoil the computer's
    // timing, narrow the human's windows or make the bat miss.
    if (psStriker == NULL || psStriker->pShot == NULL)
        return;
    const uint32_t uWeak = Weaknesses(psStriker);
    if (uWeak == 0)
        return;
    // The class stays that of the stroke first chosen, even after a swap below; the later leave
    // and advance tests read pShot and so see the new one.
    const S_BatsmanShot* psShot = psStriker->pShot;
    const uint32_t uClass = BatsmanShotGetClass(psShot);
    const int iBand = BatsmanGetBallLengthBand();
    const bool bLimited = MatchGetOversLimit() != -1;
    const S_DifficultyConfig* psDifficulty = BatsmanCurrentDifficulty();

    bool bSlowWindows = false;
    if ((uWeak & kWeakClass256) != 0 && uClass == 256) {
        if (bHuman)
            bSlowWindows = true;
        else if (RandomChance(0.5f) && psStriker->iCpuTiming == TIMING_IDEAL)
            psStriker->iCpuTiming = EvenChance(TIMING_SLIGHTLY_LATE, TIMING_SLIGHTLY_EARLY);
    }
    // These swaps apply to human and computer alike, and an animation without a row keeps the
    // chosen stroke.
    if ((uWeak & kWeakShort) != 0 && iBand == 0) {
        if (uClass == 4 || uClass == 8)
            psStriker->pShot = RowOfAnim(EvenChance(ANIM_SHOT04, ANIM_SHOT04B), psShot);
        else if (uClass == 1024)
            psStriker->pShot = RowOfAnim(ANIM_SHOT26, psShot);
        else if (BatsmanShotIsLeave(psShot))
            psStriker->pShot = RowOfAnim(EvenChance(ANIM_LEAVE03A, ANIM_LEAVE04A), psShot);
    }
    // Here the computer loses an ideal timing every time, not half the time as with class 256.
    if ((uWeak & kWeakLongClass1024) != 0 && !bLimited && uClass == 1024) {
        if (bHuman)
            bSlowWindows = true;
        else if (psStriker->iCpuTiming == TIMING_IDEAL)
            psStriker->iCpuTiming = EvenChance(TIMING_SLIGHTLY_LATE, TIMING_SLIGHTLY_EARLY);
    }
    if ((uWeak & kWeakYorker) != 0 && BowlingGetGaugeValue() > kGaugeYorker && ControlStraightAndFull())
        psStriker->bMiss = 1;
    if (!bHuman) {
        const int iCode = theGame()->sBowler.iDeliveryKind;
        // Replaces the computer's timing whatever it was, not only an ideal one.
        if ((uWeak & kWeakVariations) != 0 && (iCode == 9 || iCode == 13))
            psStriker->iCpuTiming = EvenChance(TIMING_SLIGHTLY_EARLY, TIMING_EARLY);
        if ((uWeak & kWeakShortAway) != 0 && iBand == 0 &&
            BatsmanShotIsLeave(psStriker->pShot)) {
            // Starts at 2 so that only a real classification as 0 can lead to the swap, which then
            // happens one time in five.
            int iBatsmanClass = 2;
            BatsmanClassifyLine(psStriker, &iBatsmanClass, NULL, psStriker->fStumpsX);
            if (iBatsmanClass == 0 && RandomChance(0.2f))
                psStriker->pShot = RowOfAnim(ANIM_SHOT03A, psStriker->pShot);
        }
    }
    if (bSlowWindows && psDifficulty != NULL) {
        // The windows are rebuilt with 0.5 where BatsmanHumanStrokeTiming passes the skill factor.
        // The timing has to be classed again afterwards, since it was measured against the old
        // windows.
        BatsmanBuildTimingWindows(psDifficulty, BatsmanShotIsAdvance(psStriker->pShot), 0.5f);
        psStriker->iTiming = BatsmanTimingClass(psStriker->fReadyBallZ);
    }
}

void BatsmanMisreadLine(S_Batsman* psStriker)
{
    // BatsmanChooseShot calls this after the analysis and before its tests on the line, so the
    // shift reaches those that read fCreaseX; fStumpsX is left as it was. The two draws together
    // make it 0.25 * 0.2, one qualifying ball in twenty.
    if (psStriker == NULL || BatsmanBattingSideIsHuman(theGame()))
        return;
    if ((ControlSpecials(psStriker) & kSpecialReader) != 0)
        return;
    if (!RandomChance(0.25f))
        return;
    const int iCode = theGame()->sBowler.iDeliveryKind;
    if ((iCode != 4 && iCode != 2) || (Weaknesses(psStriker) & kWeakMisread) == 0)
        return;
    if (!RandomChance(0.2f))
        return;
    const float fZDir = theGame()->iZDir == -1 ? -1.0f : 1.0f;
    // Kinds 4 and 2 shift opposite ways, and the sign follows the end being played to: kind 4
    // moves the line by -0.2 when iZDir is 1 and by +0.2 when it is -1.
    psStriker->fCreaseX += iCode == 4 ? -kMisreadM * fZDir : kMisreadM * fZDir;
}

// =======================================================================================
// Timing once a human stroke is chosen

void BatsmanHumanStrokeTiming(S_Batsman* psStriker)
{
    if (psStriker == NULL || psStriker->pShot == NULL)
        return;
    const S_DifficultyConfig* psDifficulty = BatsmanCurrentDifficulty();
    // In practice, confidence and ratings do not count.
    const float fFactor =
        MatchSetupIsPractice() ? 1.0f : BatsmanSkillFactor(psStriker, psStriker->pShot);
    if (!BatsmanShotIsAdvance(psStriker->pShot)) {
        // The windows come first because BatsmanTimingClass measures fReadyBallZ against them.
        BatsmanBuildTimingWindows(psDifficulty, 0, fFactor);
        psStriker->iTiming = BatsmanTimingClass(psStriker->fReadyBallZ);
        return;
    }
    BatsmanBuildTimingWindows(psDifficulty, 1, fFactor);
    // A stroke down the pitch is timed by where the ball is at this moment together with the
    // bowler's run-up clock, so the stored position is refreshed first.
    psStriker->fReadyBallZ = BallZ();
    const S_Bowler* psBowler = &theGame()->sBowler;
    int iTiming = BatsmanAdvanceTiming(psBowler->fRunUpClock, psStriker->fReadyBallZ);
    // Against a spinner, the reader skill turns a slight mistiming into an ideal one.
    if ((ControlSpecials(psStriker) & kSpecialReader) != 0 && BowlerIsSpinner() &&
        (iTiming == TIMING_SLIGHTLY_LATE || iTiming == TIMING_SLIGHTLY_EARLY))
        iTiming = TIMING_IDEAL;
    // The two extremes are drawn in to plain early and late. BatsmanChooseShotFromInput takes far
    // too early as a reason to refuse a stroke, so that value must not remain once one is chosen.
    if (iTiming == TIMING_FAR_TOO_EARLY)
        iTiming = TIMING_EARLY;
    else if (iTiming == TIMING_FAR_TOO_LATE)
        iTiming = TIMING_LATE;
    psStriker->iTiming = iTiming;
}
