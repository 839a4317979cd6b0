// The program's own start-up and main loop on the OpenGL device under SDL's offscreen driver,
// watched for longer than a single delivery: the menus are walked to a match between two
// computer sides (press start, "play now", start match), and play goes on until an
// over has ended with its end-of-over scene and a struck ball has been followed by the
// fielding camera. Between those moments the match is not drawn, so that minutes of play
// take seconds; at them every few frames are drawn, read back from the device and judged
// where the main camera projects the players and the ball. A few are saved as PNG files in
// the test's folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/scene/team/team.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "tests/match_watch/frames.h"
#include "tests/match_watch/watch_run.h"
#include "tests/support/short_form.h"
#include "tests/support/skip.h"

namespace {

using namespace watch_frames;

constexpr double kMaxPlaySeconds = 1800.0;  // half an hour of play at most
constexpr int kSampleEvery = 6;             // passes between frames read at a moment watched
// The end-of-over scene lasts about twelve seconds: the short form (the sanitizer tree) reads
// one of its frames in twice as many passes, still some thirty.
constexpr int kShortOverSampleEvery = 2 * kSampleEvery;
constexpr double kStrokeWatchSeconds = 3.0;
constexpr int kFieldingSamplesWanted = 5;

double GrassShare(const S_Frame& sFrame)
{
    size_t uGrass = 0;
    for (uint32_t u : sFrame.auPixels)
        uGrass += IsGrass(u) ? 1 : 0;
    return sFrame.auPixels.empty() ? 0.0 : (double)uGrass / (double)sFrame.auPixels.size();
}

// Players (active slots) whose middles land on the frame on something that is not grass.
int PlayersSeen(const S_Frame& sFrame)
{
    int iSeen = 0, iX, iY;
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot)
        if (engineIsPlayerActive(theGameEngine(), iSlot) && Project(PlayerMiddle(iSlot), sFrame, &iX, &iY) &&
            Near(sFrame, iX, iY, 2, [](uint32_t u) { return !IsGrass(u); }))
            ++iSeen;
    return iSeen;
}

std::string CameraShown()
{
    char szName[kCameraEntryNameBytes] = "";
    CameraGetCurrentName(szName);
    return szName;
}

bool IsEndOfOverScene(int iScene) { return (iScene >= 2 && iScene <= 4) || (iScene >= 102 && iScene <= 108); }

// What the test looks for while the program runs.
struct S_Watching {
    std::string sWork;
    int iSaved = 0;
    int iOverSampleEvery = kSampleEvery;  // passes between frames read of the over's scene
    // The end of the first over.
    int iOverScene = 0;            // the end-of-over scene seen playing after the over's end
    int iOverSamples = 0, iOverSamplesWithPlayers = 0, iOverChangedPairs = 0, iOverMostPlayers = 0;
    S_Frame sOverPrevious;
    int iDeliveriesAtOverEnd = -1;
    bool bNextOverBowled = false;  // a delivery after the over's scene
    // The first stroke.
    size_t uStroke = 0;            // the stroke watched, counted from the first
    double dStrokeAt = -1.0;       // play seconds of the stroke watched
    bool bStrokeWatched = false;   // one was seen under the fielding camera
    int iFieldingSamples = 0, iFieldingSamplesBallInView = 0, iFieldingSamplesGrass = 0;
    RwV3d vBattingCameraAt = {0, 0, 0};
    bool bBattingCameraKnown = false;
    float fFieldingCameraMoved = 0.0f;  // metres between the batting camera and the fielding one
    bool bDrawPending = false;
};

RwV3d MainCameraAt()
{
    const RwMatrix* pm = RwFrameGetMatrix(RwCameraGetFrame(theGameEngine()->MainCamera));
    return RwV3d{pm->pos.x / kEngineUnitsPerMetre, pm->pos.y / kEngineUnitsPerMetre, pm->pos.z / kEngineUnitsPerMetre};
}

