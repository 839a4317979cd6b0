// The venue loaders over the demo pack: every ground loads its stadium, video screen, flags,
// flood lights, every pitch, sky, ball, rope and stumps design and unloads to empty slots;
// the textures are renamed as the models expect; a ball hit into a stand drops into the
// seats; and the pack's lighting file reads whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/plugin/collis/collis.h"
#include "engine/tool/png/png.h"
#include "engine/world/world.h"
#include "lib/ball/ball.h"
#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/lighting/lighting.h"
#include "lib/scene/load/load.h"
#include "lib/scene/morph/morph.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/venue/venue.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_files.h"
#include "tools/datagen/datagen.h"

namespace {

// A null dictionary counts as having no texture, so a check after a failed load reports a failure
// instead of searching through a null pointer.
bool HasTexture(RwTexDictionary* pDictionary, const char* pszName)
{
    return pDictionary != nullptr && RwTexDictionaryFindNamedTexture(pDictionary, pszName) != nullptr;
}

// Collision filter that answers 1 whatever the ball. The stand test installs it with
// BallSetCollisionFilter, and TearDown takes it out again because the filter outlives the test.
int RegionEverywhere(const S_Ball*) { return 1; }

// The filter mode of the first textured material of the clump's first atomic; -1 without one.
RwInt32 FirstTextureFilter(RpClump* pClump)
{
    RpAtomic* pAtomic = engineGetFirstAtomic(pClump);
    RpGeometry* pGeometry = pAtomic != nullptr ? RpAtomicGetGeometry(pAtomic) : nullptr;
    // A missing atomic or geometry skips the loop and gives -1. Materials without a texture are
    // passed over, so the mode comes from the first one that has one.
    for (RwInt32 i = 0; pGeometry != nullptr && i < RpGeometryGetNumMaterials(pGeometry); ++i)
        if (RwTexture* pTexture = RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, i)))
            return RwTextureGetFilterMode(pTexture);
    return -1;
}

// The pack is installed once for the suite, while each test gets its own engine start and its own
// zeroed scene record. The globals that the tests change are put back in TearDown, since they are
// shared with the tests that follow.
class DemoVenueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The pack is looked up under the build directory named by this environment variable.
        // Without it the suite stops here, before a null pointer could reach std::string.
        const char* pszBuild = std::getenv("TV_BUILD_DIR");
        ASSERT_NE(pszBuild, nullptr);
        ASSERT_EQ(hpf_install((std::string(pszBuild) + "/Data/cricket_pc.gob").c_str()), 1) << "the demo pack";
    }
    static void TearDownTestSuite() { hpf_shutdown(); }

    void SetUp() override
    {
        ASSERT_TRUE(DgEngineStart());
        ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr));
        RwFileFunctions* psFiles = RwOsGetFileInterface();
        // The file interface is copied before pack_files::Install gets the table, because TearDown
        // writes this copy back over it.
        m_sSavedFiles = *psFiles;
        pack_files::Install(psFiles);
        m_psScene = std::make_unique<S_GameEngine>();
        // With the record zeroed, each slot starts out null, which is the state ExpectEmpty
        // compares against after the unloads.
        std::memset(static_cast<void*>(m_psScene.get()), 0, sizeof(S_GameEngine));
        theGame()->Engine = m_psScene.get();
        theGame()->Settings.Pitch = 1;
        MatchSetupSetOvers(20);
        MatchSetupGet()->m_sCompetition.eType = 0;
        FeGetRoot()->msTournament.eType = 0;
        // Sky 2 is one of the skies 0 to 4 that make no flood lights. A test that wants them has
        // to set a later sky itself.
        MatchGetRecord()->m_iSky = 2;
    }
    void TearDown() override
    {
        // The global pointer is cleared here because the scene record it points to is freed with
        // the fixture.
        theGame()->Engine = nullptr;
        theGame()->Settings = S_GameSettings{};
        MatchSetupGet()->m_sCompetition.eType = 0;
        FeGetRoot()->msTournament.eType = 0;
        BallSetCollisionFilter(nullptr);
        RwTexDictionarySetCurrent(nullptr);
        *RwOsGetFileInterface() = m_sSavedFiles;
        DgEngineStop();
    }

    // Every slot the venue loaders fill, NULL after the unloads.
    void ExpectEmpty(int iVenue)
    {
        const S_GameEngine* ps = m_psScene.get();
        // The slots have different pointer types, so they are gathered as const void* and checked
        // in one loop. A failure names the slot by its index in this list, so a new entry in the
        // middle shifts the numbers after it.
        const void* apSlots[] = {ps->World,         ps->pStadiumDictionary, ps->pStadiumModel,     ps->pVideoModel,
                                 ps->pFloodLights,  ps->pFloodLightDictionary, ps->PitchModel,    ps->pPitchDictionary,
                                 ps->apGrassTextures[0], ps->apGrassTextures[1], ps->PitchAds.pModel,
                                 ps->PitchAds.pDictionary, ps->Sky.pModel, ps->Sky.pDictionary, ps->Rope.pModel,
                                 ps->Rope.pDictionary, ps->BallModel, ps->pBallDictionary, ps->pStumpsDictionary,
                                 ps->StadiumFlags.pClump, VenueGetNetShadow()};
        for (size_t i = 0; i < sizeof(apSlots) / sizeof(apSlots[0]); ++i)
            EXPECT_EQ(apSlots[i], nullptr) << "venue " << iVenue << " slot " << i;
        for (RpClump* p : ps->apStumpModels)
            EXPECT_EQ(p, nullptr) << iVenue;
        for (RpClump* p : ps->apStumpShadowModels)
            EXPECT_EQ(p, nullptr) << iVenue;
        // The count starts at 1, so light slot 0 is not part of this check.
        for (int i = 1; i < kLightSlots; ++i)
            EXPECT_EQ(ps->LightSlots[i], nullptr) << iVenue;
    }

    std::unique_ptr<S_GameEngine> m_psScene;
    RwFileFunctions m_sSavedFiles = {};
};

