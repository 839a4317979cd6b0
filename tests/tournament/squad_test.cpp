// Squad selection without its screen: the selection criteria, the line-ups, batting orders,
// bowlers and captain that finishing a squad derives, the scratch squad and the queue. The
// players are made here, each rating chosen where the rating curve has that exact percent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"
#include "tests/support/log_lines.h"

namespace {

using namespace playerfield;

// The raw 6-bit rating that the curve shows as exactly that percent.
uint32_t SquadRaw(int iPercent)
{
    // Tries raw values 0 to 62 and returns the lowest one that matches; 63 is not tried, so it
    // can't come out of here.
    for (int i = 0; i < 63; ++i)
        if (kPlayerRatingPercent[i] == iPercent)
            return static_cast<uint32_t>(i);
    // ADD_FAILURE marks the test as failed but lets it run on, so the function still has to return
    // a value; the 0 is only a filler after a failure already reported.
    ADD_FAILURE() << "no rating shows as " << iPercent;
    return 0;
}

// Tests fill this by position, so the order of the members matters: {1, 50, 60, 1, 6} is id 1,
// batting 50, rating 60, class 1, bowler type 6. A member left out keeps its default, and a new
// one belongs at the end.
struct SquadPlayer {
    int iId;
    int iB = 50;           // batting skill, percent
    int iR = 50;           // overall rating, percent (discipline, accuracy and the main skill)
    uint32_t uClass = 1;   // batting position class
    uint32_t uBowler = 10; // bowler type (10: no bowler)
    bool bKeeper = false;
    uint32_t uCaptaincy = 0;  // raw
    uint32_t uNation = kNationNone;
};

// Turns the percent description into a packed player record. Batting and the rating skills go
// through the curve, while captaincy, class and bowler type are stored as given.
void SquadStore(const SquadPlayer& s)
{
    CRICKETPLAYER p = {};
    p.m_usId = static_cast<uint16_t>(s.iId);
    // The name is built from the id, so the log checks can expect "P101" for player 101.
    snprintf(p.m_szName, sizeof(p.m_szName), "P%d", s.iId);
    PlayerFieldSet(&p, kBattingSkill, SquadRaw(s.iB));
    // All six skills get the same raw value, so the overall rating comes out as iR whichever skill
    // the bowler type makes the main one.
    const uint32_t uR = SquadRaw(s.iR);
    for (PLAYERFIELD f : {kDiscipline, kAccuracy, kSpin, kSeam, kInswing, kOutswing})
        PlayerFieldSet(&p, f, uR);
    PlayerFieldSet(&p, kBatPositionClass, s.uClass);
    PlayerFieldSet(&p, kBowlerType, s.uBowler);
    PlayerFieldSet(&p, kFieldPos1, s.bKeeper ? kFieldWicketKeeper : kFieldGeneral);
    PlayerFieldSet(&p, kCaptaincy, s.uCaptaincy);
    p.m_uNation = s.uNation;
    PlayerDbStore(s.iId, &p);
}

// Each test starts from an empty player database, reset team lists and an empty scratch squad for
// England. The stored list from TeamListGetById and the scratch list behind SquadSelectGetTeamList
// are separate, and tests must be clear about which of them they change.
class SquadSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlayerDbClear();
        TeamListResetAll();
        SquadSelectBegin(TEAM_ENGLAND, 89, 90, 0);
        // Cleared last, so lines logged by the set-up calls don't enter a test's counts.
        m_sLog.Clear();
    }
    void TearDown() override { PlayerDbClear(); }

    // Twenty players of ids 101..120 from the maker, stored and put into England's squad in
    // id order.
    template <typename MAKER>
    CRICKETTEAMLIST* Squad(MAKER fnMake)
    {
        // Fills the stored list, not the scratch one. A test that goes on to SquadSelectFinish
        // must first call SquadSelectBegin with mode 1 to copy these players over.
        CRICKETTEAMLIST* pList = TeamListGetById(TEAM_ENGLAND);
        for (int i = 0; i < kSquadSize; ++i) {
            SquadPlayer s;
            s.iId = 101 + i;
            // The maker runs after the id is set and before the record is stored, so it can change
            // each field. Its index i belongs to id 101 + i; i == 14 is player 115.
            fnMake(i, s);
            SquadStore(s);
            pList->m_ausSquad[i] = static_cast<uint16_t>(s.iId);
        }
        return pList;
    }
    // Lines logged since the last call that contain the text.
    int Logged(const char* pszText)
    {
        // Counting also clears the log, so a second call sees only newer lines. Tests that check
        // the same lines several times use m_sLog directly.
        const int n = m_sLog.Count(pszText);
        m_sLog.Clear();
        return n;
    }
    LogLines m_sLog;
};

