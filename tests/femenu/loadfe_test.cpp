// The front end's resources in the scene: its five lights, the loading and unloading of its
// resources with their trace lines, the 3D buttons' models and the stadium model of the
// demo pack.
#include <cmath>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/match/venue/venue.h"
#include "lib/scene/light/light.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/movie/movie.h"
#include "lib/system/pack/pack.h"
#include "lib/system/settings/settings.h"
#include "tests/support/world_lights.h"
#include "tests/femenu/menu_engine_fixture.h"
#include "tests/support/test_paths.h"

// Stand-in: the command interpreter, told apart by its answer.
int FeExecuteCommand(void*, int, const char*)
{
    // FeRunCommand gives 0 while no hook is set, so 77 can only mean that the command reached this
    // function.
    return 77;
}

namespace {

namespace lfs = std::filesystem;

// Degrees to radians: the angles below are written in degrees, while std::sin and std::cos take
// radians.
constexpr float kLoadFeRad = 3.14159265358979f / 180.0f;
// A row of the stadium table; the test that uses it first checks that its key is "s_auckland".
constexpr int kAucklandRow = 46;

// The beam (0, 0, 1) turned about x by a, then about y by b.
RwV3d LoadFeBeam(float a, float b)
{
    // For (30, 30) this gives about (0.433, -0.5, 0.75), for (0, 0) the unturned (0, 0, 1), and
    // for (-30, -30) about (-0.433, 0.5, 0.75).
    return RwV3d{std::cos(a * kLoadFeRad) * std::sin(b * kLoadFeRad), -std::sin(a * kLoadFeRad),
                 std::cos(a * kLoadFeRad) * std::cos(b * kLoadFeRad)};
}

// Puts a scene record of its own, with an empty world, in the game's engine pointer for the length
// of one test. The front end finds its world and light slots through that pointer, so the tests
// can inspect m_sScene directly.
class FeLoadTest : public MenuEngineTest {
protected:
    void SetUp() override
    {
        MenuEngineTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it has to be asked
        // about here before going on.
        if (HasFatalFailure())
            return;
        // Cleared to zero so that each light slot starts as null, which the tests without lights
        // rely on.
        memset(static_cast<void*>(&m_sScene), 0, sizeof(m_sScene));
        // RwBBox takes its upper corner first, so the positive values come before the negative
        // ones.
        RwBBox sBox = {{100.0f, 100.0f, 100.0f}, {-100.0f, -100.0f, -100.0f}};
        m_sScene.World = RpWorldCreate(&sBox);
        ASSERT_NE(m_sScene.World, nullptr);
        m_psSavedEngine = theGame()->Engine;
        theGame()->Engine = &m_sScene;
    }
    void TearDown() override
    {
        MpegTextureDestroy(FeGetRoot()->mpBackgroundMovie);
        FeGetRoot()->mpBackgroundMovie = nullptr;
        FeSetCommandHook(nullptr);
        // The lights go while the engine pointer still leads to m_sScene and before the world that
        // holds them is destroyed.
        FeLightsDestroy();
        // The front end was given the address of m_pCell, which ends with this fixture, so the
        // target is cleared.
        FeSetStadiumModelTarget(nullptr);
        if (m_pCell != nullptr)
            RpClumpDestroy(m_pCell);
        if (m_sScene.World != nullptr)
            RpWorldDestroy(m_sScene.World);
        // Put back before m_sScene itself goes, or the game would be left pointing at a dead
        // record.
        theGame()->Engine = m_psSavedEngine;
        if (m_bPack)
            hpf_shutdown();
        MenuEngineTest::TearDown();
    }
    // The demo pack as the engine's file interface.
    void InstallPack()
    {
        GameInstallPackFileFunctions(RwOsGetFileInterface());
        const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
        ASSERT_EQ(hpf_install(sPack.c_str()), 1) << sPack;
        // Set only after the install has succeeded, since a failed ASSERT returns early; TearDown
        // then shuts down only a pack that was really installed.
        m_bPack = true;
    }
    // Adds one entry per atomic, holding its number of materials, and returns the vector's size.
    // Entries already there would be counted too, so callers pass an empty vector.
    static int CountMaterials(RpClump* pClump, std::vector<int>* paiMaterials)
    {
        RpClumpForAllAtomics(
            pClump,
            [](RpAtomic* p, void* pData) {
                static_cast<std::vector<int>*>(pData)->push_back(
                    RpGeometryGetNumMaterials(RpAtomicGetGeometry(p)));
                // Returning the atomic keeps the walk going; a null would end it at this one.
                return p;
            },
            paiMaterials);
        return (int)paiMaterials->size();
    }

