// The timed overlay items of the gameplay screen: the item table, the switch and the
// per-frame tick, the constant gauges, the statistic panels' time-out, and every item's
// refresh routine (score box, bowling gauge, fielding radar, running panel, clock, speed,
// stamina, confidence, the scoreboard rotator, the crossing sprite and the nets' gauges).
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/plugin/random/random.h"
#include "engine/tool/2d/2d.h"
#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/practice/practice.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "lib/wicket/wicket.h"

// The display adapter's vendor, when the engine start-up is linked (-1 unknown).
__attribute__((weak)) int32_t GetGpuVendor(void);

namespace {

// Items with this routine still run their timers and pass the NULL test in the tick, but no
// refresh work is done for them.
void NoSync(S_InGameOverlayItem*) {}

// The two values an item's iScreen takes in the table. IgOverlayItemsTick compares them with the
// id of the current screen, so gameplay items and nets items refresh only on their own screen.
constexpr int kGameplay = 1;
constexpr int kNets = 253;

// Each row holds the id, the state (0 is on, anything else off), the screen, the window, the
// refresh period, the timer and the refresh routine. The id must equal the row's index, because
// the routines pass iId back to IgOverlayItemSwitch, which uses it as an index. The rows all start
// off. Items 10 and 18 share window 150, and item 19 has no routine because the rotator of item 18
// writes its window 151.
S_InGameOverlayItem g_asInGameOverlayItems[kIgOverlayItems] = {
    {0, 1, kGameplay, 100, 0.01f, 0.0f, OverlayItemSynScore_},
    {1, 1, kGameplay, 101, 0.01f, 0.0f, OverlayItemSyncBowlingGuage_},
    {2, 1, kGameplay, 103, 0.3f, 0.0f, OverlayItemSyncFieldingGuage_},
    {3, 1, kGameplay, 108, 0.01f, 0.0f, IgSyncRunningPanel},
    {4, 1, kGameplay, 105, 8.0f, 0.0f, IgSyncPanelTimeout},
    {5, 1, kGameplay, 106, 4.5f, 0.0f, IgSyncPanelTimeout},
    {6, 1, kGameplay, 107, 4.0f, 0.0f, IgSyncPanelTimeout},
    {7, 1, kGameplay, 102, 0.01f, 0.0f, NoSync},
    {8, 1, kGameplay, 1, 0.01f, 0.0f, NoSync},
    {9, 1, kGameplay, 111, 4.0f, 0.0f, IgSyncTimeOfDay},
    {10, 1, kGameplay, 150, 0.1f, 0.0f, IgSyncBallSpeed},
    {11, 1, kGameplay, 155, 0.5f, 0.0f, IgSyncBowlerStamina},
    {12, 1, kGameplay, 117, 8.0f, 0.0f, IgSyncPanelTimeout},
    {13, 1, kGameplay, 118, 8.0f, 0.0f, IgSyncPanelTimeout},
    {14, 1, kGameplay, 119, 4.0f, 0.0f, IgSyncPanelTimeout},
    {15, 1, kGameplay, 116, 4.0f, 0.0f, IgSyncPanelTimeout},
    {16, 1, kGameplay, 109, 4.0f, 0.0f, IgSyncPanelTimeout},
    {17, 1, kGameplay, 110, 4.0f, 0.0f, IgSyncPanelTimeout},
    {18, 1, kGameplay, 150, 12.0f, 0.0f, IgSyncScoreboardRotator},
    {19, 1, kGameplay, 151, 12.0f, 0.0f, NULL},
    {20, 1, kGameplay, 34, 0.01f, 0.0f, IgSyncConfidence},
    {21, 1, kGameplay, 152, 0.01f, 0.0f, IgSyncCrossingSprite},
    {22, 1, kNets, 100, 0.5f, 0.0f, IgSyncPracticeBowlerIcon},
    {23, 1, kNets, 200, 0.05f, 0.0f, IgSyncTimingGauge},
    {24, 1, kNets, 3, 0.01f, 0.0f, OverlayItemSyncBowlingGuage_},
};

// Items by role.
constexpr int kItemsItemBowlingGauge = 1;
constexpr int kItemsItemRadar = 2;
constexpr int kItemsItemRunning = 3;
constexpr int kItemBroadcastMark = 7;
constexpr int kItemSprite = 21;
constexpr int kItemsItemNetsTiming = 23;
constexpr int kItemsItemNetsGauge = 24;
// These are switched together by IgConstantOverlaysOn and IgConstantOverlaysOff. The score box,
// item 0, is not in the list, so those two calls leave it as it is.
constexpr int kaiItemsConstantItems[] = {1, 11, 2, 20};
// The items that use IgSyncPanelTimeout. They share the frame windows of kaiPanelFrames, which
// IgItemDecorations looks up through this list, so a new timed panel has to be added here to get
// its frames.
constexpr int kaiStatPanels[] = {4, 5, 6, 12, 13, 14, 15, 16, 17};
// If one of these is on when the constant items come back, IgConstantOverlaysOn runs the timers
// out.
constexpr int kaiItemsBusyPanels[] = {4, 5, 6, 7};
// The inclusive range that IgOverlayItemsForceSync expires. It leaves out items 0 to 3 and the
// nets items 22 to 24.
constexpr int kForceSyncFirst = 4, kForceSyncLast = 21;

// Profile options that gate items.
constexpr uint32_t kItemsOptionRadar = 0x80;
constexpr uint32_t kOptionRunning = 0x100;
constexpr uint32_t kOptionBroadcastMark = 0x200;
constexpr uint32_t kItemsOptionKilometres = 0x1000;
constexpr uint32_t kItemsOptionRunIndicators = 0x10000;

// Windows of the item's screen.
constexpr int kGaugeFillWindow = 22;
constexpr int kStaminaWindow = 155;
constexpr int kRadarWindow = 103;
constexpr int kRotatorFirstWindow = 150;
constexpr int kRotatorSecondWindow = 151;
// Frame windows shown and hidden together with a statistic panel. They belong to no item of their
// own.
constexpr int kaiPanelFrames[] = {805, 905, 1005};
constexpr int kaiNetsFrames[] = {800, 801};

constexpr int kItemsBallsPerOver = 6;
constexpr int kItemsAllOut = 10;
constexpr int kItemsLineBytes = 64;

bool IsPractice(void)
{
    return MatchSetupIsPractice() != 0;
}

FeScreen* ItemsScreenOf(const S_InGameOverlayItem* psItem)
{
    return FeFindScreen(FeGetRoot()->mpScreenList, psItem->iScreen);
}

// The screen of a refresh routine's item, the null item and the missing screen logged under
// the routine's name (the radar's screen line names it as it always has).
FeScreen* LoggedItemScreen(const S_InGameOverlayItem* psItem, const char* pszRoutine, const char* pszScreenName)
{
    if (psItem == NULL) {
        LogPrintf("[%s] : Invalid S_InGameOverlayItem pointer!!!\n", pszRoutine);
        return NULL;
    }
    FeScreen* psScreen = ItemsScreenOf(psItem);
    if (psScreen == NULL)
        LogPrintf("[%s] : Invalid l_pScreen pointer!!!\n", pszScreenName);
    return psScreen;
}

// With no current screen the result is -1, which matches no item's screen, so nothing is refreshed
// in the tick.
int ItemsCurrentScreenId(void)
{
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    return psScreen != NULL ? psScreen->usId : -1;
}

// The out flag separates a missing profile from a profile whose options are all clear, since both
// return 0. ItemAllowed needs the difference.
uint32_t ProfileOptions(bool* pbNone)
{
    const S_UserProfile* psProfile = UserGetCurrent();
    *pbNone = psProfile == NULL;
    return psProfile != NULL ? psProfile->m_uOptions : 0;
}

// Without a profile the option counts as off. ItemAllowed goes the other way and lets the item
// through.
bool ProfileHas(uint32_t uBit)
{
    bool bNone = false;
    return (ProfileOptions(&bNone) & uBit) != 0;
}

// Only the radar, the running panel and the broadcast mark depend on a profile option. Other items
// pass at once, before the profile is read or the missing one is logged.
bool ItemAllowed(int iItem)
{
    uint32_t uBit = 0;
    if (iItem == kItemsItemRadar)
        uBit = kItemsOptionRadar;
    else if (iItem == kItemsItemRunning)
        uBit = kOptionRunning;
    else if (iItem == kItemBroadcastMark)
        uBit = kOptionBroadcastMark;
    if (uBit == 0)
        return true;
    bool bNone = false;
    const uint32_t uOptions = ProfileOptions(&bNone);
    if (bNone) {
        LogPrintf("NO PROFILE!!\n");
        return true;
    }
    return (uOptions & uBit) != 0;
}

// The refresh routines call this over and over, so the name now on the window is compared first
// and the texture is set only when it differs. A window with no name yet gets the texture.
void SetWindowTextureIfChanged(FeWindow* psWindow, const char* pszName)
{
    if (psWindow == NULL)
        return;
    const char* pszNow = psWindow->apszText[kFeWindowTextureText];
    if (pszNow != NULL && strcmp(pszNow, pszName) == 0)
        return;
    FeWindowSetTexture(psWindow, pszName);
}

void SetButtonTextureIfChanged(FeButton* psButton, const char* pszName)
{
    if (psButton == NULL || (psButton->eType != FEBT_TEXTBUTTON && psButton->eType != FEBT_IMAGEBUTTON))
        return;
    const char* pszNow = psButton->sText.pszTexture;
    if (pszNow != NULL && strcmp(pszNow, pszName) == 0)
        return;
    FeButtonSetTexture(psButton, pszName);
}

// Only these two button kinds are handled through sText. The setters below test for them before
// writing, because a slider keeps its state in sSlider.
bool ItemsIsTextKind(const FeButton* psButton)
{
    return psButton != NULL && (psButton->eType == FEBT_TEXTBUTTON || psButton->eType == FEBT_IMAGEBUTTON);
}

// Writing the field alone is not enough. The dirty flag goes with it, as it does in
// SetButtonPlace, to mark the button as changed.
void SetButtonAlpha(FeButton* psButton, uint8_t ucAlpha)
{
    if (!ItemsIsTextKind(psButton))
        return;
    psButton->sText.sBackColour.alpha = ucAlpha;
    psButton->sText.uFlags |= FEBF_DIRTY;
}

void SetButtonPlace(FeButton* psButton, float fX, float fY)
{
    if (!ItemsIsTextKind(psButton))
        return;
    psButton->sText.fX = fX;
    psButton->sText.fY = fY;
    psButton->sText.uFlags |= FEBF_DIRTY;
}

void SetButtonAlign(FeButton* psButton, int iAlign)
{
    if (ItemsIsTextKind(psButton))
        psButton->sText.iAlign = iAlign;
}

// A slider carries its dirty flag in its own flag word, so it is set there directly, while other
// kinds go through FeButtonSetState.
void MarkDirty(FeButton* psButton)
{
    if (psButton == NULL)
        return;
    if (psButton->eType == FEBT_SLIDER)
        psButton->sSlider.uFlags |= FESF_DIRTY;
    else
        FeButtonSetState(psButton, FES_DIRTY, true);
}

// The item's window on its screen (NULL for no item or a missing screen or window).
FeWindow* ItemWindow(const S_InGameOverlayItem* psItem)
{
    return psItem != NULL ? IgFindWindow(ItemsScreenOf(psItem), psItem->iWindow) : NULL;
}

// A bar's value, shown and redrawn.
void SetBar(FeButton* psSlider, int iValue)
{
    IgButtonSetGauge(psSlider, iValue);
    IgButtonSetVisible(psSlider, 1);
    MarkDirty(psSlider);
}

CRICKETPLAYER* CurrentBowler(void)
{
    return MatchGetBowler1(MatchGetRecord());
}

CRICKETPLAYER* Striker(void)
{
    return MatchGetBatsman1(MatchGetRecord());
}

// The result is 0 both before a bowler's first ball and after each complete over, and it is 0 for
// no bowler. For example 27 balls give 3 and 24 balls give 0.
int BallsOfOver(const CRICKETPLAYER* pBowler)
{
    return pBowler != NULL ? (int)(PlayerFieldGet(pBowler, matchfield::kBallsBowled) % kItemsBallsPerOver) : 0;
}

float ItemsClamp(float f, float fLow, float fHigh)
{
    return f < fLow ? fLow : (f > fHigh ? fHigh : f);
}

// ---------------------------------------------------------------------------------------
// The fielding radar.
constexpr float kSceneToMetres = 9.009009f;
// Distance in metres from the centre that maps to the radar's edge.
constexpr float kRadarReach = 65.0f;
// Each centre value serves as the half-extent too, so dots range over 0 to 120 across and 0 to 90
// down when clamped to 1.
constexpr float kRadarCentreX = 60.0f, kRadarCentreY = 45.0f;
// Player slots 2 to 12, eleven of them. Slots 0 and 1 are the two that the running panel draws. A
// slot's dot is button slot + 1, so buttons 3 to 13 are used here and the ball has button 0.
constexpr int kRadarFirstSlot = 2, kRadarLastSlot = 12;
constexpr int kRadarBallDot = 0;
constexpr int kRadarHiddenDot = 14;
// Colour words are packed with red in the low byte and alpha in the top byte, so 192 makes these
// dots partly transparent.
constexpr uint32_t kRadarOrange = 237u | (144u << 8) | (53u << 16) | (192u << 24);
constexpr uint32_t kRadarGrey = 234u | (234u << 8) | (234u << 16) | (192u << 24);
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Turns the radar round with the camera. IgRadarPlace multiplies both x and z by it, which is a
// half turn and not a mirror image. A direction of zero counts as positive.
float ViewSign(void)
{
    return theGame()->iCameraZDir < 0 ? -1.0f : 1.0f;
}

// Scales a position by the reach, clamps it and maps it around the radar's centre. With a sign of
// 1 and a clamp of 1, x = 32.5 and z = -65 give u = -0.5 and v = 1, so the dot goes to 30, 0. The
// position must be in metres already.
void IgRadarPlace(FeButton* psDot, const RwV3d& vMetres, float fClamp)
{
    if (psDot == NULL) {
        LogPrintf("where is my button??\n");
        return;
    }
    const int iPhase = BallGetPhase();
    // Until the ball is delivered the dots stay where they were last put.
    if (iPhase == BP_IDLE || iPhase == BP_RUNUP)
        return;
    const float fSign = ViewSign();
    const float u = ItemsClamp(-fSign * vMetres.x / kRadarReach, -fClamp, fClamp);
    const float v = ItemsClamp(-fSign * vMetres.z / kRadarReach, -fClamp, fClamp);
    SetButtonPlace(psDot, kRadarCentreX + kRadarCentreX * u, kRadarCentreY - kRadarCentreY * v);
}

// ---------------------------------------------------------------------------------------
// The running panel.
constexpr int kRunningStrikerDot = 2, kRunningOtherDot = 3;
constexpr int kRunIndicatorFirst = 5, kRunIndicators = 4;
// Graph colours: 0 red, 1 blue, 2 green, 3 yellow, 4 white.
constexpr int kWhiteIndex = 4;

// Player indices 1 and 2 map to colours 1 and 0, so the numbers are not simply shifted by one. No
// pad, or an index outside 1 to 4, gives white.
int PadColourIndex(const S_Pad* pPad)
{
    if (pPad == NULL)
        return kWhiteIndex;
    switch (pPad->iPlayerIndex) {
    case 1: return 1;
    case 2: return 0;
    case 3: return 2;
    case 4: return 3;
    default: return kWhiteIndex;
    }
}

// Places one runner's dot from the player's position along the pitch. The fraction w runs from 0
// at one wicket to 1 at the other and drives the height, the size and a small sideways drift
// together. Nothing is moved when the engine or either player's position is missing.
void IgRunningPanelPlace(FeWindow* psWindow, FeButton* psDot, int iSlot, int iColour)
{
    if (psWindow == NULL || !ItemsIsTextKind(psDot))
        return;
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return;
    const float fDir = theGame()->iZDir < 0 ? -1.0f : 1.0f;
    RwV3d vWicket = {0.0f, 0.0f, 0.0f};
    WicketGetBowlerEndPos(&vWicket);
    // Slot 1 is read whichever dot is being placed, because its side of the pitch decides the
    // lanes for both dots.
    const RwV3d* pvOther = engineGetPlayerPosition(psEngine, 1);
    const RwV3d* pvMe = engineGetPlayerPosition(psEngine, iSlot);
    if (pvOther == NULL || pvMe == NULL)
        return;
    const float fOtherX = -fDir * pvOther->x;
    float fLane = 36.0f, fSlope = 3.0f;
    // With fOtherX negative, slot 0 takes the lane starting at 19 and slot 1 the one at 36; with
    // it positive they change over. The slopes spread the lanes as w grows: the first goes from 19
    // to 10, the second from 36 to 39.
    if ((fOtherX < 0.0f && iSlot == 0) || (fOtherX > 0.0f && iSlot == 1)) {
        fLane = 19.0f;
        fSlope = -9.0f;
    }
    const float fWz = fabsf(vWicket.z);
    const float fPz = pvMe->z * -fDir;
    // For a wicket at z = 10 a player at fPz = -10 gives 0, at 0 gives 0.5 and at 10 gives 1. A
    // wicket position of zero would divide by zero, so the middle is used instead.
    const float w = fWz > 0.0f ? (fWz + fPz) / (2.0f * fWz) : 0.5f;
    // The scale runs from 0.7 to 1 as w does, so the dot's side goes from 11.2 to 16.
    const float k = 0.3f * w + 0.7f;
    const float fSize = 16.0f * k;
    float y = (psWindow->fHeight - 57.0f) * (1.0f - w) + 45.0f;
    // The upper limit allows for the dot's own size, which keeps its lower edge at or above 116.
    // At w = 0 the size is 11.2, so y stops at 104.8.
    if (y > 116.0f - fSize)
        y = 116.0f - fSize;
    if (y < 45.0f)
        y = 45.0f;
    // The size is written without a flag of its own; SetButtonPlace below marks the button dirty
    // for both the size and the place.
    psDot->sText.fWidth = fSize;
    psDot->sText.fHeight = fSize;
    SetButtonPlace(psDot, fLane + fSlope * w, y);
    IgGraphSetColour(psDot, iColour);
}

// ---------------------------------------------------------------------------------------
// The bowling gauge.
constexpr int kGaugeIndicator = 2;
constexpr int kGaugeBallOfOver = 3;
constexpr uint32_t kMatroxVendor = 0x102B;
constexpr float kHalfPi = 1.5707964f;

const char* GaugeTexture(int iType)
{
    if (iType == 0 || iType == 2)
        return "bowl3";
    if (iType == 1 || iType == 3)
        return "bowl2";
    return "bowl";
}

// Rebuilds the filled part of the bowling gauge as a four-cornered path, with e as the output of
// IgBowlingGaugeFill. At e = 0.5 the angle is 45 degrees, so sx is about 0.77 and sy about 0.15:
// the right edge stands near x0 + 100 and its lower corner near y0 + h + 19. At e = 1 sx is 1 and
// sy is 0.5, which puts that corner at x0 + 129 and y0 + h + 64.
void BuildGaugeFill(FeWindow* psFill, float e)
{
    float h = IsPractice() ? 14.0f : 28.0f;
    // GetGpuVendor is a weak symbol and its address is null when nothing defines it, so it has to
    // be tested before the call. The nets gauge never takes the extra unit.
    if (!IsPractice() && GetGpuVendor != NULL && (uint32_t)GetGpuVendor() == kMatroxVendor)
        h += 1.0f;
    const float a = e * kHalfPi;
    const float sx = sinf(a) * 0.77f + 0.23f;
    const float sy = 0.5f - cosf(a) * 0.5f;
    // The outline is in the gauge window's units, drawn over the window's place.
    const float x0 = psFill->fX, y0 = psFill->fY;
    // The path is created once and kept on the window, then emptied and refilled on each refresh.
    // Without the emptying, old outlines would pile up in it.
    Rt2dPath* pPath = psFill->pPath;
    if (pPath == NULL)
        pPath = psFill->pPath = Rt2dPathCreate();
    if (pPath == NULL)
        return;
    Rt2dPathLock(pPath);
    Rt2dPathEmpty(pPath);
    Rt2dPathMoveto(pPath, x0 + 29.44f, y0 + h);
    Rt2dPathLineto(pPath, x0 + 62.72f, y0 + h + 64.0f);
    Rt2dPathLineto(pPath, x0 + 129.0f * sx, y0 + 128.0f * sy + h);
    Rt2dPathLineto(pPath, x0 + 129.0f * sx, y0 + h - 0.1f);
    Rt2dPathClose(pPath);
    Rt2dPathUnlock(pPath);
    // The brush is kept on the window in the same way, and only its texture coordinates change.
    if (psFill->pOwnBrush == NULL)
        psFill->pOwnBrush = Rt2dBrushCreate();
    if (psFill->pOwnBrush != NULL) {
        // The texture's right edge follows the fill but does not go below 0.5, although sx starts
        // at 0.23. With the left edge fixed at 0.25 this keeps the mapped strip from shrinking to
        // nothing or turning over.
        const float u = ItemsClamp(sx, 0.5f, 1.0f);
        const RwV2d uv0 = {0.25f, 1.0f}, uv1 = {u, 1.0f}, uv2 = {u, 0.0f}, uv3 = {0.25f, 0.0f};
        Rt2dBrushSetUV(psFill->pOwnBrush, &uv0, &uv1, &uv2, &uv3);
    }
}

// ---------------------------------------------------------------------------------------
// The rotator.
constexpr int kRotatorFacts = 7;

void ItemsLower(char* psz)
{
    UtilStrLower(psz);
}

// Says whether fact k makes sense now. Fact 1, the lead or the runs needed, wants a later innings
// than the first and some runs scored. Fact 6, the required rate, wants the last innings of a
// limited-overs match. The others always fit, which is what lets the redraw loop in
// IgSyncScoreboardRotator end.
bool RotatorFits(int k)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const int iInnings = MatchCurrentInnings(m);
    if (k == 1) {
        const bool bRuns = IgSideSummary((int)m->m_asTeam[0].m_iTeamId).iRuns > 0 ||
                           IgSideSummary((int)m->m_asTeam[1].m_iTeamId).iRuns > 0;
        return bRuns && iInnings != 0;
    }
    if (k == 6)
        return IgIsLimitedOversMatch() && iInnings == m->m_ucInningsCount - 1;
    return true;
}

