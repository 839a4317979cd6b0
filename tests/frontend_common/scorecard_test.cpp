// The scorecard and result texts of the match record: result sentences, the extras,
// fall-of-wicket and innings-total lines, one side's score, the dismissal columns and the
// innings chooser's captions, with the encodings a saved match may carry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "tests/support/log_capture.h"

namespace {

// Zero is a real team id here, so a zeroed winner or team field reads as this side and not as "no
// team".
constexpr int kAus = 0;   // "AUS"
constexpr int kPak = 27;  // "PAK"

// Fixture for builders that read the shared match record and tournament besides their arguments.
// Both are cleared before each test, because a leftover tournament type or finished flag would
// select a different sentence.
class ScoreTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        memset(&FeGetRoot()->msTournament, 0, sizeof(CRICKETTOURNAMENT));
        // Clearing the record leaves 0 in the winner field, which is the id of kAus, so the "no
        // team" value has to be written explicitly.
        MatchGetRecord()->m_iWinner = kTeamNone;
        MatchGetRecord()->m_ucFinished = 1;
        m_sLog.Take();
    }
    LogCapture m_sLog;
};

// One match state and its expected sentence. In the two-innings rows, -1 fills the unused third
// and fourth run slots. A negative wicket count is a complement marking an innings ended by time:
// -8 stands for -1 - (-8) = 7 wickets. uCoin goes into the record's winner field, where 70 lies
// outside the table's ids 0 to 68 and so names no coin winner.
struct RESULTCASE {
    const char* pszName;
    int16_t asRuns[4];
    int16_t asWickets[4];
    int bFollowOn;
    int16_t asEarly[2];
    int bFinished;
    uint32_t uCoin;
    uint32_t eType;
    uint32_t eStage;
    const char* pszExpected;
};

// Margins can be worked from the rows. Passing 200 with 4 wickets down leaves 10 - 4 = 6 wickets.
// With the follow-on the third innings belongs to the second side, so 400 - (150 + 130) = 120. The
// fourth-innings chase compares 300 + 200 = 500 with 250 + 251 = 501. Level scores go on to the
// early scores or the coin, unless the tournament type or stage asks for a tie or for fewer
// wickets lost.
const RESULTCASE kResults[] = {
    {"six wickets", {200, 201, -1, -1}, {10, 4, 0, 0}, 0, {0, 0}, 1, 70, 0, 0, "PAK won by 6 wickets"},
    {"one wicket", {200, 201, -1, -1}, {10, 9, 0, 0}, 0, {0, 0}, 1, 70, 0, 0, "PAK won by 1 wicket"},
    {"by runs", {250, 200, -1, -1}, {7, 10, 0, 0}, 0, {0, 0}, 1, 70, 0, 0, "AUS won by 50 runs"},
    {"by one run", {201, 200, -1, -1}, {7, 10, 0, 0}, 0, {0, 0}, 1, 70, 0, 0, "AUS won by 1 run"},
    {"innings and 120", {400, 150, 130, 0}, {10, 10, 10, 0}, 1, {0, 0}, 1, 70, 5, 0,
     "AUS won by an innings and 120 runs"},
    {"innings and 1", {400, 150, 249, 0}, {10, 10, 10, 0}, 1, {0, 0}, 1, 70, 5, 0, "AUS won by an innings and 1 run"},
    {"fourth innings chase", {300, 250, 200, 251}, {10, 10, 10, 3}, 0, {0, 0}, 1, 70, 5, 0, "PAK won by 7 wickets"},
    {"early run rate", {250, 250, -1, -1}, {7, 7, 0, 0}, 0, {40, 38}, 1, 70, 0, 0, "AUS won by a higher early run rate"},
    {"second side's early score", {250, 250, -1, -1}, {7, 7, 0, 0}, 0, {38, 40}, 1, 70, 0, 0,
     "PAK won by a higher early run rate"},
    {"coin", {250, 250, -1, -1}, {7, 7, 0, 0}, 0, {40, 40}, 1, kPak, 0, 0, "PAK won by flip of a coin"},
    {"no coin recorded", {250, 250, -1, -1}, {7, 7, 0, 0}, 0, {40, 40}, 1, 70, 0, 0,
     "AUS won by a higher early run rate"},
    {"national league", {250, 250, -1, -1}, {7, 5, 0, 0}, 0, {40, 38}, 1, 70, 10, 2, "Match Tied"},
    {"world championship semi-final", {250, 250, -1, -1}, {7, 5, 0, 0}, 0, {0, 0}, 1, 70, 3, 5,
     "PAK won by losing fewer wickets"},
    {"world championship group", {250, 250, -1, -1}, {7, 5, 0, 0}, 0, {0, 0}, 1, 70, 3, 2, "Match Tied"},
    {"four innings level", {300, 250, 200, 250}, {10, 10, 10, 10}, 0, {0, 0}, 1, 70, 0, 0, "Match Tied"},
    {"in progress level", {100, 100, -1, -1}, {3, 2, 0, 0}, 0, {0, 0}, 0, 70, 0, 0, "PAK lead by 0 runs"},
    {"in progress ahead", {120, 100, -1, -1}, {3, 2, 0, 0}, 0, {0, 0}, 0, 70, 0, 0, "AUS lead by 20 runs"},
    {"in progress one run", {100, 101, -1, -1}, {3, 2, 0, 0}, 0, {0, 0}, 0, 70, 0, 0, "PAK lead by 1 run"},
    {"ended by time", {300, 120, 0, 0}, {-8, 4, 0, 0}, 0, {0, 0}, 1, 70, 5, 0, "Match Drawn"},
    {"abandoned", {-1, 0, -1, -1}, {0, 0, 0, 0}, 0, {0, 0}, 1, 70, 0, 0, "Match Abandoned"},
    {"nothing played", {0, 0, -1, -1}, {0, 0, 0, 0}, 0, {0, 0}, 1, 70, 0, 0, "Match Abandoned"},
};

