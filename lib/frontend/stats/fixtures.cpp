// The fixtures screen (99): every fixture of the current competition in one list, under the
// headers of its stages, with the page toggle (control 20) that only the international
// season pages. The list is only read from the competition record.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/stats/stats.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kFixturesScreen = 99;
constexpr int kPageToggle = 20;
// Both arrows are shown or hidden together: OnFixturesTransitionIn hides them first and shows them
// again only for the international season.
constexpr int kPageArrowFirst = 21;
constexpr int kPageArrowSecond = 22;

// The choices are parted by bars. OnFixturesTransitionIn selects the first one by its text, so
// renaming "sharjah cup" here means changing the text passed there too.
constexpr const char* kPagesInternationalSeason =
    "sharjah cup|world series|world cup|test champ yr 1|test champ yr 2|test champ yr 3|test champ yr 4";
// Blank choices for a competition without pages. StepPage takes a toggle text of one space as the
// sign that there is nothing to page, so the blanks must stay single spaces.
constexpr const char* kNoPages = " | ";

// The county cup's short name, for the later rounds of the English season.
constexpr const char* kCupShortName = "cup";

// Room for codes, title, suffix and the empty cells together; snprintf cuts a longer header at 255
// characters.
constexpr int kHeaderBytes = 256;

// The list being filled: a spacer goes before every header that follows other lines.
struct S_FixtureList {
    FeListControl* psList;
    // The text of the blank row. It has as many cells as a header, and Tour swaps in its own
    // version before adding any section.
    const char* pszSpacer;
    // Set by AddLine and never cleared, so it tells whether the list already holds a row.
    bool bLines;
};

// Every row of the list, whether spacer, header or fixture, passes through here. That is what
// keeps bLines true to the list's state, so a row added to the control directly would upset the
// spacing of the next header.
void AddLine(S_FixtureList& r, const char* pszText)
{
    FeRoot* psRoot = FeGetRoot();
    FeListControlAddLine(r.psList, pszText, psRoot->mpBodyFont, psRoot->mpFlagFont, psRoot->mpBodyFont, 0);
    r.bLines = true;
}

void AddHeader(S_FixtureList& r, const char* pszHeader)
{
    // The first header of an empty list gets no spacer above it. Once any row exists, each further
    // header brings one blank row with it.
    if (r.bLines)
        AddLine(r, r.pszSpacer);
    AddLine(r, pszHeader);
}

// A header of the non-tour competitions: "@LN" (or "@AL@LN") and the title, eight empty
// cells after it.
void AddTitledHeader(S_FixtureList& r, const char* pszCodes, const char* pszTitle, const char* pszSuffix = "")
{
    char szHeader[kHeaderBytes];
    // The eight bars make nine cells: the title and eight blanks. The spacer rows and the
    // ready-made tour headers have the same eight bars, so a change to the columns must be made in
    // all of them.
    snprintf(szHeader, sizeof(szHeader), "%s%s%s| | | | | | | | ", pszCodes, pszTitle, pszSuffix);
    AddHeader(r, szHeader);
}

// The row's text comes from GenericMatchToListLine, which gets a local buffer of
// kFixtureLineBytes. A number of 0 asks for a row without one.
void AddFixture(S_FixtureList& r, const GENERICMATCH* psFixture, int iNumber)
{
    char szLine[kFixtureLineBytes];
    AddLine(r, GenericMatchToListLine(psFixture, szLine, iNumber));
}

// iCount fixtures numbered from iFirst (0: no numbers).
void AddFixtures(S_FixtureList& r, const GENERICMATCH* pasFixtures, int iCount, int iFirst = 1)
{
    // With iFirst 1 the third record (i = 2) is numbered 3. With iFirst 0 each row gets 0 instead
    // of a running count, and a count of zero or less adds no rows.
    for (int i = 0; i < iCount; ++i)
        AddFixture(r, &pasFixtures[i], iFirst > 0 ? iFirst + i : 0);
}

// ---------------------------------------------------------------------------------------
// The competitions other than the tours

