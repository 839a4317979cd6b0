// The overlay's life over one match: its start and end, the in-game menus it loads, the
// current in-game screen, the per-frame update and the routing of the controllers.
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"

#include <cstdio>

#include "engine/plugin/random/random.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr char kszLifecycleOverlayTextures[] = PACK_DATA_ROOT "\\Overlays\\Textures\\";
constexpr char kszOverlayLayouts[] = PACK_DATA_ROOT "\\Overlays\\rfe\\";
constexpr int kLayoutPathBytes = 256;

// The in-game layout files of a match, in the order they load, and of the nets.
constexpr const char* kapszMatchMenus[] = {
    "pausemenu",   "gameplay",  "endofover2",  "endofinnings", "endofgame",   "s_scorecard2", "stats",
    "matchconds2", "batswap",   "spidergraph", "settings",     "worm",        "heartbeat",    "partnership",
    "manhattan",   "autoplay",  "field_edit",  "replay_pc",    "savegame_pc", "wagonwheel",   "bowlswap",
    "startmatch",  "cointoss",  "camera",      "lineup",       "teamlineup",  "batstats",     "bowlstats",
    "endofday"};
constexpr const char* kapszPracticeMenus[] = {"practicex", "practicegame"};

// The in-game menu modes of the front-end root.
constexpr int kMenuModeMatch = 1;
constexpr int kLifecycleMenuModePractice = 2;

// Screens the code addresses.
constexpr int kLifecyclePauseScreen = 0;
constexpr int kLifecycleGameplayScreen = 1;
constexpr int kLifecycleEndOfOverScreen = 3;
constexpr int kLifecycleEndOfInningsScreen = 4;
constexpr int kLifecycleEndOfGameScreen = 5;
constexpr int kBattingCardScreen = 6;
constexpr int kLifecycleSpiderScreen = 14;
constexpr int kLifecycleReplayScreen = 18;
constexpr int kWagonWheelScreen = 19;
constexpr int kLifecycleFieldEditorScreen = 22;
constexpr int kLifecycleBowlerSelectScreen = 25;
constexpr int kLifecycleCoinTossScreen = 32;
constexpr int kLifecycleLineupScreen = 35;
constexpr int kBatsmenCardScreen = 36;
constexpr int kBowlingCardScreen = 37;
constexpr int kLifecycleEndOfDayScreen = 40;
constexpr int kLifecyclePracticeMenuScreen = 252;

// The overlay items switched at the start: all of a match's, or the nets' three, off; then
// the match's constant panels on.
constexpr int kMatchItemsFirst = 0, kMatchItemsLast = 21;
constexpr int kPracticeItemsFirst = 22, kPracticeItemsLast = 24;
constexpr int kaiLifecycleConstantItems[] = {0, 1, 11, 2, 20};

// The gameplay screen's clock: its hands are buttons 0 and 1 of window 1.
constexpr int kClockWindow = 1;
constexpr int kMinuteHand = 0;
constexpr int kHourHand = 1;

// The audio events of the menus' presses.
constexpr int kAudioMenuAccept = 22;
constexpr int kAudioMenuBack = 24;
constexpr int kAudioMenuShoulder = 25;
constexpr int kAudioMenuMove = 27;

bool Practice(void)
{
    return MatchSetupIsPractice() != 0;
}

FeScreen* LifecycleCurrentScreen(void)
{
    return FeGetRoot()->mpCurrentScreen;
}

int LifecycleCurrentScreenId(void)
{
    const FeScreen* psScreen = LifecycleCurrentScreen();
    return psScreen != NULL ? psScreen->usId : -1;
}

// A message to whatever screen is current when it is sent (a handler may change it).
void Send(int iMsg)
{
    FeScreenSendMsg(LifecycleCurrentScreen(), iMsg);
}

void SendWithAudio(int iAudio, int iMsg)
{
    GameAudioEvent(iAudio);
    Send(iMsg);
}

void SetTick(FeButton* psControl, FeButtonTickFn pfnTick)
{
    if (psControl == NULL)
        return;
    switch (psControl->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON: psControl->sText.pfnTick = pfnTick; break;
    case FEBT_ANIMBUTTON: psControl->sAnim.pfnTick = pfnTick; break;
    default: break;
    }
}