TEST_F(ScoreTextTest, ResultSentencesFollowTheirOrderOfChecks)
{
    for (const RESULTCASE& c : kResults) {
        CRICKETMATCH* m = MatchGetRecord();
        m->m_ucFinished = (uint8_t)c.bFinished;
        m->m_iWinner = c.uCoin;
        FeGetRoot()->msTournament.eType = c.eType;
        FeGetRoot()->msTournament.SubType = c.eStage;
        char szOut[kScoreCardResultBytes];
        // The buffer starts full of 'x', so a sentence written without its terminator fails the
        // comparison instead of passing on a lucky zero byte.
        memset(szOut, 'x', sizeof(szOut));
        ScoreCardBuildResultText(c.asRuns, szOut, kAus, kPak, c.asWickets, c.bFollowOn, c.asEarly);
        EXPECT_STREQ(szOut, c.pszExpected) << c.pszName;
    }
}

TEST_F(ScoreTextTest, ResultSentenceOfTeamsOutsideTheTableStaysInItsBuffer)
{
    const int16_t asRuns[4] = {250, 200, -1, -1}, asWickets[4] = {7, 10, 0, 0}, asEarly[2] = {0, 0};
    // The eight extra bytes are a guard zone. The builder is given no size, so the first byte
    // after kScoreCardResultBytes must still be 'x' afterwards.
    char szOut[kScoreCardResultBytes + 8];
    memset(szOut, 'x', sizeof(szOut));
    ScoreCardBuildResultText(asRuns, szOut, 300, -4, asWickets, 0, asEarly);
    EXPECT_STREQ(szOut, " won by 50 runs") << "a team id outside 0..68 reads as the null team";
    EXPECT_EQ(szOut[kScoreCardResultBytes], 'x');
}

