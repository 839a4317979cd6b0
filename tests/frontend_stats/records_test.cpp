// The top-10 record screens and the statistics lists on screens made in memory with the
// ids the layouts give them: small tables of records (ordered, tied, empty, full, a holder
// deleted), a squad with gaps, team records never set, and the partnership pages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/stats/stats.h"
#include "lib/match/career/career.h"
#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_common/screen_fixture.h"

namespace {

// Indexes the game's own team and venue tables use: team 0 shows as aus, team 7 as eng and venue 2
// as brisbane in the texts and texture names expected below.
constexpr int kRecAus = 0, kRecEng = 7, kRecBrisbane = 2;

// Turns a null text into "(none)", since building a std::string from a null pointer is undefined.
// A failed comparison then also tells a button without a text from one whose text is empty.
std::string RecText(const FeButton* ps)
{
    const char* psz = FeButtonGetText(ps);
    return psz != nullptr ? psz : "(none)";
}

// Walks the toggle's linked choices from the head, so a test can compare both the captions and
// their order in one check. A toggle without choices gives an empty vector.
std::vector<std::string> RecChoices(const FeButton* psToggle)
{
    std::vector<std::string> as;
    for (const FeToggleChoice* ps = psToggle->sToggle.psChoices; ps != nullptr; ps = ps->psNext)
        as.emplace_back(ps->pszText);
    return as;
}

bool Visible(const FeButton* ps)
{
    return FeButtonIsVisible(ps) != 0;
}

// Works on the global front-end root, player database and team lists, so SetUp brings them to a
// known state and TearDown puts the flag font back. A test writes records straight into the
// tournament, builds a screen, calls a handler and reads the list and panel.
class RecordsScreenTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so it has to
        // be asked for here before the root is used.
        if (HasFatalFailure())
            return;
        m_pSavedFlagFont = FeGetRoot()->mpFlagFont;
        FeGetRoot()->mpFlagFont = &m_sFont;
        FeGetRoot()->miStatsMatchType = 1;  // odi: the first stored set
        PlayerDbClear();
        CRICKETTEAMLIST* asLists = TeamListGetTable();
        for (int i = 0; i < kTeamCount; ++i) {
            // Zeroing the entry also wipes its team id, so the id is written back on the next
            // line. The squads and team records stay zero, which the tests rely on for empty slots
            // and "no record".
            memset(&asLists[i], 0, sizeof(asLists[i]));
            asLists[i].m_iTeamId = i;
        }
        InitTournamentQueues(&FeGetRoot()->msTournament, 0);
        // The partnership page is a global that outlives a screen, so a page left by an earlier
        // test would otherwise shift the first rows of the next one.
        g_iPartnershipPage = 0;
    }
    void TearDown() override
    {
        PlayerDbClear();
        FeGetRoot()->mpFlagFont = m_pSavedFlagFont;
        FeScreenFixture::TearDown();
    }

    // Stores a player who is zero apart from id, name and nation. The nation goes in as the bit
    // TeamGetNationBit gives, not as the team index, and a name too long for the field is cut by
    // snprintf. Names keep their capitals here, while the lists are expected to show them in lower
    // case.
    static void AddPlayer(int iId, const char* pszName, int iNation = kRecAus)
    {
        CRICKETPLAYER s;
        memset(&s, 0, sizeof(s));
        s.m_usId = (uint16_t)iId;
        snprintf(s.m_szName, sizeof(s.m_szName), "%s", pszName);
        s.m_uNation = TeamGetNationBit(iNation);
        PlayerDbStore(iId, &s);
    }
    // Builds a record by value; the caller puts it in a queue. The numbers are narrowed to 16
    // bits, so arguments must fit 0 to 65535. m_fValue and m_usValue2 stay zero, and tests of
    // averages or bowling figures set them afterwards.
    static S_CricketUserRecord Record(int iPlayer, int iValue, int iTeam = kRecAus, int iOpponent = kRecEng,
                                      int iVenue = kRecBrisbane)
    {
        S_CricketUserRecord s;
        memset(&s, 0, sizeof(s));
        s.m_usPlayerId = (uint16_t)iPlayer;
        s.m_usValue = (uint16_t)iValue;
        s.m_usTeam = (uint16_t)iTeam;
        s.m_usOpponent = (uint16_t)iOpponent;
        s.m_usVenue = (uint16_t)iVenue;
        return s;
    }
    // Points into the live tournament, so a write is seen by the next fill. Queues are filled from
    // slot 0 with the best record last, and the caption on the toggle picks the queue: 0 is most
    // runs, 1 highest average, 9 most wickets and 17 most catches.
    static S_CricketUserRecord* Queue(int iSet, int iQueue)
    {
        return FeGetRoot()->msTournament.RecordSets[iSet].asTables[iQueue].asEntries;
    }

    // A top-10 screen: window 0 with toggle 57 and the panel's buttons (those asked for),
    // its list; made current.
    void MakeTop10(const char* pszCategories, bool bAllButtons = true)
    {
        m_psScreen = NewScreen(60);
        FeWindow* ps = NewWindow(m_psScreen, 0);
        m_psToggle = NewToggle(ps, 57, pszCategories);
        // These texts start as "old", so a handler that forgets to write one of them cannot pass
        // as having set it.
        for (int iId : {52, 53, 55})
            m_apsPanel[iId] = NewText(ps, (uint16_t)iId, "old");
        // When these are left out, their entries in m_apsPanel stay null, so a test passing false
        // must not look at ids 54, 200, 201 or 205.
        if (bAllButtons)
            for (int iId : {54, 200, 201, 205})
                m_apsPanel[iId] = NewText(ps, (uint16_t)iId, "");
        m_psList = FeListControlCreate(0, 0, 640, 400, 7);  // the screen's: freed with it
        FeScreenAddListControl(m_psScreen, m_psList);
        m_psScreen->pCurrentWindow = ps;
        FeGetRoot()->mpCurrentScreen = m_psScreen;
    }
    // Copies the texts of the data lines, from 0 up to the line count. The column captions, read
    // as row -1 elsewhere, are not included.
    std::vector<std::vector<std::string>> Rows(void) const
    {
        std::vector<std::vector<std::string>> a;
        for (uint32_t u = 0; u < m_psList->uLineCount; ++u)
            a.push_back(Row(m_psList, (int)u));
        return a;
    }
    // Gives the nation's glyph, a bar and the team's glyph. With one-character glyphs the nation
    // is at position 0 and the team at position 2, which is how the ranking test cuts out its two
    // cells.
    static std::string Glyphs(int iNation, int iTeam)
    {
        return std::string(1, (char)TeamGetById(iNation)->m_uFlagGlyph) + "|" +
               std::string(1, (char)TeamGetById(iTeam)->m_uFlagGlyph);
    }

    Rt2dFont* m_pSavedFlagFont = nullptr;
    FeScreen* m_psScreen = nullptr;
    FeButton* m_psToggle = nullptr;
    // Indexed directly by button id, hence 206 entries for a highest id of 205. Ids never created
    // stay null.
    FeButton* m_apsPanel[206] = {};
    FeListControl* m_psList = nullptr;
};

