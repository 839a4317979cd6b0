// The county championship and the national league: starting them from their team select
// screens, recording each fixture, the next season, and the screens of their ends.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/county/county.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

// What tells the two leagues apart.
struct LEAGUE {
    // Handed to EcReadSettings and InitTournament when the league starts, and tested after a match
    // to choose how its points are added.
    uint32_t eType;
    int iDayScreen;
    // Shown in place of the day screen after a recorded match, once, when the last fixture of both
    // divisions has been played.
    int iEndScreen;
    int bAlt;  // the coloured badges
};
constexpr LEAGUE kChampionship = {TT_COUNTY_CHAMPIONSHIP, kEcChampionshipDayScreen, kEcChampionshipProRegScreen, 0};
constexpr LEAGUE kNationalLeague = {TT_NATIONAL_LEAGUE, kEc1DayDayScreen, kEc1DayProRegScreen, 1};

CRICKETTOURNAMENT* LeaguesRecord(void)
{
    return &FeGetRoot()->msTournament;
}

// Looks in window 0 of the league's day screen. Both day screens share the control ids used below:
// 18 and 19 for captions, 30 and 31 for the result.
FeButton* LeaguesDayControl(const LEAGUE& l, int iId)
{
    return FeGetScreenButton(l.iDayScreen, 0, iId);
}

// Takes a NULL button, so a lookup can be passed straight in without testing whether the screen
// has that control.
void LeaguesSetCaption(FeButton* psButton, const char* pszText)
{
    if (psButton != NULL)
        FeButtonSetText(psButton, pszText);
}

void LeaguesResultLines(const LEAGUE& l, const GENERICMATCH* psFixture)
{
    GenericMatchResultIntoButtons(psFixture, LeaguesDayControl(l, 30), LeaguesDayControl(l, 31));
}

// The day screen after a start or a new season: the panel from the first fixture (hidden,
// with a blank division caption, when there is none) and its result lines.
void ShowFirstFixture(const LEAGUE& l, int bBlankWithout)
{
    CRICKETTOURNAMENT* psRecord = LeaguesRecord();
    GENERICMATCH* psNext = TournamentNextUnplayedGame(psRecord);
    EcRefreshLeaguePanel(l.iDayScreen, psNext, psRecord, l.bAlt, 1);
    // StartLeague passes 0 for bBlankWithout and leaves caption 19 alone here; NewSeason passes 1,
    // so a caption from the finished season does not stay behind.
    if (psNext == NULL && bBlankWithout)
        LeaguesSetCaption(LeaguesDayControl(l, 19), " ");
    if (psNext != NULL)
        LeaguesResultLines(l, psNext);
}

int StartLeague(const LEAGUE& l)
{
    const S_EcSettings s = EcReadSettings(l.eType);
    FeRoot* psRoot = FeGetRoot();
    // Refuses before InitTournament runs, so the tournament record is left untouched when there is
    // no window to read the team toggles from.
    if (psRoot->mpCurrentScreen == NULL || psRoot->mpCurrentScreen->pCurrentWindow == NULL)
        return FE_REFUSED;
    CRICKETTOURNAMENT* psRecord = LeaguesRecord();
    InitTournament(l.eType, (uint32_t)s.iMode, psRecord, s.iParameter, s.iOvers);
    // The toggles are read from the window that is current now, so this must come before
    // SetCurrentScreen below moves on to the day screen.
    EcSetHumanCounties(psRecord, psRoot->mpCurrentScreen->pCurrentWindow->pButtons);
    ShowFirstFixture(l, 0);
    SetCurrentScreen(l.iDayScreen);
    return FE_HANDLED;
}

