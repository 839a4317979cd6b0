// The competition screens' helpers: season captions read from loaded screens, the choice
// lists, team ids from captions, role captions, fixture rows and result buttons, the frame's
// extra buttons, the squad screen's focus handlers, the resumed match's set-up, and the
// three scorecard lists filled into real list controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/system/game/game.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_common/screen_fixture.h"

namespace {

// The tests call the front end's helpers and compare the text, list rows or state they leave.
// Those that need screens build them from the fixture with the ids the helpers look up, while the
// plain tests work on the match record, the unlock flags and the generator directly. These are
// global and outlive a test, so values are written before the call and the unlock flags are reset
// afterwards. Lower() folds expected names to lower case, because the helpers write their captions
// that way.
std::string Lower(std::string s)
{
    // The cast to unsigned char matters: where char is signed, a byte above 127 would reach
    // tolower as a negative number, which is undefined.
    for (char& c : s)
        c = (char)tolower((unsigned char)c);
    return s;
}

class HelperScreenTest : public FeScreenFixture {};

TEST_F(HelperScreenTest, SeasonCaptionDecidesTheMode)
{
    EXPECT_EQ(FeGetTournamentMode(TT_ENGLISH_COUNTY_SEASON), TM_CUSTOM) << "set-up screen not loaded";
    // The helper is given only the competition type, so it finds the toggle by its ids: screen 26
    // with button 9 here, screen 64 with button 2 for the shield, and screen 120 with button 11
    // for the international season.
    FeScreen* psCounty = NewScreen(26);
    FeWindow* psWindow = NewWindow(psCounty, 0);
    EXPECT_EQ(FeGetTournamentMode(TT_ENGLISH_COUNTY_SEASON), TM_CUSTOM) << "no toggle";
    FeButton* psToggle = NewToggle(psWindow, 9, "2003|custom");
    // A new toggle stands on its first choice, \"2003\", which is the real season; one step on is
    // \"custom\".
    EXPECT_EQ(FeGetTournamentMode(TT_ENGLISH_COUNTY_SEASON), TM_DEFAULT);
    FeToggleButtonNext(psToggle);
    EXPECT_EQ(FeGetTournamentMode(TT_ENGLISH_COUNTY_SEASON), TM_CUSTOM);

    FeWindow* psShield = NewWindow(NewScreen(64), 0);
    FeButton* psShieldToggle = NewToggle(psShield, 2, "2003|2003/04");
    // Each season has its own caption for the default mode: the \"2003\" that means default for
    // the counties reads as custom here.
    EXPECT_EQ(FeGetTournamentMode(TT_STATE_SHIELD), TM_CUSTOM) << "\"2003\" is not the state season's caption";
    FeToggleButtonSelect(psShieldToggle, "2003/04");
    EXPECT_EQ(FeGetTournamentMode(TT_STATE_SHIELD), TM_DEFAULT);

    FeWindow* psIntl = NewWindow(NewScreen(120), 0);
    NewToggle(psIntl, 11, "ACTUAL");
    EXPECT_EQ(FeGetTournamentMode(TT_INTERNATIONAL_SEASON), TM_DEFAULT) << "compared without case";
    EXPECT_EQ(FeGetTournamentMode(TT_TEST_SERIES), TM_CUSTOM) << "a type without a season toggle";
}

TEST_F(HelperScreenTest, FrameWindowAndExtraButtons)
{
    FeScreen* psFrame = NewScreen(256);
    FeWindow* psWindow = NewWindow(psFrame, 0);
    EXPECT_EQ(FeGetScreenWindow(256, 0), psWindow);
    // A window the screen lacks and a screen that was never loaded both give null, so callers have
    // to test the result.
    EXPECT_EQ(FeGetScreenWindow(256, 1), nullptr);
    EXPECT_EQ(FeGetScreenWindow(255, 0), nullptr);
    FeButton* psCaption = NewText(psWindow, 8, "details");
    // Hidden by hand first, so that being visible later can only come from the helper.
    FeButtonSetVisible(psCaption, 0);
    FeFrameShowExtraButtons(1);
    EXPECT_FALSE(FeButtonIsVisible(psCaption)) << "nothing without both buttons";
    FeButton* psGlyph = NewText(psWindow, 9, "");
    FeButtonSetVisible(psGlyph, 0);
    FeFrameShowExtraButtons(1);
    EXPECT_TRUE(FeButtonIsVisible(psCaption));
    EXPECT_TRUE(FeButtonIsVisible(psGlyph));
    // The two buttons show by different colours: the caption by its text colour, the glyph by its
    // background, so each needs its own alpha raised.
    EXPECT_EQ(psCaption->sText.sTextColour.alpha, 255) << "the caption's text";
    EXPECT_EQ(psGlyph->sText.sBackColour.alpha, 255) << "the glyph's picture";
    FeFrameShowExtraButtons(0);
    EXPECT_FALSE(FeButtonIsVisible(psCaption));
    EXPECT_FALSE(FeButtonIsVisible(psGlyph));
}

TEST_F(HelperScreenTest, StringReplaceSwapsTheHeapCopy)
{
    char* psz = FeStringReplace(nullptr, "first");
    ASSERT_NE(psz, nullptr);
    EXPECT_STREQ(psz, "first");
    // The old pointer is given up in this call and psz must not be used after it; only the
    // returned copy is valid. A null old string is allowed, as the first call shows, and a null
    // new one leaves nothing to free.
    char* pszSecond = FeStringReplace(psz, "second");
    EXPECT_STREQ(pszSecond, "second");
    EXPECT_EQ(FeStringReplace(pszSecond, nullptr), nullptr) << "frees the old one and clears";
}

TEST_F(HelperScreenTest, ResultButtonsOfAPlayedFixture)
{
    FeWindow* psWindow = NewWindow(NewScreen(50), 0);
    FeButton* psCaption = NewText(psWindow, 1);
    FeButton* psResult = NewText(psWindow, 2);
    GENERICMATCH s = {};
    // TeamA is the visitor and TeamB the host. The caption names the host first, so 27 against 0
    // reads \"aus v pak\".
    s.TeamA = 27, s.TeamB = 0;  // pakistan at australia
    s.Info = GENERICMATCH_INFO_PLAYED;
    s.Winner = 27;
    CRICKETMATCH* m = MatchGetRecord();
    m->m_asTeam[0].m_iTeamId = 0, m->m_asTeam[1].m_iTeamId = 27;
    m->m_iFirstBattingTeam = 0;
    m->m_ucFinished = 1;
    // Side 0 batted first and made 200; side 1 passed it with 201 for 4, so the margin is 10 - 4 =
    // 6 wickets. The last two innings stay at -1, outside the result.
    m->m_asRuns[0] = 200, m->m_asRuns[1] = 201, m->m_asRuns[2] = -1, m->m_asRuns[3] = -1;
    m->m_asWickets[0] = 10, m->m_asWickets[1] = 4;
    GenericMatchResultIntoButtons(&s, psCaption, psResult);
    EXPECT_STREQ(FeButtonGetText(psCaption), "aus v pak");
    EXPECT_STREQ(FeButtonGetText(psResult), "pak won by 6 wickets");

    // This variant gives the winner first and no margin, using \"def.\" in place of the wickets or
    // runs.
    GenericMatchResultIntoButtonsGeneric(&s, psCaption, psResult);
    EXPECT_STREQ(FeButtonGetText(psResult), "pak def. aus");
    s.Winner = TOURNAMENT_WINNER_TIED;
    // The caption button is optional here, and only the result is written.
    GenericMatchResultIntoButtonsGeneric(&s, nullptr, psResult);
    EXPECT_STREQ(FeButtonGetText(psResult), "match tied");
    s.Winner = TOURNAMENT_WINNER_DRAWN;
    GenericMatchResultIntoButtons(&s, psCaption, psResult);
    EXPECT_STREQ(FeButtonGetText(psResult), "match drawn");
    // Clearing the played bit is enough: the winner still says drawn, yet both texts go.
    s.Info = 0;
    GenericMatchResultIntoButtons(&s, psCaption, psResult);
    EXPECT_EQ(FeButtonGetText(psCaption), nullptr) << "no result: both cleared";
    EXPECT_EQ(FeButtonGetText(psResult), nullptr);

    // Empties the log of earlier lines, so that the count of two below covers just these two bad
    // calls.
    m_sLog.Take();
    GenericMatchResultIntoButtons(&s, psCaption, nullptr);
    GenericMatchResultIntoButtonsGeneric(nullptr, psCaption, psResult);
    const std::vector<std::string> asLines = m_sLog.Take();
    ASSERT_EQ(asLines.size(), 2u);
    EXPECT_NE(asLines[0].find("[GenericMatchResultIntoButtons] : Invalid Pointers!!!"), std::string::npos);
    EXPECT_NE(asLines[1].find("[GenericMatchResultIntoButtonsGeneric] : Invalid Pointers!!!"), std::string::npos);
}

// The handlers are plain functions that can't capture a local, so they reach the test's vector
// through this pointer. It has to be set before a message is sent and cleared before the vector
// goes away.
std::vector<int>* s_paiSquadSeen = nullptr;
int NoteMouseOver(void*)
{
    s_paiSquadSeen->push_back(MsgMouseOver);
    return FE_HANDLED;
}
int NoteMouseOff(void*)
{
    s_paiSquadSeen->push_back(MsgMouseOff);
    return FE_HANDLED;
}

TEST_F(HelperScreenTest, SquadFocusHandlers)
{
    FeScreen* psScreen = NewScreen(97);
    FeWindow* psWindow = NewWindow(psScreen, 0);
    FeButton* psToggle = NewText(psWindow, 1, "team");
    std::vector<int> aiSeen;
    s_paiSquadSeen = &aiSeen;
    // The recorders note the order of the focus messages the toggle gets: off when the list takes
    // over, over when it comes back.
    ImpAddImpEx(FeButtonGetHandlers(psToggle), MsgMouseOver, NoteMouseOver);
    ImpAddImpEx(FeButtonGetHandlers(psToggle), MsgMouseOff, NoteMouseOff);
    FeListControl* psList = FeListControlCreate(0, 0, 300, 200, 2);
    for (int i = 0; i < 5; ++i)
        FeListControlAddPlainLine(psList, "a|b", &m_sFont, i);
    FeScreenAddListControl(psScreen, psList);
    FeGetRoot()->mpCurrentScreen = psScreen;

    psList->uFirstLine = 2;
    EXPECT_EQ(OnSquadToggleDown(psToggle), FE_HANDLED);
    EXPECT_EQ(aiSeen, std::vector<int>{MsgMouseOff});
    EXPECT_EQ(psList->iActive, 1);
    EXPECT_EQ(psList->sCursor.iColumn, 0);
    EXPECT_EQ(psList->sCursor.iLine, 2) << "the first visible line";

    // Undoes the move down: the list goes inactive, the toggle has the focus again and gets its
    // mouse-over message.
    EXPECT_EQ(OnSquadListTriangle(psList), FE_HANDLED);
    EXPECT_EQ(psList->iActive, 0);
    EXPECT_EQ(psScreen->pFocusedButton, psToggle);
    EXPECT_EQ(aiSeen, (std::vector<int>{MsgMouseOff, MsgMouseOver}));
    // The pointer is null from here on, so the call with no list must return without sending the
    // toggle a message: a recorder would write through null.
    s_paiSquadSeen = nullptr;
    EXPECT_EQ(OnSquadListTriangle(nullptr), FE_HANDLED);
}

TEST_F(HelperScreenTest, BattingCardListsTheYetToBatAfterTheSecondBatsmanAtTheCrease)
{
    CRICKETMATCH* m = MatchGetRecord();
    CRICKETPLAYER* pas = m->m_asBatting[1];
    for (int k = 0; k < kLineupSize; ++k) {
        snprintf(pas[k].m_szName, sizeof(pas[k].m_szName), "Bat%d", k + 1);
        // The first five are out of the way and the other six still to bat; places 2 and 4 are
        // then put at the crease. Runs are 10 plus the place, so each row can be told apart.
        PlayerFieldSet(&pas[k], matchfield::kStatus, k < 5 ? OUT_RETIREDHURT : BATTER_WAITING);
        PlayerFieldSet(&pas[k], matchfield::kRuns, (uint32_t)(10 + k));
    }
    PlayerFieldSet(&pas[2], matchfield::kStatus, BATTER_STRIKER);
    PlayerFieldSet(&pas[4], matchfield::kStatus, BATTER_NONSTRIKER);
    FeListControl* psList = NewList();
    ScoreCardFillBattingList(psList, m, 1);
    // The positions are not in rising order: column 3 starts at 173, left of column 1 at 200.
    const int32_t aiColumns[7] = {0, 200, 238, 173, 365, 561, 622};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(psList->aiColumnX[i], aiColumns[i]) << i;
    ASSERT_EQ(psList->uLineCount, 11u);
    // Row -1 is the heading line, which uLineCount doesn't count.
    EXPECT_EQ(Row(psList, -1)[5], "runs");
    EXPECT_EQ(Row(psList, 0)[0], "bat1");
    EXPECT_EQ(Row(psList, 0)[3], "retired hurt");
    EXPECT_EQ(Row(psList, 2)[4], "not out");
    EXPECT_EQ(Row(psList, 4)[5], "14");
    for (int iLine = 5; iLine < 11; ++iLine) {
        const std::vector<std::string> as = Row(psList, iLine);
        EXPECT_EQ(as[0], "bat" + std::to_string(iLine + 1));
        EXPECT_EQ(as[5], "  ") << "no runs for a player yet to bat";
    }

    // The second batsman at the crease in the last place ends the list after it.
    for (int k = 0; k < kLineupSize; ++k)
        PlayerFieldSet(&pas[k], matchfield::kStatus, OUT_BOWLED);
    PlayerFieldSet(&pas[0], matchfield::kStatus, BATTER_STRIKER);
    PlayerFieldSet(&pas[10], matchfield::kStatus, BATTER_NONSTRIKER);
    // Filled into the same list again: 11 lines, not 22, shows that the old rows are replaced.
    ScoreCardFillBattingList(psList, m, 1);
    EXPECT_EQ(psList->uLineCount, 11u);
    EXPECT_EQ(Row(psList, 10)[4], "not out");

    // Innings run from 0 to 3. For 4 the list keeps the 11 rows of the last fill, and the null
    // list after it must simply be ignored.
    ScoreCardFillBattingList(psList, m, 4);
    EXPECT_EQ(psList->uLineCount, 11u) << "an innings outside 0..3 changes nothing";
    ScoreCardFillBattingList(nullptr, m, 1);
}

TEST_F(HelperScreenTest, BattingDetailAndBowlingLists)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_asTeam[0].m_iTeamId = 0, m->m_asTeam[1].m_iTeamId = 27;
    // The fielding side is worked out from who batted first, so the bowling order for innings 0 is
    // read from side 0.
    m->m_iFirstBattingTeam = 27;  // the away side bats first: the home side fields in innings 0
    CRICKETPLAYER* pasBat = m->m_asBatting[0];
    strcpy(pasBat[0].m_szName, "Opener");
    PlayerFieldSet(&pasBat[0], matchfield::kBallsFaced, 30);
    PlayerFieldSet(&pasBat[0], matchfield::kFours, 4);
    PlayerFieldSet(&pasBat[0], matchfield::kSixes, 1);
    PlayerFieldSet(&pasBat[0], matchfield::kRuns, 28);
    // He has a name but no balls faced, so he gets no row. The count of one also needs every other
    // player of this card to have faced none.
    strcpy(pasBat[1].m_szName, "Waiting");
    FeListControl* psList = NewList();
    ScoreCardFillBattingDetailList(psList, m, 0);
    ASSERT_EQ(psList->uLineCount, 1u) << "only players who faced a ball";
    EXPECT_EQ(Row(psList, 0), (std::vector<std::string>{" ", "opener", "30", "4", "1", "28", " "}));