TEST_F(RecordsScreenTest, MatchClassChoosesTheStoredRecordSet)
{
    // The stored order is odi, test, one day, first class; the class order one day, odi,
    // first class, test.
    struct CASE {
        int iClass;
        int iSet;
    };
    // Classes outside 0 to 3, here 7 and -1, must give set 1, the same as class 3, instead of
    // indexing past the four sets.
    const CASE asCases[] = {{0, 2}, {1, 0}, {2, 3}, {3, 1}, {7, 1}, {-1, 1}};
    AddPlayer(11, "Set Zero"), AddPlayer(12, "Set One"), AddPlayer(13, "Set Two"), AddPlayer(14, "Set Three");
    // Each set gets one record with its own value, so the number shown tells which set was read:
    // class 2 leads to set 3 and must print 103.
    for (int iSet = 0; iSet < 4; ++iSet)
        Queue(iSet, 0)[0] = Record(11 + iSet, 100 + iSet);
    // One screen serves all the passes, so the single line expected each time also proves that
    // entering the screen clears the rows of the pass before.
    MakeTop10("most runs");
    for (const CASE& c : asCases) {
        SCOPED_TRACE(c.iClass);
        EXPECT_EQ(StatsRecordSetOfClass(c.iClass), c.iSet);
        FeGetRoot()->miStatsMatchType = c.iClass;
        OnBattingTop10TransitionIn(m_psScreen);
        ASSERT_EQ(m_psList->uLineCount, 1u);
        EXPECT_EQ(Row(m_psList, 0)[3], std::to_string(100 + c.iSet));
        EXPECT_EQ(RecText(m_apsPanel[53]), std::to_string(100 + c.iSet) + " runs");
    }
}

TEST_F(RecordsScreenTest, ThreeRecordsRankBestFirstWithTheCareerPanel)
{
    AddPlayer(21, "Low Scorer", kRecEng), AddPlayer(22, "Mid Scorer"), AddPlayer(23, "TOP Scorer");
    S_CricketUserRecord* q = Queue(TOURNAMENT_SET_ODI, 0);
    // The queue runs upwards, 120, 240, 360, and the screen reads it from the end: 360 gets rank 1
    // and 120 rank 3.
    q[0] = Record(21, 120, kRecEng), q[1] = Record(22, 240), q[2] = Record(23, 360);
    MakeTop10("most runs|highest average");
    OnBattingTop10TransitionIn(m_psScreen);
    const std::vector<std::vector<std::string>> a = Rows();
    ASSERT_EQ(a.size(), 3u);
    const std::string sAus = Glyphs(kRecAus, kRecAus);
    // The cells are the nation's glyph, the team's glyph, the name, the value, the rank and two
    // blanks. The stored name "TOP Scorer" must come out in lower case.
    EXPECT_EQ(a[0],
              (std::vector<std::string>{sAus.substr(0, 1), sAus.substr(2, 1), "top scorer", "360", "1", " ", " "}));
    EXPECT_EQ(a[1][2] + "/" + a[1][3] + "/" + a[1][4], "mid scorer/240/2");
    EXPECT_EQ(a[2][2] + "/" + a[2][3] + "/" + a[2][4], "low scorer/120/3");
    EXPECT_EQ(a[2][0] + "|" + a[2][1], Glyphs(kRecEng, kRecEng));
    EXPECT_EQ(RecText(m_apsPanel[52]), " ");
    EXPECT_EQ(RecText(m_apsPanel[53]), "360 runs");
    // A career record: the badge of the leader's side, no logos, no venue.
    EXPECT_TRUE(Visible(m_apsPanel[205]));
    for (int iId : {54, 200, 201, 55})
        EXPECT_FALSE(Visible(m_apsPanel[iId])) << iId;
    EXPECT_STREQ(m_apsPanel[205]->sText.pszTexture, "b_aus");

    // R1 moves to the average, printed with two places, no suffix.
    q = Queue(TOURNAMENT_SET_ODI, 1);
    // An average is read from m_fValue, so the whole-number value is left at 0 and would show at
    // once if it were printed instead. 61.126 must round to 61.13, and 45.5 must keep its second
    // place as 45.50.
    q[0] = Record(22, 0), q[0].m_fValue = 45.5f;
    q[1] = Record(23, 0), q[1].m_fValue = 61.126f;
    OnBattingTop10R1(m_psToggle);
    EXPECT_EQ(RecText(m_psToggle), "highest average");
    ASSERT_EQ(m_psList->uLineCount, 2u);
    EXPECT_EQ(Row(m_psList, 0)[3], "61.13");
    EXPECT_EQ(Row(m_psList, 1)[3], "45.50");
    EXPECT_EQ(RecText(m_apsPanel[53]), "61.13");
    OnBattingTop10L1(m_psToggle);
    EXPECT_EQ(RecText(m_psToggle), "most runs");
    EXPECT_EQ(m_psList->uLineCount, 3u);
}

