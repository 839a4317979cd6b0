// The controller swaps of the game record.
#include <gtest/gtest.h>

#include <vector>

#include "lib/fielder/fielder.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"

namespace {
// Checks which pad ends up under which controller after the game record's swaps, and which pad is
// handed on to the fielder control. PlayerCtrlGet and PlayerCtrlAssignController are defined here:
// a flag decides whether a fielder control exists, and a list logs the pads assigned to it. SetUp
// gives the controllers four distinct pads and empties the log before a test runs, so the expected
// results are plain pad addresses.
bool g_bFielderControl = false;
alignas(16) unsigned char g_aucControl[16];
std::vector<S_Pad*> g_apAssigned;
S_Pad g_asPads[4];
}  // namespace

S_PlayerCtrl* PlayerCtrlGet(void)
{
    return g_bFielderControl ? reinterpret_cast<S_PlayerCtrl*>(g_aucControl) : nullptr;
}
void PlayerCtrlAssignController(S_Pad* psPad) { g_apAssigned.push_back(psPad); }

namespace {

class Swaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        S_Game* psGame = theGame();
        for (int i = 0; i < CONTROLLER_COUNT; ++i)
            psGame->apControllerPads[i] = &g_asPads[i];
        // The two flags start unequal, because an exchange of equal flags could not be seen.
        psGame->abSideCpu[SIDE_BATTING] = 0;
        psGame->abSideCpu[SIDE_BOWLING] = 1;
        g_apAssigned.clear();
        g_bFielderControl = false;
    }
    void TearDown() override
    {
        // The game record outlives the test, so its pointers to the pads are taken out again.
        for (S_Pad*& p : theGame()->apControllerPads)
            p = nullptr;
    }
    static S_Pad* const* Pads(void) { return theGame()->apControllerPads; }
};

}  // namespace

TEST_F(Swaps, BatsmenAndBowlerFielder)
{
    ControlSwapBatsmen();
    EXPECT_EQ(Pads()[CONTROLLER_STRIKER], &g_asPads[1]);
    EXPECT_EQ(Pads()[CONTROLLER_NONSTRIKER], &g_asPads[0]);
    EXPECT_EQ(Pads()[CONTROLLER_BOWLER], &g_asPads[2]);

    // Without the fielder control nothing is re-attached; with it, the new fielder's pad.
    ControlSwapBowlerFielder();
    EXPECT_EQ(Pads()[CONTROLLER_BOWLER], &g_asPads[3]);
    EXPECT_EQ(Pads()[CONTROLLER_FIELDER], &g_asPads[2]);
    EXPECT_TRUE(g_apAssigned.empty());
    g_bFielderControl = true;
    // This second swap undoes the first: pad 3 returns to the fielder and is therefore the one pad
    // logged.
    ControlSwapBowlerFielder();
    ASSERT_EQ(g_apAssigned.size(), 1u);
    EXPECT_EQ(g_apAssigned[0], &g_asPads[3]);
    EXPECT_EQ(theGame()->abSideCpu[SIDE_BATTING], 0);
}

TEST_F(Swaps, SidesChangePairsAndFlagsAndTwiceRestores)
{
    g_bFielderControl = true;
    ControlSwapSides();
    EXPECT_EQ(Pads()[CONTROLLER_STRIKER], &g_asPads[2]);
    EXPECT_EQ(Pads()[CONTROLLER_NONSTRIKER], &g_asPads[3]);
    EXPECT_EQ(Pads()[CONTROLLER_BOWLER], &g_asPads[0]);
    EXPECT_EQ(Pads()[CONTROLLER_FIELDER], &g_asPads[1]);
    EXPECT_EQ(theGame()->abSideCpu[SIDE_BATTING], 1);
    EXPECT_EQ(theGame()->abSideCpu[SIDE_BOWLING], 0);
    ASSERT_EQ(g_apAssigned.size(), 1u);
    EXPECT_EQ(g_apAssigned[0], &g_asPads[1]);

    ControlSwapSides();
    // Two swaps must cancel out, so controller i has pad i again, as SetUp left it.
    for (int i = 0; i < CONTROLLER_COUNT; ++i)
        EXPECT_EQ(Pads()[i], &g_asPads[i]) << i;
    EXPECT_EQ(theGame()->abSideCpu[SIDE_BATTING], 0);
    EXPECT_EQ(theGame()->abSideCpu[SIDE_BOWLING], 1);
}
