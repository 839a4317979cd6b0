// Camera smoothing: history lengths and weights, the players' restart on a jump, the player
// sample's height, the ball's blended height and the plain mean of the fielding cameras.
#include "tests/camera_director/director_fixture.h"

namespace {

// A shown entry of that name, as the director would show it.
void SmoothShowNamed(S_CameraDirector* psDirector, const char* pszName)
{
    S_CameraDirectorEntry* psEntry = &psDirector->asEntries[psDirector->iWrite];
    psEntry->iState = 1;
    strncpy(psEntry->szName, pszName, sizeof(psEntry->szName) - 1);
    psEntry->iMirror = 1;
    psDirector->iCurrent = CameraDirectorAddLookAtObject(psDirector, 1, GOID_BALL, 600.0f);
}

}  // namespace

TEST(CameraSmoothHistory, CountsAreHeldBetweenTwoAndOneHundredAndFifty)
{
    const struct {
        int iAsked, iHeld;
    } aCases[] = {{-3, 2}, {0, 2}, {1, 2}, {2, 2}, {10, 10}, {30, 30}, {150, 150}, {151, 150}, {200, 150}};
    static S_CameraSmoothHistory s_sHistory;
    const RwV3d vValue = {1.5f, -2.0f, 3.25f};
    for (const auto& c : aCases) {
        for (bool bBall : {true, false}) {
            RwV3d vOut = {0.0f, 0.0f, 0.0f};
            (bBall ? CameraSmoothBallInit : CameraSmoothPlayerInit)(&vOut, &s_sHistory, c.iAsked, &vValue);
            EXPECT_EQ(s_sHistory.iCount, c.iHeld) << c.iAsked << (bBall ? " ball" : " player");
            EXPECT_V3_NEAR(vOut, vValue, 0.0f);
            EXPECT_V3_NEAR(s_sHistory.vCurrent, vValue, 0.0f);
            EXPECT_V3_NEAR(s_sHistory.aSamples[c.iHeld - 1], vValue, 0.0f);
        }
    }
}

TEST(CameraSmoothHistory, WeightsGrowWithTheSampleAndNeverStartAtNothing)
{
    static S_CameraSmoothHistory s_sHistory;
    const RwV3d vZero = {0.0f, 0.0f, 0.0f};
    // The ball: i^3 + 25 on every axis for ten samples, 25 to 754.
    CameraSmoothBallInit(nullptr, &s_sHistory, 10, &vZero);
    float fSum = 0.0f;
    for (int i = 0; i < 10; ++i) {
        const float w = static_cast<float>(i * i * i + 25);
        EXPECT_EQ(s_sHistory.aWeights[i].x, w) << i;
        EXPECT_EQ(s_sHistory.aWeights[i].y, w) << i;
        EXPECT_EQ(s_sHistory.aWeights[i].z, w) << i;
        fSum += w;
    }
    EXPECT_EQ(s_sHistory.aWeights[0].x, 25.0f);
    EXPECT_EQ(s_sHistory.aWeights[9].x, 754.0f);
    EXPECT_EQ(s_sHistory.vWeightSum.x, fSum);
    // A player: squared on the ground, linear in height, q = 225 for thirty samples.
    CameraSmoothPlayerInit(nullptr, &s_sHistory, 30, &vZero);
    EXPECT_EQ(s_sHistory.aWeights[0].x, 225.0f);
    EXPECT_EQ(s_sHistory.aWeights[29].x, 841.0f + 225.0f);
    EXPECT_EQ(s_sHistory.aWeights[29].z, 841.0f + 225.0f);
    EXPECT_EQ(s_sHistory.aWeights[29].y, 29.0f + 225.0f);
}

