// The small services every part of the game asks of the match record through the
// competition engine: the batting side of an innings, the wickets down, the auto-play switch,
// and the names of months and competitions.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/tournament/tournament.h"
#include "tests/support/log_capture.h"

namespace {

// Checks the small functions that read or switch fields of a match record, and the name tables of
// the tournament code. The fixture zeroes the record that MatchGetRecord returns and puts England
// at home, Australia away and Australia in first. Each record test then writes the few fields its
// call depends on, and compares the answer or the fields left behind. The name tests need no
// record, so they use plain TEST. Where a logged message is part of the check, a LogCapture is
// opened before the call that causes it.
class MatchAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture gets a pointer and frees nothing, so values written by an earlier test could
        // still be in the record if it were not zeroed here.
        m = MatchGetRecord();
        memset(m, 0, sizeof(*m));
        m->m_asTeam[0].m_iTeamId = TEAM_ENGLAND;    // home
        m->m_asTeam[1].m_iTeamId = TEAM_AUSTRALIA;  // away
        m->m_iFirstBattingTeam = TEAM_AUSTRALIA;
    }
    CRICKETMATCH* m = nullptr;
};

}  // namespace

TEST_F(MatchAccessTest, BattingSideFollowsTheOrderAndTheFollowOn)
{
    struct Case {
        int iFollowOn, iInnings;
        uint32_t uBatting, uBowling;
    };
    // Innings count from 0. Without a follow-on the even innings go to the side that batted first,
    // the odd ones to the other; with it, innings 2 and 3 change places. An innings outside 0 to 3
    // has the home side batting.
    const Case kCases[] = {
        {0, 0, TEAM_AUSTRALIA, TEAM_ENGLAND},
        {0, 1, TEAM_ENGLAND, TEAM_AUSTRALIA},
        {0, 2, TEAM_AUSTRALIA, TEAM_ENGLAND},
        {0, 3, TEAM_ENGLAND, TEAM_AUSTRALIA},
        {1, 2, TEAM_ENGLAND, TEAM_AUSTRALIA},    // the side that batted second follows on
        {1, 3, TEAM_AUSTRALIA, TEAM_ENGLAND},    // and the side that batted first bats last
        {1, 4, TEAM_ENGLAND, TEAM_AUSTRALIA},    // no such innings: the home team
        {0, -1, TEAM_ENGLAND, TEAM_AUSTRALIA},
    };
    // The three team fields keep their SetUp values through the loop, so only the follow-on flag
    // and the innings number can change an answer.
    for (const Case& c : kCases) {
        m->m_ucFollowOn = static_cast<uint8_t>(c.iFollowOn);
        EXPECT_EQ(MatchGetBattingTeam(m, c.iInnings), c.uBatting) << c.iFollowOn << "/" << c.iInnings;
        EXPECT_EQ(MatchGetBowlingTeam(m, c.iInnings), c.uBowling) << c.iFollowOn << "/" << c.iInnings;
    }
}

TEST_F(MatchAccessTest, WicketsDownIsHeldToAPartnershipIndex)
{
    struct Case {
        int iInnings, iStored, iDown;
    };
    // The answer stays within 0 to 9, since ten wickets down leaves no partnership to index: a
    // stored 10 or 12 gives 9, and a negative value gives 0.
    const Case kCases[] = {
        {0, 0, 0}, {1, 4, 4}, {2, 9, 9}, {3, 10, 9}, {3, 12, 9},
        {0, -4, 0},   // the first innings ended by time with 3 down
        {0, -1, 0},
    };
    for (const Case& c : kCases) {
        // The function takes no innings argument and reads the current one, so m_cInnings has to
        // name the same slot that is filled on the next line.
        m->m_cInnings = static_cast<int8_t>(c.iInnings);
        m->m_asWickets[c.iInnings] = static_cast<int16_t>(c.iStored);
        EXPECT_EQ(MatchGetWicketsDown(m), c.iDown) << "innings " << c.iInnings << " stored " << c.iStored;
    }
    // Other callers still read the ended-by-time form as the wickets it encodes.
    m->m_asWickets[0] = -4;
    // An innings ended by time is stored as minus the wickets, less one: -4 is -(3) - 1, so 3 were
    // down. The extra one lets an innings closed with none down be stored as -1, distinct from 0.
    EXPECT_EQ(MatchGetInningsWickets(m, 0), 3);
}