TEST_F(RecordsScreenTest, DeletedHolderIsSkippedAndTheNextLeads)
{
    AddPlayer(31, "Second Best"), AddPlayer(32, "Third Best");
    S_CricketUserRecord* q = Queue(TOURNAMENT_SET_ODI, 9);
    // The missing player holds the best value, 30, at the end of the queue. Ranks count the rows
    // shown and not the slots, so 25 takes rank 1 and the panel must take its figure from that row
    // too.
    q[0] = Record(32, 20), q[1] = Record(31, 25), q[2] = Record(999, 30);  // 999: deleted
    MakeTop10("most wickets");
    OnBowlingTop10TransitionIn(m_psScreen);
    ASSERT_EQ(m_psList->uLineCount, 2u);
    EXPECT_EQ(Row(m_psList, 0)[2] + "/" + Row(m_psList, 0)[4], "second best/1");
    EXPECT_EQ(Row(m_psList, 1)[2] + "/" + Row(m_psList, 1)[4], "third best/2");
    EXPECT_EQ(RecText(m_apsPanel[53]), "25 wickets");
}

TEST_F(RecordsScreenTest, EmptyQueueShowsNothingButABlankVenue)
{
    MakeTop10("most catches");
    // A row is put in beforehand because an empty list would look the same whether or not the
    // handler cleared it.
    FeListControlAddLine(m_psList, "stale|row", &m_sFont, &m_sFont, &m_sFont, 0);
    OnFieldingTop10TransitionIn(m_psScreen);
    EXPECT_EQ(m_psList->uLineCount, 0u);
    EXPECT_EQ(RecText(m_apsPanel[53]), "");
    EXPECT_EQ(RecText(m_apsPanel[52]), " ");
    for (int iId : {200, 201, 205, 54})
        EXPECT_FALSE(Visible(m_apsPanel[iId])) << iId;
    // The venue button stays visible with a single blank, unlike the logos and the badge, which
    // are hidden when there is no leader.
    EXPECT_TRUE(Visible(m_apsPanel[55]));
    EXPECT_EQ(RecText(m_apsPanel[55]), " ");
}

TEST_F(RecordsScreenTest, FullQueueWithTiesListsTenInQueueOrder)
{
    S_CricketUserRecord* q = Queue(TOURNAMENT_SET_ODI, 17);
    for (int i = 0; i < 10; ++i) {
        char sz[16];
        snprintf(sz, sizeof(sz), "Fielder %c", 'A' + i);
        AddPlayer(40 + i, sz);
        // Integer division gives 5, 5, 5, 6, 6, 6, 7, 7, 7, 8 for slots 0 to 9, so there are three
        // groups of equals and one leader.
        q[i] = Record(40 + i, 5 + i / 3);  // ties of three
    }
    MakeTop10("most catches");
    OnFieldingTop10TransitionIn(m_psScreen);
    ASSERT_EQ(m_psList->uLineCount, 10u);
    // Row r must show slot 9 - r. Row 0 is slot 9, "fielder j" with 5 + 9 / 3 = 8; row 1 is slot
    // 8, "fielder i" with 5 + 8 / 3 = 7. Tied holders still get ranks of their own, from 1 to 10,
    // and keep the reversed queue order.
    for (int r = 0; r < 10; ++r) {
        const std::vector<std::string> as = Row(m_psList, r);
        EXPECT_EQ(as[2], std::string("fielder ") + (char)('j' - r));
        EXPECT_EQ(as[3], std::to_string(5 + (9 - r) / 3));
        EXPECT_EQ(as[4], std::to_string(r + 1));
    }
    EXPECT_EQ(RecText(m_apsPanel[53]), "8 catches");
}

