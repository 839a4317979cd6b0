// The standings screen: the competition parts and groups its toggles offer, the table each
// part and division shows with its points system, the county colours, the net run rate, and
// the shoulder handlers on a screen made in memory with the ids the layouts give it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/stats/stats.h"
#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_common/screen_fixture.h"

namespace {

constexpr const char* kPoints210 = "points system:   2-game win    1-game draw    0-game loss";
constexpr const char* kPoints1260 = "points system:   12-game win    6-game draw    0-game loss";

bool SameColour(const RwRGBA& a, const RwRGBA& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

class StandingsTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        MenuTestFont(&m_sFlagFont);
        m_pSavedFlagFont = FeGetRoot()->mpFlagFont;
        FeGetRoot()->mpFlagFont = &m_sFlagFont;
    }
    void TearDown() override
    {
        FeGetRoot()->mpFlagFont = m_pSavedFlagFont;
        FeScreenFixture::TearDown();
    }
    // The standings screen: window 2 with toggles 30 and 31 and caption 9, and its list;
    // made current.
    void MakeScreen(const char* pszTitles, const char* pszGroups)
    {
        m_psScreen = NewScreen(39);
        FeWindow* ps = NewWindow(m_psScreen, 2);
        m_psTitle = NewToggle(ps, 30, pszTitles);
        m_psGroup = NewToggle(ps, 31, pszGroups);
        m_psCaption = NewText(ps, 9, "old");
        m_psList = FeListControlCreate(0, 0, 640, 300, 15);
        FeScreenAddListControl(m_psScreen, m_psList);
        FeGetRoot()->mpCurrentScreen = m_psScreen;
    }
    void Fill(void)
    {
        FillListControlWithStandings(&T(), m_psList, m_psTitle, m_psGroup, m_psCaption);
    }
    static CRICKETTOURNAMENT& T(void) { return FeGetRoot()->msTournament; }
    // Nine rows of a county division: counties from iFirstTeam, each with figures of its own.
    static void FillCounty(GENERICSTANDING* pasRows, int iFirstTeam)
    {
        for (int i = 0; i < kCountyDivisionTeams; ++i) {
            GENERICSTANDING& r = pasRows[i];
            r.Team = (uint32_t)(iFirstTeam + i);
            r.Played = 10, r.Won = (uint8_t)(9 - i), r.Lost = (uint8_t)i, r.Drawn = 1, r.Tied = 0;
            r.Points = (uint16_t)(100 - 5 * i), r.BattingBonus = (uint16_t)(20 + i), r.BowlingBonus = (uint16_t)(30 + i);
            r.RunsFor = 2400, r.OversFor = 480, r.RunsAgainst = 2000, r.OversAgainst = 500;
        }
    }
    // A row's cells up to the last one that holds a text (the list has room for fifteen).
    static std::vector<std::string> Cells(const FeListControl* psList, int iLine)
    {
        std::vector<std::string> as = Row(psList, iLine);
        while (!as.empty() && as.back().empty())
            as.pop_back();
        return as;
    }
    std::string Cell(int iLine, int iCell) const
    {
        const std::vector<std::string> as = Cells(m_psList, iLine);
        return iCell < (int)as.size() ? as[(size_t)iCell] : "(none)";
    }

    Rt2dFont m_sFlagFont;
    Rt2dFont* m_pSavedFlagFont = nullptr;
    FeScreen* m_psScreen = nullptr;
    FeButton *m_psTitle = nullptr, *m_psGroup = nullptr, *m_psCaption = nullptr;
    FeListControl* m_psList = nullptr;
};

