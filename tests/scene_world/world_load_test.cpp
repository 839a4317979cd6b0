// The whole match world over the demo pack on the null device: a one-day match, an evening
// match under flood lights and a practice session load every slot and unload to empty ones;
// a missing stadium stops the load at once, and a side without its eleven before the team is
// made; a second load without the unload is refused at the video screen; the camera director
// is made afresh by each load after an unload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/frame/frame.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/pack/pack.h"
#include "tests/scene_world/match_world.h"
#include "tests/support/log_capture.h"

namespace {

constexpr int kEveningSky = 6;

// The first ground after venue 1 where the set-up keeps an evening sky (a ground with
// flood lights).
int FloodlitVenue(void)
{
    for (int iVenue = 2; iVenue < kSetupPracticeVenue; ++iVenue) {
        MatchSetupSetStadium(iVenue);
        MatchSetupSetOvers(20);
        MatchSetupSetSky(kEveningSky);
        MatchSetupSyncToMatch(MatchGetRecord());
        if (MatchGetRecord()->m_ucDayNight == 1)
            return iVenue;
    }
    return -1;
}

// The first ground with a video screen in the pack.
int VideoScreenVenue(void)
{
    for (int iVenue = 1; iVenue < kSetupPracticeVenue; ++iVenue) {
        char* pszPath = GetVideoPath(iVenue, 0);
        const bool bThere = pszPath != nullptr && hpf_exists(pszPath);
        if (pszPath != nullptr)
            RwFree(pszPath);
        if (bThere)
            return iVenue;
    }
    return -1;
}

// The umpire's body, the team element their shirts are on.
constexpr int kUmpireBodyElement = 4;

// The engine's file interface with one file taken out of the pack.
std::string g_sHidden;
RwFileExistsFn g_pfnPackExists = nullptr;
RwBool ExistsButHidden(const RwChar* pszName)
{
    return g_sHidden == pszName ? 0 : g_pfnPackExists(pszName);
}


// The names of the textures an umpire wears on his body's materials at one level of detail,
// as the team renders them.
std::vector<std::string> UmpireBodyTextures(RpTeam* pTeam, int iLevel, int iUmpire)
{
    std::vector<std::string> asNames;
    RpGeometry* pGeometry = engineGetPlayerPartGeometry(pTeam, iLevel, iUmpire, kUmpireBodyElement);
    for (int i = 0; pGeometry != nullptr && i < RpGeometryGetNumMaterials(pGeometry); ++i) {
        RwTexture* pTexture =
            RpTeamMaterialGetPlayerTexture(RpGeometryGetMaterial(pGeometry, i), RpTeamGetPlayer(pTeam, iUmpire));
        if (pTexture != nullptr && RwTextureGetName(pTexture) != nullptr)
            asNames.push_back(RwTextureGetName(pTexture));
    }
    return asNames;
}

TEST_F(MatchWorldTest, MatchesLoadWholeAndUnloadToEmptySlots)
{
    struct Case {
        const char* pszName;
        int iVenue, iOvers, iSky;
        bool bFloodLights;
    };
    const Case aCases[] = {
        {"twenty overs at venue 1", 1, 20, 2, false},
        {"day-night under an evening sky at a floodlit ground", FloodlitVenue(), 20, kEveningSky, true},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Setup(c.iVenue, c.iOvers, c.iSky);
        ASSERT_EQ(GameLoadAll(), 1);
        ExpectLoaded(s_psEngine);
        EXPECT_EQ(s_psEngine->pFloodLights != nullptr, c.bFloodLights);
        EXPECT_EQ(GameGetSkipRenderFrames(), 3);
        GameUnloadMatch();
        ExpectEmpty(s_psEngine);
    }
}

TEST_F(MatchWorldTest, TheUmpiresWearTheShirtOfTheMatchFormat)
{
    struct Case {
        int iOvers;
        const char* pszShirt;
        const char* pszOther;
    };
    for (const Case& c : {Case{20, "umpx", "ump"}, Case{50, "umpx", "ump"}, Case{-1, "ump", "umpx"}}) {
        SCOPED_TRACE(c.iOvers);
        Setup(1, c.iOvers, -1);
        LogCapture sLog;
        std::vector<std::string> asLines;
        ASSERT_EQ(LoadAllKeepingLog(&sLog, &asLines), 1);
        EXPECT_FALSE(AnyLineHas(asLines, "No umpire texture"));
        for (int iLevel = 0; iLevel < 3; ++iLevel)
            for (const int iUmpire : {SLOT_BOWLER_END_UMPIRE, SLOT_SQUARE_LEG_UMPIRE}) {
                const std::vector<std::string> as = UmpireBodyTextures(s_psEngine->TeamObject, iLevel, iUmpire);
                EXPECT_GT(std::count(as.begin(), as.end(), std::string(c.pszShirt)), 0) << iLevel << " " << iUmpire;
                EXPECT_EQ(std::count(as.begin(), as.end(), std::string(c.pszOther)), 0) << iLevel << " " << iUmpire;
            }
        GameUnloadMatch();
    }
}

TEST_F(MatchWorldTest, PracticeLoadsWithThePracticeKitOnBothSides)
{
    MatchSetupSetTournament(kSetupPracticeCompetition, 0, 0);
    FeGetRoot()->msTournament.eType = kSetupPracticeCompetition;
    Setup(kSetupPracticeVenue, -1, -1);
    ASSERT_EQ(GameLoadAll(), 1);
    ExpectLoaded(s_psEngine);
    EXPECT_EQ(FeGetRoot()->mpBackgroundMovie, nullptr);
    GameUnloadMatch();
    ExpectEmpty(s_psEngine);
}

TEST_F(MatchWorldTest, EachLoadAfterAnUnloadMakesAFreshCameraDirector)
{
    Setup(1, 20, -1);
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(GameLoadAll(), 1) << "cycle " << i;
        EXPECT_NE(theGame()->pCameraDirector, nullptr);
        GameUnloadMatch();
        EXPECT_EQ(theGame()->pCameraDirector, nullptr);
    }
}

