// The animated stadium flags: where the flag-position model puts them, the waving model,
// and how each flag is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "lib/scene/morph/morph.h"
#include "lib/system/game/game.h"
#include "tests/scene_load/scene_models.h"
#include "tests/support/log_capture.h"

namespace {

using namespace scene_models;

// Frames drawn with, in order.
std::vector<RwMatrix>& FlagDraws()
{
    static std::vector<RwMatrix> s_am;
    return s_am;
}

RpAtomic* RecordFlagDraw(RpAtomic* pAtomic)
{
    FlagDraws().push_back(*RwFrameGetLTM(RpAtomicGetFrame(pAtomic)));
    return pAtomic;
}

bool NearFlag(const RwV3d& a, const RwV3d& b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

// A flag-position model: one triangle per row of three corners.
RpClump* FlagPositionModel(const std::vector<std::array<RwV3d, 3>>& aCorners, const RwV3d& vClumpMove)
{
    std::vector<std::array<int, 3>> aTriangles;
    for (size_t t = 0; t < aCorners.size(); ++t)
        aTriangles.push_back({int(3 * t), int(3 * t + 1), int(3 * t + 2)});
    RpClump* pClump = MakeClump({MakeGeometry(static_cast<int>(3 * aCorners.size()), aTriangles, 1,
                                              [&aCorners](int, int i) { return aCorners[i / 3][i % 3]; })});
    RwFrameTranslate(RpClumpGetFrame(pClump), &vClumpMove, rwCOMBINEREPLACE);
    return pClump;
}

class StadiumFlagsTest : public SceneEngine {
protected:
    void SetUp() override
    {
        SceneEngine::SetUp();
        m_psScene = std::make_unique<S_GameEngine>();
        std::memset(static_cast<void*>(m_psScene.get()), 0, sizeof(S_GameEngine));
        FlagDraws().clear();
    }
    void TearDown() override
    {
        engineDestroyAnimatedStadiumFlags(m_psScene.get());
        SceneEngine::TearDown();
    }
    static void WriteWavingFlag()
    {
        WriteClumpFile(std::string(SceneDataRoot()) + "MorphedFlags\\flag_static.dff",
                       MakeClump({MakeGeometry(4, Strip(2), 1, Flat)}));
    }
    std::unique_ptr<S_GameEngine> m_psScene;
};

TEST_F(StadiumFlagsTest, EachTriangleRaisesAFlagOnItsLowestCorner)
{
    // The clump's frame lifts every corner by 5: the placement includes it.
    const std::vector<std::array<RwV3d, 3>> aCorners = {
        {{{0, 2, 0}, {1, 2, 0}, {2, 3, 0}}},  // ties at the bottom fall through to C
        {{{0, 1, 5}, {1, 2, 5}, {2, 3, 5}}},  // A lowest
        {{{0, 3, 7}, {1, 1, 7}, {2, 2, 7}}},  // B lowest
        {{{0, 2, 9}, {1, 1, 9}, {2, 1, 9}}},  // B and C tie: C
        {{{0, 4, 1}, {1, 5, 1}, {2, 0, 1}}},  // C lowest
    };
    WriteClumpFile("Stadiums\\Eng\\Lords\\stadflag.dff", FlagPositionModel(aCorners, {0.0f, 5.0f, 0.0f}));
    WriteWavingFlag();
    ASSERT_EQ(engineCreateAnimatedStadiumFlags(m_psScene.get(), "Stadiums\\Eng\\Lords\\stadflag.dff"), 5);
    const S_StadiumFlags& sFlags = m_psScene->StadiumFlags;
    ASSERT_EQ(sFlags.iCount, 5);
    const RwV3d avExpected[] = {{2, 8.03f, 0}, {0, 6.03f, 5}, {1, 6.03f, 7}, {2, 6.03f, 9}, {2, 5.03f, 1}};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(NearFlag(sFlags.pvPositions[i], avExpected[i])) << i;
    // The waving model is held and wave 100 started on channel 0.
    EXPECT_NE(m_psScene->FlagChannels[0].pAtomic, nullptr);
    EXPECT_NE(sFlags.pClump, nullptr);
    EXPECT_EQ(m_psScene->FlagChannels[0].iMorph, 100);
    EXPECT_EQ(m_psScene->FlagChannels[0].iState, 1);
}

TEST_F(StadiumFlagsTest, AnAtomicOnItsOwnFrameIsPlacedThroughBothFrames)
{
    RpClump* pModel = FlagPositionModel({{{{0, 1, 0}, {1, 2, 0}, {2, 3, 0}}}}, {0.0f, 5.0f, 0.0f});
    RwFrame* pChild = RwFrameCreate();
    const RwV3d vAside = {10.0f, 0.0f, 0.0f};
    RwFrameTranslate(pChild, &vAside, rwCOMBINEREPLACE);
    RwFrameAddChild(RpClumpGetFrame(pModel), pChild);
    RpAtomicSetFrame(engineGetFirstAtomic(pModel), pChild);
    WriteClumpFile("aside.dff", pModel);
    WriteWavingFlag();
    ASSERT_EQ(engineCreateAnimatedStadiumFlags(m_psScene.get(), "aside.dff"), 1);
    EXPECT_TRUE(NearFlag(m_psScene->StadiumFlags.pvPositions[0], RwV3d{10.0f, 6.03f, 0.0f}));
}

TEST_F(StadiumFlagsTest, AModelOfManyTrianglesKeepsAFlagForEach)
{
    std::vector<std::array<RwV3d, 3>> aCorners;
    for (int t = 0; t < 150; ++t) {
        const float x = static_cast<float>(t);
        aCorners.push_back({{{x, 1, 0}, {x, 2, 0}, {x, 3, 0}}});
    }
    WriteClumpFile("many.dff", FlagPositionModel(aCorners, {0.0f, 0.0f, 0.0f}));
    WriteWavingFlag();
    ASSERT_EQ(engineCreateAnimatedStadiumFlags(m_psScene.get(), "many.dff"), 150);
    EXPECT_TRUE(NearFlag(m_psScene->StadiumFlags.pvPositions[149], RwV3d{149.0f, 1.03f, 0.0f}));
}

TEST_F(StadiumFlagsTest, FlagsAreDrawnScaledAndTurnedAtEachPosition)
{
    WriteClumpFile("two.dff", FlagPositionModel({{{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}}}, {{{5, 0, 5}, {6, 1, 5}, {7, 1, 5}}}},
                                                {0.0f, 0.0f, 0.0f}));
    WriteWavingFlag();
    ASSERT_EQ(engineCreateAnimatedStadiumFlags(m_psScene.get(), "two.dff"), 2);
    RpAtomicSetRenderCallBack(m_psScene->FlagChannels[0].pAtomic, RecordFlagDraw);

    // After a ball reset the two reals are zero: heading 0.
    EXPECT_NEAR(StadiumFlagHeading(m_psScene.get()), 0.0f, 1e-3f);
    for (int iFrame = 0; iFrame < 3; ++iFrame)  // the matrix must not build up from frame to frame
        EXPECT_EQ(engineRenderAnimatedFlags(m_psScene.get()), 2);
    ASSERT_EQ(FlagDraws().size(), 6u);
    const RwMatrix& mLast = FlagDraws().back();
    EXPECT_TRUE(NearFlag(mLast.pos, RwV3d{5.0f, 0.03f, 5.0f}));
    EXPECT_NEAR(mLast.right.x, kStadiumFlagScale, 1e-4f);
    EXPECT_NEAR(mLast.up.y, kStadiumFlagScale, 1e-4f);
    EXPECT_NEAR(mLast.at.z, kStadiumFlagScale, 1e-4f);
    EXPECT_TRUE(NearFlag(FlagDraws()[4].pos, RwV3d{0.0f, 0.03f, 0.0f}));

    // A heading of -90 degrees turns the flag's right axis onto +z.
    m_psScene->Ball.vBumpDir = RwV3d{0.0f, 0.0f, 1.0f};
    EXPECT_NEAR(StadiumFlagHeading(m_psScene.get()), -90.0f, 1e-3f);
    FlagDraws().clear();
    engineRenderAnimatedFlags(m_psScene.get());
    ASSERT_EQ(FlagDraws().size(), 2u);
    EXPECT_TRUE(NearFlag(FlagDraws()[0].right, RwV3d{0.0f, 0.0f, kStadiumFlagScale}));
    EXPECT_TRUE(NearFlag(FlagDraws()[0].pos, RwV3d{0.0f, 0.03f, 0.0f}));
}

TEST_F(StadiumFlagsTest, FlagsTheCameraCannotSeeAreNotDrawn)
{
    // Ahead of a camera at the origin looking down +z, behind it, far out to its right, and
    // one beside the view whose waving model reaches into the picture.
    WriteClumpFile("round.dff", FlagPositionModel({{{{0, 0, 10}, {1, 1, 10}, {2, 1, 10}}},
                                                   {{{0, 0, -10}, {1, 1, -10}, {2, 1, -10}}},
                                                   {{{200, 0, 10}, {201, 1, 10}, {202, 1, 10}}},
                                                   {{{-5.05f, 0, 10}, {-4, 1, 10}, {-3, 1, 10}}}},
                                                  {0.0f, 0.0f, 0.0f}));
    WriteWavingFlag();
    ASSERT_EQ(engineCreateAnimatedStadiumFlags(m_psScene.get(), "round.dff"), 4);
    RpAtomic* pFlag = m_psScene->FlagChannels[0].pAtomic;
    RpAtomicSetRenderCallBack(pFlag, RecordFlagDraw);

    // Outside a camera update every flag is drawn.
    EXPECT_EQ(engineRenderAnimatedFlags(m_psScene.get()), 4);
    EXPECT_EQ(FlagDraws().size(), 4u);

    RwCamera* pCamera = RwCameraCreate();
    RwFrame* pFrame = RwFrameCreate();
    RwCameraSetFrame(pCamera, pFrame);
    const RwV2d vWindow = {0.5f, 0.5f};
    RwCameraSetViewWindow(pCamera, &vWindow);
    RwCameraSetNearClipPlane(pCamera, 0.1f);
    RwCameraSetFarClipPlane(pCamera, 1000.0f);
    FlagDraws().clear();
    // In update as far as the scene can tell (this engine has no device to begin one): the
    // current camera, its frustum made from its frame.
    RwFrameSyncDirty();
    RwEngineInstance->pCurCamera = pCamera;
    EXPECT_EQ(engineRenderAnimatedFlags(m_psScene.get()), 4) << "the count is of the flags, drawn or not";
    RwEngineInstance->pCurCamera = nullptr;
    ASSERT_EQ(FlagDraws().size(), 2u);
    EXPECT_TRUE(NearFlag(FlagDraws()[0].pos, RwV3d{0.0f, 0.03f, 10.0f}));
    // The view's left edge is at x = -5 ten units ahead; this flag stands just beyond it and
    // waves back across it.
    EXPECT_TRUE(NearFlag(FlagDraws()[1].pos, RwV3d{-5.05f, 0.03f, 10.0f}));
    RwCameraSetFrame(pCamera, nullptr);
    RwFrameDestroy(pFrame);
    RwCameraDestroy(pCamera);
}

TEST_F(StadiumFlagsTest, MissingModelsLeaveNoFlagsToDraw)
{
    EXPECT_EQ(engineCreateAnimatedStadiumFlags(m_psScene.get(), "Stadiums\\\\Error\\stadflag.dff"), 0);
    EXPECT_EQ(m_psScene->StadiumFlags.iCount, 0);
    EXPECT_EQ(engineRenderAnimatedFlags(m_psScene.get()), 0);

    // Positions but no waving model: nothing is drawn.
    std::filesystem::remove_all("MorphedFlags");
    WriteClumpFile("one.dff", FlagPositionModel({{{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}}}}, {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(engineCreateAnimatedStadiumFlags(m_psScene.get(), "one.dff"), 0);
    EXPECT_EQ(m_psScene->FlagChannels[0].pAtomic, nullptr);
    EXPECT_EQ(FlagDraws().size(), 0u);

    EXPECT_EQ(engineDestroyAnimatedStadiumFlags(m_psScene.get()), 0);
    EXPECT_EQ(m_psScene->StadiumFlags.iCount, 0);
    EXPECT_EQ(m_psScene->StadiumFlags.pvPositions, nullptr);
}

}  // namespace
