// The foreign tours: the catalogue of the eleven tours, each tour's start (the day handlers),
// its day screen (next fixture, calendar and success meter), the recorder run after every
// fixture with the standings each tour keeps, and the winner screen.
#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/frontend/tours/tours.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kTeamToggle = 2;
constexpr int kOversChooser = 15;
// Used when the overs chooser shows none of the known captions.
constexpr int kDefaultOvers = 20;
constexpr int kMeterTextControl = 2;
constexpr int kWinnerName = 11;
constexpr int kWinnerBadge = 7;
// The success rate, in percent, from which an ashes tour counts as won by the touring side on the
// winner screen.
constexpr float kTourCompletedRate = 75.0f;
constexpr int kEngland = 7;
constexpr int kAustralia = 0;

// The nine controls that show the next fixture.
constexpr int kFixtureControls[9] = {15, 16, kTourDayShortDate, kTourDayKind, kTourDayMonth, 24, 25, 200, 201};

// This colour is also the calendar's memory: FTourSyncCalendar finds the day lit last by looking
// for it. It must stay different from kPlain in red, green or blue.
constexpr RwRGBA kHighlight = {255, 174, 0, 255};
constexpr RwRGBA kPlain = {255, 255, 255, 255};
constexpr int kDaysInCalendar = 31;

// The ashes rows have -1 for the team select screen and name their team instead, so the select
// press starts them at once. The other rows have -1 for the fixed team, and FTourStartDay reads
// the team from the toggle. The labels are compared, ignoring case, with the text of the tour
// toggle, so a label changed here alone would leave that tour impossible to choose.
const S_TourCatalogue kCatalogue[kTourCount] = {
    {TT_AUSTRALIA_LONG_TOUR, "long australia tour", 152, 141, -1, 152, "OnGoToFTourAustraliaLongDay"},
    {TT_AUSTRALIA_SHORT_TOUR, "short australia tour", 153, 142, -1, 153, "OnGoToFTourAustraliaShortDay"},
    {TT_CARIBBEAN_TOUR, "caribbean tour", 154, 143, -1, 154, "OnGoToFTourCaribbeanDay"},
    {TT_ENGLAND_LONG_TOUR, "long england tour", 155, 144, -1, 155, "OnGoToFTourEnglandLongDay"},
    {TT_ENGLAND_SHORT_TOUR, "short england tour", 156, 145, -1, 156, "OnGoToFTourEnglandShortDay"},
    {TT_FULL_ASHES_AUSTRALIA_TOUR, "australia ashes tour", -1, 146, kEngland, kTourSelectScreen,
     "OnGoToFTourFullAshesAustraliaDay"},
    {TT_FULL_ASHES_ENGLAND_TOUR, "england ashes tour", -1, 147, kAustralia, kTourSelectScreen,
     "OnGoToFTourFullAshesEnglandDay"},
    {TT_ODI_TOUR, "one day circuit tour", 161, 148, -1, 161, "OnGoToFTourODITourDay"},
    {TT_SOUTH_AFRICA_TOUR, "south africa tour", 162, 149, -1, 162, "OnGoToFTourSouthAfricaDay"},
    {TT_SUB_CONTINENT_TOUR, "sub-continent tour", 163, 150, -1, 163, "OnGoToFTourSubContinentDay"},
    {TT_NEW_ZEALAND_ZIMBABWE_TOUR, "zimbabwe & new zealand", 164, 151, -1, 164, "OnGoToFTourNzlAndZimDay"},
};

CRICKETTOURNAMENT* Record(void)
{
    return &FeGetRoot()->msTournament;
}

FeScreen* Screen(int iId)
{
    FeListNode* psList = FeGetRoot()->mpScreenList;
    return psList != NULL ? FeFindScreen(psList, iId) : NULL;
}

FeWindow* Window(FeScreen* psScreen, int iId)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, iId) : NULL;
}

