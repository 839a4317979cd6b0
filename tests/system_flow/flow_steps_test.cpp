// The flow steps: boot, entering and leaving the front end and a match, pauses, the
// end-of-period triples, the movie states and the in-play step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/camera/camera.h"
#include "lib/match/setup/setup.h"
#include "lib/overlay/overlay.h"
#include "lib/sound/sound.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/settings/settings.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "tools/packbuild/packwrite.h"

// What the load stand-ins do (flow_standins.cpp).
extern int g_iFlowTestLoadResult;
extern bool g_bFlowTestFrontEndScreens;

namespace {

// The unlock the after-match update's last step grants for every trophy of a difficulty.
constexpr uint32_t kAllTrophiesUnlock = 0x80000;

// The pack the settings name by default, Data/cricket_pc.gob under the working folder:
// written with no members, or removed.
void UseEmptyPack(bool bPresent)
{
    std::error_code ec;
    std::filesystem::remove_all("Data", ec);
    if (bPresent) {
        std::filesystem::create_directories("Data", ec);
        std::string sError;
        ASSERT_TRUE(PackWriteMembers({}, "Data/cricket_pc.gob", &sError)) << sError;
    }
    SettingsLoadIni("flow-tests.ini");
}

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameStateSet(GS_NONE);
        MatchGetRecord()->m_iPlayMode = 0;
        // A profile with every trophy of a difficulty: the after-match update's unlock check,
        // its last step, shows whether it ran.
        memset(&FeGetRoot()->msTournament, 0, sizeof(CRICKETTOURNAMENT));
        UserGetCurrent()->m_asTrophies[0].m_uTrophyFlags = kUserAllTrophies;
        UnlockSet(kAllTrophiesUnlock, 0);
        FeGetRoot()->miFirstBoot = 1;
        g_iFlowTestLoadResult = 1;
        g_bFlowTestFrontEndScreens = true;
        GameClearFailure();
        while (SoundIsPaused())
            SoundResume();
        PendingCallsReset();
    }
    // Steps until the state is eUntil (or iMaxSteps pass); returns the states seen after
    // each step.
    static std::vector<E_GameState> StepUntil(E_GameState eUntil, int iMaxSteps = 20)
    {
        std::vector<E_GameState> aeSeen;
        for (int i = 0; i < iMaxSteps && GameStateGet() != eUntil; ++i) {
            GameStateUpdate();
            aeSeen.push_back(GameStateGet());
        }
        return aeSeen;
    }
    // Position of the first call of that name in the placeholder log, -1 when absent.
    static int CallIndex(const char* pszName)
    {
        for (int i = 0; i < PendingCallTotal(); ++i)
            if (std::string(PendingCallName(i)) == pszName)
                return i;
        return -1;
    }
};

TEST_F(FlowTest, BootRunsToTheFrontEnd)
{
    UseEmptyPack(true);
    GameStateSet(GS_INITIALIZE);
    std::vector<E_GameState> aeSeen = StepUntil(GS_FRONT_END);
    std::vector<E_GameState> aeExpected = {GS_MEMCARD_BOOT_CHECK_START, GS_MEMCARD_BOOT_CHECK,
                                           GS_MEMCARD_BOOT_CHECK_END, GS_PLAY_MOVIE,
                                           GS_LOADING_FRONT_END, GS_FRONT_END};
    EXPECT_EQ(aeSeen, aeExpected);
    // The boot check's end sets GS_PLAY_MOVIE twice.
    // The start-up chain's last front-end step stands for the chain.
    // (The boot check itself is the storage module's and has its own tests.)
    for (const char* pszName : {"FeFontsLoad", "FeBootEnter", "FeBootExit",
                                "FePlayPublisherMovie", "FeShowTextureFor", "FeCameraReinit", "FeLoad",
                                "ZarnMemSysStats"})
        EXPECT_EQ(PendingCallCount(pszName), 1) << pszName;
    EXPECT_EQ(PendingCallCount("FeRenderTextureFullScreen"), 2);  // the loading picture, twice
    EXPECT_EQ(PendingCallCount("FeLoadingProgressBegin", 190), 1);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 8), 1);
    // Nothing of the after-match work at boot (it would end with the unlock check).
    EXPECT_FALSE(UnlockIsSet(kAllTrophiesUnlock));
    // The front end's frame runs the menus, and the flow stays there until one of them leaves.
    GameStateUpdate();
    GameStateUpdate();
    EXPECT_EQ(PendingCallCount("FeTick"), 2);
    EXPECT_EQ(GameStateGet(), GS_FRONT_END);
    EXPECT_EQ(GameGetFailure(), nullptr);
}

