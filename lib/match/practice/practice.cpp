// Practice nets: settings, the switch of sides and the coach.
#include "lib/match/practice/practice.h"

#include "platform/os/os.h"

#include "engine/plugin/random/random.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/match/database/database.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/record/record.h"
#include "lib/fielder/fielder.h"
#include "lib/femenu/femenu.h"
#include "lib/overlay/overlay.h"
#include "lib/system/pad/pad.h"
#include "lib/system/game/game.h"

namespace {

// The practice statics, in their order.
struct S_Practice {
    int32_t bShotChosen;
    int32_t aiResetWords[2];
    int32_t iSpare;
    int32_t bBatterRightHanded;
    int32_t bBowlerRightArm;
    int32_t iBowlerKind;
    int32_t bChangesPending;
    int32_t bSwapPending;
};
S_Practice s_Practice = {0, {1, 1}, 0, 1, 1, 8, 0, 0};

constexpr int32_t kAny = -1;

// Situation bits of the batting query.
constexpr int32_t kLine1A = 0x2, kLine1B = 0x1, kLine1Other = 0x4;
constexpr int32_t kLine2A = 0x10, kLine2B = 0x8, kLine2Other = 0x20;
constexpr int32_t kBand1 = 0x80, kBand2 = 0x40, kBandOther = 0x100;
constexpr int32_t kEarly = 0x400, kIdeal = 0x800, kLate = 0x1000, kVeryLate = 0x2000, kTimingOther = 0x200;
constexpr int32_t kNotIdeal = kEarly | kLate | kVeryLate | kTimingOther;
constexpr int32_t kTypes03 = 0x8000, kTypes12 = 0x4000, kTypesOther = 0x10000, kTypes47 = 0x20000;
constexpr int32_t kSlow = 0x100000, kMedium = 0x80000, kQuick = 0x40000;
constexpr int32_t kMissed = 0x200000, kLofted = 0x400000, kAdvance = 0x800000;
constexpr int32_t kDefaulted = 0x1000000, kFallback = 0x2000000;
constexpr int32_t kMissedEarly = 0x4000000, kMissedLate = 0x8000000;

// Bowling query bits.
constexpr int32_t kBowl0 = 0x200, kBowl1 = 0x100, kBowl2 = 0x400, kBowl3 = 0x800, kBowl47 = 0x80, kBowlOther = 0x40;
constexpr int32_t kBowlClassA = 4, kBowlClassB = 2, kBowlClassOther = 1, kBowlTarget = 0x1000;

// The batting lines, one speech stream each (2792 to 2851).
S_CoachLine s_aBatting[kCoachBattingLines] = {
    {0x18000, kAny, 0x49, 2818, 0},
    // Timing.
    {kAny, kIdeal, kLine1A | kBand2, 2793, 0},  // sweetly timed
    {kAny, kIdeal, kLine2A | kBand1, 2794, 0},  // right out of the middle
    {kAny, kIdeal, kLofted, 2795, 0},  // cleanly struck over the top
    {kAny, kEarly, kAny, 2796, 0},  // through it too early
    {kAny, kEarly, kAny, 2797, 0},  // wait for it
    {kAny, kLate, kAny, 2798, 0},   // a touch late
    {kAny, kLate, kAny, 2799, 0},   // get your bat down quicker
    {kAny, kVeryLate, kAny, 2800, 0},  // far too late
    {kAny, kTimingOther, kAny, 2801, 0},  // nowhere near it, committed far too soon
    // Line of the stroke against the ball.
    {kAny, kLine1A, kIdeal, 2802, 0},  // played straight down the line
    {kAny, kNotIdeal | kMissed, kLine1B, 2803, 0},  // played across the line
    {kAny, kNotIdeal | kMissed, kLine1Other, 2804, 0},  // reaching for it, get your feet to the ball
    {kAny, kIdeal, kLine2A, 2805, 0},  // covering the stumps, good
    {kAny, kNotIdeal | kMissed, kLine2B, 2806, 0},  // leaving the stumps exposed
    {kAny, kNotIdeal | kMissed, kLine2Other, 2807, 0},  // the ball was wide of the stumps, let it go
    // Length.
    {kAny, kBand1, kIdeal, 2808, 0},   // right to the pitch of it
    {kAny, kNotIdeal, kBand1, 2809, 0},  // a full one, get forward
    {kAny, kNotIdeal, kBand2, 2810, 0},  // good length, play it with soft hands
    {kAny, kNotIdeal, kBandOther, 2811, 0},  // short, go back and across
    {kAny, kBandOther, kLofted, 2812, 0},  // pulled in the air off the short one
    // Bowler type.
    {kAny, kTypes03, kIdeal, 2813, 0},  // handled the pace well
    {kAny, kNotIdeal | kMissed, kTypes03, 2814, 0},  // he is quick, be ready early
    {kAny, kNotIdeal | kMissed, kTypes12, 2815, 0},  // watch the movement off the seam
    {kAny, kNotIdeal | kMissed, kTypes47, 2816, 0},  // watch the spin out of the hand
    {kAny, kNotIdeal | kMissed, kTypesOther, 2817, 0},  // read the bowler's hand
    {kAny, kTypes47, kAdvance, 2819, 0},  // good use of the feet to the spinner
    // Speed of the delivery.
    {kAny, kNotIdeal | kMissed, kQuick, 2820, 0},  // that one was rapid
    {kAny, kNotIdeal, kSlow, 2821, 0},  // plenty of time for that one
    {kAny, kMedium, kIdeal, 2822, 0},   // nicely played
    // Lofted strokes.
    {kAny, kNotIdeal, kLofted, 2823, 0},  // keep it on the ground
    {kAny, kNotIdeal | kMissed, kLofted, 2824, 0},  // that went up in the air
    {kAny, kLofted, kIdeal, 2825, 0},   // big hit
    {kAny, kLofted, kLate, 2826, 0},    // skied it, that's a catch
    // Advancing down the pitch.
    {kAny, kNotIdeal | kMissed, kAdvance, 2827, 0},  // down the pitch to him
    {kAny, kAdvance, kEarly, 2828, 0},  // charged too soon
    {kAny, kAdvance, kLofted, 2829, 0},  // dancing down and over the top
    // Misses.
    {kAny, kMissed, kAny, 2830, 0},     // played and missed
    {kAny, kMissed, kAny, 2831, 0},     // beaten
    {kAny, kMissedEarly, kAny, 2832, 0},  // missed it, too early
    {kAny, kMissedLate, kAny, 2833, 0},   // missed it, too late
    {kAny, kMissed, kLine2B, 2834, 0},  // missed and the stumps were open
    {kAny, kMissed, kTypes47, 2835, 0},  // beaten by the turn
    {kAny, kMissed, kTypes03, 2836, 0},  // beaten for pace
    // Good strokes.
    {kAny, kIdeal, kLine1A | kLine2A, 2837, 0},  // textbook
    {kAny, kIdeal, kBand2, 2838, 0},   // solid defence
    {kAny, kIdeal, kTypes12, 2839, 0},  // played the movement well
    {kAny, kEarly, kLofted, 2840, 0},  // early and in the air
    {kAny, kLate, kBandOther, 2841, 0},  // hurried by the short one
    {kAny, kEarly, kBand1, 2842, 0},   // came forward too soon
    {kAny, kLine1B, kLofted, 2843, 0},  // a slog across the line
    {kAny, kLine1B, kBand1, 2844, 0},  // across the line to a full one
    // Nothing else fitted.
    {kAny, kAny, kFallback, 2845, 0},  // well played
    {kAny, kAny, kFallback, 2846, 0},  // good shot
    {kAny, kAny, kFallback, 2847, 0},  // that'll do
    // The shot was left to the batsman's defaults.
    {kAny, kAny, kDefaulted, 2848, 0},  // choose a shot
    {kAny, kAny, kDefaulted, 2849, 0},  // you need to pick your stroke
    {kAny, kAny, kDefaulted, 2850, 0},  // don't just stand there
    {kAny, kAny, kDefaulted, 2851, 0},  // make your mind up
    {kAny, kAny, kDefaulted, 2792, 0},
};

// The bowling lines, one speech stream each (2918 to 2931).
S_CoachLine s_aBowling[kCoachBowlingLines] = {
    {kBowl47 | kBowlOther, kBowlClassOther, kAny, 2918, 0},
    {kBowl47 | kBowlOther, kBowlClassB, kAny, 2919, 0},  // spun past the edge
    {kBowl47 | kBowlOther, kBowlClassA, kAny, 2920, 0},  // drifting onto the pads
    {kAny, kBowlTarget, kAny, 2921, 0},  // bowled him
    {kAny, kBowlTarget, kAny, 2922, 0},  // right on the spot
    {kAny, kBowlTarget, kAny, 2923, 0},  // that's the one
    {kAny, kBowlTarget, kAny, 2924, 0},  // hit the top of off
    {kBowl0 | kBowl3, kBowlClassA, kAny, 2925, 0},  // fast and straight
    {kBowl0 | kBowl3, kBowlClassB, kAny, 2926, 0},  // quick, but on the pads
    {kBowl0 | kBowl3, kBowlClassOther, kAny, 2927, 0},  // too wide, make him play
    {kBowl1 | kBowl2, kBowlClassA, kAny, 2928, 0},  // nibbled off the seam
    {kBowl1 | kBowl2, kBowlClassB, kAny, 2929, 0},  // swinging in
    {kBowl1 | kBowl2, kBowlClassOther, kAny, 2930, 0},  // swung too far
    {kAny, kBowlClassA | kBowlClassB | kBowlClassOther, kAny, 2931, 0},  // keep it coming
};

bool LineMatches(const S_CoachLine& sLine, int32_t iClass, int32_t iSituation)
{
    const bool bClass = sLine.iClassMask == kAny || (sLine.iClassMask & iClass) != 0;
    const bool bA = sLine.iMaskA == kAny || (sLine.iMaskA & iSituation) != 0;
    const bool bB = sLine.iMaskB == kAny || (sLine.iMaskB != 0 && (sLine.iMaskB & iSituation) == sLine.iMaskB);
    return bClass && bA && bB;
}

// The matching lines' numbers, fewest uses first; equal counts change places on a coin.
int Collect(const S_CoachLine* psLines, int iLines, int32_t iClass, int32_t iSituation, int* piOut)
{
    int iCount = 0;
    for (int i = 0; i < iLines; i++)
        if (LineMatches(psLines[i], iClass, iSituation))
            piOut[iCount++] = i;
    for (int i = 1; i < iCount; i++) {
        for (int j = i; j > 0; j--) {
            const int iA = psLines[piOut[j - 1]].iUses;
            const int iB = psLines[piOut[j]].iUses;
            if (iA > iB || (iA == iB && (RpRandomMT() & 1) != 0)) {
                const int iKeep = piOut[j];
                piOut[j] = piOut[j - 1];
                piOut[j - 1] = iKeep;
            } else {
                break;
            }
        }
    }
    return iCount;
}

int32_t ClassOf(int iClass, int32_t iFirst, int32_t iSecond, int32_t iOther)
{
    return iClass == 1 ? iFirst : (iClass == 2 ? iSecond : iOther);
}

int32_t BattingSituation(const S_BatsmanShot* psShot, int bLofted, int iTiming, int bHit, int iBatsmanClass,
                         int iStumpsClass, int iBand, int iBowlerType)
{
    if (!s_Practice.bShotChosen)
        return kDefaulted;
    int32_t iWord = ClassOf(iBatsmanClass, kLine1A, kLine1B, kLine1Other);
    iWord |= ClassOf(iStumpsClass, kLine2A, kLine2B, kLine2Other);
    iWord |= ClassOf(iBand, kBand1, kBand2, kBandOther);
    switch (iTiming) {
    case 2: iWord |= kEarly; break;
    case 3: iWord |= kIdeal; break;
    case 4: iWord |= kLate; break;
    case 5: iWord |= kVeryLate; break;
    default: iWord |= kTimingOther; break;
    }
    switch (iBowlerType) {
    case 0: case 3: iWord |= kTypes03; break;
    case 1: case 2: iWord |= kTypes12; break;
    case 4: case 7: iWord |= kTypes47; break;
    default: iWord |= kTypesOther; break;
    }
    if (!bHit) {
        iWord |= kMissed;
        if (iTiming == 2 || iTiming == 3)
            iWord |= kMissedEarly;
        else if (iTiming == 4 || iTiming == 5)
            iWord |= kMissedLate;
    }
    // The delivery's release speed as the overlay showed it.
    const float fMph = theGame()->sBowler.fSpeedMph;
    iWord |= fMph < 50.0f ? kSlow : fMph < 75.0f ? kMedium : kQuick;
    if (bLofted)
        iWord |= kLofted;
    if (psShot != NULL && (psShot->uFlags & SHOT_FLAG_CIRCLE) != 0)
        iWord |= kAdvance;
    return iWord;
}

int32_t BowlerBits(int iBowlerType)
{
    switch (iBowlerType) {
    case 0: return kBowl0;
    case 1: return kBowl1;
    case 2: return kBowl2;
    case 3: return kBowl3;
    case 4: case 7: return kBowl47;
    default: return kBowlOther;
    }
}

}  // namespace