TEST_F(ScoreTextTest, ExtrasFallOfWicketsAndInningsTotals)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_asWides[1] = 3, m->m_asNoBalls[1] = 1, m->m_asByes[1] = 0, m->m_asLegByes[1] = 2;
    char sz[kScoreCardTextBytes];
    ScoreCardBuildExtrasText(sz, 1);
    EXPECT_STREQ(sz, " (w 3, nb 1, b 0, lb 2)");
    // Innings run from 0 to 3; index 4 must give an empty text and not values read from beyond the
    // arrays.
    ScoreCardBuildExtrasText(sz, 4);
    EXPECT_STREQ(sz, "");

    ScoreCardBuildFallOfWicketsText(sz, 0);
    EXPECT_STREQ(sz, " ") << "no wicket";
    m->m_asWickets[0] = 3;
    m->m_asFallOfWicket[0][0] = 12, m->m_asFallOfWicket[0][1] = 40, m->m_asFallOfWicket[0][2] = 41;
    // The fourth score lies beyond the count of three wickets, so 99 must not appear in the text.
    m->m_asFallOfWicket[0][3] = 99;
    ScoreCardBuildFallOfWicketsText(sz, 0);
    EXPECT_STREQ(sz, "12,40,41");
    m->m_asWickets[0] = -4;  // three wickets, the match ended by time
    ScoreCardBuildFallOfWicketsText(sz, 0);
    EXPECT_STREQ(sz, "12,40,41");
    // A damaged count reads no further than the ten scores (the next innings' row is not read).
    for (int k = 0; k < 10; ++k)
        m->m_asFallOfWicket[2][k] = (int16_t)(k + 1);
    // This is the first score of the next row. With a count of 25 it would follow the 10 if the
    // builder trusted the count and ran on.
    m->m_asFallOfWicket[3][0] = 777;
    m->m_asWickets[2] = 25;
    ScoreCardBuildFallOfWicketsText(sz, 2);
    EXPECT_STREQ(sz, "1,2,3,4,5,6,7,8,9,10");
    ScoreCardBuildFallOfWicketsText(sz, -1);
    EXPECT_STREQ(sz, " ");

    m->m_asWickets[1] = 0, m->m_asOvers[1] = 1;
    ScoreCardBuildInningsTotalText(sz, 1);
    EXPECT_STREQ(sz, "for 0, after 1 over");
    // The singular "over" belongs to exactly one; zero takes the plural, like 85 below.
    m->m_asOvers[1] = 0;
    ScoreCardBuildInningsTotalText(sz, 1);
    EXPECT_STREQ(sz, "for 0, after 0 overs");
    m->m_asWickets[1] = 6, m->m_asOvers[1] = 85, m->m_aucDeclared[1] = 1;
    ScoreCardBuildInningsTotalText(sz, 1);
    EXPECT_STREQ(sz, "for 6, declared, after 85 overs");
    // The declared flag is still set from the previous step. Ten wickets therefore take precedence
    // over a declaration, and the wicket count gives way to "all out".
    m->m_asWickets[1] = 10, m->m_asOvers[1] = 1;
    ScoreCardBuildInningsTotalText(sz, 1);
    EXPECT_STREQ(sz, "all out, after 1 over");
}

TEST_F(ScoreTextTest, SideScoreTexts)
{
    // Fields follow the argument order: runs, wickets and declared flags, each for the first and
    // then the second innings. Ten wickets drop the wicket prefix. A second innings of 0 for 0 is
    // left out unless it was declared, and the complemented pair -246 and -7 reads as 245 runs for
    // 6.
    struct {
        int r1, r2, w1, w2, d1, d2;
        const char* psz;
    } const aCases[] = {
        {245, -1, 6, 0, 0, 0, "6-245"},
        {401, 122, 8, 3, 1, 0, "8-401 dec, 3-122"},
        {180, 200, 10, 4, 0, 0, "180, 4-200"},
        {180, 0, 10, 0, 0, 0, "180"},              // second innings not begun
        {180, 0, 10, 0, 0, 1, "180, 0-0 dec"},      // declared at once
        {180, 95, 10, 10, 0, 0, "180, 95"},
        {0, -1, 0, 0, 0, 0, ""},
        {-246, -1, -7, 0, 0, 0, "6-245"},          // complemented first innings
        {250, 12, 5, 1, 0, 0, "5-250, 1-12"},      // parted even when neither all out nor declared
    };
    for (const auto& c : aCases) {
        char sz[kScoreCardTextBytes];
        SummaryBuildSideScoreText(sz, c.r1, c.r2, c.w1, c.w2, c.d1, c.d2);
        EXPECT_STREQ(sz, c.psz) << c.r1 << " " << c.r2;
    }
}

