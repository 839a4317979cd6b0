// The fixtures screen (99): the sections, headers, spacers and numbering of each kind of
// competition, the tours' positions with their gaps, the world series' places not drawn yet,
// and the page toggle, on a screen made in memory with the ids the layouts give it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/stats/stats.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_common/screen_fixture.h"

namespace {

class FixturesTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        MenuTestFont(&m_sFlagFont);
        m_pSavedFlagFont = FeGetRoot()->mpFlagFont;
        FeGetRoot()->mpFlagFont = &m_sFlagFont;
        m_psScreen = NewScreen(99);
        FeWindow* ps = NewWindow(m_psScreen, 0);
        m_psToggle = NewToggle(ps, 20, " | ");
        m_psFirst = NewText(ps, 21, "E");
        m_psSecond = NewText(ps, 22, "F");
        m_psList = FeListControlCreate(0, 0, 640, 300, 9);
        FeScreenAddListControl(m_psScreen, m_psList);
        FeGetRoot()->mpCurrentScreen = m_psScreen;
    }
    void TearDown() override
    {
        FeGetRoot()->mpFlagFont = m_pSavedFlagFont;
        FeScreenFixture::TearDown();
    }
    // The English season's list holds over three hundred rows of nine cells, each cell with
    // its bindings from the small-block pool (the game's is 1 MB).
    size_t PoolBytes(void) const override { return 1u << 20; }
    static CRICKETTOURNAMENT& T(void) { return FeGetRoot()->msTournament; }
    // A fixture between two different teams.
    static void Set(GENERICMATCH& r, int iTeamA = 0, int iTeamB = 7)
    {
        GenericMatchInit(2, 10, &r, iTeamA, iTeamB, 5);
    }
    static void SetAll(GENERICMATCH* pas, int iCount)
    {
        for (int i = 0; i < iCount; ++i)
            Set(pas[i]);
    }
    // Every line as its first cell; a fixture row as "#" and its number (none: "#" alone).
    std::vector<std::string> Lines(void) const
    {
        std::vector<std::string> as;
        for (int i = 0; i < (int)m_psList->uLineCount; ++i) {
            const std::vector<std::string> asCells = Row(m_psList, i);
            if (asCells.size() == 9 && asCells[4] == "v")
                as.push_back(asCells[1] == " " ? "#" : "#" + asCells[1]);
            else
                as.push_back(asCells.empty() ? "(empty)" : asCells[0]);
        }
        return as;
    }
    static std::vector<std::string> Numbers(int iFrom, int iTo)
    {
        std::vector<std::string> as;
        for (int i = iFrom; i <= iTo; ++i)
            as.push_back("#" + std::to_string(i));
        return as;
    }
    static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> aas)
    {
        std::vector<std::string> as;
        for (const std::vector<std::string>& a : aas)
            as.insert(as.end(), a.begin(), a.end());
        return as;
    }

    Rt2dFont m_sFlagFont;
    Rt2dFont* m_pSavedFlagFont = nullptr;
    FeScreen* m_psScreen = nullptr;
    FeButton *m_psToggle = nullptr, *m_psFirst = nullptr, *m_psSecond = nullptr;
    FeListControl* m_psList = nullptr;
};

TEST_F(FixturesTest, TestSeriesRowsAndTheirCount)
{
    T().eType = TT_TEST_SERIES;
    SetAll(T().TestSeries.Fixtures, kTestSeriesMaxMatches);
    struct S_Case {
        uint8_t ucCount;
        int iRows;
    };
    for (const S_Case& c : {S_Case{3, 3}, S_Case{0, 0}, S_Case{6, 6}, S_Case{200, 6}}) {
        SCOPED_TRACE(c.ucCount);
        T().TestSeries.MatchCount = c.ucCount;
        m_psList->iActive = 0;
        FillSeasonListControlWithFixtures();
        EXPECT_EQ(Lines(), Numbers(1, c.iRows)) << "no header";
        EXPECT_EQ(m_psList->iActive, 1);
    }
    // A row: the date, its number, both sides with their glyphs and codes, "v", the ground.
    T().TestSeries.MatchCount = 1;
    FillSeasonListControlWithFixtures();
    const std::vector<std::string> asRow = Row(m_psList, 0);
    ASSERT_EQ(asRow.size(), 9u);
    EXPECT_EQ(asRow[0], "jun 10");
    EXPECT_EQ(asRow[3], "eng");
    EXPECT_EQ(asRow[6], "aus");
}

TEST_F(FixturesTest, WorldChampionshipSectionsAndTheFinalsNumber)
{
    T().eType = TT_WORLD_CHAMPIONSHIP;
    SetAll(T().WorldCup.GroupFixtures[0], kWorldCupGroupFixtures);
    SetAll(T().WorldCup.GroupFixtures[1], kWorldCupGroupFixtures);
    SetAll(T().WorldCup.SuperSixFixtures, kWorldCupSuperSixFixtures);
    SetAll(T().WorldCup.SemiFinals, 2);
    Set(T().WorldCup.Final);
    FillSeasonListControlWithFixtures();
    const std::vector<std::string> asSpacer = {" "};
    EXPECT_EQ(Lines(), Join({{"group a"}, Numbers(1, 21), asSpacer, {"group b"}, Numbers(1, 21), asSpacer,
                             {"super 6"}, Numbers(1, 9), asSpacer, {"semifinals"}, Numbers(1, 2), asSpacer,
                             {"final"}, {"#3"}}));
    // A spacer and a header are nine cells, the header's title in the first.
    EXPECT_EQ(Row(m_psList, 22), std::vector<std::string>(9, " "));
    EXPECT_EQ(Row(m_psList, 23).size(), 9u);
}