TEST_F(RecordsScreenTest, CaptionsMatchWithoutCaseAndUnknownOnesChangeNothing)
{
    AddPlayer(51, "Run Maker");
    Queue(TOURNAMENT_SET_ODI, 0)[0] = Record(51, 77);
    MakeTop10("MOST RUNS|most dropped catches");
    OnBattingTop10TransitionIn(m_psScreen);
    ASSERT_EQ(m_psList->uLineCount, 1u);
    EXPECT_EQ(Row(m_psList, 0)[3], "77");

    // The fielding list does not know the batting captions: it logs and keeps its rows.
    m_sLog.Take();
    OnFieldingTop10TransitionIn(m_psScreen);
    EXPECT_EQ(m_psList->uLineCount, 1u);
    const std::vector<std::string> asLines = m_sLog.Take();
    // Two log lines are expected, one saying there are no records and one naming the caption.
    // Other lines may be logged as well, so the matches are counted instead of comparing the whole
    // log.
    int iSeen = 0;
    for (const std::string& s : asLines)
        iSeen += s.find("(FillListControlWithFieldingTop10_) : No Records!!!!") != std::string::npos ||
                 s.find("(FillListControlWithFieldingTop10_) : MOST RUNS") != std::string::npos;
    EXPECT_EQ(iSeen, 2);
    // Moves to "most dropped catches", which the batting screen does not know either. The row of
    // the earlier fill must survive, so the caption has to be checked before the list is cleared.
    FeToggleButtonNext(m_psToggle);
    OnBattingTop10TransitionIn(m_psScreen);
    EXPECT_EQ(m_psList->uLineCount, 1u) << "a batting caption it does not know leaves the list";
}

TEST_F(RecordsScreenTest, BestBowlingFiguresAndTheMatchPanel)
{
    AddPlayer(61, "Swing King");
    S_CricketUserRecord r = Record(61, 7, kRecAus, kRecEng, kRecBrisbane);
    // The second value holds the runs conceded, which Record has no argument for. Seven wickets
    // for 45 must be printed as 7/45 in both the row and the panel.
    r.m_usValue2 = 45;
    Queue(TOURNAMENT_SET_ODI, 12)[0] = r;
    MakeTop10("best bowling figures");
    OnBowlingTop10TransitionIn(m_psScreen);
    ASSERT_EQ(m_psList->uLineCount, 1u);
    EXPECT_EQ(Row(m_psList, 0)[3], "7/45");
    EXPECT_EQ(RecText(m_apsPanel[53]), "7/45");
    // A record made in one match reverses the career panel: the badge is hidden, while both logos
    // and the venue are shown.
    EXPECT_FALSE(Visible(m_apsPanel[205]));
    for (int iId : {54, 200, 201, 55})
        EXPECT_TRUE(Visible(m_apsPanel[iId])) << iId;
    EXPECT_EQ(RecText(m_apsPanel[55]), "at brisbane");
    EXPECT_STREQ(m_apsPanel[200]->sText.pszTexture, "l_aus");
    EXPECT_STREQ(m_apsPanel[201]->sText.pszTexture, "l_eng");
}

TEST_F(RecordsScreenTest, DamagedIdsReadAsNoTeamAndNoGround)
{
    AddPlayer(71, "Far Away");
    // Team 500 and venue 4000 must not be used as plain table indexes. The row then shows the null
    // team's glyph, and the venue text is "at " followed by an empty name.
    Queue(TOURNAMENT_SET_ODI, 2)[0] = Record(71, 180, 500, 70, 4000);
    MakeTop10("highest individual score");
    OnBattingTop10TransitionIn(m_psScreen);
    ASSERT_EQ(m_psList->uLineCount, 1u);
    EXPECT_EQ(Row(m_psList, 0)[1], std::string(1, (char)TeamGetById(kTeamNone)->m_uFlagGlyph));
    EXPECT_EQ(RecText(m_apsPanel[55]), "at ");
    EXPECT_EQ(m_apsPanel[200]->sText.pszTexture, nullptr) << "the null team has no logo";
}

TEST_F(RecordsScreenTest, ScreenWithoutThePanelButtonsStillFills)
{
    AddPlayer(81, "Lone Keeper");
    Queue(TOURNAMENT_SET_ODI, 16)[0] = Record(81, 6);
    // Passing false leaves out the badge, the logos and button 54, so the handler has to skip what
    // it cannot find and still write the list and the texts that exist.
    MakeTop10("most stumpings in a match", false);
    OnFieldingTop10TransitionIn(m_psScreen);
    ASSERT_EQ(m_psList->uLineCount, 1u);
    EXPECT_EQ(RecText(m_apsPanel[53]), "6 stumpings");
    EXPECT_EQ(RecText(m_apsPanel[55]), "at brisbane");
}

