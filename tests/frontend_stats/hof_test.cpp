// The hall-of-fame pages and the challenges list on screens made in memory with the ids the
// layouts give them, over the profile that UserGetCurrent gives while no user is selected;
// the clear-records boxes answered by the front end's test stand-ins.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/stats/stats.h"
#include "lib/match/database/database.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "tests/femenu/modal_standins.h"
#include "tests/frontend_common/screen_fixture.h"

namespace {

// Team 13 is entry 4 of the international page and bit 4 of the flag words that page reads, so on
// page 0 its row begins at 10 + 10 * 4 = 50.
constexpr int kIndia = 13, kIndiaBit = 4;

// A missing button and a null text both come back as "(none)", because building a std::string from
// a null pointer is undefined. A failed comparison then prints a readable value.
std::string Text(const FeButton* ps)
{
    const char* psz = ps != nullptr ? FeButtonGetText(ps) : nullptr;
    return psz != nullptr ? psz : "(none)";
}

// The pages show team names and codes in lower case, so expected values from the team table go
// through here. The cast to unsigned char is needed because tolower is undefined for negative char
// values.
std::string Lower(const char* psz)
{
    std::string s(psz);
    for (char& c : s)
        c = (char)tolower((unsigned char)c);
    return s;
}

// Fixture for the record pages. The profile and the page counters live outside the fixture, so
// SetUp puts them in a known state and TearDown writes the old profile back. Page builds the
// screen under test, and Cell, Cells and CountA read whichever page was built last.
class HofTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be checked here before going on.
        if (HasFatalFailure())
            return;
        ModalScriptReset();
        UserClearCurrent();
        m_psUser = UserGetCurrent();
        ASSERT_NE(m_psUser, nullptr);
        // The copy must come before the memset, since it is what TearDown puts back.
        m_sSaved = *m_psUser;
        memset(m_psUser, 0, sizeof(*m_psUser));
        PlayerDbClear();
        // These globals keep their values from one test to the next, so a page left at 4 would
        // otherwise carry over.
        g_iPartnershipPage = 0;
        g_iHofMatchClass = 0;
        s_iAnswer = 1;
        // A clear-records handler waits inside its message box, so the answer has to arrive from
        // this per-frame hook. It writes s_iAnswer to the root as the box's result. The lambda
        // captures the fixture and must not outlive it.
        ModalScript().pfnEachFrame = [this](int) {
            m_sLog.Take();  // the box's lines, lest the log's queue fill
            FeGetRoot()->miMessageBoxResult = s_iAnswer;
        };
    }
    void TearDown() override
    {
        // Unhooked first, because the lambda holds a pointer to this fixture, which is destroyed
        // after TearDown.
        ModalScript().pfnEachFrame = nullptr;
        *m_psUser = m_sSaved;
        PlayerDbClear();
        FeScreenFixture::TearDown();
    }

    // A page: window 0 with rows of iCells text buttons from 10, iStep apart, and the
    // difficulty toggle (or button 3).
    FeScreen* Page(int iId, int iStep, int iCells, int iToggle, const char* pszChoices)
    {
        // Row r, cell c gets id 10 + iStep * r + c, so with a step of 10 row 2 runs from 30. iStep
        // must be at least iCells or ids repeat, and iToggle must stay below 10. A second call
        // replaces m_psWindow and m_psToggle, so the cell readers then see only the new page.
        FeScreen* ps = NewScreen(iId);
        m_psWindow = NewWindow(ps, 0);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < iCells; ++c)
                NewText(m_psWindow, (uint16_t)(10 + iStep * r + c));
        m_psToggle = NewToggle(m_psWindow, (uint16_t)iToggle, pszChoices);
        // The paging handlers are often called with a null button, so nothing in the call names
        // the page; it is named here.
        FeGetRoot()->mpCurrentScreen = ps;
        return ps;
    }
    // Looks only in the window of the latest Page call; an id that is not there reads as "(none)".
    std::string Cell(int iId) { return Text(ListFindButton(m_psWindow->pButtons, iId)); }
    std::vector<std::string> Cells(int iFirst, int iCount)
    {
        std::vector<std::string> as;
        for (int i = 0; i < iCount; ++i)
            as.push_back(Cell(iFirst + i));
        return as;
    }
    // Counts the "A" marks in the three difficulty columns, cells 11 to 13 on the first row and 61
    // to 63 on the last. The arithmetic assumes a page built with a step of 10.
    int CountA(void)
    {
        int n = 0;
        for (int r = 0; r < 6; ++r)
            for (int c = 1; c <= 3; ++c)
                n += Cell(10 + 10 * r + c) == "A";
        return n;
    }
    // Stores a zeroed player with only an id and a name, which is what a record needs to show a
    // name. snprintf cuts a name that is too long and still ends it with a null.
    static void AddPlayer(int iId, const char* pszName)
    {
        CRICKETPLAYER s;
        memset(&s, 0, sizeof(s));
        s.m_usId = (uint16_t)iId;
        snprintf(s.m_szName, sizeof(s.m_szName), "%s", pszName);
        PlayerDbStore(iId, &s);
    }

    // The result given to the message box: 1 lets the clearing go ahead and 2 refuses it.
    static int s_iAnswer;
    S_UserProfile* m_psUser = nullptr;
    S_UserProfile m_sSaved;
    FeWindow* m_psWindow = nullptr;
    FeButton* m_psToggle = nullptr;
};
int HofTest::s_iAnswer = 1;

