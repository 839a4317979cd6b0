// The overlay's debug screen (255): toggles for fielding, manual fielding and the display
// switches, the shot editor that forces the batsman's next stroke, and the loaders of the
// shot files and the commentary rules. Most display toggles only cycle their text.
#include <cstdlib>
#include <cstring>

#include "lib/batsman/batsman.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"
#include "lib/sound/sound.h"
#include "lib/system/log/log.h"
#include "platform/os/os.h"

namespace {

constexpr int kDebugDebugScreen = 255;
constexpr int kShotEditorWindow = 1;
constexpr int kShotListToggle = 3;
// A reward choice reads "reward:<n>" or "reward:default": the value starts at this offset.
constexpr size_t kRewardValueOffset = 7;

// The focused toggle of the current screen, or NULL when the screen has no current window
// or nothing has the focus (the debug toggles then refuse).
FeButton* FocusedDebugControl(void)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL || psScreen->pCurrentWindow == NULL)
        return NULL;
    return psScreen->pFocusedButton;
}

// Cycles the focused toggle on (R1) or back (L1); 3 when there is none.
int CycleFocused(bool bNext, FeButton** ppsFocused = NULL)
{
    FeButton* psFocused = FocusedDebugControl();
    if (psFocused == NULL)
        return FE_REFUSED;
    if (bNext)
        FeButtonOnR1(psFocused);
    else
        FeButtonOnL1(psFocused);
    if (ppsFocused != NULL)
        *ppsFocused = psFocused;
    return FE_HANDLED;
}

int FieldingSwitch(bool bNext)
{
    FeButton* psFocused = NULL;
    if (CycleFocused(bNext, &psFocused) != FE_HANDLED)
        return FE_REFUSED;
    const char* pszText = FeButtonGetText(psFocused);
    if (pszText == NULL)
        return FE_HANDLED;
    if (strcmp(pszText, "fielding on") == 0) {
        FieldingSetEnabled(1);
        LogPrintf("FIELDERS ARE NOW ON\n");
    } else if (strcmp(pszText, "fielding off") == 0) {
        FieldingSetEnabled(0);
        LogPrintf("FIELDERS ARE NOW OFF\n");
    }
    return FE_HANDLED;
}

// The shot editor's toggles step the control itself; the new text, or "" for none.
const char* Step(void* pTarget, bool bNext)
{
    FeButton* psToggle = (FeButton*)pTarget;
    if (bNext)
        FeToggleButtonNext(psToggle);
    else
        FeToggleButtonPrev(psToggle);
    const char* pszText = FeButtonGetText(psToggle);
    return pszText != NULL ? pszText : "";
}

int ShotStyleFromText(const char* pszText)
{
    if (PlatStrCaseCmp(pszText, "style: default") == 0)
        BatsmanDebugStyleDefault();
    else if (PlatStrCaseCmp(pszText, "style: defensive") == 0)
        BatsmanDebugStyleDefensive();
    else if (PlatStrCaseCmp(pszText, "style: moderate") == 0)
        BatsmanDebugStyleModerate();
    else if (PlatStrCaseCmp(pszText, "style: aggresive") == 0)
        BatsmanDebugStyleAggressive();
    return FE_HANDLED;
}