    S_GameEngine m_sScene;
    S_GameEngine* m_psSavedEngine = nullptr;
    RpClump* m_pCell = nullptr;
    bool m_bPack = false;
};

TEST_F(FeLoadTest, LightsAreOneWhiteAmbientAndFourWhiteDirectionalLightsInTheWorld)
{
    EXPECT_EQ(FeLightsCreate(), 1);
    EXPECT_EQ(CountWorldLights(m_sScene.World), 5);
    RpLight* pAmbient = engineGetAmbientLight(&m_sScene);
    ASSERT_NE(pAmbient, nullptr);
    EXPECT_EQ(RpLightGetType(pAmbient), rpLIGHTAMBIENT);
    // Degrees about x and about y, one pair per directional light. The first two lights share a
    // direction and the third shines straight along z.
    const float afAngles[4][2] = {{30, 30}, {30, 30}, {0, 0}, {-30, -30}};
    for (int i = 0; i < 4; ++i) {
        RpLight* pLight = engineGetDirectionalLight(&m_sScene, i);
        ASSERT_NE(pLight, nullptr) << i;
        EXPECT_EQ(RpLightGetType(pLight), rpLIGHTDIRECTIONAL);
        // A directional light shines along the at vector of its frame, so the matrix row is
        // compared with the expected beam.
        const RwV3d& vAt = RwFrameGetMatrix(RpLightGetFrame(pLight))->at;
        const RwV3d vWanted = LoadFeBeam(afAngles[i][0], afAngles[i][1]);
        EXPECT_NEAR(vAt.x, vWanted.x, 1e-4f) << i;
        EXPECT_NEAR(vAt.y, vWanted.y, 1e-4f) << i;
        EXPECT_NEAR(vAt.z, vWanted.z, 1e-4f) << i;
    }
    for (RpLight* pLight : m_sScene.LightSlots) {
        const RwRGBAReal* ps = RpLightGetColor(pLight);
        EXPECT_EQ(ps->red, 1.0f);
        EXPECT_EQ(ps->green, 1.0f);
        EXPECT_EQ(ps->blue, 1.0f);
        EXPECT_EQ(ps->alpha, 1.0f);
    }

    // Made again, the old lights go first: the world never holds more than five.
    EXPECT_EQ(FeLightsCreate(), 1);
    EXPECT_EQ(CountWorldLights(m_sScene.World), 5);

    EXPECT_EQ(FeLightsDestroy(), 1);
    EXPECT_EQ(CountWorldLights(m_sScene.World), 0);
    for (RpLight* pLight : m_sScene.LightSlots)
        EXPECT_EQ(pLight, nullptr);
}

TEST_F(FeLoadTest, WithoutAWorldOrASceneRecordNoLightIsMade)
{
    // Kept aside and put back below, so that TearDown can still destroy the world.
    RpWorld* pWorld = m_sScene.World;
    m_sScene.World = nullptr;
    // The answer is 1 even when nothing was made, so it does not tell whether the lights exist;
    // the slots do.
    EXPECT_EQ(FeLightsCreate(), 1);
    for (RpLight* pLight : m_sScene.LightSlots)
        EXPECT_EQ(pLight, nullptr);
    m_sScene.World = pWorld;

    theGame()->Engine = nullptr;
    EXPECT_EQ(FeLightsCreate(), 1);
    EXPECT_EQ(FeLightsDestroy(), 1);
    theGame()->Engine = &m_sScene;
    // Counted only after both pointers are back, to show that neither call put a light into the
    // world.
    EXPECT_EQ(CountWorldLights(m_sScene.World), 0);
}

TEST_F(FeLoadTest, LoadingTracesSixLinesSetsTheFontFolderAndLightsTheWorld)
{
    // A different folder first, so that the comparison further down proves FeLoadResources set the
    // path itself.
    Rt2dFontSetPath("elsewhere\\");
    FeLoadResources();
    std::vector<std::string> asTraces;
    for (const std::string& s : m_sLog.Take())
        if (s.find("FeLoadResources") != std::string::npos)
            asTraces.push_back(s);
    ASSERT_EQ(asTraces.size(), 6u);
    // The number in each trace must be higher than the one before, so the six lines come from six
    // different places, in source order.
    int iLastLine = 0;
    for (const std::string& s : asTraces) {
        int iLine = 0;
        ASSERT_EQ(sscanf(s.c_str(), "lib\\femenu\\loadfe (%d): FeLoadResources", &iLine), 1) << s;
        EXPECT_GT(iLine, iLastLine) << s;
        iLastLine = iLine;
    }
    EXPECT_STREQ(Rt2dFontGetPath(), FeGetTexturePath());
    EXPECT_EQ(CountWorldLights(m_sScene.World), 5);

    // Unloading takes the lights and every menu texture.
    EXPECT_NE(TextureStreamGetTexture("cover"), nullptr);
    // At least one texture has to be held here, or the zero after unloading would prove nothing.
    EXPECT_GT(TextureStreamGetState()->iCount, 0);
    FeUnloadResources();
    EXPECT_EQ(CountWorldLights(m_sScene.World), 0);
    EXPECT_EQ(TextureStreamGetState()->iCount, 0);
}

TEST_F(FeLoadTest, TheBatModelReadsFromTheModelsFolderAndCarriesItsPictureAndStitching)
{
    InstallPack();
    // A name that is not there, a null and a 600-character name each give null, and the three
    // together leave a single log line.
    EXPECT_EQ(Fe3DButtonLoadClump("nobat.dff"), nullptr);
    EXPECT_EQ(Fe3DButtonLoadClump(nullptr), nullptr);
    EXPECT_EQ(Fe3DButtonLoadClump(std::string(600, 'b').c_str()), nullptr);
    EXPECT_EQ(Logged("Fe3DButtonLoadClump"), 1);

    FeButton* psButton = (FeButton*)RwMalloc(sizeof(FeButton));
    // RwMalloc hands back raw memory, so the button is initialised before its model field is
    // filled.
    Fe3DButtonInit(psButton, 9);
    psButton->s3D.pClump = Fe3DButtonLoadClump("bat.dff");
    ASSERT_NE(psButton->s3D.pClump, nullptr);
    std::vector<int> aiMaterials;
    // One atomic with two materials: the lookup below therefore finds a single geometry, and
    // indices 0 and 1 both exist.
    ASSERT_EQ(CountMaterials(psButton->s3D.pClump, &aiMaterials), 1);
    ASSERT_EQ(aiMaterials[0], 2);

    Fe3DButtonSetTexture(psButton, "bat07");
    RpGeometry* pGeometry = nullptr;
    RpClumpForAllAtomics(
        psButton->s3D.pClump,
        [](RpAtomic* p, void* pData) {
            *(RpGeometry**)pData = RpAtomicGetGeometry(p);
            return p;
        },
        &pGeometry);
    // Material 0 takes the picture named in the call above; material 1 has the stitching, which
    // the test never asks for.
    RwTexture* pBlade = RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, 0));
    RwTexture* pStitch = RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, 1));
    ASSERT_NE(pBlade, nullptr);
    ASSERT_NE(pStitch, nullptr);
    EXPECT_STREQ(RwTextureGetName(pBlade), "bat07");
    EXPECT_STREQ(RwTextureGetName(pStitch), "b_stitch");
    FeButtonDestroy(psButton);
}