TEST_F(StandingsTest, TitlesAndGroupsByCompetition)
{
    struct S_Case {
        uint32_t eType;
        const char* pszTitle;
        int iPages;
        const char* pszGroups;
        int iGroups;
    };
    const S_Case asCases[] = {
        {TT_EXHIBITION, "", 0, "", 0},
        {TT_WORLD_CHAMPIONSHIP, "world championship", 1, "group 1|group 2", 2},
        {TT_TEST_SERIES, "test series", 1, " ", 0},
        {TT_TEST_CHAMPIONSHIP, "no tournament", 1, " ", 0},
        {TT_ENGLISH_COUNTY_SEASON, "county championship|national league", 2, "division 1|division 2", 2},
        {TT_COUNTY_CHAMPIONSHIP, "county championship", 1, "division 1|division 2", 2},
        {TT_NATIONAL_LEAGUE, "national league", 1, "division 1|division 2", 2},
        {TT_COUNTY_KNOCKOUT, "county cup", 1, "division 1|division 2", 2},
        {TT_AUSTRALIAN_STATE_SEASON, "state shield|state one-day cup", 2, " ", 0},
        {TT_STATE_SHIELD, "state shield", 1, " ", 0},
        {TT_SOUTH_AFRICA_TOUR, "south africa tour", 1, " ", 0},
        {TT_NEW_ZEALAND_ZIMBABWE_TOUR, "new zealand and zimbabwe tour", 1, " ", 0},
        {TT_PRACTICE, "", 0, "", 0},
        {1000, "", 0, "", 0},
    };
    for (const S_Case& c : asCases) {
        SCOPED_TRACE(c.eType);
        T().eType = c.eType;
        int iPages = -1, iGroups = -1;
        EXPECT_STREQ(FeGetStandingsTitle(&T(), &iPages), c.pszTitle);
        EXPECT_EQ(iPages, c.iPages);
        EXPECT_STREQ(FeGetStandingsGroupCaptions(&T(), &iGroups), c.pszGroups);
        EXPECT_EQ(iGroups, c.iGroups);
    }
    int iPages = -1, iGroups = -1;
    EXPECT_STREQ(FeGetStandingsTitle(nullptr, &iPages), "");
    EXPECT_EQ(iPages, 1);
    EXPECT_STREQ(FeGetStandingsGroupCaptions(nullptr, &iGroups), "");
    EXPECT_EQ(iGroups, 0);
    // The counts are optional.
    T().eType = TT_STATE_SHIELD;
    EXPECT_STREQ(FeGetStandingsTitle(&T(), nullptr), "state shield");
    EXPECT_STREQ(FeGetStandingsGroupCaptions(&T(), nullptr), " ");
}