    CRICKETPLAYER* pasBowl = m->m_asBowling[0];
    // The ids tie the order of bowlers to the card: the list looks up each id used here to find
    // that bowler's figures.
    pasBowl[0].m_usId = 11, pasBowl[1].m_usId = 12, pasBowl[2].m_usId = 13;
    strcpy(pasBowl[0].m_szName, "Quick");
    strcpy(pasBowl[1].m_szName, "Spinner");
    strcpy(pasBowl[2].m_szName, "Unused");
    PlayerFieldSet(&pasBowl[0], matchfield::kOvers, 12);
    // Balls are counted over the whole innings, not the current over: 75 less the 72 of 12 overs
    // leaves 3, shown as 12.3. The spinner's 4 balls and no overs give 0.4.
    PlayerFieldSet(&pasBowl[0], matchfield::kBallsBowled, 75);
    PlayerFieldSet(&pasBowl[0], matchfield::kMaidens, 2);
    PlayerFieldSet(&pasBowl[0], matchfield::kRunsConceded, 51);
    PlayerFieldSet(&pasBowl[0], matchfield::kWickets, 3);
    PlayerFieldSet(&pasBowl[1], matchfield::kBallsBowled, 4);
    // Rows follow the order in which bowlers came on, not the card, so 12 comes before 11. Entries
    // 13 and 99 are skipped without leaving a gap, which makes two rows.
    m->m_asTeam[0].m_asBowlersUsed[0][0] = 12;
    m->m_asTeam[0].m_asBowlersUsed[1][0] = 11;
    m->m_asTeam[0].m_asBowlersUsed[2][0] = 13;   // no ball bowled
    m->m_asTeam[0].m_asBowlersUsed[3][0] = 99;   // not in the card
    m->m_asTeam[1].m_asBowlersUsed[0][0] = 13;   // the other side's order
    ScoreCardFillBowlingList(psList, m, 0);
    EXPECT_EQ(Row(psList, -1)[2], "overs");
    ASSERT_EQ(psList->uLineCount, 2u);
    EXPECT_EQ(Row(psList, 0)[1], "spinner");
    EXPECT_EQ(Row(psList, 0)[2], "0.4");
    EXPECT_EQ(Row(psList, 1), (std::vector<std::string>{" ", "quick", "12.3", "2", "51", "3", " "}));
}