// The low four bits of a player's type word are his bowler type; bit 9 marks a left-arm
// bowler, bit 8 a left-handed batsman.
constexpr uint32_t kPlayerTypeBowlerMask = 0xF;
constexpr uint32_t kPlayerTypeLeftArm = 0x200;

void PracticeApplyToPlayers(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch == NULL)
        return;
    CRICKETPLAYER* pBowler = MatchGetBowler1(pMatch);
    if (pBowler != NULL) {
        uint32_t uType = (pBowler->m_uType & ~kPlayerTypeBowlerMask) | static_cast<uint32_t>(PracticeGetBowlerType());
        uType = s_Practice.bBowlerRightArm ? uType & ~kPlayerTypeLeftArm : uType | kPlayerTypeLeftArm;
        pBowler->m_uType = uType;
    }
    CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    if (pStriker != NULL) {
        pStriker->m_uType = s_Practice.bBatterRightHanded ? pStriker->m_uType & ~kPlayerTypeLeftHanded
                                                         : pStriker->m_uType | kPlayerTypeLeftHanded;
    }
}

constexpr int kSwitchScreen = 252;
constexpr int kSwitchWindow = 102;
constexpr int kSwitchButton = 5;
// The button's text as last written (the menu's buttons are written, never read back).
const char* s_pszSwitchText = NULL;

