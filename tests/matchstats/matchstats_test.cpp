// Match statistics: played and quick matches summed into the table, the scorecard checks,
// the fixtures and the same seed giving the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/match_sim/sim_fixture.h"
#include "tests/match_teams/fixture.h"
#include "tests/matchstats/matchstats.h"

namespace {

// What the writer put in a scratch file, as text.
template <typename F>
std::string WrittenText(F fnWrite)
{
    FILE* p = tmpfile();
    if (p == nullptr)
        return "";
    fnWrite(p);
    std::string s(static_cast<size_t>(ftell(p)), '\0');
    rewind(p);
    s.resize(fread(s.data(), 1, s.size(), p));
    fclose(p);
    return s;
}

std::string TableText(const S_StatsOptions& o, const S_StatsTable& t, bool bCsv)
{
    return WrittenText([&](FILE* p) {
        if (bCsv) {
            StatsPrintCsvHeader(p);
            StatsPrintCsvRow(p, o, t);
        } else {
            StatsPrintTable(p, o, t);
        }
    });
}

TEST(MatchStats, TheNationalSidesMeetInTurn)
{
    S_StatsOptions o;
    std::set<std::pair<int, int>> asPairs;
    for (int k = 0; k < 90; ++k) {
        const S_StatsFixture f = StatsFixture(o, k);
        ASSERT_NE(f.iHome, f.iAway) << k;
        EXPECT_EQ(f.uSeed, o.uSeed + static_cast<uint32_t>(k));
        asPairs.insert({std::min(f.iHome, f.iAway), std::max(f.iHome, f.iAway)});
    }
    // Ten nations: every one of the 45 pairings within 90 matches.
    EXPECT_EQ(asPairs.size(), 45u);
    o.aiTeams[0] = TEAM_KENT;
    o.aiTeams[1] = TEAM_SURREY;
    o.iVenue = 5;
    const S_StatsFixture f = StatsFixture(o, 3);
    EXPECT_EQ(f.iHome, TEAM_KENT);
    EXPECT_EQ(f.iAway, TEAM_SURREY);
    EXPECT_EQ(f.iVenue, 5);
    o.iFormat = StatsParseFormat("test");
    EXPECT_EQ(StatsFixture(o, 0).iOvers, -1);
    EXPECT_EQ(StatsFixture(o, 0).iDays, 5);
    EXPECT_EQ(StatsParseFormat("T20"), -1);
}

// A quick match's scorecards add up; each kind of fault is found and named.
TEST(MatchStats, AScorecardThatDoesNotAddUpIsNamed)
{
    S_StatsOptions o;
    o.bQuick = 1;
    S_StatsTable t{};
    ASSERT_TRUE(StatsPlayMatch(o, 0, &t));
    EXPECT_EQ(t.iBadScorecards, 0);
    auto pSaved = std::make_unique<CRICKETMATCH>(*MatchGetRecord());
    char szWhy[160];
    ASSERT_EQ(StatsInningsAddsUp(pSaved.get(), 0, szWhy, sizeof(szWhy)), 1);
    struct Case {
        const char* pszName;
        void (*pfnBreak)(CRICKETMATCH*);
        const char* pszWhy;
    };
    const Case aCases[] = {
        {"a run too many on the total", [](CRICKETMATCH* m) { m->m_asRuns[0] += 1; }, "batsmen"},
        {"a bye the bowlers paid for", [](CRICKETMATCH* m) { m->m_asByes[0] += 1; m->m_asWides[0] -= 1; }, "bowlers"},
        {"an over too many",
         [](CRICKETMATCH* m) { m->m_asOvers[0] += 1; }, "legal balls"},
    };
    for (const Case& c : aCases) {
        auto pMatch = std::make_unique<CRICKETMATCH>(*pSaved);
        c.pfnBreak(pMatch.get());
        EXPECT_EQ(StatsInningsAddsUp(pMatch.get(), 0, szWhy, sizeof(szWhy)), 0) << c.pszName;
        EXPECT_NE(std::string(szWhy).find(c.pszWhy), std::string::npos) << c.pszName << ": " << szWhy;
        S_StatsTable sBroken{};
        StatsAddMatch(pMatch.get(), &sBroken);
        EXPECT_EQ(sBroken.iBadScorecards, 1) << c.pszName;
    }
}

// The quick simulation over the same fixtures: every match ends, and its table has the
// scorecard figures but none of the ball-by-ball ones.
TEST(MatchStats, QuickSimulationTables)
{
    S_StatsOptions o;
    o.bQuick = 1;
    o.iFormat = STATS_ODI;
    S_StatsTable t{};
    for (int k = 0; k < 6; ++k)
        ASSERT_TRUE(StatsPlayMatch(o, k, &t));
    EXPECT_EQ(t.iMatches, 6);
    EXPECT_EQ(t.iResults + t.iDrawn, 6);
    EXPECT_EQ(t.iInnings, 12);
    EXPECT_EQ(t.iBadScorecards, 0);
    EXPECT_GT(t.iRuns, 6 * 200);
    EXPECT_EQ(t.iDeliveries, 0);
    // The stand-in services' list of the bowlers brought on holds the last match's alone: a
    // run of thousands of matches does not grow it.
    const size_t uListed = Services().aiBowlersUsed.size();
    S_StatsTable sAgain{};
    ASSERT_TRUE(StatsPlayMatch(o, 5, &sAgain));
    EXPECT_EQ(Services().aiBowlersUsed.size(), uListed);
    const std::string s = TableText(o, t, false);
    EXPECT_NE(s.find("dot balls - of legal balls"), std::string::npos) << s;
    EXPECT_NE(s.find("all 12 innings add up"), std::string::npos) << s;
    const std::string sCsv = TableText(o, t, true);
    ASSERT_NE(sCsv.find('\n'), std::string::npos);
    // As many columns in the row as in the header.
    const std::string sHeader = sCsv.substr(0, sCsv.find('\n'));
    const std::string sRow = sCsv.substr(sHeader.size() + 1);
    EXPECT_EQ(std::count(sHeader.begin(), sHeader.end(), ','), std::count(sRow.begin(), sRow.end(), ','));
}

// A ten-over match played through the frame update: every delivery counted once, the
// legal ones as many as the bowlers' figures hold, and the scorecards add up. (The short
// form plays its first three overs: the counts of a whole match are left out.)
TEST(MatchStats, APlayedMatchCountsEveryBall)
{
    S_StatsOptions o;
    o.iFormat = STATS_OVERS10;
    o.iMaxOvers = HarnessShortForm() ? 3 : 0;
    S_StatsTable t{};
    ASSERT_TRUE(StatsPlayMatch(o, 0, &t)) << "no result";
    EXPECT_EQ(t.iMatches, 1);
    EXPECT_EQ(t.iBadScorecards, 0);
    EXPECT_EQ(t.iDeliveries - t.iWideCalls - t.iNoBallCalls, t.iLegalBalls);
    EXPECT_LE(t.iDots, t.iLegalBalls);
    EXPECT_LE(t.iBatMet, t.iDeliveries);
    EXPECT_LE(t.iLegalBalls, 120);
    EXPECT_GT(t.iFrames, 0);
    // Every delivery met the bat, was left or was missed; the drops are all someone's.
    EXPECT_EQ(t.iBatMet + t.iLeft + t.iMissed, t.iDeliveries);
    EXPECT_EQ(t.iDroppedKeeper + t.iDroppedSlip + t.iDroppedClose + t.iDroppedOther, t.iDropped);
    EXPECT_LE(t.iSwingKindBalls, t.iSwingBowlerBalls);
    EXPECT_LE(static_cast<int>(t.afSwingCm.size()), t.iSwingBowlerBalls);

    // Its raw counts read back and added to an empty table give the same table.
    const std::string sLine = WrittenText([&](FILE* p) { StatsWriteRaw(p, o, t); });
    S_StatsOptions sRead;
    S_StatsTable sBack{};
    ASSERT_TRUE(StatsReadRaw(sLine.c_str(), &sRead, &sBack)) << sLine;
    S_StatsTable sSum{};
    StatsAddTable(&sSum, sBack);
    EXPECT_EQ(sRead.iFormat, o.iFormat);
    EXPECT_EQ(TableText(sRead, sSum, false), TableText(o, t, false));
    // Twice over, the counts double and the shares stay.
    StatsAddTable(&sSum, sBack);
    EXPECT_EQ(sSum.iDeliveries, 2 * t.iDeliveries);
    EXPECT_EQ(sSum.aiFirstInnings.size(), 2 * t.aiFirstInnings.size());
    EXPECT_FALSE(StatsReadRaw("odi played 1", &sRead, &sBack));
    EXPECT_FALSE(StatsReadRaw("t20 played 1 1 2 3", &sRead, &sBack));
    printf("%s", TableText(o, t, false).c_str());
    if (HarnessShortForm()) {
        EXPECT_GE(t.iLegalBalls, 18);
        return;
    }
    EXPECT_EQ(t.iInnings, 2);
    EXPECT_GT(t.iLegalBalls, 60);
    // The batsmen run between the wickets: struck balls score runs that are neither
    // boundaries nor extras, and a called run seldom ends in a run-out.
    const int iRunsRun = t.iRuns - 4 * t.iFours - 6 * t.iSixes - t.iWideRuns - t.iNoBallRuns - t.iByes - t.iLegByes;
    EXPECT_GE(iRunsRun, 10);
    const int iOut = t.iBowled + t.iCaughtKeeper + t.iCaughtFielder + t.iLbw + t.iRunOut + t.iStumped + t.iOther;
    EXPECT_LE(t.iRunOut, 1 + iOut / 4) << iOut << " dismissals";
}

}  // namespace

