// Placeholders: the front end's entry points and handlers not built yet. The entry points
// log once and draw nothing, except that each front-end frame is cleared and shown; the
// handlers log once and answer 4 (not handled).
#include <cstdio>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void FeCameraReinit(void)
{
    PendingNoteCall("FeCameraReinit");
    PENDING_LOG_ONCE("FeCameraReinit");
}

PENDING_FN void FeRenderTextureFullScreen(const char* pszTexture, RwCamera* pCamera)
{
    PendingNoteCall("FeRenderTextureFullScreen");
    PENDING_LOG_ONCE("FeRenderTextureFullScreen");
}

PENDING_FN void FeShowTextureFor(const char* pszTexture, RwCamera* pCamera, float fSeconds)
{
    PendingNoteCall("FeShowTextureFor");
    PENDING_LOG_ONCE("FeShowTextureFor");
}

PENDING_FN void FeLoadingProgressBegin(float fA, float fB, int iFiles)
{
    PendingNoteCall("FeLoadingProgressBegin", iFiles);
    PENDING_LOG_ONCE("FeLoadingProgressBegin");
}

PENDING_FN void FeLoad(void)
{
    PendingNoteCall("FeLoad");
    PENDING_LOG_ONCE("FeLoad");
}

// The set-up and the flow are linked after this module, hence the weak references.
__attribute__((weak)) void MatchSetupReset(void);
__attribute__((weak)) E_GameState GameStateSet(E_GameState eState);

// Until the menus exist nothing can be chosen or pressed: the front end's first tick plays
// a match at once, as its play button would, between two computer sides from the set-up's
// defaults. The flow comes back here after the match, and the next one starts.
PENDING_FN void FeTick(void)
{
    PendingNoteCall("FeTick");
    PENDING_LOG_ONCE("FeTick");
    if (MatchSetupReset != NULL)
        MatchSetupReset();
    if (GameStateSet != NULL)
        GameStateSet(GS_UNLOADING_FRONT_END);
}

PENDING_FN void FeExit(void)
{
    PendingNoteCall("FeExit");
    PENDING_LOG_ONCE("FeExit");
}

PENDING_FN void FeBootEnter(void)
{
    PendingNoteCall("FeBootEnter");
    PENDING_LOG_ONCE("FeBootEnter");
}

PENDING_FN void FeBootExit(void)
{
    PendingNoteCall("FeBootExit");
}

