// Series winners, the human-won tests with their trophy bits, and awarded fixtures.
#include <cstdio>

#include "engine/plugin/random/random.h"
#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

CRICKETTOURNAMENT* WinnersCurrent(void)
{
    return &FeGetRoot()->msTournament;
}

bool WinnersPlayed(const GENERICMATCH& s)
{
    // Info also packs the fixture's month and day, so the played flag is masked out rather than
    // the whole word compared.
    return (s.Info & GENERICMATCH_INFO_PLAYED) != 0;
}

// A fixture's winner once it has been played (asking an unplayed one is logged), else -2.
int WinnerOf(const GENERICMATCH& s)
{
    return WinnersPlayed(s) ? GetWinnerOfMatch(&s) : TOURNAMENT_WINNER_NOT_PLAYED;
}

// A team of the table that a user plays; a fixture's no-team or a damaged id is nobody's.
bool IsHuman(int iTeam)
{
    return iTeam >= 0 && iTeam < kTeamCount && TournamentIsHuman(WinnersCurrent(), iTeam) != 0;
}

bool FinalWonByHuman(const GENERICMATCH& sFinal)
{
    return IsHuman(WinnerOf(sFinal));
}

// Both divisions' last fixtures played and division 1's leader human.
bool LeagueWonByHuman(const S_CountyLeaguePart& s)
{
    // The leader is whoever stands in row 0 of division 1's table, so this holds only for
    // standings already sorted. Both divisions must be finished, although only the first one's
    // leader is looked at.
    return WinnersPlayed(s.Fixtures[0][kCountyDivisionFixtures - 1]) && WinnersPlayed(s.Fixtures[1][kCountyDivisionFixtures - 1]) &&
           IsHuman((int)s.Standings[0][0].Team);
}

// The bit is ORed in, so setting a trophy a second time changes nothing and the other trophies of
// that difficulty stay.
void SetTrophy(int iBit)
{
    S_UserProfile* ps = UserGetCurrent();
    // The difficulty indexes m_asTrophies, so a value outside 0 to kUserDifficulties - 1 is
    // counted as 0 instead of reaching past the array.
    const int iDifficulty = ps->m_iDifficulty >= 0 && ps->m_iDifficulty < kUserDifficulties ? ps->m_iDifficulty : 0;
    ps->m_asTrophies[iDifficulty].m_uTrophyFlags |= 1u << iBit;
}

// The won tests ask this first and stop when it fails, so a competition's part of the record is
// read only while the record holds that competition.
bool Is(uint32_t eType)
{
    return WinnersCurrent()->eType == eType;
}

// A coin: odd gives the fixture's second team, even its first.
int FlipBetween(const GENERICMATCH& s)
{
    return (RpRandomMT() & 1) ? s.TeamB : s.TeamA;
}

// The knockouts whose tied limited-overs matches the coin settles.
bool KnockoutSettledByCoin(void)
{
    const CRICKETTOURNAMENT* p = WinnersCurrent();
    // A season qualifies only while its CurrentHead is the county knockout. A tie in its
    // championship or league is left as a tie.
    return p->eType == TT_COUNTY_KNOCKOUT || p->eType == TT_INTERNATIONAL_KNOCKOUT ||
           (p->eType == TT_ENGLISH_COUNTY_SEASON && p->EnglishSeason.CurrentHead.eType == TT_COUNTY_KNOCKOUT);
}

}  // namespace

// Counts the wins of iTeam and of its opponent; an unplayed fixture or a result naming neither
// side adds to neither count. Two wins against one with two drawn gives the side with two, and
// level counts give kTeamNone. It does not ask whether the series is over, so callers that need
// this check it first.
int GetSeriesWinner(const GENERICMATCH* pasFixtures, int iCount, int iTeam)
{
    if (pasFixtures == NULL) {
        LogPrintf("(GetSeriesWinner) : Invalid Pointer Passed\n");
        return kTeamNone;
    }
    if (iCount <= 0)
        return kTeamNone;
    // The opponent comes from the first fixture alone, so all the fixtures passed must be between
    // the same two teams. Home and away may swap from one to the next.
    const int iOther = pasFixtures[0].TeamA == iTeam ? pasFixtures[0].TeamB : pasFixtures[0].TeamA;
    int iWins = 0, iOtherWins = 0;
    for (int i = 0; i < iCount; ++i) {
        const int iWinner = WinnerOf(pasFixtures[i]);
        iWins += iWinner == iTeam ? 1 : 0;
        // The test for 0 or more keeps an unplayed fixture's -2 from matching an opponent id that
        // is itself negative.
        iOtherWins += iWinner >= 0 && iWinner == iOther ? 1 : 0;
    }
    if (iWins == iOtherWins)
        return kTeamNone;
    return iWins > iOtherWins ? iTeam : iOther;
}