void WorldChampionship(S_FixtureList& r, const S_WorldCupPart& p)
{
    // Numbers restart at 1 under each of these headers except the last one, because AddFixtures is
    // called with its default first number.
    AddTitledHeader(r, "@LN", "group a");
    AddFixtures(r, p.GroupFixtures[0], kWorldCupGroupFixtures);
    AddTitledHeader(r, "@LN", "group b");
    AddFixtures(r, p.GroupFixtures[1], kWorldCupGroupFixtures);
    AddTitledHeader(r, "@LN", "super 6");
    AddFixtures(r, p.SuperSixFixtures, kWorldCupSuperSixFixtures);
    AddTitledHeader(r, "@LN", "semifinals");
    AddFixtures(r, p.SemiFinals, 2);
    AddTitledHeader(r, "@LN", "final");
    // The final is numbered 3 because it carries on from the two semifinals, which took 1 and 2.
    AddFixture(r, &p.Final, 3);
}

// The league's places keep their numbers: a place not drawn yet leaves a gap.
void WorldSeries(S_FixtureList& r, const S_WorldSeriesPart& p)
{
    for (int i = 0; i < kWorldSeriesLeagueFixtures; ++i) {
        // A record with the same team on both sides counts as not drawn, which also covers a
        // record of zeros. It is logged and skipped.
        if (p.League[i].TeamA == p.League[i].TeamB) {
            LogPrintf("(WorldSeriesFixtures) : No Fixture At : %d\n", i);
            continue;
        }
        // The number comes from the place and not from a counter: if place 2 (i = 1) is undrawn,
        // the rows read 1, 3, 4. The league has no header, so its rows open the list.
        AddFixture(r, &p.League[i], i + 1);
    }
    AddTitledHeader(r, "@LN", "finals");
    AddFixtures(r, p.Finals, kWorldSeriesFinals);
}

void TestSeries(S_FixtureList& r, const S_TestSeriesPart& p)
{
    // The count comes from a save: the record holds six tests at most.
    const int iCount = p.MatchCount < kTestSeriesMaxMatches ? p.MatchCount : kTestSeriesMaxMatches;
    // The cap keeps the loop inside the Fixtures array, and a negative count adds nothing since
    // the loop in AddFixtures does not start.
    AddFixtures(r, p.Fixtures, iCount);
}

// Serves both the county championship and the national league when either is played alone, as the
// two share one record type. EnglishSeason does not call it, because there each header also
// carries the competition's name.
void CountyLeague(S_FixtureList& r, const S_CountyLeaguePart& p)
{
    AddTitledHeader(r, "@LN", "division 1");
    AddFixtures(r, p.Fixtures[0], kCountyDivisionFixtures);
    AddTitledHeader(r, "@LN", "division 2");
    AddFixtures(r, p.Fixtures[1], kCountyDivisionFixtures);
}

// A state league: its season and its final, headed by plain titles or by the competition's
// name inside the Australian season.
void StateLeague(S_FixtureList& r, const S_StateLeaguePart& p, const char* pszName)
{
    // NULL means that the league is the whole competition, so "season" and "final" are enough. A
    // name is needed when two leagues share one list, as in AustralianSeason, or their headers
    // could not be told apart.
    if (pszName == NULL) {
        AddTitledHeader(r, "@LN", "season");
        AddFixtures(r, p.League, kStateLeagueFixtures);
        AddTitledHeader(r, "@LN", "final");
    } else {
        AddTitledHeader(r, "@LN", pszName, " season");
        AddFixtures(r, p.League, kStateLeagueFixtures);
        AddTitledHeader(r, "@LN", pszName, " final");
    }
    // Unlike the final of the world championship, this one is shown without a number.
    AddFixture(r, &p.Final, 0);
}