TEST_F(ScoreTextTest, DismissalAndBowlerColumns)
{
    CRICKETPLAYER sBowler = {}, sCatcher = {};
    sBowler.m_usId = 7001;
    strcpy(sBowler.m_szName, "S.Smith");
    sCatcher.m_usId = 7002;
    strcpy(sCatcher.m_szName, "B.Jones");
    // The player being shown holds just the ids of bowler and catcher, so both must be in the
    // player database for their names to be found.
    PlayerDbStore(sBowler.m_usId, &sBowler);
    PlayerDbStore(sCatcher.m_usId, &sCatcher);

    // Id 7001 is the credited bowler in each case. Status 4 with the same id as catcher gives "c.&
    // b." and a bare bowler's name, while 7002 gives separate catcher and bowler texts.
    struct {
        int iStatus;
        int iCatcher;
        const char* pszHowOut;
        const char* pszBowler;
    } const aCases[] = {
        {0, 0, "   ", "not out"},          {1, 0, "   ", "not out"},     {2, 0, "   ", "not out"},
        {3, 0, "   ", "b. s.smith"},       {4, 7001, "c.& b.", "s.smith"}, {4, 7002, "c. b.jones", "b. s.smith"},
        {5, 7002, "runout", "  "},         {6, 0, "lbw", "b. s.smith"},   {7, 7002, "st. b.jones", "b. s.smith"},
        {8, 0, "retired hurt", "  "},      {9, 0, "  ", "  "},            {63, 0, "  ", "  "},
    };
    for (const auto& c : aCases) {
        CRICKETPLAYER s = {};
        PlayerFieldSet(&s, matchfield::kStatus, (uint32_t)c.iStatus);
        s.m_sBowlerCreditedId = 7001;
        s.m_sDismissedById = (int16_t)c.iCatcher;
        char szHowOut[kScoreCardTextBytes] = "old", szBowler[kScoreCardTextBytes] = "old";
        m_sLog.Take();
        ScoreCardBuildHowOutText(szHowOut, &s);
        ScoreCardBuildBowlerText(szBowler, &s);
        EXPECT_STREQ(szHowOut, c.pszHowOut) << c.iStatus;
        EXPECT_STREQ(szBowler, c.pszBowler) << c.iStatus;
        // The count covers both builders together: an unknown status, above 8, is reported once
        // for the pair and not once for each column.
        EXPECT_EQ(m_sLog.Count("deres somthin scwewy goin on round hewe"), c.iStatus > 8 ? 1 : 0) << c.iStatus;
    }
}

TEST_F(ScoreTextTest, InningsChooserCaptions)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_asTeam[0].m_iTeamId = kAus;
    m->m_asTeam[1].m_iTeamId = kPak;
    // Pakistan bats first although it is team 1 in the record, so the captions have to follow the
    // batting order and not the team order.
    m->m_iStartBattingTeam = kPak;
    m->m_ucInningsCount = 2;
    EXPECT_EQ(ScoreCardInningsFromCaption("pak innings"), 0);
    EXPECT_EQ(ScoreCardInningsFromCaption("AUS innings"), 1);

    m->m_ucInningsCount = 4;
    // The follow-on swaps the last two innings: "pak, 2nd innings" is innings 2 normally and 3
    // after a follow-on. Case does not matter, and a caption that names no known team or innings
    // falls back to 0.
    struct {
        const char* psz;
        int bFollowOn;
        int iInnings;
    } const aCases[] = {
        {"pak, 1st innings", 0, 0}, {"aus, 1st innings", 0, 1}, {"pak, 2nd innings", 0, 2},
        {"AUS, 2ND INNINGS", 0, 3}, {"pak, 2nd innings", 1, 3}, {"aus, 2nd innings", 1, 2},
        {"1st innings", 0, 0},      {"ind, 2nd innings", 0, 0}, {"aus, 3rd innings", 0, 0},
        {"aus,", 0, 0},             {"", 0, 0},
    };
    for (const auto& c : aCases) {
        m->m_ucFollowOn = (uint8_t)c.bFollowOn;
        EXPECT_EQ(ScoreCardInningsFromCaption(c.psz), c.iInnings) << c.psz << " follow-on " << c.bFollowOn;
    }
    EXPECT_EQ(ScoreCardInningsFromCaption(nullptr), 0);
}

TEST_F(ScoreTextTest, FindBowlerLooksInTheInningsBowlingCard)
{
    CRICKETMATCH* m = MatchGetRecord();
    m->m_asBowling[2][4].m_usId = 321;
    EXPECT_EQ(ScoreCardFindBowler(321, 2), &m->m_asBowling[2][4]);
    EXPECT_EQ(ScoreCardFindBowler(321, 1), nullptr);
    EXPECT_EQ(ScoreCardFindBowler(321, 4), nullptr);
    // The cleared card is full of entries with id 0, so a plain search for 0 would hand back the
    // first unused row.
    EXPECT_EQ(ScoreCardFindBowler(0, 2), nullptr) << "an empty entry is no bowler";
}

}  // namespace