// The screens that close the input gate when they are shown: a button still held from the
// screen before must not act on them.
bool ClosesInputGate(int iId)
{
    return iId == kLifecyclePauseScreen || iId == kLifecycleEndOfOverScreen || iId == kLifecycleEndOfInningsScreen ||
           iId == kLifecycleEndOfGameScreen || iId == kLifecycleEndOfDayScreen || iId == kLifecyclePracticeMenuScreen;
}

// A limited-overs knock-out that ends level needs a winner: it is drawn now, unless one is
// stored already.
void DrawKnockOutWinner(void)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    if (pMatch->m_sOversLimit == -1 || !IgIsKnockOutCompetition(FeGetRoot()->msTournament) ||
        pMatch->m_iWinner != (uint32_t)kTeamNone)
        return;
    pMatch->m_iWinner = RpRandomMT() % 100 > 49 ? pMatch->m_asTeam[1].m_iTeamId : pMatch->m_asTeam[0].m_iTeamId;
}

// Whether the pad may drive the current screen: the bowler list only for the fielding
// side, the coin toss only for its winner, the line-up only for the side it shows.
bool ScreenTakesPad(int iScreen, const S_Pad* pPad)
{
    switch (iScreen) {
    case kLifecycleBowlerSelectScreen: {
        const S_Game* psGame = theGame();
        return pPad == psGame->apControllerPads[CONTROLLER_BOWLER] ||
               pPad == psGame->apControllerPads[CONTROLLER_FIELDER];
    }
    case kLifecycleCoinTossScreen: return IgIsTossWinnerPad(pPad) != 0;
    case kLifecycleLineupScreen: return IgIsLineupSidePad(pPad) != 0;
    default: return true;
    }
}

// One pad's presses of this frame as messages to the current screen.
void RoutePresses(const S_Pad* pPad)
{
    S_IgOverlay* psOverlay = IgGetOverlay();
    if (!psOverlay->bInputEnabled)
        return;
    const bool bEnter = PadKeyboardEnterPressed() != 0;
    const bool bEscape = PadKeyboardEscapePressed() != 0;
    // Once players hold pads, another pad only closes or accepts from the keyboard.
    if (PadAnyAssigned() && !pPad->bAssigned && !bEnter && !bEscape)
        return;
    const int iScreen = LifecycleCurrentScreenId();
    if (PadWasPressed(pPad, PAD_X)) {
        SendWithAudio(kAudioMenuAccept, MsgXPress);
    } else if (bEnter && iScreen != kLifecycleReplayScreen) {
        SendWithAudio(kAudioMenuAccept, MsgXPress);
        return;
    }
    if (bEscape) {
        SendWithAudio(kAudioMenuBack, MsgTrianglePress);
        return;
    }
    if (PadWasPressed(pPad, PAD_CIRCLE))
        Send(MsgCirclePress);
    if (PadWasPressed(pPad, PAD_SQUARE))
        Send(MsgSquarePress);
    if (iScreen == kLifecycleLineupScreen && PadWasPressed(pPad, PAD_L1)) {
        FeScreen* psScreen = LifecycleCurrentScreen();
        IgLineupSetCaptainFromButton(psScreen != NULL ? psScreen->pFocusedButton : NULL);
    }
    // Left and right also step the shoulder controls, except where they move a cursor: on
    // the replay, in the field editor and along the scorecard pages' innings buttons. Those
    // pages turn on L1 and R1 themselves, or no innings but the one a page opens on could
    // be chosen.
    const bool bScorecard =
        iScreen == kBattingCardScreen || iScreen == kBatsmenCardScreen || iScreen == kBowlingCardScreen;
    if (iScreen != kLifecycleReplayScreen && iScreen != kLifecycleFieldEditorScreen && !bScorecard) {
        if (PadWasPressed(pPad, PAD_LEFT))
            SendWithAudio(kAudioMenuShoulder, MsgL1Press);
        if (PadWasPressed(pPad, PAD_RIGHT))
            SendWithAudio(kAudioMenuShoulder, MsgR1Press);
    }
    if (iScreen == kLifecycleSpiderScreen || iScreen == kWagonWheelScreen) {
        if (PadWasPressed(pPad, PAD_L1))
            SendWithAudio(kAudioMenuShoulder, MsgL2Press);
        if (PadWasPressed(pPad, PAD_R1))
            SendWithAudio(kAudioMenuShoulder, MsgR2Press);
    } else if (iScreen == kLifecycleReplayScreen || bScorecard) {
        const struct {
            uint32_t uButton;
            int iMsg;
        } kasShoulders[] = {{PAD_L1, MsgL1Press}, {PAD_R1, MsgR1Press}, {PAD_L2, MsgL2Press}, {PAD_R2, MsgR2Press}};
        const int iShoulders = iScreen == kLifecycleReplayScreen ? 4 : 2;
        for (int i = 0; i < iShoulders; ++i)
            if (PadWasPressed(pPad, kasShoulders[i].uButton))
                SendWithAudio(kAudioMenuShoulder, kasShoulders[i].iMsg);
    }
    if (PadWasPressed(pPad, PAD_SELECT))
        Send(MsgSelectPress);
    if (PadWasPressed(pPad, PAD_START))
        Send(MsgStartPress);
    const struct {
        uint32_t uButton;
        int iMsg;
    } kasDirections[] = {{PAD_UP, MsgUpPress}, {PAD_DOWN, MsgDownPress}, {PAD_LEFT, MsgLeftPress},
                         {PAD_RIGHT, MsgRightPress}};
    for (const auto& s : kasDirections)
        if (PadWasPressed(pPad, s.uButton))
            SendWithAudio(kAudioMenuMove, s.iMsg);
}

}  // namespace

