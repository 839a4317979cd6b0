// The practice nets' start, the jump to the change line-up screen, the two stadium-model
// shortcuts, the county championship's team select and the reset of the competitions'
// team-selection screens.
#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/setup/setup.h"
#include "lib/frontend/setup/setup_local.h"
#include "lib/match/setup/setup.h"
#include "lib/tournament/tournament.h"

using namespace fesetup;

namespace {

constexpr int kChangeLineupScreen = 2;
constexpr int kLineupSide0Button = 12;
constexpr int kLineupSide1Button = 33;
// Ids in the same stadium table as the location screen's; both lie in its new zealand range, 45 to
// 51.
constexpr int kAuckland = 46;
constexpr int kDunedin = 48;
constexpr int kChampionshipTeamSelectScreen = 30;

// Looks at two slots on each of two sides; one slot that is not free is enough.
bool AnyController(void)
{
    for (int iSide = 0; iSide < 2; ++iSide)
        for (int iSlot = 0; iSlot < 2; ++iSlot)
            if (MatchSetupGetController(iSide, iSlot) != kSetupControllerFree)
                return true;
    return false;
}

// The human-or-computer choosers of one team-selection screen and the caption each starts
// at.
struct RESETROW {
    int iScreen;
    const char* pszCaption;
    // iLast is included and iStep must be above zero, or the reset loop would not end. 5, 5, 30
    // means buttons 5, 10, 15, 20, 25 and 30.
    int iFirst, iStep, iLast;  // buttons iFirst, iFirst + iStep, ... iLast
};
// A screen may take several rows when its choosers start differently: on 107, buttons 5 and 25
// start at cpu, 15 and 35 at none, and 45 to 95 in tens at none.
constexpr RESETROW kResetRows[] = {
    {74, "cpu", 5, 5, 30},    {84, "cpu", 5, 5, 30},   {63, "cpu", 5, 5, 30},    {47, "cpu", 4, 5, 89},
    {30, "cpu", 4, 5, 89},    {104, "cpu", 4, 5, 89},  {55, "none", 4, 5, 89},   {113, "cpu", 4, 5, 39},
    {113, "none", 44, 5, 69}, {116, "cpu", 5, 10, 95}, {92, "cpu", 4, 5, 69},    {107, "cpu", 5, 20, 25},
    {107, "none", 15, 20, 35}, {107, "none", 45, 10, 95},
};

}  // namespace

// Practice goes through the exhibition start, so its type and venue have to be in place before
// that handler is called.
int OnStartPractice(void* pTarget)
{
    MatchSetupSetTournament(TT_PRACTICE, 0, 0);
    MatchSetupSetStadium(kSetupPracticeVenue);
    // The tournament type is held both in the match set-up and in the front end's root, and the
    // two are set to agree.
    CRICKETTOURNAMENT& rCurrent = FeGetRoot()->msTournament;
    rCurrent.eType = TT_PRACTICE;
    rCurrent.SubType = 0;
    rCurrent.eMode = 0;
    // With all four slots free the player gets the message and no match starts.
    if (!AnyController()) {
        FeMessageBox("you must assign a controller before entering practice", "ok", NULL, NULL);
        return FE_HANDLED;
    }
    return OnStartExhibitionMatch(pTarget);
}

int OnGoToChangeLineup(void* pTarget)
{
    // A missing target becomes -1, which matches neither button: the screen still opens, but no
    // side is selected here.
    const int iButton = pTarget != NULL ? FeButtonGetId((const FeButton*)pTarget) : -1;
    if (iButton == kLineupSide0Button)
        MatchSetupSelectTeam(0);
    else if (iButton == kLineupSide1Button)
        MatchSetupSelectTeam(1);
    SetCurrentScreen(kChangeLineupScreen);
    return FE_HANDLED;
}

int OnSetStadiumAuckland(void* pTarget)
{
    (void)pTarget;
    // Loads the model by id alone, without a call to set the match's stadium.
    FeLoadStadiumModel(kAuckland);
    return FE_HANDLED;
}

int OnSetStadiumDunedin(void* pTarget)
{
    (void)pTarget;
    FeLoadStadiumModel(kDunedin);
    return FE_HANDLED;
}

int OnGoToEnglishChampionshipTeamSelect(void* pTarget)
{
    (void)pTarget;
    SetCurrentScreen(kChampionshipTeamSelectScreen);
    return FE_HANDLED;
}

int OnResetTeamSelect(void* pTarget)
{
    (void)pTarget;
    for (const RESETROW& s : kResetRows)
        for (int iButton = s.iFirst; iButton <= s.iLast; iButton += s.iStep) {
            // Found by screen number, so screens other than the current one are reset too; a
            // missing control or one that is no chooser is passed over.
            FeButton* psChooser = FeGetScreenButton(s.iScreen, 0, iButton);
            if (IsChooser(psChooser))
                FeToggleButtonSelect(psChooser, s.pszCaption);
        }
    return FE_HANDLED;
}