// Like Screen and Window, this answers NULL for a missing parent. The three can therefore be
// nested, and only the last result needs a test.
FeButton* ToursControl(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

// Callers ask this before they touch sText, so a control of another type is passed over.
bool HasTextColour(const FeButton* ps)
{
    return ps != NULL && (ps->eType == FEBT_TEXTBUTTON || ps->eType == FEBT_IMAGEBUTTON);
}

// Alpha is left alone on purpose: the calendar hides days the month lacks through alpha, and
// painting a day must not bring it back.
void SetRgb(RwRGBA* ps, const RwRGBA& sColour)
{
    ps->red = sColour.red;
    ps->green = sColour.green;
    ps->blue = sColour.blue;
}

// Alpha is not compared, so a highlighted day is still recognised after its text has been made
// transparent.
bool IsRgb(const RwRGBA& s, const RwRGBA& sColour)
{
    return s.red == sColour.red && s.green == sColour.green && s.blue == sColour.blue;
}

void SetTextAlpha(FeWindow* psWindow, int iId, uint8_t ucAlpha)
{
    FeButton* ps = ToursControl(psWindow, iId);
    if (HasTextColour(ps)) {
        ps->sText.sTextColour.alpha = ucAlpha;
        FeButtonSetState(ps, FES_DIRTY, true);
    }
}

// A day's number and its cell take a colour: the text, and the cell's border.
void PaintDay(FeScreen* psScreen, FeWindow* psWindow, int iId, const RwRGBA& sColour)
{
    FeButton* ps = ToursControl(psWindow, iId);
    if (HasTextColour(ps)) {
        SetRgb(&ps->sText.sTextColour, sColour);
        FeButtonSetState(ps, FES_DIRTY, true);
    }
    // A day uses one id twice: for its number, a control in window 0, and for its cell, a window
    // of the same screen. Either may be missing without stopping the other.
    if (FeWindow* psCell = Window(psScreen, iId)) {
        SetRgb(&psCell->sBorderColour, sColour);
        psCell->iShapeDirty = 1;
    }
}

int MonthOf(const GENERICMATCH* ps)
{
    // Months count from 0, so January is 0 and February is 1, which fits both the month name
    // lookup and the calendar's switch.
    return (int)((ps->Info >> GENERICMATCH_INFO_MONTH_SHIFT) & GENERICMATCH_INFO_MONTH_MASK);
}

int DayOf(const GENERICMATCH* ps)
{
    // Days count from 1, unlike months; 0 is no day and lights nothing in the calendar.
    return (int)((ps->Info >> GENERICMATCH_INFO_DAY_SHIFT) & GENERICMATCH_INFO_DAY_MASK);
}

void SetText(FeButton* ps, const char* pszText)
{
    if (ps != NULL)
        FeButtonSetText(ps, pszText);
}

// The next fixture on the day screen's window 0: badges, ground and names, kind, month and
// short date, the nine controls shown. A month outside the year names nothing.
void ShowFixture(FeWindow* psWindow, const GENERICMATCH* psFixture)
{
    SyncTeamLogosAndStadiumWithMatch_("at ", psFixture, ToursControl(psWindow, 200), ToursControl(psWindow, 201),
                                      ToursControl(psWindow, kTourDayVenue), ToursControl(psWindow, 24), ToursControl(psWindow, 25));
    // All nine are shown again each time, because the recorder hides them when a tour has no
    // fixture left.
    for (int iId : kFixtureControls)
        if (FeButton* ps = ToursControl(psWindow, iId))
            FeButtonSetVisible(ps, 1);
    // FTourGetMatchKindText writes up to kTourKindTextBytes without being told the size, so the
    // buffer must have at least that many.
    char szKind[kTourKindTextBytes];
    FTourGetMatchKindText(psFixture, szKind);
    SetText(ToursControl(psWindow, kTourDayKind), szKind);

    const int iMonth = MonthOf(psFixture);
    const char* const* ppszMonth = iMonth >= 0 && iMonth < 12 ? TournamentGetMonthNames(iMonth) : NULL;
    // Both texts start empty and are set even when the month has no name, so the previous
    // fixture's month and date do not stay on screen.
    char szLong[32] = "", szShort[48] = "";
    if (ppszMonth != NULL) {
        snprintf(szLong, sizeof(szLong), "%s", ppszMonth[MONTHNAME_LONG]);
        UtilStrLower(szLong);
        char szDay[16];
        snprintf(szShort, sizeof(szShort), "%s %s", ppszMonth[MONTHNAME_SHORT], FeIntToText(DayOf(psFixture), szDay));
        UtilStrLower(szShort);
    }
    SetText(ToursControl(psWindow, kTourDayMonth), szLong);
    SetText(ToursControl(psWindow, kTourDayShortDate), szShort);
}

// The standings table a tour's result counts in at the stage the competition has reached;
// NULL when results of that stage count nowhere.
GENERICSTANDING* StandingsAt(CRICKETTOURNAMENT* p, uint32_t uStage, int* piRows)
{
    // Most tours keep a table only for the second round, so this is worked out once. The short
    // England tour, the England ashes tour and the New Zealand and Zimbabwe tour use their single
    // table at every stage.
    const bool bSecond = uStage == TST_SECONDROUND;
    GENERICSTANDING* ps = NULL;
    int iRows = 0;
    switch (p->eType) {
    case TT_AUSTRALIA_LONG_TOUR:
        ps = bSecond ? p->AustraliaLongTour.Standings : NULL, iRows = 9;
        break;
    case TT_AUSTRALIA_SHORT_TOUR:
        ps = bSecond ? p->AustraliaShortTour.Standings : NULL, iRows = 10;
        break;
    case TT_CARIBBEAN_TOUR:
        ps = bSecond ? p->CaribbeanTour.Standings : NULL, iRows = 5;
        break;
    case TT_ENGLAND_LONG_TOUR:
        ps = bSecond ? p->EnglandLongTour.Standings : NULL, iRows = 16;
        break;
    case TT_ENGLAND_SHORT_TOUR:
        ps = p->EnglandShortTour.Standings, iRows = 12;
        break;
    case TT_FULL_ASHES_AUSTRALIA_TOUR:
        ps = bSecond ? p->FullAshesAustraliaTour.Standings : NULL, iRows = 10;
        break;
    case TT_FULL_ASHES_ENGLAND_TOUR:
        ps = p->FullAshesEnglandTour.Standings, iRows = 16;
        break;
    case TT_ODI_TOUR:
        iRows = 10;
        // The one day circuit has a table for each of three stages: first round, second round and
        // finals. Results of another stage go nowhere.
        ps = uStage == TST_FIRSTROUND ? p->OdiTour.StandingsOne
           : bSecond                  ? p->OdiTour.StandingsTwo
           : uStage == TST_FINALS     ? p->OdiTour.StandingsThree
                                      : NULL;
        break;
    case TT_SOUTH_AFRICA_TOUR:
        ps = bSecond ? p->SouthAfricaTour.Standings : NULL, iRows = 6;
        break;
    case TT_SUB_CONTINENT_TOUR:
        iRows = 8;
        // The second table here belongs to the quarter-finals, not to the second round as in the
        // one day circuit.
        ps = uStage == TST_FIRSTROUND      ? p->SubContinentTour.StandingsOne
           : uStage == TST_QUARTERFINALS ? p->SubContinentTour.StandingsTwo
                                         : NULL;
        break;
    case TT_NEW_ZEALAND_ZIMBABWE_TOUR:
        ps = p->NzlAndZimTour.Standings, iRows = 5;
        break;
    default:
        break;
    }
    *piRows = iRows;
    return ps;
}

// The recorder of every tour (the Part's family, told once).
void UpdateTourAfterMatch(uint32_t eType, int bRecord)
{
    const S_TourCatalogue* psTour = FTourCatalogueOf(eType);
    CRICKETTOURNAMENT* psRecord = Record();
    // The match just played still counts as unplayed here, so this lookup finds it. Recording sets
    // its played flag, and the later lookup then moves on to the fixture after it.
    GENERICMATCH* psPlayed = TournamentNextUnplayedGame(psRecord);
    // With bRecord at 0 no result is stored and no table changes; the meter and the day screen are
    // still refreshed and shown.
    const bool bRecorded = psPlayed != NULL && bRecord != 0;
    if (bRecorded)
        TournamentRecordFixture(psPlayed);
    // The meter follows the recording, so it is drawn from a record that already holds the new
    // result.
    OnFTourUpdateProgressMeter();
    // The lookup closes a finished stage and moves SubType on, so a stage's last fixture is
    // tested against the next stage below.
    GENERICMATCH* psNext = TournamentNextUnplayedGame(psRecord);
    FeScreen* psDay = Screen(psTour->iDayScreen);
    FeWindow* psWindow = Window(psDay, 0);

    int iRows = 0;
    GENERICSTANDING* psTable = bRecorded ? StandingsAt(psRecord, psRecord->SubType, &iRows) : NULL;
    if (psTable != NULL) {
        LogPrintf("Update After Match\n");
        // Points are added first and the table sorted after, or the order would lag one match
        // behind.
        TournamentUpdateStandings(psTable, iRows, psPlayed, kPointsTour);
        TournamentSortStandings(psRecord, psTable, iRows);
    }

    if (psWindow != NULL) {
        // The long tour of Australia keeps its last fixture's day lit at the end.
        if (psNext != NULL || eType != TT_AUSTRALIA_LONG_TOUR)
            FTourSyncCalendar(psDay, psNext);
        if (psNext != NULL) {
            ShowFixture(psWindow, psNext);
        } else {
            for (int iId : kFixtureControls)
                if (FeButton* ps = ToursControl(psWindow, iId))
                    FeButtonSetVisible(ps, 0);
            // The venue control is not among the nine just hidden, so it stays visible and carries
            // the closing text.
            SetText(ToursControl(psWindow, kTourDayVenue), eType == TT_ODI_TOUR ? "tour finished" : "finished");
        }
    }
    // The day screen becomes current only once its texts and calendar have been brought up to
    // date.
    SetCurrentScreen(psTour->iDayScreen);
}

}  // namespace