namespace {

// What a played match did, ball by ball as the harness saw each delivery, then each
// innings' score.
std::vector<std::string> BallByBall(void)
{
    int n = 0;
    const S_HarnessDelivery* pas = HarnessDeliveries(&n);
    std::vector<std::string> as;
    for (int i = 0; i < n; ++i) {
        const S_HarnessDelivery& d = pas[i];
        char sz[256];
        snprintf(sz, sizeof(sz), "%d: kind %d arm %d round %d aim %.4f %.4f release %.4f %.4f %.4f speed %.4f "
                 "pitch %.4f %.4f crossed %d %.4f wide %d no-ball %d kept %d", i, d.iKind, d.bRightArm,
                 d.bRoundTheWicket, d.vAim.x, d.vAim.z, d.vRelease.x, d.vRelease.y, d.vRelease.z, d.fSpeed,
                 d.vPitch.x, d.vPitch.z, d.bCrossed, d.fCrossX, d.bWide, d.bNoBall, d.bKeeperTook);
        as.push_back(sz);
    }
    const CRICKETMATCH* m = MatchGetRecord();
    for (int i = 0; i < kMatchInnings; ++i)
        as.push_back("innings " + std::to_string(i) + ": " + std::to_string(m->m_asRuns[i]) + "/" +
                     std::to_string(m->m_asWickets[i]) + " extras " + std::to_string(m->m_asWides[i]) + " " +
                     std::to_string(m->m_asByes[i]) + " " + std::to_string(m->m_asLegByes[i]));
    return as;
}

// A seeded match replayed in the same process, after another match has been played in
// between, is the same match ball by ball: nothing of the last match carries over.
TEST(MatchStats, OneSeededMatchPlayedTwiceInOneProcessIsTheSameMatch)
{
    S_StatsOptions o;
    o.iFormat = STATS_OVERS10;
    o.iMaxOvers = HarnessShortForm() ? 2 : 6;
    o.bFingerprint = 1;
    S_StatsOptions sOther = o;
    sOther.iFormat = STATS_OVERS20;
    sOther.iMaxOvers = HarnessShortForm() ? 1 : 4;
    std::vector<std::string> aas[2];
    uint64_t auFingerprint[2];
    for (int r = 0; r < 2; ++r) {
        S_StatsTable t{};
        ASSERT_TRUE(StatsPlayMatch(o, 0, &t));
        aas[r] = BallByBall();
        auFingerprint[r] = t.uFingerprint;
        S_StatsTable sBetween{};
        ASSERT_TRUE(StatsPlayMatch(sOther, 5, &sBetween));
    }
    ASSERT_GT(aas[0].size(), static_cast<size_t>(o.iMaxOvers) * 6);
    ASSERT_EQ(aas[0].size(), aas[1].size());
    for (size_t i = 0; i < aas[0].size(); ++i)
        ASSERT_EQ(aas[0][i], aas[1][i]) << "line " << i;
    // Frame by frame too: the ball and every player stood in the same places.
    EXPECT_NE(auFingerprint[0], 0u);
    EXPECT_EQ(auFingerprint[0], auFingerprint[1]);
}

}  // namespace