// Until the front end draws its pages, each of its frames is the scene's clear colour,
// drawn and shown through the main camera.
PENDING_FN void gameRender(void)
{
    PendingNoteCall("gameRender");
    PENDING_LOG_ONCE("gameRender");
    S_GameEngine* psEngine = theGameEngine();
    RwCamera* pCamera = psEngine != NULL ? psEngine->MainCamera : NULL;
    if (pCamera == NULL)
        return;
    RwRGBA sClear = {psEngine->ClearColour.red, psEngine->ClearColour.green, psEngine->ClearColour.blue,
                     psEngine->ClearColour.alpha};
    RwCameraClear(pCamera, &sClear, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    if (RwCameraBeginUpdate(pCamera) != NULL)
        RwCameraEndUpdate(pCamera);
    RwCameraShowRaster(pCamera, g_hAppWindow, 0);
}

PENDING_FN void FeApplyProfileKeyMaps(void)
{
    PendingNoteCall("FeApplyProfileKeyMaps");
    PENDING_LOG_ONCE("FeApplyProfileKeyMaps");
}

PENDING_FN void FeLoadingProgressEnd(void)
{
    PendingNoteCall("FeLoadingProgressEnd");
    PENDING_LOG_ONCE("FeLoadingProgressEnd");
}

// No front-end screens exist yet to show a box: a box with two buttons answers the second
// ("no"), a one-button box is acknowledged, and a box shown while work runs returns the
// work's result, so every flow that asks goes on or gives up, and none waits forever.
PENDING_FN int FeMessageBox(const char* pszText, const char* pszButton1, const char* pszButton2,
                 FeMessageBoxCallback pfnCallback)
{
    PendingNoteCall("FeMessageBox");
    LogPrintf("FeMessageBox : %s\n", pszText ? pszText : "");
    if (pfnCallback != NULL)
        return pfnCallback();
    return pszButton2 != NULL ? 0 : 1;
}

PENDING_FN int FeMessageBoxAt(const char* pszText, const char* pszButton1, const char* pszButton2,
                   FeMessageBoxCallback pfnCallback, int iX, int iY, int iWidth, int iHeight)
{
    return FeMessageBox(pszText, pszButton1, pszButton2, pfnCallback);
}

// ---------------------------------------------------------------------------------------
// The front end's handlers bound by name, until their issues build them: each logs its
// name once and answers 4 (not handled).
FE_PENDING_HANDLER(DefaultCricketFunction)
FE_PENDING_HANDLER(OnGameRulesPageDown)
FE_PENDING_HANDLER(OnGameRulesPageUp)
FE_PENDING_HANDLER(OnAttemptToToggleFielding)
FE_PENDING_HANDLER(OnMouseOverNoWindow)
FE_PENDING_HANDLER(OnMouseOffNoWindow)
FE_PENDING_HANDLER(OnMouseOff)
FE_PENDING_HANDLER(OnMouseOver)
FE_PENDING_HANDLER(OnProfileNameEntryTriangle)
FE_PENDING_HANDLER(OnMainMenuTransitionIn)
FE_PENDING_HANDLER(OnMouseOffLight)
FE_PENDING_HANDLER(OnMouseOffLightRM)
FE_PENDING_HANDLER(OnMouseOverLightRM)
FE_PENDING_HANDLER(OnListControlUpArrowFirst)
FE_PENDING_HANDLER(OnListControlDownArrowFirst)
FE_PENDING_HANDLER(OnListControlUpArrowSecond)
FE_PENDING_HANDLER(OnListControlDownArrowSecond)
FE_PENDING_HANDLER(OnListControlUpArrowThird)
FE_PENDING_HANDLER(OnListControlDownArrowThird)
FE_PENDING_HANDLER(ReloadFrontEnd)
FE_PENDING_HANDLER(OnL1R1PrePostMouseOff)
FE_PENDING_HANDLER(OnToggleManualFieldingAway)
FE_PENDING_HANDLER(OnToggleManualFieldingHome)
FE_PENDING_HANDLER(OnTrophyCabinetTransitionIn)
FE_PENDING_HANDLER(OnStartExhibitionMatch)
FE_PENDING_HANDLER(OnPlayNowManualFieldingMouseOver)
FE_PENDING_HANDLER(OnPlayNowManualFieldingMouseOff)
FE_PENDING_HANDLER(OnGoToPlayNow)
FE_PENDING_HANDLER(OnGoToGameModes)
FE_PENDING_HANDLER(OnGoToEnglishCountyMain)
FE_PENDING_HANDLER(OnGoToAustralianStateMain)
FE_PENDING_HANDLER(OnPressStartX)
FE_PENDING_HANDLER(OnUserSelectTransitionIn)
FE_PENDING_HANDLER(OnPlayQUILLARYPromoMovie)
FE_PENDING_HANDLER(OnPlayCreditsMovie)
FE_PENDING_HANDLER(OnPlayGameRules)
FE_PENDING_HANDLER(OnGoToEnglishChampionshipSettings)
FE_PENDING_HANDLER(OnGoToEnglish1DaySettings)
FE_PENDING_HANDLER(OnGoToEnglishKnockoutSettings)
FE_PENDING_HANDLER(OnGoToAustralianStateShieldSettings)
FE_PENDING_HANDLER(OnGoToAustralianState1DaySettings)
FE_PENDING_HANDLER(OnSquadSelectTeamListLeft)
FE_PENDING_HANDLER(OnSquadSelectNationListRight)
FE_PENDING_HANDLER(OnSquadSelectResetX)
FE_PENDING_HANDLER(OnSquadSelectAutoFillX)
FE_PENDING_HANDLER(OnSquadSelectListMouseOver)
FE_PENDING_HANDLER(OnSquadSelectListMouseOff)
FE_PENDING_HANDLER(OnSquadSelectTriangle)
FE_PENDING_HANDLER(OnStandingsTransitionIn)
FE_PENDING_HANDLER(OnStandingsSquarePress)
FE_PENDING_HANDLER(OnEcKnockoutFixturesTriangle)
FE_PENDING_HANDLER(OnMouseOverChLocation)
FE_PENDING_HANDLER(OnMouseOffChLocation)
FE_PENDING_HANDLER(OnUPLetterOver)
FE_PENDING_HANDLER(OnUPLetterOff)
FE_PENDING_HANDLER(OnStatsBowling1Slider)
FE_PENDING_HANDLER(OnRosterManagementMenuTransitionIn)