// Returns a pointer into the constant table, so it stays valid and must not be freed. A type that
// is not one of the tours gives NULL.
const S_TourCatalogue* FTourCatalogueOf(uint32_t eType)
{
    for (const S_TourCatalogue& s : kCatalogue)
        if (s.eType == eType)
            return &s;
    return NULL;
}

// ---------------------------------------------------------------------------------------
// Starting a tour

int FTourStartDay(uint32_t eType)
{
    const S_TourCatalogue* psTour = FTourCatalogueOf(eType);
    FeRoot* psRoot = FeGetRoot();
    FeScreen* psCurrent = psRoot != NULL ? psRoot->mpCurrentScreen : NULL;
    // Nothing has been changed at this point, so a refusal leaves the running tournament record as
    // it was.
    if (psTour == NULL || psCurrent == NULL || psCurrent->pCurrentWindow == NULL)
        return FE_REFUSED;

    int iTeam = psTour->iFixedTeam;
    if (iTeam < 0) {
        FeButton* psToggle = ToursControl(psCurrent->pCurrentWindow, kTeamToggle);
        const char* pszTeam = psToggle != NULL ? FeButtonGetText(psToggle) : NULL;
        iTeam = pszTeam != NULL ? FeGetTeamIdByName(pszTeam) : kTeamNone;
        // This catches both a toggle without text and a name that gives no team of the table. It
        // returns before InitTournament, so a bad choice does not touch the record.
        if (iTeam < 0 || iTeam >= kTeamCount) {
            LogPrintf("(%sp) : Invalid Team!!!\n", psTour->pszDayHandler);
            return FE_HANDLED;
        }
    }

    const int iOvers = FTourGetOvers();
    CRICKETTOURNAMENT* psRecord = Record();
    InitTournament(eType, (uint32_t)FeGetTournamentMode((int)eType), psRecord, iTeam, iOvers);
    // The meter finds its day screen through the type in the record, so it must come after
    // InitTournament; earlier it would draw on the screen of the tournament held before.
    OnFTourUpdateProgressMeter();
    TournamentSetHuman(psRecord, iTeam);

    FeScreen* psDay = Screen(psTour->iDayScreen);
    FeWindow* psWindow = Window(psDay, 0);
    GENERICMATCH* psFixture = TournamentNextUnplayedGame(psRecord);
    if (psWindow != NULL) {
        // The continue button is told whether there is a fixture to go on to.
        if (FeButton* psContinue = ToursControl(psWindow, kTourDayContinue))
            UpdateContinueButton(psContinue, psFixture != NULL);
        FTourSyncCalendar(psDay, psFixture);
        if (psFixture != NULL)
            ShowFixture(psWindow, psFixture);
    }
    // Squad select gets the screen to go back to and the day screen, which is already filled in.
    // For an ashes tour the way back is the tour select screen, as it has no team select of its
    // own.
    SquadSelectBegin(iTeam, psTour->iSquadBackScreen, psTour->iDayScreen, 0);
    SetCurrentScreen(kSquadSelectScreen);
    return FE_HANDLED;
}

