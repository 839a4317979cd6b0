// Results, standings and points: who won a competition match, what it adds to the two
// teams' standings rows, the first-class points of the county and state championships, the
// order of a table and the two series counters.
//
// The rules read the match just played from the match record and the competition it
// belongs to from the current competition (FeRoot); inside a season, the head of the
// competition of the current fixture (CurrentHead) says which of its competitions that is.
#include <utility>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr float kRateBonusFactor = 1.25f;   // the winner's rate over the loser's that earns a point

CRICKETTOURNAMENT* Current(void) { return &FeGetRoot()->msTournament; }

// The type and stage of the competition the current match belongs to, looking through a
// season to the competition of its current fixture.
const S_TournamentHead& SeasonCurrentHead(const CRICKETTOURNAMENT* psRecord)
{
    return psRecord->eType == TT_ENGLISH_COUNTY_SEASON ? psRecord->EnglishSeason.CurrentHead
                                                       : psRecord->AustralianSeason.CurrentHead;
}

bool IsNationalLeagueMatch(const CRICKETTOURNAMENT* psRecord)
{
    return psRecord->eType == TT_NATIONAL_LEAGUE ||
           (psRecord->eType == TT_ENGLISH_COUNTY_SEASON && SeasonCurrentHead(psRecord).eType == TT_NATIONAL_LEAGUE);
}

// Step 6 of the winner from innings: a level match is a tie, whatever the wickets.
bool LevelMatchIsTie(const CRICKETTOURNAMENT* psRecord, bool bTwoInnings)
{
    if (bTwoInnings || IsNationalLeagueMatch(psRecord))
        return true;
    switch (psRecord->eType) {
    case TT_STATE_ONE_DAY_CUP:
    case TT_WORLD_SERIES:
        return psRecord->SubType < TST_FINALS;
    case TT_AUSTRALIAN_STATE_SEASON: {
        const S_TournamentHead& sHead = SeasonCurrentHead(psRecord);
        return sHead.eType == TT_STATE_ONE_DAY_CUP && sHead.SubType < TST_FINALS;
    }
    case TT_WORLD_CHAMPIONSHIP:
        return psRecord->SubType < TST_SEMIFINALS;
    default:
        return false;
    }
}

// One side's figures in the match record.
struct SIDEFIGURES {
    int iTeam;
    int iRuns;            // over the match (the result summary)
    int iFirstInnings;    // the innings number of its first innings, 0 or 1
};

int NonNegative(int i) { return i < 0 ? 0 : i; }

// The home (0) or away (1) side of the match whose team is iTeam; -1 when neither plays.
int SideOf(const CRICKETMATCH* psMatch, int iTeam)
{
    for (int iSide = 0; iSide < 2; ++iSide)
        if (static_cast<int>(psMatch->m_asTeam[iSide].m_iTeamId) == iTeam)
            return iSide;
    return -1;
}

SIDEFIGURES Figures(const CRICKETMATCH* psMatch, int iSide)
{
    SIDEFIGURES s;
    s.iTeam = static_cast<int>(psMatch->m_asTeam[iSide].m_iTeamId);
    s.iRuns = psMatch->m_auAggregate[iSide == 0 ? 0 : 2];
    s.iFirstInnings = static_cast<int>(psMatch->m_iFirstBattingTeam) == s.iTeam ? 0 : 1;
    return s;
}

// Overs of every innings the team batted.
int OversBatted(const CRICKETMATCH* psMatch, int iTeam)
{
    int iOvers = 0;
    for (int i = 0; i < kMatchInnings; ++i)
        if (static_cast<int>(MatchGetBattingTeam(psMatch, i)) == iTeam)
            iOvers += NonNegative(psMatch->m_asOvers[i]);
    return iOvers;
}

void AddRunsAndOvers(GENERICSTANDING* psRow, int iRunsFor, int iOversFor, int iRunsAgainst, int iOversAgainst)
{
    psRow->RunsFor += static_cast<uint32_t>(iRunsFor);
    psRow->OversFor += static_cast<uint32_t>(iOversFor);
    psRow->RunsAgainst += static_cast<uint32_t>(iRunsAgainst);
    psRow->OversAgainst += static_cast<uint32_t>(iOversAgainst);
}

