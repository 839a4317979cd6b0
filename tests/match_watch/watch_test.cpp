// The program's start-up and main loop run here as the program runs them, on the OpenGL
// device under SDL's offscreen driver, beside the build's generated data. The menus are
// walked as a person would walk them (press start, "play now", start match with no side
// taken) to a match between two computer sides. Every frame of play is
// read back from the device's back buffer; the ground, the pitch and the players are looked
// for where the main camera projects them, and the picture must change as play goes on. A
// few frames are saved as PNG files in the test's folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "lib/ball/ball.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/frame/frame.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/system/app/app.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/movie/movie.h"
#include "platform/device/device.h"
#include "tests/match_watch/frames.h"
#include "tests/match_watch/menu_walk.h"
#include "tests/support/short_form.h"
#include "tests/support/skip.h"

// Every pass advances the match by one 30th of a second, however long the machine takes to
// draw it, so that the same stretch of play is seen on a slow machine as on a fast one.
float TimerFrameDelta(void)
{
    return 1.0f / 30.0f;
}

namespace {

using namespace watch_frames;

constexpr int kPassesToPlay = 2000;   // boot, publisher card, the menus and the match load
constexpr int kFramesWatched = 2400;  // at most 80 s of the match
constexpr int kSampleEvery = 35;
constexpr int kSamplesWanted = kFramesWatched / kSampleEvery;
constexpr int kSavedEvery = 4;  // one frame read in this many is saved
constexpr uint32_t kFrameWidth = 640, kFrameHeight = 480;

// The points of the pitch's strip, a metre either side of the middle, that the main camera
// projects inside the picture.
int PitchPointsInView(const S_Frame& sFrame, int* piOnPitch)
{
    int iX, iY, iInView = 0, iOnPitch = 0;
    for (float fZ : {-6.0f, 5.0f, 10.0f})
        for (float fX : {-1.0f, 1.0f})
            if (Project(RwV3d{fX, 0.0f, fZ}, sFrame, &iX, &iY)) {
                ++iInView;
                if (!sFrame.auPixels.empty() && Near(sFrame, iX, iY, 1, IsPitch))
                    ++iOnPitch;
            }
    if (piOnPitch != nullptr)
        *piOnPitch = iOnPitch;
    return iInView;
}

class MatchWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char szCwd[4096];
        ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
        m_sWork = szCwd;
        const char* pszBuild = std::getenv("TV_BUILD_DIR");
        ASSERT_NE(pszBuild, nullptr);
        if (!GlDriverPresent())
            TV_SKIP_WITHOUT("an OpenGL driver");
        // Beside the generated data, as `make run` starts it.
        ASSERT_EQ(chdir(pszBuild), 0);
        ASSERT_TRUE(MenuWalkBegin());
        // The publisher's movie plays three seconds against the clock, and the legal notice
        // after it is held eight; none of it is read.
        MpegTextureSetFullScreenFrameLimit(1);
        FeSetHeldPictureFrameLimit(1);
        m_bStartTried = true;
        const int iStart = AppStartUp(nullptr);
        ASSERT_EQ(chdir(szCwd), 0);
        ASSERT_EQ(iStart, 1);
        MenuWalkPadMode();
        // The start-of-match break leaves after a second of play instead of thirty (each of
        // its passes is drawn, and none of them is looked at).
        IgSetBreakSeconds(1.0f);
        g_iAppActive = 1;
    }
    void TearDown() override
    {
        if (m_bStartTried)
            AppShutDown();
        MenuWalkEnd();
        IgSetBreakSeconds(0.0f);
        MpegTextureSetFullScreenFrameLimit(0);
        FeSetHeldPictureFrameLimit(0);
    }
    std::string m_sWork;
    bool m_bStartTried = false;
};