// Text for the rotator's two windows, a main text and a column for each. Must be zeroed before
// RotatorFact, which writes only the parts a fact uses. An empty szSecond means the second window
// is hidden. The four buffers have the same size, and RotatorFact relies on that when it passes
// one size for two of them.
struct S_RotatorLines {
    char szFirst[kItemsLineBytes];
    char szFirstColumn[kItemsLineBytes];
    char szSecond[kItemsLineBytes];
    char szSecondColumn[kItemsLineBytes];
};

// Writes fact k into r. The side totals cover the whole match, and innings are counted from 0, so
// the last one is m_ucInningsCount - 1. Facts 0 to 5 have their own cases and 6 falls to the
// default. RotatorFits should have accepted k first.
void RotatorFact(int k, S_RotatorLines& r)
{
    CRICKETMATCH* m = MatchGetRecord();
    const int iInnings = MatchCurrentInnings(m);
    const bool bLast = iInnings == m->m_ucInningsCount - 1;
    const int iHome = IgSideSummary((int)m->m_asTeam[0].m_iTeamId).iRuns;
    const int iAway = IgSideSummary((int)m->m_asTeam[1].m_iTeamId).iRuns;
    char szCode[kItemsLineBytes];
    switch (k) {
    case 0:
        if (TestMatch())
            IgTimeOfDayText(r.szFirst, sizeof(r.szFirst));
        else
            IgCurrentOversText(r.szFirst, sizeof(r.szFirst));
        break;
    case 1:
        // A chasing side needs one more than the difference: at 231 against 250 the text asks for
        // 20. Before the last innings the same totals read as a lead of 19.
        if (bLast) {
            IgTeamCodeLower(szCode, sizeof(szCode), (int)(m->m_iBattingTeam));
            IgFormatInto(r.szFirst, sizeof(r.szFirst), "IgSyncScoreboardRotator", "%s need %d", szCode,
                         abs(iHome - iAway) + 1);
            IgFormatInto(r.szSecond, sizeof(r.szSecond), "IgSyncScoreboardRotator", "runs to win");
        } else if (iHome == iAway) {
            IgFormatInto(r.szFirst, sizeof(r.szFirst), "IgSyncScoreboardRotator", "the scores");
            IgFormatInto(r.szSecond, sizeof(r.szSecond), "IgSyncScoreboardRotator", "are level");
        } else {
            IgTeamCodeLower(szCode, sizeof(szCode), (int)(iHome > iAway ? m->m_asTeam[0].m_iTeamId : m->m_asTeam[1].m_iTeamId));
            IgFormatInto(r.szFirst, sizeof(r.szFirst), "IgSyncScoreboardRotator", "%s lead", szCode);
            IgFormatInto(r.szSecond, sizeof(r.szSecond), "IgSyncScoreboardRotator", "by %d", abs(iHome - iAway));
        }
        break;
    case 2:
        if (IgIsLimitedOversMatch()) {
            IgCurrentRunRateText(r.szFirst, r.szSecond, sizeof(r.szFirst));
        } else if (iInnings < 2) {
            // In the first two innings there is no finished pair of innings to compare, so the
            // overs are shown instead.
            IgCurrentOversText(r.szFirst, sizeof(r.szFirst));
        } else {
            // The side that batted first goes on the first line with innings 0, and the other side
            // on the second line with innings 1, whichever of them is team 0 in the record.
            const uint32_t iFirst = m->m_iFirstBattingTeam;
            const uint32_t iOther =
                iFirst == m->m_asTeam[0].m_iTeamId ? m->m_asTeam[1].m_iTeamId : m->m_asTeam[0].m_iTeamId;
            IgTeamCodeLower(szCode, sizeof(szCode), (int)(iFirst));
            IgFormatInto(r.szFirst, sizeof(r.szFirst), "IgSyncScoreboardRotator", "%s %d", szCode,
                         MatchGetInningsRuns(m, 0));
            IgTeamCodeLower(szCode, sizeof(szCode), (int)(iOther));
            IgFormatInto(r.szSecond, sizeof(r.szSecond), "IgSyncScoreboardRotator", "%s %d", szCode,
                         MatchGetInningsRuns(m, 1));
            // In the fourth innings the third is complete and is added to the line of the side
            // that played it. After a follow-on that is the second side, so scores of 300, 150 and
            // 200 read 300 on the first line and 150/200 on the second.
            if (iInnings == 3) {
                char* pszLine = m->m_ucFollowOn ? r.szSecond : r.szFirst;
                const size_t uUsed = strlen(pszLine);
                // The size left is computed from szFirst for either line, which holds because
                // szSecond is just as long.
                IgFormatInto(pszLine + uUsed, sizeof(r.szFirst) - uUsed, "IgSyncScoreboardRotator", "/%d",
                             MatchGetInningsRuns(m, 2));
            }
            ItemsLower(r.szFirst);
            ItemsLower(r.szSecond);
        }
        break;
    case 3:
        IgBatsmanLineText(r.szFirst, r.szFirstColumn, sizeof(r.szFirst), MatchGetBatsman1(m));
        IgBatsmanLineText(r.szSecond, r.szSecondColumn, sizeof(r.szSecond), MatchGetBatsman2(m));
        break;
    case 4:
        IgCurrentOversText(r.szFirst, sizeof(r.szFirst));
        break;
    case 5:
        if (bLast) {
            const bool bHomeBats = MatchIsHomeTeamBatting(m) != 0;
            int iNeed = (int16_t)(bHomeBats ? iAway - iHome : iHome - iAway);
            // A batting side already ahead gives a negative difference, which is shown as 0.
            if (iNeed < 0)
                iNeed = 0;
            IgFormatInto(r.szFirst, sizeof(r.szFirst), "IgSyncScoreboardRotator", "runs req. %d", iNeed);
        } else {
            IgCurrentRunRateText(r.szFirst, r.szSecond, sizeof(r.szFirst));
        }
        break;
    default:
        IgFormatInto(r.szFirst, sizeof(r.szFirst), "IgSyncScoreboardRotator", "required");
        IgFormatInto(r.szSecond, sizeof(r.szSecond), "IgSyncScoreboardRotator", "rr: %.2f",
                     (double)IgRequiredRunRate());
        break;
    }
}

