// The shot table: its rows, the four-group legality rule, predicates and choosers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "lib/batsman/batsman.h"
#include "lib/system/game/game.h"
#include "tests/batsman/standins.h"

namespace {

// With each bit set no group can fail, so whatever is still absent from the list was turned down
// by the row's own condition.
constexpr uint32_t kEverything = 0xffffffffu;

// Each test starts from a zeroed pair of batsmen, with record 0 as striker and record 1 as
// non-striker. The game object is global, so the setup has to undo whatever an earlier test left
// in it.
class ShotTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWorld();
        S_Game* psGame = theGame();
        memset(psGame->asBatsmen, 0, sizeof(psGame->asBatsmen));
        psGame->asBatsmen[1].iRole = BATSMAN_ROLE_NONSTRIKER;
        // With no pad the striker counts as computer-controlled, which the square cut test depends
        // on.
        psGame->apControllerPads[CONTROLLER_STRIKER] = nullptr;
        psGame->iZDir = 1;
    }
    S_Batsman* Striker() { return &theGame()->asBatsmen[0]; }

    // Turns the listed shots into row numbers, kept in the order the list gives them, so tests can
    // compare whole lists. The buffer has room for the entire table, the most that a list without
    // repeats can hold.
    std::vector<int> Legal(uint32_t uMask)
    {
        const S_BatsmanShot* apList[kShotTableRows];
        int iCount = BatsmanShotListLegal(apList, uMask);
        std::vector<int> rows;
        for (int i = 0; i < iCount; ++i)
            rows.push_back(BatsmanShotRowIndex(apList[i]));
        return rows;
    }
};

bool Contains(const std::vector<int>& rows, int iRow)
{
    return std::find(rows.begin(), rows.end(), iRow) != rows.end();
}

}  // namespace

// Both ball flags are set and the mask is full, so nothing outside the rows themselves holds them
// back. Rows 7 and 9 act as the control: they must appear, which proves that the flags were seen.
TEST_F(ShotTable, RowsSixEightAndTenAreNeverLegal)
{
    for (int bSpinner = 0; bSpinner < 2; ++bSpinner) {
        for (float fAimZ : {0.0f, 4.0f, 9.0f}) {
            World().bSpinner = bSpinner;
            World().vAim = {0.0f, 0.0f, fAimZ};
            Striker()->bBallAtHead = 1;
            Striker()->bBallAtBody = 1;
            std::vector<int> rows = Legal(kEverything);
            EXPECT_FALSE(Contains(rows, 6));
            EXPECT_FALSE(Contains(rows, 8));
            EXPECT_FALSE(Contains(rows, 10));
            EXPECT_TRUE(Contains(rows, 7));  // at the head
            EXPECT_TRUE(Contains(rows, 9));  // at the body
        }
    }
}

TEST_F(ShotTable, EveryGroupMustShareABit)
{
    // Each of the four checks leaves out one group (loft, bowling, keys, directions) and must get
    // an empty list, however many bits the other three share.
    const uint32_t kAllBowling = SHOT_MASK_BOWLING;
    EXPECT_TRUE(Legal(SHOT_MASK_DIRECTIONS | SHOT_MASK_KEYS | kAllBowling).empty())  // no loft
        << "a mask without loft";
    EXPECT_TRUE(Legal(SHOT_MASK_DIRECTIONS | SHOT_MASK_KEYS | SHOT_MASK_LOFT).empty());
    EXPECT_TRUE(Legal(SHOT_MASK_DIRECTIONS | SHOT_MASK_LOFT | kAllBowling).empty());
    EXPECT_TRUE(Legal(SHOT_MASK_KEYS | SHOT_MASK_LOFT | kAllBowling).empty());

    // Stick right with X on the ground against a fast bowler: rows 35 and 36 only.
    std::vector<int> rows = Legal(SHOT_FLAG_DIR_90 | SHOT_FLAG_X | SHOT_FLAG_GROUND | SHOT_FLAG_FAST);
    EXPECT_EQ(rows, (std::vector<int>{35, 36}));
    // Widening a group widens the list, in table order.
    rows = Legal(SHOT_FLAG_DIR_90 | SHOT_FLAG_X | SHOT_FLAG_TRIANGLE | SHOT_FLAG_GROUND |
                 SHOT_FLAG_AIR | SHOT_FLAG_FAST);
    EXPECT_EQ(rows, (std::vector<int>{35, 36, 37, 38, 40}));
    // Leaves answer no key, so no mask lists them.
    for (int iRow : Legal(kEverything))
        EXPECT_FALSE(BatsmanShotIsLeave(BatsmanShotGetRow(iRow))) << iRow;
}