// Batting skills 98, 96, 94 ... down the squad (all distinct percents of the curve).
const int kaiSquadB[kSquadSize] = {98, 96, 94, 92, 90, 88, 86, 84, 82, 80, 79, 77, 75, 74, 72, 70, 69, 67, 65, 64};

TEST_F(SquadSelectTest, TheCriteriaScoreByClassRatingAndBowlerType)
{
    // Each row gives a player, a criterion and its score. All-rounders need more than 60 in both
    // values for the weighted score: batting 62 and rating 64 give 384 + 248 + 100 = 732, while
    // batting 60 and rating 64 give just the sum, 124.
    const struct {
        SquadPlayer s;
        int (*pfn)(int);
        int iScore;
        const char* pszWhat;
    } kasCases[] = {
        {{1, 50, 50, 0}, SquadSelectOpenerScore, 4 * 50 + 80, "opener class 0"},
        {{1, 50, 50, 1}, SquadSelectOpenerScore, 200, "opener class 1"},
        {{1, 50, 50, 2}, SquadSelectOpenerScore, 150, "opener class 2"},
        {{1, 50, 50, 3}, SquadSelectOpenerScore, 100, "opener tail"},
        {{1, 50, 50, 0}, SquadSelectTopOrderScore, 450, "top class 0"},
        {{1, 50, 50, 1}, SquadSelectTopOrderScore, 500, "top class 1"},
        {{1, 50, 50, 2}, SquadSelectTopOrderScore, 400, "top class 2"},
        {{1, 50, 50, 7}, SquadSelectTopOrderScore, 100, "top other"},
        {{1, 50, 50, 0}, SquadSelectMiddleOrderScore, 400, "middle class 0"},
        {{1, 50, 50, 1}, SquadSelectMiddleOrderScore, 450, "middle class 1"},
        {{1, 50, 50, 2}, SquadSelectMiddleOrderScore, 500, "middle class 2"},
        {{1, 50, 50, 3}, SquadSelectMiddleOrderScore, 100, "middle other"},
        {{1, 62, 64}, SquadSelectAllRounderScore, 6 * 64 + 4 * 62 + 100, "all-rounder above 60 in both"},
        {{1, 60, 64}, SquadSelectAllRounderScore, 124, "all-rounder at 60"},
        {{1, 62, 60}, SquadSelectAllRounderScore, 122, "all-rounder rating 60"},
        {{1, 40, 50, 1, 10, true}, SquadSelectKeeperScore, 500, "keeper"},
        {{1, 40, 50, 1, 10, false}, SquadSelectKeeperScore, 40, "not a keeper"},
        {{1, 50, 50, 1, 2}, SquadSelectPlayerWeight, 200, "pace of a spinner"},
        {{1, 50, 50, 1, 7}, SquadSelectPlayerWeight, 300, "pace of a swing bowler"},
        {{1, 50, 50, 1, 6}, SquadSelectPlayerWeight, 500, "pace of a fast bowler"},
        {{1, 50, 50, 1, 8}, SquadSelectPlayerWeight, 485, "pace of a medium-fast bowler"},
        {{1, 50, 50, 1, 12}, SquadSelectPlayerWeight, 50, "pace of no bowler"},
        {{1, 50, 50, 1, 0}, SquadSelectSwingWeight, 300, "swing of a spinner"},
        {{1, 50, 50, 1, 4}, SquadSelectSwingWeight, 500, "swing of a swing bowler"},
        {{1, 50, 50, 1, 5}, SquadSelectSwingWeight, 400, "swing of a medium-fast bowler"},
        {{1, 50, 50, 1, 9}, SquadSelectSwingWeight, 350, "swing of a fast bowler"},
        {{1, 50, 50, 1, 3}, SquadSelectSpinWeight, 500, "spin of a spinner"},
        {{1, 50, 50, 1, 7}, SquadSelectSpinWeight, 400, "spin of a swing bowler"},
        {{1, 50, 50, 1, 8}, SquadSelectSpinWeight, 300, "spin of a medium-fast bowler"},
        {{1, 50, 50, 1, 6}, SquadSelectSpinWeight, 200, "spin of a fast bowler"},
        {{1, 50, 50, 1, 15}, SquadSelectSpinWeight, 50, "spin of no bowler"},
        // 485 + 0.75 x 400 = 785; 9.7 x 49 = 475.3 -> 475, + 0.75 x 392 = 769.
        {{1, 50, 50, 1, 5}, SquadSelectPaceSwingWeight, 785, "pace and swing"},
        {{1, 50, 49, 1, 8}, SquadSelectPaceSwingWeight, 769, "pace and swing, cut"},
    };
    // The database is emptied for each row, so only id 1 has a record and id 2 shows what a
    // criterion gives for an unknown id.
    for (const auto& c : kasCases) {
        PlayerDbClear();
        SquadStore(c.s);
        EXPECT_EQ(c.pfn(1), c.iScore) << c.pszWhat;
        EXPECT_EQ(c.pfn(2), 0) << c.pszWhat << ": an id without a record";
    }
}