// Fills one rotator window from a main text and a column. Visibility and alignment are set every
// time because IgSyncBallSpeed uses the first window too, where it hides button 1 and changes the
// alignment of button 0.
void RotatorLine(FeWindow* psWindow, const char* pszText, const char* pszColumn, bool bColumns)
{
    FeButton* psLeft = IgFindButton(psWindow, 0);
    FeButton* psRight = IgFindButton(psWindow, 1);
    IgButtonSetText(psLeft, pszText);
    IgButtonSetText(psRight, pszColumn);
    IgButtonSetVisible(psLeft, 1);
    IgButtonSetVisible(psRight, 1);
    SetButtonAlign(psLeft, bColumns ? 0 : 1);
    SetButtonAlign(psRight, bColumns ? 2 : 1);
}

// ---------------------------------------------------------------------------------------
// The nets.
constexpr int kNetsIconWindow = 100;
constexpr int kNetsIconButton = 1;
constexpr int kTimingFirstSlider = 5, kTimingSecondSlider = 6;

// Base name of the icon for a nets bowler type. IgSyncPracticeBowlerIcon adds a 2 to it, so type 0
// ends up as lgspbwl2. Types 4 and 7 share an icon, as do 5 and 8.
const char* NetsBowlerIcon(int iType)
{
    switch (iType) {
    case 0: return "lgspbwl";
    case 1: return "fspnbwl";
    case 2: return "sllftbw";
    case 3: return "SLchnmn";
    case 4:
    case 7: return "swgbwlr";
    case 5:
    case 8: return "mftbwlr";
    default: return "fstbwlr";
    }
}

}  // namespace

