// The start-up chain (its order, the scene record it empties, the pack as the engine's file
// interface) and the shutdown chain down to the engine and the pack.
#include <cstdio>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/memory/memory.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "lib/tournament/tournament.h"
#include "lib/system/settings/settings.h"
#include "platform/device/device.h"
#include "tests/system_gamestart/gamestart_fixture.h"

namespace {

// 1.5 MiB (3 * 512 * 1024), handed to RwEngineInit by the tests that start the engine by hand.
constexpr uint32_t kArenaBytes = 1572864;

// The pack the settings name by default: Data/cricket_pc.gob under the working folder.
void WriteDefaultPack(const std::vector<S_PackMember>& asMembers)
{
    WritePack(asMembers, "Data/cricket_pc.gob");
    SettingsLoadIni("gamestart-tests.ini");
}

// Makes a non-null pointer that leads nowhere. The start-up has to overwrite such pointers without
// following or freeing them.
void* Junk(uintptr_t u)
{
    return reinterpret_cast<void*>(u);
}

}  // namespace

TEST_F(GameChainTest, StartUpRunsItsStepsInOrder)
{
    WriteDefaultPack({{"\\Frontend\\note.txt", Bytes("x")}});
    // The unlocks are reset first so that the final check starts from a known state: bits 0x80000
    // and 0x1000000 clear and the rest set, which is 0xFEF7FFFF in 32 bits.
    UnlockResetAll();
    EXPECT_EQ(GameStartUp(), 1);
    EXPECT_TRUE(CalledInOrder({"GameAudioEvent", "engineClearCrowd", "DebugDrawInit", "TextureStreamInit",
                               "BrushManagerInit", "FeFontsLoad"}));
    EXPECT_EQ(NotedCalls().front(), "GameAudioEvent");  // the sound system starts first
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 10), 1);
    // The Robots and the grounds of 0x1000000 start locked; every other unlock stays.
    EXPECT_EQ(UnlockGetFlags(), ~(0x80000u | 0x1000000u));
}

// Fills the record with values that differ from the expected ones, runs the start-up, then checks
// what was emptied and what was kept. On the fixture's zeroed record most of these checks would
// pass even if the start-up did nothing.
TEST_F(GameChainTest, StartUpEmptiesTheMatchObjectsOfTheSceneRecord)
{
    S_GameEngine* psEngine = theGameEngine();
    psEngine->pSceneDictionary = static_cast<RwTexDictionary*>(Junk(0x10));
    psEngine->BallModel = static_cast<RpClump*>(Junk(0x20));
    psEngine->pBallDictionary = static_cast<RwTexDictionary*>(Junk(0x30));
    psEngine->TeamObject = static_cast<RpTeam*>(Junk(0x40));
    psEngine->pWeatherEffect = Junk(0x50);
    psEngine->pFloodLights = Junk(0x60);
    psEngine->FrameTime = 0.5f;
    // Every slot is filled, including the range that must survive, so that both clearing too
    // little and clearing too much show up.
    for (void*& pAnimation : psEngine->AnimationList)
        pAnimation = Junk(0x70);
    for (RpLight*& pLight : psEngine->LightSlots)
        pLight = static_cast<RpLight*>(Junk(0x80));
    for (S_EnginePlayer& sPlayer : psEngine->EnginePlayers) {
        sPlayer.pAC = static_cast<S_AnimationControl*>(Junk(0x90));
        sPlayer.pNextAC = static_cast<S_AnimationControl*>(Junk(0xa0));
        sPlayer.iFaceMorphActive = 5;
        sPlayer.iFaceMorphIndex = 7;
        // 258 is 0x102, with bits in two bytes, so clearing only the lowest byte would leave 256
        // and fail the check.
        sPlayer.iId = 258;
    }
    for (S_Simple& sSlot : psEngine->asFlagSlots)
        sSlot = S_Simple{static_cast<RpClump*>(Junk(0xb0)), static_cast<RwTexDictionary*>(Junk(0xc0))};

    GameStartUp();

    EXPECT_EQ(psEngine->pSceneDictionary, nullptr);
    EXPECT_EQ(psEngine->BallModel, nullptr);
    EXPECT_EQ(psEngine->pBallDictionary, nullptr);
    EXPECT_EQ(psEngine->TeamObject, nullptr);
    EXPECT_EQ(psEngine->pWeatherEffect, nullptr);
    EXPECT_EQ(psEngine->pFloodLights, nullptr);
    EXPECT_EQ(psEngine->FrameTime, 0.0f);
    // Not filled above: the fixture leaves it 0, so -1 can only have been written since.
    EXPECT_EQ(psEngine->iTeamPartWord, -1);
    for (int i = 0; i < kAnimationSlots; ++i) {
        // Slots 600 to 1799 must keep their pointers: 599 and 1800 are emptied, 600 and 1799 are
        // not. Comparing the two booleans checks both directions in one line.
        const bool bMatchAnimation = i < 600 || i >= 1800;
        EXPECT_EQ(psEngine->AnimationList[i] == nullptr, bMatchAnimation) << "animation " << i;
    }
    EXPECT_NE(psEngine->LightSlots[0], nullptr);  // the ambient light is not the match's
    for (int i = 1; i < kLightSlots; ++i)
        EXPECT_EQ(psEngine->LightSlots[i], nullptr);
    for (const S_EnginePlayer& sPlayer : psEngine->EnginePlayers) {
        EXPECT_EQ(sPlayer.pAC, nullptr);
        EXPECT_EQ(sPlayer.pNextAC, nullptr);
        EXPECT_EQ(sPlayer.iFaceMorphActive, -1);
        EXPECT_EQ(sPlayer.iFaceMorphIndex, 0);
        EXPECT_EQ(sPlayer.iId, 0);
    }
    for (const S_Simple& sSlot : psEngine->asFlagSlots)
        EXPECT_TRUE(sSlot.pModel == nullptr && sSlot.pDictionary == nullptr);
    EXPECT_EQ(psEngine->Ball.uFlags, 0x100u);  // the sphere style set up
}

