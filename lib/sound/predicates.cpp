// The commentary's condition predicates: plain questions without arguments about the match
// as it stands (the record, the game audio record, the batting, bowling and fielding, the
// competition), each answering a whole number. The rules name them by their row of the
// predicate table (rules.cpp); the events and the crowd ask some of them directly. The
// simpler ones the events need live beside the events (conditions.cpp).
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/clock/clock.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound_local.h"
#include "lib/system/game/game.h"
#include "lib/tournament/tournament.h"

namespace {

// One scene unit is about 9.009 metres, so a metre is about 0.111 units. OutOfBounds() scales bone
// positions by this before it tests them against the boundary polygon.
constexpr float kPredicatesSceneToMetres = 9.009009f;
// These times are whole minutes after midnight, so that they compare directly with ClockMinutes():
// lunch is 780 (13:00), tea 940 (15:40), close 1080 (18:00) and start 660 (11:00).
constexpr int kMinutesLunch = 13 * 60;
constexpr int kMinutesTea = 15 * 60 + 40;
constexpr int kMinutesClose = 18 * 60;
constexpr int kMinutesStart = 11 * 60;
constexpr int kKeeperSlot = 12;
constexpr int kBoneFielderA = 19;
constexpr int kBoneFielderB = 23;
constexpr float kBonePredictAhead = 2.0f;   // seconds
constexpr int kLastShotUnset = -1;

CRICKETMATCH* Match(void)
{
    return MatchGetRecord();
}

// The index counts from zero and also picks the row in the per-innings arrays of the record
// (wides, byes and so on). LastInnings() treats 3 as the last innings of a Test and 1 as the last
// of other matches.
int Innings(void)
{
    return MatchCurrentInnings(Match());
}

// A limit of -1 marks a match without an over limit; any other value counts as limited.
int PredicatesLimited(void)
{
    return Match()->m_sOversLimit != -1 ? 1 : 0;
}

// The over number counts from 1 and includes the over in progress, so one is taken off: during
// over 1 the answer is 0, during over 41 it is 40.
int PredicatesCompletedOvers(void)
{
    return OverGetNumber() - 1;
}

// The upper 16 bits of the clock hold the whole minutes and the shift drops the rest. A clock of
// 660 << 16 gives 660, which is 11:00.
int ClockMinutes(void)
{
    return (int)(Match()->m_uClock >> 16);
}

// The minutes an over takes on the clock, leaving out the clock's random minute.
int OverMinutes(void)
{
    const CRICKETMATCH* m = Match();
    // The answer lies between 2 and 4: a one-day match starts from 2 and a longer one from 3, and
    // play modes 0 and 1 add a minute.
    return (m->m_ucDays == 1 ? 2 : 3) + (m->m_iPlayMode == 0 || m->m_iPlayMode == 1 ? 1 : 0);
}

// Answers NULL while there is no engine. The ball predicates test for that before they touch the
// ball.
const S_Ball* PredicatesBall(void)
{
    const S_GameEngine* psEngine = theGameEngine();
    return psEngine != NULL ? &psEngine->Ball : NULL;
}

// Length in the ground plane; the height component y is left out on purpose, so a ball dropping
// straight down measures 0.
float Horizontal(const RwV3d& v)
{
    return sqrtf(v.x * v.x + v.z * v.z);
}

CRICKETPLAYER* Striker(void)
{
    return MatchGetBatsman1(Match());
}

// The bowler held by the running game comes first. Only when it has none is the match record's
// bowler used, and that result may still be NULL, so callers go through Field() or test it.
const CRICKETPLAYER* Bowler(void)
{
    const CRICKETPLAYER* pBowler = theGame()->sBowler.pPlayer;
    return pBowler != NULL ? pBowler : MatchGetBowler1(Match());
}

// A missing player reads as 0. Callers rely on this to pass the result of Striker(), Bowler() or a
// scorecard search straight in.
int Field(const CRICKETPLAYER* pPlayer, const PLAYERFIELD& f)
{
    return pPlayer != NULL ? (int)PlayerFieldGet(pPlayer, f) : 0;
}

// May be NULL when no shot is on record, so each user has to test it before asking about the shot.
const S_BatsmanShot* LastShot(void)
{
    return GameAudioRun()->psLastShot;
}

// Adds both innings of the side. Runs from the ball in play are not part of this sum; predicates
// that want them add MatchGetBallRuns() themselves, as ScoreDiff() does.
int PredicatesMatchTotal(uint32_t iTeamId)
{
    return MatchGetTeamInningsRuns(Match(), iTeamId, 0) + MatchGetTeamInningsRuns(Match(), iTeamId, 1);
}

// The record's team id is narrowed to 16 bits because the named team is stored as a signed 16-bit
// value. Any named team other than team 0 is treated as the away side by the two functions below.
int NamedIsHome(void)
{
    return GameAudioGetState()->sNamedTeam == (int16_t)Match()->m_asTeam[0].m_iTeamId ? 1 : 0;
}

int NamedLiveRuns(void)
{
    return NamedIsHome() ? SideRunsHomeLive() : SideRunsAwayLive();
}

int OtherLiveRuns(void)
{
    return NamedIsHome() ? SideRunsAwayLive() : SideRunsHomeLive();
}

// The batting side's card of its first innings (the first of innings 0 and 1 it batted in).
CRICKETPLAYER* FirstInningsCard(uint32_t iTeamId)
{
    CRICKETMATCH* m = Match();
    for (int i = 0; i < 2; ++i)
        if (MatchGetBattingTeam(m, i) == iTeamId)
            return m->m_asBatting[i];
    // Reached when the side batted in neither innings 0 nor 1. Callers such as CardRuns() index
    // the card without a NULL test, so a real card has to come back here too.
    return m->m_asBatting[0];
}

CRICKETPLAYER* FirstInningsBowlingCard(uint32_t iTeamId)
{
    CRICKETMATCH* m = Match();
    for (int i = 0; i < 2; ++i)
        if (MatchGetBowlingTeam(m, i) == iTeamId)
            return m->m_asBowling[i];
    // The fallback is the card of innings 1 here, where the batting counterpart falls back to
    // innings 0.
    return m->m_asBowling[1];
}

// Runs at batting positions (1-based) of a card.
int CardRuns(const CRICKETPLAYER* pCard, int iFirst, int iLast)
{
    // Positions count from 1 and rows from 0, so 3 to 5 reads rows 2, 3 and 4. Nothing checks the
    // range: iFirst must be at least 1 and iLast must lie within the card.
    int iRuns = 0;
    for (int k = iFirst; k <= iLast; ++k)
        iRuns += Field(&pCard[k - 1], matchfield::kRuns);
    return iRuns;
}

// Counts hundreds rather than players, through the whole-number division: 99 adds 0, 100 adds 1
// and 250 adds 2. Rows past kLineupSize are not read, whatever iRows says.
int CardHundreds(const CRICKETPLAYER* pCard, int iRows)
{
    int iCount = 0;
    for (int k = 0; k < iRows && k < kLineupSize; ++k)
        iCount += Field(&pCard[k], matchfield::kRuns) / 100;
    return iCount;
}

int StrikerRow(void)
{
    return MatchGetStrikerPosition(Match());
}

// A ball's rate over the overs that remain: 0 when none remain (the last over of a limited
// innings, or an unlimited match).
float RequiredRate(void)
{
    // The over in progress counts as still to come. In over 41 of 50, 40 are complete and 10 are
    // left, so a trail of 60 gives 6.0 runs an over. The rate is negative when the batting side is
    // ahead.
    const int iLeft = MaxOvers() - PredicatesCompletedOvers();
    if (iLeft <= 0)
        return 0.0f;
    return (float)BatTeamTrail() / (float)iLeft;
}

// Adding one counts the over in progress as a full one, which also keeps the divisor from being
// zero in the first over. With 45 runs during over 10 the rate is 45 / 10 = 4.5.
float CurrentRate(void)
{
    return (float)BattingSideRuns() / (float)(PredicatesCompletedOvers() + 1);
}

// The standings rows of the current competition's tables for its type.
struct S_StandingTable {
    // Points into the tournament's own storage; the table neither owns nor copies the rows.
    const GENERICSTANDING* psRows;
    int iRows;
};

// Takes the array by reference so that the compiler supplies the row count. A table whose declared
// size changes needs no edit here.
template <int N>
S_StandingTable Table(const GENERICSTANDING (&as)[N])
{
    return S_StandingTable{as, N};
}

// Fills pasOut and answers how many entries were written. The caller must give room for three, the
// number an ODI tour uses, and must keep the tournament alive while it reads the tables. A type
// not listed writes nothing and answers 0.
int StandingTables(const CRICKETTOURNAMENT& t, S_StandingTable* pasOut)
{
    switch (t.eType) {
    case TT_WORLD_CHAMPIONSHIP:
        // The group tables are a two-dimensional array, which lies in memory row after row, so the
        // first row and the product of both sizes cover every group in a single search. The county
        // tables are flattened in the same way.
        pasOut[0] = S_StandingTable{&t.WorldCup.GroupStandings[0][0], kWorldCupGroups * kWorldCupGroupTeams};
        return 1;
    case TT_WORLD_SERIES: pasOut[0] = Table(t.WorldSeries.Standings); return 1;
    case TT_SHARJAH: pasOut[0] = Table(t.Sharjah.Standings); return 1;
    case TT_TEST_CHAMPIONSHIP: pasOut[0] = Table(t.TestChampionship.Standings); return 1;
    case TT_COUNTY_CHAMPIONSHIP:
        pasOut[0] = S_StandingTable{&t.CountyChampionship.Standings[0][0], kCountyDivisions * kCountyDivisionTeams};
        return 1;
    case TT_NATIONAL_LEAGUE:
        pasOut[0] = S_StandingTable{&t.NationalLeague.Standings[0][0], kCountyDivisions * kCountyDivisionTeams};
        return 1;
    case TT_STATE_SHIELD: pasOut[0] = Table(t.StateShield.Standings); return 1;
    case TT_STATE_ONE_DAY_CUP: pasOut[0] = Table(t.StateOneDayCup.Standings); return 1;
    case TT_ENGLISH_COUNTY_SEASON:
        // A season is two competitions at once, so it hands out two tables, and NamedStandings()
        // adds up the games from both.
        pasOut[0] = S_StandingTable{&t.EnglishSeason.Championship.sPart.Standings[0][0],
                                    kCountyDivisions * kCountyDivisionTeams};
        pasOut[1] = S_StandingTable{&t.EnglishSeason.League.sPart.Standings[0][0],
                                    kCountyDivisions * kCountyDivisionTeams};
        return 2;
    case TT_AUSTRALIAN_STATE_SEASON:
        pasOut[0] = Table(t.AustralianSeason.Shield.sPart.Standings);
        pasOut[1] = Table(t.AustralianSeason.OneDayCup.sPart.Standings);
        return 2;
    case TT_AUSTRALIA_LONG_TOUR: pasOut[0] = Table(t.AustraliaLongTour.Standings); return 1;
    case TT_AUSTRALIA_SHORT_TOUR: pasOut[0] = Table(t.AustraliaShortTour.Standings); return 1;
    case TT_CARIBBEAN_TOUR: pasOut[0] = Table(t.CaribbeanTour.Standings); return 1;
    case TT_ENGLAND_LONG_TOUR: pasOut[0] = Table(t.EnglandLongTour.Standings); return 1;
    case TT_ENGLAND_SHORT_TOUR: pasOut[0] = Table(t.EnglandShortTour.Standings); return 1;
    case TT_FULL_ASHES_AUSTRALIA_TOUR: pasOut[0] = Table(t.FullAshesAustraliaTour.Standings); return 1;
    case TT_FULL_ASHES_ENGLAND_TOUR: pasOut[0] = Table(t.FullAshesEnglandTour.Standings); return 1;
    case TT_ODI_TOUR:
        pasOut[0] = Table(t.OdiTour.StandingsOne);
        pasOut[1] = Table(t.OdiTour.StandingsTwo);
        pasOut[2] = Table(t.OdiTour.StandingsThree);
        return 3;
    case TT_SOUTH_AFRICA_TOUR: pasOut[0] = Table(t.SouthAfricaTour.Standings); return 1;
    case TT_SUB_CONTINENT_TOUR:
        pasOut[0] = Table(t.SubContinentTour.StandingsOne);
        pasOut[1] = Table(t.SubContinentTour.StandingsTwo);
        return 2;
    case TT_NEW_ZEALAND_ZIMBABWE_TOUR: pasOut[0] = Table(t.NzlAndZimTour.Standings); return 1;
    default: return 0;
    }
}

// Answers the first row with this team id, or NULL when the side is not in the table.
const GENERICSTANDING* FindRow(const S_StandingTable& sTable, uint32_t iTeamId)
{
    for (int k = 0; k < sTable.iRows; ++k)
        if (sTable.psRows[k].Team == iTeamId)
            return &sTable.psRows[k];
    return NULL;
}

// Over the named side's rows: the average won-per-played percentage, and the games played.
void NamedStandings(int* piPercent, int* piPlayed)
{
    *piPercent = 0;
    *piPlayed = 0;
    const CRICKETTOURNAMENT& t = FeGetRoot()->msTournament;
    // Sized for the largest count StandingTables() can return. A competition with a fourth table
    // would need this enlarged as well.
    S_StandingTable asTables[3];
    const int iTables = StandingTables(t, asTables);
    const uint32_t iTeam = (uint32_t)GameAudioGetState()->sNamedTeam;
    int iSum = 0;
    for (int i = 0; i < iTables; ++i) {
        const GENERICSTANDING* psRow = FindRow(asTables[i], iTeam);
        if (psRow == NULL)
            continue;
        *piPlayed += (int)psRow->Played;
        // The test avoids a division by zero before the side's first game. The percentage is cut
        // to a whole number: 3 won of 7 played adds 42.
        if (psRow->Played > 0)
            iSum += (int)(psRow->Won * 100u / psRow->Played);
    }
    // The mean is taken over the tables handed out: 60 percent in one and 40 in the other give 50.
    // A competition without tables skips the division and leaves both results at 0.
    if (iTables > 0)
        *piPercent = iSum / iTables;
}

// For match types 12 and 8 the answer comes from the front end's tournament record, and for others
// it is the match's own type number. CompetitionStage() makes the same test, and the two must stay
// in step or type and stage would describe different things.
int CompetitionType(void)
{
    const uint32_t eType = Match()->m_iCompetitionType;
    if (eType == 12 || eType == 8)
        return (int)FeGetRoot()->msTournament.eType;
    return (int)eType;
}

int CompetitionStage(void)
{
    const uint32_t eType = Match()->m_iCompetitionType;
    if (eType == 12 || eType == 8)
        return (int)FeGetRoot()->msTournament.SubType;
    return (int)Match()->m_iCompetitionStage;
}

int StrikerFigure(const PLAYERFIELD& f)
{
    return Field(Striker(), f);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Helpers the predicates share

int CompetitionPerformance(void)
{
    // Each call walks the standings afresh and keeps one of the two results; nothing is cached, so
    // the answer follows the tables as they change.
    int iPercent = 0, iPlayed = 0;
    NamedStandings(&iPercent, &iPlayed);
    return iPercent;
}

int CompetitionGamesPlayed(void)
{
    int iPercent = 0, iPlayed = 0;
    NamedStandings(&iPercent, &iPlayed);
    return iPlayed;
}

// Gives the shot's direction in degrees as seen by the batsman, and 0 when there is no shot or no
// striker. HitToFieldPos() and BallSide() build their sectors on it.
float BallDirectionAngle(void)
{
    const S_BatsmanShot* psShot = LastShot();
    if (psShot == NULL)
        return 0.0f;
    const S_Batsman* psStriker = BatsmanGetStriker();
    float fAngle = psStriker != NULL ? psStriker->fStickAngle : 0.0f;
    // Mirrors the angle for a left-hander, so that one set of sectors serves both hands: a stick
    // angle of 40 becomes -40.
    if (psStriker != NULL && psStriker->pPlayer != NULL && (psStriker->pPlayer->m_uType & kPlayerTypeLeftHanded) != 0)
        fAngle = -fAngle;
    return fAngle;
}

// ---------------------------------------------------------------------------------------
// The predicates, in the order of the table

int ChoseToBat(void) { return (uint32_t)GameAudioGetState()->sNamedTeam == Match()->m_iFirstBattingTeam ? 1 : 0; }
int Temperature(void) { return (int)Match()->m_iTemperature; }

// Answers 2 from 18:00 on, 1 once lunch and tea are both taken, 0 after lunch alone and -1 before
// it. The close is tested first, so it wins whatever breaks were taken.
int MatchBreakStage(void)
{
    const CRICKETMATCH* m = Match();
    if (ClockMinutes() >= kMinutesClose)
        return 2;
    if (m->m_ucLunchTaken && m->m_ucTeaTaken)
        return 1;
    return m->m_ucLunchTaken ? 0 : -1;
}

int TeamScore(void) { return NamedLiveRuns(); }

int ShotType(void)
{
    const S_BatsmanShot* psShot = LastShot();
    return psShot != NULL ? BatsmanShotGetType(psShot) : kLastShotUnset;
}

int FirstBallOfOver(void) { return GameAudioGetState()->ucBallsThisOver == 0 ? 1 : 0; }
// Allows a flat four minutes, the longest that OverMinutes() can give, so it turns true at 17:56
// and stays true after the close.
int LastOverOfDay(void) { return ClockMinutes() + 4 >= kMinutesClose ? 1 : 0; }
// Asks whether an over begun now would run past tea. With three-minute overs that starts at 15:38,
// since 938 + 3 is more than 940, and it ends as soon as tea is marked as taken.
int LastOverBeforeTea(void) { return !Match()->m_ucTeaTaken && ClockMinutes() + OverMinutes() > kMinutesTea ? 1 : 0; }

int LastOverOfSession(void)
{
    const int iNow = ClockMinutes();
    // Bounded on both sides, unlike LastOverOfDay(): with three-minute overs it holds from 17:58
    // up to and including 18:00, and is 0 from 18:01.
    return iNow + OverMinutes() > kMinutesClose && !(iNow > kMinutesClose) ? 1 : 0;
}

int LastOverOfMorning(void) { return !Match()->m_ucLunchTaken && ClockMinutes() + OverMinutes() > kMinutesLunch ? 1 : 0; }

int LastBallOfInnings(void)
{
    return OverGetBallNumber() == OverGetBallsPerOver() && OverGetNumber() == MaxOvers() ? 1 : 0;
}

int LastOverForBowler(void)
{
    // A bowler may bowl a fifth of the overs. In a 50-over match that is 10, so this holds when 9
    // overs stand against his name. Matches without a limit answer 0.
    return PredicatesLimited() && Field(Bowler(), matchfield::kOvers) + 1 == MaxOvers() / 5 ? 1 : 0;
}

int FinalSpellBall(void)
{
    return OverGetBallNumber() == OverGetBallsPerOver() && LastOverForBowler() ? 1 : 0;
}

int FoursInInnings(void) { return StrikerFigure(matchfield::kFours) + GameAudioGetState()->ucFoursThisOver; }
int FoursInOver(void) { return GameAudioGetState()->ucFoursThisOver; }
int VeryFirstBall(void) { return GameAudioGetState()->ucBallsThisOver == 0 && OverGetNumber() == 1 && Innings() == 1 ? 1 : 0; }
int FirstOverOfDay(void) { return OverGetNumber() == 1 && Innings() == 1 ? 1 : 0; }
int OversBowled(void) { return Field(Bowler(), matchfield::kOvers); }

int CurrentTeamWinning(void)
{
    const CRICKETMATCH* m = Match();
    const uint32_t iNamed = (uint32_t)GameAudioGetState()->sNamedTeam;
    const uint32_t iOther = iNamed == m->m_asTeam[0].m_iTeamId ? m->m_asTeam[1].m_iTeamId : m->m_asTeam[0].m_iTeamId;
    // The ball's runs are not yet in the totals, so they are added for the named side when it
    // bats: 148 and a four against 150 makes 152 and counts as winning. Level scores give 0.
    if (iNamed == m->m_iBattingTeam)
        return PredicatesMatchTotal(iNamed) + MatchGetBallRuns() > PredicatesMatchTotal(iOther) ? 1 : 0;
    return PredicatesMatchTotal(iNamed) > PredicatesMatchTotal(m->m_iBattingTeam) ? 1 : 0;
}

// Level scores are ruled out first, because CurrentTeamWinning() answers 0 for them too.
int CurrentTeamLosing(void) { return BowlingSideRuns() != BattingSideRuns() && !CurrentTeamWinning() ? 1 : 0; }
int FirstOverOfInnings(void) { return OverGetNumber() == 1 ? 1 : 0; }

int NewSpell(void)
{
    const CRICKETPLAYER* pBowler = Bowler();
    // Needs a change of bowler and overs already against his name, so a bowler brought back
    // answers 1 and one who has yet to complete any answers 0. The cast gives both ids the same
    // unsigned 16-bit form before they are compared.
    return pBowler != NULL && pBowler->m_usId != (uint16_t)Match()->m_sLastBowlerId &&
                   Field(pBowler, matchfield::kOvers) > 0
               ? 1
               : 0;
}

int ShortPitched(void) { return BatsmanGetBallLengthBand() == 3 ? 1 : 0; }

int BallRolling(void)
{
    const S_Ball* psBall = PredicatesBall();
    return psBall != NULL && (psBall->uFlags & ((1u << 1) | (1u << 11))) != 0 ? 1 : 0;
}

int BallInAir(void) { return BallRisesSteeply(30.0f); }
int CurrentTeamInnings(void) { return Innings(); }
// The card holds the striker's runs before this ball, so the runs off the bat are added here.
// RunsPrev() reads the card alone, and FirstRuns() depends on the difference between the two.
int Runs(void) { return StrikerFigure(matchfield::kRuns) + MatchGetBallBatRuns(); }

// Finds the striker on the batting card by id and answers his place counted from 1, so row 3 gives
// 4. A result of 0 means no striker, no card or no match.
int BatsmanNumber(void)
{
    const CRICKETPLAYER* pStriker = Striker();
    CRICKETPLAYER* pCard = MatchGetBattingCard(Match());
    if (pStriker == NULL || pCard == NULL)
        return 0;
    for (int k = 0; k < kLineupSize; ++k)
        if (pCard[k].m_usId == pStriker->m_usId)
            return k + 1;
    return 0;
}

int FirstBallToBatsman(void)
{
    const CRICKETPLAYER* pStriker = Striker();
    const int iId = pStriker != NULL ? pStriker->m_usId : 0;
    if (iId == Match()->m_sLastStriker)
        return 0;
    return iId != Match()->m_sPrevStriker && GameAudioGetState()->ucBallsThisOver == 0 ? 1 : 0;
}

int Wicket(void)
{
    const int W = MatchGetWicketsDown(Match());
    // A dismissal on this ball is not yet in the record's count, so one is added for it. Once the
    // over-end flag is set the count is taken as it stands, which avoids counting the same wicket
    // twice.
    return Match()->m_ucDismissal == 0 || GameAudioRun()->bOverEnd ? W : W + 1;
}

int Dolly(void)
{
    const S_Ball* psBall = PredicatesBall();
    return psBall != NULL && Horizontal(psBall->vVel) < 1.0f ? 1 : 0;
}

int Skier(void) { return GameAudioGetState()->bLoftedShot; }
int FourBye(void) { return theGame()->sField.bFour; }
int NumWides(void) { return Match()->m_asWides[Innings()]; }

int NumExtras(void)
{
    const CRICKETMATCH* m = Match();
    const int i = Innings();
    // Starts at the origin.
    return m->m_asByes[i] + m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asLegByes[i];
}

int OutCaught(void) { return FieldingGetCaughtFlag(); }
int BatHome(void) { return AudioHomeBats(); }
int PickedUp(void) { return FieldingIsBallRolling(); }
int BallDeep(void) { return BallDistanceFromCentre() > 55.0f ? 1 : 0; }
int TestMatchPredicate(void) { return TestMatch(); }
int SixesInOver(void) { return GameAudioGetState()->ucSixesThisOver; }

int International(void)
{
    const int eType = (int)Match()->m_iCompetitionType;
    return eType == 0 || (eType >= 8 && eType <= 14) ? 0 : 1;
}

int HitWithBall(void) { return GameAudioRun()->bBodyHit; }
int Ducked(void) { return LastShot() != NULL && ShotType() == 23 ? 1 : 0; }

int Boundaries(void)
{
    const S_GameAudioState* psState = GameAudioGetState();
    return StrikerFigure(matchfield::kFours) + StrikerFigure(matchfield::kSixes) + psState->ucFoursThisOver +
           psState->ucSixesThisOver;
}

int RunsPrev(void) { return StrikerFigure(matchfield::kRuns); }
// True for the ball that takes the striker off nought: 0 on the card and 2 off this ball gives 1,
// while 2 on the card gives 0.
int FirstRuns(void) { return Runs() > 0 && RunsPrev() == 0 ? 1 : 0; }
// Two wickets in a row are on the streak, so a third with this ball would complete the hat-trick.
int HatTrickBall(void) { return BallGetWicketStreak() == 2 ? 1 : 0; }
int Over(void) { return PredicatesCompletedOvers(); }

int RequiredRunRate(void)
{
    // Cut down to whole runs, so 6.9 becomes 6. The rate falls below zero when the batting side
    // leads, and the rules then get 0.
    const int iRate = (int)RequiredRate();
    return iRate < 0 ? 0 : iRate;
}

int BoundariesInOver(void) { return GameAudioGetState()->ucFoursThisOver + GameAudioGetState()->ucSixesThisOver; }
int FirstBatTeam(void) { return Match()->m_iBattingTeam == Match()->m_iFirstBattingTeam ? 1 : 0; }
int BatTeamLead(void) { return -BatTeamTrail(); }
int RunsScored(void) { return MatchGetBallBatRuns() > 0 ? 1 : 0; }

int AllOut(void) { return MatchGetInningsWickets(Match(), Innings()) > 9 ? 1 : 0; }

// A Test is tied only when the totals are level and the current innings has lost all ten wickets.
// The competition types listed below also compare wickets and the early score, so 200 for 6
// against 200 for 8 is no tie there, while for the remaining types level totals are enough.
int MatchTied(void)
{
    const CRICKETMATCH* m = Match();
    const uint32_t iHome = m->m_asTeam[0].m_iTeamId, iAway = m->m_asTeam[1].m_iTeamId;
    const int bEqual = PredicatesMatchTotal(iHome) == PredicatesMatchTotal(iAway);
    if (TestMatch())
        return bEqual && AllOut() ? 1 : 0;
    switch (m->m_iCompetitionType) {
    case 2: case 3: case 4: case 6: case 11: case 14:
    case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26:
        return bEqual && MatchGetInningsWickets(m, 0) == MatchGetInningsWickets(m, 1) &&
                       m->m_asEarlyScore[0] == m->m_asEarlyScore[1]
                   ? 1
                   : 0;
    default:
        return bEqual;
    }
}

int ScoreDiff(void)
{
    const CRICKETMATCH* m = Match();
    // Includes the runs of this ball for the batting side, where PrevScoreDiff() leaves them out.
    // With 180 and a four against 200, this gives 16 and the other 20.
    return abs(PredicatesMatchTotal(m->m_iBattingTeam) + MatchGetBallRuns() - PredicatesMatchTotal(m->m_iBowlingTeam));
}

int RunsInOverPredicate(void) { return RunsInOver(); }

int BowlerWickets(void) { return Field(Bowler(), matchfield::kWickets); }
int ScorePrev(void) { return NamedLiveRuns() - MatchGetBallRuns(); }

int PrevScoreDiff(void)
{
    const CRICKETMATCH* m = Match();
    return abs(PredicatesMatchTotal(m->m_asTeam[0].m_iTeamId) - PredicatesMatchTotal(m->m_asTeam[1].m_iTeamId));
}

int RunsToWinPredicate(void) { return RunsToWin(); }
// The first two batsmen start together, so the first wicket brings in number 3 and the third
// brings in number 5. Wicket() already counts a dismissal on this ball.
int NextBatsmanNumber(void) { return Wicket() + 2; }

int LeftHandedBatsman(void)
{
    // Looks at the dismissed batsman of the cut scene, not at the striker, and answers 0 when no
    // one is out there.
    const S_CutSceneInfo* psInfo = CutSceneGetInfo();
    return psInfo != NULL && psInfo->pOut != NULL && (psInfo->pOut->m_uType & kPlayerTypeLeftHanded) != 0 ? 1 : 0;
}

int CaughtBy(void) { return FieldingGetCatcherKind(); }
int TournamentType(void) { return CompetitionType(); }
int TournamentSubType(void) { return CompetitionStage(); }
int OpeningBatsmen(void) { return CardRuns(FirstInningsCard(Match()->m_iBattingTeam), 1, 1); }
// Reads the card of the batting side's first innings. During that side's second innings the answer
// is therefore about the earlier one, not the one in progress.
int MiddleOrder(void) { return CardRuns(FirstInningsCard(Match()->m_iBattingTeam), 3, 5); }
int LowerOrder(void) { return CardRuns(FirstInningsCard(Match()->m_iBattingTeam), 7, 7); }
int TailEnders(void) { return CardRuns(FirstInningsCard(Match()->m_iBattingTeam), 9, 10); }

// The answer is a number of wickets, not of bowlers: those that fell in the side's first bowling
// innings up to the recorded end of the opening spell.
int OpeningBowlers(void)
{
    const CRICKETMATCH* m = Match();
    int iInnings = 0;
    for (int i = 0; i < 2; ++i)
        if (MatchGetBowlingTeam(m, i) == m->m_iBowlingTeam)
            iInnings = i;
    int iLast = GameAudioGetState()->asFirstOverEnd[iInnings];
    // Caps the spell at over 15: an end at over 12 stays 12, and one at over 22 becomes 15.
    if (iLast > 14)
        iLast = 15;
    int iCount = 0;
    const int iWickets = MatchGetInningsWickets(m, iInnings);
    // The second limit keeps k within the wicket slots of an innings even if the record's count
    // were larger.
    for (int k = 0; k < iWickets && k < kMatchWicketsPerInnings; ++k)
        if (WicketOverOf(iInnings, k) <= iLast)
            ++iCount;
    return iCount;
}

int Centuries(void)
{
    CRICKETPLAYER* pCurrent = MatchGetBattingCard(Match());
    int iCount = CardHundreds(FirstInningsCard(Match()->m_iBattingTeam), kLineupSize);
    if (pCurrent != NULL)
        iCount += CardHundreds(pCurrent, StrikerRow() + 1);
    return iCount;
}

int BatsmanFirstInningsRuns(void)
{
    const CRICKETPLAYER* pStriker = Striker();
    if (pStriker == NULL)
        return 0;
    const CRICKETPLAYER* pEntry = ScorecardFindPlayer(FirstInningsCard(Match()->m_iBattingTeam), pStriker->m_usId);
    // A batsman who is not found on that card reads as 0 runs through Field().
    return Field(pEntry, matchfield::kRuns);
}

int PoorInnings(void)
{
    const int iRuns = BattingSideRuns();
    if (!PredicatesLimited())
        return iRuns < (Innings() == 0 ? 230 : 250) ? 1 : 0;
    // Only matches of 10, 20 and 50 overs have limits; other lengths answer 0 here and in
    // GoodInnings().
    switch (MaxOvers()) {
    case 10: return iRuns < 70 ? 1 : 0;
    case 20: return iRuns < 110 ? 1 : 0;
    case 50: return iRuns < 180 ? 1 : 0;
    default: return 0;
    }
}

int GoodInnings(void)
{
    const int iRuns = BattingSideRuns();
    if (!PredicatesLimited())
        return iRuns >= (Innings() <= 1 ? 390 : 400) ? 1 : 0;
    // There is a gap between poor and good in which both predicates answer 0. In 50 overs, 179 is
    // poor, 180 to 249 is neither and 250 is good.
    switch (MaxOvers()) {
    case 10: return iRuns >= 140 ? 1 : 0;
    case 20: return iRuns >= 220 ? 1 : 0;
    case 50: return iRuns >= 250 ? 1 : 0;
    default: return 0;
    }
}

int TournamentPerformance(void)
{
    const int iPercent = CompetitionPerformance();
    // Lower is better: 80 percent and up gives 0, 50 to 79 gives 1 and the rest 2. A side that has
    // played no games has 0 percent and so lands on 2.
    return iPercent >= 80 ? 0 : iPercent >= 50 ? 1 : 2;
}

int FavouriteShot(void)
{
    // The two arrays are read in pairs, so they must keep the same length and order. The first set
    // bit wins: with bits 2 and 5 both set, bit 2 is met first and the answer is 7. Bit 9 is not
    // in the list and has no effect.
    static const int kaiBits[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12};
    static const int kaiShots[] = {12, 11, 7, 8, 5, 2, 14, 13, 9, 6, 1, 4};
    const CRICKETPLAYER* pStriker = Striker();
    if (pStriker == NULL)
        return -1;
    for (int i = 0; i < (int)(sizeof(kaiBits) / sizeof(kaiBits[0])); ++i)
        if ((pStriker->m_uTraitsB & (1u << kaiBits[i])) != 0)
            return kaiShots[i];
    return -1;
}

int MissedLBW(void)
{
    // The four bytes at offset 56 of the record, which nothing writes today.
    float f = 0.0f;
    memcpy(&f, reinterpret_cast<const uint8_t*>(GameAudioGetState()) + 56, sizeof(f));
    return fabsf(f) > 0.3f ? 5 : 4;
}

int EmptyPredicate(void) { return 0; }

int Yorker(void)
{
    const S_Ball* psBall = PredicatesBall();
    const RwV3d& vAim = theGame()->sBowlingAim.vAimPoint;
    // Judged by the point the bowler aimed at rather than where the ball landed, and only once it
    // has bounced. The absolute values accept either sign of x and z, so the bowling end does not
    // matter.
    return psBall != NULL && fabsf(vAim.z) > 8.0f && fabsf(vAim.x) < 0.3f && psBall->BounceCounter > 0 ? 1 : 0;
}

// Balls faced as whole overs: 20 balls give 3.
int BatsmanOvers(void) { return StrikerFigure(matchfield::kBallsFaced) / 6; }
int OtherScore(void) { return OtherLiveRuns(); }

int HitToFieldPos(void)
{
    RwV3d vIntercept = {0.0f, 0.0f, 0.0f};
    FieldingGetInterceptPoint(&vIntercept);
    const float r = Horizontal(vIntercept);
    const float a = BallDirectionAngle();
    // Closer than 10 to the centre there is no named position, whatever the direction.
    if (r < 10.0f)
        return -1;
    // The straight sector is split by depth and then by side. At distance 60 an angle of -10 gives
    // 9 and +10 gives 10; at 50 or less both give 11.
    if (a >= -25.0f && a < 25.0f)
        return r > 50.0f ? (a < 0.0f ? 9 : 10) : 11;
    if (a >= 25.0f && a < 75.0f)
        return 1;
    if (a >= 90.0f && a < 125.0f)
        return 7;
    if (a >= 125.0f && a < 180.0f)
        return r > 25.0f ? 4 : 5;
    // The angle -135 also fits the next test, but is settled here because this one comes first:
    // beyond 40 it gives 6, otherwise -1.
    if (a > -180.0f && a <= -135.0f)
        return r > 40.0f ? 6 : -1;
    if (a >= -135.0f && a < -75.0f)
        return 2;
    if (a > -65.0f && a < -30.0f)
        return 8;
    // The sectors do not meet everywhere. Angles from 75 up to 90, from -75 to -65 and from -30 up
    // to -25 belong to none of them and end here.
    return -1;
}

int TeamRunsInOver(void) { return BattingSideRuns() - MatchGetBallRuns() - GameAudioGetState()->sRunsAtOverStart; }
int AllottedOvers(void) { return MaxOvers() / 5; }
int OversLeftForBowler(void) { return AllottedOvers() - OversBowled(); }

int PartnershipMilestone(void)
{
    const int P = PartnershipRuns();
    // Compares the count of fifties after and before this ball, so it holds only for the ball that
    // crosses one. From 48 a four makes 52, and 1 > 0; from 50 a four makes 54, and 1 is not
    // greater than 1.
    return P / 50 > (P - MatchGetBallRuns()) / 50 ? 1 : 0;
}

int PartnershipTotal(void) { return PartnershipRuns(); }
int BallDist(void) { return (int)BallDistanceFromCentre(); }
int Boundary(void) { return theGame()->sField.bFour || theGame()->sField.bSix ? 1 : 0; }

int BallSide(void)
{
    const float a = BallDirectionAngle();
    // Both limits are excluded, and 0 is a real side here, so -1 is the answer for neither side.
    // Callers must not treat 0 as "no result".
    if (a > 25.0f && a < 60.0f)
        return 1;
    if (a > -60.0f && a < -25.0f)
        return 0;
    return -1;
}

int FieldingChange(void) { return -1; }
int HatTrick(void) { return BallIsHatTrick(); }

int PassedFollowOn(void)
{
    static const int kaiMargin[] = {75, 100, 150, 150, 200, 200};
    const CRICKETMATCH* m = Match();
    if (PredicatesLimited() || Innings() != 1)
        return 0;
    // The margin is picked by the days of the match: 1 day gives 75, 2 give 100, 3 and 4 give 150,
    // 5 and more give 200. The clamp keeps the index inside the table for lengths of 0 or above 6.
    int iLength = (int)m->m_ucDays - 1;
    iLength = iLength < 0 ? 0 : iLength > 5 ? 5 : iLength;
    const int iMargin = kaiMargin[iLength];
    const int iBehind = MatchGetInningsRuns(m, 0) - MatchGetInningsRuns(m, 1);
    // True only for the ball that crosses the margin. In five days the margin is 200: with 400
    // against 198 the side is 202 behind, and a four cuts that to 198. Once the runs are recorded
    // it is 198 behind and the second half fails.
    return iBehind - MatchGetBallRuns() < iMargin && iMargin <= iBehind ? 1 : 0;
}

// Takes the runs made since the delivery back off the lead. Leading by 10 with 54 runs, of which
// 50 were there at the delivery, gives 50 + 10 - 54 = 6.
int BatTeamPrevLead(void) { return GameAudioGetState()->sRunsAtDelivery + BatTeamLead() - BattingSideRuns(); }
int LastInnings(void) { return TestMatch() ? (Innings() == 3 ? 1 : 0) : (Innings() == 1 ? 1 : 0); }
int LastOverOfInnings(void) { return OverIsLimitReached(); }

int RunPerBall(void)
{
    // Counts six balls for each over after the current one and allows a difference of up to 4
    // runs. In over 45 of 50, a trail of 32 is set against 30 balls and answers 1; what is left of
    // the current over is not counted.
    return abs(BatTeamTrail() - 6 * (MaxOvers() - OverGetNumber())) < 5 ? 1 : 0;
}

int ShotIsSix(void) { return LastShot() != NULL && BatsmanShotIsLofted(LastShot()) ? 1 : 0; }
int CloseToStumps(void) { return GameAudioGetState()->bCloseToStumps; }

int RunRateMeetsTarget(void)
{
    // With no overs left RequiredRate() answers 0, and any score at all would seem to meet the
    // target, so this case is settled first.
    if (MaxOvers() - PredicatesCompletedOvers() <= 0)
        return 0;
    return RequiredRate() < CurrentRate() ? 1 : 0;
}

int RunsSoFarInOver(void) { return BattingSideRuns() + MatchGetBallBatRuns() - GameAudioGetState()->sRunsAtOverStart; }
int NeedThirdUmp(void) { return FieldingNeedThirdUmpire(); }

int RunsForOutBatsman(void)
{
    const S_CutSceneInfo* psInfo = CutSceneGetInfo();
    const CRICKETPLAYER* pOut = psInfo != NULL ? psInfo->pOut : NULL;
    if (pOut == NULL)
        return 0;
    int iRuns = Field(pOut, matchfield::kRuns);
    // The card lacks the runs of the last shot, and they belong only to the striker. The
    // comparison is by address, so both pointers must lead to the same player entry.
    if (pOut == Striker())
        iRuns += IgGetLastShotRuns();
    return iRuns;
}

int BatsmanOutFirstBall(void)
{
    const S_CutSceneInfo* psInfo = CutSceneGetInfo();
    return psInfo != NULL && psInfo->pOut != NULL && Field(psInfo->pOut, matchfield::kBallsFaced) == 0 ? 1 : 0;
}

int BatsmenAreSafe(void)
{
    const S_Batsman* psA = BatsmanGetStriker();
    const S_Batsman* psB = BatsmanGetNonStriker();
    // Both batsmen must exist and each must have ground at one of the ends; a single one caught
    // between them makes the answer 0.
    return psA != NULL && psB != NULL && psA->cGround != BATSMAN_END_NEITHER && psB->cGround != BATSMAN_END_NEITHER
               ? 1
               : 0;
}

int StumpedByKeeper(void) { return BallGetLastHolder() == kKeeperSlot ? 1 : 0; }

int ShotIsPush(void)
{
    const S_BatsmanShot* psShot = LastShot();
    if (psShot == NULL)
        return 0;
    switch (BatsmanShotGetSafIndex(psShot)) {
    case 37: case 40: case 43: case 44: case 46: case 49: case 53: case 73:
        return 1;
    default:
        return 0;
    }
}

int ShotIsAdvance(void) { return LastShot() != NULL && BatsmanShotIsAdvance(LastShot()) ? 1 : 0; }
int SpellLength(void) { return PredicatesCompletedOvers() - GameAudioGetState()->sLastOverEnd; }

int FirstRunsOfDay(void)
{
    const int iAtDelivery = GameAudioGetState()->sRunsAtDelivery;
    return iAtDelivery == 0 && BattingSideRuns() > iAtDelivery && BallWasHit() ? 1 : 0;
}

int FirstBoundaryOfInnings(void)
{
    const S_GameAudioState* psState = GameAudioGetState();
    // Holds only on the ball that brought the first big hit: the count stands at 1 now and was 0
    // at the delivery.
    return psState->sBigHits == 1 && psState->sBigHitsAtDelivery == 0 ? 1 : 0;
}

int PrevWicket(void) { return GameAudioGetState()->ucWicketsAtDelivery; }
int LastDay(void) { return Match()->m_cDay == (int)Match()->m_ucDays ? 1 : 0; }
int WereRunsScored(void) { return BattingSideRuns() > GameAudioGetState()->sRunsAtDelivery ? 1 : 0; }
// Sets the count at the delivery against Wicket(), which includes a dismissal on this ball, so it
// answers as soon as the wicket falls.
int WicketFell(void) { return PrevWicket() < Wicket() ? 1 : 0; }
int BallWasHit(void) { return GameAudioRun()->bBallStruck; }
int BowlRound(void) { return theGame()->sBowler.bRoundTheWicket ? 1 : 0; }

int BowlersUsed(void)
{
    CRICKETPLAYER* pCard = MatchGetBowlingCard(Match());
    if (pCard == NULL)
        return 0;
    int iCount = 0;
    for (int k = 0; k < kLineupSize; ++k)
        if (Field(&pCard[k], matchfield::kOvers) > 0)
            ++iCount;
    return iCount;
}

// The fielding record has no catch distance: nothing is predicted to be caught.
int GoingToBeCaught(void) { return 0; }

int BallsForOutBatsman(void)
{
    const S_CutSceneInfo* psInfo = CutSceneGetInfo();
    const CRICKETPLAYER* pOut = psInfo != NULL ? psInfo->pOut : NULL;
    if (pOut == NULL)
        return 0;
    int iBalls = Field(pOut, matchfield::kBallsFaced);
    const int iKind = Match()->m_ucDismissal;
    // Adds the fatal ball, which the card does not have yet, when the batsman marked 1 is out.
    // Dismissal kinds 0, 1 and 2 add none.
    if (Match()->m_ucOutBatsman == 1 && iKind != 0 && iKind != 1 && iKind != 2)
        ++iBalls;
    return iBalls;
}

int OutOfBounds(void)
{
    S_GameEngine* psEngine = theGameEngine();
    // The distance test comes before the bone prediction, so that work is done only for a ball
    // near the boundary.
    if (psEngine == NULL || BallDistanceFromCentre() < 60.0f)
        return 0;
    // Only the low byte is used, so -1 turns into 255. The range check that follows then rejects
    // slot 0 and anything past the engine's player slots.
    const int iSlot = theGame()->sField.iActiveFielder & 0xFF;
    if (iSlot <= 0 || iSlot >= kEnginePlayerSlots)
        return 0;
    const int kaiBones[] = {kBoneFielderA, kBoneFielderB};
    for (int iBone : kaiBones) {
        const RwMatrix* pm = enginePredictBoneMatrix(psEngine, iSlot, iBone, kBonePredictAhead);
        if (pm == NULL)
            continue;
        const RwV3d v = {pm->pos.x * kPredicatesSceneToMetres, pm->pos.y * kPredicatesSceneToMetres, pm->pos.z * kPredicatesSceneToMetres};
        // One of the two bones outside the polygon is enough, judged by where it is predicted to
        // be two seconds from now.
        if (!BoundaryPolygonContains(&v))
            return 1;
    }
    return 0;
}

int RunRateDifference(void)
{
    if (MaxOvers() - PredicatesCompletedOvers() <= 0)
        return 0;
    // The cast cuts towards zero: 0.7 ahead and 0.7 behind both give 0, and 1.8 behind gives -1.
    return (int)(CurrentRate() - RequiredRate());
}

int GamesPlayed(void) { return CompetitionGamesPlayed(); }

int Season(void)
{
    switch (Match()->m_iCompetitionType) {
    case 8: case 9: case 10: case 12: case 13: case 14: return 1;
    default: return 0;
    }
}

int Tourney(void)
{
    // No type here is also in the list of Season(), so a match cannot answer 1 to both.
    switch (Match()->m_iCompetitionType) {
    case 2: case 3: case 4: case 6: case 11: return 1;
    default: return 0;
    }
}

int PrevWicketsForBowler(void)
{
    const CRICKETPLAYER* pBowler = Bowler();
    if (pBowler == NULL)
        return 0;
    return Field(ScorecardFindPlayer(FirstInningsBowlingCard(Match()->m_iBowlingTeam), pBowler->m_usId),
                 matchfield::kWickets);
}

int PrevOversBowled(void)
{
    const CRICKETPLAYER* pBowler = Bowler();
    if (pBowler == NULL)
        return 0;
    return Field(ScorecardFindPlayer(FirstInningsBowlingCard(Match()->m_iBowlingTeam), pBowler->m_usId),
                 matchfield::kOvers);
}

int CenturiesThisInnings(void)
{
    CRICKETPLAYER* pCard = MatchGetBattingCard(Match());
    return pCard != NULL ? CardHundreds(pCard, StrikerRow() + 1) : 0;
}

// The over in progress still counts as left: during the last over of 50 the answer is 1.
int OversLeft(void) { return MaxOvers() - PredicatesCompletedOvers(); }

int OpenersGone(void)
{
    CRICKETPLAYER* pCard = MatchGetBattingCard(Match());
    // Both openers must have a status above 2; one of them alone is not enough.
    return pCard != NULL && ScorecardGetStatus(&pCard[0]) > 2 && ScorecardGetStatus(&pCard[1]) > 2 ? 1 : 0;
}

int DistToPickup(void) { return (int)FieldingGetChaserDistance(); }

int BallBounced(void)
{
    const S_Ball* psBall = PredicatesBall();
    return psBall != NULL && psBall->BounceCounter > 0 ? 1 : 0;
}

int TeamLandmark(void) { return NamedLiveRuns() / 50 > (SideRunsHome()) / 50 ? 1 : 0; }

int MatchDrawn(void)
{
    const CRICKETMATCH* m = Match();
    return !PredicatesLimited() && m->m_ucFinished && ClockMinutes() < kMinutesLunch && m->m_cDay + 1 >= (int)m->m_ucDays ? 1 : 0;
}

int NotOtherLandmark(void)
{
    if (!Match()->m_ucBatTouched)
        return 0;
    const int b = RunsPrev();
    return Runs() / 50 == b / 50 && !TeamLandmark() ? 1 : 0;
}

int EndOfDay(void) { return TestMatch() && ClockMinutes() >= kMinutesClose ? 1 : 0; }

int WonMatchBy(void)
{
    const CRICKETMATCH* m = Match();
    if (TestMatch())
        return MatchGetInningsRuns(m, 3) == 0 && MatchGetInningsWickets(m, 3) == 0 ? 1 : 0;
    const uint32_t iHome = m->m_asTeam[0].m_iTeamId, iAway = m->m_asTeam[1].m_iTeamId;
    if (PredicatesMatchTotal(iHome) == PredicatesMatchTotal(iAway))
        return MatchGetInningsWickets(m, 0) == MatchGetInningsWickets(m, 1) ? 3 : 2;
    return TournamentGetCurrentMatchWinner() == (int)m->m_iBattingTeam ? 2 : 0;
}

int NewDay(void)
{
    const int iNow = ClockMinutes();
    // A window of six clock minutes, 11:00 to 11:05 with both ends included. A day counter of 0
    // answers 0 at any hour.
    return Match()->m_cDay >= 1 && iNow >= kMinutesStart && iNow <= kMinutesStart + 5 ? 1 : 0;
}

int FirstBowlChange(void)
{
    const int i = Innings();
    // The innings is tested first, so the array is read only at 0 and 1, the same entries
    // OpeningBowlers() uses. A stored 0 means that no end has been recorded for the opening spell.
    return i <= 1 && GameAudioGetState()->asFirstOverEnd[i] == 0 ? 1 : 0;
}

int NightMatch(void)
{
    const CRICKETMATCH* m = Match();
    return m->m_iSky == 5 || m->m_iSky == 6 || m->m_eTimeOfDay == TOD_EVENING || m->m_eTimeOfDay == TOD_NIGHT ? 1 : 0;
}