int ShotRewardFromText(const char* pszText)
{
    // A choice too short to hold a value sets nothing.
    if (strlen(pszText) <= kRewardValueOffset)
        return FE_HANDLED;
    const char* pszValue = pszText + kRewardValueOffset;
    BatsmanDebugSetReward(pszValue[0] == 'd' ? -1 : (int32_t)atoi(pszValue));
    return FE_HANDLED;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Debug toggles

int OnIgeDebugFieldingSwitchOne(void* pTarget)
{
    (void)pTarget;
    return FieldingSwitch(true);
}

int OnIgeDebugFieldingSwitchTwo(void* pTarget)
{
    (void)pTarget;
    return FieldingSwitch(false);
}

// Bound under both manual-fielding names.
int OnIgeDebugManualFieldOne(void* pTarget)
{
    (void)pTarget;
    if (CycleFocused(false) != FE_HANDLED)
        return FE_REFUSED;
    FieldingToggleManual();
    return FE_HANDLED;
}

// The graphics, bowler-type and bat-power toggles share these two.
int OnIgeDebugGraphicsOne(void* pTarget)
{
    (void)pTarget;
    return CycleFocused(true);
}

int OnIgeDebugGraphicsTwo(void* pTarget)
{
    (void)pTarget;
    return CycleFocused(false);
}

// The ball-trace and second camera-view toggles share these two.
int OnIgeDebugBallTraceOne(void* pTarget)
{
    (void)pTarget;
    return CycleFocused(true);
}

int OnIgeDebugBallTraceTwo(void* pTarget)
{
    (void)pTarget;
    return CycleFocused(false);
}

int OnIgeDebugRadarOne(void* pTarget)
{
    (void)pTarget;
    return CycleFocused(true);
}

int OnIgeDebugRadarTwo(void* pTarget)
{
    (void)pTarget;
    return CycleFocused(false);
}

int OnIgeDebugBatmanStrokes(void* pTarget)
{
    (void)pTarget;
    return FocusedDebugControl() != NULL ? FE_HANDLED : FE_REFUSED;
}

int OnIgeCorvanDebug(void* pTarget)
{
    (void)pTarget;
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The shot editor

int ShotEditToggleR1(void* pTarget)
{
    Step(pTarget, true);
    return FE_HANDLED;
}

int ShotEditToggleL1(void* pTarget)
{
    Step(pTarget, false);
    return FE_HANDLED;
}

int LoadSAFS(void* pTarget)
{
    (void)pTarget;
    BatsmanLoadSafFiles();
    return FE_HANDLED;
}

int FillPWDebug(void* pTarget)
{
    (void)pTarget;
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kDebugDebugScreen);
    if (psScreen == NULL)
        psScreen = FeGetRoot()->mpCurrentScreen;
    char szList[kIgShotListBytes];
    memset(szList, 0, sizeof(szList));
    LogPrintf("filling a HUGE buffer.. okay.. 1024 bytes..\n");
    // The list stops at the buffer's end: the shots past it are not offered.
    BatsmanDebugShotList(szList, sizeof(szList));
    szList[sizeof(szList) - 1] = '\0';
    LogPrintf("filled the buffer.  now copying it into the toggle\n");
    // The list replaces the toggle's choices: the page fills it each time it opens.
    FeButton* psToggle = IgFindScreenButton(psScreen, kShotEditorWindow, kShotListToggle);
    FeToggleButtonClearChoices(psToggle);
    FeToggleButtonSetChoices(psToggle, szList);
    LogPrintf("filled toggle succesfully\n");
    return FE_HANDLED;
}

int PWDebugToggleR1(void* pTarget)
{
    BatsmanDebugSetShot(Step(pTarget, true));
    return FE_HANDLED;
}

int PWDebugToggleL1(void* pTarget)
{
    BatsmanDebugSetShot(Step(pTarget, false));
    return FE_HANDLED;
}

// The style toggle's shoulder buttons are the other way round from the other toggles:
// L1 steps on, R1 steps back.
int ShotStyleToggleL1(void* pTarget)
{
    return ShotStyleFromText(Step(pTarget, true));
}

int ShotStyleToggleR1(void* pTarget)
{
    return ShotStyleFromText(Step(pTarget, false));
}

int ShotZonesToggle(void* pTarget)
{
    const char* pszText = Step(pTarget, true);
    if (strcmp(pszText, "default hit") == 0)
        BatsmanDebugHitDefault();
    else if (strcmp(pszText, "normal hit") == 0)
        BatsmanDebugHitNormal();
    else
        BatsmanDebugHitOther();
    return FE_HANDLED;
}

int ShotTimingToggleL1(void* pTarget)
{
    BatsmanDebugSetTiming(Step(pTarget, false));
    return FE_HANDLED;
}

int ShotTimingToggleR1(void* pTarget)
{
    BatsmanDebugSetTiming(Step(pTarget, true));
    return FE_HANDLED;
}

int ShotEditRewardR1(void* pTarget)
{
    return ShotRewardFromText(Step(pTarget, true));
}

int ShotEditRewardL1(void* pTarget)
{
    return ShotRewardFromText(Step(pTarget, false));
}

// ---------------------------------------------------------------------------------------
// Loader

// The only place the commentary rules are read.
int DebugRefreshCommentary(void* pTarget)
{
    (void)pTarget;
    GameAudioLoadCommentaryRules();
    return FE_HANDLED;
}