TEST(FrontEndHelpers, StadiumChoicesLeaveOutLockedGrounds)
{
    // The flags are global, and the first list expects all eight grounds to be open.
    UnlockResetAll();
    std::string sExpected;
    // Both bounds are left out: 0 and 9 give grounds 1 to 8, and 4 and 5 have nothing between
    // them. Each name is followed by a bar, the last one too.
    for (int i = 1; i <= 8; ++i)
        sExpected += Lower(StadiumGetInfo(i)[STADIUM_DISPLAY_NAME]) + "|";
    char sz[kStadiumChoicesBytes];
    EXPECT_EQ(std::string(FeBuildStadiumChoices(0, 9, sz)), sExpected);
    UnlockSet(UnlockGetStadiumFlag(3), 0);
    sExpected.clear();
    for (int i = 1; i <= 8; ++i)
        if (i != 3)
            sExpected += Lower(StadiumGetInfo(i)[STADIUM_DISPLAY_NAME]) + "|";
    EXPECT_EQ(std::string(FeBuildStadiumChoices(0, 9, sz)), sExpected);
    EXPECT_STREQ(FeBuildStadiumChoices(4, 5, sz), "") << "an empty range";
    EXPECT_STREQ(FeBuildStadiumChoices(200, 400, sz), "") << "ids past the table";
    // Opens ground 3 again, so that the lock doesn't reach tests that run later.
    UnlockResetAll();
}