// The nine cells after a caption when there is no record: a single space in each, not an empty
// string.
const std::vector<std::string> kBlankRow(9, " ");

TEST_F(HofTest, AFreshProfileShowsCaptionsAndBlanks)
{
    FeScreen* ps = Page(300, 10, 10, 3, "easy|medium|hard");
    EXPECT_EQ(OnODIBattingRecordsTransitionIn(ps), FE_HANDLED);
    EXPECT_EQ(g_iHofMatchClass, 1);
    const char* apsz[] = {"highest individual score", "100s", "fastest 100", "fastest 50", "most runs off one over",
                          "most fours in an innings"};
    // Row 1, "100s", is a plain count, so its zero shows as an empty string in the first cell,
    // where the other rows have a space.
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(Cell(10 + 10 * r), apsz[r]);
        std::vector<std::string> as = kBlankRow;
        if (r == 1)
            as[0] = "";  // a value row: an empty figure
        EXPECT_EQ(Cells(11 + 10 * r, 9), as) << r;
    }
    // From here Cell reads this second screen, not the batting page above.
    FeScreen* psTeam = Page(301, 10, 10, 3, "easy|medium|hard");
    OnTestTeamRecordsTransitionIn(psTeam);
    EXPECT_EQ(Cell(10), "record m-w-l-t");
    EXPECT_EQ(Cell(11), "");
    EXPECT_EQ(Cell(21), "");
    FeScreen* psBowling = Page(302, 10, 10, 3, "easy|medium|hard");
    OnFirstClassBowlingRecordsTransitionIn(psBowling);
    EXPECT_EQ(Cell(10), "best innings bowling");
    EXPECT_EQ(Cells(11, 9), kBlankRow);
    EXPECT_EQ(Cell(21), "");
}