TEST_F(SquadSelectTest, AMediumFastBowlerRated51WeighsTheProductCut)
{
    // An overall rating of 51 from discipline 50, accuracy 52 and seam 52.
    CRICKETPLAYER p = {};
    p.m_usId = 7;
    PlayerFieldSet(&p, kBowlerType, 5);
    // The three percents differ on purpose: their mean is 154 / 3 = 51.33, which the rating shows
    // as 51.
    PlayerFieldSet(&p, kDiscipline, SquadRaw(50));
    PlayerFieldSet(&p, kAccuracy, SquadRaw(52));
    PlayerFieldSet(&p, kSeam, SquadRaw(52));
    PlayerDbStore(7, &p);
    // Fatal, because the product below says nothing unless the rating really is 51.
    ASSERT_EQ(PlayerGetRating(PlayerDbFindById(7)), 51);
    // The fraction is dropped rather than rounded; rounding would give 495.
    EXPECT_EQ(SquadSelectPlayerWeight(7), 494);  // 51 x 9.7 = 494.7
}

TEST_F(SquadSelectTest, WithoutAKeeperTheKeeperSlotTakesTheBestBatsmanLeft)
{
    // Only batting skill varies. Class, rating and bowler type keep their defaults and nobody is a
    // keeper, so batting alone decides these slots.
    CRICKETTEAMLIST* pList = Squad([](int i, SquadPlayer& s) { s.iB = kaiSquadB[i]; });
    for (int n = 0; n < kMultiDayLineups; ++n) {
        SquadSelectPickXI(pList, n);
        // Six batsmen by batting skill, then the seventh best in the keeper's place.
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(pList->m_ausMultiDayLineup[n][k], 101 + k) << "line-up " << n << " slot " << k + 1;
    }
    // This also clears the log, so the count after the next loop covers the one-day picks alone.
    EXPECT_EQ(Logged("Picked"), 0) << "the multi-day picks log nothing";
    for (int n = 0; n < kOneDayLineups; ++n) {
        SquadSelectPickOneDayXI(pList, n);
        // The one-day line-up has its keeper slot at index 5, one place earlier than the multi-day
        // one, so these six are five batsmen and the keeper slot.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(pList->m_ausOneDayLineup[n][k], 101 + k) << "one-day " << n << " slot " << k + 1;
    }
    // Each of the two one-day picks logs one line per place, 22 in all.
    EXPECT_EQ(m_sLog.Count("Picked"), 2 * kLineupSize);
    EXPECT_EQ(m_sLog.CountLines("00: Player(0, 101) Picked (P101)"), 2);
    EXPECT_EQ(m_sLog.CountLines("05: Player(5, 106) Picked (P106)"), 2);
}