TEST(FrontEndHelpers, TeamIdsFromCaptions)
{
    struct {
        const char* psz;
        int iTeam;
    } const aCases[] = {
        {"Minister's XI", 53}, {"AUSTRALIA", 0}, {"duke's xi", 51}, {"n. s. wales", 22},
        {"All Time England", 60}, {"at squad", 63}, {"robots", 64}, {"nobody's xi", 70}, {"", 70},
    };
    // Case doesn't matter, and 70 is the answer for no team: an unknown name, an empty one and,
    // below, a null pointer.
    for (const auto& c : aCases)
        EXPECT_EQ(FeGetTeamIdByName(c.psz), c.iTeam) << c.psz;
    EXPECT_EQ(FeGetTeamIdByName(TeamGetById(22)->m_pszShortName), 22) << "the short-name search";
    EXPECT_EQ(FeGetTeamIdByName(TeamGetById(23)->m_pszShortName), 23);
    EXPECT_EQ(FeGetTeamIdByName(TeamGetById(54)->m_pszName), 54) << "the full-name search after the captions";
    // Names are not unique: team 55 shares its full name with team 0, and the search stops at the
    // first match. An id turned into a name and back may therefore change.
    EXPECT_EQ(FeGetTeamIdByName(TeamGetById(55)->m_pszName), 0) << "the old australian side: the first of the name";
    EXPECT_EQ(FeGetTeamIdByName(nullptr), 70);
}

