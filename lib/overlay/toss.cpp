// The coin toss and the start of the match: the toss screen (32) with the day's conditions,
// the winner's choice to bat or bowl (or the computer's), the batting side's pads put first,
// the start delay, and the start of play.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/plugin/random/random.h"
#include "engine/tool/2d/2d.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/match/endover/endover.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"
#include "lib/sound/sound.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "platform/os/os.h"

// The flow is linked after this module, hence the weak reference.
__attribute__((weak)) E_GameState GameStateSet(E_GameState eState);

namespace {

constexpr int kTossScreen = 32;
constexpr int kChoiceWindow = 800;       // the winner's name (0), "batting" (2), "bowling" (3)
constexpr int kConditionIcons = 803;     // pitch, sky, temperature and rain pictures (1 to 4)
constexpr int kConditionTexts = 804;     // the same four in words
constexpr int kTitleWindow = 11;         // stays when the choice is made
constexpr int kWinnerButton = 0;
constexpr int kBatButton = 2;
constexpr int kBowlButton = 3;
constexpr int kPromptButton = 5;

// The message of a computer side's choice: 50 units high, centred on x 320 at y 300.
constexpr int kMessageHeight = 50;
constexpr int kMessageMargin = 30;
constexpr int kMessageCentreX = 320;
constexpr int kMessageY = 300;

constexpr uint32_t kTossOptionRunIndicators = 0x10000;  // cleared on hard difficulty
constexpr uint32_t kTossOptionBattingAid = 0x400;       // always cleared
constexpr uint32_t kTossDifficultyHard = 2;

// 1 when the home team won the toss and chooses, 0 when the away team did; written only
// when the winner has a controller.
int32_t s_bHomeWonToss = 0;

FeScreen* TossScreen(void)
{
    return FeFindScreen(FeGetRoot()->mpScreenList, kTossScreen);
}

// The pad of a set-up side's controller slot: none for a free first slot; a free second
// slot plays with the side's first pad.
S_Pad* SetupSidePad(int iSide, int iSlot)
{
    const int iController = MatchSetupGetController(iSide, iSlot);
    if (iController == kSetupControllerFree)
        return iSlot == 0 ? NULL : SetupSidePad(iSide, 0);
    return PadGetPlayerPad(FeControllerIndexOf(iController));
}

void FillConditions(FeScreen* psScreen)
{
    const CRICKETMATCH* m = MatchGetRecord();
    FeWindow* psIcons = IgFindWindow(psScreen, kConditionIcons);
    FeWindow* psTexts = IgFindWindow(psScreen, kConditionTexts);
    const char* pszRain = IgRainChanceText();
    char szRainIcon[kIgTextBytes];
    snprintf(szRainIcon, sizeof(szRainIcon), "R%s", pszRain);
    const char* const apszIcons[4] = {IgLookupIn(kasIgPitchIcons, m->m_ucPitchKind), IgLookupIn(kasIgSkyIcons, (int)m->m_iSky),
                                      IgLookupIn(kasIgTemperatureIcons, (int)m->m_iTemperature), szRainIcon};
    const char* const apszTexts[4] = {IgLookupIn(kasIgPitchNames, m->m_ucPitchKind), IgLookupIn(kasIgSkyNames, (int)m->m_iSky),
                                      IgLookupIn(kasIgTemperatureNames, (int)m->m_iTemperature), pszRain};
    for (int i = 0; i < 4; ++i) {
        if (FeButton* psIcon = IgFindButton(psIcons, i + 1))
            FeButtonSetTexture(psIcon, apszIcons[i]);
        IgButtonSetText(IgFindButton(psTexts, i + 1), apszTexts[i]);
    }
}

// Makes the control the screen's focused one, in its window, and highlights it.
void FocusButton(FeScreen* psScreen, FeWindow* psWindow, FeButton* psButton)
{
    if (psScreen == NULL || psWindow == NULL || psButton == NULL)
        return;
    if (psScreen->pFocusedButton != NULL && psScreen->pFocusedButton != psButton)
        FeButtonSetHighlighted(psScreen->pFocusedButton, 0);
    psScreen->pCurrentWindow = psWindow;
    psScreen->pFocusedButton = psButton;
    psWindow->usFocusedId = (uint16_t)FeButtonGetId(psButton);
    FeButtonSendMsg(psButton, MsgMouseOver);
}

// The second colour's alpha of a text or choice control (its text), and a redraw.
void SetTextAlpha(FeButton* psButton, uint8_t ucAlpha)
{
    if (psButton == NULL)
        return;
    if (psButton->eType == FEBT_TOGGLEBUTTON)
        psButton->sToggle.sTextColour.alpha = ucAlpha;
    else if (psButton->eType == FEBT_TEXTBUTTON || psButton->eType == FEBT_IMAGEBUTTON)
        psButton->sText.sTextColour.alpha = ucAlpha;
    else
        return;
    FeButtonSetState(psButton, FES_DIRTY, true);
}

// The choice made: the prompt's controls fade and its panels go; the title stays.
void HideTossPanels(FeScreen* psScreen)
{
    if (psScreen == NULL)
        return;
    FeWindow* psChoice = IgFindWindow(psScreen, kChoiceWindow);
    for (int iId : {kBatButton, kBowlButton, kPromptButton})
        SetTextAlpha(IgFindButton(psChoice, iId), 0);
    for (int iId = 2; iId <= 15; ++iId)
        if (iId != kTitleWindow)
            IgWindowHide(IgFindWindow(psScreen, iId));
}

}  // namespace

