// Playing a competition's next fixture: the play control of every competition screen. The
// fixture is set up in the match record; a human side goes to controller selection, a match
// between computer sides is watched (the front end is left and the update runs when it
// returns) or simulated and recorded at once. With no fixture left in the competition or its
// stage, the handler shows the end instead. One road for all, each handler adding its test
// and its end.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/system/flow/flow.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kControllerSelectScreen = 138;
constexpr int kCountyKnockoutStagesScreen = 48;
constexpr int kWorldCupFirstRoundOverScreen = 94;
constexpr int kWorldCupSuperSixOverScreen = 95;
constexpr int kWorldCupSemiFinalsOverScreen = 96;
constexpr int kWorldSeriesFirstRoundOverScreen = 110;
constexpr int kChampionshipNewSeasonScreen = 248;
constexpr int kNationalLeagueNewSeasonScreen = 247;
constexpr int kEnglishSeasonNewSeasonScreen = 249;
// The front end's strings: the tour not completed.
constexpr int kTourFailedString = 44;
// The match record's play mode of a simulated match.
constexpr uint32_t kPlayModeSimulated = 2;
// The county knockout's display name, in the caption of its last stage.
const char kCountyKnockoutName[] = "county knockout";

CRICKETTOURNAMENT* PlaynextCurrent(void)
{
    return &FeGetRoot()->msTournament;
}

const char* TeamName(uint32_t uTeam)
{
    const CRICKETTEAM* ps = uTeam < (uint32_t)kTeamCount ? TeamGetById((int)uTeam) : NULL;
    return ps != NULL && ps->m_pszName != NULL ? ps->m_pszName : "";
}

// Steps 3 to 8 of the road: the fixture into the match record, then who plays it.
void PlayFixture(const GENERICMATCH* psFixture)
{
    CRICKETTOURNAMENT* psRecord = PlaynextCurrent();
    FeSaveMatchSnapshot();
    CRICKETMATCH* psMatch = MatchGetRecord();
    memset(psMatch, 0, sizeof(*psMatch));
    MatchSetupSyncWithGenericMatch(psFixture);
    MatchSetupSyncToMatch(psMatch);
    MatchRandomBattingFirst(psMatch);
    psMatch->m_iPlayMode = kPlayModeSimulated;
    LogPrintf(" %d v %d \n", (int)psFixture->TeamA, (int)psFixture->TeamB);
    LogPrintf(" %s v %s \n", TeamName(psMatch->m_asTeam[1].m_iTeamId), TeamName(psMatch->m_asTeam[0].m_iTeamId));

    if (TournamentIsHuman(psRecord, psFixture->TeamA) || TournamentIsHuman(psRecord, psFixture->TeamB)) {
        SetCurrentScreen(kControllerSelectScreen);
        return;
    }
    if (UserGetCurrent()->m_uOptions & USER_OPT_VIEW_CPU_MATCHES) {
        GameStateSet(GS_UNLOADING_FRONT_END);
        return;
    }
    MatchSimulateMatch();
    TournamentUpdateAfterMatch(1);
}

// The road of every handler: the next fixture, the handler's test, then the fixture played or
// the end shown. Always handled.
int PlayNext(bool (*pfnPlays)(const GENERICMATCH*), void (*pfnEnd)(void))
{
    const GENERICMATCH* psFixture = TournamentNextUnplayedGame(PlaynextCurrent());
    LogPrintf("PlayMatch\n");
    if (!pfnPlays(psFixture)) {
        pfnEnd();
        return FE_HANDLED;
    }
    PlayFixture(psFixture);
    return FE_HANDLED;
}

bool AnyFixture(const GENERICMATCH* ps)
{
    return ps != NULL;
}
template <uint32_t eStage>
bool FixtureInStage(const GENERICMATCH* ps)
{
    return ps != NULL && PlaynextCurrent()->SubType == eStage;
}