int WorldCupHumanWon(void)
{
    return Is(TT_WORLD_CHAMPIONSHIP) && FinalWonByHuman(WinnersCurrent()->WorldCup.Final) ? 1 : 0;
}

int WorldSeriesHumanWon(void)
{
    if (!Is(TT_WORLD_SERIES))
        return 0;
    const GENERICMATCH* pas = WinnersCurrent()->WorldSeries.Finals;
    // TeamB is only the side to count from: GetSeriesWinner returns whichever side won more, so a
    // human TeamA is found too. Level finals give kTeamNone, which is no human.
    return WinnersPlayed(pas[kWorldSeriesFinals - 1]) && IsHuman(GetSeriesWinner(pas, kWorldSeriesFinals, pas[0].TeamB)) ? 1 : 0;
}

int IntlKnockoutHumanWon(void)
{
    return Is(TT_INTERNATIONAL_KNOCKOUT) && FinalWonByHuman(WinnersCurrent()->IntlKnockout.Final) ? 1 : 0;
}

int TestSeriesHumanWon(void)
{
    if (!Is(TT_TEST_SERIES))
        return 0;
    // A series is won once it is over: every test recorded, and more of them won. (A side
    // that merely leads would take the trophy after its first win and a win count after
    // every later test.)
    const S_TestSeriesPart& s = WinnersCurrent()->TestSeries;
    // The count bounds the walk over Fixtures, so a stored value above kTestSeriesMaxMatches is
    // cut to it.
    const int iCount = s.MatchCount > kTestSeriesMaxMatches ? kTestSeriesMaxMatches : s.MatchCount;
    // An empty series needs its own test, because with both counts at 0 MatchesDone < iCount is
    // false and would not stop it.
    if (iCount == 0 || s.MatchesDone < iCount)
        return 0;
    return IsHuman(GetSeriesWinner(s.Fixtures, iCount, s.Fixtures[0].TeamB)) ? 1 : 0;
}

int EnglishCountyChampionshipHumanWon(void)
{
    return Is(TT_COUNTY_CHAMPIONSHIP) && LeagueWonByHuman(WinnersCurrent()->CountyChampionship) ? 1 : 0;
}

int EnglishCounty1DayHumanWon(void)
{
    return Is(TT_NATIONAL_LEAGUE) && LeagueWonByHuman(WinnersCurrent()->NationalLeague) ? 1 : 0;
}

int EnglishCountyKnockoutHumanWon(void)
{
    return Is(TT_COUNTY_KNOCKOUT) && FinalWonByHuman(WinnersCurrent()->CountyKnockout.Final) ? 1 : 0;
}

// Asking is also awarding: a won championship sets its trophy bit in the current user's profile on
// every call. The other season tests for a single competition work the same way.
int EnglishSeasonChampionshipHumanWon(void)
{
    if (!Is(TT_ENGLISH_COUNTY_SEASON) || !LeagueWonByHuman(WinnersCurrent()->EnglishSeason.Championship.sPart))
        return 0;
    SetTrophy(kTrophyBitSeasonChampionship);
    return 1;
}

int EnglishSeason1DayHumanWon(void)
{
    if (!Is(TT_ENGLISH_COUNTY_SEASON) || !LeagueWonByHuman(WinnersCurrent()->EnglishSeason.League.sPart))
        return 0;
    SetTrophy(kTrophyBitSeasonLeague);
    return 1;
}

int EnglishSeasonKnockoutHumanWon(void)
{
    if (!Is(TT_ENGLISH_COUNTY_SEASON) || !FinalWonByHuman(WinnersCurrent()->EnglishSeason.Knockout.sPart.Final))
        return 0;
    SetTrophy(kTrophyBitSeasonKnockout);
    return 1;
}

int EnglishSeasonHumanWon(void)
{
    if (!Is(TT_ENGLISH_COUNTY_SEASON))
        return 0;
    // Both tests run before anything can return, and their results are kept, so each competition
    // already won gets its own trophy even when the league is unfinished or the other one was
    // lost.
    const int bChampionship = EnglishSeasonChampionshipHumanWon();
    const int bKnockout = EnglishSeasonKnockoutHumanWon();
    const S_CountyLeaguePart& sLeague = WinnersCurrent()->EnglishSeason.League.sPart;
    if (!WinnersPlayed(sLeague.Fixtures[0][kCountyDivisionFixtures - 1]) ||
        !WinnersPlayed(sLeague.Fixtures[1][kCountyDivisionFixtures - 1]))
        return 0;
    // This sets the league's trophy as well, whether or not the championship and knockout were
    // won. Only the return value needs all three.
    if (!EnglishSeason1DayHumanWon())
        return 0;
    return bChampionship && bKnockout ? 1 : 0;
}