S_Pad* IgSetupSidePad(int iSide, int iSlot)
{
    return SetupSidePad(iSide, iSlot);
}

const char* IgLookupText(const S_IgIdText* psTable, int iCount, int iId)
{
    if (psTable == NULL || iCount <= 0)
        return "";
    for (int i = 0; i < iCount; ++i)
        if (psTable[i].iId == iId)
            return psTable[i].pszText;
    return psTable[0].pszText;
}

int IgTossWinnerIsHome(void)
{
    return s_bHomeWonToss;
}

int IgIsTossWinnerPad(const S_Pad* pPad)
{
    if (pPad == NULL)
        return 0;
    const int iSide = s_bHomeWonToss ? 0 : 1;
    return pPad == SetupSidePad(iSide, 0) || pPad == SetupSidePad(iSide, 1) ? 1 : 0;
}

void IgClearTossAids(void)
{
    S_UserProfile* psUser = UserGetCurrent();
    if (psUser == NULL)
        return;
    if (MatchGetRecord()->m_iDifficulty == kTossDifficultyHard)
        psUser->m_uOptions &= ~kTossOptionRunIndicators;
    psUser->m_uOptions &= ~kTossOptionBattingAid;
}

int OnIgeCoinToss(void* pTarget)
{
    (void)pTarget;
    CRICKETMATCH* m = MatchGetRecord();
    const int bAwayWon = (int)(RpRandomMT() & 1u);
    IgSetCurrentScreen_(kTossScreen);
    IgEnsureCaptain(&m->m_asTeam[0]);
    IgEnsureCaptain(&m->m_asTeam[1]);

    FeScreen* psScreen = TossScreen();
    FillConditions(psScreen);
    FeWindow* psChoice = IgFindWindow(psScreen, kChoiceWindow);
    FeButton* psBat = IgFindButton(psChoice, kBatButton);
    FeButton* psBowl = IgFindButton(psChoice, kBowlButton);
    FieldSettingInitBowlerDefaults();

    const uint32_t iWinner = m->m_asTeam[bAwayWon].m_iTeamId;
    GameAudioSetNamedTeam((int)iWinner);
    char szWinner[kIgTextBytes * 2];
    IgTeamShortNameLower(szWinner, sizeof(szWinner), (int)iWinner);
    IgButtonSetText(IgFindButton(psChoice, kWinnerButton), szWinner);

    if (MatchSetupSideHasController(bAwayWon)) {
        FocusButton(psScreen, psChoice, psBat);
        s_bHomeWonToss = bAwayWon ? 0 : 1;
    } else {
        const bool bWinnerBats = (RpRandomMT() & 1u) == 0;
        char szMessage[kIgTextBytes * 4];
        IgFormatInto(szMessage, sizeof(szMessage), "OnIgeCoinToss", bWinnerBats ? "%s have elected to bat first"
                                                                                  : "%s have elected to bowl first",
                     szWinner);
        if (bWinnerBats) {
            FeButtonSendMsg(psBat, MsgMouseOver);
        } else {
            FeButtonSendMsg(psBat, MsgMouseOff);
            FeButtonSendMsg(psBowl, MsgMouseOver);
        }
        IgCoinTossResolve(bWinnerBats ? bAwayWon : !bAwayWon, 1, szMessage);
    }
    IgClearTossAids();
    return FE_HANDLED;
}