TEST_F(HofTest, RowsShowTheRecordsOfTheClassAndTheToggledDifficulty)
{
    AddPlayer(5, "Ann Bat");
    AddPlayer(6, "Bob Ball");
    // class 0 is the one-day block, difficulty 2 hard
    S_HofRecords& b = m_psUser->m_asHallOfFame[USER_HOF_ONE_DAY];
    // Player 5, value 71, team 0 against team 7. Record index 3 appears on row 2, "fastest 100",
    // so the array order is not the row order: the value goes to cell 31, the name to 32, the
    // codes to 34 and 37.
    b.m_asBatting[2][3] = {5, 71, 0, {}, 0.0f, {}, 0, 7, 0, {}};
    b.m_asBatting[2][1].m_usValue = 4;
    // The value and the figure after it make the bowling text, 5 and 23 giving "5/23"; the teams
    // are the other way round from the batting record.
    b.m_asBowling[2][0] = {6, 5, 23, {}, 0.0f, {}, 7, 0, 0, {}};
    S_HofTeamRecord& t = b.m_asTeam[2];
    // The struct is filled in the order matches, wins, ties, losses, while the cell shows losses
    // before ties: 9, 5, 1, 3 here reads "9-5-3-1".
    t.m_iMatches = 9, t.m_iWins = 5, t.m_iTies = 1, t.m_iLosses = 3;
    t.m_ausTotals[1] = 2;
    t.m_asRecords[USERTEAM_BIGGEST_WIN_BATTING_FIRST].m_usValue = 120;
    FeScreen* ps = Page(300, 10, 10, 3, "easy|medium|hard");
    // The fill picks its block from the toggle's text, so the choice has to be made before the
    // page is entered.
    FeToggleButtonSelect(m_psToggle, "hard");
    OnOneDayBattingRecordsTransitionIn(ps);
    const std::vector<std::string> asFastest = Cells(31, 9);
    EXPECT_EQ(asFastest[0], "71 balls");
    EXPECT_EQ(asFastest[1], "ann bat");
    EXPECT_EQ(asFastest[3], Lower(TeamGetById(0)->m_pszCode));
    EXPECT_EQ(asFastest[4], "v");
    EXPECT_EQ(asFastest[6], Lower(TeamGetById(7)->m_pszCode));
    EXPECT_EQ(Cell(21), "4");
    // the middle difficulty (L1 from hard) is empty
    OnBattingRecordsL1(m_psToggle);
    EXPECT_EQ(Cell(31), " ");
    OnBattingRecordsL1(nullptr);  // nothing

    Page(301, 10, 10, 3, "easy|medium|hard");
    FeToggleButtonSelect(m_psToggle, "hard");
    // Calls the fill directly with class 0, without a transition handler to choose the class.
    HofFillBowlingRecords(0, FeGetRoot()->mpCurrentScreen);
    EXPECT_EQ(Cell(11), "5/23");
    EXPECT_EQ(Cell(12), "bob ball");

    FeScreen* psTeam = Page(302, 10, 10, 3, "easy|medium|hard");
    FeToggleButtonSelect(m_psToggle, "hard");
    OnOneDayTeamRecordsTransitionIn(psTeam);
    EXPECT_EQ(Cell(11), "9-5-3-1");  // matches, wins, losses, ties
    EXPECT_EQ(Cell(21), "");
    EXPECT_EQ(Cell(31), "2");
    // Five steps down put entry 5 on the first row, so row 4 at cell 50 holds entry 5 + 4 = 9.
    for (int i = 0; i < 5; ++i)
        OnTeamRecordsDown(nullptr);
    EXPECT_EQ(Cell(50), "biggest victory batting first");
    EXPECT_EQ(Cell(51), "120 runs");
    EXPECT_EQ(Cell(61), "");
}

TEST_F(HofTest, TheDifficultyToggleTextPicksTheBlock)
{
    // The text is compared without regard to case. "easy" gives 0, "hard" gives 2, and the other
    // texts, the empty one included, give the middle block 1.
    struct {
        const char* pszChoice;
        int iDifficulty;
    } as[] = {{"easy", 0}, {"EASY", 0}, {"hard", 2}, {"medium", 1}, {"normal", 1}, {"", 1}};
    for (const auto& c : as) {
        // Only one difficulty block holds the 3, so the cell can show it only when the fill read
        // that block; a value left from the previous round would hide a wrong choice.
        memset(m_psUser, 0, sizeof(*m_psUser));
        m_psUser->m_asHallOfFame[USER_HOF_TEST].m_asTeam[c.iDifficulty].m_ausTotals[0] = 3;
        // The toggle has the tested text as its only choice. For the empty case it starts with two
        // dummy choices, which are then removed so that none is left to read.
        FeScreen* ps = Page(300, 10, 10, 3, c.pszChoice[0] != 0 ? c.pszChoice : "x|y");
        if (c.pszChoice[0] == 0)
            FeToggleButtonClearChoices(m_psToggle);
        OnTestTeamRecordsTransitionIn(ps);
        EXPECT_EQ(Cell(21), "3") << c.pszChoice;
    }
}