// Expects the ground's stadium to be loaded, as the rope is unloaded against ps->World. Each prop
// is released before the next load, so a slot left filled by one design cannot pass for the next.
// On return the detail setting is 1 and the tournament type 0.
void LoadAndUnloadProps(S_GameEngine* ps, int iVenue)
{
    // Every pitch kind at both levels of detail.
    for (int iDetail : {1, 0}) {
        // The loaders take no detail argument; the level is set through the global settings before
        // the calls.
        theGame()->Settings.Pitch = iDetail;
        for (int iPitch = 0; iPitch <= 8; ++iPitch) {
            SCOPED_TRACE("pitch " + std::to_string(iPitch) + " detail " + std::to_string(iDetail));
            EXPECT_EQ(LoadPitch(ps, iVenue, iPitch), 1);
            EXPECT_NE(ps->PitchModel, nullptr);
            EXPECT_NE(ps->pPitchDictionary, nullptr);
            EXPECT_NE(ps->apGrassTextures[0], nullptr);
            EXPECT_NE(ps->apGrassTextures[1], nullptr);
            // The pitch is expected to use the filter of setting 5, while the stadium model in the
            // test below uses that of setting 3.
            EXPECT_EQ(FirstTextureFilter(ps->PitchModel), TextureFilterModeFromSetting(5));
            char* pszAds = GetPitchAdsPath(iVenue, iPitch);
            // Advertising is optional: LoadPitch returns 1 either way, and the model must be there
            // exactly when the pack holds its file.
            EXPECT_EQ(ps->PitchAds.pModel != nullptr, hpf_exists(pszAds) != 0);
            // The path functions hand back allocated strings that the caller must release with
            // RwFree.
            RwFree(pszAds);
            // The advertising has its own unload, separate from that of the pitch.
            UnloadPitchAds(ps);
            engineUnLoadPitch(ps);
        }
        // The ball and rope of the detail level, both balls.
        for (uint8_t ucBallB : {0, 1}) {
            EXPECT_EQ(LoadBall(ps, iVenue, 0, ucBallB), 1);
            EXPECT_TRUE(HasTexture(ps->pBallDictionary, "ballA"));
            // Whichever ball was asked for, its texture must end up under the name "ballA".
            EXPECT_FALSE(HasTexture(ps->pBallDictionary, "ballB"));
            engineUnLoadBall(ps);
            // The dictionary is destroyed separately from the ball, and the slot is cleared by
            // hand. A stale pointer left here would fail ExpectEmpty later.
            RwTexDictionaryDestroy(ps->pBallDictionary);
            ps->pBallDictionary = nullptr;
        }
        EXPECT_EQ(LoadBoundary(ps, iVenue), 1);
        EXPECT_NE(ps->Rope.pModel, nullptr);
        UtilUnloadSimpleStruct(ps->World, &ps->Rope, 0);
        // Every stumps design: the match kind by the competition type.
        for (uint8_t ucLimited : {0, 1})
            for (uint32_t uType : {0u, 12u, 13u, 14u, 27u}) {
                SCOPED_TRACE("stumps " + std::to_string(ucLimited) + " type " + std::to_string(uType));
                // Five types with two match kinds at two detail levels make 20 stumps loads for
                // each ground.
                FeGetRoot()->msTournament.eType = uType;
                EXPECT_EQ(LoadStumps(ps, iVenue, ucLimited), 1);
                for (RpClump* p : ps->apStumpModels)
                    EXPECT_NE(p, nullptr);
                for (RpClump* p : ps->apStumpShadowModels)
                    EXPECT_NE(p, nullptr);
                UnloadSumps(ps);
            }
        FeGetRoot()->msTournament.eType = 0;
    }
    theGame()->Settings.Pitch = 1;
    for (int iSky = 0; iSky <= 6; ++iSky) {
        SCOPED_TRACE("sky " + std::to_string(iSky));
        EXPECT_EQ(LoadSky(ps, iVenue, iSky), 1);
        EXPECT_TRUE(HasTexture(ps->Sky.pDictionary, "skyA"));
        EXPECT_TRUE(HasTexture(ps->Sky.pDictionary, "skyB"));
        // A dictionary left current would be searched for the textures of models read later, so
        // LoadSky must leave none behind.
        EXPECT_EQ(RwTexDictionaryGetCurrent(), nullptr);
        engineUnLoadSky(ps);
    }
}