// The handlers ignore the control they are given, since FTourStartDay looks up the team toggle
// itself. They differ only in the tour type.
int OnGoToFTourAustraliaLongDay(void*) { return FTourStartDay(TT_AUSTRALIA_LONG_TOUR); }
int OnGoToFTourAustraliaShortDay(void*) { return FTourStartDay(TT_AUSTRALIA_SHORT_TOUR); }
int OnGoToFTourCaribbeanDay(void*) { return FTourStartDay(TT_CARIBBEAN_TOUR); }
int OnGoToFTourEnglandLongDay(void*) { return FTourStartDay(TT_ENGLAND_LONG_TOUR); }
int OnGoToFTourEnglandShortDay(void*) { return FTourStartDay(TT_ENGLAND_SHORT_TOUR); }
int OnGoToFTourFullAshesAustraliaDay(void*) { return FTourStartDay(TT_FULL_ASHES_AUSTRALIA_TOUR); }
int OnGoToFTourFullAshesEnglandDay(void*) { return FTourStartDay(TT_FULL_ASHES_ENGLAND_TOUR); }
int OnGoToFTourODITourDay(void*) { return FTourStartDay(TT_ODI_TOUR); }
int OnGoToFTourSouthAfricaDay(void*) { return FTourStartDay(TT_SOUTH_AFRICA_TOUR); }
int OnGoToFTourSubContinentDay(void*) { return FTourStartDay(TT_SUB_CONTINENT_TOUR); }
int OnGoToFTourNzlAndZimDay(void*) { return FTourStartDay(TT_NEW_ZEALAND_ZIMBABWE_TOUR); }