TEST_F(HofTest, VictoryFlagsShowOnTheirPagesOnly)
{
    // Index 1 is the middle difficulty, so the mark belongs in the second of the three columns,
    // cell 52.
    m_psUser->m_auVictoryFlagsOdi[1] = 1u << kIndiaBit;
    FeScreen* ps = Page(300, 10, 4, 3, "easy|medium|hard");
    OnODIRecordsTransitionIn(ps);
    EXPECT_EQ(Cell(50), Lower(TeamGetById(kIndia)->m_pszName));
    EXPECT_EQ(Cells(51, 3), (std::vector<std::string>{" ", "A", " "}));
    EXPECT_EQ(CountA(), 1);
    int nPages = 1;
    // Each Down moves the window by one entry, so entry 4 stays on view on pages 0 to 4 and is
    // gone from page 5. The loop ends when Down no longer changes the first caption; the bound of
    // 20 stops it if that never happens.
    for (; nPages < 20; ++nPages) {
        const std::string s = Cell(10);
        OnHofIntlRecordsDown(nullptr);
        if (Cell(10) == s)
            break;
        EXPECT_EQ(CountA(), nPages <= kIndiaBit ? 1 : 0);
    }
    EXPECT_EQ(nPages, 9);  // pages 0 to 8
    // the test page reads the test words
    OnTestRecordsTransitionIn(ps);
    EXPECT_EQ(CountA(), 0);
    // the one-day domestic page: no "A" on any of its 37 pages
    OnOneDayRecordsTransitionIn(ps);
    // Starts at 1 for the page already shown. Pages 0 to 36 with six rows make 42 entries, the
    // last being entry 41.
    int nDomestic = 1;
    for (;; ++nDomestic) {
        EXPECT_EQ(CountA(), 0);
        const std::string s = Cell(10);
        OnHofDomesticRecordsDown(nullptr);
        if (Cell(10) == s)
            break;
    }
    EXPECT_EQ(nDomestic, 37);
    EXPECT_EQ(Cell(60), Lower(TeamGetById(58)->m_pszName));  // the last side
    // a touring side's bit in the shared word (team 44, bit 14) and a high-word side (51)
    m_psUser->m_auVictoryFlagsOdi[0] = 1u << 14;
    // The first index is the difficulty, so 2 means the third column. The second picks the high
    // word, whose bit 0 is entry 32, team 51, and the mark lands in cell 13 once that entry is on
    // the first row.
    m_psUser->m_auVictoryFlagsOneDay[2][1] = 1u;
    OnHofDomesticRecordsUp(nullptr);  // page 35: entries 35 to 40
    EXPECT_EQ(Cell(10), Lower(TeamGetById(54)->m_pszName));
    EXPECT_EQ(Cell(21), "A");
    // Only the touring side's mark counts here, as entry 32 lies above this page.
    EXPECT_EQ(CountA(), 1);
    for (int i = 0; i < 3; ++i)
        OnHofDomesticRecordsUp(nullptr);  // page 32: team 51 first
    EXPECT_EQ(Cell(10), Lower(TeamGetById(51)->m_pszName));
    EXPECT_EQ(Cell(13), "A");
    // first class reads the test word for the touring sides
    OnFirstClassRecordsTransitionIn(ps);
    EXPECT_EQ(CountA(), 0);
}