TEST_F(ShotTable, StraightAndFullDecidesTheDefence)
{
    // 0.2 off the line still counts as straight and 0.5 does not. The straight full ball lets row
    // 4 in and shuts rows 0 and 27 out; moving it wide swaps rows 4 and 0.
    World().vAim = {0.2f, 0.0f, -9.0f};  // straight, 9 m from the middle
    std::vector<int> rows = Legal(kEverything);
    EXPECT_TRUE(Contains(rows, 4));
    EXPECT_FALSE(Contains(rows, 0));
    EXPECT_FALSE(Contains(rows, 27));
    World().vAim = {0.5f, 0.0f, -9.0f};  // wide of the line
    rows = Legal(kEverything);
    EXPECT_FALSE(Contains(rows, 4));
    EXPECT_TRUE(Contains(rows, 0));
}

TEST_F(ShotTable, TheSquareCutWantsAHumanOrAWideBall)
{
    // The mask stays the same throughout, so only the crease position and the pad decide. A
    // computer striker gets row 17 at -0.6 but not at 0.3, and a striker with a pad gets it even
    // at 0.
    const uint32_t kMask = SHOT_FLAG_DIR_M90 | SHOT_FLAG_X | SHOT_FLAG_GROUND | SHOT_FLAG_FAST;
    Striker()->fCreaseX = 0.3f;
    EXPECT_TRUE(Legal(kMask).empty());
    Striker()->fCreaseX = -0.6f;
    EXPECT_EQ(Legal(kMask), (std::vector<int>{17}));
    Striker()->fCreaseX = 0.0f;
    // This is just the address of the test world, not a real pad, so the code under test may
    // compare it with null but must not read through it.
    S_Pad* pPad = reinterpret_cast<S_Pad*>(&World());
    theGame()->apControllerPads[CONTROLLER_STRIKER] = pPad;
    EXPECT_EQ(Legal(kMask), (std::vector<int>{17}));
    theGame()->apControllerPads[CONTROLLER_STRIKER] = nullptr;
}

TEST_F(ShotTable, LeavesByLineAndLength)
{
    // Short at the body from a spinner: no leave fits, so the fall-back leave.
    World().bSpinner = 1;
    World().vAim = {0.0f, 0.0f, 2.0f};
    Striker()->fCreaseY = 1.4f;
    Striker()->fStumpsX = 0.0f;  // the striker stands at x 0: the ball is at him
    // The choice is random, so it is drawn repeatedly: one draw could hit the fall-back row by
    // luck.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(BatsmanShotRowIndex(BatsmanShotRandomLeave()), SHOT_ROW_LEAVE02);

    // The same ball from a pace bowler: one of the four ducks and sways.
    World().bSpinner = 0;
    std::set<int> seen;
    // The set gathers each row that turns up, so the comparison catches both a missing row and an
    // unwanted one. If the four are equally likely, 200 draws miss one of them with a chance below
    // one in 10^24.
    for (int i = 0; i < 200; ++i)
        seen.insert(BatsmanShotRowIndex(BatsmanShotRandomLeave()));
    EXPECT_EQ(seen, (std::set<int>{65, 66, 67, 68}));

    // A full ball from a spinner: the two full-length leaves.
    World().bSpinner = 1;
    // Only the length and the bowler have changed; the crease and stumps values set above still
    // hold.
    World().vAim = {0.0f, 0.0f, 7.0f};
    seen.clear();
    for (int i = 0; i < 200; ++i)
        seen.insert(BatsmanShotRowIndex(BatsmanShotRandomLeave()));
    EXPECT_EQ(seen, (std::set<int>{62, 63}));
}