// Expects the match just played to be still the next unplayed fixture. It finds that fixture,
// records it, refreshes the day screen, updates the tables and then picks the screen to show. With
// bRecord 0 the fixture and the tables are left alone, but the panel and the result lines are
// still refreshed.
void UpdateAfterMatch(const LEAGUE& l, int bRecord)
{
    CRICKETTOURNAMENT* psRecord = LeaguesRecord();
    // Must be fetched before the recording: once the fixture is marked played, the same call moves
    // on to the one after it.
    GENERICMATCH* psPlayed = TournamentNextUnplayedGame(psRecord);
    if (psPlayed != NULL && bRecord)
        TournamentRecordFixture(psPlayed);

    GENERICMATCH* psNext = TournamentNextUnplayedGame(psRecord);
    // The national league fills its badges before it looks at the fixture.
    EcRefreshLeaguePanel(l.iDayScreen, psNext, psRecord, l.bAlt, l.bAlt);
    if (psNext == NULL) {
        LeaguesSetCaption(LeaguesDayControl(l, 19), " ");
        LeaguesSetCaption(LeaguesDayControl(l, 18), "league over");
    }
    // The panel above shows the fixture to come, while the result lines show the one just played,
    // so the two use different pointers.
    if (psPlayed != NULL)
        LeaguesResultLines(l, psPlayed);

    if (psPlayed != NULL && bRecord) {
        S_CountyLeaguePart& r = psRecord->CountyChampionship;
        if (l.eType == TT_COUNTY_CHAMPIONSHIP) {
            // First-class points are added one side at a time, and each side is looked up by its
            // id in both divisions. A side without a row is passed over.
            for (int iTeam : {(int)psPlayed->TeamA, (int)psPlayed->TeamB})
                if (GENERICSTANDING* psRow = EcStandingsRow(r, iTeam))
                    TournamentAddFirstClassPoints(psPlayed, iTeam, MatchGetRecord(), psRow);
            // Both tables are sorted again, because the row lookup does not tell which division it
            // came from.
            for (int d = 0; d < kCountyDivisions; ++d)
                TournamentSortStandings(psRecord, r.Standings[d], kCountyDivisionTeams);
        } else {
            // The fixture's division is not worked out here: the tables of both divisions are
            // given the same fixture and then sorted.
            for (int d = 0; d < kCountyDivisions; ++d) {
                TournamentUpdateStandings(r.Standings[d], kCountyDivisionTeams, psPlayed, kPointsNationalLeague);
                TournamentSortStandings(psRecord, r.Standings[d], kCountyDivisionTeams);
            }
        }
        // Setting bEndShown before the jump limits the end screen to one showing. The return is
        // needed, or the day screen would replace it at once.
        if (EcBothDivisionsPlayed(r) && psRecord->bEndShown == 0) {
            psRecord->bEndShown = 1;
            SetCurrentScreen(l.iEndScreen);
            return;
        }
    }
    SetCurrentScreen(l.iDayScreen);
}

// Rebuilds the record in place with TM_NEW_SEASON. The human counties are not read from toggles
// here as StartLeague does, since no team select screen comes before this.
void NewSeason(const LEAGUE& l, int iOvers)
{
    InitTournament(l.eType, TM_NEW_SEASON, LeaguesRecord(), 1, iOvers);
    ShowFirstFixture(l, 1);
    SetCurrentScreen(l.iDayScreen);
}

// ---------------------------------------------------------------------------------------
// Promotion and relegation, winners