TEST_F(HofTest, ClearingAsksAndZeroesOnlyItsClass)
{
    FeScreen* ps = Page(300, 10, 10, 3, "easy|medium|hard");
    // Puts a mark in each of the four record blocks, in each kind of flag array and in a trophy
    // counter, so a handler that clears too much is caught as well as one that clears too little.
    auto Fill = [&] {
        for (S_HofRecords& b : m_psUser->m_asHallOfFame)
            b.m_asTeam[1].m_iMatches = 4;
        // The shift binds tighter than the or: bits 14 to 19 are the six touring sides, and bit 4
        // is the international side.
        m_psUser->m_auVictoryFlagsOdi[1] = 0x3f << 14 | 1u << kIndiaBit;
        m_psUser->m_auVictoryFlagsTest[0] = 1;
        m_psUser->m_auVictoryFlagsOneDay[0][0] = 1;
        m_psUser->m_auVictoryFlagsFirstClass[0][1] = 1;
        m_psUser->m_asTrophies[1].m_aucWinCounts[3] = 2;
    };
    // One line per reset handler: the record block it may clear and the flag array that goes with
    // it. The two-dimensional arrays are given by their first word and a size in bytes, so one
    // loop can walk them.
    struct {
        int (*pfn)(void*);
        int iBlock;
        uint32_t* pu;
        size_t uBytes;
    } as[] = {
        {OnHoffResetODI, USER_HOF_ODI, m_psUser->m_auVictoryFlagsOdi, sizeof(m_psUser->m_auVictoryFlagsOdi)},
        {OnHoffResetTest, USER_HOF_TEST, m_psUser->m_auVictoryFlagsTest, sizeof(m_psUser->m_auVictoryFlagsTest)},
        {OnHoffResetOneDay, USER_HOF_ONE_DAY, &m_psUser->m_auVictoryFlagsOneDay[0][0],
         sizeof(m_psUser->m_auVictoryFlagsOneDay)},
        {OnHoffResetFirstClass, USER_HOF_FIRST_CLASS, &m_psUser->m_auVictoryFlagsFirstClass[0][0],
         sizeof(m_psUser->m_auVictoryFlagsFirstClass)},
    };
    for (const auto& c : as) {
        // The previous handler left its own class at zero, so the profile is rebuilt before the
        // next one runs.
        memset(m_psUser, 0, sizeof(*m_psUser));
        Fill();
        const S_UserProfile sBefore = *m_psUser;
        // A refusal must leave the profile byte for byte as it was, while the handler still
        // reports the press as handled.
        s_iAnswer = 2;
        EXPECT_EQ(c.pfn(nullptr), FE_HANDLED);
        EXPECT_EQ(memcmp(&sBefore, m_psUser, sizeof(sBefore)), 0) << c.iBlock;
        s_iAnswer = 1;
        c.pfn(nullptr);
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(m_psUser->m_asHallOfFame[b].m_asTeam[1].m_iMatches, b == c.iBlock ? 0 : 4) << c.iBlock;
        // The size is in bytes and a flag word is four bytes long, hence the division.
        for (size_t u = 0; u < c.uBytes / 4; ++u)
            EXPECT_EQ(c.pu[u], 0u);
        // Competition wins belong to no single match class, so they survive all four resets.
        EXPECT_EQ(m_psUser->m_asTrophies[1].m_aucWinCounts[3], 2);
    }
    // after clearing odi the one-day domestic page shows none of the six touring sides
    memset(m_psUser, 0, sizeof(*m_psUser));
    Fill();
    OnOneDayRecordsTransitionIn(ps);
    // 36 steps reach the last page, whose six rows are entries 36 to 41, the touring sides. Their
    // marks come from the ODI word, not from the one-day flags.
    for (int i = 0; i < 36; ++i)
        OnHofDomesticRecordsDown(nullptr);
    EXPECT_EQ(CountA(), 6);
    OnHoffResetODI(nullptr);
    // Filled again so that the count reads the cleared word rather than text drawn earlier.
    HofFillDomesticRecords(0, ps);
    EXPECT_EQ(CountA(), 0);
    EXPECT_EQ(m_psUser->m_auVictoryFlagsOneDay[0][0], 1u);
}