// Started away from its data: the start-up says which pack it could not open and the flow
// goes straight to the shutdown, without the boot screens or the front end.
TEST_F(FlowTest, BootWithoutTheDataPackShutsDownWithTheReason)
{
    UseEmptyPack(false);
    GameStateSet(GS_INITIALIZE);
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_GAME_SHUTDOWN);
    ASSERT_NE(GameGetFailure(), nullptr);
    EXPECT_NE(std::string(GameGetFailure()).find(SettingsGetPackFile()), std::string::npos) << GameGetFailure();
    EXPECT_EQ(PendingCallCount("FeBootEnter"), 0);
    EXPECT_EQ(PendingCallCount("FeFontsLoad"), 1);  // the start-up chain ran whole, for the shutdown to undo
}

// A front end whose load left no screen (the data lacks its menus) shows nothing and offers
// nothing to choose: the program ends with the reason instead, at boot and after a match
// alike (the match's results are kept first).
TEST_F(FlowTest, AFrontEndWithoutItsScreensShutsDownWithTheReason)
{
    for (E_GameState eFrom : {GS_PLAY_MOVIE, GS_UNLOADING_GAME}) {
        SCOPED_TRACE(GameStateName(eFrom));
        GameClearFailure();
        PendingCallsReset();
        g_bFlowTestFrontEndScreens = false;
        GameStateSet(eFrom);
        GameStateSet(GS_LOADING_FRONT_END);
        GameStateUpdate();
        EXPECT_EQ(GameStateGet(), GS_GAME_SHUTDOWN);
        ASSERT_NE(GameGetFailure(), nullptr);
        EXPECT_EQ(std::string(GameGetFailure()).rfind("The menus could not be loaded: ", 0), 0u) << GameGetFailure();
        EXPECT_EQ(PendingCallCount("UserAutosave"), eFrom == GS_UNLOADING_GAME ? 1 : 0);
    }
    GameClearFailure();
}

TEST_F(FlowTest, BootCheckEndSetsPlayMovieTwice)
{
    GameStateSet(GS_MEMCARD_BOOT_CHECK_END);
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_PLAY_MOVIE);
    EXPECT_EQ(GameStateGetPrevious(), GS_PLAY_MOVIE);
}

TEST_F(FlowTest, EnteringAMatchLeavesTheFrontEndAndLoads)
{
    GameStateSet(GS_FRONT_END);
    GameStateSet(GS_UNLOADING_FRONT_END);  // what a play handler does
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_LOADING_GAME);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 9), 1);
    EXPECT_EQ(PendingCallCount("FeExit"), 1);
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_INIT_GAME_ONE_TIME);
    EXPECT_EQ(PendingCallCount("FeLoadingProgressBegin", 800), 1);
    // The match world loads after the overlays.
    EXPECT_EQ(PendingCallCount("GameLoadAll"), 1);
    EXPECT_LT(CallIndex("IgOverlayInit"), CallIndex("GameLoadAll"));
    GameStateUpdate();
    EXPECT_EQ(PendingCallCount("FeLoadingProgressEnd"), 1);  // the match entry ran
    EXPECT_EQ(GameGetFailure(), nullptr);
}

// A match world that does not load is never played: what was loaded is taken down, and the
// program ends with the reason instead of offering the same match again.
TEST_F(FlowTest, AMatchThatFailsToLoadIsUnloadedAndTheProgramEnds)
{
    g_iFlowTestLoadResult = 0;
    GameStateSet(GS_FRONT_END);
    GameStateSet(GS_UNLOADING_FRONT_END);
    std::vector<E_GameState> aeSeen = StepUntil(GS_GAME_SHUTDOWN);
    std::vector<E_GameState> aeExpected = {GS_LOADING_GAME, GS_UNLOADING_GAME, GS_GAME_SHUTDOWN};
    EXPECT_EQ(aeSeen, aeExpected);
    EXPECT_EQ(PendingCallCount("FeLoadingProgressEnd"), 0);  // no match entry
    EXPECT_EQ(PendingCallCount("IgOverlayShutdown"), 1);
    EXPECT_EQ(PendingCallCount("StadiumScoreboardUnload"), 1);  // the match unload ran
    EXPECT_EQ(PendingCallCount("FeLoad"), 0);
    ASSERT_NE(GameGetFailure(), nullptr);
    EXPECT_NE(std::string(GameGetFailure()).find("match could not be loaded"), std::string::npos);
    // The flow stays where it ended.
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_GAME_SHUTDOWN);
}