bool EndedByTime(const CRICKETMATCH* psMatch) { return psMatch->m_asWickets[0] < 0; }

// The start of a team's first-class points: the two sides' figures, and the match counted in
// the team's row with the runs and overs of both sides. False (logged as pszWho's) when an
// argument is missing or the team did not play the match.
bool CountFirstClassMatch(const char* pszWho, bool bArguments, int iTeam, const CRICKETMATCH* psMatch,
                          GENERICSTANDING* psRow, SIDEFIGURES* psUs, SIDEFIGURES* psThem)
{
    if (!bArguments || psMatch == NULL || psRow == NULL) {
        LogPrintf("(%s) : Invalid Pointer Passed\n", pszWho);
        return false;
    }
    const int iSide = SideOf(psMatch, iTeam);
    if (iSide < 0) {
        LogPrintf("(%s) : Team %d did not play the match\n", pszWho, iTeam);
        return false;
    }
    *psUs = Figures(psMatch, iSide);
    *psThem = Figures(psMatch, 1 - iSide);
    ++psRow->Played;
    AddRunsAndOvers(psRow, psUs->iRuns, OversBatted(psMatch, psUs->iTeam), psThem->iRuns,
                    OversBatted(psMatch, psThem->iTeam));
    return true;
}

// The leader of a sorted table, for a final that goes to him; iOtherwise when the row holds
// no team.
int TableLeader(const GENERICSTANDING* psRows, int iOtherwise)
{
    const uint32_t uTeam = psRows[0].Team;
    if (uTeam >= static_cast<uint32_t>(kTeamCount)) {
        LogPrintf("(TournamentGetCurrentMatchWinner) : No team at the top of the table (%u)\n", uTeam);
        return iOtherwise;
    }
    return static_cast<int>(uTeam);
}

// The first-class rule of a drawn or level match: the side with more runs over the match,
// else iLevel.
int MoreRuns(const CRICKETMATCH* psMatch, int iLevel)
{
    const int iHome = psMatch->m_auAggregate[0], iAway = psMatch->m_auAggregate[2];
    if (iHome == iAway)
        return iLevel;
    return static_cast<int>(psMatch->m_asTeam[iHome > iAway ? 0 : 1].m_iTeamId);
}

// ---------------------------------------------------------------------------------------
// Table order
// ---------------------------------------------------------------------------------------

enum E_StandingsOrder { ORDER_DEFAULT, ORDER_NATIONAL_LEAGUE, ORDER_ONE_DAY_CUP };

float Rate(const GENERICSTANDING& s)
{
    return TournamentCalcRunRate(static_cast<float>(s.RunsFor), static_cast<float>(s.OversAgainst));
}

// Played league fixtures between the two teams won by team a, less those won by team b.
int HeadToHead(const GENERICMATCH* psLeague, int iFixtures, uint32_t uTeamA, uint32_t uTeamB)
{
    int iBalance = 0;
    for (int i = 0; i < iFixtures; ++i) {
        const uint32_t uHome = static_cast<uint32_t>(psLeague[i].TeamB), uAway = static_cast<uint32_t>(psLeague[i].TeamA);
        const bool bPair = (uHome == uTeamA && uAway == uTeamB) || (uHome == uTeamB && uAway == uTeamA);
        if (!bPair)
            continue;
        const int32_t iWinner = GetWinnerOfMatch(&psLeague[i]);
        if (iWinner == static_cast<int32_t>(uTeamA))
            ++iBalance;
        else if (iWinner == static_cast<int32_t>(uTeamB))
            --iBalance;
    }
    return iBalance;
}