// A pad's number: its place among the present pads; -1 for none.
int PadNumber(const S_Pad* pPad)
{
    if (pPad == NULL)
        return -1;
    S_Pad* apPresent[8] = {};
    const int iCount = PadListPresent(apPresent);
    for (int i = 0; i < iCount && i < 8; i++)
        if (apPresent[i] == pPad)
            return i;
    return 8;  // held but not reporting: after every present one
}

void WriteSwitchText(const char* pszText)
{
    s_pszSwitchText = pszText;
    FeRoot* psRoot = FeGetRoot();
    if (psRoot == NULL)
        return;
    FeWindow* psWindow = IgFindWindow(FeFindScreen(psRoot->mpScreenList, kSwitchScreen), kSwitchWindow);
    if (psWindow != NULL)
        IgWindowSetButtonText(psWindow, kSwitchButton, pszText);
}

void PracticeSetSwitchText(void)
{
    const int iBat = PadNumber(theGame()->apControllerPads[CONTROLLER_STRIKER]);
    const int iBowl = PadNumber(theGame()->apControllerPads[CONTROLLER_BOWLER]);
    if (iBat < 0 && iBowl < 0)
        return;  // no human in the nets: the button keeps its text
    WriteSwitchText(PracticeSwitchTextFor(iBat, iBowl));
}