// Lists the three competitions of the season one after another: championship, league, then the
// knockout cup by rounds. Each has its own sPart inside the season record, and the two leagues are
// read by division as in CountyLeague. Numbers restart under each header.
void EnglishSeason(S_FixtureList& r, const S_EnglishSeasonPart& p)
{
    const char* pszChampionship = TournamentGetName(TT_COUNTY_CHAMPIONSHIP);
    const char* pszLeague = TournamentGetName(TT_NATIONAL_LEAGUE);
    const char* pszCup = TournamentGetName(TT_COUNTY_KNOCKOUT);
    const S_CountyLeaguePart& c = p.Championship.sPart;
    const S_CountyLeaguePart& l = p.League.sPart;
    const S_CountyKnockoutPart& k = p.Knockout.sPart;
    AddTitledHeader(r, "@AL@LN", pszChampionship, " division 1");
    AddFixtures(r, c.Fixtures[0], kCountyDivisionFixtures);
    AddTitledHeader(r, "@AL@LN", pszChampionship, " division 2");
    AddFixtures(r, c.Fixtures[1], kCountyDivisionFixtures);
    AddTitledHeader(r, "@AL@LN", pszLeague, " division 1");
    AddFixtures(r, l.Fixtures[0], kCountyDivisionFixtures);
    AddTitledHeader(r, "@AL@LN", pszLeague, " division 2");
    AddFixtures(r, l.Fixtures[1], kCountyDivisionFixtures);
    AddTitledHeader(r, "@AL@LN", pszCup, " preliminary round");
    AddFixtures(r, k.Preliminary, 2);
    AddTitledHeader(r, "@AL@LN", pszCup, " knockout round");
    AddFixtures(r, k.FirstRound, 8);
    // The quarter-finals and semi-finals use the short name while the other cup rounds use the
    // name from TournamentGetName.
    AddTitledHeader(r, "@AL@LN", kCupShortName, " quarter-final round");
    AddFixtures(r, k.QuarterFinals, 4);
    AddTitledHeader(r, "@AL@LN", kCupShortName, " semi-final round");
    AddFixtures(r, k.SemiFinals, 2);
    AddTitledHeader(r, "@AL@LN", pszCup, " final");
    AddFixture(r, &k.Final, 0);
}

// Both state competitions in one list, the shield first. Passing the names makes StateLeague put
// them in the headers.
void AustralianSeason(S_FixtureList& r, const S_AustralianSeasonPart& p)
{
    StateLeague(r, p.Shield.sPart, TournamentGetName(TT_STATE_SHIELD));
    StateLeague(r, p.OneDayCup.sPart, TournamentGetName(TT_STATE_ONE_DAY_CUP));
}

// ---------------------------------------------------------------------------------------
// Tours: sections of positions in the tour's fixture table. Position p is the p-th 20-byte
// record from the tour's first fixture; the odi and sub-continent tours keep standings
// between their blocks, so their positions leave gaps.

struct S_TourSection {
    // The complete header row, codes and empty cells included, since AddTourSection adds it
    // without going through AddTitledHeader. NULL marks an unused section.
    const char* pszHeader;
    const char* pszPositions;  // "0,1,3" and ranges "12-23", in the order shown
    // A final kept under its own header can carry on the count of the block before it: the South
    // Africa tour's odi block fills rows 1 to 9, so its final starts at 10.
    int iFirstNumber;          // the first row's number; 0: no numbers
};

// One tour's recipe for reading its fixtures by offset. The tours keep their records under
// different members, so the offsets let a single reader, TourFixture, serve them all.
struct S_TourLayout {
    uint32_t eType;
    size_t uFirst;  // offset of the first fixture record in the competition record
    size_t uEnd;    // where the tour's fixture records end (its success rate)
    // Tours with fewer than nine sections leave the rest zeroed, and Tour skips those by their
    // NULL header. The sub-continent tour fills all nine, so a tenth section needs a larger array.
    S_TourSection asSections[9];
};

// Expands to two initialisers, uFirst and uEnd. It relies on m_fBestSuccessRate lying after the
// fixture records in each tour part, since that offset is the limit TourFixture checks against.
#define TOUR_SPAN(part, first) offsetof(CRICKETTOURNAMENT, part.first), offsetof(CRICKETTOURNAMENT, part.m_fBestSuccessRate)

constexpr const char* kTourMatches = "@LNtour matches | | | | | | | | ";
constexpr const char* kTestSeries = "@LNtest series | | | | | | | | ";
constexpr const char* kOdiTournament = "@LNodi tournament | | | | | | | | ";
constexpr const char* kOdiTournamentFinal = "@LNodi tournament final| | | | | | | | ";
constexpr const char* kOneDayInternational = "@LNone day international| | | | | | | | ";