TEST_F(DemoVenueTest, EveryGroundLoadsItsWholeVenueAndUnloadsToEmptySlots)
{
    int iGrounds = 0;
    // Ids run from 0 to 84 with gaps, and an id without a ground gives the folder "Error". Of the
    // 85 ids 22 are skipped, which leaves the 63 counted at the end.
    for (int iVenue = 0; iVenue <= 84; ++iVenue) {
        if (std::strcmp(StadiumGroundFolder(iVenue), "Error") == 0)
            continue;
        SCOPED_TRACE("venue " + std::to_string(iVenue));
        ++iGrounds;
        S_GameEngine* ps = m_psScene.get();
        MatchSetupSetStadium(iVenue);
        // Venue 83 is loaded as competition type 27, the type that brings in the net shadow. The
        // other grounds use type 0 and must have no shadow.
        MatchSetupGet()->m_sCompetition.eType = iVenue == 83 ? 27 : 0;
        // Sky 6 lies outside the day range 0 to 4, so CreateFloodLights has to produce a model and
        // a dictionary below.
        MatchGetRecord()->m_iSky = 6;

        ASSERT_EQ(LoadStadium(ps, iVenue), 1);
        EXPECT_NE(ps->World, nullptr);
        EXPECT_NE(ps->pStadiumDictionary, nullptr);
        EXPECT_NE(ps->pStadiumModel, nullptr);
        EXPECT_EQ(VenueGetNetShadow() != nullptr, iVenue == 83);
        EXPECT_EQ(LoadVideo(ps, iVenue), 1);
        char* pszVideo = GetVideoPath(iVenue, 0);
        const bool bVideo = hpf_exists(pszVideo) != 0;
        RwFree(pszVideo);
        EXPECT_EQ(ps->pVideoModel != nullptr, bVideo);
        // A second load while the screen is there is refused.
        EXPECT_EQ(LoadVideo(ps, iVenue), bVideo ? 0 : 1);
        EXPECT_EQ(FirstTextureFilter(ps->pStadiumModel), TextureFilterModeFromSetting(3));
        EXPECT_EQ(CreateAnimatedStadiumFlags(ps, iVenue), 1);
        EXPECT_GT(ps->StadiumFlags.iCount, 0);
        EXPECT_NE(ps->StadiumFlags.pClump, nullptr);
        EXPECT_EQ(CreateFloodLights(ps, iVenue), 1);
        EXPECT_NE(ps->pFloodLights, nullptr);
        EXPECT_NE(ps->pFloodLightDictionary, nullptr);
        EXPECT_EQ(LoadMainLights(ps), 1);

        LoadAndUnloadProps(ps, iVenue);

        // The unloads run in the reverse order of the loads, so the stadium with its world and
        // dictionary goes last.
        engineDestroyAllLights(ps);
        DestroyFloodLights(ps);
        DestroyAnimatedStadiumFlags(ps);
        UnloadVideo(ps);
        UnloadStadium(ps);
        ExpectEmpty(iVenue);
        // Stopping at the first bad ground keeps one fault from being repeated for the rest. The
        // count below then falls short as well, unless it was the last ground.
        if (HasFailure())
            break;
    }
    EXPECT_EQ(iGrounds, 63);
}