TEST_F(MatchAccessTest, AutoPlaySavesThePlayModeAndGivesItBack)
{
    m->m_iPlayMode = 1;
    // Starting auto-play copies the play mode (1) to the saved field before writing 2, the
    // simulated mode, and keeps the over count as its stop value.
    AutoPlaySet(m, AUTOPLAY_OVER, 3);
    EXPECT_EQ(m->m_eAutoPlay, static_cast<uint32_t>(AUTOPLAY_OVER));
    EXPECT_EQ(m->m_iPlayMode, 2u);
    EXPECT_EQ(m->m_iSavedPlayMode, 1u);
    EXPECT_EQ(m->m_iAutoPlayOvers, 3u);
    // The 9 is ignored when switching off: the saved mode comes back and the over count goes to 0.
    AutoPlaySet(m, AUTOPLAY_OFF, 9);
    EXPECT_EQ(m->m_eAutoPlay, static_cast<uint32_t>(AUTOPLAY_OFF));
    EXPECT_EQ(m->m_iPlayMode, 1u);
    EXPECT_EQ(m->m_iAutoPlayOvers, 0u);

    for (int iKind : {AUTOPLAY_WICKET, AUTOPLAY_INNINGS}) {
        m->m_iPlayMode = 0;
        // The 5 must not be stored for these kinds, which end on a wicket or an innings and not
        // after a number of overs.
        AutoPlaySet(m, iKind, 5);
        EXPECT_EQ(m->m_iPlayMode, 2u) << iKind;
        EXPECT_EQ(m->m_iSavedPlayMode, 0u) << iKind;
        EXPECT_EQ(m->m_iAutoPlayOvers, 0u) << iKind << ": only an over count has a stop value";
        AutoPlaySet(m, AUTOPLAY_OFF, 0);
        EXPECT_EQ(m->m_iPlayMode, 0u) << iKind;
    }
}

// Starting auto-play again before it ends saves the simulated mode as the one to return to.
TEST_F(MatchAccessTest, AutoPlayStartedTwiceReturnsToSimulation)
{
    m->m_iPlayMode = 0;
    AutoPlaySet(m, AUTOPLAY_WICKET, 0);
    // The first call saved 0 and set mode 2. This one saves that 2 over the 0, so switching off
    // can only give 2 back.
    AutoPlaySet(m, AUTOPLAY_WICKET, 0);
    AutoPlaySet(m, AUTOPLAY_OFF, 0);
    EXPECT_EQ(m->m_iPlayMode, 2u);
}

TEST_F(MatchAccessTest, AnUnknownAutoPlayKindIsStoredAndLogged)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    // The three starting values differ from what a normal start would leave: it would save 1, set
    // mode 2 and change the over count, so any such write shows up below.
    m->m_iPlayMode = 1;
    m->m_iSavedPlayMode = 0;
    m->m_iAutoPlayOvers = 4;
    AutoPlaySet(m, 7, 2);
    EXPECT_EQ(m->m_eAutoPlay, 7u);
    EXPECT_EQ(m->m_iPlayMode, 1u);
    EXPECT_EQ(m->m_iSavedPlayMode, 0u);
    EXPECT_EQ(m->m_iAutoPlayOvers, 4u);
    EXPECT_TRUE(sLog.Saw("(AutoPlaySet) : Called with invalid E_GameAutoPlay type : 7"));
    AutoPlaySet(nullptr, AUTOPLAY_OVER, 1);
    EXPECT_TRUE(sLog.Saw("(AutoPlaySet)"));
}