TEST_F(FlowTest, LeavingAMatchUnloadsAndRunsTheAfterMatchWorkOnce)
{
    GameStateSet(GS_PLAY_GAME);
    GameStateSet(GS_UNLOADING_GAME);
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_LOADING_FRONT_END);
    EXPECT_LT(CallIndex("SoundShutUp"), CallIndex("IgOverlayShutdown"));
    EXPECT_LT(CallIndex("IgOverlayShutdown"), CallIndex("StadiumScoreboardUnload"));  // the match unload's first step
    FeGetRoot()->miFirstBoot = 0;
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_FRONT_END);
    // The competition's update ran once the menus were loaded: its last step, the unlock
    // check, found every trophy of a difficulty.
    EXPECT_TRUE(UnlockIsSet(kAllTrophiesUnlock));
    EXPECT_EQ(PendingCallCount("UserAutosave", 0), 1);
}

TEST_F(FlowTest, EndOfMatchMenuLeadsBackToTheFrontEnd)
{
    GameStateSet(GS_ENTER_END_OF_GAME);
    std::vector<E_GameState> aeSeen = {};
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_END_OF_GAME);
    EXPECT_EQ(PendingCallCount("IgSetOverlayState", 7), 1);
    GameStateSet(GS_EXIT_END_OF_GAME);  // the end-of-game menu handler
    aeSeen = StepUntil(GS_FRONT_END);
    std::vector<E_GameState> aeExpected = {GS_UNLOADING_GAME, GS_LOADING_FRONT_END, GS_FRONT_END};
    EXPECT_EQ(aeSeen, aeExpected);
}

TEST_F(FlowTest, EndOfOverShowsItsMenuUnlessSimulated)
{
    // Auto-play to the end of the innings was on: the end of the over switches it off.
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_eAutoPlay = 3;
    pMatch->m_iSavedPlayMode = 1;
    pMatch->m_iPlayMode = 0;
    GameStateSet(GS_PLAY_GAME);
    GameStateSet(GS_ENTER_END_OF_OVER);
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_END_OF_OVER);
    EXPECT_EQ(PendingCallCount("IgSetOverlayState", 5), 1);
    EXPECT_EQ(pMatch->m_eAutoPlay, 0u);
    EXPECT_EQ(pMatch->m_iPlayMode, 1u);

    PendingCallsReset();
    pMatch->m_eAutoPlay = 3;
    pMatch->m_iPlayMode = 2;
    GameStateSet(GS_ENTER_END_OF_OVER);
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_EXIT_END_OF_OVER);
    EXPECT_EQ(PendingCallCount("IgSetOverlayState"), 0);
    EXPECT_EQ(pMatch->m_eAutoPlay, 3u) << "a simulated match keeps playing";
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_EQ(PendingCallCount("OverStartNextOver"), 1);
    EXPECT_EQ(PendingCallCount("IgSetOverlayState", 2), 1);
}

TEST_F(FlowTest, EndOfInningsTriple)
{
    GameStateSet(GS_ENTER_END_OF_INNINGS);
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_END_OF_INNINGS);
    EXPECT_EQ(PendingCallCount("IgSetOverlayState", 6), 1);
    GameStateUpdate();  // the menu waits in the in-play step
    EXPECT_EQ(GameStateGet(), GS_END_OF_INNINGS);
    EXPECT_EQ(PendingCallCount("IgOverlayUpdate"), 1);
    GameStateSet(GS_EXIT_END_OF_INNINGS);
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_EQ(PendingCallCount("OverStartNextInnings"), 1);
}

TEST_F(FlowTest, PauseReturnsToWhereItCameFrom)
{
    struct {
        E_GameState eFrom;
        E_GameState eBack;
    } asCases[] = {{GS_PLAY_GAME, GS_PLAY_GAME}, {GS_AUTO_REPLAY, GS_AUTO_REPLAY}, {GS_TOOLS, GS_PLAY_GAME}};
    for (const auto& sCase : asCases) {
        PendingCallsReset();
        GameStateSet(sCase.eFrom);
        GameStateSet(GS_PAUSE_ENTER);
        GameStateUpdate();
        EXPECT_EQ(GameStateGet(), GS_PAUSED);
        EXPECT_EQ(g_eGamePausedFrom, sCase.eFrom);
        EXPECT_EQ(SoundIsPaused(), 1);
        EXPECT_EQ(PendingCallCount("IgSetOverlayState", 1), 1);
        GameStateSet(GS_PAUSE_EXIT);  // the resume handler
        GameStateUpdate();
        EXPECT_EQ(GameStateGet(), sCase.eBack);
        EXPECT_EQ(SoundIsPaused(), 0);
        EXPECT_LT(CallIndex("SoundResume"), CallIndex("GameAudioFirePendingEvent"));
        EXPECT_EQ(PendingCallCount("IgSetOverlayState", 2), 1);
    }
}