TEST(FrontEndHelpers, RoleCaptions)
{
    // The second argument chooses the short form. Different roles may share a caption, as 7 and 2
    // do, so the caption can't be turned back into a role.
    EXPECT_STREQ(FeGetFieldingPositionName(7, 1), "sl");
    EXPECT_STREQ(FeGetFieldingPositionName(2, 1), "sl");
    EXPECT_STREQ(FeGetFieldingPositionName(1, 0), "wicket keeper");
    EXPECT_STREQ(FeGetFieldingPositionName(0, 0), "general");
    EXPECT_STREQ(FeGetFieldingPositionName(8, 1), "g");
    EXPECT_STREQ(FeGetBattingPositionName(1, 0), "middle order batsman");
    EXPECT_STREQ(FeGetBattingPositionName(-1, 1), "te");
    EXPECT_STREQ(FeGetBowlingStyleName(3), "slow left chinaman");
    EXPECT_STREQ(FeGetBowlingStyleName(9), "right arm fast");
    // Style 9 still has a name; 10 falls outside the table and must give the fallback text instead
    // of reading past it.
    EXPECT_STREQ(FeGetBowlingStyleName(10), "n/a");
    EXPECT_STREQ(FeGetMentalityName(2), "defensive");
    EXPECT_STREQ(FeGetMentalityName(-1), "n/a");
    EXPECT_EQ(FeGetPlayerNationGlyph(TeamGetNationBit(27)), (char)TeamGetById(27)->m_uFlagGlyph);
    EXPECT_EQ(FeGetPlayerNationGlyph(0), (char)TeamGetById(0)->m_uFlagGlyph) << "no nation reads as team 0";
}

