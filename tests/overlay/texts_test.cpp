// The overlay's text helpers in tables: shortened names, ordinals, plurals, the clock, the
// bowler types, the team textures, the rain words and the run rates.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/tournament/tournament.h"

namespace {

int g_iTextsRainChance;

class OverlayTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        memset(&FeGetRoot()->msTournament, 0, sizeof(CRICKETTOURNAMENT));
    }
    void TearDown() override { SetUp(); }
};

std::string Abbreviated(const char* pszName, int n)
{
    char sz[kPlayerNameSize + 8];
    snprintf(sz, sizeof(sz), "%s", pszName);
    IgAbbreviateName(sz, n);
    return sz;
}

}  // namespace

// The match's chance of rain, set by the tests.
int MatchGetRainChance(void)
{
    return g_iTextsRainChance;
}

TEST_F(OverlayTexts, NamesLoseTheirInitialThenLoneVowelsThenTheirEnd)
{
    const struct {
        const char* pszName;
        int n;
        const char* pszExpected;
    } kCases[] = {
        {"jonathan", 5, "jnthn"},
        {"a.smith", 4, "smth"},       // the initial and its dot go first
        {"a.smith", 5, "smith"},      // and then it is short enough
        {"w. brackedale", 10, "brackedale"},  // with the space after them
        {"a. b", 2, "b"},
        {"bcdfghjklm", 4, "bcdf"},    // nothing to drop: cut to the limit
        {"jonathan", 8, "jonathan"},  // short enough already
        {"jonathan", 20, "jonathan"},
        {"boon", 3, "boo"},           // "oo" are not lone vowels: cut
        {"abc", 2, "ab"},             // the first character is never examined
        {"ali", 2, "al"},             // the end counts as no vowel
        {"mcgrath", 6, "mcgrth"},
        {"", 0, ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Abbreviated(c.pszName, c.n), c.pszExpected) << c.pszName << " to " << c.n;
    IgAbbreviateName(nullptr, 3);  // nothing happens
}

TEST_F(OverlayTexts, OrdinalsAndPlurals)
{
    const struct {
        int n;
        const char* pszExpected;
    } kCases[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {11, "11th"},
                  {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"},
                  {101, "101st"}, {111, "111th"}, {112, "112th"}, {113, "113th"}, {0, "0th"}};
    for (const auto& c : kCases) {
        char sz[kIgTextBytes];
        IgOrdinalText(sz, sizeof(sz), c.n);
        EXPECT_STREQ(sz, c.pszExpected);
    }
    char sz[kIgTextBytes];
    IgOrdinalOverText(sz, sizeof(sz), 12);
    EXPECT_STREQ(sz, "12th over");
    EXPECT_STREQ(IgPluralS(1), "");
    EXPECT_STREQ(IgPluralS(0), "s");
    EXPECT_STREQ(IgPluralS(2), "s");
    EXPECT_STREQ(IgPluralEs(1), "");
    EXPECT_STREQ(IgPluralEs(3), "es");
    IgLeadText(sz, sizeof(sz), "india", 1);
    EXPECT_STREQ(sz, "india lead by 1 run");
    IgLeadText(sz, sizeof(sz), "india", 45);
    EXPECT_STREQ(sz, "india lead by 45 runs");
    // A text too long for the buffer is cut, never overrun.
    char szSmall[12];
    IgLeadText(szSmall, sizeof(szSmall), "australia", 300);
    EXPECT_STREQ(szSmall, "australia l");
}

TEST_F(OverlayTexts, TheClockOnATwelveHourDial)
{
    const struct {
        int iMinutes;
        const char* pszExpected;
    } kCases[] = {{12 * 60 + 5, "12:05 pm"}, {30, "0:30 am"}, {13 * 60, "1:00 pm"},
                  {11 * 60 + 59, "11:59 am"}, {10 * 60 + 30, "10:30 am"}, {17 * 60 + 45, "5:45 pm"}};
    CRICKETMATCH* pMatch = MatchGetRecord();
    for (const auto& c : kCases) {
        pMatch->m_uClock = (uint32_t)c.iMinutes << 16;
        char sz[kIgTextBytes];
        IgTimeOfDayText(sz, sizeof(sz));
        EXPECT_STREQ(sz, c.pszExpected);
    }
    // A match over by time keeps its first innings' wickets complemented: 18:00.
    pMatch->m_uClock = (11u * 60u) << 16;
    pMatch->m_asWickets[0] = -1 - 4;
    char sz[kIgTextBytes];
    IgTimeOfDayText(sz, sizeof(sz));
    EXPECT_STREQ(sz, "6:00 pm");
}

TEST_F(OverlayTexts, BowlerTypesByNameAndShortName)
{
    const char* const kapszNames[] = {"right arm legspin", "right arm offspin", "slow left arm",
                                      "slow left arm chinaman", "left arm medium", "left arm fast medium",
                                      "left arm fast", "right arm medium", "right arm medium fast",
                                      "right arm fast"};
    const char* const kapszShort[] = {"ls", "os", "sla", "slc", "lm", "lmf", "lf", "rm", "rmf", "rf"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_STREQ(IgBowlerTypeName(i), kapszNames[i]);
        EXPECT_STREQ(IgBowlerTypeShort(i), kapszShort[i]);
    }
    for (int i : {-1, 10, 15}) {
        EXPECT_STREQ(IgBowlerTypeName(i), "right arm legspin");
        EXPECT_STREQ(IgBowlerTypeShort(i), "ls");
    }
    CRICKETPLAYER sPlayer = {};
    PlayerFieldSet(&sPlayer, playerfield::kBowlerType, 8);
    char sz[kIgTextBytes];
    IgBowlerTypeShortText(sz, sizeof(sz), &sPlayer);
    EXPECT_STREQ(sz, "(rmf)");
}

TEST_F(OverlayTexts, TeamTexturesTakeTheOneDayLeagueFormsInTheNationalLeague)
{
    const CRICKETTEAM* pTeam = TeamGetById(0);
    ASSERT_NE(pTeam, nullptr);
    ASSERT_NE(pTeam->m_pszBadge, nullptr);
    EXPECT_STREQ(IgTeamBadgeTexture(0), pTeam->m_pszBadge);
    EXPECT_STREQ(IgTeamLogoTexture(0), pTeam->m_pszLogo);
    CRICKETTOURNAMENT& rCompetition = FeGetRoot()->msTournament;
    rCompetition.eType = TT_NATIONAL_LEAGUE;
    EXPECT_STREQ(IgTeamBadgeTexture(0), pTeam->m_pszBadgeAlt);
    EXPECT_STREQ(IgTeamLogoTexture(0), pTeam->m_pszLogoAlt);
    // An English season counts only while its next fixture belongs to the league.
    rCompetition.eType = TT_ENGLISH_COUNTY_SEASON;
    rCompetition.EnglishSeason.CurrentHead.eType = TT_COUNTY_KNOCKOUT;
    EXPECT_STREQ(IgTeamBadgeTexture(0), pTeam->m_pszBadge);
    rCompetition.EnglishSeason.CurrentHead.eType = TT_NATIONAL_LEAGUE;
    EXPECT_STREQ(IgTeamBadgeTexture(0), pTeam->m_pszBadgeAlt);
    EXPECT_STREQ(IgTeamLogoTexture(0), pTeam->m_pszLogoAlt);
}

TEST_F(OverlayTexts, RainChanceInWords)
{
    const struct {
        int iChance;
        const char* pszExpected;
    } kCases[] = {{0, "none"}, {1, "low"}, {2, "low"}, {3, "medium"}, {8, "medium"}, {9, "high"}, {60, "high"}};
    for (const auto& c : kCases) {
        g_iTextsRainChance = c.iChance;
        EXPECT_STREQ(IgRainChanceText(), c.pszExpected) << c.iChance;
    }
}

TEST_F(OverlayTexts, RunRatesOversAndSideSummaries)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_asTeam[0].m_iTeamId = 3;
    pMatch->m_asTeam[1].m_iTeamId = 5;
    pMatch->m_cInnings = 1;
    pMatch->m_sOversLimit = 20;
    pMatch->m_asRuns[1] = 90;
    pMatch->m_asOvers[1] = 12;
    // Home runs, away wickets, away runs, home wickets.
    pMatch->m_auAggregate[0] = 150;
    pMatch->m_auAggregate[1] = 7;
    pMatch->m_auAggregate[2] = 90;
    pMatch->m_auAggregate[3] = 2;
    EXPECT_EQ(IgSideSummary(3).iRuns, 150);
    EXPECT_EQ(IgSideSummary(3).iWickets, 7);
    EXPECT_EQ(IgSideSummary(5).iRuns, 90);
    EXPECT_EQ(IgSideSummary(5).iWickets, 2);
    EXPECT_FLOAT_EQ(IgCurrentRunRate(), 7.5f);
    char sz1[kIgTextBytes], sz2[kIgTextBytes];
    IgCurrentRunRateText(sz1, sz2, kIgTextBytes);
    EXPECT_STREQ(sz1, "current run");
    EXPECT_STREQ(sz2, "rate: 7.50");
    // 61 runs wanted from 8 overs.
    EXPECT_FLOAT_EQ(IgRequiredRunRate(), 61.0f / 8.0f);
    // No overs left, or no limit at all: 0, not a division by nothing.
    pMatch->m_asOvers[1] = 20;
    EXPECT_EQ(IgRequiredRunRate(), 0.0f);
    pMatch->m_sOversLimit = -1;
    EXPECT_EQ(IgRequiredRunRate(), 0.0f);
    EXPECT_EQ(TestMatch(), 1);
    pMatch->m_sOversLimit = 50;
    EXPECT_EQ(TestMatch(), 0);
    // Before the first over is complete the runs count as one over's.
    pMatch->m_asOvers[1] = 0;
    pMatch->m_asRuns[1] = 5;
    EXPECT_FLOAT_EQ(IgCurrentRunRate(), 5.0f);
    // The overs: completed overs and the bowler's balls of this over.
    pMatch->m_asOvers[1] = 12;
    MatchSetBowlingCard(pMatch, 1);
    CRICKETPLAYER* pBowler = &pMatch->m_asBowling[1][4];
    PlayerFieldSet(pBowler, matchfield::kBallsBowled, 6 * 3 + 4);
    MatchSetBowler1(pMatch, pBowler);
    char sz[kIgTextBytes];
    IgCurrentOversText(sz, sizeof(sz));
    EXPECT_STREQ(sz, "12.4 overs");
}
