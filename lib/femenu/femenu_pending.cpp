// Placeholders: the front end's services and handlers not built yet. The handlers log once
// and answer 4 (not handled).
#include <cstdio>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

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

// The profile's stored maps do not fit the pads as they would be applied here (map 0 holds
// keyboard scan codes and would go to whatever pad is player 0; a pad's start is never
// stored, so it would land on button 0 with X): until that is settled the pads keep their
// maps.
PENDING_FN void FeApplyProfileKeyMaps(void)
{
    PendingNoteCall("FeApplyProfileKeyMaps");
    PENDING_LOG_ONCE("FeApplyProfileKeyMaps");
}

// The shadow test of the front end's fonts: every font but the flag font casts one.
PENDING_FN int FeIsNotFlagFont(const Rt2dFont* pFont)
{
    PENDING_LOG_ONCE("FeIsNotFlagFont");
    return pFont != FeGetRoot()->mpFlagFont;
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
FE_PENDING_HANDLER(OnGoToGameModes)
FE_PENDING_HANDLER(OnGoToPlayNow)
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