TEST_F(FixturesTest, WorldSeriesPlacesNotDrawnLeaveGaps)
{
    T().eType = TT_WORLD_SERIES;
    SetAll(T().WorldSeries.League, kWorldSeriesLeagueFixtures);
    SetAll(T().WorldSeries.Finals, kWorldSeriesFinals);
    T().WorldSeries.League[5].TeamB = T().WorldSeries.League[5].TeamA;
    m_sLog.Take();
    FillSeasonListControlWithFixtures();
    EXPECT_EQ(Lines(), Join({Numbers(1, 5), Numbers(7, 20), {" ", "finals"}, Numbers(1, 3)}));
    EXPECT_EQ(m_sLog.Count("(WorldSeriesFixtures) : No Fixture At : 5"), 1);
    EXPECT_EQ(m_sLog.Count("No Fixture At"), 0);
}

// The seasons' headers carry the competitions' names; a fixture not drawn yet is "to be
// announced"; the finals have no number.
TEST_F(FixturesTest, SeasonsHeadersAndUndrawnFixtures)
{
    T().eType = TT_ENGLISH_COUNTY_SEASON;
    FillSeasonListControlWithFixtures();
    std::vector<std::string> asHeaders;
    for (int i = 0; i < (int)m_psList->uLineCount; ++i) {
        const std::vector<std::string> asCells = Row(m_psList, i);
        if (!asCells.empty() && asCells[0] != " " && asCells[0] != "to be announced")
            asHeaders.push_back(asCells[0]);
    }
    EXPECT_EQ(asHeaders, (std::vector<std::string>{
                             "county championship division 1", "county championship division 2",
                             "national league division 1", "national league division 2",
                             "county cup preliminary round", "county cup knockout round", "cup quarter-final round",
                             "cup semi-final round", "county cup final"}));
    EXPECT_EQ(m_psList->uLineCount, 9u + 8u + 4u * 72u + 2u + 8u + 4u + 2u + 1u);
    EXPECT_EQ(Row(m_psList, 1).at(0), "to be announced");

    memset(&T(), 0, sizeof(T()));
    T().eType = TT_AUSTRALIAN_STATE_SEASON;
    SetAll(T().AustralianSeason.Shield.sPart.League, kStateLeagueFixtures);
    Set(T().AustralianSeason.Shield.sPart.Final);
    FillSeasonListControlWithFixtures();
    EXPECT_EQ(Lines(), Join({{"state shield season"}, Numbers(1, 30), {" ", "state shield final", "#", " ",
                                                                         "state one-day cup season"},
                             std::vector<std::string>(30, "to be announced"),
                             {" ", "state one-day cup final", "to be announced"}}));

    memset(&T(), 0, sizeof(T()));
    T().eType = TT_NATIONAL_LEAGUE;
    SetAll(T().NationalLeague.Fixtures[1], kCountyDivisionFixtures);
    FillSeasonListControlWithFixtures();
    EXPECT_EQ(Lines(), Join({{"division 1"}, std::vector<std::string>(72, "to be announced"), {" ", "division 2"},
                             Numbers(1, 72)}));
}

// Tours: positions counted in records from the first fixture, so the odi and sub-continent
// tours skip the standings between their blocks; the finals carry the numbers given.
TEST_F(FixturesTest, ToursByPosition)
{
    struct S_Case {
        uint32_t eType;
        GENERICMATCH* psFirst;
        int iRecords;  // fixture records from the first to the success rate
        int iLines;
        std::vector<std::string> asTail;  // the last lines
    };
    CRICKETTOURNAMENT& t = T();
    const S_Case asCases[] = {
        {TT_SOUTH_AFRICA_TOUR, t.SouthAfricaTour.StageOne, 19, 19 + 4 + 3,
         Join({{"odi tournament "}, Numbers(1, 9), {"@", "odi tournament final", "#10"}})},
        {TT_ENGLAND_LONG_TOUR, t.EnglandLongTour.Fixtures, 26, 26 + 5 + 4, {"odi tournament final", "#1"}},
        {TT_SUB_CONTINENT_TOUR, t.SubContinentTour.Fixtures, 60, 28 + 9 + 8,
         {"india triangular one day tournament final", "#7"}},
        {TT_ODI_TOUR, t.OdiTour.WarmUps, 67, 27 + 7 + 6, {"south africa triangular tournament final", "#"}},
        {TT_FULL_ASHES_AUSTRALIA_TOUR, t.FullAshesAustraliaTour.StageOne, 22, 22 + 4 + 3,
         Join({{"odi tournament finals"}, Numbers(1, 3)})},
        {TT_NEW_ZEALAND_ZIMBABWE_TOUR, t.NzlAndZimTour.Fixtures, 15, 15 + 5 + 4,
         Join({{"test series v zimbabwe "}, Numbers(1, 2)})},
    };
    for (const S_Case& c : asCases) {
        SCOPED_TRACE(c.eType);
        memset(&t, 0, sizeof(t));
        t.eType = c.eType;
        SetAll(c.psFirst, c.iRecords);  // standings between the blocks read as fixtures: must not be shown
        FillSeasonListControlWithFixtures();
        std::vector<std::string> as = Lines();
        ASSERT_EQ((int)as.size(), c.iLines);
        for (std::string& s : as)
            if (s == " ")
                s = "@";  // the tours' spacer takes the whole row
        const std::vector<std::string> asTail(as.end() - (long)c.asTail.size(), as.end());
        EXPECT_EQ(asTail, c.asTail);
    }
    // The sub-continent tour's tour matches include position 33, inside its third stage.
    memset(&t, 0, sizeof(t));
    t.eType = TT_SUB_CONTINENT_TOUR;
    Set(t.SubContinentTour.StageThree[3], 44, 12);
    FillSeasonListControlWithFixtures();
    EXPECT_EQ(Row(m_psList, 3).at(1), "3") << "the third tour match";
    EXPECT_EQ(Row(m_psList, 3).at(4), "v");
}