// The short names as the choices list them: sorted as they are written, then lower-cased.
std::string ChoicesOf(std::vector<int> aiTeams)
{
    std::vector<std::string> as;
    for (int i : aiTeams)
        as.emplace_back(TeamGetById(i)->m_pszShortName);
    // Sorting comes before lower-casing because the byte order differs: capitals sort ahead of
    // small letters, so folding first could change the sequence.
    std::sort(as.begin(), as.end());
    std::string s;
    // The bar goes between names only, unlike the stadium list, which ends with one.
    for (const std::string& r : as)
        s += (s.empty() ? "" : "|") + r;
    return Lower(s);
}

TEST(FrontEndHelpers, TeamChoicesOfACompetition)
{
    static CRICKETTOURNAMENT s_s;
    // A zeroed competition reads as an exhibition. The clearing is repeated before each type so
    // that no team of the previous one stays behind.
    memset(&s_s, 0, sizeof(s_s));
    EXPECT_STREQ(FeBuildTournamentTeamChoices(nullptr), "");
    EXPECT_STREQ(FeBuildTournamentTeamChoices(&s_s), "") << "an exhibition has no teams";
    s_s.eType = TT_TEST_SERIES;
    s_s.TestSeries.TeamA = 27, s_s.TestSeries.HumanA = 1, s_s.TestSeries.TeamB = 0;
    EXPECT_EQ(std::string(FeBuildTournamentTeamChoices(&s_s)), ChoicesOf({27, 0}));
    memset(&s_s, 0, sizeof(s_s));
    s_s.eType = TT_WORLD_SERIES;
    // 70 marks an unfilled place, so five entries give three names.
    const uint32_t auTeams[5] = {27, 0, 14, 70, 70};
    memcpy(s_s.WorldSeries.Teams, auTeams, sizeof(auTeams));
    EXPECT_EQ(std::string(FeBuildTournamentTeamChoices(&s_s)), ChoicesOf({27, 0, 14}));
    memset(&s_s, 0, sizeof(s_s));
    s_s.eType = TT_CARIBBEAN_TOUR;
    // All five places are used, and the 0 at the end is a real team, not an end mark.
    const uint32_t auTour[5] = {39, 36, 16, 3, 0};
    memcpy(s_s.CaribbeanTour.Teams, auTour, sizeof(auTour));
    EXPECT_EQ(std::string(FeBuildTournamentTeamChoices(&s_s)), ChoicesOf({39, 36, 16, 3, 0}));
}