// An unknown team, or one without a code, gives an empty string. With no buffer or no room nothing
// is written.
void IgTeamCodeLower(char* pszOut, size_t uSize, int iTeamId)
{
    if (pszOut == NULL || uSize == 0)
        return;
    const CRICKETTEAM* pTeam = TeamGetById(iTeamId);
    snprintf(pszOut, uSize, "%s", pTeam != NULL && pTeam->m_pszCode != NULL ? pTeam->m_pszCode : "");
    UtilStrLower(pszOut);
}

// ---------------------------------------------------------------------------------------
// The table, the switch and the tick.

S_InGameOverlayItem* IgGetOverlayItem(int iItem)
{
    // Any number outside the table gives NULL, so callers can pass an id unchecked but have to
    // test the result.
    return iItem >= 0 && iItem < kIgOverlayItems ? &g_asInGameOverlayItems[iItem] : NULL;
}

// Shows or hides the frame windows that go with an item; items without frames return early. The
// statistic panels share one set of three, so switching one panel off hides the frames for any
// other still on. Switch the old panel off before the new one on.
void IgItemDecorations(int iItem, int bShown)
{
    S_InGameOverlayItem* psItem = IgGetOverlayItem(iItem);
    if (psItem == NULL)
        return;
    const int* piFirst = NULL;
    int iCount = 0;
    if (iItem == kItemsItemNetsTiming) {
        piFirst = kaiNetsFrames;
        iCount = (int)(sizeof(kaiNetsFrames) / sizeof(kaiNetsFrames[0]));
    } else {
        for (int iPanel : kaiStatPanels)
            if (iPanel == iItem) {
                piFirst = kaiPanelFrames;
                iCount = (int)(sizeof(kaiPanelFrames) / sizeof(kaiPanelFrames[0]));
            }
    }
    if (iCount == 0)
        return;
    FeScreen* psScreen = ItemsScreenOf(psItem);
    for (int i = 0; i < iCount; ++i) {
        FeWindow* psWindow = IgFindWindow(psScreen, piFirst[i]);
        if (bShown)
            IgWindowShow(psWindow);
        else
            IgWindowHide(psWindow);
    }
}