TEST_F(FeLoadTest, TheStadiumModelOfAVenueReplacesThePreviousOneAndItsTextures)
{
    InstallPack();
    ASSERT_STREQ(StadiumGetInfo(kAucklandRow)[STADIUM_KEY], "s_auckland");
    // From here on each load writes its model into m_pCell, or null when there is none.
    FeSetStadiumModelTarget(&m_pCell);
    FeLoadStadiumModel(kAucklandRow);
    ASSERT_NE(m_pCell, nullptr);
    std::vector<int> aiMaterials;
    EXPECT_GT(CountMaterials(m_pCell, &aiMaterials), 0);

    // Again and again: the old model and its dictionary go, the same again come; nothing
    // piles up (the first reload counts what the file reading keeps for later reads).
    FeLoadStadiumModel(kAucklandRow);
    // Taken after the second load, so that each of the three further reloads must end with exactly
    // this many blocks.
    const int iBlocks = LiveBlocks();
    for (int i = 0; i < 3; ++i) {
        FeLoadStadiumModel(kAucklandRow);
        ASSERT_NE(m_pCell, nullptr);
        EXPECT_EQ(LiveBlocks(), iBlocks) << i;
    }

    // A venue without a model: the old one is gone and the cell stays empty.
    m_sLog.Take();
    // Row 0 gets as far as the file reader, which logs the failure; kStadiumCount, one past the
    // last row, is logged by FeLoadStadiumModel itself.
    FeLoadStadiumModel(0);
    EXPECT_EQ(m_pCell, nullptr);
    EXPECT_GE(Logged("Util_LoadWorldWithTexturesFromRWS"), 1);
    FeLoadStadiumModel(kStadiumCount);
    EXPECT_EQ(m_pCell, nullptr);
    EXPECT_EQ(Logged("FeLoadStadiumModel"), 1);

    // Release destroys only the dictionary: the clump stays the cell's and keeps its
    // textures until it goes itself.
    EXPECT_EQ(LiveTextures(), 0);
    FeLoadStadiumModel(kAucklandRow);
    ASSERT_NE(m_pCell, nullptr);
    EXPECT_GT(LiveTextures(), 0);
    EXPECT_NE(RwTexDictionaryGetCurrent(), nullptr);
    FeReleaseStadiumModel();
    EXPECT_EQ(RwTexDictionaryGetCurrent(), nullptr);
    ASSERT_NE(m_pCell, nullptr);
    EXPECT_GT(LiveTextures(), 0);
    RpClumpDestroy(m_pCell);
    // Cleared so that TearDown does not destroy the clump a second time.
    m_pCell = nullptr;
    EXPECT_EQ(LiveTextures(), 0);
    FeReleaseStadiumModel();  // a second release finds nothing to destroy
}