// ---------------------------------------------------------------------------------------
// The day screen's parts

void OnFTourUpdateProgressMeter(void)
{
    // The tour comes from the record and not from the caller. For a tournament that is not a tour
    // the lookups below all give NULL, and the call ends with a log line.
    const S_TourCatalogue* psTour = FTourCatalogueOf(Record()->eType);
    FeScreen* psDay = psTour != NULL ? Screen(psTour->iDayScreen) : NULL;
    FeButton* psText = ToursControl(Window(psDay, kTourMeterText), kMeterTextControl);
    FeWindow* psBar = Window(psDay, kTourMeterBar);
    if (psText == NULL || psBar == NULL) {
        LogPrintf("(OnFTourUpdateProgressMeter) : Invalid Pointer!!!\n");
        return;
    }
    // The lower bound below is written as a negated >= so that a NaN, which fails every
    // comparison, also becomes 0 and reaches neither the text nor the bar's width.
    float fRate = FTourGetSuccessRate();
    // A damaged save may hold any number.
    if (!(fRate >= 0.0f))
        fRate = 0.0f;
    if (fRate > 100.0f)
        fRate = 100.0f;
    char szRate[16];
    snprintf(szRate, sizeof(szRate), "%.1f%%", fRate);
    FeButtonSetText(psText, szRate);
    // The width is in proportion to the rate: 50 percent gives half of kTourMeterBarFullWidth and
    // 100 the full bar.
    psBar->fWidth = fRate * (kTourMeterBarFullWidth / 100.0f);
    psBar->iShapeDirty = 1;
}