TEST(FrontEndHelpers, FixtureRows)
{
    GENERICMATCH s = {};
    // The same team on both sides means the pairing isn't known yet. That wins over the played bit
    // and the winner, and no date is shown.
    s.TeamA = 14, s.TeamB = 14;
    s.Info = GENERICMATCH_INFO_PLAYED;
    s.Winner = 14;
    char sz[kFixtureLineBytes];
    EXPECT_STREQ(GenericMatchToListLine(&s, sz, 3), "@LN@ALto be announced| | | | | | | | ");

    s.TeamA = 27, s.TeamB = 0;  // pakistan at australia
    s.Winner = TOURNAMENT_WINNER_NOT_PLAYED;
    // The date and ground are packed into one word. Months count from 0 and days from 1, so 0 and
    // 14 read \"jan 14\".
    s.Info = (0u << GENERICMATCH_INFO_MONTH_SHIFT) | (14u << GENERICMATCH_INFO_DAY_SHIFT) |
             (1u << GENERICMATCH_INFO_VENUE_SHIFT);
    const char cAus = (char)TeamGetById(0)->m_uFlagGlyph, cPak = (char)TeamGetById(27)->m_uFlagGlyph;
    const std::string sVenue = Lower(StadiumGetInfo(1)[STADIUM_NAME]);
    EXPECT_EQ(std::string(GenericMatchToListLine(&s, sz, 0)),
              std::string("@aljan 14| |@ar@f2@-h") + cAus + "|@alaus|v|@ar@f2@-h" + cPak + "|@alpak|@alat " + sVenue +
                  "| ");
    // The last argument fills the second column: 2 is printed as it is, while 0 leaves a space.
    // The 23 characters are 21 of date, number and layout codes, then the flag and a bar.
    EXPECT_EQ(std::string(GenericMatchToListLine(&s, sz, 2)).substr(0, 23), "@aljan 14|2|@ar@f2@-h" + std::string(1, cAus) + "|");

    s.Info |= GENERICMATCH_INFO_PLAYED;
    s.Winner = 27;
    // Skips the 21 characters already checked. Once played, the winner moves to the front, so the
    // visitor now comes before the host.
    EXPECT_EQ(std::string(GenericMatchToListLine(&s, sz, 0)).substr(21), std::string(1, cPak) + "|@alpak|def.|@ar@f2@-h" +
                                                                              cAus + "|@alaus|@alat " + sVenue + "| ");
    s.Winner = 0;
    // With team 0 as winner the host is first again; the drawn and tied rows below keep the host
    // first as well.
    EXPECT_NE(std::string(GenericMatchToListLine(&s, sz, 0)).find("|@alaus|def.|"), std::string::npos);
    s.Winner = TOURNAMENT_WINNER_DRAWN;
    EXPECT_NE(std::string(GenericMatchToListLine(&s, sz, 0)).find("|@alaus|drew|"), std::string::npos);
    s.Winner = TOURNAMENT_WINNER_TIED;
    EXPECT_NE(std::string(GenericMatchToListLine(&s, sz, 0)).find("|@alaus|tied|"), std::string::npos);

    // A month, a venue and teams outside their tables.
    s.Info = GENERICMATCH_INFO_PLAYED | (31u << GENERICMATCH_INFO_MONTH_SHIFT) | (127u << GENERICMATCH_INFO_VENUE_SHIFT);
    // Ids below and above the team table. The row must still fit its buffer, with the month left
    // blank and the day 0 because no day bits are set.
    s.TeamA = -3, s.TeamB = 100;
    const std::string sOdd = GenericMatchToListLine(&s, sz, 0);
    EXPECT_EQ(sOdd.find('\0'), std::string::npos);
    EXPECT_LT(sOdd.size(), (size_t)kFixtureLineBytes);
    EXPECT_EQ(std::string(sOdd).substr(0, 8), "@al 0| |");
}

TEST(FrontEndHelpers, RandomBattingFirstTakesOneDraw)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_asTeam[0].m_iTeamId = 0, m->m_asTeam[1].m_iTeamId = 27;
    for (int i = 0; i < 8; ++i) {
        // Saves the generator, looks at the next draw and puts the state back, so the helper gets
        // that same number.
        const RpRandomMTState sBefore = g_sRpRandomMT;
        const uint32_t uDraw = RpRandomMT();
        g_sRpRandomMT = sBefore;
        MatchRandomBattingFirst(m);
        // The low bit decides: odd sends in side 0, even sends in team 27.
        EXPECT_EQ(m->m_iFirstBattingTeam, (uDraw & 1) ? 0u : 27u);
    }
    MatchRandomBattingFirst(nullptr);
}