void IgOverlayInit(void)
{
    S_IgOverlay* psOverlay = IgGetOverlay();
    psOverlay->pCamera = NULL;
    psOverlay->bInputEnabled = 1;
    psOverlay->fInputDelay = 0.0f;
    psOverlay->pRoutedPad = NULL;
    const bool bPractice = Practice();
    FeGetRoot()->miInGameMenuMode = bPractice ? kLifecycleMenuModePractice : kMenuModeMatch;
    BrushManagerFlush();
    TextureStreamFlush();
    TextureStreamSetImagePath(kszLifecycleOverlayTextures);
    TextureStreamSetBudget(kTextureStreamMenuBudget);
    IgLoadMenus();
    IgSetOverlayState(IGS_NONE);
    IgSetOverlayState(IGS_PLAY);
    const int iFirst = bPractice ? kPracticeItemsFirst : kMatchItemsFirst;
    const int iLast = bPractice ? kPracticeItemsLast : kMatchItemsLast;
    for (int iItem = iFirst; iItem <= iLast; ++iItem)
        IgOverlayItemSwitch(iItem, 1);
    if (bPractice)
        return;
    LogPrintf("\n\nTURNING ON GAME OVERLAYS.  IF THIS IS A PRACTICE MATCH, SEE BRISEL\n\n");
    for (int iItem : kaiLifecycleConstantItems)
        IgOverlayItemSwitch(iItem, 0);
    FeWindow* psClock = IgFindWindow(FeFindScreen(FeGetRoot()->mpScreenList, kLifecycleGameplayScreen), kClockWindow);
    SetTick(IgFindButton(psClock, kMinuteHand), FeClockMinuteHandTick);
    SetTick(IgFindButton(psClock, kHourHand), FeClockHourHandTick);
    DrawKnockOutWinner();
}

void IgLoadMenus(void)
{
    FeRoot* psRoot = FeGetRoot();
    psRoot->mpScreenList = FeListNodeAlloc();
    FeFontsLoadInGame();
    FeRegisterLayoutTags();
    const bool bPractice = Practice();
    if (bPractice) {
        LogPrintf("IGOVERLAY - Loading Practice Menus\n");
        for (const char* pszName : kapszPracticeMenus)
            IgLoadMenu(pszName);
    } else {
        LogPrintf("IGOVERLAY - Loading Game Menus\n");
        for (const char* pszName : kapszMatchMenus)
            IgLoadMenu(pszName);
    }
    FeUnregisterLayoutTags();
    IgAdjustMenuLayout();
    IgSetCurrentScreen_(bPractice ? kLifecyclePracticeMenuScreen : kLifecyclePauseScreen);
}