void PracticeToggleBatBowl(void)
{
    const int iBat = PadNumber(theGame()->apControllerPads[CONTROLLER_STRIKER]);
    const int iBowl = PadNumber(theGame()->apControllerPads[CONTROLLER_BOWLER]);
    int bSwap = 0;
    WriteSwitchText(PracticeSwitchNext(s_pszSwitchText, iBat, iBowl, &bSwap));
    s_Practice.bSwapPending = bSwap;
    s_Practice.bChangesPending = 1;
}

const char* PracticeGetSwitchText(void) { return s_pszSwitchText; }

void PracticeShowIcons(void)
{
    const S_Game* psGame = theGame();
    if (psGame->apControllerPads[CONTROLLER_STRIKER] != NULL)
        IgShowPracticeItem23();
    else
        IgHidePracticeItem23();
    if (psGame->apControllerPads[CONTROLLER_BOWLER] != NULL) {
        IgShowPracticeBowlerIcon();
        IgShowPracticeBowlingGauge(1);
    } else {
        IgHidePracticeBowlerIcon();
        IgShowPracticeBowlingGauge(0);
    }
}

// The practice screen's gauges: the bowler's (window 100, control 1) and the batsman's two
// timing bars (window 200, controls 3 and 4).
constexpr int kGaugeScreen = 253;
constexpr int kBowlerGaugeWindow = 100;
constexpr int kBowlerGauge = 1;
constexpr int kTimingGaugeWindow = 200;
constexpr int kTimingGaugeA = 3;
constexpr int kTimingGaugeB = 4;

