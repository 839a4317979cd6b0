// The English county season: starting it from its team select screen, and recording each
// fixture into the part it belongs to (the championship, the national league or the
// knockout cup), with each part's end shown once.
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/county/county.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/record/record.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

// The profile's win counters of the three competitions a season holds (the after-match
// update's columns for the stand-alone competitions).
constexpr int kWinColumnChampionship = 5;
constexpr int kWinColumnNationalLeague = 6;
constexpr int kWinColumnKnockout = 7;

CRICKETTOURNAMENT* SeasonRecord(void)
{
    return &FeGetRoot()->msTournament;
}

FeButton* SeasonDayControl(int iId)
{
    return FeGetScreenButton(kEcSeasonDayScreen, 0, iId);
}

// A part's end: its trophy bit and a win when a human side won it, then its end screen,
// once. Returns whether the end screen is shown.
bool PartEnd(S_TournamentHead* psHead, bool bEnded, int (*pfnHumanWon)(void), int iTrophyBit, int iColumn,
             int iScreen)
{
    if (!bEnded || psHead->bEndShown != 0)
        return false;
    if (pfnHumanWon()) {
        S_UserTrophies* ps = TournamentCurrentTrophies();
        ps->m_uTrophyFlags |= 1u << iTrophyBit;
        // A byte: the count wraps after 255.
        ps->m_aucWinCounts[iColumn] = (uint8_t)(ps->m_aucWinCounts[iColumn] + 1);
    }
    psHead->bEndShown = 1;
    SetCurrentScreen(iScreen);
    return true;
}

// The standings of the part the fixture belonged to, and the part's end. Returns whether an
// end screen is shown.
bool RecordIntoPart(uint32_t ePart, const GENERICMATCH* psPlayed)
{
    CRICKETTOURNAMENT* psRecord = SeasonRecord();
    S_EnglishSeasonPart& r = psRecord->EnglishSeason;
    if (ePart == TT_NATIONAL_LEAGUE) {
        S_CountyLeaguePart& s = r.League.sPart;
        for (int d = 0; d < kCountyDivisions; ++d) {
            TournamentUpdateStandings(s.Standings[d], kCountyDivisionTeams, psPlayed, kPointsNationalLeague);
            TournamentSortStandings(TournamentSubRecord(&r.League), s.Standings[d], kCountyDivisionTeams);
        }
        return PartEnd(&r.League.sHead, EcBothDivisionsPlayed(s), EnglishSeason1DayHumanWon, kTrophyBitSeasonLeague,
                       kWinColumnNationalLeague, kEc1DayProRegScreen);
    }
    if (ePart == TT_COUNTY_CHAMPIONSHIP) {
        S_CountyLeaguePart& s = r.Championship.sPart;
        for (int iTeam : {(int)psPlayed->TeamA, (int)psPlayed->TeamB})
            if (GENERICSTANDING* psRow = EcStandingsRow(s, iTeam))
                TournamentAddFirstClassPoints(psPlayed, iTeam, MatchGetRecord(), psRow);
        for (int d = 0; d < kCountyDivisions; ++d)
            TournamentSortStandings(TournamentSubRecord(&r.Championship), s.Standings[d], kCountyDivisionTeams);
        return PartEnd(&r.Championship.sHead, EcBothDivisionsPlayed(s), EnglishSeasonChampionshipHumanWon,
                       kTrophyBitSeasonChampionship, kWinColumnChampionship, kEcChampionshipProRegScreen);
    }
    return PartEnd(&r.Knockout.sHead, (r.Knockout.sPart.Final.Info & GENERICMATCH_INFO_PLAYED) != 0,
                   EnglishSeasonKnockoutHumanWon, kTrophyBitSeasonKnockout, kWinColumnKnockout,
                   kEcKnockoutWinnerScreen);
}

}  // namespace

int OnGoToEnglishSeasonDay(void*)
{
    const S_EcSettings s = EcReadSettings(TT_ENGLISH_COUNTY_SEASON);
    FeRoot* psRoot = FeGetRoot();
    if (psRoot->mpCurrentScreen == NULL || psRoot->mpCurrentScreen->pCurrentWindow == NULL)
        return FE_REFUSED;
    CRICKETTOURNAMENT* psRecord = SeasonRecord();
    InitTournament(TT_ENGLISH_COUNTY_SEASON, (uint32_t)s.iMode, psRecord, s.iParameter, s.iOvers);
    EcSetHumanCounties(psRecord, psRoot->mpCurrentScreen->pCurrentWindow->pButtons);
    EcSeasonFillDayScreen(TournamentNextUnplayedGame(psRecord), 1);
    SetCurrentScreen(kEcSeasonDayScreen);
    return FE_HANDLED;
}

void EnglishSeasonUpdateAfterMatch(int bRecord)
{
    CRICKETTOURNAMENT* psRecord = SeasonRecord();
    GENERICMATCH* psPlayed = TournamentNextUnplayedGame(psRecord);
    // The part the fixture belongs to, before the recording moves the season on.
    const uint32_t ePart = psRecord->EnglishSeason.CurrentHead.eType;
    if (psPlayed != NULL && bRecord)
        TournamentRecordFixture(psPlayed);

    GENERICMATCH* psNext = TournamentNextUnplayedGame(psRecord);
    if (psNext != NULL) {
        EcSeasonFillDayScreen(psNext, 0);
    } else {
        if (FeButton* ps = SeasonDayControl(18))
            FeButtonSetText(ps, "league over");
        for (int iId : {200, 201, 24, 25, 19, 16, 17})
            if (FeButton* ps = SeasonDayControl(iId))
                FeButtonSetVisible(ps, 0);
    }

    if (psPlayed != NULL && bRecord) {
        if (RecordIntoPart(ePart, psPlayed))
            return;
        GenericMatchResultIntoButtons(psPlayed, SeasonDayControl(30), SeasonDayControl(31));
    }
    SetCurrentScreen(kEcSeasonDayScreen);
}