TEST_F(HofTest, PagesStopAtTheirEnds)
{
    FeScreen* ps = Page(300, 10, 10, 3, "easy|medium|hard");
    OnODITeamRecordsTransitionIn(ps);
    // The 13 entries, 0 to 12, leave 13 - 6 = 7 as the last first row, so the seventh step is the
    // last that moves the page.
    for (int i = 0; i < 7; ++i)
        OnTeamRecordsDown(nullptr);
    EXPECT_EQ(Cell(10), "highest total batting second");  // entry 7
    EXPECT_EQ(Cell(60), "narrowest victory batting second");  // entry 12
    OnTeamRecordsDown(nullptr);
    EXPECT_EQ(Cell(10), "highest total batting second");
    // One step back from entry 7 brings entry 6 to the top.
    OnTeamRecordsUp(nullptr);
    EXPECT_EQ(Cell(10), "highest total batting first");
    // entering again starts at the top
    OnODITeamRecordsTransitionIn(ps);
    EXPECT_EQ(Cell(10), "record m-w-l-t");
    OnTeamRecordsUp(nullptr);
    EXPECT_EQ(Cell(10), "record m-w-l-t");
    // batting has one page
    OnODIBattingRecordsTransitionIn(ps);
    // Six entries fill the six rows exactly, so there is nowhere to page to.
    OnBattingRecordsDown(nullptr);
    OnBowlingRecordsDown(nullptr);
    EXPECT_EQ(Cell(10), "highest individual score");
    // by competition: 20 entries, counters by difficulty, the last page 14
    m_psUser->m_asTrophies[0].m_aucWinCounts[21] = 1;
    // Counter numbers are not row numbers: counter 21 belongs to entry 19, the last row, and
    // counter 5 to entry 4. The outer index is the difficulty and gives the column. A zero count
    // is shown as "0" here, not as a blank.
    m_psUser->m_asTrophies[2].m_aucWinCounts[21] = 3;
    m_psUser->m_asTrophies[1].m_aucWinCounts[5] = 2;
    OnByTournamentTransitionIn(ps);
    EXPECT_EQ(g_iHofMatchClass, 1);
    EXPECT_EQ(Cells(50, 4), (std::vector<std::string>{"county championship", "0", "2", "0"}));
    for (int i = 0; i < 20; ++i)
        OnByTournamentRecordsDown(nullptr);
    EXPECT_EQ(Cell(10), "ashes australia tour");
    EXPECT_EQ(Cells(60, 4), (std::vector<std::string>{"zim & nzl tour", "1", "0", "3"}));
}

TEST_F(HofTest, PartnershipPagesStartAtTheFirstWicket)
{
    AddPlayer(5, "Ann Bat");
    AddPlayer(6, "Bob Ball");
    // Difficulty 1, tenth wicket: 211 runs by players 5 and 6, for team 0 against team 7.
    m_psUser->m_asHallOfFame[USER_HOF_FIRST_CLASS].m_asPartnerships[1][9] = {211, 5, 6, 0, 7, 0, {}, 0};
    // Partnership rows have 11 cells and lie 15 ids apart, so the sixth row starts at 10 + 15 * 5
    // = 85. Their toggle is button 2.
    FeScreen* ps = Page(300, 15, 11, 2, "easy|medium|hard");
    FeToggleButtonSelect(m_psToggle, "medium");
    // A partnership fill logs a line for each of its six rows, so the log is emptied after nearly
    // every step to keep its queue from filling.
    m_sLog.Take();
    for (auto pfn : {OnOneDayPartnershipRecordsTransitionIn, OnODIPartnershipRecordsTransitionIn,
                     OnTestPartnershipRecordsTransitionIn, OnFirstClassPartnershipRecordsTransitionIn,
                     OnPartnershipTop10TransitionIn}) {
        // A page number left over from an earlier visit must be reset on entry.
        g_iPartnershipPage = 3;
        pfn(ps);
        EXPECT_EQ(g_iPartnershipPage, 0);
        m_sLog.Take();
    }
    OnFirstClassPartnershipRecordsTransitionIn(ps);
    m_sLog.Take();
    EXPECT_EQ(Cell(10), "1st wicket");
    EXPECT_EQ(Cells(11, 10), std::vector<std::string>(10, " "));
    // Ten wickets in six rows give pages 0 to 4, so the last two of the six presses change
    // nothing.
    for (int i = 0; i < 6; ++i) {
        OnPartnershipRecordsDown(nullptr);
        m_sLog.Take();
    }
    EXPECT_EQ(g_iPartnershipPage, 4);
    EXPECT_EQ(Cell(85), "10th wicket");
    const std::vector<std::string> asRow = Cells(86, 10);
    EXPECT_EQ(asRow[0], "211");
    EXPECT_EQ(asRow[2], "ann bat and bob ball");
    EXPECT_EQ(asRow[4], Lower(TeamGetById(0)->m_pszCode));
    EXPECT_EQ(asRow[5], "v");
    EXPECT_EQ(asRow[9], " ");
    g_iPartnershipPage = 9;  // clamped on the fill
    OnPartnershipR1(m_psToggle);  // hard: empty
    EXPECT_EQ(g_iPartnershipPage, 4);
    EXPECT_EQ(Cell(86), " ");
}