TEST_F(MatchWorldTest, UnloadOfNothingLoadedLeavesEverythingEmpty)
{
    GameUnloadMatch();
    GameUnloadMatch();
    ExpectEmpty(s_psEngine);
}

TEST_F(MatchWorldTest, AStadiumMissingFromThePackStopsTheLoadFirst)
{
    Setup(1, 20, -1);
    char* pszDictionary = GetStadiumTexturesPath(1);
    ASSERT_NE(pszDictionary, nullptr);
    g_sHidden = pszDictionary;
    RwFree(pszDictionary);
    RwFileFunctions* psFiles = RwOsGetFileInterface();
    g_pfnPackExists = psFiles->pfnExists;
    psFiles->pfnExists = ExistsButHidden;
    LogCapture sLog;
    bool bSaw = false;
    const int iLoaded = LoadAllReadingLog(&sLog, &bSaw, "Error : (GameLoadAll) : Failed to LoadStadium!");
    psFiles->pfnExists = g_pfnPackExists;
    EXPECT_EQ(iLoaded, 0);
    EXPECT_TRUE(bSaw);
    EXPECT_EQ(ReplayGetBuffer(), nullptr);
    EXPECT_EQ(theGame()->pCameraDirector, nullptr);
    EXPECT_EQ(s_psEngine->PitchModel, nullptr);
}

// A side the database could not fill (its file damaged or cut short) would take the field
// with nobody to bowl or bat: the load refuses it and says which side.
TEST_F(MatchWorldTest, ASideWithoutItsElevenStopsTheLoad)
{
    Setup(1, 20, -1);
    for (CRICKETPLAYER& sPlayer : MatchGetRecord()->m_asTeam[1].m_asPlaying)
        sPlayer.m_usId = 0;
    LogCapture sLog;
    bool bSaw = false;
    const int iLoaded = LoadAllReadingLog(&sLog, &bSaw, "has 0 of its 11 players!");
    EXPECT_EQ(iLoaded, 0);
    EXPECT_TRUE(bSaw);
    EXPECT_EQ(s_psEngine->TeamObject, nullptr);
    GameUnloadMatch();
    ExpectEmpty(s_psEngine);
}

TEST_F(MatchWorldTest, VideoScreensOffLoadTheScreenButNoMovie)
{
    const int iVenue = VideoScreenVenue();
    ASSERT_GT(iVenue, 0) << "the demo pack has a ground with a video screen";
    theGame()->Settings.VideoScreens = 0;
    Setup(iVenue, 20, -1);
    ASSERT_EQ(GameLoadAll(), 1);
    EXPECT_NE(s_psEngine->pVideoModel, nullptr);
    EXPECT_EQ(FeGetRoot()->mpBackgroundMovie, nullptr);
}

TEST_F(MatchWorldTest, ASecondLoadWithoutTheUnloadStopsAtTheVideoScreen)
{
    const int iVenue = VideoScreenVenue();
    ASSERT_GT(iVenue, 0);
    Setup(iVenue, 20, -1);
    ASSERT_EQ(GameLoadAll(), 1);
    S_CameraDirector* psDirector = theGame()->pCameraDirector;
    LogCapture sLog;
    bool bSaw = false;
    EXPECT_EQ(LoadAllReadingLog(&sLog, &bSaw, "Error : (GameLoadAll) : Failed to Load Video!"), 0);
    EXPECT_TRUE(bSaw);
    EXPECT_EQ(theGame()->pCameraDirector, psDirector) << "a repeated load keeps its director";
}

}  // namespace