bool EachPass(const S_WatchReport& r, void* pUser)
{
    S_Watching& w = *static_cast<S_Watching*>(pUser);
    const std::string sCamera = CameraShown();
    const S_CutScene* psScene = CutSceneGetCurrent();

    if (GameStateGet() == GS_PLAY_GAME && sCamera == "BattingCamera" && BallGetPhase() == BP_RUNUP) {
        w.vBattingCameraAt = MainCameraAt();
        w.bBattingCameraKnown = true;
    }

    // The first over's end: its scene, drawn every few passes while it plays.
    if (r.iOversEnded >= 1 && w.iDeliveriesAtOverEnd < 0)
        w.iDeliveriesAtOverEnd = r.iDeliveries;
    const bool bOverScene = w.iDeliveriesAtOverEnd >= 0 && r.iDeliveries == w.iDeliveriesAtOverEnd &&
                            IsEndOfOverScene(psScene->iSceneId) && CutSceneCastIsActive();
    if (bOverScene) {
        w.iOverScene = psScene->iSceneId;
        if (r.bDrawnLastPass && r.lPassesInPlay % w.iOverSampleEvery == 0) {
            S_Frame sFrame = ReadBackBuffer();
            ++w.iOverSamples;
            const int iSeen = PlayersSeen(sFrame);
            w.iOverSamplesWithPlayers += iSeen >= 1 ? 1 : 0;
            w.iOverMostPlayers = std::max(w.iOverMostPlayers, iSeen);
            if (!w.sOverPrevious.auPixels.empty() && PixelsChanged(sFrame, w.sOverPrevious) > 500)
                ++w.iOverChangedPairs;
            if (w.iOverSamples % 8 == 1)
                SavePng(sFrame, w.sWork + "/over" + std::to_string(++w.iSaved) + ".png");
            w.sOverPrevious = std::move(sFrame);
        }
        if (r.lPassesInPlay % w.iOverSampleEvery == w.iOverSampleEvery - 1)
            WatchDrawNextPass();
    }
    if (w.iDeliveriesAtOverEnd >= 0 && r.iDeliveries > w.iDeliveriesAtOverEnd && w.iOverScene != 0)
        w.bNextOverBowled = true;

    // The strokes, one after another until one is seen under the fielding camera: each drawn
    // every few passes for a few seconds after it.
    if (w.dStrokeAt < 0.0 && !w.bStrokeWatched && r.asStrokes.size() > w.uStroke)
        w.dStrokeAt = r.asStrokes[w.uStroke].dAt;
    if (w.dStrokeAt >= 0.0 && r.dPlaySeconds - w.dStrokeAt > kStrokeWatchSeconds && !w.bStrokeWatched) {
        if (w.iFieldingSamples >= kFieldingSamplesWanted) {
            w.bStrokeWatched = true;
        } else {
            w.iFieldingSamples = w.iFieldingSamplesBallInView = w.iFieldingSamplesGrass = 0;
            w.dStrokeAt = -1.0;
            ++w.uStroke;
        }
    }
    if (w.dStrokeAt >= 0.0 && r.dPlaySeconds - w.dStrokeAt <= kStrokeWatchSeconds) {
        if (r.bDrawnLastPass && r.lPassesInPlay % kSampleEvery == 0 && WatchIsFieldingCamera(sCamera) &&
            !CameraIsBlending()) {
            S_Frame sFrame = ReadBackBuffer();
            ++w.iFieldingSamples;
            int iX, iY;
            const RwV3d vBall = theGameEngine()->Ball.vPos;
            w.iFieldingSamplesBallInView += Project(vBall, sFrame, &iX, &iY) ? 1 : 0;
            w.iFieldingSamplesGrass += GrassShare(sFrame) > 0.3 ? 1 : 0;
            if (w.bBattingCameraKnown) {
                const RwV3d v = MainCameraAt();
                const float fDx = v.x - w.vBattingCameraAt.x, fDy = v.y - w.vBattingCameraAt.y,
                            fDz = v.z - w.vBattingCameraAt.z;
                w.fFieldingCameraMoved = std::max(w.fFieldingCameraMoved, std::sqrt(fDx * fDx + fDy * fDy + fDz * fDz));
            }
            if (w.iFieldingSamples % 4 == 1)
                SavePng(sFrame, w.sWork + "/stroke" + std::to_string(++w.iSaved) + ".png");
        }
        if (r.lPassesInPlay % kSampleEvery == kSampleEvery - 1)
            WatchDrawNextPass();
    }

    return !(w.bNextOverBowled && w.bStrokeWatched);
}

class MatchOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char szCwd[4096];
        ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
        m_sWork = szCwd;
        ASSERT_NE(std::getenv("TV_BUILD_DIR"), nullptr);
        m_sOptions.iDrawEvery = 0;  // drawn only at the moments watched
        m_sOptions.iMatches = 1;
        m_sOptions.dMaxPlaySeconds = kMaxPlaySeconds;
        m_sOptions.uSeed = 6;
        m_sOptions.bPlayTimeSound = true;
        if (!watch_frames::GlDriverPresent())
            TV_SKIP_WITHOUT("an OpenGL driver");
        std::string sWhy;
        const bool bStarted = WatchStart(m_sOptions, &sWhy);
        ASSERT_TRUE(bStarted) << sWhy;
        m_bStarted = true;
    }
    void TearDown() override
    {
        if (m_bStarted)
            WatchStop();
        if (chdir(m_sWork.c_str()) != 0)
            ADD_FAILURE() << "cannot return to the test's folder";
    }
    std::string m_sWork;
    S_WatchOptions m_sOptions;
    bool m_bStarted = false;
};

TEST_F(MatchOverTest, AnOverEndsWithItsSceneAndAStrokeIsFollowedByTheFieldingCamera)
{
    S_Watching sWatching;
    sWatching.sWork = m_sWork;
    sWatching.iOverSampleEvery = TestShortForm() ? kShortOverSampleEvery : kSampleEvery;
    S_WatchReport sReport;
    WatchRun(m_sOptions, &sReport, EachPass, &sWatching);
    WatchPrint(stdout, sReport);
    printf("frames read: of the over's scene %d (one in %d passes; with players %d, changed pairs %d, most players %d), "
           "after the stroke watched %d (ball in view %d, grass %d)\n",
           sWatching.iOverSamples, sWatching.iOverSampleEvery, sWatching.iOverSamplesWithPlayers,
           sWatching.iOverChangedPairs, sWatching.iOverMostPlayers, sWatching.iFieldingSamples,
           sWatching.iFieldingSamplesBallInView, sWatching.iFieldingSamplesGrass);

    ASSERT_GE(sReport.iOversEnded, 1) << "no over ended in " << kMaxPlaySeconds << " s of play";
    EXPECT_GE(sReport.mStates[GS_END_OF_OVER], 1) << "the end-of-over break was not entered";
    EXPECT_NE(sWatching.iOverScene, 0) << "no end-of-over scene after the over's end";
    EXPECT_TRUE(sWatching.bNextOverBowled) << "the next over was not bowled after the scene";
    EXPECT_GE(sWatching.iOverSamples, 10);
    EXPECT_GE(sWatching.iOverSamplesWithPlayers, sWatching.iOverSamples * 3 / 4)
        << "the scene's players are not where the camera projects them";
    EXPECT_GE(sWatching.iOverMostPlayers, 6) << "the scene never shows the players crossing the field";
    EXPECT_GE(sWatching.iOverChangedPairs, (sWatching.iOverSamples - 1) / 2) << "the scene does not move";

    // Every stroke the fielders went for was followed by the fielding camera, and one of them
    // was watched.
    int iIntoField = 0;
    for (const S_WatchStroke& s : sReport.asStrokes) {
        if (!s.bIntoField)
            continue;
        ++iIntoField;
        EXPECT_TRUE(s.bFieldingCamera) << "no fielding camera after the stroke of delivery " << s.iDelivery;
    }
    ASSERT_GE(iIntoField, 1) << "no ball was struck into the field in " << kMaxPlaySeconds << " s of play";
    ASSERT_TRUE(sWatching.bStrokeWatched) << "no stroke was seen under the fielding camera";
    EXPECT_GE(sWatching.iFieldingSamples, kFieldingSamplesWanted);
    EXPECT_GE(sWatching.iFieldingSamplesBallInView, sWatching.iFieldingSamples * 3 / 4)
        << "the fielding camera lost the ball";
    EXPECT_GE(sWatching.iFieldingSamplesGrass, sWatching.iFieldingSamples * 3 / 4)
        << "the fielding camera does not look at the field";
    EXPECT_GT(sWatching.fFieldingCameraMoved, 5.0f) << "the view did not leave the batting camera's place";
}

}  // namespace