TEST_F(RecordsScreenTest, ArrowHandlersShowTheirNeighbours)
{
    m_psScreen = NewScreen(59);
    FeWindow* ps = NewWindow(m_psScreen, 0);
    m_psScreen->pCurrentWindow = ps;
    FeGetRoot()->mpCurrentScreen = m_psScreen;
    FeButton* psToggle = NewToggle(ps, 4, "odi|test");
    // An arrow has the id one above its control: 5 belongs to toggle 4, and 9 to text 8. The
    // handlers find it by that number, so the ids matter here and the captions do not.
    FeButton* psArrow = NewText(ps, 5, "F");
    FeButton* psText = NewText(ps, 8, "details");
    FeButton* psTextArrow = NewText(ps, 9, "F");
    // Both alphas start at 0, so that a later 255 can only come from the handler under test.
    psArrow->sText.sBackColour.alpha = 0, psArrow->sText.sTextColour.alpha = 0;
    OnL1R1PostMouseOver(psToggle);
    EXPECT_EQ(psArrow->sText.sTextColour.alpha, 255);
    EXPECT_EQ(psArrow->sText.sBackColour.alpha, 0) << "a chooser lights only the text";
    OnL1R1PostMouseOff(psToggle);
    EXPECT_EQ(psArrow->sText.sTextColour.alpha, 0);
    OnL1R1PostMouseOver(psText);
    EXPECT_EQ(psTextArrow->sText.sTextColour.alpha, 255);
    EXPECT_EQ(psTextArrow->sText.sBackColour.alpha, 255);
    OnL1R1PostMouseOff(psText);
    EXPECT_EQ(psTextArrow->sText.sBackColour.alpha, 0);

    // The details pair (id - 2 and id - 3) changes only when both are there.
    FeButton* psSix = NewText(ps, 6, "six");
    // The value 7 is neither of the two the handlers write, 0 and 255, so it shows whether the
    // button was touched at all.
    psSix->sText.sTextColour.alpha = 7;
    OnL1R1DetailsMouseOver(psText);  // 6 and 5 exist
    EXPECT_EQ(psSix->sText.sTextColour.alpha, 255);
    EXPECT_EQ(psArrow->sText.sTextColour.alpha, 255);
    OnL1R1DetailsMouseOff(psText);
    EXPECT_EQ(psSix->sText.sTextColour.alpha, 0);
    psSix->sText.sTextColour.alpha = 7;
    // From id 9 the pair is 7 and 6. Button 6 exists but must keep its 7, because both buttons
    // have to be found before either is changed.
    OnL1R1DetailsMouseOver(psTextArrow);  // 7 is missing
    EXPECT_EQ(psSix->sText.sTextColour.alpha, 7);
    // With no control to start from, each of these handlers must still report the event as handled
    // and not follow the null pointer.
    for (FeHandler pfn : {OnL1R1PostMouseOver, OnL1R1PostMouseOff, OnL1R1DetailsMouseOver, OnL1R1DetailsMouseOff,
                          StatsMainToggleMouseOver, OnL1R1PrePostMouseOver})
        EXPECT_EQ(pfn(nullptr), FE_HANDLED);
}

// ---------------------------------------------------------------------------------------
// Statistics lists

class StatisticsListsTest : public RecordsScreenTest {
protected:
    // Screen 85: window 0 with toggles 2 (team) and 1 (batting, bowling), badge 101, a list.
    void MakeTeamStatistics(void)
    {
        m_psScreen = NewScreen(85);
        FeWindow* ps = NewWindow(m_psScreen, 0);
        // Starts with one name so that the test can see the handler replace the choices with the
        // sides of the competition.
        m_psTeam = NewToggle(ps, 2, "australia");
        m_psKind = NewToggle(ps, 1, "batting|bowling");
        m_psBadge = NewText(ps, 101, "");
        m_psList = FeListControlCreate(0, 0, 640, 400, 13);  // the screen's: freed with it
        FeScreenAddListControl(m_psScreen, m_psList);
        m_psScreen->pCurrentWindow = ps;
        FeGetRoot()->mpCurrentScreen = m_psScreen;
    }
    // A partnership screen (team: with toggle 2 and logo 101) with its five rows.
    void MakePartnerships(int iId, bool bTeam)
    {
        m_psScreen = NewScreen(iId);
        FeWindow* ps = NewWindow(m_psScreen, 0);
        // The 55 ids are five rows of eleven cells. Row n starts at 10 + 11 * n, so the captions
        // sit at 10, 21, 32, 43 and 54.
        for (int i = 10; i <= 64; ++i)
            m_apsCells[i] = NewText(ps, (uint16_t)i, "old");
        if (bTeam) {
            m_psTeam = NewToggle(ps, 2, "none");
            m_psBadge = NewText(ps, 101, "");
            // Starts opaque, so that the 0 expected for "all" is a change made by the handler.
            m_psBadge->sText.sBackColour.alpha = 255;
        }
        m_psScreen->pCurrentWindow = ps;
        FeGetRoot()->mpCurrentScreen = m_psScreen;
    }
    static void TestSeries(void)
    {
        CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
        r.eType = TT_TEST_SERIES;
        // England comes first and is the human side, yet the choosers must list australia before
        // england. This tells the order of the choices apart from both the order of the sides and
        // the side selected on entry.
        r.TestSeries.TeamA = kRecEng, r.TestSeries.TeamB = kRecAus;
        r.TestSeries.HumanA = 1;
    }
    // A zero total or zero batsman ids would make an unset record, so tests pass real players.
    // Australia is stored as the home side and England as the away side, whichever team's block
    // the record is put in.
    static S_PartnershipRecord Partnership(int iRuns, int iFirst, int iSecond)
    {
        S_PartnershipRecord s;
        memset(&s, 0, sizeof(s));
        s.m_usTotal = (uint16_t)iRuns, s.m_usBatsman1 = (uint16_t)iFirst, s.m_usBatsman2 = (uint16_t)iSecond;
        s.m_usHomeTeam = kRecAus, s.m_usAwayTeam = kRecEng, s.m_usStadium = kRecBrisbane;
        return s;
    }

    FeButton *m_psTeam = nullptr, *m_psKind = nullptr, *m_psBadge = nullptr;
    FeButton* m_apsCells[65] = {};
};

