// Injuries over seeded rolls: the table, the lengths each kind draws, the kinds each
// competition allows, the blows on the body, healing, the two forms of the word and the
// messages.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "engine/plugin/random/random.h"
#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/tournament/tournament.h"
#include "tests/support/log_capture.h"

namespace injury_checks {

int Kind(int iInjury) { return iInjury & 0xff; }
int Days(int iInjury) { return (iInjury >> 8) & 0xff; }
int Roll(int iKind, int iDays) { return (iDays << 8) | iKind; }

std::string Message(int iInjury, int bReturnHome = 0)
{
    char sz[256];
    memset(sz, 0, sizeof(sz));
    if (!InjuryFormatMessage(iInjury, sz, sizeof(sz), "J. Smith", "Kent", bReturnHome))
        return "";
    return sz;
}

class Injuries : public ::testing::Test {
protected:
    void SetUp() override
    {
        RpRandomSeedMT(77);
        m_uSavedType = FeGetRoot()->msTournament.eType;
        m_ucSavedDays = MatchGetRecord()->m_ucDays;
        InCompetition(TT_COUNTY_CHAMPIONSHIP, 4);
    }
    void TearDown() override
    {
        FeGetRoot()->msTournament.eType = m_uSavedType;
        MatchGetRecord()->m_ucDays = m_ucSavedDays;
    }
    static void InCompetition(uint32_t eType, int iDays)
    {
        FeGetRoot()->msTournament.eType = eType;
        MatchGetRecord()->m_ucDays = static_cast<uint8_t>(iDays);
    }
    // The kinds of iRolls random rolls.
    static std::set<int> RandomKinds(int iRolls = 4000)
    {
        std::set<int> ai;
        for (int i = 0; i < iRolls; ++i)
            ai.insert(Kind(InjuryRollRandom()));
        return ai;
    }
    uint32_t m_uSavedType = 0;
    uint8_t m_ucSavedDays = 0;
};

}  // namespace injury_checks

using namespace injury_checks;

TEST_F(Injuries, TheTableOfKinds)
{
    for (int k = 0; k < 30; ++k) {
        const S_InjuryInfo* ps = InjuryGetInfo(k);
        ASSERT_NE(ps, nullptr) << k;
        EXPECT_EQ(ps->uKind, static_cast<uint32_t>(k));
        if (k > 0)
            EXPECT_EQ(ps->ucDaysChance + ps->ucWeeksChance + ps->ucTourChance, 100) << k;
        // Every kind that can end a tour has both texts for it.
        if (ps->ucTourChance > 0) {
            EXPECT_NE(ps->pszReturnHome, nullptr) << k;
            EXPECT_NE(ps->pszMissTour, nullptr) << k;
        }
    }
    LogCapture sLog;
    for (int k : {-1, 30, 63, 1000}) {
        EXPECT_EQ(InjuryGetInfo(k), nullptr) << k;
        EXPECT_TRUE(sLog.Saw("(InjuryGetInfo)"));
    }
    EXPECT_EQ(InjuryRollDuration(nullptr), 0);
    EXPECT_EQ(InjuryGetNone(), 0);
    EXPECT_EQ(InjuryIsSet(Roll(0, 5)), 0);
    EXPECT_EQ(InjuryIsSet(Roll(3, 0)), 1);
}