// -1 when b ranks above a, 1 when a ranks above b, 0 when the key does not decide.
template <typename T>
int Higher(T a, T b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

// True when row j ranks above row i, so that the two change places.
bool RanksAbove(const GENERICSTANDING& sJ, const GENERICSTANDING& sI, E_StandingsOrder eOrder,
                const GENERICMATCH* psLeague, int iLeagueFixtures)
{
    if (int c = Higher(sJ.Points, sI.Points))
        return c > 0;
    if (eOrder == ORDER_DEFAULT && sI.Team == static_cast<uint32_t>(kTeamNone))
        return true;
    if (int c = Higher(sJ.Won, sI.Won))
        return c > 0;
    if (eOrder == ORDER_ONE_DAY_CUP) {
        if (int c = HeadToHead(psLeague, iLeagueFixtures, sJ.Team, sI.Team))
            return c > 0;
        if (int c = Higher(sJ.RateBonus, sI.RateBonus))
            return c > 0;
    } else {
        if (int c = Higher(sJ.FirstInningsLeads, sI.FirstInningsLeads))
            return c > 0;
        // A row above with more defeats gives way; fewer defeats does not keep it there.
        if (eOrder == ORDER_DEFAULT && sI.Lost > sJ.Lost)
            return true;
    }
    return Rate(sJ) > Rate(sI);
}

}  // namespace

float TournamentCalcRunRate(float fA, float fB)
{
    return fB == 0.0f ? 0.0f : fA / fB;
}

int TournamentCalcMatchWinner(const int16_t asInnings[4], int iFirstTeam, int iSecondTeam,
                              const int16_t asFirstInningsWickets[2], int bFollowOn,
                              const int16_t asEarlyScores[2])
{
    if (asInnings == NULL || asFirstInningsWickets == NULL || asEarlyScores == NULL) {
        LogPrintf("(TournamentCalcMatchWinner) : Invalid Pointer Passed\n");
        return TOURNAMENT_WINNER_NOT_PLAYED;
    }
    const bool bTwoInnings = !(asInnings[2] == -1 && asInnings[3] == -1);
    if (asFirstInningsWickets[0] < 0)
        return TOURNAMENT_WINNER_DRAWN;
    if (asInnings[0] < 0 || (asInnings[0] == 0 && asInnings[1] == 0))
        return TOURNAMENT_WINNER_NOT_PLAYED;

    int d = asInnings[0] - asInnings[1];
    if (bTwoInnings) {
        if (bFollowOn) {
            // The side that followed on batted innings 2.
            d = (asInnings[2] - asInnings[3]) - d;
            std::swap(iFirstTeam, iSecondTeam);
        } else {
            d += asInnings[2] - asInnings[3];
        }
    }
    if (d > 0)
        return iFirstTeam;
    if (d < 0)
        return iSecondTeam;

    if (LevelMatchIsTie(Current(), bTwoInnings))
        return TOURNAMENT_WINNER_TIED;
    if (asFirstInningsWickets[0] != asFirstInningsWickets[1])
        return asFirstInningsWickets[0] < asFirstInningsWickets[1] ? iFirstTeam : iSecondTeam;
    if (asEarlyScores[0] != asEarlyScores[1])
        return asEarlyScores[0] > asEarlyScores[1] ? iFirstTeam : iSecondTeam;
    // The coin-flip award, when one of the two sides has it.
    const int iCoin = static_cast<int>(MatchGetRecord()->m_iWinner);
    if (iCoin == iFirstTeam || iCoin == iSecondTeam)
        return iCoin;
    return TOURNAMENT_WINNER_TIED;
}

