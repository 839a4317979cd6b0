// Series winners, the human-won tests and their trophy bits, the tours' success rates and
// the award of fixtures that ended without a winner.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/plugin/random/random.h"
#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/record/record.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "tests/support/log_capture.h"

namespace {

// The tests fill the shared tournament record by hand, call one of the winner, success-rate or
// award functions on it, and compare the value returned and whatever was written back. Fixture
// builds the matches, and WinnersTest clears the tournament, the match record and the trophy words
// before each test, because the functions read and write those globals. A case sets eType first,
// since the results depend on the competition type, then fills the part belonging to that type.
// Several tests go on changing the same record step by step, so the order of their statements
// matters.
constexpr int kAus = 0, kEng = 7, kPak = 27, kWin = 39, kTri = 36;

// A played fixture of iA visiting iB with that winner (a team, -1 tied, -3 drawn).
GENERICMATCH Fixture(int iA, int iB, int iWinner, bool bPlayed = true)
{
    GENERICMATCH s = {};
    s.TeamA = (int8_t)iA, s.TeamB = (int8_t)iB;
    // An unplayed fixture ignores iWinner. The callers pass 0 there, which is also kAus, so
    // without the replacement value an unplayed match would read as an Australian win.
    s.Winner = (int8_t)(bPlayed ? iWinner : TOURNAMENT_WINNER_NOT_PLAYED);
    s.Format = 1;
    s.Overs = 50;
    s.Info = bPlayed ? GENERICMATCH_INFO_PLAYED : 0;
    return s;
}

class WinnersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The award's message box builds its window from the engine's memory; with no screen
        // current it is not shown and answers at once.
        RwEngineOpenParams sParams = {nullptr};
        // The ASSERT sits in a static function returning void, as gtest needs for a fatal failure.
        // The three calls run in this order because each stage builds on the one before.
        ASSERT_TRUE(RwEngineInit(nullptr, 0, 0) && RwEngineOpen(&sParams) && RwEngineStart());
    }
    static void TearDownTestSuite()
    {
        // Taken down in the reverse order of the start: stop, close, terminate.
        RwEngineStop();
        RwEngineClose();
        RwEngineTerm();
    }
    void SetUp() override
    {
        Record() = {};
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        // The memset leaves the winner at 0, which is kAus. It has to name no team, or a tied
        // knockout would look as if its coin had already been flipped for Australia.
        MatchGetRecord()->m_iWinner = kTeamNone;
        S_UserProfile* ps = UserGetCurrent();
        ps->m_iDifficulty = 1;
        // The profile outlives a test, so bits won in one test would otherwise still be set in the
        // next.
        for (S_UserTrophies& s : ps->m_asTrophies)
            s.m_uTrophyFlags = 0;
        // Drops whatever was logged up to here, so that a test counts its own messages.
        m_sLog.Take();
    }
    static CRICKETTOURNAMENT& Record() { return FeGetRoot()->msTournament; }
    // The default of 1 matches the difficulty SetUp gives the profile; change both together.
    static uint32_t Trophies(int iDifficulty = 1) { return UserGetCurrent()->m_asTrophies[iDifficulty].m_uTrophyFlags; }
    LogCapture m_sLog;
};

TEST_F(WinnersTest, SeriesWinnerCountsWinsOnly)
{
    // The sides swap places between the finals, so a win has to be credited by team number and not
    // by position. Over three finals it stands at one win each.
    const GENERICMATCH asFinals[3] = {Fixture(kAus, kPak, kAus), Fixture(kPak, kAus, kPak), Fixture(kAus, kPak, -1)};
    EXPECT_EQ(GetSeriesWinner(asFinals, 3, kPak), kTeamNone) << "one win each and a tie";
    // Counting just the first final gives Australia one win to none, and Australia is returned
    // although kPak is the team passed in.
    EXPECT_EQ(GetSeriesWinner(asFinals, 1, kPak), kAus);
    // One win each over two finals: passing kAus does not settle a level series in its favour.
    EXPECT_EQ(GetSeriesWinner(asFinals, 2, kAus), kTeamNone);
    const GENERICMATCH asTests[3] = {Fixture(kEng, kAus, -3), Fixture(kEng, kAus, kEng), Fixture(kEng, kAus, 0, false)};
    EXPECT_EQ(GetSeriesWinner(asTests, 3, kAus), kEng) << "a draw and an unplayed test add nothing";
    EXPECT_EQ(GetSeriesWinner(asTests, 0, kAus), kTeamNone);
    // A negative count behaves like an empty series and gives kTeamNone.
    EXPECT_EQ(GetSeriesWinner(asTests, -2, kAus), kTeamNone);
    // Empties the capture, so the count of 1 below can come from the null call alone.
    m_sLog.Take();
    EXPECT_EQ(GetSeriesWinner(nullptr, 3, kAus), kTeamNone);
    EXPECT_EQ(m_sLog.Count("(GetSeriesWinner) : Invalid Pointer Passed"), 1);
}