// Restarts of either kind and of any length, one after another: each history has the
// weights and sums of its own kind and length, whatever was restarted before it.
TEST(CameraSmoothHistory, EachRestartHasTheWeightsOfItsOwnKindAndLength)
{
    const struct {
        bool bBall;
        int iCount;
    } aCases[] = {{true, 10}, {false, 30}, {true, 10}, {false, 10}, {false, 12}, {false, 30},
                  {true, 30}, {true, 150}, {true, 10}, {false, 2}};
    static S_CameraSmoothHistory s_sHistory;
    const RwV3d vValue = {0.5f, 0.25f, -0.5f};
    for (const auto& c : aCases) {
        (c.bBall ? CameraSmoothBallInit : CameraSmoothPlayerInit)(nullptr, &s_sHistory, c.iCount, &vValue);
        ASSERT_EQ(s_sHistory.iCount, c.iCount);
        const float n = static_cast<float>(c.iCount);
        const float q = (n * 0.5f) * (n * 0.5f);
        RwV3d vSum = {0.0f, 0.0f, 0.0f};
        for (int i = 0; i < c.iCount; ++i) {
            const float f = static_cast<float>(i);
            const RwV3d w = c.bBall ? RwV3d{f * f * f + q, f * f * f + q, f * f * f + q} : RwV3d{f * f + q, f + q, f * f + q};
            EXPECT_EQ(memcmp(&s_sHistory.aWeights[i], &w, sizeof(RwV3d)), 0)
                << (c.bBall ? "ball " : "player ") << c.iCount << " weight " << i;
            vSum = {vSum.x + w.x, vSum.y + w.y, vSum.z + w.z};
        }
        EXPECT_EQ(memcmp(&s_sHistory.vWeightSum, &vSum, sizeof(RwV3d)), 0) << (c.bBall ? "ball " : "player ") << c.iCount;
    }
}

TEST(CameraSmoothHistory, APlayerWhoJumpsIsFollowedAtOnceAndAWalkerThroughTheMean)
{
    static S_CameraSmoothHistory s_sHistory;
    const RwV3d vStart = {1.0f, 0.1f, 1.0f};
    const struct {
        RwV3d vStep;
        bool bRestart;
    } aCases[] = {
        {{0.3f, 0.0f, 0.0f}, true},   {{-0.3f, 0.0f, 0.0f}, true}, {{0.0f, 0.0f, 0.25f}, true},
        {{0.2f, 0.0f, 0.0f}, false},  {{0.0f, 0.0f, -0.2f}, false},
        {{0.0f, 0.5f, 0.0f}, false},  // height alone never restarts
    };
    for (const auto& c : aCases) {
        CameraSmoothPlayerInit(nullptr, &s_sHistory, 30, &vStart);
        const RwV3d vTo = {vStart.x + c.vStep.x, vStart.y + c.vStep.y, vStart.z + c.vStep.z};
        RwV3d vOut;
        CameraSmoothPlayerAdd(&vOut, &s_sHistory, &vTo);
        if (c.bRestart) {
            EXPECT_V3_NEAR(vOut, vTo, 1e-6f);
            EXPECT_V3_NEAR(s_sHistory.aSamples[0], vTo, 0.0f);
        } else {
            // Only the newest sample moved: it carries its weight's share of the step.
            const float fShareXZ = (841.0f + 225.0f) / s_sHistory.vWeightSum.x;
            const float fShareY = (29.0f + 225.0f) / s_sHistory.vWeightSum.y;
            EXPECT_NEAR(vOut.x, vStart.x + c.vStep.x * fShareXZ, 1e-5f);
            EXPECT_NEAR(vOut.y, vStart.y + c.vStep.y * fShareY, 1e-5f);
            EXPECT_NEAR(vOut.z, vStart.z + c.vStep.z * fShareXZ, 1e-5f);
            EXPECT_V3_NEAR(s_sHistory.aSamples[0], vStart, 0.0f);
        }
        EXPECT_V3_NEAR(s_sHistory.vCurrent, vOut, 0.0f);
    }
}

TEST_F(CameraDirectorTest, ThePlayerSampleIsHeldLowWhileTheCameraIsHigh)
{
    const struct {
        float fCameraY, fPlayerY, fSampleY;
    } aCases[] = {{2.0f, 0.5f, 0.111f}, {1.2f, 0.0f, 0.111f}, {1.11f, 0.0f, 0.02f},
                  {0.5f, 0.01f, 0.02f}, {0.5f, 0.05f, 0.05f}, {0.5f, -1.0f, 0.02f}};
    for (const auto& c : aCases) {
        PlaceCamera({0.0f, c.fCameraY, -3.0f}, {0.0f, 0.0f, 1.0f});
        PlacePlayer(4, {0.7f, c.fPlayerY, -0.4f});
        RwV3d vSample;
        CameraSmoothPlayerSample(&vSample, Scene(), 4);
        EXPECT_V3_NEAR(vSample, (RwV3d{0.7f, c.fSampleY, -0.4f}), 1e-6f);
    }
    // Slots outside the team give nothing rather than reading past the histories.
    RwV3d vOut = {9.0f, 9.0f, 9.0f};
    CameraSmoothPlayerSample(&vOut, Scene(), 15);
    EXPECT_V3_NEAR(vOut, (RwV3d{0.0f, 0.0f, 0.0f}), 0.0f);
    CameraSmoothGetPlayerPosition(&vOut, Scene(), -1);
    EXPECT_V3_NEAR(vOut, (RwV3d{0.0f, 0.0f, 0.0f}), 0.0f);
}