int TournamentGetCurrentMatchWinner(void)
{
    const CRICKETMATCH* psMatch = MatchGetRecord();
    const int iFirst = static_cast<int>(psMatch->m_iFirstBattingTeam);
    const int iHome = static_cast<int>(psMatch->m_asTeam[0].m_iTeamId);
    const int iSecond = iFirst == iHome ? static_cast<int>(psMatch->m_asTeam[1].m_iTeamId) : iHome;
    const int16_t asWickets[2] = {psMatch->m_asWickets[0], psMatch->m_asWickets[1]};
    const int r = TournamentCalcMatchWinner(psMatch->m_asRuns, iFirst, iSecond, asWickets, psMatch->m_ucFollowOn,
                                            psMatch->m_asEarlyScore);

    CRICKETTOURNAMENT* psRecord = Current();
    const bool bUnlimited = psMatch->m_sOversLimit == -1;
    const uint32_t eType = psRecord->eType;

    // The state first-class competition: a drawn or level final goes to the table leader.
    if (eType == TT_STATE_SHIELD || (eType == TT_AUSTRALIAN_STATE_SEASON && bUnlimited)) {
        CRICKETTOURNAMENT* psShield =
            eType == TT_STATE_SHIELD ? psRecord : TournamentSubRecord(&psRecord->AustralianSeason.Shield);
        auto IsFinal = [&] { return TournamentNextUnplayedGame(psRecord) == &psShield->StateShield.Final; };
        if (EndedByTime(psMatch))
            return IsFinal() ? TableLeader(psShield->StateShield.Standings, TOURNAMENT_WINNER_DRAWN)
                             : TOURNAMENT_WINNER_DRAWN;
        if (r != TOURNAMENT_WINNER_NOT_PLAYED) {
            const int iWinner = MoreRuns(psMatch, TOURNAMENT_WINNER_TIED);
            if (iWinner == TOURNAMENT_WINNER_TIED && IsFinal())
                return TableLeader(psShield->StateShield.Standings, TOURNAMENT_WINNER_TIED);
            return iWinner;
        }
    }

    // The county championship: decided on runs over the match unless it ran out of time.
    if (eType == TT_COUNTY_CHAMPIONSHIP || (eType == TT_ENGLISH_COUNTY_SEASON && bUnlimited)) {
        if (EndedByTime(psMatch))
            return TOURNAMENT_WINNER_DRAWN;
        if (r != TOURNAMENT_WINNER_NOT_PLAYED)
            return MoreRuns(psMatch, TOURNAMENT_WINNER_TIED);
    }

    // The one-day cup: a tied final goes to the table leader.
    if ((eType == TT_STATE_ONE_DAY_CUP || (eType == TT_AUSTRALIAN_STATE_SEASON && !bUnlimited)) &&
        r == TOURNAMENT_WINNER_TIED) {
        CRICKETTOURNAMENT* psCup =
            eType == TT_STATE_ONE_DAY_CUP ? psRecord : TournamentSubRecord(&psRecord->AustralianSeason.OneDayCup);
        if (TournamentNextUnplayedGame(psRecord) == &psCup->StateOneDayCup.Final)
            return TableLeader(psCup->StateOneDayCup.Standings, TOURNAMENT_WINNER_TIED);
    }
    return r;
}