TEST_F(SquadSelectTest, AKeeperPickedAsOpenerTurnsTheKeeperSlotIntoAnAllRounderSlot)
{
    // The best batsman is a keeper and opens. Of the rest, the next best batsman (107) rates
    // 10; 115 has less batting but rates above 60 in both.
    CRICKETTEAMLIST* pList = Squad([](int i, SquadPlayer& s) {
        // Player 115 has batting 72 and rating 70, an all-rounder score of 6 x 70 + 4 x 72 + 100 =
        // 808. Player 107 has batting 86 but rating 10, which gives only 86 + 10 = 96.
        s.iB = kaiSquadB[i];
        s.iR = 10;
        s.bKeeper = i == 0;
        s.uClass = i == 0 ? 0 : 1;
        if (i == 14)
            s.iR = 70;
    });
    SquadSelectPickXI(pList, 0);
    EXPECT_EQ(pList->m_ausMultiDayLineup[0][0], 101);
    EXPECT_EQ(pList->m_ausMultiDayLineup[0][6], 115);
    SquadSelectPickOneDayXI(pList, 0);
    EXPECT_EQ(pList->m_ausOneDayLineup[0][0], 101);
    EXPECT_EQ(pList->m_ausOneDayLineup[0][5], 115);

    // Without a keeper in the eleven the keeper slot scores batting: the next best batsman.
    PlayerFieldSet(PlayerDbFindById(101), kFieldPos1, kFieldSlips);
    // The field position was changed in the stored record itself, so the same squad now has no
    // keeper. A non-keeper scores his batting skill in that slot, and 107 with 86 beats 115 with
    // 72.
    SquadSelectPickXI(pList, 0);
    EXPECT_EQ(pList->m_ausMultiDayLineup[0][6], 107);
}

TEST_F(SquadSelectTest, OfEqualCandidatesTheEarlierInTheSquadIsPicked)
{
    // Everyone gets the same skills, class and bowler type, so every criterion ties and only the
    // order of the search can decide.
    CRICKETTEAMLIST* pList = Squad([](int i, SquadPlayer& s) {
        s.iB = 50;
        s.iR = 50;
        s.uBowler = 5;
    });
    // Squad order, not id order, decides: the ids run backwards through the squad.
    std::reverse(pList->m_ausSquad, pList->m_ausSquad + kSquadSize);
    SquadSelectPickXI(pList, 1);
    SquadSelectPickOneDayXI(pList, 1);
    for (int k = 0; k < kLineupSize; ++k) {
        // The reversed squad runs 120, 119 and so on down, so place 0 holds 120 and place 10 holds
        // 110. A choice by lowest id would start with 101 instead.
        EXPECT_EQ(pList->m_ausMultiDayLineup[1][k], 120 - k) << k;
        EXPECT_EQ(pList->m_ausOneDayLineup[1][k], 120 - k) << k;
    }
    uint16_t ausBowlers[kLineupBowlers] = {};
    // The bowlers are chosen from the line-up passed in and written to the caller's array. Ties
    // again go to the earlier place, giving 120 to 115.
    SquadSelectPickBowlers(pList, pList->m_ausMultiDayLineup[1], ausBowlers);
    for (int k = 0; k < kLineupBowlers; ++k)
        EXPECT_EQ(ausBowlers[k], 120 - k) << k;
}

TEST_F(SquadSelectTest, BattingOrderSortsThreeBandsByBattingSkillKeepingTies)
{
    // Ids 1..11 with these batting skills; 4 and 5 tie, 9 and 11 tie.
    const int kaiB[kLineupSize] = {50, 60, 40, 70, 70, 80, 10, 21, 40, 31, 40};
    uint16_t aus[kLineupSize];
    for (int i = 0; i < kLineupSize; ++i) {
        SquadStore({i + 1, kaiB[i]});
        aus[i] = static_cast<uint16_t>(i + 1);
    }
    // Sorts the ids in place, taking the batting skills from the player database, so all eleven
    // must be stored first.
    SquadSelectSortBattingOrder(aus);
    // The bands are places 1 to 2, 3 to 6 and 7 to 11, and nobody leaves his band: player 6 has
    // the highest skill, 80, but only leads the second one. Players 4 and 5, both 70, keep their
    // order.
    const uint16_t kausWant[kLineupSize] = {2, 1, 6, 4, 5, 3, 9, 11, 10, 8, 7};
    for (int i = 0; i < kLineupSize; ++i)
        EXPECT_EQ(aus[i], kausWant[i]) << i;
}