// The harness draws one frame in kHarnessDrawEvery: the drawing (the players' skinning, the
// team's and the ground's draw) only reads the match, so a seeded match drawn every frame,
// as the harness draws it and not at all is the same match frame by frame.
TEST(MatchStats, AMatchIsTheSameHoweverOftenItIsDrawn)
{
    S_StatsOptions o;
    o.iFormat = STATS_OVERS10;
    o.iMaxOvers = HarnessShortForm() ? 1 : 2;
    o.bFingerprint = 1;
    uint64_t auFingerprint[3] = {};
    int64_t aiFrames[3] = {};
    const int aiEvery[3] = {1, kHarnessDrawEvery, 0};
    for (int r = 0; r < 3; ++r) {
        HarnessSetDrawEvery(aiEvery[r]);
        S_StatsTable t{};
        EXPECT_TRUE(StatsPlayMatch(o, 3, &t));
        auFingerprint[r] = t.uFingerprint;
        aiFrames[r] = t.iFrames;
    }
    HarnessSetDrawEvery(kHarnessDrawEvery);
    EXPECT_GT(aiFrames[0], 60 * 60);
    for (int r = 1; r < 3; ++r) {
        EXPECT_EQ(aiFrames[r], aiFrames[0]) << "one frame in " << aiEvery[r] << " drawn";
        EXPECT_EQ(auFingerprint[r], auFingerprint[0]) << "one frame in " << aiEvery[r] << " drawn";
    }
}