TEST_F(CameraDirectorTest, DuringTheFirstShotEveryReadStartsAgainAtTheRawPosition)
{
    ASSERT_TRUE(g_bCameraFirstShot);
    for (int i = 0; i < 4; ++i) {
        const RwV3d vAt = {0.05f * static_cast<float>(i), 0.1f, 0.0f};
        PlacePlayer(6, vAt);
        RwV3d vOut;
        CameraSmoothUpdatePlayer(&vOut, Scene(), 6);
        CameraSmoothGetPlayerPosition(&vOut, Scene(), 6);
        EXPECT_V3_NEAR(vOut, vAt, 1e-6f);
    }
    // Once the first shot is over the same walk trails behind.
    g_bCameraFirstShot = 0;
    RwV3d vOut;
    PlacePlayer(6, {0.2f, 0.1f, 0.0f});
    CameraSmoothUpdatePlayer(&vOut, Scene(), 6);
    EXPECT_GT(vOut.x, 0.15f);
    EXPECT_LT(vOut.x, 0.2f);
}

TEST_F(CameraDirectorTest, TheBallIsFollowedExactlyHighUpAndThroughTheSmoothedHeightLowDown)
{
    g_bCameraFirstShot = 0;
    PlaceBall({0.3f, 0.0f, 0.4f});
    CameraSmoothResetBall(nullptr, Scene());
    const struct {
        float fHeight, fReported;
    } aCases[] = {{2.0f, 2.0f}, {1.5f, 1.5f}, {0.4f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.5f}, {0.75f, 0.1875f}};
    for (const auto& c : aCases) {
        PlaceBall({0.3f, c.fHeight, 0.4f});
        RwV3d vOut;
        CameraSmoothGetBallPosition(&vOut, Scene());
        EXPECT_V3_NEAR(vOut, (RwV3d{0.3f, c.fReported, 0.4f}), 1e-5f);
    }
    // The ball below the ground is taken at ground level.
    PlaceBall({0.0f, -0.2f, 0.0f});
    EXPECT_V3_NEAR(CameraGetBallPosition(Scene()), (RwV3d{0.0f, 0.0f, 0.0f}), 1e-6f);
}

TEST_F(CameraDirectorTest, TheFieldingAndHeadCamerasTrailAMovingBallFurther)
{
    const struct {
        const char* pszName;
        int bReplay;
        bool bPlainMean;
    } aCases[] = {
        {"FieldingCamera", 0, true},  {"FieldingCameraReverse", 0, true}, {"BatsmanHead", 0, true},
        {"FielderHead", 0, true},     {"Default", 1, true},               {"Default", 0, false},
        {"BattingCamera", 0, false},  {"fieldingcamera", 0, false},
    };
    auto Lag = [&](const char* pszName, int bReplay) {
        CameraDirectorInit(Director());
        SmoothShowNamed(Director(), pszName);
        CameraAnswers().bReplay = bReplay;
        g_bCameraFirstShot = 0;
        PlaceBall({0.0f, 0.0f, 0.0f});
        CameraSmoothResetBall(nullptr, Scene());
        RwV3d vOut = {0.0f, 0.0f, 0.0f};
        for (int i = 1; i <= 6; ++i) {
            PlaceBall({0.1f * static_cast<float>(i), 0.0f, 0.0f});
            CameraSmoothUpdateBall(&vOut, Scene());
        }
        return 0.6f - vOut.x;
    };
    // The plain mean of ten samples, six of them on the move: (0.1 + ... + 0.6) / 10.
    const float fPlainLag = 0.6f - 2.1f / 10.0f;
    const float fWeightedLag = Lag("BattingCamera", 0);
    EXPECT_LT(fWeightedLag, fPlainLag - 0.1f);
    for (const auto& c : aCases)
        EXPECT_NEAR(Lag(c.pszName, c.bReplay), c.bPlainMean ? fPlainLag : fWeightedLag, 1e-5f)
            << c.pszName << " replay " << c.bReplay;
}