TEST_F(DemoVenueTest, TexturesAreRenamedForTheModelsThatUseThem)
{
    S_GameEngine* ps = m_psScene.get();
    LogCapture sLog;
    // Sky 1 (blue) takes "blueA" and "blueB" of "sun"; sky 6 (evening) "sunsA" and "sunsB".
    ASSERT_EQ(LoadSky(ps, 1, 1), 1);
    // The log shows which texture file was read: sky 1 comes from "sun" and sky 6 from "sun2".
    EXPECT_TRUE(sLog.Saw("Sky\\Textures\\sun_pc.txd"));
    EXPECT_FALSE(HasTexture(ps->Sky.pDictionary, "blueA"));
    EXPECT_FALSE(HasTexture(ps->Sky.pDictionary, "blueB"));
    // The file holds more than one pair of textures. The pair that was not chosen must keep its
    // names.
    EXPECT_TRUE(HasTexture(ps->Sky.pDictionary, "sunA"));
    engineUnLoadSky(ps);
    ASSERT_EQ(LoadSky(ps, 1, 6), 1);
    EXPECT_TRUE(sLog.Saw("Sky\\Textures\\sun2_pc.txd"));
    EXPECT_TRUE(HasTexture(ps->Sky.pDictionary, "skyA"));
    EXPECT_FALSE(HasTexture(ps->Sky.pDictionary, "sunsA"));
    EXPECT_FALSE(HasTexture(ps->Sky.pDictionary, "sunsB"));
    EXPECT_EQ(RwTexDictionaryGetCurrent(), nullptr);
    engineUnLoadSky(ps);

    // The white ball of limited overs comes from "ballB" and is renamed; the red one is not.
    const struct {
        int iOvers;
        int iType;
        const char* pszDictionary;
    } asBalls[] = {{20, 0, "ballB_pc.txd"}, {-1, 0, "ballA_pc.txd"}, {20, 27, "ballA_pc.txd"}};
    for (const auto& b : asBalls) {
        MatchSetupSetOvers(b.iOvers);
        MatchSetupGet()->m_sCompetition.eType = static_cast<uint32_t>(b.iType);
        // The rows trace as follows: 20 overs with type 0 is limited and gives 1, -1 overs is
        // unlimited and gives 0, and 20 overs with type 27 is practice and gives 0.
        const uint8_t ucLimited = GameIsUnlimitedOversOrPractice() ? 0 : 1;
        // The lines so far are taken out first. The last two rows both expect "ballA_pc.txd", so
        // an old line could otherwise satisfy the third.
        sLog.Take();
        ASSERT_EQ(LoadBall(ps, 1, 0, ucLimited), 1);
        EXPECT_TRUE(sLog.Saw(b.pszDictionary)) << b.iOvers << " " << b.iType;
        EXPECT_TRUE(HasTexture(ps->pBallDictionary, "ballA"));
        engineUnLoadBall(ps);
        RwTexDictionaryDestroy(ps->pBallDictionary);
        ps->pBallDictionary = nullptr;
    }
}

TEST_F(DemoVenueTest, ByDayThereAreNoFloodLights)
{
    for (uint32_t uSky = 0; uSky <= 4; ++uSky) {
        MatchGetRecord()->m_iSky = uSky;
        // The pointer is not a flood light model, so the call must overwrite it without using it.
        // Had the slot stayed null, the check below would prove nothing.
        m_psScene->pFloodLights = m_psScene.get();  // whatever was there is forgotten
        EXPECT_EQ(CreateFloodLights(m_psScene.get(), 1), 1);
        EXPECT_EQ(m_psScene->pFloodLights, nullptr);
        EXPECT_EQ(m_psScene->pFloodLightDictionary, nullptr);
    }
}