// The order inside a position string is the order on screen, which need not be the order in the
// record: the Caribbean tour shows positions 2, 3, 4 and then 0 and 1, numbered 1 to 5. Positions
// depend on the layout of the tour's part, so moving or resizing a member there means revising the
// strings here.
const S_TourLayout kasTours[] = {
    {TT_AUSTRALIA_LONG_TOUR, TOUR_SPAN(AustraliaLongTour, StageOne),
     {{kTourMatches, "0,1,2,3,5,8,9,10,11", 1},
      {kTestSeries, "4,6,7", 1},
      {kOdiTournament, "12-23", 1},
      {kOdiTournamentFinal, "24-26", 1}}},
    {TT_AUSTRALIA_SHORT_TOUR, TOUR_SPAN(AustraliaShortTour, StageOne),
     {{kTourMatches, "0,1,3,5,6,8,9", 1},
      {kTestSeries, "2,4,7,10", 1},
      {kOdiTournament, "11-16", 1},
      {kOdiTournamentFinal, "17-19", 1}}},
    {TT_CARIBBEAN_TOUR, TOUR_SPAN(CaribbeanTour, Fixtures),
     {{kTourMatches, "2,3,4,0,1", 1}, {kTestSeries, "5-9", 1}, {kOdiTournament, "10-16", 1}}},
    {TT_ENGLAND_LONG_TOUR, TOUR_SPAN(EnglandLongTour, Fixtures),
     {{kTourMatches, "9,0,1,2,10,3,4,5,6,11,12,7,13,8", 1},
      {kOneDayInternational, "22-24", 1},
      {kTestSeries, "14-18", 1},
      {kOdiTournament, "19-21", 1},
      {kOdiTournamentFinal, "25", 1}}},
    {TT_ENGLAND_SHORT_TOUR, TOUR_SPAN(EnglandShortTour, Fixtures),
     {{kTourMatches, "0,3,4,5,1,2,6,7,8,9", 1}, {kOneDayInternational, "13-15", 1}, {kTestSeries, "10-12", 1}}},
    {TT_FULL_ASHES_AUSTRALIA_TOUR, TOUR_SPAN(FullAshesAustraliaTour, StageOne),
     {{kTourMatches, "0,3,4,5,6,1,7,2", 1},
      {kTestSeries, "8-12", 1},
      {"@LNodi tournament| | | | | | | | ", "13-18", 1},
      {"@LNodi tournament finals| | | | | | | | ", "19-21", 1}}},
    {TT_FULL_ASHES_ENGLAND_TOUR, TOUR_SPAN(FullAshesEnglandTour, Fixtures),
     {{kTourMatches, "0,1,2,3,8,9,10,11,12,4,13,14,15,16", 1},
      {"@LNodi series vs england | | | | | | | | ", "5,6,7", 1},
      {kTestSeries, "17-22", 1}}},
    {TT_ODI_TOUR, TOUR_SPAN(OdiTour, WarmUps),
     {{"@LNodi series v bangladesh | | | | | | | | ", "0-2", 1},
      {"@LNpakistan quadrangular tournament | | | | | | | | ", "3-8", 1},
      {"@LNpakistan quadrangular tournament final| | | | | | | | ", "9", 0},
      {"@LNsharjah quadrangular tournament | | | | | | | | ", "30-35", 1},
      {"@LNsharjah quadrangular tournament final| | | | | | | | ", "36", 0},
      {"@LNsouth africa triangular tournament | | | | | | | | ", "57-65", 1},
      {"@LNsouth africa triangular tournament final| | | | | | | | ", "66", 0}}},
    {TT_SOUTH_AFRICA_TOUR, TOUR_SPAN(SouthAfricaTour, StageOne),
     {{kTourMatches, "2,3,4,0,1", 1},
      {kTestSeries, "5-8", 1},
      {kOdiTournament, "9-17", 1},
      {kOdiTournamentFinal, "18", 10}}},
    {TT_SUB_CONTINENT_TOUR, TOUR_SPAN(SubContinentTour, Fixtures),
     {{kTourMatches, "2,1,33,6", 1},
      {"@LNtest v bangladesh | | | | | | | | ", "0", 1},
      {"@LNtest series v pakistan | | | | | | | | ", "3-5", 1},
      {"@LNpakistan quadrangular one day tournament | | | | | | | | ", "7-12", 1},
      {"@LNpakistan quadrangular one day tournament final | | | | | | | | ", "13", 7},
      {"@LNtest series v sri lanka | | | | | | | | ", "30-32", 1},
      {"@LNtest series v india | | | | | | | | ", "34-36", 1},
      {"@LNindia triangular one day tournament | | | | | | | | ", "37-42", 1},
      {"@LNindia triangular one day tournament final| | | | | | | | ", "59", 7}}},
    {TT_NEW_ZEALAND_ZIMBABWE_TOUR, TOUR_SPAN(NzlAndZimTour, Fixtures),
     {{kTourMatches, "0,6", 1},
      {"@LNodi series v new zealand | | | | | | | | ", "1-5", 1},
      {"@LNtest series v new zealand | | | | | | | | ", "7-9", 1},
      {"@LNodi series v zimbabwe | | | | | | | | ", "10-12", 1},
      {"@LNtest series v zimbabwe | | | | | | | | ", "13-14", 1}}},
};
#undef TOUR_SPAN