TEST_F(Injuries, TheLengthEachKindDraws)
{
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(InjuryRollDuration(InjuryGetInfo(7)), Roll(7, 1));
        EXPECT_EQ(InjuryRollDuration(InjuryGetInfo(20)), Roll(20, 255));
    }
    // A broken finger: three to eight weeks nine times in ten, else the rest of the tour.
    int iWeeks = 0, iTour = 0;
    constexpr int kRolls = 10000;
    for (int i = 0; i < kRolls; ++i) {
        const int iInjury = InjuryRollDuration(InjuryGetInfo(1));
        ASSERT_EQ(Kind(iInjury), 1);
        const int d = Days(iInjury);
        if (d == 255) {
            ++iTour;
            continue;
        }
        ASSERT_GE(d, 21);
        ASSERT_LE(d, 56);
        ++iWeeks;
        const std::string s = Message(iInjury);
        const int iShown = d / 7;
        EXPECT_GE(iShown, 3);
        EXPECT_LE(iShown, 8);
        ASSERT_NE(s.find("for " + std::to_string(iShown) + " week(s)."), std::string::npos) << s;
    }
    // Nine in ten within 88.5% and 91.5% over 10,000 rolls (about five standard deviations).
    EXPECT_GT(iWeeks, 8850);
    EXPECT_LT(iWeeks, 9150);
    EXPECT_EQ(iWeeks + iTour, kRolls);
}

TEST_F(Injuries, MessagesByDaysAndForTheRestOfTheTour)
{
    EXPECT_EQ(Message(Roll(7, 1)), "J. Smith of Kent has a bruised finger and will be unavailable for 1 day.");
    EXPECT_EQ(Message(Roll(26, 2)), "J. Smith of Kent has a bruised elbow and will be unavailable for 2 days.");
    EXPECT_EQ(Message(Roll(3, 6)), "J. Smith of Kent has a groin strain and will be unavailable for 6 days.");
    EXPECT_EQ(Message(Roll(3, 7)), "J. Smith of Kent has a groin strain and will be unavailable for 1 week(s).");
    EXPECT_EQ(Message(Roll(3, 10)), "J. Smith of Kent has a groin strain and will be unavailable for 1 week(s).");
    EXPECT_EQ(Message(Roll(5, 56)), "J. Smith of Kent has a pulled hamstring and will be unavailable for 8 week(s).");
    EXPECT_EQ(Message(Roll(28, 255), 1), "J. Smith of Kent has had to return home due to a serious back injury");
    EXPECT_EQ(Message(Roll(28, 255), 0), "J. Smith of Kent will miss the remaining tour matches due to a serious back injury");
    // A broken arm or nose of the home side still has a message.
    EXPECT_EQ(Message(Roll(20, 255), 0), "J. Smith of Kent will miss the remaining tour matches due to a broken arm");
    EXPECT_EQ(Message(Roll(21, 255), 0), "J. Smith of Kent will miss the remaining tour matches due to a broken nose");
    EXPECT_EQ(Message(Roll(21, 255), 1), "J. Smith of Kent has had to return home due to a broken nose");
    // No injury, no buffer, a short buffer.
    EXPECT_EQ(Message(Roll(0, 5)), "");
    EXPECT_EQ(InjuryFormatMessage(Roll(7, 1), nullptr, 64, "a", "b", 0), 0);
    char sz[12];
    EXPECT_EQ(InjuryFormatMessage(Roll(7, 1), sz, sizeof(sz), "J. Smith", "Kent", 0), 1);
    EXPECT_STREQ(sz, "J. Smith of");
}

TEST_F(Injuries, HealingAndTheTwoForms)
{
    const int iFiveDays = InjuryPack(Roll(3, 5));
    EXPECT_EQ(iFiveDays, (5 << 8) | (3 << 2));
    EXPECT_EQ(InjuryUnpack(iFiveDays), Roll(3, 5));
    EXPECT_EQ(InjuryAdvanceDays(iFiveDays, 5), 0);
    EXPECT_EQ(InjuryAdvanceDays(iFiveDays, 9), 0);
    EXPECT_EQ(InjuryAdvanceDays(iFiveDays, 3), InjuryPack(Roll(3, 2)));
    const int iRestOfTour = InjuryPack(Roll(20, 255));
    EXPECT_EQ(InjuryAdvanceDays(iRestOfTour, 200), iRestOfTour);
    EXPECT_EQ(InjuryAdvanceDays(0, 3), 0);
    for (int k = 1; k < 30; ++k)
        EXPECT_EQ(InjuryUnpack(InjuryPack(Roll(k, 12))), Roll(k, 12)) << k;
    // A stored word whose kind is outside the table reads as no injury and heals at once.
    LogCapture sLog;
    const int iDamaged = (9 << 8) | (45 << 2);
    EXPECT_EQ(InjuryUnpack(iDamaged), 0);
    EXPECT_TRUE(sLog.Saw("(InjuryUnpack)"));
    EXPECT_EQ(InjuryAdvanceDays(iDamaged, 1), 0);
}