// The English county season: the championship's table with its 12-6-0 caption, the first
// division's leader and bottom three coloured, the second division's top three; the
// league's table keeps the 2-1-0 caption; the cup has no table.
TEST_F(StandingsTest, CountySeasonTablesCaptionsAndColours)
{
    T().eType = TT_ENGLISH_COUNTY_SEASON;
    FillCounty(T().EnglishSeason.Championship.sPart.Standings[0], 9);
    FillCounty(T().EnglishSeason.Championship.sPart.Standings[1], 18);
    FillCounty(T().EnglishSeason.League.sPart.Standings[0], 18);
    FillCounty(T().EnglishSeason.League.sPart.Standings[1], 9);
    // Row 2 of division 1 has faced no overs: its rate is 0 less the rate against.
    T().EnglishSeason.Championship.sPart.Standings[0][2].OversFor = 0;
    int iPages = 0, iGroups = 0;
    const std::string sTitles = FeGetStandingsTitle(&T(), &iPages);
    const std::string sGroups = FeGetStandingsGroupCaptions(&T(), &iGroups);
    MakeScreen(sTitles.c_str(), sGroups.c_str());
    ASSERT_STREQ(FeButtonGetText(m_psTitle), "county championship");
    ASSERT_STREQ(FeButtonGetText(m_psGroup), "division 1");

    Fill();
    EXPECT_STREQ(FeButtonGetText(m_psCaption), kPoints1260);
    ASSERT_EQ(m_psList->uLineCount, 9u);
    EXPECT_EQ(Cells(m_psList, -1),
              (std::vector<std::string>{" ", " ", " ", "p", "w", "l", "d", "bat", "bwl", "pts", "nrr", " "}));
    const CRICKETTEAM* psFirst = TeamGetById(9);
    std::string sName = psFirst->m_pszName;
    for (char& c : sName)
        c = (char)tolower((unsigned char)c);
    EXPECT_EQ(Cells(m_psList, 0), (std::vector<std::string>{"1", std::string(1, (char)psFirst->m_uFlagGlyph), sName,
                                                           "10", "9", "0", "1", "20", "30", "100", " 1.00", " "}));
    EXPECT_EQ(Cell(2, 10), "-4.00") << "no overs faced: 0.00 for that side";
    EXPECT_EQ(Cell(1, 10), " 1.00");

    // Colours: the text cells of row 0 and rows 6 to 8; the flag cells keep theirs.
    const RwRGBA sPlain = FeListControlGetLine(m_psList, 1)->pCells[0].sText.sTextColour;
    const RwRGBA sLeader = {255, 255, 0, 255}, sBottom = {214, 82, 30, 255}, sTop = {255, 225, 87, 255};
    auto Colour = [&](int iLine, int iCell) { return FeListControlGetLine(m_psList, iLine)->pCells[iCell].sText.sTextColour; };
    for (int iLine = 0; iLine < 9; ++iLine) {
        SCOPED_TRACE(iLine);
        const RwRGBA& sWant = iLine == 0 ? sLeader : iLine >= 6 ? sBottom : sPlain;
        EXPECT_TRUE(SameColour(Colour(iLine, 0), sWant));
        EXPECT_TRUE(SameColour(Colour(iLine, 2), sWant));
        EXPECT_TRUE(SameColour(Colour(iLine, 9), sWant));
        EXPECT_TRUE(SameColour(Colour(iLine, 1), sPlain)) << "the flag cell";
    }
    FeToggleButtonNext(m_psGroup);
    Fill();
    ASSERT_EQ(m_psList->uLineCount, 9u);
    EXPECT_EQ(Cell(0, 1), std::string(1, (char)TeamGetById(18)->m_uFlagGlyph));
    for (int iLine = 0; iLine < 9; ++iLine)
        EXPECT_TRUE(SameColour(Colour(iLine, 2), iLine <= 2 ? sTop : sPlain)) << iLine;

    // The national league's part: the one-day layout, the default caption, the blank
    // before a positive rate.
    FeToggleButtonNext(m_psTitle);
    ASSERT_STREQ(FeButtonGetText(m_psTitle), "national league");
    Fill();
    EXPECT_STREQ(FeButtonGetText(m_psCaption), kPoints210);
    ASSERT_EQ(m_psList->uLineCount, 9u);
    EXPECT_EQ(Cells(m_psList, -1), (std::vector<std::string>{" ", " ", " ", "p", "w", "l", "t", "pts", "nrr", " ", " ", " "}));
    EXPECT_EQ(Cell(0, 1), std::string(1, (char)TeamGetById(9)->m_uFlagGlyph)) << "division 2 of the league";
    EXPECT_EQ(Cell(0, 8), " 1.00");

    // A title the season does not hold, or a division text that names none: no table.
    FeToggleButtonClearChoices(m_psTitle);
    FeToggleButtonSetChoices(m_psTitle, "county cup");
    Fill();
    EXPECT_EQ(m_psList->uLineCount, 0u);
    EXPECT_STREQ(FeButtonGetText(m_psCaption), kPoints210);
    FeToggleButtonClearChoices(m_psTitle);
    FeToggleButtonSetChoices(m_psTitle, "County Championship");
    FeToggleButtonClearChoices(m_psGroup);
    FeToggleButtonSetChoices(m_psGroup, "division 3");
    Fill();
    EXPECT_EQ(m_psList->uLineCount, 0u);
    FillListControlWithStandings(&T(), m_psList, m_psTitle, nullptr, m_psCaption);
    EXPECT_EQ(m_psList->uLineCount, 0u) << "no group toggle reads as no division";
}