struct S_PracticeGauges {
    FeButton* psBowler;
    FeButton* psTimingA;
    FeButton* psTimingB;
};

S_PracticeGauges FindGauges(void)
{
    S_PracticeGauges sGauges = {NULL, NULL, NULL};
    FeRoot* psRoot = FeGetRoot();
    if (psRoot == NULL)
        return sGauges;
    FeScreen* psScreen = FeFindScreen(psRoot->mpScreenList, kGaugeScreen);
    FeWindow* psBowlerWindow = IgFindWindow(psScreen, kBowlerGaugeWindow);
    FeWindow* psTimingWindow = IgFindWindow(psScreen, kTimingGaugeWindow);
    if (psBowlerWindow != NULL)
        sGauges.psBowler = IgFindButton(psBowlerWindow, kBowlerGauge);
    if (psTimingWindow != NULL) {
        sGauges.psTimingA = IgFindButton(psTimingWindow, kTimingGaugeA);
        sGauges.psTimingB = IgFindButton(psTimingWindow, kTimingGaugeB);
    }
    return sGauges;
}

void SetGauge(FeButton* psGauge, int iValue)
{
    if (psGauge != NULL)
        IgButtonSetGauge(psGauge, iValue);
}

// Moves a gauge by the step while it is still on the near side of the limit.
void StepGauge(FeButton* psGauge, int iStep, int iLimit)
{
    if (psGauge == NULL)
        return;
    const int iValue = IgButtonGetGauge(psGauge);
    if (iStep < 0 ? iValue > iLimit : iValue < iLimit)
        IgButtonSetGauge(psGauge, iValue + iStep);
}