// Starts the engine by hand, lets the start-up replace its file functions, then reads a packed
// file through them much as the C library's file calls would be used.
TEST_F(GameChainTest, StartUpMakesThePackTheEnginesFileInterface)
{
    WriteDefaultPack({{"\\Frontend\\note.txt", Bytes("first line\nsecond")}});
    RwMemoryFunctions sMemory;
    engineInstallMemoryFunctions(&sMemory);
    ASSERT_TRUE(RwEngineInit(&sMemory, 0, kArenaBytes));
    // This pointer is fetched once and used again after GameStartUp, so the test relies on the
    // table being changed in place.
    RwFileFunctions* psFiles = RwOsGetFileInterface();
    // The three writing functions are remembered here so that the end of the test can show they
    // were left alone.
    const RwFileWriteFn pfnWriteBefore = psFiles->pfnWrite;
    const RwFilePutsFn pfnPutsBefore = psFiles->pfnPuts;
    const RwFileFlushFn pfnFlushBefore = psFiles->pfnFlush;

    GameStartUp();

    const std::string sPath = DataPath("\\Frontend\\note.txt");
    EXPECT_EQ(psFiles->pfnExists(sPath.c_str()), 1);
    EXPECT_EQ(psFiles->pfnExists(DataPath("\\Frontend\\absent.txt").c_str()), 0);
    void* pHandle = psFiles->pfnOpen(sPath.c_str(), "rb");
    ASSERT_NE(pHandle, nullptr);
    char szLine[32] = {};
    ASSERT_NE(psFiles->pfnGets(szLine, sizeof(szLine), pHandle), nullptr);
    EXPECT_STREQ(szLine, "first line\n");
    // "first line" is 10 characters and the newline makes 11, so the position stands at the start
    // of "second".
    EXPECT_EQ(psFiles->pfnTell(pHandle), 11);
    char acRest[16] = {};
    // Asks for 16 items of one byte and gets the 6 that are left; that short read is what sets the
    // end-of-file state checked next.
    EXPECT_EQ(psFiles->pfnRead(acRest, 1, sizeof(acRest), pHandle), 6u);
    EXPECT_EQ(std::string(acRest, 6), "second");
    EXPECT_EQ(psFiles->pfnEof(pHandle), 1);
    // Seeking back must also clear the end-of-file state, as the following check shows.
    EXPECT_EQ(psFiles->pfnSeek(pHandle, 0, 0), 0);
    EXPECT_EQ(psFiles->pfnEof(pHandle), 0);
    EXPECT_EQ(psFiles->pfnClose(pHandle), 0);
    // Nothing is ever written through the pack.
    EXPECT_EQ(psFiles->pfnWrite, pfnWriteBefore);
    EXPECT_EQ(psFiles->pfnPuts, pfnPutsBefore);
    EXPECT_EQ(psFiles->pfnFlush, pfnFlushBefore);

    // The fixture's TearDown does not stop the engine, so a test that started it has to do so
    // itself.
    RwEngineTerm();
    engineReleaseScratchBlock();
}