// Every change of an item's state goes through here, apart from the table's starting values. A
// nonzero bOff hides the item. Showing it restarts its timer, refreshes it at once and, outside
// the nets, fills its panel. The state is recorded even when the screen or window cannot be found.
void IgOverlayItemSwitch(int iItem, int bOff)
{
    S_InGameOverlayItem* psItem = IgGetOverlayItem(iItem);
    if (psItem == NULL)
        return;
    psItem->iState = bOff ? 1 : 0;
    // An item barred by the profile is turned back to off, so asking for it runs the hiding path
    // below.
    if (!bOff && !ItemAllowed(iItem))
        psItem->iState = 1;
    const bool bHidden = psItem->iState != 0;
    FeScreen* psScreen = ItemsScreenOf(psItem);
    // The gauge's fill and the stamina bar sit in windows of their own, so hiding the gauge's
    // window alone would leave them on the screen.
    if (bHidden && (iItem == kItemsItemBowlingGauge || iItem == kItemsItemNetsGauge)) {
        IgWindowHide(IgFindWindow(psScreen, kGaugeFillWindow));
        IgWindowHide(IgFindWindow(psScreen, kStaminaWindow));
    }
    IgItemDecorations(iItem, bHidden ? 0 : 1);
    FeWindow* psWindow = IgFindWindow(psScreen, psItem->iWindow);
    if (psScreen == NULL || psWindow == NULL)
        return;
    psScreen->pCurrentWindow = psWindow;
    if (bHidden) {
        psWindow->iState = FEWS_HIDDEN;
        return;
    }
    psWindow->iState = FEWS_SHOWN;
    // The timer has to be cleared before the refresh routine runs. IgSyncPanelTimeout and
    // IgSyncTimeOfDay switch their item off when the timer has run out, so a stale value would
    // close a panel the moment it opened.
    psItem->fTimer = 0.0f;
    if (psItem->pfnSync != NULL)
        psItem->pfnSync(psItem);
    if (IsPractice())
        return;
    // The statistic panels are filled only here, when they are switched on. Their refresh routine
    // handles the time-out alone, so the figures stay fixed while a panel is up.
    switch (iItem) {
    case 4: IgFillBatsmanPanel(psWindow); break;
    case 5: IgFillBowlerPanel(psWindow); break;
    case 6: IgFillOverSummaryPanel(psWindow); break;
    case 12:
    case 13: IgFillDismissalPanel(psWindow); break;
    case 14: IgFillBowlerFiguresPanel(psWindow); break;
    case 15: IgFillChasePanel(psWindow); break;
    case 16: IgFillTrailPanel(psWindow); break;
    case 17: IgFillTargetPanel(psWindow); break;
    default: break;
    }
}

// Adds the frame time to every active item and runs its refresh once the period is passed. With a
// frame time of 0.04 and the radar's period of 0.3, the refresh comes on the eighth tick, at 0.32.
void IgOverlayItemsTick(float fFrameTime)
{
    for (S_InGameOverlayItem& r : g_asInGameOverlayItems) {
        // An option cleared while its item is on only stops the refreshes here; the window is
        // hidden when the item is next switched.
        if (r.pfnSync == NULL || r.iState != 0 || !ItemAllowed(r.iId))
            continue;
        r.fTimer += fFrameTime;
        // The timer keeps growing while another screen is current, so an item that is overdue
        // refreshes on the first tick after its own screen returns.
        if (r.fTimer > r.fPeriod && ItemsCurrentScreenId() == r.iScreen) {
            r.pfnSync(&r);
            // The reset comes after the routine because the time-out routines read the timer to
            // see that it has expired. What ran over the period is dropped, not carried on.
            r.fTimer = 0.0f;
        }
    }
}

// Fills the timers of items 4 to 21 up to their periods. Since the tick adds the frame time before
// its test, the next tick with the gameplay screen current refreshes those that are on, and the
// timed panels and the clock switch themselves off. The last call is made in the nets too.
void IgOverlayItemsForceSync(void)
{
    if (!IsPractice())
        for (int iItem = kForceSyncFirst; iItem <= kForceSyncLast; ++iItem)
            g_asInGameOverlayItems[iItem].fTimer = g_asInGameOverlayItems[iItem].fPeriod;
    IgHideGameTimeItem();
}