TEST_F(SquadSelectTest, BowlersFollowTheSlotCriteriaAndSortFromTheThirdByRating)
{
    // Fast 1 (R 60), medium-fast 2 (R 70), fast 3 (R 40), swing 4 (R 64), spinners 5 and 6
    // (R 50, 80), batsmen 7..11 (no bowlers, R 90 to 99).
    const SquadPlayer kas[kLineupSize] = {
        {1, 50, 60, 1, 6}, {2, 50, 70, 1, 8}, {3, 50, 40, 1, 9}, {4, 50, 64, 1, 7}, {5, 50, 50, 1, 0}, {6, 50, 80, 1, 2},
        {7, 50, 90, 1, 10}, {8, 50, 92, 1, 11}, {9, 50, 94, 1, 12}, {10, 50, 96, 1, 13}, {11, 50, 99, 1, 14},
    };
    uint16_t ausLineup[kLineupSize];
    for (int i = 0; i < kLineupSize; ++i) {
        SquadStore(kas[i]);
        ausLineup[i] = static_cast<uint16_t>(kas[i].iId);
    }
    // The list is empty, yet six bowlers are found: the candidates come from the line-up, not from
    // the squad.
    CRICKETTEAMLIST sList = {};
    uint16_t ausBowlers[kLineupBowlers] = {};
    SquadSelectPickBowlers(&sList, ausLineup, ausBowlers);
    // Pace: 2 (679), 1 (600), 3 (400 against 4's 384). Swing: 4 (640). Spin: 6 (800),
    // 5 (500).
    const uint16_t kausPicked[kLineupBowlers] = {2, 1, 3, 4, 6, 5};
    for (int k = 0; k < kLineupBowlers; ++k)
        EXPECT_EQ(ausBowlers[k], kausPicked[k]) << k;
    SquadSelectSortBowlers(ausBowlers);
    // The first two keep their places, although player 6 has a higher rating than both. The other
    // four go by rating: 80, 64, 50, 40.
    const uint16_t kausSorted[kLineupBowlers] = {2, 1, 6, 4, 5, 3};
    for (int k = 0; k < kLineupBowlers; ++k)
        EXPECT_EQ(ausBowlers[k], kausSorted[k]) << k;
}

TEST_F(SquadSelectTest, FinishWritesTheSquadLineupsBowlersAndKeepsAnOpeningCaptain)
{
    CRICKETTEAMLIST* pList = Squad([](int i, SquadPlayer& s) {
        s.iB = kaiSquadB[i];
        s.uCaptaincy = i == 19 ? 60 : static_cast<uint32_t>(i);
        // Players 111 to 120 bowl, alternating between spin (type 1) and fast (type 9), all rated
        // 70. The first ten are batsmen rated 21.
        s.uBowler = i >= 10 ? (i % 2 ? 9 : 1) : 10;
        s.iR = i >= 10 ? 70 : 21;
    });
    // The scratch squad is the same players in another order.
    SquadSelectBegin(TEAM_ENGLAND, 89, 90, 1);
    CRICKETTEAMLIST* pScratch = SquadSelectGetTeamList();
    // Reversing makes the scratch order differ from the stored one, so the memcmp below can
    // succeed only if finishing writes the squad back.
    std::reverse(pScratch->m_ausSquad, pScratch->m_ausSquad + kSquadSize);
    pList->m_usCaptainId = 102;  // the second best batsman: he opens
    SquadSelectFinish();
    EXPECT_EQ(0, memcmp(pList->m_ausSquad, pScratch->m_ausSquad, sizeof(pList->m_ausSquad)));
    EXPECT_EQ(pList->m_ausMultiDayLineup[0][1], 102);
    EXPECT_EQ(pList->m_usCaptainId, 102);
    // Numbers 0 to 2 are the multi-day line-ups, and 3 and 4 the one-day ones, read at n - 3.
    for (int n = 0; n < kMultiDayLineups + kOneDayLineups; ++n) {
        const uint16_t* pausXI = n < 3 ? pList->m_ausMultiDayLineup[n] : pList->m_ausOneDayLineup[n - 3];
        const uint16_t* pausBowlers = n < 3 ? pList->m_ausMultiDayBowlers[n] : pList->m_ausOneDayBowlers[n - 3];
        // std::unique finds only neighbouring duplicates, so a copy is sorted first and the
        // batting order itself stays untouched.
        std::vector<uint16_t> as(pausXI, pausXI + kLineupSize);
        std::sort(as.begin(), as.end());
        EXPECT_EQ(std::unique(as.begin(), as.end()), as.end()) << "line-up " << n << " names a player twice";
        for (int k = 0; k < kLineupBowlers; ++k)
            EXPECT_TRUE(TeamListIsInXI(pausXI, pausBowlers[k])) << n << " " << k;
        std::vector<uint16_t> asBowlers(pausBowlers, pausBowlers + kLineupBowlers);
        std::sort(asBowlers.begin(), asBowlers.end());
        EXPECT_EQ(std::unique(asBowlers.begin(), asBowlers.end()), asBowlers.end()) << n;
    }

    // A captain left out is replaced by the best captain of line-up 0 (120, rating 60).
    pList->m_usCaptainId = 999;
    SquadSelectFinish();
    EXPECT_TRUE(TeamListIsInXI(pList->m_ausMultiDayLineup[0], 120));
    EXPECT_EQ(pList->m_usCaptainId, 120);
}