TEST_F(HofTest, MissingPiecesLogAndDrawNothing)
{
    m_sLog.Take();
    HofFillBattingRecords(0, nullptr);
    EXPECT_EQ(Logged("(HofFillBattingRecords) : Invalid Screen Pointer\n"), 1);
    FeScreen* ps = NewScreen(300);
    HofFillTeamRecords(0, ps);
    EXPECT_EQ(Logged("(HofFillTeamRecords) : Invalid Window Pointer\n"), 1);
    m_psWindow = NewWindow(ps, 0);
    // The window now has two cells but no toggle, which is still too little for either fill below.
    NewText(m_psWindow, 10);
    NewText(m_psWindow, 11);
    HofFillPartnershipRecords(0, ps);
    EXPECT_EQ(Logged("(HofFillPartnershipRecords) : Invalid Button Pointer\n"), 1);
    HofFillByTournamentRecords(ps);
    EXPECT_EQ(Logged("(HofFillByTournamentRecords) : Invalid Button Pointer\n"), 1);
    // The cell still has the text it was created with, so the fills that failed wrote nothing
    // before giving up.
    EXPECT_EQ(Cell(10), "old");
    // With the toggle in place the partnership fill runs through its six rows, although only cells
    // 10 and 11 exist, and still writes the caption it can.
    NewToggle(m_psWindow, 2, "easy");
    HofFillPartnershipRecords(0, ps);
    std::vector<std::string> as = m_sLog.Take();
    ASSERT_EQ(as.size(), 6u);
    EXPECT_EQ(as[0], "(Index To Fill) : 0 \n");
    EXPECT_EQ(as[5], "(Index To Fill) : 5 \n");
    EXPECT_EQ(Cell(10), "1st wicket");
    BattingRecordToButtonSet(nullptr, m_psWindow, 10, nullptr);
    VictoriesToButtonSet(0, true, true, true, nullptr, 10);
    EXPECT_EQ(m_sLog.Take(),
              (std::vector<std::string>{"(BattingRecordToButtonSet) : Invalid S_CricketUserRecord or FeWindow Pointer\n",
                                        "(VictoriesToButtonSet) : Invalid FeWindow Pointer\n"}));
}

// ---------------------------------------------------------------------------------------
// Challenges

class ChallengesTest : public HofTest {
protected:
    // Builds a page with a list in place of the text rows. With bList false, m_psList keeps
    // pointing at the list of an earlier screen, if there was one.
    FeScreen* Screen(const char* pszChoices, bool bList = true)
    {
        FeScreen* ps = NewScreen(310);
        m_psWindow = NewWindow(ps, 0);
        m_psToggle = NewToggle(m_psWindow, 3, pszChoices);
        if (bList) {
            m_psList = FeListControlCreate(0, 0, 640, 400, 7);  // the screen frees it
            FeScreenAddListControl(ps, m_psList);
        }
        FeGetRoot()->mpCurrentScreen = ps;
        return ps;
    }
    // Joins the first four cells of each line with "|": the description, then the three levels.
    // The last six characters are therefore the levels, as in " | |C|" for a tick at the third.
    // Needs a screen made with a list.
    std::vector<std::string> Lines(void)
    {
        std::vector<std::string> as;
        for (unsigned i = 0; i < m_psList->uLineCount; ++i) {
            std::string s;
            const std::vector<std::string> asCells = Row(m_psList, (int)i);
            for (size_t c = 0; c < asCells.size() && c < 4; ++c)
                s += asCells[c] + "|";
            as.push_back(s);
        }
        return as;
    }
    FeListControl* m_psList = nullptr;
};