TEST_F(WinnersTest, WorldSeriesLevelFinalsAreNotWon)
{
    Record().eType = TT_WORLD_SERIES;
    S_WorldSeriesPart& s = Record().WorldSeries;
    s.Teams[0] = kAus, s.Teams[1] = kPak;
    TournamentSetHuman(&Record(), kPak);
    // One win each and a tie, so the human side, Pakistan, has not won the series.
    s.Finals[0] = Fixture(kAus, kPak, kAus), s.Finals[1] = Fixture(kPak, kAus, kPak), s.Finals[2] = Fixture(kAus, kPak, -1);
    EXPECT_EQ(WorldSeriesHumanWon(), 0);
    // The third final now goes to Pakistan, which makes it two wins to one.
    s.Finals[2] = Fixture(kAus, kPak, kPak);
    EXPECT_EQ(WorldSeriesHumanWon(), 1);
    // Winner still names Pakistan; clearing Info alone takes the match out of the count and leaves
    // one win each.
    s.Finals[2].Info = 0;
    EXPECT_EQ(WorldSeriesHumanWon(), 0) << "the third final not played";
    Record().eType = TT_WORLD_CHAMPIONSHIP;
    EXPECT_EQ(WorldSeriesHumanWon(), 0) << "another competition";
}

TEST_F(WinnersTest, TestSeriesIsWonOnceEveryTestIsRecorded)
{
    Record().eType = TT_TEST_SERIES;
    S_TestSeriesPart& s = Record().TestSeries;
    s.TeamA = kEng, s.TeamB = kAus, s.MatchCount = 5;
    TournamentSetHuman(&Record(), kEng);
    for (int i = 0; i < 5; ++i)
        s.Fixtures[i] = Fixture(kEng, kAus, 0, false);
    s.Fixtures[0] = Fixture(kEng, kAus, kEng);
    // MatchesDone is kept in step with the fixtures by hand here and below. England leads by one
    // to nil, but 1 of 5 tests done is not a finished series.
    s.MatchesDone = 1;
    EXPECT_EQ(TestSeriesHumanWon(), 0) << "one test up with four to play";
    for (int i = 1; i < 4; ++i)
        s.Fixtures[i] = Fixture(kEng, kAus, -3);
    s.MatchesDone = 4;
    EXPECT_EQ(TestSeriesHumanWon(), 0) << "still a test to play";
    // The fifth test goes to Australia, so the series is complete at one win each, and level is
    // not won.
    s.Fixtures[4] = Fixture(kEng, kAus, kAus);
    s.MatchesDone = 5;
    EXPECT_EQ(TestSeriesHumanWon(), 0) << "level after five";
    // With the fifth test drawn instead, England's single win decides the finished series.
    s.Fixtures[4] = Fixture(kEng, kAus, -3);
    EXPECT_EQ(TestSeriesHumanWon(), 1) << "one win and four draws";
    s.MatchCount = 200;  // damaged: read as the most tests a series holds
    s.MatchesDone = 200;
    EXPECT_EQ(TestSeriesHumanWon(), 1);
}

