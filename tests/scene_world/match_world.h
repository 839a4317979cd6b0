// The match world as the shell's loading state loads it, on the null device over the demo
// pack: the fixture the world tests share, and the load with its log lines read as it runs.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/frame/frame.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/scene.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/pack/pack.h"
#include "tests/support/log_capture.h"
#include "tests/support/match_world.h"

// Loads the match world while its log lines are read and kept: the load logs more than the
// log socket holds unread. The load runs on this thread, as the game runs it on its main
// thread: on the OpenGL device the context stays with the thread that draws, and no other
// thread is left holding it (or the window system's state for it) when it ends.
inline int LoadAllKeepingLog(LogCapture* psLog, std::vector<std::string>* pasLines)
{
    std::atomic<bool> bDone{false};
    std::thread sReader([&] {
        auto Keep = [&] {
            for (std::string& s : psLog->Take())
                pasLines->push_back(std::move(s));
        };
        while (!bDone) {
            Keep();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Keep();
    });
    const int iResult = GameLoadAll();
    bDone = true;
    sReader.join();
    return iResult;
}

inline bool AnyLineHas(const std::vector<std::string>& asLines, const char* pszText)
{
    for (const std::string& s : asLines)
        if (s.find(pszText) != std::string::npos)
            return true;
    return false;
}

inline int LoadAllReadingLog(LogCapture* psLog, bool* pbSaw, const char* pszLine)
{
    std::vector<std::string> asLines;
    const int iResult = LoadAllKeepingLog(psLog, &asLines);
    *pbSaw = AnyLineHas(asLines, pszLine);
    return iResult;
}

class MatchWorldTest : public ::testing::Test {
protected:
    // The engine is started once for every fixture of the program.
    static void SetUpTestSuite()
    {
        if (s_psEngine != nullptr)
            return;
        match_world::StartInto(&s_psEngine);
    }

    void SetUp() override
    {
        ASSERT_NE(s_psEngine->MainCamera, nullptr);
        theGame()->Engine = s_psEngine;
        theGame()->Settings.VideoScreens = 1;
        MatchSetupReset();
        FeGetRoot()->msTournament.eType = 0;
    }
    void TearDown() override { GameUnloadMatch(); }

    // The match set-up copied into the match record, as the shell's loading state does.
    static void Setup(int iVenue, int iOvers, int iSky)
    {
        MatchSetupSetStadium(iVenue);
        MatchSetupSetOvers(iOvers);
        MatchSetupSetDays(1);
        if (iSky >= 0)
            MatchSetupSetSky(iSky);
        MatchSetupSyncToMatch(MatchGetRecord());
    }

    static void ExpectEmpty(const S_GameEngine* ps)
    {
        EXPECT_EQ(ps->pStadiumDictionary, nullptr);
        EXPECT_EQ(ps->pStadiumModel, nullptr);
        EXPECT_EQ(ps->pVideoModel, nullptr);
        EXPECT_EQ(ps->pFloodLightDictionary, nullptr);
        EXPECT_EQ(ps->pFloodLights, nullptr);
        EXPECT_EQ(ps->PitchModel, nullptr);
        EXPECT_EQ(ps->pPitchDictionary, nullptr);
        EXPECT_EQ(ps->PitchAds.pModel, nullptr);
        EXPECT_EQ(ps->Sky.pModel, nullptr);
        EXPECT_EQ(ps->Sky.pDictionary, nullptr);
        EXPECT_EQ(ps->pWeatherEffect, nullptr);
        EXPECT_EQ(ps->BallModel, nullptr);
        EXPECT_EQ(ps->pBallDictionary, nullptr);
        EXPECT_EQ(ps->Rope.pModel, nullptr);
        EXPECT_EQ(ps->Rope.pDictionary, nullptr);
        for (RpClump* p : ps->apStumpModels)
            EXPECT_EQ(p, nullptr);
        for (RpClump* p : ps->apStumpShadowModels)
            EXPECT_EQ(p, nullptr);
        EXPECT_EQ(ps->pStumpsDictionary, nullptr);
        EXPECT_EQ(ps->BowlingCursor, nullptr);
        for (RpClump* p : ps->apCursorModels)
            EXPECT_EQ(p, nullptr);
        EXPECT_EQ(ps->Crowd.pCrowd, nullptr);
        for (RpLight* p : ps->LightSlots)
            EXPECT_EQ(p, nullptr);
        EXPECT_EQ(ps->pNumbersDictionary, nullptr);
        EXPECT_EQ(ps->pPlayersDictionary, nullptr);
        EXPECT_EQ(ps->pBatsDictionary, nullptr);
        EXPECT_EQ(ps->apKitDictionaries[0], nullptr);
        EXPECT_EQ(ps->apKitDictionaries[1], nullptr);
        EXPECT_EQ(ps->TeamObject, nullptr);
        EXPECT_EQ(theGame()->pCameraDirector, nullptr);
        EXPECT_EQ(FeGetRoot()->mpBackgroundMovie, nullptr);
    }

    static void ExpectLoaded(const S_GameEngine* ps)
    {
        EXPECT_NE(ps->World, nullptr);
        EXPECT_NE(ps->pStadiumDictionary, nullptr);
        EXPECT_NE(ps->PitchModel, nullptr);
        EXPECT_NE(ps->pPitchDictionary, nullptr);
        EXPECT_NE(ps->Sky.pModel, nullptr);
        EXPECT_NE(ps->BallModel, nullptr);
        EXPECT_NE(ps->Rope.pModel, nullptr);
        for (RpClump* p : ps->apStumpModels)
            EXPECT_NE(p, nullptr);
        EXPECT_NE(ps->BowlingCursor, nullptr);
        for (RpClump* p : ps->apCursorModels)
            EXPECT_NE(p, nullptr);
        EXPECT_NE(ps->LightSlots[0], nullptr);
        EXPECT_NE(ps->LightSlots[1], nullptr);
        EXPECT_NE(ps->apKitDictionaries[0], nullptr);
        EXPECT_NE(ps->apKitDictionaries[1], nullptr);
        EXPECT_NE(ps->pPlayersDictionary, nullptr);
        EXPECT_NE(ps->TeamObject, nullptr);
        EXPECT_NE(theGame()->pCameraDirector, nullptr);
        EXPECT_GT(theGame()->sCameraOptions.iCount, 0);
    }

    static inline S_GameEngine* s_psEngine = nullptr;
};