// The rates' formats: the national league on its own shows its second division without the
// blank before a positive rate, as the one-day cup on its own does; inside a season both
// keep it. A negative rate reads the same in both.
TEST_F(StandingsTest, RateFormatsOfTheLeaguesAndCups)
{
    MakeScreen("national league", "division 1|division 2");
    T().eType = TT_NATIONAL_LEAGUE;
    FillCounty(T().NationalLeague.Standings[0], 9);
    FillCounty(T().NationalLeague.Standings[1], 18);
    T().NationalLeague.Standings[1][8].RunsFor = 0;
    Fill();
    EXPECT_EQ(Cell(0, 8), " 1.00");
    FeToggleButtonNext(m_psGroup);
    Fill();
    EXPECT_EQ(Cell(0, 8), "1.00");
    EXPECT_EQ(Cell(8, 8), "-4.00");

    struct S_Case {
        uint32_t eType;
        const char* pszTitle;
        GENERICSTANDING* pasRows;
        const char* pszRate;
    };
    const S_Case asCases[] = {
        {TT_STATE_ONE_DAY_CUP, "state one-day cup", T().StateOneDayCup.Standings, "1.00"},
        {TT_AUSTRALIAN_STATE_SEASON, "state one-day cup", T().AustralianSeason.OneDayCup.sPart.Standings, " 1.00"},
    };
    for (const S_Case& c : asCases) {
        SCOPED_TRACE(c.eType);
        memset(&T(), 0, sizeof(T()));
        T().eType = c.eType;
        for (int i = 0; i < kStateTeams; ++i) {
            c.pasRows[i].Team = (uint32_t)(22 + i);
            c.pasRows[i].Played = 5, c.pasRows[i].Won = 3, c.pasRows[i].RateBonus = 2, c.pasRows[i].Points = 14;
            c.pasRows[i].RunsFor = 1000, c.pasRows[i].OversFor = 200, c.pasRows[i].RunsAgainst = 800,
            c.pasRows[i].OversAgainst = 200;
        }
        FeToggleButtonClearChoices(m_psTitle);
        FeToggleButtonSetChoices(m_psTitle, c.pszTitle);
        Fill();
        EXPECT_STREQ(FeButtonGetText(m_psCaption), "points system:   4-game win    2-game draw    0-game loss");
        ASSERT_EQ(m_psList->uLineCount, 6u);
        EXPECT_EQ(Cells(m_psList, -1),
                  (std::vector<std::string>{" ", " ", " ", "p", "w", "l", "t", "bp", "pts", "nrr", " ", " "}));
        EXPECT_EQ(Cells(m_psList, 5).at(3), "5");
        EXPECT_EQ(Cells(m_psList, 5).at(7), "2");
        EXPECT_EQ(Cells(m_psList, 5).at(8), "14");
        EXPECT_EQ(Cells(m_psList, 5).at(9), c.pszRate);
        EXPECT_TRUE(SameColour(FeListControlGetLine(m_psList, 0)->pCells[2].sText.sTextColour,
                               FeListControlGetLine(m_psList, 4)->pCells[2].sText.sTextColour))
            << "state tables are not coloured";
    }
}

// The state shield's table: its columns and caption; the division toggle is not read, so
// stepping it refills the same table; a missing group toggle changes nothing.
TEST_F(StandingsTest, ShieldTableAndItsDivisionToggle)
{
    T().eType = TT_STATE_SHIELD;
    for (int i = 0; i < kStateTeams; ++i) {
        GENERICSTANDING& r = T().StateShield.Standings[i];
        r.Team = (uint32_t)(22 + i), r.Played = 7, r.Won = 3, r.FirstInningsLeads = 2, r.Drawn = 1, r.Tied = 0,
        r.Lost = 1, r.FirstInningsBehind = 4, r.Points = (uint16_t)(30 - i);
    }
    T().StateShield.Standings[5].Team = 200;  // a damaged save: the null team's row
    MakeScreen("state shield", "a|b");
    const std::vector<std::string> asWant = {"1", std::string(1, (char)TeamGetById(22)->m_uFlagGlyph), "", "7", "3", "2",
                                             "1", "0", "1", "4", "30", " "};
    FeWindow* psWindow = FeFindWindow(m_psScreen->pWindows, 2);
    ASSERT_NE(psWindow, nullptr);
    EXPECT_EQ(OnDivisionsR1(nullptr), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(m_psCaption), "points system:   6-game win    3-game draw    0-game loss");
    ASSERT_EQ(m_psList->uLineCount, 6u);
    EXPECT_EQ(Cells(m_psList, -1),
              (std::vector<std::string>{" ", " ", " ", "p", "wo", "wi", "d", "t", "lo", "li", "pts", " "}));
    std::vector<std::string> asFirst = Cells(m_psList, 0);
    asFirst[2] = "";
    EXPECT_EQ(asFirst, asWant);
    EXPECT_EQ(Cell(5, 2), "") << "no name for a team outside the table";
    EXPECT_EQ(Cell(5, 1), "0") << "and the null team's glyph";
    const std::vector<std::vector<std::string>> asBefore = {Cells(m_psList, 0), Cells(m_psList, 5)};
    EXPECT_EQ(OnDivisionsL1(nullptr), FE_HANDLED);
    EXPECT_EQ(std::string(FeButtonGetText(m_psGroup)), "a");
    ASSERT_EQ(m_psList->uLineCount, 6u);
    EXPECT_EQ(Cells(m_psList, 0), asBefore[0]);
    EXPECT_EQ(Cells(m_psList, 5), asBefore[1]);
    FillListControlWithStandings(&T(), m_psList, m_psTitle, nullptr, m_psCaption);
    EXPECT_EQ(m_psList->uLineCount, 6u);
}