TEST_F(StatisticsListsTest, SquadFiguresNumberTheSlotsAndAverageSafely)
{
    TestSeries();
    FeGetRoot()->miStatsMatchType = 3;  // test
    AddPlayer(101, "Opener One", kRecEng), AddPlayer(102, "Never Out", kRecEng), AddPlayer(104, "Wicketless", kRecEng);
    CRICKETTEAMLIST* psEng = TeamListGetById(kRecEng);
    psEng->m_ausSquad[0] = 101, psEng->m_ausSquad[1] = 102, psEng->m_ausSquad[3] = 104;
    // Both slots are skipped but still count in the numbering: the player in slot 3 is shown as
    // number 4, although his is the third line.
    psEng->m_ausSquad[2] = 0, psEng->m_ausSquad[4] = 3333;  // an empty slot and a deleted player
    CRICKETPLAYER* p = PlayerDbFindById(101);
    CareerSet(p, FORMAT_TEST, careerfield::kMatches, 3);
    CareerSet(p, FORMAT_TEST, careerfield::kInnings, 5);
    CareerSet(p, FORMAT_TEST, careerfield::kNotOuts, 1);
    // The average divides by completed innings: 250 / (5 - 1) = 62.50.
    CareerSet(p, FORMAT_TEST, careerfield::kRuns, 250);
    CareerSet(p, FORMAT_TEST, careerfield::kHighScore, 120);
    CareerSet(p, FORMAT_TEST, careerfield::kHundreds, 1);
    CareerSet(p, FORMAT_ODI, careerfield::kRuns, 999);  // another class: not shown
    p = PlayerDbFindById(102);
    CareerSet(p, FORMAT_TEST, careerfield::kInnings, 5);
    // As many not outs as innings makes the divisor 5 - 5 = 0, which must read 0.00.
    CareerSet(p, FORMAT_TEST, careerfield::kNotOuts, 5);
    CareerSet(p, FORMAT_TEST, careerfield::kRuns, 40);
    p = PlayerDbFindById(104);
    // Twelve overs without a wicket leave nothing to divide by, so the bowling list must show 0.00
    // and 0.0 beside the 61 runs conceded.
    CareerSet(p, FORMAT_TEST, careerfield::kOvers, 12);
    CareerSet(p, FORMAT_TEST, careerfield::kRunsConceded, 61);
    MakeTeamStatistics();

    OnGoToTeamStatistics(nullptr);
    EXPECT_EQ(RecChoices(m_psTeam), (std::vector<std::string>{"australia", "england"}));
    EXPECT_EQ(RecText(m_psTeam), "england") << "the human side";
    EXPECT_STREQ(m_psBadge->sText.pszTexture, "b_eng");
    EXPECT_EQ(m_psScreen->pFocusedButton, m_psTeam);
    ASSERT_EQ(m_psList->uLineCount, 3u);
    EXPECT_EQ(Row(m_psList, -1), (std::vector<std::string>{" ", " ", " ", "m", "inns", "no", "hs", "runs", "50", "100",
                                                           "ave", " ", ""}));
    const std::vector<std::string> asOpener = Row(m_psList, 0);
    EXPECT_EQ(std::vector<std::string>(asOpener.begin() + 1, asOpener.end()),
              (std::vector<std::string>{"opener one", "1", "3", "5", "1", "120", "250", "0", "1", "62.50", " ", ""}));
    EXPECT_EQ(Row(m_psList, 1)[2], "2");
    EXPECT_EQ(Row(m_psList, 1)[10], "0.00") << "five innings, five not outs";
    EXPECT_EQ(Row(m_psList, 2)[2], "4");
    // The value kept with a line is the player's id and not his slot or number, so it still finds
    // the player when gaps make lines and slots differ.
    EXPECT_EQ(FeListControlGetLineValue(m_psList, 0, 2), 104);

    // Steps the toggle without a refill. With two choices each step wraps round, so R1 goes from
    // bowling to batting and L1 from batting back to bowling.
    FeToggleButtonNext(m_psKind);
    OnTeamStatisticsBowlingBattingR1(m_psKind);  // steps back to batting
    EXPECT_EQ(RecText(m_psKind), "batting");
    OnTeamStatisticsBowlingBattingL1(m_psKind);
    EXPECT_EQ(RecText(m_psKind), "bowling");
    ASSERT_EQ(m_psList->uLineCount, 3u);
    EXPECT_EQ(Row(m_psList, -1)[11], "catches");
    const std::vector<std::string> asBowler = Row(m_psList, 2);
    EXPECT_EQ(std::vector<std::string>(asBowler.begin() + 2, asBowler.end()),
              (std::vector<std::string>{"4", "12", "0", "61", "0", "0/0", "0", "0.00", "0.0", " ", ""}));

    // The team chooser changes the side, its badge and the list.
    OnTeamStatisticsTeamR1(m_psTeam);
    EXPECT_EQ(RecText(m_psTeam), "australia");
    EXPECT_STREQ(m_psBadge->sText.pszTexture, "b_aus");
    // Australia's squad is all zeros, so there are no rows, but the captions must still be set for
    // the kind of figures chosen.
    EXPECT_EQ(m_psList->uLineCount, 0u);
    EXPECT_EQ(Row(m_psList, -1)[11], "catches") << "still the bowling figures";
}