void SetText(FeButton* psButton, const char* pszText)
{
    if (psButton != NULL)
        FeButtonSetText(psButton, pszText);
}

// A control of window 0 of a screen; NULL when the screen, the window or the control is missing.
FeButton* Control(int iScreen, int iId)
{
    return FeGetScreenButton(iScreen, 0, iId);
}

// The two teams' badges and names and the ground ("at " and its name) of a fixture on the
// screen's window 0.
void ShowMatch(int iScreen, const GENERICMATCH* psFixture, int iBadge1, int iBadge2, int iVenue, int iName1,
               int iName2)
{
    SyncTeamLogosAndStadiumWithMatch_("at ", psFixture, Control(iScreen, iBadge1), Control(iScreen, iBadge2),
                                      Control(iScreen, iVenue), Control(iScreen, iName1), Control(iScreen, iName2));
}

void ShowControls(int iScreen, std::initializer_list<int> aiIds, int bShow)
{
    for (int iId : aiIds)
        if (FeButton* ps = Control(iScreen, iId))
            FeButtonSetVisible(ps, bShow);
}

// "Would you like to start the next season?": yes goes to the new-season screen.
void AskNextSeason(int iNewSeasonScreen)
{
    if (FeMessageBox("would you like to start the next season?", "yes", "no", NULL) == 1)
        SetCurrentScreen(iNewSeasonScreen);
}

// A team's ratings on three sliding gauges (ratings 3, 2 and 1) and a number (rating 0).
void SlideGauge(FeButton* psSlider, int iTarget)
{
    psSlider->sSlider.sTarget = (int16_t)iTarget;
    psSlider->sSlider.uFlags |= FESF_DIRTY;
    psSlider->sSlider.pfnTick = FeSliderSlideTick;
}
void ShowRatings(int iScreen, int iTeam, int iGaugeA, int iGaugeB, int iGaugeC, int iNumber)
{
    FeButton* apsGauges[3] = {Control(iScreen, iGaugeA), Control(iScreen, iGaugeB), Control(iScreen, iGaugeC)};
    FeButton* psNumber = Control(iScreen, iNumber);
    const uint8_t* pucRatings = iTeam >= 0 && iTeam < kTeamCount ? TeamListGetRatings(iTeam) : NULL;
    if (pucRatings == NULL || psNumber == NULL)
        return;
    for (int k = 0; k < 3; ++k) {
        if (apsGauges[k] == NULL || apsGauges[k]->eType != FEBT_SLIDER)
            return;
    }
    for (int k = 0; k < 3; ++k)
        SlideGauge(apsGauges[k], pucRatings[3 - k]);
    char szNumber[16];
    FeButtonSetText(psNumber, FeIntToText(pucRatings[0], szNumber));
}

// ---------------------------------------------------------------------------------------
// The ends

void ChampionshipOver(void)
{
    LogPrintf("[English County Championship Over]\n");
    AskNextSeason(kChampionshipNewSeasonScreen);
}
void NationalLeagueOver(void)
{
    LogPrintf("[English County 1 Day League Over]\n");
    AskNextSeason(kNationalLeagueNewSeasonScreen);
}
void EnglishSeasonOver(void)
{
    LogPrintf("[English Season Over]\n");
    AskNextSeason(kEnglishSeasonNewSeasonScreen);
}

// The preliminaries asked for the next fixture twice before the test: the second answer is
// the result shown, the third the first match of the next round.
const GENERICMATCH* s_psKnockoutSecondAnswer;