void PracticeReset(void)
{
    s_Practice.bBatterRightHanded = 1;
    s_Practice.bBowlerRightArm = 1;
    s_Practice.iBowlerKind = 8;
    s_Practice.bChangesPending = 0;
    PracticeShowIcons();
    PracticeCoachReset();
    const S_PracticeGauges sGauges = FindGauges();
    SetGauge(sGauges.psBowler, 0);
    SetGauge(sGauges.psTimingA, 0);
    SetGauge(sGauges.psTimingB, 0);
    PracticeSetSwitchText();
}

void PracticeUpdateGauges(void)
{
    const S_Game* psGame = theGame();
    const S_PracticeGauges sGauges = FindGauges();
    if (BowlerIsWaiting() && psGame->apControllerPads[CONTROLLER_BOWLER] != NULL) {
        // Full while the human bowler is still to start his run-up.
        SetGauge(sGauges.psBowler, 120);
        SetGauge(sGauges.psTimingA, 0);
        SetGauge(sGauges.psTimingB, 0);
    } else if (psGame->apControllerPads[CONTROLLER_STRIKER] != NULL) {
        StepGauge(sGauges.psBowler, -4, 3);
        StepGauge(sGauges.psTimingA, 4, 150);
        StepGauge(sGauges.psTimingB, 4, 150);
    }
}

void PracticeApplyChanges(void)
{
    if (!s_Practice.bChangesPending)
        return;
    s_Practice.bChangesPending = 0;
    if (s_Practice.bSwapPending) {
        ControlSwapSides();
        s_Practice.bSwapPending = 0;
    }
    PracticeShowIcons();
    PracticeApplyToPlayers();
    BallSetUpNext();
}

void PracticeRestart(void)
{
    s_Practice.bChangesPending = 1;
    PracticeApplyChanges();
}

const char* const kPracticeSwitchBatBowl = "switch batting / bowling";
const char* const kPracticeSwitchBowlBat = "switch bowling / batting";

void PracticeSetBatterRightHanded(void) { s_Practice.bBatterRightHanded = 1; s_Practice.bChangesPending = 1; }
void PracticeSetBatterLeftHanded(void) { s_Practice.bBatterRightHanded = 0; s_Practice.bChangesPending = 1; }
void PracticeSetBowlerRightArm(void) { s_Practice.bBowlerRightArm = 1; s_Practice.bChangesPending = 1; }
void PracticeSetBowlerLeftArm(void) { s_Practice.bBowlerRightArm = 0; s_Practice.bChangesPending = 1; }
void PracticeSetBowlerKind(int iKind) { s_Practice.iBowlerKind = iKind; s_Practice.bChangesPending = 1; }
int PracticeGetBatterHand(void) { return s_Practice.bBatterRightHanded; }
int PracticeGetBowlerArm(void) { return s_Practice.bBowlerRightArm; }
int PracticeGetBowlerKind(void) { return s_Practice.iBowlerKind; }
int PracticeChangesPending(void) { return s_Practice.bChangesPending; }

int PracticeGetBowlerType(void)
{
    const bool bRight = s_Practice.bBowlerRightArm != 0;
    switch (s_Practice.iBowlerKind) {
    case 0: return bRight ? 0 : 3;
    case 1: return bRight ? 1 : 2;
    case 7: return bRight ? 7 : 4;
    case 8: return bRight ? 8 : 5;
    default: return bRight ? 9 : 6;
    }
}

void PracticeSetShotChosen(void) { s_Practice.bShotChosen = 1; }
void PracticeSetShotDefaulted(void) { s_Practice.bShotChosen = 0; }
int PracticeIsShotChosen(void) { return s_Practice.bShotChosen; }