TEST_F(SquadSelectTest, AReplacedCaptainTiesGoToTheEarlierBattingPlace)
{
    CRICKETTEAMLIST* pList = Squad([](int i, SquadPlayer& s) {
        s.iB = kaiSquadB[i];
        s.uCaptaincy = (i == 2 || i == 4) ? 40 : 5;
    });
    // Needed because the fixture began with an empty scratch squad, which finishing would write
    // over the stored one.
    SquadSelectBegin(TEAM_ENGLAND, 89, 90, 1);
    pList->m_usCaptainId = 0;
    SquadSelectFinish();
    // 103 bats third and 105 fifth: both rate 40.
    EXPECT_EQ(pList->m_ausMultiDayLineup[0][2], 103);
    EXPECT_EQ(pList->m_ausMultiDayLineup[0][4], 105);
    EXPECT_EQ(pList->m_usCaptainId, 103);
}

TEST_F(SquadSelectTest, TheScratchSquadTakesTwentyAndGivesThemBack)
{
    // These ids have no player records; the scratch squad handles bare ids and doesn't need the
    // database.
    for (int i = 0; i < kSquadSize; ++i) {
        EXPECT_EQ(SquadSelectIsSquadFull(), 0);
        EXPECT_EQ(SquadSelectAddPlayer(500 + i), 1);
    }
    EXPECT_EQ(SquadSelectIsSquadFull(), 1);
    EXPECT_EQ(SquadSelectAddPlayer(600), 0);
    EXPECT_EQ(SquadSelectRemovePlayer(600), 0);
    EXPECT_EQ(SquadSelectRemovePlayer(0), 0);
    EXPECT_EQ(SquadSelectRemovePlayer(505), 1);
    // Removal zeroes the place and doesn't move the later players up, so the next one added lands
    // at index 5.
    EXPECT_EQ(SquadSelectGetTeamList()->m_ausSquad[5], 0);
    EXPECT_EQ(SquadSelectRemovePlayer(505), 0);
    // The next player takes the free place; duplicates are the screen's to prevent.
    EXPECT_EQ(SquadSelectAddPlayer(501), 1);
    EXPECT_EQ(SquadSelectGetTeamList()->m_ausSquad[5], 501);
    SquadSelectReset();
    for (uint16_t us : SquadSelectGetTeamList()->m_ausSquad)
        EXPECT_EQ(us, 0);
    // Resetting empties the squad but keeps the team and both screen numbers given to
    // SquadSelectBegin.
    EXPECT_EQ(SquadSelectGetTeamId(), TEAM_ENGLAND);
    EXPECT_EQ(SquadSelectGetBackScreen(), 89);
    EXPECT_EQ(SquadSelectGetContinueScreen(), 90);
}