TEST_F(FlowTest, PauseDoesNotPauseSoundTwice)
{
    SoundPause();  // already paused by the window going inactive
    GameStateSet(GS_PLAY_GAME);
    GameStateSet(GS_PAUSE_ENTER);
    PendingCallsReset();
    GameStateUpdate();
    EXPECT_EQ(PendingCallCount("SoundPause"), 0);
    SoundResume();
}

TEST_F(FlowTest, MovieStatesLeaveTheFrontEndAndComeBack)
{
    struct {
        E_GameState eMovie;
        const char* pszPlay;
        E_GameState ePrevious;
    } asCases[] = {{GS_PLAY_QUILLARY_PROMO_MOVIE, "FePlayPromoMovie", GS_PLAY_QUILLARY_PROMO_MOVIE},
                   {GS_PLAY_CREDITS_MOVIE, "FePlayCreditsMovie", GS_PLAY_CREDITS_MOVIE},
                   {GS_ATTRACT_MODE, "FePlayIntroMovie", GS_LOADING_GAME}};
    for (const auto& sCase : asCases) {
        PendingCallsReset();
        GameStateSet(GS_FRONT_END);
        GameStateSet(sCase.eMovie);
        GameStateUpdate();
        EXPECT_EQ(GameStateGet(), GS_LOADING_FRONT_END);
        EXPECT_EQ(GameStateGetPrevious(), sCase.ePrevious);
        EXPECT_EQ(PendingCallCount("FeExit"), 1);
        EXPECT_EQ(PendingCallCount(sCase.pszPlay), 1);
        EXPECT_LT(CallIndex("FeExit"), CallIndex(sCase.pszPlay));
    }
}

TEST_F(FlowTest, InPlayStepByState)
{
    struct {
        E_GameState eState;
        std::vector<const char*> apszCalls;  // what runs after the common start of the step
    } asCases[] = {
        {GS_START_OF_MATCH, {"GameUpdateMatch"}},
        {GS_RAIN, {"GameUpdateMatch"}},
        {GS_PLAY_GAME, {"ReplaySetSuspended", "ReplayRecordBeginFrame", "GameUpdateMatch", "ReplayRecordFrame"}},
        {GS_REPLAY, {"ReplayUpdate"}},
        {GS_AUTO_REPLAY, {"AutoReplayUpdate"}},
        {GS_PAUSED, {"IgOverlayUpdate"}},
        {GS_END_OF_OVER, {"IgOverlayUpdate"}},
        {GS_END_OF_INNINGS, {"IgOverlayUpdate"}},
        {GS_END_OF_GAME, {"IgOverlayUpdate"}},
        {GS_TOOLS, {}},
    };
    for (const auto& sCase : asCases) {
        GameStateSet(sCase.eState);
        PendingCallsReset();
        GameStateUpdate();
        EXPECT_EQ(GameStateGet(), sCase.eState);
        std::vector<std::string> asCalls;
        for (int i = 0; i < PendingCallTotal(); ++i)
            asCalls.push_back(PendingCallName(i));
        std::vector<std::string> asExpected = {"GameUpdateFrameTime", "ReplaySetSuspended",
                                               "LightingUpdate", "ReplayDirectorUpdate"};
        asExpected.insert(asExpected.end(), sCase.apszCalls.begin(), sCase.apszCalls.end());
        EXPECT_EQ(asCalls, asExpected) << GameStateName(sCase.eState);
        // Only live play lifts the replay suspension.
        EXPECT_EQ(PendingCallCount("ReplaySetSuspended", 9), 1);
        EXPECT_EQ(PendingCallCount("ReplaySetSuspended", 0), sCase.eState == GS_PLAY_GAME ? 1 : 0);
    }
}

}  // namespace

// The end-of-match scene's end enters the end of the game (the scene itself is tested with
// the cut-scenes); the flow then shows its break.
TEST(FlowBreaks, TheEndOfMatchSceneEntersTheEndOfTheGame)
{
    GameStateSet(GS_ENTER_END_OF_GAME);
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_END_OF_GAME);
}