// The background movie: played from the data folder on disk (the working folder's "Data"
// when the settings name none), the demo's own movie copied there.
class FeBackgroundMovieTest : public FeLoadTest {
protected:
    void SetUp() override
    {
        FeLoadTest::SetUp();
        if (HasFatalFailure())
            return;
        // Stays empty when SetUp stops early, which tells TearDown that the working folder was
        // never changed.
        m_sOldDir = lfs::current_path().string();
        // The process id keeps test processes running side by side out of each other's folder. The
        // path is made absolute before the working folder changes, so it still holds at removal.
        m_sFolder = lfs::absolute("bgmovie_" + std::to_string(getpid())).string();
        lfs::remove_all(m_sFolder);
        lfs::create_directories(m_sFolder + "/Data/Movies");
        lfs::current_path(m_sFolder);
        // With no such file the settings name no data folder, so the movie is looked for under the
        // working folder.
        SettingsLoadIni("no-such-settings.ini");
        FeSetCommandHook(nullptr);
    }
    void TearDown() override
    {
        // The working folder is left before it is removed, as some systems refuse to delete the
        // current one.
        if (!m_sOldDir.empty())
            lfs::current_path(m_sOldDir);
        lfs::remove_all(m_sFolder);
        FeLoadTest::TearDown();
    }
    std::string m_sOldDir, m_sFolder;
};

TEST_F(FeBackgroundMovieTest, TheMoviePlaysIntoTheLockedMovieTextureAndCommandsRunFromThen)
{
    lfs::copy_file(std::string(TestBuildDir()) + "/Data/Movies/bg1000.m1v", m_sFolder + "/Data/Movies/bg1000.m1v");
    // Sets another budget first, so that the check after the start shows the menu budget being put
    // in place.
    TextureStreamSetBudget(0x100000);
    // No hook is set yet, so the command is dropped with 0; the same command answers 77 after the
    // start.
    EXPECT_EQ(FeRunCommand(nullptr, FELEVEL_SCREEN, "fez:x"), 0);

    FeStartBackgroundMovie();
    EXPECT_EQ(FeRunCommand(nullptr, FELEVEL_SCREEN, "fez:x"), 77);
    EXPECT_EQ(TextureStreamGetState()->iBudget, kTextureStreamMenuBudget);
    EXPECT_STREQ(TextureStreamGetState()->szImagePath, FeGetTexturePath());
    S_MpegTexture* psMovie = FeGetRoot()->mpBackgroundMovie;
    ASSERT_NE(psMovie, nullptr);
    EXPECT_EQ(Logged("FeStartBackgroundMovie"), 0);
    RwTexture* pTexture = TextureStreamGetLockedTexture("movie");
    ASSERT_NE(pTexture, nullptr);
    EXPECT_EQ(MpegTextureUpdate(psMovie), 0);
    EXPECT_EQ(RwRasterGetWidth(RwTextureGetRaster(pTexture)), 256);
    EXPECT_EQ(RwRasterGetHeight(RwTextureGetRaster(pTexture)), 256);
}

TEST_F(FeBackgroundMovieTest, WithoutTheFileTheMenusKeepTheStillPicture)
{
    RwTexture* pTexture = TextureStreamGetLockedTexture("movie");
    ASSERT_NE(pTexture, nullptr);
    // The still picture's raster is remembered, because a playing movie would show in this same
    // locked texture.
    RwRaster* pStill = RwTextureGetRaster(pTexture);
    FeStartBackgroundMovie();
    EXPECT_EQ(Logged("FeStartBackgroundMovie"), 1);
    EXPECT_EQ(FeRunCommand(nullptr, FELEVEL_SCREEN, "fez:x"), 77);
    // The movie object exists even though its file is missing, so a non-null pointer does not mean
    // that a movie plays.
    ASSERT_NE(FeGetRoot()->mpBackgroundMovie, nullptr);
    EXPECT_EQ(RwTextureGetRaster(pTexture), pStill);

    // Started again, the first movie object is not left behind.
    const int iBlocks = LiveBlocks();
    // The second start must free as many blocks as it takes, which holds only if the first object
    // is destroyed.
    FeStartBackgroundMovie();
    EXPECT_EQ(LiveBlocks(), iBlocks);
}

}  // namespace
