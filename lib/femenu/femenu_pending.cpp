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

// The animation ticks the highlight handlers install (until the ticks are built): the
// pulses leave the alpha as it is; the fades put it where they would end and remove
// themselves.
PENDING_FN uint8_t FePulseTick(FeWindow* psWindow, float fSeconds)
{
    PENDING_LOG_ONCE("FePulseTick");
    return 0;
}

PENDING_FN uint8_t FeWindowFadeTo208Tick(FeWindow* psWindow, float fSeconds)
{
    PENDING_LOG_ONCE("FeWindowFadeTo208Tick");
    if (psWindow != NULL) {
        psWindow->asColour[0].alpha = 208;
        psWindow->pfnTick = NULL;
    }
    return 0;
}

PENDING_FN uint8_t FeWindowFadeTo176Tick(FeWindow* psWindow, float fSeconds)
{
    PENDING_LOG_ONCE("FeWindowFadeTo176Tick");
    if (psWindow != NULL) {
        psWindow->asColour[0].alpha = 176;
        psWindow->pfnTick = NULL;
    }
    return 0;
}

PENDING_FN uint8_t FeLetterPulseTick(FeButton* psButton, float fSeconds)
{
    PENDING_LOG_ONCE("FeLetterPulseTick");
    return 0;
}

PENDING_FN uint8_t FeLetterFadeOutTick(FeButton* psButton, float fSeconds)
{
    PENDING_LOG_ONCE("FeLetterFadeOutTick");
    if (psButton != NULL && (psButton->eType == FEBT_TEXTBUTTON || psButton->eType == FEBT_IMAGEBUTTON)) {
        psButton->sText.sBackColour.alpha = 0;
        psButton->sText.pfnTick = NULL;
    }
    return 0;
}

// The pointer's hit test (until the front end's input is built): nothing is ever hit.
PENDING_FN int FeButtonHitTest(const FeButton* psButton, float fX, float fY)
{
    PENDING_LOG_ONCE("FeButtonHitTest");
    return 0;
}

// ---------------------------------------------------------------------------------------
// The front end's handlers bound by name, until their issues build them: each logs its
// name once and answers 4 (not handled).
FE_PENDING_HANDLER(OnGameRulesPageDown)
FE_PENDING_HANDLER(OnGameRulesPageUp)
FE_PENDING_HANDLER(OnPlayCreditsMovie)
FE_PENDING_HANDLER(OnPlayGameRules)
FE_PENDING_HANDLER(OnSquadSelectTeamListLeft)
FE_PENDING_HANDLER(OnSquadSelectNationListRight)
FE_PENDING_HANDLER(OnSquadSelectResetX)
FE_PENDING_HANDLER(OnSquadSelectAutoFillX)
FE_PENDING_HANDLER(OnSquadSelectListMouseOver)
FE_PENDING_HANDLER(OnSquadSelectListMouseOff)
FE_PENDING_HANDLER(OnSquadSelectTriangle)
FE_PENDING_HANDLER(OnStandingsTransitionIn)

// The slider's slide tick (the animation ticks are not built yet): the value goes to the
// target at once and the tick takes itself off.
PENDING_FN uint8_t FeSliderSlideTick(FeButton* psButton, float fSeconds)
{
    PENDING_LOG_ONCE("FeSliderSlideTick");
    if (psButton != NULL && psButton->eType == FEBT_SLIDER) {
        psButton->sSlider.sValue = psButton->sSlider.sTarget;
        psButton->sSlider.pfnTick = NULL;
    }
    return 0;
}

// The digest of the generated sample save, until the game is built with it: an empty text,
// which no file matches, so "play now" stays on the main menu.
PENDING_FN const char* FeDemoSaveDigest(void)
{
    PENDING_LOG_ONCE("FeDemoSaveDigest");
    return "";
}
