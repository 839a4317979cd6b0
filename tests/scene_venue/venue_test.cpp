// The venue loaders over small files of their own: the lines for a missing scene record,
// a stadium missing from the pack or with a broken extra model, the practice net's shadow
// lifted, pre-lit and drawn with every light off, the video screen refused while loaded,
// stumps whose shadow casters are incomplete, the main lights, and a sky without a model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/light/light.h"
#include "lib/scene/load/load.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/venue/venue.h"
#include "lib/system/game/game.h"
#include "tests/scene_load/scene_models.h"
#include "tests/support/log_capture.h"

namespace {

using namespace scene_models;

// Takes over an allocated path: the text is copied into a std::string and the original freed, so
// the caller must not use the pointer again. A null path becomes an empty string.
std::string VenueTaken(char* pszPath)
{
    std::string s(pszPath != nullptr ? pszPath : "");
    RwFree(pszPath);
    return s;
}

// A dictionary file of one-texel textures with these names.
void WriteDictionaryFile(const std::string& sGamePath, const std::vector<const char*>& apszNames)
{
    RwTexDictionary* pDictionary = RwTexDictionaryCreate();
    for (const char* pszName : apszNames) {
        RwTexture* pTexture = RwTextureCreate(RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE));
        RwTextureSetName(pTexture, pszName);
        // The dictionary owns the textures once they are added, so destroying it at the end frees
        // them too.
        RwTexDictionaryAddTexture(pDictionary, pTexture);
    }
    RwStream* pOut = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, NativeFilePath(sGamePath).c_str());
    // An ASSERT in a helper leaves only the helper. The calling test carries on with the failure
    // recorded and the file missing.
    ASSERT_NE(pOut, nullptr);
    EXPECT_NE(RwTexDictionaryStreamWrite(pDictionary, pOut), nullptr);
    RwStreamClose(pOut, nullptr);
    RwTexDictionaryDestroy(pDictionary);
}

// Writes an empty world, which is enough for a loader that only has to read one.
void WriteWorldFile(const std::string& sGamePath)
{
    // RwBBox lists the upper corner first and the lower one second, hence the positive values in
    // front.
    RwBBox sBox = {{100.0f, 100.0f, 100.0f}, {-100.0f, -100.0f, -100.0f}};
    RpWorld* pWorld = RpWorldCreate(&sBox);
    RwStream* pOut = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, NativeFilePath(sGamePath).c_str());
    ASSERT_NE(pOut, nullptr);
    EXPECT_NE(RpWorldStreamWrite(pWorld, pOut), nullptr);
    RwStreamClose(pOut, nullptr);
    RpWorldDestroy(pWorld);
}