void KnockoutPrelimsOver(void)
{
    const int iScreen = kCountyKnockoutStagesScreen;
    const GENERICMATCH* psNext = TournamentNextUnplayedGame(PlaynextCurrent());
    LogPrintf("[English County Knockout Prelims Over]\n");
    UpdateContinueButton(Control(iScreen, 2), psNext != NULL);
    ShowControls(iScreen, {200, 201, 24, 25, 19, 21}, psNext != NULL);
    if (psNext != NULL) {
        ShowMatch(iScreen, psNext, 200, 201, 22, 24, 25);
    } else {
        char szCaption[64];
        snprintf(szCaption, sizeof(szCaption), "%s over", kCountyKnockoutName);
        SetText(Control(iScreen, 22), szCaption);
    }
    if (s_psKnockoutSecondAnswer != NULL)
        GenericMatchResultIntoButtons(s_psKnockoutSecondAnswer, Control(iScreen, 30), Control(iScreen, 31));
    SetCurrentScreen(iScreen);
}

void WorldCupFirstRoundOver(void)
{
    const int iScreen = kWorldCupFirstRoundOverScreen;
    const GENERICMATCH* psNext = TournamentNextUnplayedGame(PlaynextCurrent());
    LogPrintf("[WorldCup First Round Over]\n");
    if (psNext != NULL) {
        ShowMatch(iScreen, psNext, 200, 201, 17, 24, 25);
        GenericMatchResultIntoButtons(psNext, Control(iScreen, 30), Control(iScreen, 31));
    } else {
        SetText(Control(iScreen, 17), "semifinals over");
    }
    SetCurrentScreen(iScreen);
}

void WorldCupSuperSixOver(void)
{
    const int iScreen = kWorldCupSuperSixOverScreen;
    LogPrintf("[WorldCup Super Six Over]\n");
    const GENERICMATCH* pasSemis = PlaynextCurrent()->WorldCup.SemiFinals;
    struct ROW {
        int iResult, iBadge1, iBadge2, iVenue, iName1, iName2;
    };
    const ROW asRows[2] = {{27, 200, 201, 22, 24, 25}, {37, 203, 204, 32, 34, 35}};
    for (int k = 0; k < 2; ++k) {
        const ROW& r = asRows[k];
        if (pasSemis[k].Info & GENERICMATCH_INFO_PLAYED)
            GenericMatchResultIntoButtonsGeneric(&pasSemis[k], Control(iScreen, r.iResult), NULL);
        else
            SetText(Control(iScreen, r.iResult), " ");
        ShowMatch(iScreen, &pasSemis[k], r.iBadge1, r.iBadge2, r.iVenue, r.iName1, r.iName2);
    }
    SetCurrentScreen(iScreen);
}

void WorldCupSemiFinalsOver(void)
{
    const int iScreen = kWorldCupSemiFinalsOverScreen;
    const GENERICMATCH* psNext = TournamentNextUnplayedGame(PlaynextCurrent());
    LogPrintf("[WorldCup Semi Finals Over]\n");
    if (psNext != NULL)
        ShowMatch(iScreen, psNext, 200, 201, 22, 24, 25);
    else
        SetText(Control(iScreen, 22), "final over");
    const GENERICMATCH& sFinal = PlaynextCurrent()->WorldCup.Final;
    ShowRatings(iScreen, sFinal.TeamB, 110, 111, 112, 105);
    ShowRatings(iScreen, sFinal.TeamA, 124, 125, 126, 120);
    SetCurrentScreen(iScreen);
}

void WorldSeriesFirstRoundOver(void)
{
    const int iScreen = kWorldSeriesFirstRoundOverScreen;
    const GENERICMATCH* psNext = TournamentNextUnplayedGame(PlaynextCurrent());
    LogPrintf("[World Series First Round Over]\n");
    UpdateContinueButton(Control(iScreen, 3), psNext != NULL);
    if (psNext != NULL) {
        ShowControls(iScreen, {200, 201, 24, 25, 21, 19}, 1);
        ShowMatch(iScreen, psNext, 200, 201, 22, 24, 25);
    } else {
        ShowControls(iScreen, {19}, 0);
        SetText(Control(iScreen, 22), "world series over");
    }
    SetCurrentScreen(iScreen);
}