void IgConstantOverlaysOff(void)
{
    if (IsPractice())
        return;
    LogPrintf("TURNING CONSTANTS OFF\n");
    for (int iItem : kaiItemsConstantItems)
        IgOverlayItemSwitch(iItem, 1);
}

// Brings the constant items back after a panel or a scene. It does nothing in the nets or while
// the ball is finished. IgSyncPanelTimeout calls it each time a panel expires.
void IgConstantOverlaysOn(void)
{
    if (IsPractice())
        return;
    // The between-ball scenes play while the ball is finished; the delivery start, with the
    // ball already in the bowler's hand, is where the constants come back.
    if (BallGetPhase() == BP_FINISHED) {
        LogPrintf("I dont really want to turn constant overlays on during a cutscene!!\n");
        return;
    }
    // One busy panel is enough, since the forced refresh expires the timers of all of them
    // together. The panels go on the following tick, not in this call.
    for (int iItem : kaiItemsBusyPanels)
        if (g_asInGameOverlayItems[iItem].iState == 0) {
            IgOverlayItemsForceSync();
            break;
        }
    LogPrintf("TURNING CONSTANT OVERLAYS ON\n");
    for (int iItem : kaiItemsConstantItems)
        IgOverlayItemSwitch(iItem, 0);
}

// Closes the panels directly and not through IgSyncPanelTimeout, so this call does not bring the
// constant items back.
void IgStatPanelsOff(void)
{
    for (int iItem : kaiStatPanels)
        IgOverlayItemSwitch(iItem, 1);
}

// Runs at switch-on with a timer of 0, where it returns, and again from the tick when the period
// has passed, where it closes the panel. The switch-off must come before IgConstantOverlaysOn, or
// this panel would itself count as busy there.
void IgSyncPanelTimeout(S_InGameOverlayItem* psItem)
{
    if (psItem == NULL || psItem->fTimer < psItem->fPeriod)
        return;
    IgOverlayItemSwitch(psItem->iId, 1);
    psItem->fTimer = 0.0f;
    IgConstantOverlaysOn();
}

// Score of a single innings, worked out from match totals. In the first two innings the given
// side's summary is the answer. From the third on iTeamId is ignored and the side batting now is
// used, less its earlier innings: a total of 265 with 210 made before gives 55.
S_IgInningsScore IgInningsScore(int iTeamId)
{
    CRICKETMATCH* m = MatchGetRecord();
    const int iInnings = MatchCurrentInnings(m);
    if (iInnings < 2) {
        const S_IgSideSummary s = IgSideSummary(iTeamId);
        return S_IgInningsScore{(int16_t)s.iRuns, (int16_t)s.iWickets};
    }
    const uint32_t iBatting = MatchGetBattingTeam(m, iInnings);
    const uint32_t iBowling = MatchGetBowlingTeam(m, iInnings);
    // The batting side's earlier innings: the first or the second of the match.
    const int iEarlier = MatchGetBattingTeam(m, 0) == iBatting ? 0 : 1;
    const int iRuns = IgSideSummary((int)iBatting).iRuns - MatchGetInningsRuns(m, iEarlier);
    // Wickets are kept in the summary of the side that took them, so they come from the bowling
    // side, while the earlier count to subtract belongs to the batting side's own innings.
    const int iWickets = IgSideSummary((int)iBowling).iWickets - MatchGetInningsWickets(m, iEarlier);
    return S_IgInningsScore{(int16_t)iRuns, (int16_t)iWickets};
}

// Runs are asked for the batting side and wickets for the bowling side, which matters in the first
// two innings where IgInningsScore follows the team id. Seven down reads 231/7, and all out reads
// 231 alone. A count above ten is shown as 0.
void IgInningsScoreText(char* pszOut, size_t uSize)
{
    const CRICKETMATCH* m = MatchGetRecord();
    int iWickets = IgInningsScore((int)m->m_iBowlingTeam).sWickets;
    if (iWickets > kItemsAllOut)
        iWickets = 0;
    const int iRuns = IgInningsScore((int)m->m_iBattingTeam).sRuns;
    if (iWickets == kItemsAllOut)
        IgFormatInto(pszOut, uSize, "IgInningsScoreText", "%d", iRuns);
    else
        IgFormatInto(pszOut, uSize, "IgInningsScoreText", "%d/%d", iRuns, iWickets);
}

// Maps the gauge value to the fill in two straight parts that meet at 0.9, which gives 0.8. Below
// it 0.45 gives 0.4; above it the fill moves twice as fast as the value, so 0.95 gives 0.9 and 1
// gives 1.
float IgBowlingGaugeFill(float fValue)
{
    return fValue < 0.9f ? fValue * 0.8888889f : (fValue - 0.9f) * 2.0f + 0.8f;
}

// Writes a batsman's shortened name and, apart from it, the runs. Both outputs are emptied first,
// so a missing batsman leaves blank text. The name is taken from after its first dot, or whole
// when it has none: A. Longsurname on strike gives longsurna with a star, after a leading space.
void IgBatsmanLineText(char* pszLine, char* pszColumn, size_t uSize, const CRICKETPLAYER* pBatsman)
{
    if (pszLine == NULL || pszColumn == NULL || uSize == 0)
        return;
    pszLine[0] = pszColumn[0] = '\0';
    if (pBatsman == NULL)
        return;
    char szName[kPlayerNameSize + 1];
    snprintf(szName, sizeof(szName), "%s", pBatsman->m_szName);
    const char* pszRest = szName;
    const char* pszDot = strchr(szName, '.');
    if (pszDot != NULL)
        pszRest = pszDot + 1;
    // An initial's dot is often followed by a space: the name starts after it.
    while (*pszRest == ' ')
        ++pszRest;
    constexpr size_t kLineNameLength = 9;
    // Zeroed one byte longer than the name can fill, so the copy below always ends in a
    // terminator.
    char szShort[kLineNameLength + 1] = {};
    for (size_t i = 0; i < kLineNameLength && pszRest[i] != '\0'; ++i)
        szShort[i] = pszRest[i];
    ItemsLower(szShort);
    // The striker is found by comparing pointers, so the caller must pass the record's own player
    // and not a copy.
    const bool bStriker = pBatsman == MatchGetBatsman1(MatchGetRecord());
    IgFormatInto(pszLine, uSize, "IgBatsmanLineText", " %s%s", szShort, bStriker ? "*" : "");
    IgFormatInto(pszColumn, uSize, "IgBatsmanLineText", "%d ", (int)PlayerFieldGet(pBatsman, matchfield::kRuns));
}

// ---------------------------------------------------------------------------------------
// The refresh routines.

void OverlayItemSynScore_(S_InGameOverlayItem* psItem)
{
    FeScreen* psScreen = LoggedItemScreen(psItem, "OverlayItemSynScore_", "OverlayItemSynScore_");
    if (psScreen == NULL)
        return;
    FeWindow* psWindow = IgFindWindow(psScreen, psItem->iWindow);
    if (psWindow == NULL)
        return;
    // Button 1 takes the batting side's code and button 0 its score.
    char szText[kIgTextBytes];
    IgTeamCodeLower(szText, sizeof(szText), (int)MatchGetRecord()->m_iBattingTeam);
    IgWindowSetButtonText(psWindow, 1, szText);
    IgInningsScoreText(szText, sizeof(szText));
    IgWindowSetButtonText(psWindow, 0, szText);
}