TEST_F(SquadSelectTest, BeginModesAndTheStoredListCopies)
{
    CRICKETTEAMLIST* pStored = TeamListGetById(TEAM_INDIA);
    pStored->m_ausSquad[3] = 77;
    SquadSelectGetTeamList()->m_ausSquad[0] = 5;
    // The team id changes to India all the same; only the list is kept.
    SquadSelectBegin(TEAM_INDIA, 1, 2, 2);  // any other mode keeps the scratch list
    EXPECT_EQ(SquadSelectGetTeamList()->m_ausSquad[0], 5);
    EXPECT_EQ(SquadSelectGetTeamId(), TEAM_INDIA);
    SquadSelectBegin(TEAM_INDIA, 1, 2, 1);
    EXPECT_EQ(0, memcmp(SquadSelectGetTeamList(), pStored, sizeof(CRICKETTEAMLIST)));
    SquadSelectBegin(TEAM_INDIA, 1, 2, 0);
    EXPECT_EQ(SquadSelectGetTeamList()->m_ausSquad[3], 0);
    // Fills from the stored list even after a mode 0 begin, which had left the scratch squad
    // empty.
    SquadSelectAutoFill();
    EXPECT_EQ(SquadSelectGetTeamList()->m_ausSquad[3], 77);

    // A team id from a damaged record: no list to copy, finish or fill from.
    SquadSelectBegin(TEAM_INDIA, 1, 2, 1);
    SquadSelectBegin(kTeamCount + 5, 1, 2, 1);
    EXPECT_EQ(SquadSelectGetTeamList()->m_ausSquad[3], 0) << "the last team's squad is not shown for this one";
    // A marker: SquadSelectAutoFill must leave it alone when the team has no stored list.
    SquadSelectGetTeamList()->m_ausSquad[0] = 9;
    SquadSelectAutoFill();
    EXPECT_EQ(SquadSelectGetTeamList()->m_ausSquad[0], 9);
    SquadSelectFinish();
    EXPECT_EQ(m_sLog.CountLines("(SquadSelectBegin) : Invalid Team List!!!"), 1);
    EXPECT_EQ(m_sLog.CountLines("(SquadSelectAutoFill) : Invalid Team List!!!"), 1);
    EXPECT_EQ(m_sLog.CountLines("(SquadSelectFinish) : Invalid Team List!!!"), 1);
}

TEST_F(SquadSelectTest, WithoutTheScreenTheListsAreLeftAlone)
{
    EXPECT_EQ(SquadSelectGetPlayerList(), nullptr);
    EXPECT_EQ(SquadSelectGetStatsList(), nullptr);
    EXPECT_EQ(SquadSelectGetSquadList(), nullptr);
    SquadSelectFillPlayerList();
    SquadSelectFillSquadList();
    SquadSelectFillStatsList();
    EXPECT_EQ(Logged("(SquadSelectFillStatsList) : Invalid Toggle!!!"), 1);
}

TEST_F(SquadSelectTest, TheQueueHandsOutTeamsInTheOrderPushed)
{
    // The fixture's SetUp doesn't touch the queue, so the test empties it itself.
    SquadSelectQueueReset();
    EXPECT_EQ(SquadSelectQueueIsPending(), 0);
    EXPECT_EQ(SquadSelectQueuePop(), kTeamNone);
    SquadSelectQueuePush(TEAM_KENT);
    SquadSelectQueuePush(TEAM_AUSTRALIA);
    EXPECT_EQ(SquadSelectQueueIsPending(), 1);
    EXPECT_EQ(SquadSelectQueuePop(), TEAM_KENT);
    // A push takes the first free place and a pop the first one in use, so Essex comes out before
    // Australia although it was pushed later. Push order holds only while no freed place is
    // refilled.
    SquadSelectQueuePush(TEAM_ESSEX);  // into the place Kent left
    EXPECT_EQ(SquadSelectQueuePop(), TEAM_ESSEX);
    EXPECT_EQ(SquadSelectQueuePop(), TEAM_AUSTRALIA);
    EXPECT_EQ(SquadSelectQueuePop(), kTeamNone);
    EXPECT_EQ(SquadSelectQueueIsPending(), 0);
    // A full queue ignores what is pushed after its 69 places.
    for (int i = 0; i < kSquadQueueSlots + 3; ++i)
        SquadSelectQueuePush(i % kTeamCount);
    for (int i = 0; i < kSquadQueueSlots; ++i)
        EXPECT_EQ(SquadSelectQueuePop(), i % kTeamCount);
    EXPECT_EQ(SquadSelectQueuePop(), kTeamNone);
}

}  // namespace