TEST(FrontEndHelpers, ResumedMatchRestoresTheSetUpAndTheCurrentInnings)
{
    CRICKETMATCH* m = MatchGetRecord();
    // The record is shared with the other tests; clearing it leaves just the values set below to
    // be restored.
    memset(m, 0, sizeof(*m));
    m->m_asTeam[0].m_iTeamId = 0, m->m_asTeam[1].m_iTeamId = 27;
    m->m_iFirstBattingTeam = 27;
    m->m_iSavedDirection = -1;
    m->m_usStadium = 12, m->m_ucPitchKind = 4, m->m_iSky = 3, m->m_iTemperature = 1;
    m->m_iCompetitionType = TT_TEST_SERIES, m->m_iCompetitionStage = TST_FIRSTROUND;
    m->m_ucDays = 5, m->m_sOversLimit = -1;
    // Stored as -1 for manual, but the set-up holds it as 1; 0 stays 0.
    m->m_aiManualFielding[0] = -1, m->m_aiManualFielding[1] = 0;
    m->m_cInnings = 1;
    // Set opposite to the saved direction, so the change to -1 shows that it was restored.
    theGame()->iZDir = 1;
    EXPECT_EQ(MatchSetupSyncFromMatch(), m);
    EXPECT_EQ(m->m_iResumed, 1u);
    EXPECT_EQ(theGame()->iZDir, -1);
    EXPECT_EQ(MatchSetupGetStadium(), 12);
    EXPECT_EQ(MatchSetupGetPitch(), 4);
    EXPECT_EQ(MatchSetupGetSky(), 3);
    EXPECT_EQ(MatchSetupGetTemperature(), 1);
    EXPECT_EQ(MatchSetupGetTournamentType(), TT_TEST_SERIES);
    EXPECT_EQ(MatchSetupGetDays(), 5);
    EXPECT_EQ(MatchSetupGetOvers(), -1);
    EXPECT_EQ(MatchSetupGet()->m_iSide0ManualFielding, 1);
    EXPECT_EQ(MatchSetupGet()->m_iSide1ManualFielding, 0);
    // The current cards aren't kept as a choice of their own here: they have to be pointed at the
    // innings in m_cInnings, which is 1.
    EXPECT_EQ(MatchGetBattingCard(m), m->m_asBatting[1]);
    EXPECT_EQ(MatchGetBowlingCard(m), m->m_asBowling[1]);
    EXPECT_EQ(m->m_iBattingTeam, 0u) << "innings 1: the side that batted second";
    EXPECT_EQ(m->m_iBowlingTeam, 27u);
}

TEST(FrontEndHelpers, StoredRecordsAndAverages)
{
    // The sizes fix the layout that the offsets below count on; a field added to one of these
    // types would shift everything stored after it.
    static_assert(sizeof(S_PlayerCompetitionStats) == 32);
    static_assert(sizeof(S_TeamStatistics) == 684);
    static_assert(sizeof(S_TeamMatchRecord) == 26);
    CRICKETTEAMLIST s = {};
    const uint8_t* pBase = reinterpret_cast<const uint8_t*>(&s);
    // The blocks start at 224 and are 684 bytes apart: 224, 908, 1592 and 2276. The test-match
    // block is the last, so its partnerships begin 14 records of 26 bytes after 2276.
    const int aiOffsets[4] = {224, 908, 1592, 2276};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(TeamListGetStatistics(&s, i)) - pBase, aiOffsets[i]);
    EXPECT_EQ(TeamListGetStatistics(&s, 4), nullptr);
    EXPECT_EQ(TeamListGetStatistics(nullptr, 0), nullptr);
    S_TeamStatistics* ps = TeamListGetStatistics(&s, kTeamStatsTest);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&ps->m_asPartnership[0]) - pBase, 2276 + 14 * 26);
    CRICKETPLAYER sPlayer = {};
    const uint8_t* pPlayer = reinterpret_cast<const uint8_t*>(&sPlayer);
    // Four 32-byte blocks in a row from 220, in the order test, first class, one day and one-day
    // international.
    const int aiPlayer[4] = {220, 252, 284, 316};
    const int aiIndex[4] = {kCompStatsTest, kCompStatsFirstClass, kCompStatsOneDay, kCompStatsOdi};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&sPlayer.m_asFormat[aiIndex[i]]) - pPlayer, aiPlayer[i]);
    EXPECT_FLOAT_EQ(StatCalcAverage(250, 8), 31.25f);
    // No dismissals gives an average of 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(StatCalcAverage(250, 0), 0.0f);
}

}  // namespace