TEST_F(ShotTable, DefaultsFollowTheLength)
{
    // The change from short to full lies above 3.5 and no higher than 4.0. The -6 case shows that
    // distance counts and not its sign.
    const struct {
        float fAimZ;
        int iRow;
    } kCases[] = {{2.0f, SHOT_ROW_DEFAULT_SHORT}, {3.5f, SHOT_ROW_DEFAULT_SHORT},
                  {4.0f, SHOT_ROW_DEFAULT_FULL}, {-6.0f, SHOT_ROW_DEFAULT_FULL}};
    for (const auto& c : kCases) {
        World().vAim = {0.0f, 0.0f, c.fAimZ};
        EXPECT_EQ(BatsmanShotRowIndex(BatsmanShotDefault()), c.iRow) << c.fAimZ;
    }
    // No row of the class: the default.
    World().vAim = {0.0f, 0.0f, 2.0f};
    // The default depends on the length, so the aim is set first and both calls answer for the
    // same short ball.
    EXPECT_EQ(BatsmanShotRandomOfClass(0x12345, kEverything), BatsmanShotDefault());
    // The hooks: class 1024 on the ground are rows 44, 46 and 47.
    std::set<int> seen;
    // The mask holds a loft bit alone, which would give an empty list under the four-group rule,
    // yet rows are found here. Row 45 is row 44's stroke in the air, so the ground bit keeps it
    // out.
    for (int i = 0; i < 200; ++i)
        seen.insert(BatsmanShotRowIndex(BatsmanShotRandomOfClass(1024, SHOT_FLAG_GROUND)));
    EXPECT_EQ(seen, (std::set<int>{44, 46, 47}));
}

TEST_F(ShotTable, ShuffleIsAPermutation)
{
    const S_BatsmanShot* apList[kShotTableRows];
    int iCount = BatsmanShotListLegal(apList, kEverything);
    // Stops the test if the list is short, because the check for movement needs many possible
    // orders. Eleven shots already have 39,916,800, so five shuffles that all keep the first order
    // are practically impossible.
    ASSERT_GT(iCount, 10);
    std::vector<const S_BatsmanShot*> before(apList, apList + iCount);
    bool bMoved = false;
    for (int iRound = 0; iRound < 5; ++iRound) {
        BatsmanShotShuffle(apList, iCount);
        std::vector<const S_BatsmanShot*> after(apList, apList + iCount);
        bMoved |= after != before;
        // Sorting by address removes the order, so equality means that no shot was lost, doubled
        // or swapped for another.
        std::sort(after.begin(), after.end());
        std::vector<const S_BatsmanShot*> sorted = before;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(after, sorted);
    }
    EXPECT_TRUE(bMoved);
    BatsmanShotShuffle(apList, 0);  // nothing to do, no harm
    // A null list must be tolerated even when the count says there are entries.
    BatsmanShotShuffle(nullptr, 5);
}