template <const char* pszLog>
void LogOnly(void)
{
    LogPrintf("%s", pszLog);
}
constexpr char kszKnockoutOver[] = "[English County Knockout Over]\n";
constexpr char kszShieldOver[] = "[Australian State Shield Over]\n";
constexpr char kszState1DayOver[] = "[Australian State 1 Day League Over]\n";
constexpr char kszStateSeasonOver[] = "[Australian State Season Over]\n";
constexpr char kszWorldCupFinalOver[] = "[WorldCup Final Over]\n";
constexpr char kszWorldSeriesFinalsOver[] = "[World Series Finals Over]\n";
constexpr char kszIntlKnockoutOver[] = "[International Knockout Over]\n";

// The end of a tour, shown once: its success screen for a rate of 75 or more, else the
// message that the tour was not completed; the tour screen's continue greyed either way.
struct S_TourEnd {
    const char* pszLog;
    int iSuccessScreen;
    int iTourScreen;
};
void TourOver(const S_TourEnd& s)
{
    LogPrintf("%s", s.pszLog);
    CRICKETTOURNAMENT* psRecord = PlaynextCurrent();
    if (psRecord->bEndShown != 0)
        return;
    psRecord->bEndShown = 1;
    if (FTourGetSuccessRate() >= 75.0f)
        SetCurrentScreen(s.iSuccessScreen);
    else
        FeMessageBox(FeStringsGetString(kTourFailedString), "ok", NULL, NULL);
    UpdateContinueButton(FeGetScreenButton(s.iTourScreen, 0, 9), 0);
}

template <const S_TourEnd& s>
int PlayNextTour(void)
{
    return PlayNext(AnyFixture, [] { TourOver(s); });
}

constexpr S_TourEnd kAustraliaLong = {"[Foreign Tour Austarlia Long Over]\n", 220, 141};
constexpr S_TourEnd kAustraliaShort = {"[Foreign Tour Australia Short Over]\n", 221, 142};
constexpr S_TourEnd kCaribbean = {"[Foreign Tour Caribbean Over]\n", 222, 143};
constexpr S_TourEnd kEnglandLong = {"[Foreign Tour England Long Over]\n", 223, 144};
constexpr S_TourEnd kEnglandShort = {"[Foreign Tour England Short Over]\n", 224, 145};
constexpr S_TourEnd kFullAshesAustralia = {"[Full Ashes Australia Over]\n", 225, 146};
constexpr S_TourEnd kFullAshesEngland = {"[Full Ashes Engalnd Over]\n", 226, 147};
constexpr S_TourEnd kOdiTour = {"[Foreign Tour ODI Over]\n", 227, 148};
constexpr S_TourEnd kSouthAfrica = {"[Foreign Tour South Africa Over]\n", 228, 149};
constexpr S_TourEnd kSubContinent = {"[Foreign Tour Sub Continent Over]\n", 229, 150};
constexpr S_TourEnd kNzlAndZim = {"[Foreign Tour New Zealand And Zimbabwe Over]\n", 230, 151};

}  // namespace

int OnPlayNextEnglishCountyChampionshipMatch(void*)
{
    return PlayNext(AnyFixture, ChampionshipOver);
}

int OnPlayNextEnglishCounty1DayMatch(void*)
{
    return PlayNext(AnyFixture, NationalLeagueOver);
}

int OnPlayNextEnglishCountyKnockoutPrelimMatch(void*)
{
    // Asked twice: the second answer is the one played, and the one whose result the end
    // shows.
    TournamentNextUnplayedGame(PlaynextCurrent());
    s_psKnockoutSecondAnswer = NULL;
    const GENERICMATCH* psFixture = TournamentNextUnplayedGame(PlaynextCurrent());
    LogPrintf("PlayMatch\n");
    if (!FixtureInStage<TST_PRELIMINARY>(psFixture)) {
        s_psKnockoutSecondAnswer = psFixture;
        KnockoutPrelimsOver();
        return FE_HANDLED;
    }
    PlayFixture(psFixture);
    return FE_HANDLED;
}