// The fixture at a position of the tour's table; NULL past the tour's fixture records.
const GENERICMATCH* TourFixture(const CRICKETTOURNAMENT* psT, const S_TourLayout& rTour, int iPosition)
{
    // With records of 20 bytes, position 12 starts 240 bytes after uFirst and must end by byte
    // 260.
    const size_t uAt = rTour.uFirst + (size_t)iPosition * sizeof(GENERICMATCH);
    // The whole record has to fit before uEnd, not just its first byte. A negative position is
    // turned away here too, before the offset is used.
    if (iPosition < 0 || uAt + sizeof(GENERICMATCH) > rTour.uEnd)
        return NULL;
    return reinterpret_cast<const GENERICMATCH*>(reinterpret_cast<const uint8_t*>(psT) + uAt);
}

// Adds the header, then walks the position string once, turning each number or range into rows.
// For "0,1,2,3,5,8" with first number 1, position 5 becomes row 5 and position 8 becomes row 6:
// the count follows the rows, not the positions.
void AddTourSection(S_FixtureList& r, const CRICKETTOURNAMENT* psT, const S_TourLayout& rTour,
                    const S_TourSection& rSection)
{
    AddHeader(r, rSection.pszHeader);
    int iNumber = rSection.iFirstNumber;
    for (const char* psz = rSection.pszPositions; *psz != '\0';) {
        char* pszEnd = NULL;
        // strtol leaves pszEnd behind the digits, and that is how the loop moves on. The strings
        // may hold only numbers, hyphens and commas, because text without digits would not advance
        // psz and the loop would not end.
        const long lFrom = strtol(psz, &pszEnd, 10);
        // A single position is treated as a range of one, so "4" and "12-23" share the loop below.
        // The end of a range is included: "12-23" gives twelve rows.
        long lTo = lFrom;
        psz = pszEnd;
        if (*psz == '-')
            lTo = strtol(psz + 1, &pszEnd, 10), psz = pszEnd;
        if (*psz == ',')
            ++psz;
        for (long l = lFrom; l <= lTo; ++l) {
            const GENERICMATCH* psFixture = TourFixture(psT, rTour, (int)l);
            // A position outside the tour's records is left out and uses up no number.
            if (psFixture == NULL)
                continue;
            AddFixture(r, psFixture, iNumber);
            // Zero must stay zero, or the second row of an unnumbered section would be numbered 1.
            if (iNumber > 0)
                ++iNumber;
        }
    }
}

// Finds the layout by competition type and adds its sections in table order. The result tells
// whether the type is a tour; AddCompetition does not use it.
bool Tour(S_FixtureList& r, const CRICKETTOURNAMENT* psT)
{
    for (const S_TourLayout& rTour : kasTours) {
        if (rTour.eType != psT->eType)
            continue;
        // Set before the first section, as AddHeader reads the spacer for the second and later
        // headers.
        r.pszSpacer = "@LN | | | | | | | | ";
        for (const S_TourSection& rSection : rTour.asSections)
            if (rSection.pszHeader != NULL)
                AddTourSection(r, psT, rTour, rSection);
        return true;
    }
    return false;
}