void IgLoadMenu(const char* pszName)
{
    char szPath[kLayoutPathBytes];
    const int iLength = snprintf(szPath, sizeof(szPath), "%s%s.rfe", kszOverlayLayouts, pszName != NULL ? pszName : "");
    if (iLength < 0 || iLength >= (int)sizeof(szPath)) {
        LogPrintf("[IgLoadMenu] : the layout name \"%.32s...\" makes a path too long\n", pszName);
        return;
    }
    LogPrintf("\n\nLOADING REGULAR RFE'S!\n\n");
    FeLoadLayoutFile(szPath);
}

void IgUnloadMenus(void)
{
    FeRoot* psRoot = FeGetRoot();
    if (psRoot->mpScreenList != NULL)
        FeScreenListFree(psRoot->mpScreenList);
    psRoot->mpScreenList = NULL;
    psRoot->mpFrameScreen = NULL;
    psRoot->mpCurrentScreen = NULL;
}

void IgReloadMenus(void)
{
    LogPrintf("unloading\n");
    IgUnloadMenus();
    LogPrintf("unloaded\n");
    IgLoadMenus();
    LogPrintf("reloaded\n");
}

void IgOverlayShutdown(void)
{
    IgUnloadMenus();
    IgSetOverlayState(IGS_NONE);
    BrushManagerFlush();
    TextureStreamFlush();
}

int IgSetCurrentScreen_(int iId)
{
    FeRoot* psRoot = FeGetRoot();
    if (psRoot == NULL) {
        LogPrintf("[IgSetCurrentScreen_] : Failed to set the current screen to %d!\n", iId);
        return 0;
    }
    FeScreen* psOld = psRoot->mpCurrentScreen;
    if (psOld != NULL) {
        FeButtonSendMsg(psOld->pFocusedButton, MsgMouseOff);
        for (FeListControl* psList = psOld->pListControls; psList != NULL; psList = psList->pNextList)
            FeListControlClear(psList);
    }
    FeScreen* psNew = FeFindScreen(psRoot->mpScreenList, iId);
    if (psNew == NULL)
        return psOld != NULL ? psOld->usId : 0;
    psRoot->mpCurrentScreen = psNew;
    FeScreenSendMsg(psNew, MsgTransitionIn);
    if (psNew->pFocusedButton != NULL)
        FeButtonSendMsg(psNew->pFocusedButton, MsgMouseOver);
    if (ClosesInputGate(iId))
        IgInputGateClose();
    return psNew->usId;
}

void IgOverlayUpdate(float fFrameTime)
{
    BrushManagerUpdate();
    TextureStreamUpdate();
    IgRouteControllers();
    IgOverlayItemsTick(fFrameTime);
    IgOverlayAutoAdvance(fFrameTime);
}

void IgRouteControllers(void)
{
    S_Pad* pPad = PadFindActive();
    // Typing is the field editor's (keys 1 to 9 pick a fielder); elsewhere keys stay unread.
    if (LifecycleCurrentScreenId() == kLifecycleFieldEditorScreen) {
        const int iKey = PadKeyboardGetChar();
        if (iKey != 0)
            FieldEditorOnKey(iKey);
    }
    if (pPad != NULL && pPad == FeGetRoot()->mpMousePad)
        return;
    S_IgOverlay* psOverlay = IgGetOverlay();
    psOverlay->pRoutedPad = pPad;
    if (pPad == NULL)
        return;
    if (!ScreenTakesPad(LifecycleCurrentScreenId(), pPad) && !PadKeyboardEscapePressed())
        return;
    RoutePresses(pPad);
}

S_Pad* IgGetRoutedPad(void)
{
    return IgGetOverlay()->pRoutedPad;
}

void IgInputGateOpen(void)
{
    IgGetOverlay()->bInputEnabled = 1;
}

void IgInputGateClose(void)
{
    S_IgOverlay* psOverlay = IgGetOverlay();
    psOverlay->fInputDelay = 0.0f;
    psOverlay->bInputEnabled = 0;
}