// One call checks the three parts of the season. It returns 1 when the human holds them all, but
// sets the trophy bit of each part already won even while it returns 0.
TEST_F(WinnersTest, EnglishSeasonSetsEachPartsBitAsItIsWon)
{
    Record().eType = TT_ENGLISH_COUNTY_SEASON;
    S_EnglishSeasonPart& s = Record().EnglishSeason;
    const int kSurrey = 33, kKent = 14;
    s.Championship.sPart.Teams[0][0] = kSurrey;
    s.League.sPart.Teams[0][0] = kSurrey;
    s.Knockout.sPart.Teams[0] = kSurrey;
    TournamentSetHuman(&Record(), kSurrey);
    // The top row of the first table names the champion. The last fixture of both divisions, index
    // 71, has to be played before that row counts.
    s.Championship.sPart.Standings[0][0].Team = kSurrey;
    s.Championship.sPart.Fixtures[0][71] = Fixture(kSurrey, kKent, kSurrey);
    s.Championship.sPart.Fixtures[1][71] = Fixture(kSurrey, kKent, kKent);
    s.League.sPart.Standings[0][0].Team = kSurrey;
    // Surrey already tops the league table too, but neither of the league's last fixtures is
    // played, so its bit stays clear.
    EXPECT_EQ(EnglishSeasonHumanWon(), 0) << "the league is not finished";
    EXPECT_EQ(Trophies(), 1u << 6) << "the championship's bit, and not the league's";
    EXPECT_EQ(Trophies(0) | Trophies(2), 0u) << "only the current difficulty's word";

    // Kent wins both of these, yet Surrey still takes the league: the fixtures show that the
    // league is over, and the table shows who won it.
    s.League.sPart.Fixtures[0][71] = Fixture(kSurrey, kKent, kKent);
    s.League.sPart.Fixtures[1][71] = Fixture(kSurrey, kKent, kKent);
    EXPECT_EQ(EnglishSeasonHumanWon(), 0) << "the knockout is not won";
    EXPECT_EQ(Trophies(), (1u << 6) | (1u << 7));
    s.Knockout.sPart.Final = Fixture(kKent, kSurrey, kSurrey);
    EXPECT_EQ(EnglishSeasonHumanWon(), 1);
    // The earlier bits stay set as later ones are added: 64 + 128 + 256 = 448.
    EXPECT_EQ(Trophies(), (1u << 6) | (1u << 7) | (1u << 8));
}

TEST_F(WinnersTest, AustralianSeasonNeedsBothFinals)
{
    Record().eType = TT_AUSTRALIAN_STATE_SEASON;
    S_AustralianSeasonPart& s = Record().AustralianSeason;
    const int kNsw = 22, kVic = 37;
    s.Shield.sPart.Teams[0] = kNsw;
    s.OneDayCup.sPart.Teams[0] = kNsw;
    TournamentSetHuman(&Record(), kNsw);
    // The human side is the second team in the final, so the winner has to be matched by team
    // number.
    s.OneDayCup.sPart.Final = Fixture(kVic, kNsw, kNsw);
    EXPECT_EQ(AustralianSeasonHumanWon(), 0);
    // The cup alone gives bit 11 while the season itself still returns 0; the shield adds bit 10
    // below.
    EXPECT_EQ(Trophies(), 1u << 11);
    s.Shield.sPart.Final = Fixture(kVic, kNsw, kNsw);
    EXPECT_EQ(AustralianSeasonHumanWon(), 1);
    EXPECT_EQ(Trophies(), (1u << 10) | (1u << 11));
    // The cup final is won, but inside a season, and the separate one-day competition's test looks
    // for its own type.
    EXPECT_EQ(AustralianState1DayHumanWon(), 0) << "another type";
}