// Refreshes the bowling gauge for both item 1 and the nets' item 24; the item's own screen and
// window tell them apart. It sets the background for the bowler's type, the ball-of-the-over pip,
// the fill and the indicator.
void OverlayItemSyncBowlingGuage_(S_InGameOverlayItem* psItem)
{
    FeScreen* psScreen = LoggedItemScreen(psItem, "OverlayItemSyncBowlingGuage_", "OverlayItemSyncBowlingGuage_");
    if (psScreen == NULL)
        return;
    FeWindow* psWindow = IgFindWindow(psScreen, psItem->iWindow);
    if (psWindow == NULL)
        return;
    FeButton* psIndicator = IgFindButton(psWindow, kGaugeIndicator);
    const CRICKETPLAYER* pBowler = CurrentBowler();
    if (pBowler != NULL)
        SetWindowTextureIfChanged(psWindow, GaugeTexture((int)PlayerFieldGet(pBowler, playerfield::kBowlerType)));
    const CRICKETPLAYER* pBowling = theGame()->sBowler.pPlayer;
    if (!IsPractice() && pBowling != NULL) {
        FeButton* psPip = IgFindButton(psWindow, kGaugeBallOfOver);
        const int iBall = BallsOfOver(pBowling);
        char szName[kIgTextBytes];
        // There is no picture for ball 0, so the name of ball 1 is used and the pip is made fully
        // transparent just below. After 27 balls the name is bowlTNO3.
        snprintf(szName, sizeof(szName), "bowlTNO%d", iBall == 0 ? 1 : iBall);
        SetButtonTextureIfChanged(psPip, szName);
        SetButtonAlpha(psPip, iBall == 0 ? 0 : 255);
    }
    FeWindow* psFill = IgFindWindow(psScreen, kGaugeFillWindow);
    SetWindowTextureIfChanged(psFill, "bowlfill");
    if (psFill == NULL || psIndicator == NULL)
        return;
    const float e = IgBowlingGaugeFill(BowlingGetGaugeValue());
    // An exact test works because IgBowlingGaugeFill returns exactly 0 for 0. The fill is then
    // hidden, since at e = 0 its path would still have some area.
    if (e == 0.0f) {
        psFill->iState = FEWS_HIDDEN;
    } else {
        psFill->iState = FEWS_OWN_BRUSHES;
        BuildGaugeFill(psFill, e);
    }
    float fLow = 0.0f, fHigh = 0.0f;
    BowlingGetGaugeRange(&fLow, &fHigh);
    // The low end of the range moves the indicator right and the high end moves it up: 0.5 and
    // 0.25 give 76 and 60.5.
    SetButtonPlace(psIndicator, 59.0f + 34.0f * fLow, 69.0f - 34.0f * fHigh);
}

void OverlayItemSyncFieldingGuage_(S_InGameOverlayItem* psItem)
{
    FeScreen* psScreen = LoggedItemScreen(psItem, "OverlayItemSyncFieldingGuage_", "OverlayItemSyncFieldinGuage_");
    if (psScreen == NULL)
        return;
    S_IgOverlay* psOverlay = IgGetOverlay();
    // Kept in the shared overlay state and read back for every fielder's dot below.
    psOverlay->uRadarDotColour = IgIsLimitedOversMatch() ? kRadarGrey : kRadarOrange;
    SetWindowTextureIfChanged(IgFindWindow(psScreen, kRadarWindow),
                              IgFieldingRestrictionsInForce() ? "fldrdr2" : "fldrdr");
    FeWindow* psWindow = IgFindWindow(psScreen, psItem->iWindow);
    if (psWindow == NULL)
        return;
    IgButtonSetVisible(IgFindButton(psWindow, kRadarHiddenDot), 0);
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return;
    for (int iSlot = kRadarFirstSlot; iSlot <= kRadarLastSlot; ++iSlot) {
        FeButton* psDot = IgFindButton(psWindow, iSlot + 1);
        IgButtonSetVisible(psDot, 1);
        IgGraphSetColourWord(psDot, psOverlay->uRadarDotColour);
        const RwV3d* pvScene = engineGetPlayerPosition(psEngine, iSlot);
        // A fielder without a position keeps its dot visible at the last place.
        if (pvScene == NULL)
            continue;
        const RwV3d vMetres = {pvScene->x * kSceneToMetres, pvScene->y * kSceneToMetres, pvScene->z * kSceneToMetres};
        IgRadarPlace(psDot, vMetres, 1.0f);
    }
    FeButton* psBall = IgFindButton(psWindow, kRadarBallDot);
    // With a positive holder the ball's dot is hidden and the routine ends without placing it.
    if (BallGetHolder() > 0) {
        IgButtonSetVisible(psBall, 0);
        return;
    }
    IgButtonSetVisible(psBall, 1);
    IgGraphSetColourWord(psBall, kOpaqueWhite);
    // The ball's position goes in without the scaling that the fielders' positions get. The clamp
    // of 1.2 lets its dot pass the radar's edge, as far as 132 across, where the fielders stop at
    // 120.
    IgRadarPlace(psBall, psEngine->Ball.vPos, 1.2f);
}

void IgSyncRunningPanel(S_InGameOverlayItem* psItem)
{
    FeWindow* psWindow = ItemWindow(psItem);
    if (psWindow == NULL)
        return;
    const S_Game* psGame = theGame();
    const S_Pad* pFirst = psGame->apControllerPads[0];
    const S_Pad* pSecond = psGame->apControllerPads[1];
    IgRunningPanelPlace(psWindow, IgFindButton(psWindow, kRunningStrikerDot), 0, PadColourIndex(pFirst));
    // When one pad controls both runners the second dot turns white, so the two can still be told
    // apart.
    IgRunningPanelPlace(psWindow, IgFindButton(psWindow, kRunningOtherDot), 1,
                        pFirst == pSecond ? kWhiteIndex : PadColourIndex(pSecond));
    // All indicators are hidden first, so a lower count or a cleared option leaves none from the
    // last refresh.
    for (int i = 0; i < kRunIndicators; ++i)
        IgButtonSetVisible(IgFindButton(psWindow, kRunIndicatorFirst + i), 0);
    if (!ProfileHas(kItemsOptionRunIndicators))
        return;
    const int r = RbwRunsStillPossible();
    // Indicators are shown for 0 up to the runs still possible, with at most four in all. A result
    // of 2 shows three, 3 or more shows four, and a negative one shows none.
    for (int i = 0; i <= (r < 3 ? r : 3); ++i)
        IgButtonSetVisible(IgFindButton(psWindow, kRunIndicatorFirst + i), 1);
}

// The clock's text is written once, when the item is switched on with its timer at 0. The tick
// calls back only after the period, and that call switches the item off. Outside a Test match it
// closes at once.
void IgSyncTimeOfDay(S_InGameOverlayItem* psItem)
{
    if (psItem == NULL)
        return;
    if (psItem->fTimer > psItem->fPeriod || !TestMatch()) {
        IgOverlayItemSwitch(psItem->iId, 1);
        return;
    }
    FeWindow* psWindow = IgFindWindow(ItemsScreenOf(psItem), psItem->iWindow);
    char szText[kIgTextBytes];
    IgTimeOfDayText(szText, sizeof(szText));
    IgWindowSetButtonText(psWindow, 0, szText);
}

