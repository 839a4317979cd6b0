// The small game-level calls: who plays (computer only or not), the stadium wind, the
// umpires' shirts by match format, and the free camera's input by debug channel.
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"
#include "tests/system_gamestart/gamestart_fixture.h"

TEST_F(GameChainTest, CpuOnlyWhenNeitherStrikerNorBowlerHasAController)
{
    struct {
        bool abSlots[CONTROLLER_COUNT];  // striker, non-striker, bowler, fielder
        int iCpuOnly;
    } asCases[] = {
        {{false, false, false, false}, 1},
        {{true, false, false, false}, 0},
        {{false, false, true, false}, 0},
        {{true, true, true, true}, 0},
        // The second slot of a side does not count.
        {{false, true, false, true}, 1},
    };
    for (const auto& sCase : asCases) {
        for (int k = 0; k < CONTROLLER_COUNT; ++k)
            theGame()->apControllerPads[k] = sCase.abSlots[k] ? FakePad() : nullptr;
        EXPECT_EQ(GameIsCpuOnly(), sCase.iCpuOnly);
    }
    for (S_Pad*& psPad : theGame()->apControllerPads)
        psPad = nullptr;
}

TEST_F(GameChainTest, UmpiresWearTheShirtOfTheMatchFormat)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    struct {
        int16_t sOversLimit;
        const char* pszShirt;
    } asCases[] = {{-1, "ump"}, {50, "umpx"}, {20, "umpx"}, {0, "umpx"}};
    for (const auto& sCase : asCases) {
        pMatch->m_sOversLimit = sCase.sOversLimit;
        EXPECT_STREQ(GameUmpireShirtTextureName(pMatch), sCase.pszShirt) << sCase.sOversLimit;
    }
    // The shirt is looked up in the umpires' dictionary; without it nobody is dressed.
    pMatch->m_sOversLimit = 50;
    GameSetUmpireTextures();
    EXPECT_EQ(PendingCallCount("RwTexDictionaryFindNamedTexture"), 1);
    EXPECT_EQ(PendingCallCount("engineGetPlayerPartGeometry"), 0);
    EXPECT_TRUE(AnyLineHas(m_log.Take(), "umpx"));
}

TEST_F(GameChainTest, TheWindStartsOneOfTheFourFlagMorphsOnChannelZero)
{
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(GameSetStadiumWind(theGameEngine()), -2);  // no flag morph is loaded
    int iTotal = 0;
    for (int iMorph = 100; iMorph <= 103; ++iMorph) {
        EXPECT_GT(PendingCallCount("engineStartFlagMorph", iMorph), 0) << iMorph;
        iTotal += PendingCallCount("engineStartFlagMorph", iMorph);
    }
    EXPECT_EQ(iTotal, 200);
}

TEST_F(GameChainTest, TheCurrentPadDrivesTheFreeCameraOnItsDebugChannel)
{
    ASSERT_NE(PadInit(nullptr, nullptr), nullptr);
    S_Pad* psPad = PadGetSlot(0, 0);
    ASSERT_NE(psPad, nullptr);
    PadSetPlayerPad(0, psPad);
    PadSetCurrent(psPad);
    struct {
        int iChannel;
        int iKeyboardAndMouse;
        int iController;
    } asCases[] = {{3, 1, 0}, {0, 0, 1}, {1, 0, 0}, {2, 0, 0}};
    for (const auto& sCase : asCases) {
        DebugPadSetAll(sCase.iChannel);
        PendingCallsReset();
        GameUserCameraInput();
        EXPECT_EQ(PendingCallCount("FreeCameraUpdate"), sCase.iKeyboardAndMouse) << sCase.iChannel;
        EXPECT_EQ(PendingCallCount("FreeCameraUpdateFromController"), sCase.iController) << sCase.iChannel;
    }
    DebugPadSetAll(0);
    PadShutdown();
}