void TournamentUpdateStandings(GENERICSTANDING* psRows, int iRows, const GENERICMATCH* psFixture,
                               const uint8_t* pucPoints)
{
    if (psRows == NULL || psFixture == NULL || pucPoints == NULL || iRows < 0) {
        LogPrintf("(TournamentUpdateStandings) : Invalid Pointer Passed\n");
        return;
    }
    const int32_t w = GetWinnerOfMatch(psFixture);
    const int iTeamA = psFixture->TeamA, iTeamB = psFixture->TeamB;
    if (w == TOURNAMENT_WINNER_TIED) {
        for (int i = 0; i < iRows; ++i) {
            GENERICSTANDING& s = psRows[i];
            if (static_cast<int>(s.Team) != iTeamA && static_cast<int>(s.Team) != iTeamB)
                continue;
            ++s.Tied;
            ++s.Played;
            s.Points = static_cast<uint16_t>(s.Points + pucPoints[POINTS_TIE]);
        }
        return;
    }
    if (w != iTeamA && w != iTeamB)
        return;
    const int iLoser = w == iTeamA ? iTeamB : iTeamA;

    // The limited-overs leagues keep the runs and overs of every match; most of them give a
    // point for a clearly faster scoring rate, and two give the loser a point unless it lost
    // one that way.
    const CRICKETTOURNAMENT* psRecord = Current();
    const uint32_t eType = psRecord->eType;
    const bool bNationalLeague = IsNationalLeagueMatch(psRecord);
    const bool bLoserPoint = eType == TT_WORLD_SERIES || eType == TT_SHARJAH;
    const bool bRateBonus = bLoserPoint || eType == TT_STATE_ONE_DAY_CUP ||
                            (eType == TT_AUSTRALIAN_STATE_SEASON && psFixture->Overs != -1);
    const bool bRunsAndOvers = bRateBonus || bNationalLeague || eType == TT_WORLD_CHAMPIONSHIP;

    // Innings 0 belongs to the side that batted first.
    const CRICKETMATCH* psMatch = MatchGetRecord();
    const int iWinnerInnings = static_cast<int>(psMatch->m_iFirstBattingTeam) == w ? 0 : 1;
    const int iWinnerRuns = NonNegative(psMatch->m_asRuns[iWinnerInnings]);
    const int iWinnerOvers = NonNegative(psMatch->m_asOvers[iWinnerInnings]);
    const int iLoserRuns = NonNegative(psMatch->m_asRuns[1 - iWinnerInnings]);
    const int iLoserOvers = NonNegative(psMatch->m_asOvers[1 - iWinnerInnings]);

    bool bBonusTaken = false;
    for (int i = 0; i < iRows; ++i) {
        GENERICSTANDING& s = psRows[i];
        if (static_cast<int>(s.Team) != w)
            continue;
        ++s.Won;
        ++s.Played;
        s.Points = static_cast<uint16_t>(s.Points + pucPoints[POINTS_WIN]);
        if (!bRunsAndOvers)
            continue;
        AddRunsAndOvers(&s, iWinnerRuns, iWinnerOvers, iLoserRuns, iLoserOvers);
        const float fWinnerRate = TournamentCalcRunRate(static_cast<float>(iWinnerRuns), static_cast<float>(iWinnerOvers));
        const float fLoserRate = TournamentCalcRunRate(static_cast<float>(iLoserRuns), static_cast<float>(iLoserOvers));
        if (bRateBonus && fWinnerRate > fLoserRate && fWinnerRate > kRateBonusFactor * fLoserRate) {
            ++s.RateBonus;
            ++s.Points;
            bBonusTaken = true;
        }
    }
    for (int i = 0; i < iRows; ++i) {
        GENERICSTANDING& s = psRows[i];
        if (static_cast<int>(s.Team) != iLoser)
            continue;
        ++s.Lost;
        ++s.Played;
        s.Points = static_cast<uint16_t>(s.Points + pucPoints[POINTS_LOSS]);
        if (bRunsAndOvers)
            AddRunsAndOvers(&s, iLoserRuns, iLoserOvers, iWinnerRuns, iWinnerOvers);
        if (bLoserPoint && !bBonusTaken)
            ++s.Points;
    }
}