// The kinds each competition allows.
TEST_F(Injuries, KindsByCompetitionAndMatch)
{
    // Outside the tours nobody misses the rest of a tour: no broken arm, no broken nose.
    for (int i = 0; i < 5000; ++i) {
        const int iInjury = InjuryRollForCompetition();
        ASSERT_NE(Days(iInjury), 255);
        ASSERT_NE(Kind(iInjury), 20);
        ASSERT_NE(Kind(iInjury), 21);
        ASSERT_NE(Kind(iInjury), 0);
    }
    // A four-day county match: neither food poisoning nor heat.
    std::set<int> ai = RandomKinds();
    EXPECT_EQ(ai.count(11) + ai.count(12) + ai.count(13), 0u);
    EXPECT_EQ(ai.count(2), 1u);
    // A one-day match is hot.
    InCompetition(TT_NATIONAL_LEAGUE, 1);
    ai = RandomKinds();
    EXPECT_EQ(ai.count(12) + ai.count(13), 2u);
    EXPECT_EQ(ai.count(11), 0u);
    // The short tours: no exhaustion; Australia's is hot even in a test.
    InCompetition(TT_ENGLAND_SHORT_TOUR, 5);
    ai = RandomKinds();
    EXPECT_EQ(ai.count(2) + ai.count(11) + ai.count(12) + ai.count(13), 0u);
    InCompetition(TT_AUSTRALIA_SHORT_TOUR, 5);
    ai = RandomKinds();
    EXPECT_EQ(ai.count(2) + ai.count(11), 0u);
    EXPECT_EQ(ai.count(12) + ai.count(13), 2u);
    // The sub-continent tour: food poisoning and heat; a tour roll may end the tour.
    InCompetition(TT_SUB_CONTINENT_TOUR, 5);
    ai = RandomKinds();
    EXPECT_EQ(ai.count(2) + ai.count(11) + ai.count(12) + ai.count(13), 4u);
    EXPECT_EQ(ai.size(), 29u);
    bool bRestOfTour = false;
    for (int i = 0; i < 2000 && !bRestOfTour; ++i)
        bRestOfTour = Days(InjuryRollForCompetition()) == 255;
    EXPECT_TRUE(bRestOfTour);
}

// Blows on the body: the kinds of each part, and how often a blow injures.
TEST_F(Injuries, BlowsOnTheBody)
{
    struct Case {
        int (*pfnRoll)(void);
        std::set<int> aiKinds;
        int iPercent;   // injuries per hundred blows
    };
    const Case kCases[] = {
        {InjuryRollHand, {1, 7, 25, 24}, 12}, {InjuryRollFoot, {18, 19}, 4}, {InjuryRollArm, {20}, 1},
        {InjuryRollElbow, {26}, 2},           {InjuryRollRibs, {22}, 2},
    };
    constexpr int kBlows = 20000;
    for (const Case& c : kCases) {
        std::map<int, int> aiSeen;
        int iInjured = 0;
        for (int i = 0; i < kBlows; ++i) {
            const int iInjury = c.pfnRoll();
            if (iInjury == 0)
                continue;
            ++iInjured;
            ++aiSeen[Kind(iInjury)];
        }
        std::set<int> aiKinds;
        for (const auto& s : aiSeen)
            aiKinds.insert(s.first);
        EXPECT_EQ(aiKinds, c.aiKinds);
        // Within a fifth of the expected share.
        EXPECT_GT(iInjured, kBlows * c.iPercent / 100 * 8 / 10);
        EXPECT_LT(iInjured, kBlows * c.iPercent / 100 * 12 / 10);
    }
}