TEST_F(StatisticsListsTest, TeamStatisticsListUpLeavesAtTheFirstLine)
{
    TestSeries();
    AddPlayer(101, "Opener One"), AddPlayer(102, "Second Man");
    CRICKETTEAMLIST* psEng = TeamListGetById(kRecEng);
    // These players have Australia as their nation but stand in England's squad. The list follows
    // the squad, so both are shown for england.
    psEng->m_ausSquad[0] = 101, psEng->m_ausSquad[1] = 102;
    MakeTeamStatistics();
    OnGoToTeamStatistics(nullptr);
    OnTeamStatisticsTeamUpDown(m_psTeam);
    EXPECT_EQ(m_psList->iActive, 1);
    FeListControlCursorDown(m_psList);
    OnTeamStatisticsListControlUp(m_psList);
    EXPECT_EQ(m_psList->sCursor.iLine, 0);
    EXPECT_EQ(m_psList->iActive, 1);
    OnTeamStatisticsListControlUp(m_psList);
    EXPECT_EQ(m_psList->iActive, 0);
    EXPECT_EQ(m_psScreen->pFocusedButton, m_psTeam);
    m_sLog.Take();
    OnTeamStatisticsListControlUp(nullptr);
    EXPECT_TRUE(m_sLog.Saw("(OnTeamStatisticsListControlUpp) : Invalid List Control Pointer!!!"));
}

TEST_F(StatisticsListsTest, TeamRecordsShowNoRecordUntilSet)
{
    TestSeries();
    FeGetRoot()->miStatsMatchType = 0;  // one day
    S_TeamStatistics* psStats = TeamListGetStatistics(TeamListGetById(kRecAus), kTeamStatsOneDay);
    S_TeamMatchRecord& rHigh = psStats->m_asSlot[0];
    rHigh.m_usValue = 312, rHigh.m_usValue2 = 6, rHigh.m_usHomeTeam = kRecAus, rHigh.m_usAwayTeam = kRecEng;
    rHigh.m_usStadium = kRecBrisbane;
    S_TeamMatchRecord& rWin = psStats->m_asSlot[6];
    rWin = rHigh, rWin.m_usValue = 88;
    S_TeamMatchRecord& rLow = psStats->m_asSlot[2];
    rLow = rHigh, rLow.m_usValue = 98, rLow.m_usValue2 = 10;
    // Another class's block is not read.
    TeamListGetStatistics(TeamListGetById(kRecAus), kTeamStatsTest)->m_asSlot[1] = rHigh;

    FeScreen* psScreen = NewScreen(72);
    FeWindow* ps = NewWindow(psScreen, 0);
    FeButton* psToggle = NewToggle(ps, 30, "none");
    m_psList = FeListControlCreate(0, 0, 640, 400, 7);  // the screen's: freed with it
    FeScreenAddListControl(psScreen, m_psList);
    psScreen->pCurrentWindow = ps;
    FeGetRoot()->mpCurrentScreen = psScreen;
    OnTeamOverallStatsTransitionIn(psScreen);
    EXPECT_EQ(RecChoices(psToggle), (std::vector<std::string>{"australia", "england"})) << "no \"all\"";
    ASSERT_EQ(m_psList->uLineCount, 28u);
    EXPECT_EQ(Row(m_psList, 0)[0], "highest team score");
    EXPECT_EQ(Row(m_psList, 1)[0], "312/6 eng at brisbane - cpu ");
    EXPECT_EQ(Row(m_psList, 2)[0], "highest team score batting 2nd");
    EXPECT_EQ(Row(m_psList, 3)[0], "no record");
    EXPECT_EQ(Row(m_psList, 5)[0], "98/10 eng at brisbane - cpu");
    EXPECT_EQ(Row(m_psList, 13)[0], "88 eng at brisbane - cpu");
    EXPECT_EQ(Row(m_psList, 26)[0], "narrowest defeat in wickets");
    EXPECT_EQ(Row(m_psList, 27)[0], "no record");

    // Down walks the fourteen records a line at a time, the rows scrolling with it.
    m_psList->miLineHeight = 22;
    m_psList->uVisibleHeight = 220;  // ten lines seen
    for (int i = 0; i < 27; ++i)
        OnTeamOverallStatsDown(nullptr);
    EXPECT_EQ(m_psList->sCursor.iLine, 27);
    EXPECT_EQ(m_psList->uFirstLine, 18u);
    // Three steps more than needed, to check that the cursor and the first line stop at 0.
    for (int i = 0; i < 30; ++i)
        OnTeamOverallStatsUp(nullptr);
    EXPECT_EQ(m_psList->sCursor.iLine, 0);
    EXPECT_EQ(m_psList->uFirstLine, 0u);

    OnTeamOverallStatsR1(psToggle);
    EXPECT_EQ(RecText(psToggle), "england");
    EXPECT_EQ(Row(m_psList, 1)[0], "no record");
    m_sLog.Take();
    // A name that matches no team gives no team list to read. The fill must log that and return
    // before clearing, so the 28 lines remain.
    FeToggleButtonSetChoices(psToggle, "nowhere");
    FillOverallTeamStatisticsListControl(psToggle, m_psList);
    EXPECT_TRUE(m_sLog.Saw("(FillOverallTeamStatisticsListControl) : Invalid CRICKETTEAMLIST pointer!!!"));
    EXPECT_EQ(m_psList->uLineCount, 28u) << "left as it was";
}