// Writes the speed into the rotator's first window and hides the second. Kilometres are rounded to
// the nearest, so 135.6 shows 136; miles are cut, so 84.9 shows 84.
void IgSyncBallSpeed(S_InGameOverlayItem* psItem)
{
    if (psItem == NULL)
        return;
    FeScreen* psScreen = ItemsScreenOf(psItem);
    FeWindow* psWindow = IgFindWindow(psScreen, kRotatorFirstWindow);
    if (psWindow == NULL)
        return;
    const S_Bowler& rBowler = theGame()->sBowler;
    char szText[kIgTextBytes];
    if (ProfileHas(kItemsOptionKilometres))
        IgFormatInto(szText, sizeof(szText), "IgSyncBallSpeed", "%d %s", (int)(rBowler.fSpeedKph + 0.5f), "kmh");
    else
        IgFormatInto(szText, sizeof(szText), "IgSyncBallSpeed", "%d %s", (int)rBowler.fSpeedMph, "mph");
    FeButton* psSpeed = IgFindButton(psWindow, 0);
    IgButtonSetText(psSpeed, szText);
    IgButtonSetVisible(psSpeed, 1);
    SetButtonAlign(psSpeed, 1);
    IgButtonSetVisible(IgFindButton(psWindow, 1), 0);
    IgWindowHide(IgFindWindow(psScreen, kRotatorSecondWindow));
}

void IgSyncBowlerStamina(S_InGameOverlayItem* psItem)
{
    if (psItem == NULL)
        return;
    const CRICKETPLAYER* pBowler = CurrentBowler();
    if (pBowler == NULL)
        return;
    FeButton* psSlider = IgFindButton(IgFindWindow(ItemsScreenOf(psItem), psItem->iWindow), 0);
    int iStamina = (int)PlayerFieldGet(pBowler, playerfield::kStamina);
    // The bar does not drop below 20, so a stamina of 5 is drawn as 20.
    if (iStamina < 20)
        iStamina = 20;
    SetBar(psSlider, iStamina);
}

void IgSyncConfidence(S_InGameOverlayItem* psItem)
{
    FeWindow* psWindow = ItemWindow(psItem);
    if (psWindow == NULL)
        return;
    // Set before the striker is looked up, so the window is shown even when there is none and the
    // bar keeps its last value.
    psWindow->iState = FEWS_SHOWN;
    const CRICKETPLAYER* pStriker = Striker();
    if (pStriker == NULL)
        return;
    FeButton* psSlider = IgFindButton(psWindow, 0);
    SetBar(psSlider, BatsmanGetConfidence(pStriker));
}

// Moves the sprite's window 3 units left at each refresh, so its speed depends on the number of
// refreshes and not on the time passed. From 640 it takes 214 steps to reach -2, and the refresh
// after that ends the crossing.
void IgSyncCrossingSprite(S_InGameOverlayItem* psItem)
{
    FeWindow* psWindow = ItemWindow(psItem);
    if (psWindow == NULL)
        return;
    psWindow->iState = FEWS_SHOWN;
    if (psWindow->fX > 0.0f) {
        FeButton* psSprite = IgFindButton(psWindow, 0);
        if (ItemsIsTextKind(psSprite) && psSprite->sText.pfnTick == NULL)
            psSprite->sText.pfnTick = IgSpriteFrameTick;
        psWindow->fX -= 3.0f;
        IgButtonSetVisible(psSprite, 1);
        return;
    }
    // Put back to the right before switching off, so the next crossing starts from there. The
    // switch does not call this routine again, as a hidden item is not refreshed.
    psWindow->fX = 640.0f;
    IgOverlayItemSwitch(kItemSprite, 1);
}

// The icon is found through fixed screen, window and button numbers, and the item is only tested
// for NULL.
void IgSyncPracticeBowlerIcon(S_InGameOverlayItem* psItem)
{
    if (psItem == NULL)
        return;
    FeButton* psIcon = IgFindScreenButton(FeFindScreen(FeGetRoot()->mpScreenList, kNets), kNetsIconWindow,
                                          kNetsIconButton);
    if (psIcon == NULL)
        return;
    char szName[kIgTextBytes];
    snprintf(szName, sizeof(szName), "%s2", NetsBowlerIcon(PracticeGetBowlerType()));
    // The texture is asked for under its full name before the button is given that name.
    TextureStreamGetTexture(szName);
    SetButtonTextureIfChanged(psIcon, szName);
}

void IgSyncTimingGauge(S_InGameOverlayItem* psItem)
{
    if (psItem == NULL)
        return;
    FeWindow* psWindow = IgFindWindow(ItemsScreenOf(psItem), psItem->iWindow);
    FeButton* psFirst = IgFindButton(psWindow, kTimingFirstSlider);
    FeButton* psSecond = IgFindButton(psWindow, kTimingSecondSlider);
    if (psFirst == NULL || psSecond == NULL || psFirst->eType != FEBT_SLIDER || psSecond->eType != FEBT_SLIDER)
        return;
    const float t = BatsmanGetTimingGauge(&theGame()->asBatsmen[0]);
    const int iFirstMax = psFirst->sSlider.sMax, iSecondMax = psSecond->sSlider.sMax;
    if (t == 0.0f) {
        IgButtonSetGauge(psFirst, 0);
        IgButtonSetGauge(psSecond, 0);
    } else if (t < 126.0f / 253.0f) {
        IgButtonSetGauge(psFirst, (int)(t * 253.0f / 126.0f * (float)iFirstMax));
        IgButtonSetGauge(psSecond, 0);
    } else {
        IgButtonSetGauge(psFirst, iFirstMax);
        IgButtonSetGauge(psSecond, (int)((t * 253.0f - 126.0f) * (float)iSecondMax / 127.0f));
    }
    MarkDirty(psFirst);
    MarkDirty(psSecond);
}

// Picks a random fact and writes it over the rotator's two windows. Facts that do not fit the
// state of the match are drawn again. The same fact can come up twice running, since the last one
// is not remembered.
void IgSyncScoreboardRotator(S_InGameOverlayItem* psItem)
{
    if (psItem == NULL)
        return;
    FeScreen* psScreen = ItemsScreenOf(psItem);
    FeWindow* psFirst = IgFindWindow(psScreen, kRotatorFirstWindow);
    FeWindow* psSecond = IgFindWindow(psScreen, kRotatorSecondWindow);
    int k = (int)(RpRandomMT() % kRotatorFacts);
    while (!RotatorFits(k))
        k = (int)(RpRandomMT() % kRotatorFacts);
    // Has to start zeroed, because the facts leave unused texts alone and the empty second line is
    // tested below.
    S_RotatorLines sLines = {};
    RotatorFact(k, sLines);
    // Only fact 3, the two batsmen, has a separate runs column.
    const bool bColumns = k == 3;
    RotatorLine(psFirst, sLines.szFirst, sLines.szFirstColumn, bColumns);
    RotatorLine(psSecond, sLines.szSecond, sLines.szSecondColumn, bColumns);
    if (sLines.szSecond[0] == '\0')
        IgWindowHide(psSecond);
    else
        IgWindowShow(psSecond);
}