// Writes the bytes exactly as given, in binary mode and without a terminator. The tests use it to
// put unreadable content where a model or world is expected.
void WriteBytesFile(const std::string& sGamePath, const std::string& sBytes)
{
    std::FILE* pFile = std::fopen(NativeFilePath(sGamePath).c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(sBytes.data(), 1, sBytes.size(), pFile);
    std::fclose(pFile);
}

// One triangle of three vertices with one material. The geometry is lit by default; the net shadow
// test asks for pre-lit colours instead.
RpClump* VenueTriangle(RwUInt32 uFlags = rpGEOMETRYLIGHT)
{
    return MakeClump({MakeGeometry(3, Strip(1), 1, Flat, uFlags)});
}

bool VenueNear(const RwV3d& a, const RwV3d& b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

constexpr int kFixtureVenue = 1;

// Works on small files that each test writes for itself, so a test decides which parts of a ground
// exist. The base class sets the engine up first and takes it down last, because the scene's
// models must be released while the engine still runs.
class VenueLoaderTest : public SceneEngine {
protected:
    void SetUp() override
    {
        SceneEngine::SetUp();
        // Folders left by an earlier test are removed, as the tests for missing files depend on
        // nothing being there.
        std::filesystem::remove_all("Stadiums");
        std::filesystem::remove_all("Stumps");
        m_psScene = std::make_unique<S_GameEngine>();
        std::memset(static_cast<void*>(m_psScene.get()), 0, sizeof(S_GameEngine));
        theGame()->Settings.Pitch = 1;
        MatchSetupGet()->m_sCompetition.eType = 0;
        FeGetRoot()->msTournament.eType = 0;
    }
    void TearDown() override
    {
        // These releases also run after tests that have already unloaded or never loaded anything,
        // so each must accept empty slots.
        UnloadSumps(m_psScene.get());
        UnloadVideo(m_psScene.get());
        UnloadStadium(m_psScene.get());
        engineUnLoadSky(m_psScene.get());
        engineDestroyAllLights(m_psScene.get());
        RwTexDictionarySetCurrent(nullptr);
        MatchSetupGet()->m_sCompetition.eType = 0;
        theGame()->Settings = S_GameSettings{};
        SceneEngine::TearDown();
    }
    // The textures and the world, model index 2, are the two files a stadium cannot load without.
    // With bExtra the model at index 0 is written too, which ends up in pStadiumModel.
    void WriteStadium(bool bExtra)
    {
        WriteDictionaryFile(VenueTaken(GetStadiumTexturesPath(kFixtureVenue)), {"seat", "m_video"});
        WriteWorldFile(VenueTaken(GetStadiumModelPath(kFixtureVenue, 2)));
        if (bExtra)
            WriteClumpFile(VenueTaken(GetStadiumModelPath(kFixtureVenue, 0)), VenueTriangle());
    }
    std::unique_ptr<S_GameEngine> m_psScene;
};

TEST_F(VenueLoaderTest, AMissingSceneRecordIsReportedByEachLoader)
{
    LogCapture sLog;
    // Each row pairs a call on a null scene with the start of the line it must log. The texts stop
    // at the opening bracket, so what follows it is not checked.
    const struct {
        std::function<int()> fnCall;
        const char* pszLine;
    } asCases[] = {
        {[] { return LoadStadium(nullptr, 1); }, "Error : (LoadStadium) : Invalid Engine Pointer Passed ("},
        {[] { return LoadVideo(nullptr, 1); }, "Error : (LoadVideo) : Invalid Engine Pointer Passed ("},
        {[] { return LoadPitch(nullptr, 1, 2); }, "Error : (LoadPitch) : Invalid Engine Pointer Passed ("},
        {[] { return LoadSky(nullptr, 1, 2); }, "Error : (LoadSky) : Invalid Engine Pointer Passed ("},
        {[] { return LoadBoundary(nullptr, 1); }, "Error : (LoadBoundary) : Invalid Engine Pointer Passed ("},
        {[] { return LoadBall(nullptr, 1, 0, 1); }, "Error : (LoadBall) : Invalid Engine Pointer Passed ("},
        {[] { return LoadMainLights(nullptr); }, "Error : (LoadMainLights) : Invalid Engine Pointer Passed ("},
        {[] { return LoadStumps(nullptr, 1, 1); }, "Error : (LoadStumps) : Invalid Engine Pointer Passed ("},
    };
    for (const auto& c : asCases) {
        // Earlier lines are taken out so that a row is judged by its own call.
        sLog.Take();
        EXPECT_EQ(c.fnCall(), 0) << c.pszLine;
        EXPECT_TRUE(sLog.Saw(c.pszLine)) << c.pszLine;
    }
    UnloadPitchAds(nullptr);
    EXPECT_TRUE(sLog.Saw("Error : (UnloadPitchAds) : Invalid engine pointer passed!"));
    UnloadSumps(nullptr);
    EXPECT_TRUE(sLog.Saw("Error : (UnloadSumps) : Invalid Engine Pointer Passed ("));
    // The releases that have nothing to release say nothing and change nothing.
    UnloadStadium(nullptr);
    UnloadVideo(nullptr);
    RenderNetShadow(nullptr);
    // Unlike the loaders above, this one answers 1 for a null scene.
    EXPECT_EQ(CreateFloodLights(nullptr, 1), 1);
}

TEST_F(VenueLoaderTest, PropsMissingFromThePackAreReportedAndTheLoadersFinish)
{
    LogCapture sLog;
    EXPECT_EQ(LoadPitch(m_psScene.get(), kFixtureVenue, 2), 0);
    const std::vector<std::string> asPitch = sLog.Take();
    // The path in the middle of the line depends on the ground and the pitch, so the test fixes
    // only the start and the file name at the end.
    EXPECT_NE(std::find_if(asPitch.begin(), asPitch.end(),
                           [](const std::string& s) {
                               return s.find("Error : (LoadPitch) : Failed to load the pitch model ( ") == 0 &&
                                      s.find("pitch.dff )!") != std::string::npos;
                           }),
              asPitch.end());
    EXPECT_EQ(m_psScene->PitchModel, nullptr);
    EXPECT_EQ(m_psScene->PitchAds.pModel, nullptr);
    // The unload must also cope with a load that failed and left no pitch model.
    engineUnLoadPitch(m_psScene.get());

    EXPECT_EQ(LoadBoundary(m_psScene.get(), kFixtureVenue), 0);
    EXPECT_TRUE(sLog.Saw("Error : (LoadBoundary) : Failed to load the rope texture ( "));
    EXPECT_EQ(LoadBall(m_psScene.get(), kFixtureVenue, 0, 1), 0);
    EXPECT_TRUE(sLog.Saw("Error : (LoadBall) : Failed to load the ball model ( "));
    EXPECT_EQ(m_psScene->BallModel, nullptr);

    // Flood lights at night at a ground without them: every step is logged, none is made.
    MatchGetRecord()->m_iSky = 5;
    EXPECT_EQ(CreateFloodLights(m_psScene.get(), kFixtureVenue), 1);
    // The sky is put back at once because the record is global and this fixture's TearDown does
    // not reset it.
    MatchGetRecord()->m_iSky = 2;
    const std::vector<std::string> asFlood = sLog.Take();
    // Searching backwards from position 0 can match only at the start of the line, so this tests
    // for a prefix.
    auto Logged = [&asFlood](const char* pszStart) {
        return std::find_if(asFlood.begin(), asFlood.end(),
                            [pszStart](const std::string& s) { return s.rfind(pszStart, 0) == 0; }) != asFlood.end();
    };
    EXPECT_TRUE(Logged("CreateFloodLights(): Loading "));
    EXPECT_TRUE(Logged("CreateFloodLights(): Creating Flood Lights..."));
    // The call returned 1 although nothing was made. The missing "Created" line and the null slot
    // are what tell the two outcomes apart.
    EXPECT_FALSE(Logged("Flood Lights Created."));
    EXPECT_EQ(m_psScene->pFloodLights, nullptr);
    // Destroying logs its line even when there were no lights to destroy.
    DestroyFloodLights(m_psScene.get());
    EXPECT_TRUE(sLog.Saw("Flood Lights Destroyed."));

    // Flags behave likewise: a ground without them still returns 1 and logs the creation.
    EXPECT_EQ(CreateAnimatedStadiumFlags(m_psScene.get(), kFixtureVenue), 1);
    EXPECT_TRUE(sLog.Saw("Animated Stadium Flags Created."));
    DestroyAnimatedStadiumFlags(m_psScene.get());
    EXPECT_TRUE(sLog.Saw("Animated Stadium Flags Destroyed."));
}

TEST_F(VenueLoaderTest, AStadiumMissingFromThePackLoadsNothing)
{
    LogCapture sLog;
    EXPECT_EQ(LoadStadium(m_psScene.get(), kFixtureVenue), 0);
    // The first call had neither file; now the textures exist but the world does not. The null
    // dictionary below shows that the textures were not read ahead of the missing world.
    WriteDictionaryFile(VenueTaken(GetStadiumTexturesPath(kFixtureVenue)), {"seat"});
    EXPECT_EQ(LoadStadium(m_psScene.get(), kFixtureVenue), 0);
    // Without both files the loader stops before reading anything and leaves the line to
    // its caller.
    EXPECT_FALSE(sLog.Saw("(LoadStadium)"));
    EXPECT_EQ(m_psScene->pStadiumDictionary, nullptr);
    EXPECT_EQ(m_psScene->World, nullptr);
}

TEST_F(VenueLoaderTest, ABrokenExtraModelFailsTheStadiumAndItStillUnloadsWhole)
{
    WriteStadium(false);
    // The textures and the world are good and only the model at index 0 is unreadable, so the
    // loader fails after two successful reads.
    WriteBytesFile(VenueTaken(GetStadiumModelPath(kFixtureVenue, 0)), "not a model at all");
    // A dictionary is made current beforehand to show that LoadStadium restores the previous one
    // when it fails, rather than leaving its own or none.
    RwTexDictionary* pBefore = RwTexDictionaryCreate();
    RwTexDictionarySetCurrent(pBefore);
    LogCapture sLog;
    EXPECT_EQ(LoadStadium(m_psScene.get(), kFixtureVenue), 0);
    EXPECT_TRUE(sLog.Saw("Error : (LoadStadium) : Failed to load the world!"));
    // A failed load keeps what it had already read. The caller must still run UnloadStadium, or
    // the world and the dictionary stay allocated.
    EXPECT_NE(m_psScene->World, nullptr);
    EXPECT_NE(m_psScene->pStadiumDictionary, nullptr);
    EXPECT_EQ(m_psScene->pStadiumModel, nullptr);
    EXPECT_EQ(RwTexDictionaryGetCurrent(), pBefore);
    UnloadStadium(m_psScene.get());
    EXPECT_EQ(m_psScene->World, nullptr);
    EXPECT_EQ(m_psScene->pStadiumDictionary, nullptr);
    RwTexDictionaryDestroy(pBefore);

    // A world that does not read: the dictionary read with it is still given back.
    WriteBytesFile(VenueTaken(GetStadiumModelPath(kFixtureVenue, 2)), "no world");
    EXPECT_EQ(LoadStadium(m_psScene.get(), kFixtureVenue), 0);
    EXPECT_EQ(m_psScene->World, nullptr);
    UnloadStadium(m_psScene.get());
    EXPECT_EQ(m_psScene->pStadiumDictionary, nullptr);
}

TEST_F(VenueLoaderTest, ThePracticeNetShadowIsLiftedPrelitAndDrawnUnlit)
{
    WriteStadium(true);
    // The geometry is written pre-lit so that it has a colour array, which is checked below for
    // the loader's values.
    WriteClumpFile(std::string(SceneDataRoot()) + SCENE_NET_SHADOW_FILE, VenueTriangle(rpGEOMETRYPRELIT));
    // The shadow's file is present already, but the competition type is still 0 from SetUp, so the
    // file alone must not bring the net in.
    ASSERT_EQ(LoadStadium(m_psScene.get(), kFixtureVenue), 1);
    EXPECT_EQ(VenueGetNetShadow(), nullptr) << "only practice has a net";
    UnloadStadium(m_psScene.get());

    MatchSetupGet()->m_sCompetition.eType = 27;
    ASSERT_EQ(LoadStadium(m_psScene.get(), kFixtureVenue), 1);
    RpClump* pNet = VenueGetNetShadow();
    ASSERT_NE(pNet, nullptr);
    EXPECT_NE(m_psScene->pStadiumModel, nullptr);
    EXPECT_TRUE(VenueNear(RwFrameGetMatrix(RpClumpGetFrame(pNet))->pos, RwV3d{0.0f, 0.002f, 0.0f}));
    // An unturned frame has its up axis at (0, 1, 0), so this value shows that the model was
    // turned by a right angle as well as lifted.
    EXPECT_TRUE(VenueNear(RwFrameGetMatrix(RpClumpGetFrame(pNet))->up, RwV3d{0.0f, 0.0f, -1.0f}));
    RpGeometry* pGeometry = RpAtomicGetGeometry(engineGetFirstAtomic(pNet));
    const RwRGBA* psColours = RpGeometryGetPreLightColors(pGeometry);
    ASSERT_NE(psColours, nullptr);
    // Black with an alpha of 10 out of 255 darkens the ground only faintly.
    for (int i = 0; i < RpGeometryGetNumVertices(pGeometry); ++i)
        EXPECT_TRUE(psColours[i].red == 0 && psColours[i].green == 0 && psColours[i].blue == 0 && psColours[i].alpha == 10);

    // Every light is off while the shadow is drawn and as it was afterwards.
    m_psScene->LightSlots[0] = engineCreateAmbientLight(nullptr, 1, 1, 1, 1);
    // Slots 0, 1 and 3 are filled and slot 2 stays null, so the drawing code also meets a gap
    // among the lights.
    m_psScene->LightSlots[1] = engineCreateDirectionalLight(nullptr, 1, 1, 1, 1, 0, 0);
    m_psScene->LightSlots[3] = engineCreateDirectionalLight(nullptr, 1, 1, 1, 1, 0, 0);
    // This light gets flags that differ from the defaults. Code that switched the lights back on
    // with one fixed value, instead of the saved flags, would fail the comparison.
    RpLightSetFlags(m_psScene->LightSlots[3], rpLIGHTLIGHTATOMICS);
    // The render callback is a plain function pointer and cannot capture, so it reaches the scene
    // and the result list through statics.
    static std::vector<RwUInt32> s_auSeen;
    static S_GameEngine* s_psScene;
    // A static list keeps its contents if the test is repeated in one process, so it is emptied
    // first.
    s_auSeen.clear();
    s_psScene = m_psScene.get();
    // Stands in for the drawing of the atomic: it records the flags of the lights at that moment
    // and draws nothing.
    RpAtomicSetRenderCallBack(engineGetFirstAtomic(pNet), [](RpAtomic* pAtomic) {
        for (RpLight* pLight : s_psScene->LightSlots)
            if (pLight != nullptr)
                s_auSeen.push_back(RpLightGetFlags(pLight));
        return pAtomic;
    });
    std::vector<RwUInt32> auBefore;
    for (RpLight* pLight : m_psScene->LightSlots)
        if (pLight != nullptr)
            auBefore.push_back(RpLightGetFlags(pLight));
    RenderNetShadow(m_psScene.get());
    // Three zeros mean the callback ran once with three lights off. Had the shadow not been drawn,
    // the list would be empty and the check would fail.
    EXPECT_EQ(s_auSeen, std::vector<RwUInt32>(3, 0u));
    std::vector<RwUInt32> auAfter;
    for (RpLight* pLight : m_psScene->LightSlots)
        if (pLight != nullptr)
            auAfter.push_back(RpLightGetFlags(pLight));
    EXPECT_EQ(auAfter, auBefore);
    // Were the lights off from the start, equal flags before and after would show nothing.
    EXPECT_NE(auBefore, std::vector<RwUInt32>(3, 0u));
    UnloadStadium(m_psScene.get());
    EXPECT_EQ(VenueGetNetShadow(), nullptr);
    EXPECT_EQ(m_psScene->pStadiumModel, nullptr);
}

TEST_F(VenueLoaderTest, TheVideoScreenNeedsTheStadiumsTexturesAndLoadsOnce)
{
    // A ground without a screen.
    EXPECT_EQ(LoadVideo(m_psScene.get(), kFixtureVenue), 1);
    // A missing screen file is no error: the call returns 1 and the slot stays empty.
    EXPECT_EQ(m_psScene->pVideoModel, nullptr);
    WriteClumpFile(VenueTaken(GetVideoPath(kFixtureVenue, 0)), VenueTriangle());
    // Now the file exists but no stadium is loaded. The screen takes its textures from the
    // stadium's dictionary, so LoadStadium has to come first.
    EXPECT_EQ(LoadVideo(m_psScene.get(), kFixtureVenue), 0) << "no stadium dictionary";
    EXPECT_EQ(m_psScene->pVideoModel, nullptr);

    WriteStadium(false);
    ASSERT_EQ(LoadStadium(m_psScene.get(), kFixtureVenue), 1);
    LogCapture sLog;
    EXPECT_EQ(LoadVideo(m_psScene.get(), kFixtureVenue), 1);
    EXPECT_TRUE(sLog.Saw("[LoadVideo] : "));
    ASSERT_NE(m_psScene->pVideoModel, nullptr);
    // An unturned frame has its at axis at (0, 0, 1), so the loader must have turned the screen.
    EXPECT_TRUE(VenueNear(RwFrameGetMatrix(RpClumpGetFrame(m_psScene->pVideoModel))->at, RwV3d{0.0f, 1.0f, 0.0f}));
    // The first model is remembered to show that a refused second load neither replaces nor frees
    // it.
    RpClump* pFirst = m_psScene->pVideoModel;
    EXPECT_EQ(LoadVideo(m_psScene.get(), kFixtureVenue), 0);
    EXPECT_EQ(m_psScene->pVideoModel, pFirst);
    UnloadVideo(m_psScene.get());
    EXPECT_EQ(m_psScene->pVideoModel, nullptr);
}

TEST_F(VenueLoaderTest, StumpsWithoutAllTheirShadowsKeepNoShadowAndUnloadWhole)
{
    // The third argument set to 0 gives the folder of the models, and set to 1 the dictionary
    // file.
    const std::string sFolder = VenueTaken(GetStumpsPath(kFixtureVenue, 0, 1));
    const std::string sShadows = VenueTaken(GetStumpShadowsPath());
    EXPECT_EQ(LoadStumps(m_psScene.get(), kFixtureVenue, 1), 0) << "no dictionary";
    WriteDictionaryFile(VenueTaken(GetStumpsPath(kFixtureVenue, 1, 1)), {"stump", "bail"});
    WriteClumpFile(sFolder + "bail01.dff", VenueTriangle());
    // The bail file exists and the stump file does not. Slots 0 and 6 are filled before the
    // failure, and UnloadSumps has to release such a half-loaded set.
    EXPECT_EQ(LoadStumps(m_psScene.get(), kFixtureVenue, 1), 0) << "no stump";
    EXPECT_NE(m_psScene->apStumpModels[0], nullptr);
    EXPECT_NE(m_psScene->apStumpModels[6], nullptr);
    UnloadSumps(m_psScene.get());

    WriteClumpFile(sFolder + "stumps01.dff", VenueTriangle());
    // Four of the five shadow files are written; "Stump02.dff" is left out on purpose.
    for (const char* pszFile : {"Bail01.dff", "Bail02.dff", "Stump01.dff", "Stump03.dff"})
        WriteClumpFile(sShadows + pszFile, VenueTriangle());
    EXPECT_EQ(LoadStumps(m_psScene.get(), kFixtureVenue, 1), 0);
    // The casters are kept as a full set or not at all, so the ones that did load must be gone
    // again. The visible models stay, although the call returns 0.
    for (RpClump* p : m_psScene->apStumpShadowModels)
        EXPECT_EQ(p, nullptr);
    for (RpClump* p : m_psScene->apStumpModels)
        EXPECT_NE(p, nullptr);
    // Every part is a model of its own.
    EXPECT_NE(m_psScene->apStumpModels[2], m_psScene->apStumpModels[3]);
    UnloadSumps(m_psScene.get());
    for (RpClump* p : m_psScene->apStumpModels)
        EXPECT_EQ(p, nullptr);
    EXPECT_EQ(m_psScene->pStumpsDictionary, nullptr);

    WriteClumpFile(sShadows + "Stump02.dff", VenueTriangle());
    ASSERT_EQ(LoadStumps(m_psScene.get(), kFixtureVenue, 1), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(engineGetStumpShadowModel(m_psScene.get(), i), m_psScene->apStumpShadowModels[i]);
    // The slot is the wicket times five plus the part, so wicket 1 and part 4 give 1 * 5 + 4 = 9.
    EXPECT_EQ(engineGetStumpModel(m_psScene.get(), 1, 4), m_psScene->apStumpModels[9]);
    // Wickets are 0 and 1 and parts 0 to 4. Anything past these ranges gives null instead of
    // reading into a neighbouring slot.
    EXPECT_EQ(engineGetStumpModel(m_psScene.get(), 2, 0), nullptr);
    EXPECT_EQ(engineGetStumpModel(m_psScene.get(), 0, 5), nullptr);
    EXPECT_EQ(engineGetStumpShadowModel(m_psScene.get(), 5), nullptr);

    // A part is drawn where the wicket puts it.
    RwMatrix mPart;
    RwMatrixSetIdentity(&mPart);
    mPart.pos = {1.0f, 2.0f, -3.0f};
    engineRenderStumpPart(m_psScene.get(), 1, 3, &mPart);
    // Wicket 1 and part 3 are slot 1 * 5 + 3 = 8, whose frame must now hold the matrix that was
    // passed in.
    EXPECT_TRUE(VenueNear(RwFrameGetMatrix(RpClumpGetFrame(m_psScene->apStumpModels[8]))->pos, mPart.pos));
    // A wicket or part out of range and a null matrix must be ignored. Nothing is asserted here;
    // the calls pass by returning.
    engineRenderStumpPart(m_psScene.get(), 2, 3, &mPart);
    engineRenderStumpPart(m_psScene.get(), 0, -1, &mPart);
    engineRenderStumpPart(m_psScene.get(), 0, 0, nullptr);
}

TEST_F(VenueLoaderTest, MainLightsAreOneGreyAndThreeBlackAllAimedAlike)
{
    ASSERT_EQ(LoadMainLights(m_psScene.get()), 1);
    // A reference light with both angles at 50 is built by the same function, so the test compares
    // directions without working out the vector itself.
    RpLight* pExpected = engineCreateDirectionalLight(nullptr, 0, 0, 0, 1, 50.0f, 50.0f);
    const RwV3d vAt = RwFrameGetMatrix(RpLightGetFrame(pExpected))->at;
    for (int i = 0; i < 4; ++i) {
        RpLight* pLight = engineGetDirectionalLight(m_psScene.get(), i);
        ASSERT_NE(pLight, nullptr);
        const RwRGBAReal* ps = RpLightGetColor(pLight);
        // Both 0.5 and 0 are exact as floats, which is why the colours can be compared with ==.
        const float f = i == 0 ? 0.5f : 0.0f;
        EXPECT_TRUE(ps->red == f && ps->green == f && ps->blue == f && ps->alpha == 1.0f) << i;
        EXPECT_TRUE(VenueNear(RwFrameGetMatrix(RpLightGetFrame(pLight))->at, vAt)) << i;
    }
    // The reference light is in no slot of the scene, so engineDestroyAllLights in TearDown would
    // not reach it.
    engineDestroyLight(nullptr, pExpected);
}

TEST_F(VenueLoaderTest, ASkyWithoutItsModelFailsAndLeavesNoDictionaryCurrent)
{
    // Sky 4 uses the "gray" pair. The texture "other" is there to show that unrelated names are
    // left alone.
    WriteDictionaryFile(VenueTaken(GetSkyPath(kFixtureVenue, 4, 1)), {"grayA", "grayB", "other"});
    LogCapture sLog;
    EXPECT_EQ(LoadSky(m_psScene.get(), kFixtureVenue, 4), 0);
    EXPECT_TRUE(sLog.Saw("Error : (LoadSky) : Failed to load the sky model ("));
    EXPECT_EQ(RwTexDictionaryGetCurrent(), nullptr);
    // Despite the failure the dictionary stays in the scene with its textures already renamed, so
    // a failed sky needs unloading too.
    ASSERT_NE(m_psScene->Sky.pDictionary, nullptr);
    EXPECT_NE(RwTexDictionaryFindNamedTexture(m_psScene->Sky.pDictionary, "skyA"), nullptr);
    EXPECT_NE(RwTexDictionaryFindNamedTexture(m_psScene->Sky.pDictionary, "skyB"), nullptr);
    EXPECT_NE(RwTexDictionaryFindNamedTexture(m_psScene->Sky.pDictionary, "other"), nullptr);
    engineUnLoadSky(m_psScene.get());

    // The match's weather turning: the set-up, the record and the scene's sky change.
    WriteClumpFile(VenueTaken(GetSkyPath(kFixtureVenue, 4, 0)), VenueTriangle());
    // ChangeToAndLoadSky takes no scene argument, so the scene and the ground are set through the
    // globals first.
    theGame()->Engine = m_psScene.get();
    MatchSetupSetStadium(kFixtureVenue);
    sLog.Take();
    ChangeToAndLoadSky(4);
    // The global pointer is cleared straight after the call, because TearDown does not do it and
    // the scene is freed with the fixture.
    theGame()->Engine = nullptr;
    EXPECT_TRUE(sLog.Saw("(ChangeToAndLoadSky) : Loaded the Sky"));
    EXPECT_EQ(MatchSetupGetSky(), 4);
    EXPECT_NE(m_psScene->Sky.pModel, nullptr);
}

}  // namespace