void CountyChampionshipAddPoints(const GENERICMATCH* psFixture, int iTeam, const CRICKETMATCH* psMatch,
                                 GENERICSTANDING* psRow)
{
    SIDEFIGURES sUs, sThem;
    if (!CountFirstClassMatch("CountyChampionshipAddPoints", psFixture != NULL, iTeam, psMatch, psRow, &sUs, &sThem))
        return;
    int iWinner = TournamentGetCurrentMatchWinner();

    // Bonus points for the first innings: runs made, and the other side's wickets taken (an
    // innings 0 that ran out of time is read through its encoding).
    const int iFirstInningsRuns = NonNegative(psMatch->m_asRuns[sUs.iFirstInnings]);
    const int iBatting = iFirstInningsRuns >= 400 ? 5
                       : iFirstInningsRuns >= 351 ? 4
                       : iFirstInningsRuns >= 301 ? 3
                       : iFirstInningsRuns >= 251 ? 2
                       : iFirstInningsRuns >= 201 ? 1 : 0;
    const int iWicketsTaken = MatchGetInningsWickets(psMatch, sThem.iFirstInnings);
    const int iBowling = iWicketsTaken >= 9 ? 3 : iWicketsTaken >= 6 ? 2 : iWicketsTaken >= 3 ? 1 : 0;

    if (iWinner == TOURNAMENT_WINNER_NOT_PLAYED) {
        if (!psFixture->Awarded) {
            psRow->Points = static_cast<uint16_t>(psRow->Points + 4);
            return;
        }
        iWinner = psFixture->Winner;
        if (iWinner == TOURNAMENT_WINNER_NOT_PLAYED) {
            psRow->Points = static_cast<uint16_t>(psRow->Points + 4);
            return;
        }
    }
    if (EndedByTime(psMatch)) {
        psRow->Points = static_cast<uint16_t>(psRow->Points + 4);
        ++psRow->Drawn;
    } else if (iWinner == iTeam) {
        psRow->Points = static_cast<uint16_t>(psRow->Points + 14);
        ++psRow->Won;
    } else if (sUs.iRuns == sThem.iRuns && !psFixture->Awarded) {
        psRow->Points = static_cast<uint16_t>(psRow->Points + 7);
        ++psRow->Tied;
    } else {
        ++psRow->Lost;
    }
    psRow->BowlingBonus = static_cast<uint16_t>(psRow->BowlingBonus + iBowling);
    psRow->BattingBonus = static_cast<uint16_t>(psRow->BattingBonus + iBatting);
    psRow->Points = static_cast<uint16_t>(psRow->Points + iBowling + iBatting);
}

void StateShieldAddPoints(int iTeam, const CRICKETMATCH* psMatch, GENERICSTANDING* psRow)
{
    SIDEFIGURES sUs, sThem;
    if (!CountFirstClassMatch("StateShieldAddPoints", true, iTeam, psMatch, psRow, &sUs, &sThem))
        return;

    const int iOurFirst = psMatch->m_asRuns[sUs.iFirstInnings];
    const int iTheirFirst = psMatch->m_asRuns[sThem.iFirstInnings];
    const bool W = sUs.iRuns > sThem.iRuns;        // won on runs over the match
    const bool A = sUs.iRuns == sThem.iRuns;       // level on runs
    const bool L = iOurFirst > iTheirFirst;        // led on first innings
    const bool T = iOurFirst == iTheirFirst;       // level on first innings
    const bool D = EndedByTime(psMatch);

    if (!T) {
        if (L && !(W && !D))
            ++psRow->FirstInningsLeads;
        if (!L && (W || D))
            ++psRow->FirstInningsBehind;
    }
    if (D)
        ++psRow->Drawn;
    int iPoints = 0;
    if (W && !D) {
        ++psRow->Won;
        iPoints = 6;
    } else if (A && !D) {
        ++psRow->Tied;
        iPoints = 3;
    } else {
        if (!D)
            ++psRow->Lost;
        iPoints = L ? 2 : T ? 1 : 0;
    }
    psRow->Points = static_cast<uint16_t>(psRow->Points + iPoints);
}

void TournamentAddFirstClassPoints(const GENERICMATCH* psFixture, int iTeam, const CRICKETMATCH* psMatch,
                                   GENERICSTANDING* psRow)
{
    if (psMatch == NULL) {
        LogPrintf("(TournamentAddFirstClassPoints) : Invalid Pointer Passed\n");
        return;
    }
    const uint32_t eType = Current()->eType;
    const bool bUnlimited = psMatch->m_sOversLimit == -1;
    if (eType == TT_STATE_SHIELD || (eType == TT_AUSTRALIAN_STATE_SEASON && bUnlimited))
        StateShieldAddPoints(iTeam, psMatch, psRow);
    else if (eType == TT_COUNTY_CHAMPIONSHIP || (eType == TT_ENGLISH_COUNTY_SEASON && bUnlimited))
        CountyChampionshipAddPoints(psFixture, iTeam, psMatch, psRow);
}