int OnIgeCoinChoice(void* pTarget)
{
    const char* pszChoice = FeButtonGetText((const FeButton*)pTarget);
    const bool bBatting = pszChoice != NULL && PlatStrCaseCmp(pszChoice, "batting") == 0;
    const bool bAwayWon = s_bHomeWonToss == 0;
    IgCoinTossResolve(bBatting == bAwayWon ? 1 : 0, 0, NULL);
    return FE_HANDLED;
}

void IgCoinTossResolve(int bAwayBats, int bShowMessage, const char* pszText)
{
    CRICKETMATCH* m = MatchGetRecord();
    const uint32_t iHome = m->m_asTeam[0].m_iTeamId, iAway = m->m_asTeam[1].m_iTeamId;
    const uint32_t iBatting = bAwayBats ? iAway : iHome;
    m->m_iStartBattingTeam = iBatting;
    m->m_iFirstBattingTeam = iBatting;
    m->m_iStartBowlingTeam = bAwayBats ? iHome : iAway;
    MatchStartInnings();

    // The pads in set-up order (side 0's pair, then side 1's), then the batting side's first.
    S_Game* psGame = theGame();
    for (int iSide = 0; iSide < 2; ++iSide)
        for (int iSlot = 0; iSlot < 2; ++iSlot)
            psGame->apControllerPads[iSide * 2 + iSlot] = SetupSidePad(iSide, iSlot);
    if (bAwayBats)
        ControlSwapSides();
    psGame->abSideCpu[SIDE_BATTING] = psGame->apControllerPads[CONTROLLER_STRIKER] == NULL;
    psGame->abSideCpu[SIDE_BOWLING] = psGame->apControllerPads[CONTROLLER_BOWLER] == NULL;

    HideTossPanels(FeGetRoot()->mpCurrentScreen);

    if (bShowMessage && pszText != NULL) {
        Rt2dFont* pFont = FeGetRoot()->mpMenuFont;
        const float fHeight = pFont != NULL ? Rt2dFontGetHeight(pFont) * FeGetTextScale() : 0.0f;
        const int iWidth = (pFont != NULL ? (int)Rt2dFontGetStringWidth(pFont, pszText, fHeight) : 0) + kMessageMargin;
        const S_FeRect sRect = {kMessageCentreX - iWidth / 2, kMessageY, iWidth, kMessageHeight};
        IgShowMessageWindow(pszText, NULL, NULL, NULL, &sRect);
    }
    IgInputGateClose();
    CutSceneStartMatchDelay();
}

int IgShowMessageWindow(const char* pszText, const char* pszFirst, const char* pszSecond,
                        FeMessageBoxCallback pfnCallback, const S_FeRect* psRect)
{
    if (psRect == NULL)
        return 0;
    return FeMessageBoxInFont(FeGetRoot()->mpMenuFont, pszText, pszFirst, pszSecond, pfnCallback, psRect->iX,
                              psRect->iY, psRect->iWidth, psRect->iHeight);
}

void IgStartMatch(void)
{
    CutSceneFlushQueue(CutSceneGetCurrent());
    IgInputGateOpen();
    IgSetOverlayState(IGS_PLAY);
    if (GameStateSet != NULL)
        GameStateSet(GS_PLAY_GAME);
    CutSceneMatchIntro();
}

int OnIgeStartMatch(void* pTarget)
{
    (void)pTarget;
    IgStartMatch();
    return FE_HANDLED;
}

// The start-of-match screen (27) as it opens: the sides, the venue and which choices are open.
int OnIgeStartOfMatchScreen(void* pTarget)
{
    IgFillStartOfMatch((FeScreen*)pTarget);
    return FE_HANDLED;
}