int AustralianStateShieldHumanWon(void)
{
    return Is(TT_STATE_SHIELD) && FinalWonByHuman(WinnersCurrent()->StateShield.Final) ? 1 : 0;
}

int AustralianState1DayHumanWon(void)
{
    return Is(TT_STATE_ONE_DAY_CUP) && FinalWonByHuman(WinnersCurrent()->StateOneDayCup.Final) ? 1 : 0;
}

int AustralianSeasonShieldHumanWon(void)
{
    if (!Is(TT_AUSTRALIAN_STATE_SEASON) || !FinalWonByHuman(WinnersCurrent()->AustralianSeason.Shield.sPart.Final))
        return 0;
    SetTrophy(kTrophyBitSeasonShield);
    return 1;
}

int AustralianSeason1DayHumanWon(void)
{
    if (!Is(TT_AUSTRALIAN_STATE_SEASON) || !FinalWonByHuman(WinnersCurrent()->AustralianSeason.OneDayCup.sPart.Final))
        return 0;
    SetTrophy(kTrophyBitSeasonOneDayCup);
    return 1;
}

int AustralianSeasonHumanWon(void)
{
    if (!Is(TT_AUSTRALIAN_STATE_SEASON))
        return 0;
    // The shield is tested on its own line and the one-day cup stands left of the &&, so both
    // calls run and both trophies can be set. Joined the other way round, a lost shield would skip
    // the cup.
    const int bShield = AustralianSeasonShieldHumanWon();
    return AustralianSeason1DayHumanWon() && bShield ? 1 : 0;
}

// Settles two cases: a fixture with no result yet is awarded to a side, and a tied limited-overs
// knockout goes to the flip of a coin. A fixture with another result is left as it is.
void TournamentAwardVictory(GENERICMATCH* psFixture)
{
    if (psFixture == NULL)
        return;
    GENERICMATCH& s = *psFixture;
    if (s.Winner == TOURNAMENT_WINNER_NOT_PLAYED) {
        s.Awarded = 1;
        const bool bFirstHuman = IsHuman(s.TeamA), bSecondHuman = IsHuman(s.TeamB);
        // With one human side the win goes to its opponent: if TeamA is the user's, TeamB wins.
        // Two human sides or none leave it to the coin.
        if (bFirstHuman == bSecondHuman)
            s.Winner = (int8_t)FlipBetween(s);
        else
            s.Winner = bFirstHuman ? s.TeamB : s.TeamA;
        return;
    }
    // Overs of -1 marks a match without an overs limit, and such a match keeps its tie even in a
    // knockout.
    if (s.Winner != TOURNAMENT_WINNER_TIED || s.Overs == -1 || !KnockoutSettledByCoin())
        return;
    CRICKETMATCH* psMatch = MatchGetRecord();
    const int iCoin = (int)psMatch->m_iWinner;
    // A coin already flipped for this match (a winner that is one of its two teams) stands.
    if (iCoin == s.TeamA || iCoin == s.TeamB) {
        s.Winner = (int8_t)iCoin;
        return;
    }
    const int iWinner = FlipBetween(s);
    s.Winner = (int8_t)iWinner;
    // The match record keeps the coin's choice, so if the same match is taken again as a tie, the
    // test above finds the team and neither flips nor shows the message again.
    psMatch->m_iWinner = (uint32_t)iWinner;
    char szText[160];
    snprintf(szText, sizeof(szText), "%s has been awarded victory by the flip of a coin.", TeamGetById(iWinner)->m_pszName);
    FeMessageBox(UtilStrLower(szText), "ok", NULL, 0);
}

void TournamentTakeMatchResult(GENERICMATCH* psFixture)
{
    if (psFixture == NULL)
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    // The flag is ORed in so that the month and day held in the same word survive.
    psFixture->Info |= GENERICMATCH_INFO_PLAYED;
    // The four slots do not run side by side: slot 1 goes to AwayWickets and slot 3 to
    // HomeWickets. Keep this pairing when touching either end.
    psFixture->HomeRuns = m->m_auAggregate[0];
    psFixture->AwayWickets = m->m_auAggregate[1];
    psFixture->AwayRuns = m->m_auAggregate[2];
    psFixture->HomeWickets = m->m_auAggregate[3];
    psFixture->Winner = (int8_t)TournamentGetCurrentMatchWinner();
}

// The result must be taken first, since TournamentAwardVictory decides by the Winner that
// TournamentTakeMatchResult has just written.
void TournamentRecordFixture(GENERICMATCH* psFixture)
{
    if (psFixture == NULL)
        return;
    TournamentTakeMatchResult(psFixture);
    TournamentAwardVictory(psFixture);
    LogPrintf("%d : %d\n", psFixture->AwayRuns, psFixture->HomeRuns);
}