TEST_F(StatisticsListsTest, PartnershipPagesStopAtFiveAndRestartOnEntry)
{
    AddPlayer(201, "Bat One"), AddPlayer(202, "Bat Two");
    S_PartnershipRecord* as = TournamentGetPartnershipRecords(TOURNAMENT_SET_ODI);
    // The slot is the wicket and not a rank: slot 0 is the first wicket with 150, slot 9 the tenth
    // with 60.
    for (int i = 0; i < 10; ++i)
        as[i] = Partnership(150 - 10 * i, 201, 202);
    as[7].m_usBatsman2 = 999;  // the eighth wicket's second batsman was deleted
    MakePartnerships(78, false);
    OnPartnershipTop10TransitionIn(m_psScreen);
    // Within a row the caption is at +0, the total at +2, the names at +3, the home glyph and
    // short name at +5 and +6, the "v" at +7, the away side at +8 and +9 and the ground at +10.
    // Cells +1 and +4 hold a blank.
    EXPECT_EQ(RecText(m_apsCells[10]), "1st wicket");
    EXPECT_EQ(RecText(m_apsCells[12]), "150");
    EXPECT_EQ(RecText(m_apsCells[13]), "bat one and bat two");
    EXPECT_EQ(RecText(m_apsCells[15]), std::string(1, (char)TeamGetById(kRecAus)->m_uFlagGlyph));
    EXPECT_EQ(RecText(m_apsCells[18]), std::string(1, (char)TeamGetById(kRecEng)->m_uFlagGlyph));
    EXPECT_EQ(RecText(m_apsCells[16]) + RecText(m_apsCells[17]) + RecText(m_apsCells[19]) + RecText(m_apsCells[20]),
              "ausvengbrisbane");
    EXPECT_EQ(RecText(m_apsCells[11]) + RecText(m_apsCells[14]), "  ");
    EXPECT_EQ(RecText(m_apsCells[54]), "5th wicket");
    // The page is the index of the first wicket shown and moves by one. Ten wickets in five rows
    // leave 5 as the last page, so the sixth step must do nothing.
    for (int i = 0; i < 6; ++i)
        OnPartnershipTop10Down(nullptr);
    EXPECT_EQ(g_iPartnershipPage, 5);
    EXPECT_EQ(RecText(m_apsCells[10]), "6th wicket");
    EXPECT_EQ(RecText(m_apsCells[54]), "10th wicket");
    EXPECT_EQ(RecText(m_apsCells[56]), "60");
    // The eighth wicket: only its caption.
    EXPECT_EQ(RecText(m_apsCells[32]), "8th wicket");
    // On page 5 the eighth wicket, slot 7, is row 2, whose cells after the caption are 33 to 42.
    // One missing batsman blanks them all, so the 80 runs are not shown either.
    for (int i = 33; i <= 42; ++i)
        EXPECT_EQ(RecText(m_apsCells[i]), " ") << i;
    OnPartnershipTop10TransitionIn(m_psScreen);
    EXPECT_EQ(RecText(m_apsCells[10]), "1st wicket");
    OnPartnershipTop10Up(nullptr);
    EXPECT_EQ(g_iPartnershipPage, 0);
    g_iPartnershipPage = 40;  // a stray page is clamped
    FillPartnershipsTop10(m_psScreen);
    EXPECT_EQ(g_iPartnershipPage, 5);
    m_sLog.Take();
    FillPartnershipsTop10(nullptr);
    PartnerShipTop10ToButtons(nullptr, nullptr, 1, 10);
    EXPECT_EQ(m_sLog.Count("Invalid"), 2);
}

TEST_F(StatisticsListsTest, TeamPartnershipsOfferAllWithATransparentLogo)
{
    TestSeries();
    AddPlayer(201, "Bat One"), AddPlayer(202, "Bat Two"), AddPlayer(203, "Eng Bat");
    // The competition's 99 and England's 44 differ, so the total shown tells which of the two
    // stores was read.
    TournamentGetPartnershipRecords(TOURNAMENT_SET_ODI)[0] = Partnership(99, 201, 202);
    S_TeamStatistics* psEng = TeamListGetStatistics(TeamListGetById(kRecEng), kTeamStatsOdi);
    psEng->m_asPartnership[0] = Partnership(44, 203, 203);
    MakePartnerships(68, true);
    OnPartnershipTeamTop10TransitionIn(m_psScreen);
    EXPECT_EQ(RecChoices(m_psTeam), (std::vector<std::string>{"australia", "england", "all"}));
    EXPECT_EQ(RecText(m_psTeam), "australia");
    EXPECT_EQ(RecText(m_apsCells[12]), " ") << "australia has no partnership";
    EXPECT_STREQ(m_psBadge->sText.pszTexture, "l_aus");
    EXPECT_EQ(m_psBadge->sText.sBackColour.alpha, 255);
    OnPartnershipTeamTop10R1(m_psTeam);
    EXPECT_EQ(RecText(m_apsCells[12]), "44");
    EXPECT_EQ(RecText(m_apsCells[13]), "eng bat and eng bat");
    // Moves to page 1 before the team changes, so that the next R1 can show that choosing a team
    // keeps the page.
    OnPartnershipTeamTop10Down(nullptr);
    EXPECT_EQ(RecText(m_apsCells[10]), "2nd wicket");
    OnPartnershipTeamTop10R1(m_psTeam);
    EXPECT_EQ(RecText(m_psTeam), "all");
    EXPECT_EQ(m_psBadge->sText.sBackColour.alpha, 0);
    EXPECT_EQ(RecText(m_apsCells[10]), "2nd wicket") << "the page stays";
    OnPartnershipTeamTop10Up(nullptr);
    EXPECT_EQ(RecText(m_apsCells[12]), "99") << "the competition's own";
    // Leaves page 0 again; otherwise the first wicket seen after entering the screen would not
    // prove that entry resets the page.
    OnPartnershipTeamTop10Down(nullptr);
    OnPartnershipTeamTop10TransitionIn(m_psScreen);
    EXPECT_EQ(RecText(m_apsCells[10]), "1st wicket");
}

}  // namespace