TEST_F(WinnersTest, CaribbeanTourSuccessRate)
{
    Record().eType = TT_CARIBBEAN_TOUR;
    S_CaribbeanTourPart& s = Record().CaribbeanTour;
    s.TouringTeam = kEng;
    for (int i = 0; i < 17; ++i)
        s.Fixtures[i] = Fixture(kEng, kWin, 0, false);
    s.Fixtures[0] = Fixture(kEng, kTri, kEng);
    s.Fixtures[3] = Fixture(kEng, kTri, kEng);
    // Team 54 beats the tourists here, so this match adds nothing to the two wins at 4 each.
    s.Fixtures[1] = Fixture(kEng, 54, 54);
    // Fixtures 5 to 9 are the main series: West Indies win 5 and 6 and the other three are drawn,
    // so the series is lost and gives nothing.
    for (int i = 5; i < 10; ++i)
        s.Fixtures[i] = Fixture(kEng, kWin, i < 7 ? kWin : -3);
    EXPECT_FLOAT_EQ(FTourGetSuccessRate(), 8.0f) << "a lost main series and two tour matches won";
    // Asking twice must not add the points up again.
    EXPECT_FLOAT_EQ(FTourGetSuccessRate(), 8.0f) << "the same again";

    // Clears the stored best rate along with the fixtures. The reference s stays valid, because
    // the record is assigned in place.
    Record() = {};
    Record().eType = TT_CARIBBEAN_TOUR;
    s.TouringTeam = kEng;
    for (int i = 0; i < 17; ++i)
        s.Fixtures[i] = Fixture(kEng, kWin, -3);
    s.Fixtures[2] = Fixture(kEng, 48, kEng);
    s.Fixtures[4] = Fixture(kEng, 48, kEng);
    // One win each and three draws level the main series for 30; fixtures 2 and 4 add 2 x 4,
    // giving 38.
    s.Fixtures[6] = Fixture(kEng, kWin, kEng);
    s.Fixtures[7] = Fixture(kEng, kWin, kWin);
    EXPECT_FLOAT_EQ(FTourGetSuccessRate(), 38.0f) << "a drawn main series: 30 and 4 a match won";
    // The one-day series unfinished counts nothing; finished and won it adds 20.
    for (int i = 10; i < 17; ++i)
        s.Fixtures[i] = Fixture(kEng, kWin, kEng);
    EXPECT_FLOAT_EQ(FTourGetSuccessRate(), 58.0f);
    // A later, lower rate does not lower the best.
    for (int i = 5; i < 10; ++i)
        s.Fixtures[i] = Fixture(kEng, kWin, kWin);
    EXPECT_FLOAT_EQ(FTourGetSuccessRate(), 58.0f);
    EXPECT_FLOAT_EQ(s.m_fBestSuccessRate, 58.0f);

    Record().eType = TT_WORLD_SERIES;
    EXPECT_FLOAT_EQ(FTourGetSuccessRate(), 0.0f) << "no tour";
}

TEST_F(WinnersTest, EveryTourReachesOneHundredWhenEverythingIsWon)
{
    for (uint32_t eType = TT_AUSTRALIA_LONG_TOUR; eType <= TT_NEW_ZEALAND_ZIMBABWE_TOUR; ++eType) {
        // Also resets the best rate kept in the part, so that a tour cannot pass on its
        // predecessor's 100. A type added inside this range needs a case below, or its fixtures
        // stay unplayed.
        Record() = {};
        Record().eType = eType;
        // Neither tourist is kAus, which Win uses as the home side throughout, so the two teams of
        // a fixture always differ.
        const int kTourist = eType == TT_FULL_ASHES_AUSTRALIA_TOUR ? kEng : kPak;
        memcpy(Record().aucTypePart, &kTourist, 4);  // every tour part starts with its touring side
        SCOPED_TRACE(TournamentGetName(eType));
        // Every fixture of the tour: the tourist plays and wins it.
        auto Win = [&](GENERICMATCH* pas, int n) {
            for (int i = 0; i < n; ++i)
                pas[i] = Fixture(kTourist, kAus, kTourist);
        };
        CRICKETTOURNAMENT& r = Record();
        switch (eType) {
        case TT_AUSTRALIA_LONG_TOUR: Win(r.AustraliaLongTour.StageOne, 12), Win(r.AustraliaLongTour.Finals, 3); break;
        case TT_AUSTRALIA_SHORT_TOUR: Win(r.AustraliaShortTour.StageOne, 11), Win(r.AustraliaShortTour.Finals, 3); break;
        case TT_CARIBBEAN_TOUR: Win(r.CaribbeanTour.Fixtures, 17); break;
        case TT_ENGLAND_LONG_TOUR: Win(r.EnglandLongTour.Fixtures, 26); break;
        case TT_ENGLAND_SHORT_TOUR: Win(r.EnglandShortTour.Fixtures, 16); break;
        case TT_FULL_ASHES_AUSTRALIA_TOUR:
            Win(r.FullAshesAustraliaTour.StageOne, 13), Win(r.FullAshesAustraliaTour.Finals, 3);
            break;
        case TT_FULL_ASHES_ENGLAND_TOUR: Win(r.FullAshesEnglandTour.Fixtures, 23); break;
        case TT_ODI_TOUR:
            Win(r.OdiTour.WarmUps, 3), Win(&r.OdiTour.FinalOne, 1), Win(&r.OdiTour.FinalTwo, 1);
            Win(&r.OdiTour.FinalThree, 1);
            break;
        case TT_SOUTH_AFRICA_TOUR: Win(r.SouthAfricaTour.StageOne, 9), Win(&r.SouthAfricaTour.Final, 1); break;
        case TT_SUB_CONTINENT_TOUR:
            Win(r.SubContinentTour.Fixtures, 7), Win(r.SubContinentTour.StageThree, 7);
            Win(&r.SubContinentTour.FinalOne, 1), Win(&r.SubContinentTour.FinalTwo, 1);
            break;
        case TT_NEW_ZEALAND_ZIMBABWE_TOUR: Win(r.NzlAndZimTour.Fixtures, 15); break;
        default: break;
        }
        EXPECT_FLOAT_EQ(FTourGetSuccessRate(), 100.0f);
    }
}