TEST_F(MatchWatchTest, TheMatchIsDrawnWithGroundPitchAndPlayersAndMoves)
{
    // The data is read from the build folder while the loop runs.
    const char* pszBuild = std::getenv("TV_BUILD_DIR");
    ASSERT_EQ(chdir(pszBuild), 0);
    int iPass = 0;
    for (; iPass < kPassesToPlay && GameStateGet() != GS_PLAY_GAME; ++iPass) {
        MenuWalkStep();
        AppMainLoopPass();
    }
    ASSERT_EQ(GameStateGet(), GS_PLAY_GAME) << "no match after " << iPass << " passes";

    int iFramesWithGround = 0, iFramesWithPitch = 0, iFramesWithPlayers = 0, iSamples = 0, iPitchSamples = 0;
    int iLiveSamples = 0, iLivePitchSamples = 0;
    int iChangedPairs = 0;
    S_Frame sPrevious;
    std::vector<E_GameState> aeStates;
    std::string sSampleKinds;  // a letter a frame read: l live, s a scene; upper case with the pitch in view
    // The short form (the sanitizer tree) reads nothing of the scenes that open the match
    // until the main camera first frames the pitch (for the first half minute or more it
    // does not, and those frames are never judged): they play undrawn, and the frames from
    // then on are read and judged as in the whole form.
    const bool bShort = TestShortForm();
    bool bPitchFramed = !bShort;
    S_Frame sSize;
    sSize.uWidth = kFrameWidth;
    sSize.uHeight = kFrameHeight;
    for (int iFrame = 0; iFrame < kFramesWatched && iSamples < kSamplesWanted; ++iFrame) {
        // Only the frames read back are drawn (the match render's own skip drops the others).
        // The camera placed by the last pass tells whether the pitch is framed; it moves
        // little in one pass.
        bPitchFramed = bPitchFramed || PitchPointsInView(sSize, nullptr) >= 4;
        const bool bSample = iFrame % kSampleEvery == kSampleEvery - 1 && bPitchFramed;
        if (!bSample && GameGetSkipRenderFrames() == 0)
            GameSkipRenderFrames(1);
        AppMainLoopPass();
        if (!bSample)
            continue;
        S_Frame sFrame = ReadBackBuffer();
        ASSERT_EQ(sFrame.uWidth, kFrameWidth);
        ASSERT_EQ(sFrame.uHeight, kFrameHeight);
        ++iSamples;
        if (iSamples % kSavedEvery == 1)
            SavePng(sFrame, m_sWork + "/frame" + std::to_string(iSamples) + ".png");

        // The cameras follow play, so only frames that show the pitch are judged: its
        // strip a metre either side of the middle, the mown grass two and a half metres out,
        // and the players where they are projected (neither grass nor bare pitch there). Any
        // one point may be hidden by a player standing in front of it.
        int iX, iY;
        int iPitch = 0, iGround = 0;
        const int iInView = PitchPointsInView(sFrame, &iPitch);
        for (float fZ : {-6.0f, 10.0f, 16.0f})
            for (float fX : {-2.5f, 2.5f})
                if (Project(RwV3d{fX, 0.0f, fZ}, sFrame, &iX, &iY) && Near(sFrame, iX, iY, 1, IsGrass))
                    ++iGround;
        // Between the scenes play is watched from the batting camera, down the pitch.
        const bool bLive = !CutSceneCastIsActive();
        iLiveSamples += bLive ? 1 : 0;
        sSampleKinds += iInView >= 4 ? (bLive ? 'L' : 'S') : (bLive ? 'l' : 's');
        if (iInView >= 4) {
            ++iPitchSamples;
            iLivePitchSamples += bLive ? 1 : 0;
            iFramesWithPitch += iPitch >= 3;
            iFramesWithGround += iGround >= 3;
            int iPlayersSeen = 0;
            for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
                const RwV3d v = PlayerMiddle(iSlot);
                if (Project(v, sFrame, &iX, &iY) &&
                    Near(sFrame, iX, iY, 2, [](uint32_t u) { return !IsGrass(u) && !IsPitch(u); }))
                    ++iPlayersSeen;
            }
            if (iPlayersSeen >= 3)
                ++iFramesWithPlayers;
        }

        if (!sPrevious.auPixels.empty() && PixelsChanged(sFrame, sPrevious) > 500)
            ++iChangedPairs;
        sPrevious = std::move(sFrame);
    }
    printf("samples %d, with the pitch in view %d, live %d (the pitch in view %d); with ground %d, pitch %d, "
           "players %d; changed pairs %d\n",
           iSamples, iPitchSamples, iLiveSamples, iLivePitchSamples, iFramesWithGround, iFramesWithPitch,
           iFramesWithPlayers, iChangedPairs);
    printf("frames read by kind (l live play, s a scene; upper case with the pitch in view): %s\n",
           sSampleKinds.c_str());
    ASSERT_GT(iSamples, 0);
    ASSERT_GE(iPitchSamples, 4) << "the pitch was in view in too few frames";
    EXPECT_GE(iLiveSamples, 4) << "no play after the scenes";
    EXPECT_GE(iLivePitchSamples, iLiveSamples / 2) << "play not watched down the pitch";
    EXPECT_GE(iFramesWithGround, iPitchSamples * 3 / 4);
    EXPECT_GE(iFramesWithPitch, iPitchSamples * 3 / 4);
    EXPECT_GE(iFramesWithPlayers, iPitchSamples / 2);
    EXPECT_GE(iChangedPairs, (iSamples - 1) / 2);
}

}  // namespace