TEST_F(FixturesTest, PageToggleOfTheInternationalSeason)
{
    T().eType = TT_INTERNATIONAL_SEASON;
    FeButtonSetVisible(m_psFirst, 1);
    EXPECT_EQ(OnFixturesTransitionIn(m_psScreen), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(m_psToggle), "sharjah cup");
    EXPECT_TRUE(FeButtonIsVisible(m_psFirst) && FeButtonIsVisible(m_psSecond));
    const std::vector<std::string> asPages = {"world series",    "world cup",       "test champ yr 1", "test champ yr 2",
                                              "test champ yr 3", "test champ yr 4", "sharjah cup"};
    for (const std::string& sPage : asPages) {
        m_psList->iActive = 0;
        EXPECT_EQ(OnFixturesR1(nullptr), FE_HANDLED);
        EXPECT_EQ(std::string(FeButtonGetText(m_psToggle)), sPage);
        EXPECT_EQ(m_psList->uLineCount, 0u);
        EXPECT_EQ(m_psList->iActive, 1) << "filled again";
    }
    EXPECT_EQ(OnFixturesL1(nullptr), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(m_psToggle), "test champ yr 4");

    // Any other competition: one blank page that does not step, the hints hidden.
    T().eType = TT_TEST_SERIES;
    T().TestSeries.MatchCount = 2;
    SetAll(T().TestSeries.Fixtures, 2);
    EXPECT_EQ(OnFixturesTransitionIn(m_psScreen), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(m_psToggle), " ");
    EXPECT_FALSE(FeButtonIsVisible(m_psFirst) || FeButtonIsVisible(m_psSecond));
    EXPECT_EQ(m_psList->uLineCount, 2u);
    FeListControlClear(m_psList);
    EXPECT_EQ(OnFixturesR1(nullptr), FE_HANDLED);
    EXPECT_EQ(OnFixturesL1(nullptr), FE_HANDLED);
    EXPECT_EQ(m_psList->uLineCount, 0u) << "not filled again";
    EXPECT_STREQ(FeButtonGetText(m_psToggle), " ");
}

// Competitions without a fixtures list, and a screen without its list or toggle.
TEST_F(FixturesTest, EmptyListsAndMissingParts)
{
    for (uint32_t eType : {(uint32_t)TT_COUNTY_KNOCKOUT, (uint32_t)TT_EXHIBITION, (uint32_t)TT_SHARJAH,
                           (uint32_t)TT_TEST_CHAMPIONSHIP, (uint32_t)TT_CHALLENGES, 99u}) {
        SCOPED_TRACE(eType);
        T().eType = eType;
        FeListControlAddLine(m_psList, "old|row", FeGetRoot()->mpBodyFont, FeGetRoot()->mpBodyFont,
                             FeGetRoot()->mpBodyFont, 0);
        m_psList->iActive = 0;
        FillSeasonListControlWithFixtures();
        EXPECT_EQ(m_psList->uLineCount, 0u);
        EXPECT_EQ(m_psList->iActive, 1);
    }

    // The current screen without a list: one line, nothing else.
    FeScreen* psOther = NewScreen(45);
    NewWindow(psOther, 0);
    FeGetRoot()->mpCurrentScreen = psOther;
    m_sLog.Take();
    FillSeasonListControlWithFixtures();
    EXPECT_EQ(m_sLog.Count("(FillSeasonListControlWithFixtures) : Unable to find the list control or page toggle!"),
              1);
    // Entering it reads screen 99's toggle and fills nothing.
    EXPECT_EQ(OnFixturesTransitionIn(psOther), FE_HANDLED);
    EXPECT_EQ(OnFixturesTransitionIn(nullptr), FE_HANDLED);
}

}  // namespace