TEST_F(ShotTable, AccessorsAndLookups)
{
    const S_BatsmanShot* psRow40 = BatsmanShotGetRow(SHOT_ROW_SHOT24);
    // Rows 40 and 49 share an animation and the lookup returns row 40, so an animation number
    // alone cannot lead back to row 49.
    EXPECT_EQ(BatsmanShotFindByAnim(BatsmanShotGetAnim(psRow40)), psRow40);
    EXPECT_EQ(BatsmanShotGetAnim(BatsmanShotGetRow(49)), BatsmanShotGetAnim(psRow40));
    EXPECT_EQ(BatsmanShotFindByAnim(-5), nullptr);
    EXPECT_EQ(BatsmanShotGetRow(-1), nullptr);
    EXPECT_EQ(BatsmanShotGetRow(kShotTableRows), nullptr);

    // Rows 44 and 45 differ only in loft.
    const S_BatsmanShot* ps44 = BatsmanShotGetRow(44);
    const S_BatsmanShot* ps45 = BatsmanShotGetRow(45);
    EXPECT_EQ(ps44->iAnim, ps45->iAnim);
    EXPECT_EQ(ps44->iSaf, ps45->iSaf);
    // XOR keeps only the bits that differ. Getting both loft bits means that one row has ground,
    // the other has air, and the remaining flags agree.
    EXPECT_EQ(ps44->uFlags ^ ps45->uFlags, (uint32_t)(SHOT_FLAG_GROUND | SHOT_FLAG_AIR));

    // A null shot is valid input for these accessors: it gives class 1, type 0, no to the
    // predicates and a null shot file.
    EXPECT_EQ(BatsmanShotGetClass(nullptr), 1u);
    EXPECT_EQ(BatsmanShotGetType(nullptr), 0);
    EXPECT_EQ(BatsmanShotIsAdvance(nullptr), 0);
    EXPECT_EQ(BatsmanShotIsClass1024(nullptr), 0);
    EXPECT_TRUE(BatsmanShotIsClass1024(ps44));
    EXPECT_TRUE(BatsmanShotIsClass4(BatsmanShotGetRow(0)));
    EXPECT_TRUE(BatsmanShotIsClass8(BatsmanShotGetRow(5)));
    EXPECT_TRUE(BatsmanShotIsClass256(BatsmanShotGetRow(41)));
    EXPECT_TRUE(BatsmanShotIsAdvance(BatsmanShotGetRow(52)));
    EXPECT_TRUE(BatsmanShotIsLeave(BatsmanShotGetRow(62)));
    EXPECT_EQ(BatsmanShotGetEdgeSaf(BatsmanShotGetRow(1)), kSafNone);
    EXPECT_EQ(BatsmanShotGetSaf(BatsmanShotGetRow(1)), BatsmanGetSafShot(14));
    EXPECT_EQ(BatsmanShotGetSaf(nullptr), nullptr);

    // Eight bytes hold seven characters and the terminator.
    char szName[8];
    EXPECT_EQ(BatsmanShotGetName(BatsmanShotGetRow(62), szName, sizeof(szName)), 1);
    EXPECT_STREQ(szName, "Leave01");  // cut to the buffer
    char szFull[32];
    BatsmanShotGetName(BatsmanShotGetRow(35), szFull, sizeof(szFull));
    EXPECT_STREQ(szFull, "shot19.anm");
}

TEST_F(ShotTable, EveryRowNamesRealFilesAndOneKindOfKey)
{
    std::set<int> anims;
    for (int i = 0; i < kShotTableRows; ++i) {
        const S_BatsmanShot* ps = BatsmanShotGetRow(i);
        EXPECT_GE(ps->iSaf, 0) << i;
        EXPECT_LT(ps->iSaf, kSafFileCount) << i;
        EXPECT_TRUE(ps->iEdgeSaf == kSafNone || (ps->iEdgeSaf >= 1 && ps->iEdgeSaf <= 3)) << i;
        // The leave flag is counted with the keys, so a leave must carry no key bit and any other
        // row exactly one.
        int iKeys = __builtin_popcount(ps->uFlags & (SHOT_MASK_KEYS | SHOT_FLAG_LEAVE));
        EXPECT_EQ(iKeys, 1) << i;
        EXPECT_NE(ps->uFlags & SHOT_MASK_LOFT, 0u) << i;
        EXPECT_NE(ps->uFlags & SHOT_MASK_BOWLING, 0u) << i;
        EXPECT_GE(ps->cType, 1) << i;
        EXPECT_LE(ps->cType, 24) << i;
        anims.insert(ps->iAnim);
    }
    // 65 strokes and four repeats make 69 rows. A new row with its own animation raises this
    // number.
    EXPECT_EQ(anims.size(), 65u);  // rows 45, 49, 51 and 61 reuse an earlier row's stroke
}

TEST_F(ShotTable, BowlingBitsAndChance)
{
    // Types 2 and 3 share the spin bit. An unknown type gives no bit, and a mask without bowling
    // bits lists nothing.
    EXPECT_EQ(BatsmanShotBowlingBit(1), (uint32_t)SHOT_FLAG_MEDIUM);
    EXPECT_EQ(BatsmanShotBowlingBit(2), (uint32_t)SHOT_FLAG_SPIN);
    EXPECT_EQ(BatsmanShotBowlingBit(3), (uint32_t)SHOT_FLAG_SPIN);
    EXPECT_EQ(BatsmanShotBowlingBit(4), (uint32_t)SHOT_FLAG_SWING);
    EXPECT_EQ(BatsmanShotBowlingBit(5), (uint32_t)SHOT_FLAG_FAST);
    EXPECT_EQ(BatsmanShotBowlingBit(-1), 0u);
    // The ends must be exact: 0 never succeeds and 1 never fails, whatever number is drawn.
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(RandomChance(0.0f));
        EXPECT_TRUE(RandomChance(1.0f));
    }
}