TEST_F(GameChainTest, AMissingPackStillTakesOverTheEnginesFiles)
{
    std::remove("Data/cricket_pc.gob");      // an earlier test's pack
    SettingsLoadIni("gamestart-tests.ini");  // names Data/cricket_pc.gob, which is not there
    FILE* pLoose = fopen("loose.txt", "wb");
    ASSERT_NE(pLoose, nullptr);
    fputs("on the disk", pLoose);
    fclose(pLoose);
    RwMemoryFunctions sMemory;
    engineInstallMemoryFunctions(&sMemory);
    ASSERT_TRUE(RwEngineInit(&sMemory, 0, kArenaBytes));
    RwFileFunctions* psFiles = RwOsGetFileInterface();
    // Opening the loose file before the start-up proves that it exists and can be read. The null
    // result for the same path afterwards therefore comes from the change of file functions, not
    // from a missing file.
    void* pHandle = psFiles->pfnOpen("loose.txt", "rb");
    ASSERT_NE(pHandle, nullptr);  // the engine's own files read the disk
    psFiles->pfnClose(pHandle);

    // Without its pack the start-up fails, after running its whole chain.
    EXPECT_EQ(GameStartUp(), 0);
    // The fonts are the last step checked in the start-up order test, so one call here shows that
    // the missing pack did not cut the chain short.
    EXPECT_EQ(PendingCallCount("FeFontsLoad"), 1);

    // Now only the pack answers, and it holds nothing.
    EXPECT_EQ(psFiles->pfnOpen("loose.txt", "rb"), nullptr);
    // The same name under the data root fails too, so a full data path does not fall back to the
    // disk either.
    EXPECT_EQ(psFiles->pfnOpen(DataPath("\\loose.txt").c_str(), "rb"), nullptr);
    RwEngineTerm();
    engineReleaseScratchBlock();
}

TEST_F(GameChainTest, ShutdownReleasesEverythingAndStopsTheEngineAndThePack)
{
    WriteDefaultPack({{"\\Frontend\\note.txt", Bytes("x")}});
    PlatNullDeviceResetConfig();
    ASSERT_EQ(engineStart(640, 480, 32, 0), 1);
    // The shutdown gets a scene record from the engine's own allocator in place of the fixture's
    // calloc block, which is handed back with free before the pointer is replaced.
    S_GameEngine* psScene = static_cast<S_GameEngine*>(engineMalloc(sizeof(S_GameEngine)));
    ASSERT_NE(psScene, nullptr);
    memset(psScene, 0, sizeof(S_GameEngine));
    free(theGame()->Engine);
    theGame()->Engine = psScene;
    // The scene holds its empty world, which the shutdown destroys (a leak otherwise).
    engineCreateEmptyWorld(psScene);
    ASSERT_NE(psScene->World, nullptr);
    // Sets up a block of 1 << 20 bytes (1 MiB), so that the null base checked after the shutdown
    // means it was released.
    MemBlockInit(1 << 20);
    GameStartUp();
    // The pack has to answer before the shutdown; otherwise the 0 expected from the same call at
    // the end would prove nothing.
    ASSERT_EQ(hpf_exists(DataPath("\\Frontend\\note.txt").c_str()), 1);
    // Drops the calls noted by the start-up, leaving only those of the shutdown for the order
    // check.
    PendingCallsReset();

    GameShutdown();

    // This is the start-up order reversed: fonts, brushes, texture stream and debug shapes go in
    // turn, and the sound, which started first, closes last.
    EXPECT_TRUE(CalledInOrder({"FeFontsRelease", "BrushManagerShutdown", "TextureStreamShutdown",
                               "DebugDrawShutdown", "SoundClose"}));
    EXPECT_EQ(theGame()->Engine, nullptr);
    EXPECT_EQ(MemBlockGetBase(), nullptr);
    EXPECT_EQ(PadGetSystem(), nullptr);
    EXPECT_EQ(RwEngineGetOpenCount(), 0);
    EXPECT_EQ(hpf_exists(DataPath("\\Frontend\\note.txt").c_str()), 0);
    // The device configuration is reset again so that nothing from this test carries over to the
    // next.
    PlatNullDeviceResetConfig();
}