TEST(TournamentNames, MonthsInFourForms)
{
    // Months count from 0, and each row is an array of four strings indexed by the MONTHNAME_
    // constants.
    const char* const* apszJan = TournamentGetMonthNames(0);
    ASSERT_NE(apszJan, nullptr);
    EXPECT_STREQ(apszJan[MONTHNAME_LONG], "January");
    EXPECT_STREQ(apszJan[MONTHNAME_SHORT], "Jan");
    EXPECT_STREQ(apszJan[MONTHNAME_LONG_CAPS], "JANUARY");
    EXPECT_STREQ(apszJan[MONTHNAME_SHORT_CAPS], "JAN");
    const char* const* apszMay = TournamentGetMonthNames(4);
    ASSERT_NE(apszMay, nullptr);
    EXPECT_STREQ(apszMay[MONTHNAME_SHORT], "May");
    // Every row: the short form starts the long one, the capitals are the same letters.
    for (int iMonth = 0; iMonth < 12; ++iMonth) {
        // The pointer is asserted before use because an index with no month answers NULL.
        const char* const* apsz = TournamentGetMonthNames(iMonth);
        ASSERT_NE(apsz, nullptr) << iMonth;
        EXPECT_EQ(std::string(apsz[MONTHNAME_LONG]).substr(0, 3), apsz[MONTHNAME_SHORT]) << iMonth;
        // The capitals are worked out from the long name, so a misspelling in one of the four
        // forms shows as a mismatch. The cast to unsigned char is needed because toupper is
        // undefined for negative char values.
        std::string sUpper(apsz[MONTHNAME_LONG]);
        for (char& ch : sUpper)
            ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(sUpper, apsz[MONTHNAME_LONG_CAPS]) << iMonth;
        EXPECT_EQ(sUpper.substr(0, 3), apsz[MONTHNAME_SHORT_CAPS]) << iMonth;
    }
    EXPECT_STREQ(TournamentGetMonthNames(11)[MONTHNAME_LONG], "December");
    // A stored month has five bits: 12..31 and negative values name no month.
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    EXPECT_EQ(TournamentGetMonthNames(12), nullptr);
    EXPECT_EQ(TournamentGetMonthNames(31), nullptr);
    EXPECT_EQ(TournamentGetMonthNames(-1), nullptr);
    EXPECT_TRUE(sLog.Saw("(TournamentGetMonthNames)"));
}

TEST(TournamentNames, CompetitionsStagesAndModes)
{
    struct Case {
        uint32_t uType;
        const char* pszName;
    };
    // The test championship and practice have no name of their own and share the text given for a
    // number that is no type at all.
    const Case kCases[] = {
        {TT_EXHIBITION, "exhibition"},
        {TT_WORLD_SERIES, "world series"},
        {TT_SHARJAH, "sharjah"},
        {TT_TEST_CHAMPIONSHIP, "no tournament"},
        {TT_ENGLISH_COUNTY_SEASON, "english county season"},
        {TT_NATIONAL_LEAGUE, "national league"},
        {TT_SUB_CONTINENT_TOUR, "sub-continent tour"},
        {TT_NEW_ZEALAND_ZIMBABWE_TOUR, "new zealand and zimbabwe tour"},
        {TT_PRACTICE, "no tournament"},
        {0xffffffffu, "no tournament"},
    };
    for (const Case& c : kCases)
        EXPECT_STREQ(TournamentGetName(c.uType), c.pszName) << c.uType;
    // The sponsored competitions: a sponsor, then what they are.
    auto EndsWith = [](const std::string& s, const std::string& sEnd) {
        // The strict size test asks for something in front of the ending, so a bare " cup" fails.
        // It also runs first, which keeps the unsigned subtraction from wrapping on a short name.
        return s.size() > sEnd.size() && s.compare(s.size() - sEnd.size(), sEnd.size(), sEnd) == 0;
    };
    EXPECT_TRUE(EndsWith(TournamentGetName(TT_COUNTY_CHAMPIONSHIP), " championship"));
    EXPECT_TRUE(EndsWith(TournamentGetName(TT_COUNTY_KNOCKOUT), " trophy"));
    EXPECT_TRUE(EndsWith(TournamentGetName(TT_STATE_SHIELD), " cup"));
    EXPECT_TRUE(EndsWith(TournamentGetName(TT_STATE_ONE_DAY_CUP), " cup"));
    // Both names end in " cup", so the checks above would pass even if the two competitions shared
    // one string.
    EXPECT_STRNE(TournamentGetName(TT_STATE_SHIELD), TournamentGetName(TT_STATE_ONE_DAY_CUP));

    EXPECT_STREQ(TournamentGetStageName(TST_NONE), "TST_NONE");
    EXPECT_STREQ(TournamentGetStageName(TST_QUARTERFINALS), "TST_QUARTERFINALS");
    EXPECT_STREQ(TournamentGetStageName(TST_FINALS), "TST_FINALS");
    // Stage and mode names are the spelling of their constants, and a number without one gives "?"
    // and not NULL, so the result can go straight into a message.
    EXPECT_STREQ(TournamentGetStageName(7), "?");
    EXPECT_STREQ(TournamentGetModeName(TM_NEW_SEASON), "TM_NEW_SEASON");
    EXPECT_STREQ(TournamentGetModeName(3), "?");
}