FeButton* WindowControl(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

// Transition-in handlers get their screen as a void pointer. A NULL screen or an empty window list
// gives NULL, which WindowControl accepts.
FeWindow* ScreenWindow0(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

// iTeam must be an id that TeamGetById knows, because the result is used without a NULL test; the
// same holds for Badge.
const char* LowerName(int iTeam)
{
    return FeLowerText(TeamGetById(iTeam)->m_pszName);
}

const char* Badge(int iTeam, bool bAlt)
{
    const CRICKETTEAM* ps = TeamGetById(iTeam);
    return FeLowerText(bAlt ? ps->m_pszBadgeAlt : ps->m_pszBadge);
}

// Fills the screen from the two sorted tables, where a row's index is its position. A failed
// lookup is logged under pszWho and still returns FE_HANDLED.
int ProRegTransitionIn(void* pTarget, const char* pszWho, S_CountyLeaguePart& r, bool bAlt)
{
    if (pTarget == NULL) {
        LogPrintf("%s : Invalid Screen Pointer!!!\n", pszWho);
        return FE_HANDLED;
    }
    FeWindow* psWindow = ScreenWindow0(pTarget);
    if (psWindow == NULL) {
        LogPrintf("%s : Invalid Window Pointer!!!\n", pszWho);
        return FE_HANDLED;
    }
    FeButton* ps200 = WindowControl(psWindow, 200);
    FeButton* ps2 = WindowControl(psWindow, 2);
    FeButton* ps201 = WindowControl(psWindow, 201);
    FeButton* ps8 = WindowControl(psWindow, 8);
    // The two division leaders need all four of these controls, so nothing is written when one is
    // missing. The six names further down are optional and skipped one by one.
    if (ps200 == NULL || ps2 == NULL || ps201 == NULL || ps8 == NULL) {
        LogPrintf("%s : Invalid Button Pointer!!!\n", pszWho);
        return FE_HANDLED;
    }
    const int iTop1 = (int)r.Standings[0][0].Team, iTop2 = (int)r.Standings[1][0].Team;
    FeButtonSetTexture(ps200, Badge(iTop1, bAlt));
    FeButtonSetText(ps2, LowerName(iTop1));
    FeButtonSetTexture(ps201, Badge(iTop2, bAlt));
    FeButtonSetText(ps8, LowerName(iTop2));
    // Names the teams that change divisions. For k = 0, 1, 2 controls 5, 6, 7 take rows 6, 7, 8 of
    // the first table, and controls 11, 12, 13 take rows 0, 1, 2 of the second.
    for (int k = 0; k < 3; ++k) {
        LeaguesSetCaption(WindowControl(psWindow, 5 + k), LowerName((int)r.Standings[0][6 + k].Team));
        LeaguesSetCaption(WindowControl(psWindow, 11 + k), LowerName((int)r.Standings[1][k].Team));
    }
    return FE_HANDLED;
}

int LeaguesWinnerTransitionIn(void* pTarget, const char* pszWho, int iWinner, bool bAlt)
{
    if (pTarget == NULL) {
        LogPrintf("%s : Invalid Screen!!!\n", pszWho);
        return FE_HANDLED;
    }
    // A negative winner means there is no team to show, so the screen keeps what it had. The test
    // must come before the team lookups, which need a real id.
    if (iWinner < 0)
        return FE_HANDLED;
    FeWindow* psWindow = ScreenWindow0(pTarget);
    FeButton* psName = WindowControl(psWindow, 11);
    FeButton* psLogo = WindowControl(psWindow, 7);
    if (psName == NULL || psLogo == NULL)
        return FE_HANDLED;
    FeButtonSetText(psName, LowerName(iWinner));
    FeButtonSetTexture(psLogo, Badge(iWinner, bAlt));
    return FE_HANDLED;
}

// The winner and promotion screens serve both a stand-alone competition and the county season, and
// this tells which part of the record to read.
bool LeaguesIsSeason(void)
{
    return LeaguesRecord()->eType == TT_ENGLISH_COUNTY_SEASON;
}

// The championship, or the season's championship part; likewise the league.
S_CountyLeaguePart& ChampionshipPart(void)
{
    // Returns a reference into the shared record, not a copy, so the screens see the tables as
    // they were last sorted.
    CRICKETTOURNAMENT* ps = LeaguesRecord();
    return LeaguesIsSeason() ? ps->EnglishSeason.Championship.sPart : ps->CountyChampionship;
}
S_CountyLeaguePart& LeaguePart(void)
{
    CRICKETTOURNAMENT* ps = LeaguesRecord();
    return LeaguesIsSeason() ? ps->EnglishSeason.League.sPart : ps->NationalLeague;
}

}  // namespace

// A team's row in either division; NULL when neither holds it.
GENERICSTANDING* EcStandingsRow(S_CountyLeaguePart& r, int iTeam)
{
    // Rows change places when a table is sorted, so a returned pointer must be used before the
    // next TournamentSortStandings.
    for (int d = 0; d < kCountyDivisions; ++d)
        for (int k = 0; k < kCountyDivisionTeams; ++k)
            if (r.Standings[d][k].Team == (uint32_t)iTeam)
                return &r.Standings[d][k];
    return NULL;
}

// Tests just the last fixture of each division, so it relies on a division's fixtures being played
// in list order.
bool EcBothDivisionsPlayed(const S_CountyLeaguePart& r)
{
    for (int d = 0; d < kCountyDivisions; ++d)
        if (!(r.Fixtures[d][kCountyDivisionFixtures - 1].Info & GENERICMATCH_INFO_PLAYED))
            return false;
    return true;
}

void EnglishCountyChampionshipUpdateAfterMatch(int bRecord)
{
    UpdateAfterMatch(kChampionship, bRecord);
}

void EnglishCounty1DayUpdateAfterMatch(int bRecord)
{
    UpdateAfterMatch(kNationalLeague, bRecord);
}

int OnGoToEnglishChampionshipDay(void*)
{
    return StartLeague(kChampionship);
}

int OnGoToEnglish1DayDay(void*)
{
    return StartLeague(kNationalLeague);
}

int OnEcChampionshipStartNewSeason(void*)
{
    // The championship passes -1 where the national league passes a number of overs.
    NewSeason(kChampionship, -1);
    return FE_HANDLED;
}

int OnEc1DayStartNewSeason(void*)
{
    // The finished season's overs, read before its builder rewrites the fixtures.
    const int iOvers = LeaguesRecord()->NationalLeague.Fixtures[0][0].Overs;
    NewSeason(kNationalLeague, iOvers);
    return FE_HANDLED;
}

int OnEcSeasonStartNewSeason(void*)
{
    CRICKETTOURNAMENT* psRecord = LeaguesRecord();
    // The season's overs are taken from the first fixture of its league part, and must be read
    // before InitTournament rebuilds the same record.
    const int iOvers = psRecord->EnglishSeason.League.sPart.Fixtures[0][0].Overs;
    InitTournament(TT_ENGLISH_COUNTY_SEASON, TM_NEW_SEASON, psRecord, 1, iOvers);
    EcSeasonFillDayScreen(TournamentNextUnplayedGame(psRecord), 1);
    SetCurrentScreen(kEcSeasonDayScreen);
    return FE_HANDLED;
}

int OnEcChampionshipProRegTransitionIn(void* pTarget)
{
    // One layout of screen 208 serves the championship and the county season's part.
    return ProRegTransitionIn(pTarget, "(OnEcChampionshipProRegTransitionInp)", ChampionshipPart(), false);
}

int OnEc1DayProRegTransitionIn(void* pTarget)
{
    return ProRegTransitionIn(pTarget, "(OnEc1DayProRegTransitionInp)", LeaguePart(), true);
}

// Reads the season's part without asking LeaguesIsSeason, so it must run only while the record
// holds a county season. The same goes for the one-day handler after it.
int OnEcSeasonProRegChampTransitionIn(void* pTarget)
{
    return ProRegTransitionIn(pTarget, "(OnEcSeasonProRegChampTransitionIn)",
                              LeaguesRecord()->EnglishSeason.Championship.sPart, false);
}

int OnEcSeasonProReg1DayTransitionIn(void* pTarget)
{
    return ProRegTransitionIn(pTarget, "(OnEcSeasonProReg1DayTransitionIn)", LeaguesRecord()->EnglishSeason.League.sPart,
                              true);
}

// The winner is the first row of the first division's sorted table; the second division plays no
// part.
int OnEnglishCountyChampionshipWinnerTransitionIn(void* pTarget)
{
    return LeaguesWinnerTransitionIn(pTarget, "(OnEnglishCountyChampionshipWinnerTransitionInp)",
                              (int)ChampionshipPart().Standings[0][0].Team, false);
}

int OnEnglishCounty1DayWinnerTransitionIn(void* pTarget)
{
    return LeaguesWinnerTransitionIn(pTarget, "(OnEnglishCounty1DayWinnerTransitionInp)",
                              (int)LeaguePart().Standings[0][0].Team, true);
}

int OnEnglishCountyKnockoutWinnerTransitionIn(void* pTarget)
{
    if (pTarget == NULL) {
        LogPrintf("(OnEnglishCountyKnockoutWinnerTransitionInp) : Invalid Screen!!!\n");
        return FE_HANDLED;
    }
    CRICKETTOURNAMENT* ps = LeaguesRecord();
    // A cup has no table, so its winner comes from the final, in the season's part or the
    // stand-alone record. A negative result leaves the screen unchanged.
    const GENERICMATCH* psFinal =
        LeaguesIsSeason() ? &ps->EnglishSeason.Knockout.sPart.Final : &ps->CountyKnockout.Final;
    return LeaguesWinnerTransitionIn(pTarget, "(OnEnglishCountyKnockoutWinnerTransitionInp)", GetWinnerOfMatch(psFinal),
                              false);
}