TEST_F(WinnersTest, ForfeitsAndTiedKnockouts)
{
    Record().eType = TT_COUNTY_KNOCKOUT;
    const int kSurrey = 33, kKent = 14;
    Record().CountyKnockout.Teams[0] = kSurrey;
    TournamentSetHuman(&Record(), kSurrey);
    // The human side is tried in both places, since the forfeit must go against it whether it is
    // TeamA or TeamB.
    for (bool bHumanFirst : {true, false}) {
        GENERICMATCH s = Fixture(bHumanFirst ? kSurrey : kKent, bHumanFirst ? kKent : kSurrey, 0, false);
        TournamentAwardVictory(&s);
        EXPECT_EQ(s.Winner, kKent) << "the computer side";
        EXPECT_EQ(s.Awarded, 1);
    }
    // Between two computer sides: one draw of the coin, odd for the second team.
    const int kEssex = 8;
    // Takes the next random number and puts the generator back, so the award draws that same
    // number and its result can be foretold: 5 is odd and gives Essex, 4 gives Kent. The award's
    // own draw moves the generator on for the next round.
    for (int i = 0; i < 6; ++i) {
        GENERICMATCH s = Fixture(kKent, kEssex, 0, false);
        const RpRandomMTState sBefore = g_sRpRandomMT;
        const uint32_t u = RpRandomMT();
        g_sRpRandomMT = sBefore;
        TournamentAwardVictory(&s);
        EXPECT_EQ(s.Winner, (u & 1) ? kEssex : kKent);
    }

    // A tied limited-overs knockout match whose coin was flipped in the match keeps it.
    GENERICMATCH sTied = Fixture(kKent, kSurrey, -1);
    // The match record already names Surrey, so the award has to copy that and not flip again.
    MatchGetRecord()->m_iWinner = kSurrey;
    TournamentAwardVictory(&sTied);
    EXPECT_EQ(sTied.Winner, kSurrey);
    // Not flipped yet: flipped now, stored in both places, once.
    sTied = Fixture(kKent, kSurrey, -1);
    MatchGetRecord()->m_iWinner = kTeamNone;
    TournamentAwardVictory(&sTied);
    EXPECT_TRUE(sTied.Winner == kKent || sTied.Winner == kSurrey);
    // Which side wins is left to chance, so the check is that the fixture and the match record
    // agree.
    EXPECT_EQ((int)MatchGetRecord()->m_iWinner, sTied.Winner);
    // A tied test stays tied; so does a tie outside the knockouts.
    GENERICMATCH sTest = Fixture(kKent, kSurrey, -1);
    // The match record still names the winner flipped above, so this also shows that a stored
    // winner is not copied into a tied test.
    sTest.Overs = -1;
    TournamentAwardVictory(&sTest);
    EXPECT_EQ(sTest.Winner, -1);
    Record().eType = TT_NATIONAL_LEAGUE;
    // Overs is back at 50, so the competition type is what keeps this tie from being broken.
    GENERICMATCH sLeague = Fixture(kKent, kSurrey, -1);
    MatchGetRecord()->m_iWinner = kTeamNone;
    TournamentAwardVictory(&sLeague);
    EXPECT_EQ(sLeague.Winner, -1);
    // A null fixture has to be accepted; returning without a crash is the whole check.
    TournamentAwardVictory(nullptr);
}

}  // namespace
