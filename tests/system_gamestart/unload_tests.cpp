// The match unload: its order, what it frees and clears itself (the players' animation
// controllers, the ball dictionary, the weather object, the background movie, the camera
// director), a second unload releasing nothing twice, and ten matches in and out.
#include <cstdlib>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "tests/system_gamestart/gamestart_fixture.h"

namespace {

template <typename T>
T* Fake(uintptr_t u)
{
    return reinterpret_cast<T*>(u);
}

}  // namespace

TEST_F(GameChainTest, UnloadReleasesInItsOrder)
{
    EXPECT_EQ(GameUnloadMatch(), 1);
    EXPECT_TRUE(CalledInOrder({
        "StadiumScoreboardUnload", "RainFinish", "CoversUnload", "UnloadBatHeldKeys",
        "ReplayFreeCameraOptions", "ReplayRecordOff", "ReplayDestroy", "GameAudioEvent",
        "OverlayCameraDestroy", "CameraFreeOptions", "engineDestroyAnimationControl",
        "enginePredictionFree", "DebugDrawReleaseAll", "engineUnLoadAllAnimations",
        "engineDestroyAllLights", "engineDestroyCrowd", "engineUnLoadBall", "engineUnLoadPosts",
        "engineUnLoadFlags", "engineUnLoadSky", "UnloadPlayerCursors", "CursorClearAll",
        "UtilUnloadSimpleStruct", "UnloadPitchAds", "engineUnLoadPitch", "UnloadSumps",
        "engineWeatherWiseDestroy", "engineVideoScreenRelease", "UnloadVideo",
        "DestroyAnimatedStadiumFlags", "DestroyFloodLights", "UnloadBowlingCursor", "DustDestroy",
        "UnloadStadium", "PlayerCtrlFree", "engineDestroyShadows", "engineDestroyTeam",
        "UnloadBatTextures", "UnloadPlayerTextures", "UnloadKitNumbers", "CutSceneFlushQueue"}));
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 21), 1);
    EXPECT_EQ(PendingCallCount("engineDestroyAnimationControl"), kEnginePlayerSlots);
    // Nothing was held: no dictionary and no movie to destroy.
    EXPECT_EQ(PendingCallCount("RwTexDictionaryDestroy"), 0);
    EXPECT_EQ(PendingCallCount("MpegTextureDestroy"), 0);
}

TEST_F(GameChainTest, UnloadDestroysTheNextControllerOfASlotInAChangeOver)
{
    S_GameEngine* psEngine = theGameEngine();
    psEngine->EnginePlayers[4].pNextAC = Fake<S_AnimationControl>(0x40);
    psEngine->EnginePlayers[13].pNextAC = Fake<S_AnimationControl>(0x80);
    GameUnloadMatch();
    EXPECT_EQ(PendingCallCount("engineDestroyAnimationControl"), kEnginePlayerSlots + 2);
    EXPECT_EQ(PendingCallCount("engineDestroyAnimationControl", 4), 2);
    EXPECT_EQ(PendingCallCount("engineDestroyAnimationControl", 13), 2);
    for (const S_EnginePlayer& sPlayer : psEngine->EnginePlayers) {
        EXPECT_EQ(sPlayer.pAC, nullptr);
        EXPECT_EQ(sPlayer.pNextAC, nullptr);
    }
}

TEST_F(GameChainTest, ASecondUnloadReleasesNothingTwice)
{
    S_GameEngine* psEngine = theGameEngine();
    psEngine->pBallDictionary = Fake<RwTexDictionary>(0x10);
    psEngine->pWeatherEffect = Fake<void>(0x20);
    FeGetRoot()->mpBackgroundMovie = Fake<S_MpegTexture>(0x30);
    // The director is a real block: the sanitizer build catches a double free or a leak.
    theGame()->pCameraDirector = static_cast<S_CameraDirector*>(engineMalloc(4096));

    GameUnloadMatch();
    EXPECT_EQ(psEngine->pBallDictionary, nullptr);
    EXPECT_EQ(psEngine->pWeatherEffect, nullptr);
    EXPECT_EQ(FeGetRoot()->mpBackgroundMovie, nullptr);
    EXPECT_EQ(theGame()->pCameraDirector, nullptr);
    EXPECT_EQ(PendingCallCount("RwTexDictionaryDestroy"), 1);
    EXPECT_EQ(PendingCallCount("MpegTextureDestroy"), 1);
    EXPECT_TRUE(CalledInOrder({"engineUnLoadBall", "RwTexDictionaryDestroy", "engineUnLoadPosts"}));
    EXPECT_TRUE(CalledInOrder({"DustDestroy", "MpegTextureDestroy", "UnloadStadium"}));

    PendingCallsReset();
    GameUnloadMatch();
    EXPECT_EQ(PendingCallCount("RwTexDictionaryDestroy"), 0);
    EXPECT_EQ(PendingCallCount("MpegTextureDestroy"), 0);
}

TEST_F(GameChainTest, TenMatchesInAndOutLeaveNothingBehind)
{
    // Each round: the loader's camera director, the match entry, the over set-up's new-match
    // defaults, and the unload. The sanitizer build reports anything left allocated.
    for (int iMatch = 0; iMatch < 10; ++iMatch) {
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        theGame()->pCameraDirector = static_cast<S_CameraDirector*>(engineMalloc(4096));
        GameInitOneTime();
        GameSetNewMatchDefaults(theGame());
        EXPECT_EQ(GameUnloadMatch(), 1);
        EXPECT_EQ(theGame()->pCameraDirector, nullptr);
    }
}