void TournamentSortStandings(const CRICKETTOURNAMENT* psRecord, GENERICSTANDING* psRows, int iRows)
{
    if (psRecord == NULL || psRows == NULL) {
        LogPrintf("(TournamentSortStandings) : Invalid Pointer Passed\n");
        return;
    }
    E_StandingsOrder eOrder = ORDER_DEFAULT;
    const GENERICMATCH* psLeague = NULL;
    int iLeagueFixtures = 0;
    switch (psRecord->eType) {
    case TT_NATIONAL_LEAGUE:
        eOrder = ORDER_NATIONAL_LEAGUE;
        break;
    case TT_STATE_ONE_DAY_CUP:
        eOrder = ORDER_ONE_DAY_CUP;
        psLeague = psRecord->StateOneDayCup.League;
        iLeagueFixtures = kStateLeagueFixtures;
        break;
    case TT_WORLD_SERIES:
        eOrder = ORDER_ONE_DAY_CUP;
        psLeague = psRecord->WorldSeries.League;
        iLeagueFixtures = kWorldSeriesLeagueFixtures;
        break;
    default:
        break;
    }
    // An exchange sort: the order of rows that nothing separates is kept as the table had it.
    for (int i = 0; i < iRows; ++i)
        for (int j = i; j < iRows; ++j)
            if (RanksAbove(psRows[j], psRows[i], eOrder, psLeague, iLeagueFixtures))
                std::swap(psRows[i], psRows[j]);
}

int TestMatchGetSeriesVictories(const CRICKETTOURNAMENT* psRecord, int* piWinsA, int* piWinsB)
{
    if (psRecord == NULL || piWinsA == NULL || piWinsB == NULL) {
        LogPrintf("(TestMatchGetSeriesVictories) : Invalid Pointer Passed\n");
        return kTeamNone;
    }
    const S_TestSeriesPart& sSeries = psRecord->TestSeries;
    if (sSeries.MatchCount > kTestSeriesMaxMatches) {
        LogPrintf("(TestMatchGetSeriesVictories) : Invalid match count %d\n", sSeries.MatchCount);
        return kTeamNone;
    }
    int iWinsA = 0, iWinsB = 0;
    for (int i = 0; i < sSeries.MatchCount; ++i) {
        const int32_t iWinner = GetWinnerOfMatch(&sSeries.Fixtures[i]);
        if (iWinner < 0)
            continue;
        if (static_cast<uint32_t>(iWinner) == sSeries.TeamA)
            ++iWinsA;
        else if (static_cast<uint32_t>(iWinner) == sSeries.TeamB)
            ++iWinsB;
    }
    *piWinsA = iWinsA;
    *piWinsB = iWinsB;
    if (iWinsA == iWinsB)
        return kTeamNone;
    return static_cast<int>(iWinsA > iWinsB ? sSeries.TeamA : sSeries.TeamB);
}

int WorldSeriesGetSeriesWinner(const CRICKETTOURNAMENT* psRecord, int* piWinsB, int* piWinsA)
{
    if (psRecord == NULL || piWinsB == NULL || piWinsA == NULL) {
        LogPrintf("(WorldSeriesGetSeriesWinner) : Invalid Pointer Passed\n");
        return kTeamNone;
    }
    const GENERICMATCH* psFinals = psRecord->WorldSeries.Finals;
    const int iTeamA = psFinals[0].TeamA, iTeamB = psFinals[0].TeamB;
    int iWinsA = 0, iWinsB = 0;
    for (int i = 0; i < kWorldSeriesFinals; ++i) {
        const int32_t iWinner = GetWinnerOfMatch(&psFinals[i]);
        if (iWinner < 0)
            continue;
        if (iWinner == iTeamB)
            ++iWinsB;
        else if (iWinner == iTeamA)
            ++iWinsA;
    }
    *piWinsB = iWinsB;
    *piWinsA = iWinsA;
    if (iWinsA == iWinsB)
        return kTeamNone;
    return iWinsB > iWinsA ? iTeamB : iTeamA;
}