TEST_F(ChallengesTest, LinesTickEachLevel)
{
    FeScreen* ps = Screen("batting challenges|bowling challenges");
    OnChallengesTransitionIn(ps);
    EXPECT_EQ(g_iHofMatchClass, 4);
    std::vector<std::string> as = Lines();
    ASSERT_EQ(as.size(), 10u);
    for (const std::string& s : as)
        EXPECT_EQ(s.substr(s.size() - 6), " | | |") << s;
    EXPECT_EQ(Row(m_psList, 0)[0].find("hit a six") != std::string::npos, true);

    m_psUser->m_asChallenges[2].m_uChallengeFlags = 1u << 3 | 1u << 10;
    m_psUser->m_asChallenges[0].m_uChallengeFlags = 1u << 10 | 1u << 25;
    HofFillChallenges(0, ps);
    as = Lines();
    EXPECT_EQ(as[3].substr(as[3].size() - 6), " | |C|");
    for (const std::string& s : as)
        EXPECT_EQ(s.find("300"), std::string::npos);
    OnChallengesToggle(m_psToggle);  // bowling
    EXPECT_EQ(g_iHofMatchClass, 5);
    as = Lines();
    ASSERT_EQ(as.size(), 6u);
    EXPECT_NE(as[5].find("hat trick"), std::string::npos);
    EXPECT_EQ(as[5].substr(as[5].size() - 6), "C| | |");
    for (const std::string& s : as)
        EXPECT_EQ(s.find("300"), std::string::npos);
}

TEST_F(ChallengesTest, ThePageIgnoresCaseAndAMissingListKeepsTheClass)
{
    FeScreen* ps = Screen("BATTING CHALLENGES");
    HofFillChallenges(0, ps);
    EXPECT_EQ(g_iHofMatchClass, 4);
    EXPECT_EQ(m_psList->uLineCount, 10u);
    FeScreen* psBare = Screen("bowling challenges", false);
    // A value neither challenge page uses, so it shows that the fill looks for the list before it
    // changes the class.
    g_iHofMatchClass = 2;
    m_sLog.Take();
    HofFillChallenges(0, psBare);
    EXPECT_EQ(Logged("(HofFillChallenges) : Invalid List Control Pointer\n"), 1);
    EXPECT_EQ(g_iHofMatchClass, 2);
    HofFillChallenges(0, nullptr);
    EXPECT_EQ(Logged("(HofFillChallenges) : Invalid Screen Pointer\n"), 1);
}

TEST_F(ChallengesTest, DownAndUpKeepTheirLimits)
{
    FeScreen* ps = Screen("batting|bowling");
    OnChallengesTransitionIn(ps);
    EXPECT_EQ(HofChallengesPosition(), 0);
    // More presses than the limit allows: the position stops at 5 on the batting page.
    for (int i = 0; i < 8; ++i)
        OnChallengesDown(m_psToggle);
    EXPECT_EQ(HofChallengesPosition(), 5);
    OnChallengesUp(m_psToggle);
    EXPECT_EQ(HofChallengesPosition(), 4);
    for (int i = 0; i < 8; ++i)
        OnChallengesUp(m_psToggle);
    EXPECT_EQ(HofChallengesPosition(), 0);
    FeButtonOnR1(m_psToggle);  // bowling: limit 11, Up never below 11
    OnChallengesUp(m_psToggle);
    EXPECT_EQ(HofChallengesPosition(), 11);
    OnChallengesDown(m_psToggle);
    EXPECT_EQ(HofChallengesPosition(), 11);
    EXPECT_EQ(g_iHofMatchClass, 5);
}

}  // namespace