TEST_F(DemoVenueTest, ABallHitIntoAStandDropsIntoTheSeats)
{
    S_GameEngine* ps = m_psScene.get();
    MatchSetupSetStadium(1);
    ASSERT_EQ(LoadStadium(ps, 1), 1);
    EXPECT_EQ(BallSceneAlphaClump(ps), ps->pStadiumModel);
    // Two null pointers would also pass the comparison above, so the clump is checked separately.
    ASSERT_NE(BallSceneAlphaClump(ps), nullptr);

    // Struck from the middle over the rope, climbing gently, towards the square leg stand.
    S_Ball* psBall = &ps->Ball;
    ASSERT_EQ(BallInitStyle(psBall, 0), 1);
    psBall->vPos = {0.0f, 1.0f, 0.0f};
    psBall->vVel = {30.0f, 16.0f, 3.0f};
    psBall->fSpin = 30.0f;
    // Without decay the spin stays constant in flight, so the loop below can take a change of spin
    // as the sign of a hit.
    psBall->fSpinDecay = 0.0f;
    psBall->uFlags |= BALL_FLAG_FREE;
    BallSetCollisionFilter(RegionEverywhere);
    bool bHit = false;
    for (int i = 0; i < 1000 && !bHit; ++i) {
        const float fSpinBefore = psBall->fSpin;
        const RwV3d vBefore = psBall->vVel;
        BallStep(psBall, kBallSubstepS);
        if (psBall->fSpin != fSpinBefore) {
            bHit = true;
            // The seats' class (not the roof's 0.333): a third of the spin kept, the ball all
            // but stopped.
            EXPECT_NEAR(psBall->fSpin, fSpinBefore * 0.3333f, 1e-4f);
            // Only x and z are used because y is the height. At launch this speed is sqrt(30 * 30
            // + 3 * 3), about 30.1.
            const float fSpeedBefore = std::sqrt(vBefore.x * vBefore.x + vBefore.z * vBefore.z);
            const float fSpeedAfter = std::sqrt(psBall->vVel.x * psBall->vVel.x + psBall->vVel.z * psBall->vVel.z);
            EXPECT_LT(fSpeedAfter, 0.1f * fSpeedBefore);
            // The hit must lie more than 60 units from the middle, which rules out a bounce near
            // the pitch.
            EXPECT_GT(std::sqrt(psBall->vPos.x * psBall->vPos.x + psBall->vPos.z * psBall->vPos.z), 60.0f);
        }
    }
    EXPECT_TRUE(bHit) << "the ball never reached a stand";
    // Then it falls among the seats.
    const float fHitHeight = psBall->vPos.y;
    for (int i = 0; i < 50; ++i)
        BallStep(psBall, kBallSubstepS);
    EXPECT_LT(psBall->vPos.y, fHitHeight);
    // This fixture's TearDown does not unload the scene, so a test that loads a stadium must
    // release it itself.
    UnloadStadium(ps);
}

TEST_F(DemoVenueTest, ThePacksLightingFileReadsEveryTimeOfDay)
{
    ASSERT_EQ(LightingLoad(), 7);
    for (int iId = LIGHTING_MORNING; iId <= LIGHTING_GREY; ++iId) {
        // Blocks are fetched by an index one below their id, so id 3 stands at index 2.
        const S_TimeOfDayLighting* psBlock = LightingGetBlock(iId - 1);
        ASSERT_NE(psBlock, nullptr);
        EXPECT_EQ(psBlock->iId, iId);
        // Night has four shadow directions where the other times of day have one.
        EXPECT_EQ(psBlock->iShadowCount, iId == LIGHTING_NIGHT ? 4 : 1);
        EXPECT_GT(psBlock->sStadiumDirectional.r, 0.0f);
        EXPECT_GT(psBlock->sPitchAmbient.g, 0.0f);
        EXPECT_GT(psBlock->asShadows[0].y, 0.0f) << "the sun stands above the ground";
    }
    // The scene has no lights in its slots here. The call is expected to return 0 and still make
    // night the current lighting.
    EXPECT_EQ(LightingApply(m_psScene.get(), LIGHTING_NIGHT), 0);
    EXPECT_EQ(LightingGetCurrentId(), LIGHTING_NIGHT);
}

}  // namespace