// Picks the writer by eType, which also says which part of the tournament record may be read. A
// type and a part that do not belong together would show another competition's bytes as fixtures.
void AddCompetition(S_FixtureList& r, const CRICKETTOURNAMENT* psT)
{
    switch (psT->eType) {
    case TT_WORLD_CHAMPIONSHIP: WorldChampionship(r, psT->WorldCup); break;
    case TT_WORLD_SERIES: WorldSeries(r, psT->WorldSeries); break;
    case TT_TEST_SERIES: TestSeries(r, psT->TestSeries); break;
    case TT_COUNTY_CHAMPIONSHIP: CountyLeague(r, psT->CountyChampionship); break;
    case TT_NATIONAL_LEAGUE: CountyLeague(r, psT->NationalLeague); break;
    case TT_STATE_SHIELD: StateLeague(r, psT->StateShield, NULL); break;
    case TT_STATE_ONE_DAY_CUP: StateLeague(r, psT->StateOneDayCup, NULL); break;
    case TT_ENGLISH_COUNTY_SEASON: EnglishSeason(r, psT->EnglishSeason); break;
    case TT_AUSTRALIAN_STATE_SEASON: AustralianSeason(r, psT->AustralianSeason); break;
    default: Tour(r, psT); break;  // the others have no fixtures list
    }
}

// Gives NULL both when the control is missing and when it is not a toggle, so callers can use
// toggle functions on the result without a check of their own.
FeButton* PageToggle(void)
{
    FeButton* psToggle = FeGetScreenButton(kFixturesScreen, 0, kPageToggle);
    return psToggle != NULL && psToggle->eType == FEBT_TOGGLEBUTTON ? psToggle : NULL;
}

// Shared by L1 and R1: moves the toggle one choice back or on, then builds the list again. It
// reports the key as handled even when there was nothing to move.
int StepPage(bool bForward)
{
    FeButton* psToggle = PageToggle();
    const char* pszPage = psToggle != NULL ? FeButtonGetText(psToggle) : NULL;
    // A blank choice comes from kNoPages and means the competition has no pages, so neither the
    // toggle nor the list is touched.
    if (psToggle == NULL || (pszPage != NULL && strcmp(pszPage, " ") == 0))
        return FE_HANDLED;
    if (bForward)
        FeButtonOnR1(psToggle);
    else
        FeButtonOnL1(psToggle);
    FillSeasonListControlWithFixtures();
    return FE_HANDLED;
}

}  // namespace

// Rebuilds the whole list from the tournament held in the frontend root. It works on the root's
// current screen, so that must already be the fixtures screen when this is called.
void FillSeasonListControlWithFixtures(void)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeListControl* psList = psScreen != NULL ? psScreen->pListControls : NULL;
    if (PageToggle() == NULL || psList == NULL) {
        LogPrintf("(FillSeasonListControlWithFixtures) : Unable to find the list control or page toggle!\n");
        return;
    }
    // Cleared before filling, or paging would append a second copy under the first.
    FeListControlClear(psList);
    // bLines starts false to match the list just emptied, so the first header gets no spacer.
    S_FixtureList sList = {psList, " | | | | | | | | ", false};
    AddCompetition(sList, &FeGetRoot()->msTournament);
    FeListControlActivate(psList);
}

// Prepares the toggle and arrows for the current competition and only then fills the list. The
// target is the screen being entered; without it or the toggle, nothing beyond the footer call is
// done.
int OnFixturesTransitionIn(void* pTarget)
{
    FeFrameShowRightFooter(0);
    FeScreen* psScreen = (FeScreen*)pTarget;
    FeButton* psToggle = PageToggle();
    if (psScreen == NULL || psToggle == NULL)
        return FE_HANDLED;
    FeButton* psFirst = FeGetScreenButton(kFixturesScreen, 0, kPageArrowFirst);
    FeButton* psSecond = FeGetScreenButton(kFixturesScreen, 0, kPageArrowSecond);
    FeButtonSetVisible(psFirst, 0);
    FeButtonSetVisible(psSecond, 0);
    // The toggle may still hold the choices of an earlier competition, so they are dropped before
    // either set is put in.
    FeToggleButtonClearChoices(psToggle);
    if (FeGetRoot()->msTournament.eType == TT_INTERNATIONAL_SEASON) {
        FeToggleButtonSetChoices(psToggle, kPagesInternationalSeason);
        FeToggleButtonSelect(psToggle, "sharjah cup");
        FeButtonSetVisible(psFirst, 1);
        FeButtonSetVisible(psSecond, 1);
    } else {
        FeToggleButtonSetChoices(psToggle, kNoPages);
    }
    if (psScreen->pListControls != NULL)
        FillSeasonListControlWithFixtures();
    return FE_HANDLED;
}

int OnFixturesL1(void*)
{
    return StepPage(false);
}

int OnFixturesR1(void*)
{
    return StepPage(true);
}