TEST_F(CameraDirectorTest, APlayerFedWithoutBeingReadIsSmoothedAsOneReadEveryFrame)
{
    // The director feeds every player each frame without asking for the mean; read after
    // any number of feeds (a walk, a jump that restarts the history, a walk again), it is
    // the very value a history worked out at every feed holds.
    g_bCameraFirstShot = 0;
    PlaceCamera({0.0f, 0.5f, -3.0f}, {0.0f, 0.0f, 1.0f});
    static S_CameraSmoothHistory s_sEveryFrame;
    PlacePlayer(5, {0.4f, 0.05f, -0.3f});
    RwV3d vStart;
    CameraSmoothResetPlayer(&vStart, Scene(), 5);
    CameraSmoothPlayerInit(nullptr, &s_sEveryFrame, kCameraSmoothPlayerSamples, &vStart);
    int iFeeds = 0;
    for (int iReadEvery : {1, 3, 7, 2}) {
        for (int k = 0; k < 12; ++k, ++iFeeds) {
            const float f = static_cast<float>(iFeeds);
            const float fJump = iFeeds == 20 ? 1.0f : 0.0f;
            PlacePlayer(5, {0.4f + 0.013f * f + fJump, 0.05f + 0.001f * f, -0.3f + 0.007f * f});
            RwV3d vSample;
            CameraSmoothPlayerSample(&vSample, Scene(), 5);
            RwV3d vWant;
            CameraSmoothPlayerAdd(&vWant, &s_sEveryFrame, &vSample);
            CameraSmoothUpdatePlayer(nullptr, Scene(), 5);
            if ((k + 1) % iReadEvery != 0)
                continue;
            RwV3d vGot;
            CameraSmoothGetPlayerPosition(&vGot, Scene(), 5);
            EXPECT_EQ(std::memcmp(&vGot, &vWant, sizeof(RwV3d)), 0) << iFeeds;
            // Reading twice changes nothing.
            CameraSmoothGetPlayerPosition(&vGot, Scene(), 5);
            EXPECT_EQ(std::memcmp(&vGot, &vWant, sizeof(RwV3d)), 0) << iFeeds;
        }
    }
}

TEST_F(CameraDirectorTest, FeedingEveryPlayerAtOnceIsFeedingEachInTurn)
{
    // The director feeds all the slots together, the camera's height judged once: the same
    // samples as each slot's own update, under a low camera and a high one, from histories
    // started again (the first shot's first frame) as well as running ones.
    static S_CameraSmoothHistory s_asWant[kEnginePlayerSlots];
    const auto At = [](int iSlot, int iFrame) {
        const float f = static_cast<float>(iFrame), s = static_cast<float>(iSlot);
        return RwV3d{0.1f * s + 0.011f * f, 0.01f * s + 0.003f * f, -0.05f * s + 0.007f * f * f};
    };
    int iFrame = 0;
    for (float fCameraY : {0.5f, 2.0f, 0.8f}) {
        PlaceCamera({0.0f, fCameraY, -3.0f}, {0.0f, 0.0f, 1.0f});
        for (int k = 0; k < 5; ++k, ++iFrame) {
            for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
                PlacePlayer(iSlot, At(iSlot, iFrame));
                RwV3d vSample;
                CameraSmoothPlayerSample(&vSample, Scene(), iSlot);
                if (iFrame == 0)
                    CameraSmoothPlayerInit(nullptr, &s_asWant[iSlot], kCameraSmoothPlayerSamples, &vSample);
                RwV3d vUnused;
                CameraSmoothPlayerAdd(&vUnused, &s_asWant[iSlot], &vSample);
            }
            g_bCameraFirstShot = iFrame == 0;
            CameraSmoothUpdatePlayers(Scene());
            g_bCameraFirstShot = 0;
            for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
                RwV3d vGot;
                CameraSmoothGetPlayerPosition(&vGot, Scene(), iSlot);
                EXPECT_EQ(std::memcmp(&vGot, &s_asWant[iSlot].vCurrent, sizeof(RwV3d)), 0)
                    << "slot " << iSlot << " frame " << iFrame << " camera " << fCameraY;
            }
        }
    }
}