int OnPlayNextEnglishCountyKnockoutMatch(void*)
{
    return PlayNext(AnyFixture, LogOnly<kszKnockoutOver>);
}

int OnPlayNextEnglishSeasonMatch(void*)
{
    return PlayNext(AnyFixture, EnglishSeasonOver);
}

int OnPlayNextAustralianStateShieldMatch(void*)
{
    return PlayNext(AnyFixture, LogOnly<kszShieldOver>);
}

int OnPlayNextAustralianState1DayMatch(void*)
{
    return PlayNext(AnyFixture, LogOnly<kszState1DayOver>);
}

int OnPlayNextAustralianSeasonMatch(void*)
{
    return PlayNext(AnyFixture, LogOnly<kszStateSeasonOver>);
}

int OnTestSeriesPlayNextMatch(void*)
{
    const GENERICMATCH* psFixture = TournamentNextUnplayedGame(PlaynextCurrent());
    LogPrintf("PlayMatch\n");
    if (psFixture == NULL)
        return FE_HANDLED;
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    const FeWindow* psWindow = psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
    FeButton* psContinue = psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, 5) : NULL;
    if (psContinue != NULL)
        UpdateContinueButton(psContinue, 1);
    PlayFixture(psFixture);
    return FE_HANDLED;
}

int OnPlayNextWorldCupFirstRoundMatch(void*)
{
    return PlayNext(FixtureInStage<TST_FIRSTROUND>, WorldCupFirstRoundOver);
}

int OnPlayNextWorldCupSuperSixMatch(void*)
{
    return PlayNext(FixtureInStage<TST_SECONDROUND>, WorldCupSuperSixOver);
}

int OnPlayNextWorldCupSemiFinalMatch(void*)
{
    return PlayNext(FixtureInStage<TST_SEMIFINALS>, WorldCupSemiFinalsOver);
}

int OnPlayNextWorldCupFinalMatch(void*)
{
    return PlayNext(FixtureInStage<TST_FINALS>, LogOnly<kszWorldCupFinalOver>);
}

int OnPlayNextWorldSeriesMatch(void*)
{
    return PlayNext(FixtureInStage<TST_FIRSTROUND>, WorldSeriesFirstRoundOver);
}

int OnPlayNextWorldSeriesFinalsMatch(void*)
{
    return PlayNext(FixtureInStage<TST_FINALS>, LogOnly<kszWorldSeriesFinalsOver>);
}

int OnPlayNextIntlKnockoutMatch(void*)
{
    return PlayNext(AnyFixture, LogOnly<kszIntlKnockoutOver>);
}

int OnPlayNextFTourAustraliaLongMatch(void*) { return PlayNextTour<kAustraliaLong>(); }
int OnPlayNextFTourAustraliaShortMatch(void*) { return PlayNextTour<kAustraliaShort>(); }
int OnPlayNextFTourCaribbeanMatch(void*) { return PlayNextTour<kCaribbean>(); }
int OnPlayNextFTourEnglandLongMatch(void*) { return PlayNextTour<kEnglandLong>(); }
int OnPlayNextFTourEnglandShortMatch(void*) { return PlayNextTour<kEnglandShort>(); }
int OnPlayNextFTourFullAshesAustraliaMatch(void*) { return PlayNextTour<kFullAshesAustralia>(); }
int OnPlayNextFTourFullAshesEnglandMatch(void*) { return PlayNextTour<kFullAshesEngland>(); }
int OnPlayNextFTourODITourMatch(void*) { return PlayNextTour<kOdiTour>(); }
int OnPlayNextFTourSouthAfricaMatch(void*) { return PlayNextTour<kSouthAfrica>(); }
int OnPlayNextFTourSubContinentMatch(void*) { return PlayNextTour<kSubContinent>(); }
int OnPlayNextFTourNzlAndZimMatch(void*) { return PlayNextTour<kNzlAndZim>(); }