// Moves the highlight to the fixture's day and hides the days its month lacks. With no fixture it
// clears the highlight and shows all 31 days, which is the state the recorder leaves at the end of
// most tours.
void FTourSyncCalendar(FeScreen* psDayScreen, const GENERICMATCH* psFixture)
{
    FeWindow* psWindow = Window(psDayScreen, 0);
    if (psWindow == NULL)
        return;
    const int iLastDay = kTourFirstDayCell + kDaysInCalendar - 1;
    for (int iId = kTourFirstDayCell; iId <= iLastDay; ++iId) {
        const FeButton* ps = ToursControl(psWindow, iId);
        // The old day is found by its colour, as nothing else remembers it. One day at most is lit
        // by each call, so the search stops at the first.
        if (HasTextColour(ps) && IsRgb(ps->sText.sTextColour, kHighlight)) {
            PaintDay(psDayScreen, psWindow, iId, kPlain);
            break;
        }
    }
    // Days 29 to 31 are made visible before the month is looked at. Without this, days hidden for
    // February would stay hidden when the next fixture falls in March.
    for (int iDay = 29; iDay <= kDaysInCalendar; ++iDay)
        SetTextAlpha(psWindow, kTourFirstDayCell + iDay - 1, 255);
    if (psFixture == NULL)
        return;
    // February keeps its 29th; April, June, September and November lose the 31st.
    switch (MonthOf(psFixture)) {
    // The first of the month sits at offset 0, so offsets 29 and 30 are the 30th and the 31st.
    case 1:
        SetTextAlpha(psWindow, kTourFirstDayCell + 29, 0);
        SetTextAlpha(psWindow, kTourFirstDayCell + 30, 0);
        break;
    // Counted from 0, these are the four months of 30 days.
    case 3:
    case 5:
    case 8:
    case 10:
        SetTextAlpha(psWindow, kTourFirstDayCell + 30, 0);
        break;
    default:
        break;
    }
    const int iDay = DayOf(psFixture);
    // The 15th lights the cell at kTourFirstDayCell + 14. A day outside 1 to 31 is skipped, as its
    // id would belong to some other control.
    if (iDay >= 1 && iDay <= kDaysInCalendar)
        PaintDay(psDayScreen, psWindow, kTourFirstDayCell + iDay - 1, kHighlight);
}

// The caller's buffer must hold kTourKindTextBytes. A missing fixture writes an empty text, so the
// buffer is always ended properly.
void FTourGetMatchKindText(const GENERICMATCH* psFixture, char* pszText)
{
    if (pszText == NULL)
        return;
    const char* pszKind = "";
    if (psFixture != NULL) {
        // Overs of -1 means no overs limit, which leaves test or tour match; any other value is a
        // limited-overs match. Both branches fall back to "tour match" when the fixture is not an
        // international.
        if (psFixture->Overs == -1)
            pszKind = GenericMatchIsTest(psFixture) ? "test match" : "tour match";
        else
            pszKind = GenericMatchIsOdi(psFixture) ? "one day international" : "tour match";
    }
    snprintf(pszText, kTourKindTextBytes, "%s", pszKind);
}

// The chooser's caption is the only place the choice is kept, so the overs are read back from the
// text on the overs screen.
int FTourGetOvers(void)
{
    // These captions must match the chooser's texts apart from case; an option missing here would
    // quietly play as kDefaultOvers.
    static const struct {
        const char* pszCaption;
        int iOvers;
    } s_asOvers[] = {{"10 overs", 10}, {"20 overs", 20}, {"50 overs", 50}};
    const char* pszShown = FeButtonGetText(FeGetScreenButton(kTourOversScreen, 0, kOversChooser));
    for (const auto& s : s_asOvers)
        if (pszShown != NULL && PlatStrCaseCmp(pszShown, s.pszCaption) == 0)
            return s.iOvers;
    return kDefaultOvers;
}

// ---------------------------------------------------------------------------------------
// The recorders and the winner

void FTourAustraliaLongUpdateAfterMatch(int bRecord) { UpdateTourAfterMatch(TT_AUSTRALIA_LONG_TOUR, bRecord); }
void FTourAustraliaShortUpdateAfterMatch(int bRecord) { UpdateTourAfterMatch(TT_AUSTRALIA_SHORT_TOUR, bRecord); }
void FTourCaribbeanUpdateAfterMatch(int bRecord) { UpdateTourAfterMatch(TT_CARIBBEAN_TOUR, bRecord); }
void FTourEnglandLongUpdateAfterMatch(int bRecord) { UpdateTourAfterMatch(TT_ENGLAND_LONG_TOUR, bRecord); }
void FTourEnglandShortUpdateAfterMatch(int bRecord) { UpdateTourAfterMatch(TT_ENGLAND_SHORT_TOUR, bRecord); }
void FTourFullAshesAustraliaUpdateAfterMatch(int bRecord)
{
    UpdateTourAfterMatch(TT_FULL_ASHES_AUSTRALIA_TOUR, bRecord);
}
void FTourFullAshesEnglandUpdateAfterMatch(int bRecord) { UpdateTourAfterMatch(TT_FULL_ASHES_ENGLAND_TOUR, bRecord); }
void FTourODITourUpdateAfterMatch(int bRecord) { UpdateTourAfterMatch(TT_ODI_TOUR, bRecord); }
void FTourSouthAfricaUpdateAfterMatch(int bRecord) { UpdateTourAfterMatch(TT_SOUTH_AFRICA_TOUR, bRecord); }
void FTourSubContinentUpdateAfterMatch(int bRecord) { UpdateTourAfterMatch(TT_SUB_CONTINENT_TOUR, bRecord); }
void FTourNzlAndZimUpdateAfterMatch(int bRecord) { UpdateTourAfterMatch(TT_NEW_ZEALAND_ZIMBABWE_TOUR, bRecord); }

int OnForeignTourWinnerTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL) {
        LogPrintf("(OnForeignTourWinnerTransitionInp) : Invalid Screen Pointer!!!\n");
        return FE_HANDLED;
    }
    CRICKETTOURNAMENT* p = Record();
    int iWinner = -1;
    // Outside the two ashes tours the touring team is shown whatever its success rate, so reaching
    // this screen is taken as the win.
    switch (p->eType) {
    case TT_AUSTRALIA_LONG_TOUR:
        iWinner = (int)p->AustraliaLongTour.TouringTeam;
        break;
    case TT_AUSTRALIA_SHORT_TOUR:
        iWinner = (int)p->AustraliaShortTour.TouringTeam;
        break;
    case TT_CARIBBEAN_TOUR:
        iWinner = (int)p->CaribbeanTour.TouringTeam;
        break;
    case TT_ENGLAND_LONG_TOUR:
        iWinner = (int)p->EnglandLongTour.TouringTeam;
        break;
    case TT_ENGLAND_SHORT_TOUR:
        iWinner = (int)p->EnglandShortTour.TouringTeam;
        break;
    case TT_FULL_ASHES_AUSTRALIA_TOUR: {
        const S_FullAshesAustraliaTourPart& s = p->FullAshesAustraliaTour;
        // The best rate decides, and the limit itself is enough: 75.0 shows the touring team, 74.9
        // shows Australia, the hosts.
        iWinner = s.m_fBestSuccessRate >= kTourCompletedRate ? (int)s.TouringTeam : kAustralia;
        break;
    }
    case TT_FULL_ASHES_ENGLAND_TOUR: {
        const S_FullAshesEnglandTourPart& s = p->FullAshesEnglandTour;
        // The same rule with England as hosts, who are shown when the tourists stay below the
        // limit.
        iWinner = s.m_fBestSuccessRate >= kTourCompletedRate ? (int)s.TouringTeam : kEngland;
        break;
    }
    case TT_ODI_TOUR:
        iWinner = (int)p->OdiTour.TouringTeam;
        break;
    case TT_SOUTH_AFRICA_TOUR:
        iWinner = (int)p->SouthAfricaTour.TouringTeam;
        break;
    case TT_SUB_CONTINENT_TOUR:
        iWinner = (int)p->SubContinentTour.TouringTeam;
        break;
    case TT_NEW_ZEALAND_ZIMBABWE_TOUR:
        iWinner = (int)p->NzlAndZimTour.TouringTeam;
        break;
    default:
        // For any other tournament type the screen keeps the name and badge it had.
        return FE_HANDLED;
    }
    // A save may name any team: only the table's teams are shown.
    if (iWinner < 0 || iWinner >= kTeamCount)
        return FE_HANDLED;
    FeWindow* psWindow = Window(psScreen, 0);
    FeButton* psName = ToursControl(psWindow, kWinnerName);
    FeButton* psBadge = ToursControl(psWindow, kWinnerBadge);
    // Both controls are needed before either is set, so a name never appears beside another team's
    // badge.
    if (psName == NULL || psBadge == NULL)
        return FE_HANDLED;
    // The result is used without a test, which relies on the range check on iWinner above.
    const CRICKETTEAM* psTeam = TeamGetById(iWinner);
    FeButtonSetText(psName, FeLowerText(psTeam->m_pszName));
    FeButtonSetTexture(psBadge, FeLowerText(psTeam->m_pszBadge));
    return FE_HANDLED;
}