const char* PracticeSwitchNext(const char* pszCurrent, int iBattingPad, int iBowlingPad, int* pbSwap)
{
    const bool bBoth = iBattingPad >= 0 && iBowlingPad >= 0;
    const char* pszNext;
    bool bSwap;
    if (pszCurrent == NULL || PlatStrCaseCmp(pszCurrent, kPracticeSwitchBatBowl) != 0) {
        pszNext = kPracticeSwitchBatBowl;
        bSwap = iBattingPad < 0 || (bBoth && iBowlingPad < iBattingPad);
    } else {
        pszNext = kPracticeSwitchBowlBat;
        bSwap = iBowlingPad < 0 || (bBoth && iBattingPad < iBowlingPad);
    }
    if (pbSwap != NULL)
        *pbSwap = bSwap ? 1 : 0;
    return pszNext;
}

const char* PracticeSwitchTextFor(int iBattingPad, int iBowlingPad)
{
    if (iBattingPad >= 0 && iBowlingPad < 0)
        return kPracticeSwitchBatBowl;
    if (iBowlingPad >= 0 && iBattingPad < 0)
        return kPracticeSwitchBowlBat;
    return iBattingPad < iBowlingPad ? kPracticeSwitchBatBowl : kPracticeSwitchBowlBat;
}

const S_CoachLine* PracticeCoachBattingLine(int iLine)
{
    return iLine >= 0 && iLine < kCoachBattingLines ? &s_aBatting[iLine] : NULL;
}
const S_CoachLine* PracticeCoachBowlingLine(int iLine)
{
    return iLine >= 0 && iLine < kCoachBowlingLines ? &s_aBowling[iLine] : NULL;
}

void PracticeCoachReset(void)
{
    s_Practice.aiResetWords[0] = 1;
    s_Practice.aiResetWords[1] = 1;
    for (S_CoachLine& sLine : s_aBatting)
        sLine.iUses = 0;
    for (S_CoachLine& sLine : s_aBowling)
        sLine.iUses = 0;
}

int PracticeCoachComment(int* piBatLine, int* piBatStream, int* piBowlLine, int* piBowlStream,
                         const S_BatsmanShot* psShot, int bLofted, int iTiming, int bHit, int bTarget,
                         int iBatsmanClass, int iStumpsClass, int iBand, int iBowlerType)
{
    int aiBatting[kCoachBattingLines];
    int aiBowling[kCoachBowlingLines];
    const int32_t iSituation =
        BattingSituation(psShot, bLofted, iTiming, bHit, iBatsmanClass, iStumpsClass, iBand, iBowlerType);
    const int32_t iStrokeClass = psShot != NULL ? static_cast<int32_t>(psShot->uClass) : 0;
    int iBatCount = Collect(s_aBatting, kCoachBattingLines, iStrokeClass, iSituation, aiBatting);
    if (iBatCount == 0 && bHit && iTiming == 3)
        iBatCount = Collect(s_aBatting, kCoachBattingLines, kAny, kFallback, aiBatting);

    int32_t iBowlerBits = BowlerBits(iBowlerType);
    int32_t iBowlClass = ClassOf(iStumpsClass, kBowlClassA, kBowlClassB, kBowlClassOther);
    if (bTarget) {
        iBowlerBits = kAny;
        iBowlClass = kBowlTarget;
    }
    const int iBowlCount = Collect(s_aBowling, kCoachBowlingLines, iBowlerBits, iBowlClass, aiBowling);

    const int iBatLine = iBatCount > 0 ? aiBatting[0] : -1;
    const int iBowlLine = iBowlCount > 0 ? aiBowling[0] : -1;
    if (iBatLine >= 0)
        s_aBatting[iBatLine].iUses++;
    if (iBowlLine >= 0)
        s_aBowling[iBowlLine].iUses++;
    if (piBatLine != NULL)
        *piBatLine = iBatLine;
    if (piBatStream != NULL)
        *piBatStream = iBatLine >= 0 ? s_aBatting[iBatLine].iStream : -1;
    if (piBowlLine != NULL)
        *piBowlLine = iBowlLine;
    if (piBowlStream != NULL)
        *piBowlStream = iBowlLine >= 0 ? s_aBowling[iBowlLine].iStream : -1;
    return iBatLine >= 0 || iBowlLine >= 0;
}