// The title toggle steps between the Australian season's two parts; a title it does not
// hold is logged and leaves the list empty.
TEST_F(StandingsTest, AustralianSeasonPartsAndAnUnknownTitle)
{
    T().eType = TT_AUSTRALIAN_STATE_SEASON;
    for (int i = 0; i < kStateTeams; ++i) {
        T().AustralianSeason.Shield.sPart.Standings[i].Team = (uint32_t)(22 + i);
        T().AustralianSeason.OneDayCup.sPart.Standings[i].Team = (uint32_t)(27 - i);
    }
    MakeScreen(FeGetStandingsTitle(&T(), nullptr), " ");
    EXPECT_EQ(OnStandingsR1(nullptr), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(m_psTitle), "state one-day cup");
    ASSERT_EQ(m_psList->uLineCount, 6u);
    EXPECT_EQ(Cell(0, 1), std::string(1, (char)TeamGetById(27)->m_uFlagGlyph));
    EXPECT_EQ(OnStandingsL1(nullptr), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(m_psTitle), "state shield");
    ASSERT_EQ(m_psList->uLineCount, 6u);
    EXPECT_EQ(Cells(m_psList, -1).at(4), "wo");

    m_sLog.Take();
    FeToggleButtonClearChoices(m_psTitle);
    FeToggleButtonSetChoices(m_psTitle, "sheffield shield");
    Fill();
    EXPECT_EQ(m_psList->uLineCount, 0u);
    EXPECT_TRUE(m_sLog.Saw("(FillListControlWithStandings) : Unknown : sheffield shield"));
}

// Missing arguments: one log line each and nothing else changes; the handlers without
// their window or controls do nothing.
TEST_F(StandingsTest, MissingPartsAreLoggedOrSkipped)
{
    T().eType = TT_STATE_SHIELD;
    MakeScreen("state shield", " ");
    FeListControlAddLine(m_psList, "kept|row", FeGetRoot()->mpBodyFont, FeGetRoot()->mpBodyFont,
                         FeGetRoot()->mpBodyFont, 0);
    m_sLog.Take();
    struct S_Case {
        bool bTournament, bList, bTitle, bCaption;
        const char* pszLine;
    };
    const S_Case asCases[] = {
        {false, true, true, true, "(FillListControlWithStandings) : Inavlid CRICKETTOURNAMENT Pointer"},
        {true, false, true, true, "(FillListControlWithStandings) : Inavlid FeListContorl Pointer"},
        {true, true, false, true, "(FillListControlWithStandings) : Inavlid FeButton Pointer"},
        {true, true, true, false, "(FillListControlWithStandings) : Inavlid FeButton Pointer"},
    };
    for (const S_Case& c : asCases) {
        FillListControlWithStandings(c.bTournament ? &T() : nullptr, c.bList ? m_psList : nullptr,
                                     c.bTitle ? m_psTitle : nullptr, m_psGroup, c.bCaption ? m_psCaption : nullptr);
        EXPECT_EQ(m_sLog.Count(c.pszLine), 1) << c.pszLine;
        EXPECT_EQ(m_psList->uLineCount, 1u);
        EXPECT_STREQ(FeButtonGetText(m_psCaption), "old");
    }

    // Without caption 9 the handlers step nothing and fill nothing.
    FeScreen* psBare = NewScreen(44);
    FeWindow* psWindow = NewWindow(psBare, 2);
    FeButton* psTitle = NewToggle(psWindow, 30, "state shield|state one-day cup");
    NewToggle(psWindow, 31, " ");
    FeScreenAddListControl(psBare, FeListControlCreate(0, 0, 640, 300, 15));
    FeGetRoot()->mpCurrentScreen = psBare;
    for (int (*pfn)(void*) : {OnStandingsL1, OnStandingsR1, OnDivisionsL1, OnDivisionsR1})
        EXPECT_EQ(pfn(nullptr), FE_HANDLED);
    EXPECT_STREQ(FeButtonGetText(psTitle), "state shield");
    EXPECT_EQ(psBare->pListControls->uLineCount, 0u);
    FeGetRoot()->mpCurrentScreen = nullptr;
    EXPECT_EQ(OnStandingsR1(nullptr), FE_HANDLED);
}

}  // namespace
