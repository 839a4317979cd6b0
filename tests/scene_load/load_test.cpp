// The scene's engine loading operations: models with their own dictionaries, the pitch and
// ball reads, the world and scene readers, the unloads of the scene record's model slots,
// and the frame and camera utilities.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "lib/scene/load/load.h"
#include "lib/system/game/game.h"
#include "tests/scene_load/scene_models.h"
#include "tests/support/log_capture.h"
#include "tools/datagen/datagen.h"

namespace {

using namespace scene_models;

// A fresh scene record on the heap, all slots empty.
std::unique_ptr<S_GameEngine> NewLoadScene()
{
    auto ps = std::make_unique<S_GameEngine>();
    // The cast to void* lets memset clear the record whatever its type; later tests rely on every
    // pointer slot starting as null.
    std::memset(static_cast<void*>(ps.get()), 0, sizeof(S_GameEngine));
    return ps;
}

// One atomic holding one triangle. Flat places its corners at (0,0,0), (1,0,1) and (2,0,0). It is
// lit by default so that a test can watch the light flag being cleared. The caller owns the clump.
RpClump* TriangleModel(RwUInt32 uFlags = rpGEOMETRYLIGHT)
{
    return MakeClump({MakeGeometry(3, Strip(1), 1, Flat, uFlags)});
}

RpWorld* EmptyWorld()
{
    // The upper corner comes first, so the box runs from -100 to 100 on each axis.
    RwBBox sBox = {{100.0f, 100.0f, 100.0f}, {-100.0f, -100.0f, -100.0f}};
    return RpWorldCreate(&sBox);
}

// Compares each component within 1e-5, because the cosine of a quarter turn comes out as a tiny
// non-zero float and an exact match would fail.
bool Near(const RwV3d& a, const RwV3d& b)
{
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

// Looks for a substring, so an expected text may stop at an opening bracket and leave the varying
// rest of the line unchecked.
bool SawLine(const std::vector<std::string>& asLines, const std::string& sLine)
{
    for (const std::string& s : asLines)
        if (s.find(sLine) != std::string::npos)
            return true;
    return false;
}

using SceneLoadTest = SceneEngine;

// Each case spoils one thing and must answer 0, log its own message and leave the model slot null.
// A null world is refused here because the cases ask for the model to be added; the next test
// loads without a world when nothing is to be added.
TEST_F(SceneLoadTest, SimpleModelsRefuseBadArgumentsWithTheirLines)
{
    // The file exists, so the first three cases can fail on nothing but the bad argument.
    WriteClumpFile("Rope\\rope.dff", TriangleModel());
    RpWorld* pWorld = EmptyWorld();
    S_Simple sSimple = {nullptr, nullptr};
    struct Case {
        RpWorld* pWorld;
        S_Simple* psSimple;
        const char* pszPath;
        int bAdd;
        std::string sLine;
    };
    const Case aCases[] = {
        {nullptr, &sSimple, "Rope\\rope.dff", 1, "Error : (UtilLoadSimpleStruct) : Invalid World Pointer Passed ("},
        {pWorld, nullptr, "Rope\\rope.dff", 1, "Error : (UtilLoadSimpleStruct) : Invalid S_Simple Pointer Passed ("},
        {pWorld, &sSimple, nullptr, 1, "Error : (UtilLoadSimpleStruct) : Invalid File Name Passed ("},
        {pWorld, &sSimple, "Rope\\missing.dff", 1,
         "Error : (UtilLoadSimpleStruct) : Failed to load ( Rope\\missing.dff )"},
    };
    LogCapture sLog;
    for (const Case& c : aCases) {
        EXPECT_EQ(UtilLoadSimpleStruct(c.pWorld, c.psSimple, c.pszPath, 0, 0.0f, c.bAdd), 0) << c.sLine;
        EXPECT_TRUE(SawLine(sLog.Take(), c.sLine)) << c.sLine;
        EXPECT_EQ(sSimple.pModel, nullptr);
    }
    RpWorldDestroy(pWorld);
}

TEST_F(SceneLoadTest, SimpleModelsLoadTurnAddAndGoUnlit)
{
    WriteClumpFile("Rope\\rope.dff", TriangleModel());
    // No world and nothing to add to: the model loads on its own.
    S_Simple sAlone = {nullptr, nullptr};
    // The fourth argument asks for an unlit model, the fifth is a turn in degrees and the last
    // asks for the model to be added to the world.
    ASSERT_EQ(UtilLoadSimpleStruct(nullptr, &sAlone, "Rope\\rope.dff", 0, 90.0f, 0), 1);
    ASSERT_NE(sAlone.pModel, nullptr);
    EXPECT_EQ(RpClumpGetWorld(sAlone.pModel), nullptr);
    const RwMatrix* pm = RwFrameGetMatrix(RpClumpGetFrame(sAlone.pModel));
    // A quarter turn about x carries up from (0,1,0) to (0,0,1) and at from (0,0,1) to (0,-1,0).
    EXPECT_TRUE(Near(pm->up, RwV3d{0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(Near(pm->at, RwV3d{0.0f, -1.0f, 0.0f}));
    EXPECT_NE(RpGeometryGetFlags(RpAtomicGetGeometry(engineGetFirstAtomic(sAlone.pModel))) & rpGEOMETRYLIGHT, 0u);
    UtilUnloadSimpleStruct(nullptr, &sAlone, 0);
    EXPECT_EQ(sAlone.pModel, nullptr);

    RpWorld* pWorld = EmptyWorld();
    // The dictionary is handed over with the struct: the unload below destroys it and empties the
    // slot, so the test must not free it again.
    S_Simple sRope = {nullptr, RwTexDictionaryCreate()};
    ASSERT_EQ(UtilLoadSimpleStruct(pWorld, &sRope, "Rope\\rope.dff", 1, 0.0f, 1), 1);
    EXPECT_EQ(RpClumpGetWorld(sRope.pModel), pWorld);
    // Unlit means that the light flag is taken off the geometry itself; the load above, asked for
    // no such thing, kept it.
    EXPECT_EQ(RpGeometryGetFlags(RpAtomicGetGeometry(engineGetFirstAtomic(sRope.pModel))) & rpGEOMETRYLIGHT, 0u);
    UtilUnloadSimpleStruct(pWorld, &sRope, 1);
    EXPECT_EQ(sRope.pModel, nullptr);
    EXPECT_EQ(sRope.pDictionary, nullptr);
    EXPECT_EQ(RpWorldGetNumClumps(pWorld), 0);

    // Unloading without the removal still leaves the world with no freed clump in it.
    ASSERT_EQ(UtilLoadSimpleStruct(pWorld, &sRope, "Rope\\rope.dff", 0, 0.0f, 1), 1);
    UtilUnloadSimpleStruct(pWorld, &sRope, 0);
    EXPECT_EQ(RpWorldGetNumClumps(pWorld), 0);
    UtilUnloadSimpleStruct(pWorld, &sRope, 1);  // empty: nothing happens
    UtilUnloadSimpleStruct(pWorld, nullptr, 1);
    RpWorldDestroy(pWorld);
}

// The window is 240 by 180 divided by the zoom: 2 gives 120 by 90 and 1 gives the full size, so a
// larger zoom narrows the view. A null camera must be tolerated.
TEST_F(SceneLoadTest, TheCameraZoomSetsTheViewWindow)
{
    RwCamera* pCamera = RwCameraCreate();
    UtilSetCameraZoom(pCamera, 2.0f);
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.x, 120.0f);
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.y, 90.0f);
    UtilSetCameraZoom(pCamera, 1.0f);
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.x, 240.0f);
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.y, 180.0f);
    UtilSetCameraZoom(nullptr, 2.0f);
    RwCameraDestroy(pCamera);
}

// A render callback receives nothing but the atomic, so the draws are recorded in a global. Clear
// it before each pass, or the earlier draws stay in the list.
std::vector<RpAtomic*> g_apDrawn;
RpAtomic* RecordDraw(RpAtomic* pAtomic)
{
    g_apDrawn.push_back(pAtomic);
    return pAtomic;
}
// Records the atomic before answering null, so a test can tell a draw that failed from one that
// was never tried.
RpAtomic* RecordFailedDraw(RpAtomic* pAtomic)
{
    g_apDrawn.push_back(pAtomic);
    return nullptr;
}

TEST_F(SceneLoadTest, ClumpsDrawnInViewLeaveOutTheAtomicsTheCameraCannotSee)
{
    // Three triangles, each on a frame of its own under the clump's: ahead of a camera at the
    // origin looking down +z, behind it, and ahead but not to be rendered.
    RpClump* pClump = MakeClump({MakeGeometry(3, Strip(1), 1, Flat), MakeGeometry(3, Strip(1), 1, Flat),
                                 MakeGeometry(3, Strip(1), 1, Flat)});
    const std::vector<RpAtomic*> ap = Atomics(pClump);
    ASSERT_EQ(ap.size(), 3u);
    const RwV3d avAt[3] = {{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 12.0f}};
    for (int i = 0; i < 3; ++i) {
        RwFrame* pFrame = RwFrameCreate();
        RwFrameTranslate(pFrame, &avAt[i], rwCOMBINEREPLACE);
        // Hung under the clump's frame, the new frames are destroyed with the clump's hierarchy,
        // which is why the test never frees them one by one.
        RwFrameAddChild(RpClumpGetFrame(pClump), pFrame);
        RpAtomicSetFrame(ap[i], pFrame);
        RpAtomicSetRenderCallBack(ap[i], RecordDraw);
    }
    // Clearing the flags takes away the render flag, so this atomic stays undrawn although z = 12
    // is well within the view.
    RpAtomicSetFlags(ap[2], 0);

    // Without a camera in update every atomic to be rendered is.
    g_apDrawn.clear();
    EXPECT_EQ(engineRenderClumpInView(pClump), pClump);
    EXPECT_EQ(g_apDrawn, (std::vector<RpAtomic*>{ap[0], ap[1]}));
    EXPECT_EQ(engineRenderClumpInView(nullptr), nullptr);

    RwCamera* pCamera = RwCameraCreate();
    RwFrame* pCameraFrame = RwFrameCreate();
    RwCameraSetFrame(pCamera, pCameraFrame);
    RwCameraSetNearClipPlane(pCamera, 0.1f);
    RwCameraSetFarClipPlane(pCamera, 1000.0f);
    // In update as far as the scene can tell (this engine has no device to begin one).
    RwFrameSyncDirty();
    // Dirty frames are synced before this so that the camera's view planes match its new frame and
    // clip distances when the culling reads them.
    RwEngineInstance->pCurCamera = pCamera;
    g_apDrawn.clear();
    EXPECT_EQ(engineRenderClumpInView(pClump), pClump);
    EXPECT_EQ(g_apDrawn, (std::vector<RpAtomic*>{ap[0]}));
    EXPECT_EQ(engineAtomicInView(ap[1]), 0);

    // The one behind steps in front: its world sphere follows its frame.
    const RwV3d vAhead = {0.0f, 0.0f, 20.0f};
    // The move is added to the old place: -10 + 20 puts it at z = 10. No sync is called before the
    // check, so the query itself has to bring the sphere up to date.
    RwFrameTranslate(RpAtomicGetFrame(ap[1]), &vAhead, rwCOMBINEPOSTCONCAT);
    EXPECT_EQ(engineAtomicInView(ap[1]), 1);
    // A failed render answers NULL; the others are still drawn.
    RpAtomicSetRenderCallBack(ap[0], RecordFailedDraw);
    g_apDrawn.clear();
    EXPECT_EQ(engineRenderClumpInView(pClump), nullptr);
    EXPECT_EQ(g_apDrawn, (std::vector<RpAtomic*>{ap[0], ap[1]}));
    // Cleared before the camera is destroyed, or the engine would keep a pointer to freed memory.
    RwEngineInstance->pCurCamera = nullptr;

    // The camera does not own its frame, so the frame is detached first and then destroyed
    // separately.
    RwCameraSetFrame(pCamera, nullptr);
    RwFrameDestroy(pCameraFrame);
    RwCameraDestroy(pCamera);
    RpClumpDestroy(pClump);
}

TEST_F(SceneLoadTest, PitchAndBallStandUprightAndTheBallMatrixIsTheIdentity)
{
    WriteClumpFile("Ball\\ball.dff", TriangleModel());
    WriteClumpFile("Pitches\\Normal2\\pitch.dff", TriangleModel());
    auto psScene = NewLoadScene();
    // Filled with a non-zero pattern because zeros left over from the fresh record would pass for
    // the matrix's zero entries. Now each checked component has to be written by the loader.
    std::memset(&psScene->BallMatrix, 0x5a, sizeof(psScene->BallMatrix));

    ASSERT_EQ(engineLoadBallModel(psScene.get(), "Ball\\ball.dff"), 1);
    const RwMatrix& m = psScene->BallMatrix;
    EXPECT_TRUE(Near(m.right, {1, 0, 0}) && Near(m.up, {0, 1, 0}) && Near(m.at, {0, 0, 1}) && Near(m.pos, {0, 0, 0}));
    // The flags have to agree with the values, since the engine may skip the arithmetic for a
    // matrix marked as the identity.
    EXPECT_EQ(m.flags, static_cast<RwUInt32>(rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY));
    const RwMatrix* pmBall = RwFrameGetMatrix(RpClumpGetFrame(psScene->BallModel));
    // Standing upright is a quarter turn the other way about x: up goes from (0,1,0) to (0,0,-1)
    // and at from (0,0,1) to (0,1,0). The turn sits in the model's frame, while BallMatrix stays
    // the identity.
    EXPECT_TRUE(Near(pmBall->up, {0.0f, 0.0f, -1.0f}));
    EXPECT_TRUE(Near(pmBall->at, {0.0f, 1.0f, 0.0f}));

    ASSERT_EQ(engineLoadPitchModel(psScene.get(), "Pitches\\Normal2\\pitch.dff"), 1);
    EXPECT_TRUE(Near(RwFrameGetMatrix(RpClumpGetFrame(psScene->PitchModel))->up, {0.0f, 0.0f, -1.0f}));
    engineTurnModelUpright(nullptr);

    // Both slots are emptied before the failing loads, so the null ball model at the end shows
    // that a failed load leaves nothing behind.
    EXPECT_EQ(engineUnLoadBall(psScene.get()), 1);
    EXPECT_EQ(engineUnLoadPitch(psScene.get()), 1);
    LogCapture sLog;
    EXPECT_EQ(engineLoadPitchModel(psScene.get(), "Pitches\\Wet\\pitch.dff"), 0);
    EXPECT_TRUE(sLog.Saw(" - Error unable to load model Pitches\\Wet\\pitch.dff"));
    EXPECT_EQ(engineLoadBallModel(psScene.get(), "Ball\\LowPoly\\ball.dff"), 0);
    EXPECT_EQ(psScene->BallModel, nullptr);
}

// Fills the slots unevenly, so the unloads meet full, half-filled and empty ones, and models both
// in and out of the world. The fixture compares live blocks at teardown, so a dictionary or model
// that was dropped without being freed fails the test too.
TEST_F(SceneLoadTest, UnloadsEmptyEverySlotAndTakeModelsOutOfTheWorld)
{
    auto psScene = NewLoadScene();
    RpWorld* pWorld = EmptyWorld();
    psScene->World = pWorld;
    psScene->PitchModel = TriangleModel();
    RpWorldAddClump(pWorld, psScene->PitchModel);
    psScene->pPitchDictionary = RwTexDictionaryCreate();
    // Taken by reference, so that the new textures land in the record's slots and not in a copy of
    // the pointer.
    for (RwTexture*& pGrass : psScene->apGrassTextures)
        pGrass = RwTextureCreate(RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE));
    psScene->Sky = S_Simple{TriangleModel(), RwTexDictionaryCreate()};
    RpWorldAddClump(pWorld, psScene->Sky.pModel);
    psScene->BallModel = TriangleModel();
    // The posts get a model in one slot and a dictionary in the other, so neither may be released
    // on the condition that its partner exists.
    psScene->apPostModels[1] = TriangleModel();
    psScene->apPostDictionaries[0] = RwTexDictionaryCreate();
    psScene->asFlagSlots[0] = S_Simple{TriangleModel(), RwTexDictionaryCreate()};
    psScene->asFlagSlots[9].pModel = TriangleModel();
    psScene->pStadiumDictionary = RwTexDictionaryCreate();

    for (int iRound = 0; iRound < 2; ++iRound) {  // a second unload releases nothing twice
        EXPECT_EQ(engineUnLoadPitch(psScene.get()), 1);
        EXPECT_EQ(engineUnLoadSky(psScene.get()), 1);
        EXPECT_EQ(engineUnLoadBall(psScene.get()), 1);
        EXPECT_EQ(engineUnLoadPosts(psScene.get()), 1);
        EXPECT_EQ(engineUnLoadFlags(psScene.get()), 1);
    }
    // The pitch and the sky were the two clumps added, and both must be out before the world
    // itself goes.
    EXPECT_EQ(RpWorldGetNumClumps(pWorld), 0);
    EXPECT_EQ(psScene->PitchModel, nullptr);
    EXPECT_EQ(psScene->pPitchDictionary, nullptr);
    EXPECT_EQ(psScene->apGrassTextures[0], nullptr);
    EXPECT_EQ(psScene->apGrassTextures[1], nullptr);
    EXPECT_EQ(psScene->Sky.pModel, nullptr);
    EXPECT_EQ(psScene->Sky.pDictionary, nullptr);
    EXPECT_EQ(psScene->BallModel, nullptr);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(psScene->apPostModels[i] == nullptr && psScene->apPostDictionaries[i] == nullptr);
    for (const S_Simple& sSlot : psScene->asFlagSlots)
        EXPECT_TRUE(sSlot.pModel == nullptr && sSlot.pDictionary == nullptr);

    // Unloading the world also releases the stadium dictionary, which the five unloads above leave
    // alone. With no world it answers 0, whereas those answer 1 even on empty slots.
    EXPECT_EQ(engineUnLoadWorld(psScene.get()), 1);
    EXPECT_EQ(psScene->World, nullptr);
    EXPECT_EQ(psScene->pStadiumDictionary, nullptr);
    EXPECT_EQ(engineUnLoadWorld(psScene.get()), 0);  // no world
}

TEST_F(SceneLoadTest, WorldReadsDropTheEnginesErrorOnFailure)
{
    EXPECT_EQ(engineLoadWorld("Stadiums\\\\Error\\Error.bsp"), nullptr);
    // A world chunk that promises more than the file holds.
    std::vector<uint8_t> bytes;
    DgChunkHeader(bytes, 0x0B, 400);
    // Four bytes follow a header that announces 400, so the chunk is found by its id but reading
    // its contents runs out.
    DgChunkPut32(bytes, 1);
    ASSERT_EQ(DgWriteFile(".", "broken.bsp", bytes.data(), bytes.size()), 1);
    // Read directly, it leaves the engine an error to report.
    RwStream* pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, "broken.bsp");
    ASSERT_NE(pStream, nullptr);
    ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_WORLD, nullptr, nullptr));
    EXPECT_EQ(RpWorldStreamRead(pStream), nullptr);
    RwStreamClose(pStream, nullptr);
    RwError sError = {0, 0};
    RwErrorGet(&sError);
    // Proves that this file does raise an error. Without it, the clean state checked after
    // engineLoadWorld could merely mean that none had arisen.
    ASSERT_NE(sError.iErrorCode, E_RW_NOERROR);

    EXPECT_EQ(engineLoadWorld("broken.bsp"), nullptr);
    RwErrorGet(&sError);
    EXPECT_EQ(sError.iErrorCode, E_RW_NOERROR);
}

// A platform-independent dictionary of one 4x4 texture, as a chunk.
std::vector<uint8_t> PIDictionaryChunk()
{
    // The payload is built before its header because the chunk header has to carry the payload's
    // size.
    std::vector<uint8_t> payload;
    DgChunkPut32(payload, 1);
    DgPITextureHeader(payload, "scene", "", 1, 2);
    // Four bytes for each of the 16 pixels, 64 in all, every one 0x80.
    DgChunkImage32(payload, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 0x80));
    std::vector<uint8_t> chunk;
    DgChunkHeader(chunk, kDgChunkPITexDictionary, static_cast<uint32_t>(payload.size()));
    chunk.insert(chunk.end(), payload.begin(), payload.end());
    return chunk;
}

std::vector<uint8_t> ClumpChunk()
{
    RpClump* pClump = TriangleModel();
    RwMemory sOut = {nullptr, 0};
    RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    RpClumpStreamWrite(pClump, pOut);
    // Closing the memory stream hands its buffer to sOut. The bytes are copied out before RwFree,
    // since the buffer belongs to the engine's allocator and not to the vector.
    RwStreamClose(pOut, &sOut);
    std::vector<uint8_t> bytes(sOut.pStart, sOut.pStart + sOut.uLength);
    RwFree(sOut.pStart);
    RpClumpDestroy(pClump);
    return bytes;
}

// One file has a dictionary followed by a clump, two have one half each and one does not exist. A
// half that was read before the load failed must be freed again, or the fixture's block count is
// off.
TEST_F(SceneLoadTest, ScenesWithTheirTexturesNeedBothHalves)
{
    std::vector<uint8_t> both = PIDictionaryChunk();
    const std::vector<uint8_t> clump = ClumpChunk();
    both.insert(both.end(), clump.begin(), clump.end());
    ASSERT_EQ(DgWriteFile(".", "Scenes/both.rws", both.data(), both.size()), 1);
    ASSERT_EQ(DgWriteFile(".", "Scenes/clumponly.rws", clump.data(), clump.size()), 1);
    const std::vector<uint8_t> dictionary = PIDictionaryChunk();
    ASSERT_EQ(DgWriteFile(".", "Scenes/texonly.rws", dictionary.data(), dictionary.size()), 1);

    RwTexDictionary* pBefore = RwTexDictionaryGetCurrent();
    RpClump* pModel = nullptr;
    RwTexDictionary* pDictionary = nullptr;
    ASSERT_EQ(Util_LoadWorldWithTexturesFromRWS("Scenes\\both.rws", &pModel, &pDictionary), 1);
    ASSERT_NE(pModel, nullptr);
    ASSERT_NE(pDictionary, nullptr);
    // After a successful load the new dictionary stays current. The caller has to put the old one
    // back before destroying it, as done below, or the current dictionary would dangle.
    EXPECT_EQ(RwTexDictionaryGetCurrent(), pDictionary);
    EXPECT_NE(RwTexDictionaryFindNamedTexture(pDictionary, "scene"), nullptr);
    RwTexDictionarySetCurrent(pBefore);
    RpClumpDestroy(pModel);
    RwTexDictionaryDestroy(pDictionary);

    for (const char* pszHalf : {"Scenes\\clumponly.rws", "Scenes\\texonly.rws", "Scenes\\none.rws"}) {
        LogCapture sLog;
        // Junk, non-null pointers that are never followed: finding null afterwards shows that the
        // loader cleared both outputs itself.
        pModel = reinterpret_cast<RpClump*>(1);
        pDictionary = reinterpret_cast<RwTexDictionary*>(1);
        EXPECT_EQ(Util_LoadWorldWithTexturesFromRWS(pszHalf, &pModel, &pDictionary), 0) << pszHalf;
        EXPECT_EQ(pModel, nullptr);
        EXPECT_EQ(pDictionary, nullptr);
        // Unlike a successful load, a failed one must leave the current dictionary as it was.
        EXPECT_EQ(RwTexDictionaryGetCurrent(), pBefore);
        EXPECT_TRUE(sLog.Saw((std::string("Error : (Util_LoadWorldWithTexturesFromRWS) : Failed to load ( ") + pszHalf).c_str()));
    }
}

TEST_F(SceneLoadTest, PrelightColoursEveryVertexOfTheFirstAtomic)
{
    // Strip(3) runs over five vertices: 0-1-2, 1-2-3 and 2-3-4. The prelit flag is what gives the
    // geometry a colour array to fill.
    RpClump* pLit = MakeClump({MakeGeometry(5, Strip(3), 1, Flat, rpGEOMETRYPRELIT)});
    const RwRGBA sShadow = {0, 0, 0, 10};
    engineSetClumpPrelight(pLit, sShadow);
    RpGeometry* pGeometry = RpAtomicGetGeometry(engineGetFirstAtomic(pLit));
    for (int i = 0; i < 5; ++i) {
        const RwRGBA& s = RpGeometryGetPreLightColors(pGeometry)[i];
        EXPECT_TRUE(s.red == 0 && s.green == 0 && s.blue == 0 && s.alpha == 10) << i;
    }
    RpClumpDestroy(pLit);
    RpClump* pPlain = TriangleModel(0);  // no colours to set
    // With no colour array the call must do nothing, neither writing through null nor creating an
    // array.
    engineSetClumpPrelight(pPlain, sShadow);
    EXPECT_EQ(RpGeometryGetPreLightColors(RpAtomicGetGeometry(engineGetFirstAtomic(pPlain))), nullptr);
    RpClumpDestroy(pPlain);
    engineSetClumpPrelight(nullptr, sShadow);
    EXPECT_EQ(engineGetFirstAtomic(nullptr), nullptr);
}

TEST_F(SceneLoadTest, ObjectPositionAndForwardAxis)
{
    RpClump* pClump = TriangleModel();
    RwFrame* pFrame = RpClumpGetFrame(pClump);
    const RwV3d vY = {0.0f, 1.0f, 0.0f};
    const RwV3d vMove = {3.0f, 4.0f, 5.0f};
    RwFrameRotate(pFrame, &vY, 90.0f, rwCOMBINEREPLACE);
    // The move is applied after the turn, so the position stays (3,4,5). Applied before it, the
    // quarter turn about y would carry the position to (5,4,-3).
    RwFrameTranslate(pFrame, &vMove, rwCOMBINEPOSTCONCAT);
    RwV3d v = {9, 9, 9};
    UtilGetObjectPosition(pClump, &v);
    EXPECT_TRUE(Near(v, vMove));
    UtilGetObjectAt(pClump, &v);
    // The same turn carries the forward axis from (0,0,1) to (1,0,0); the move has no effect on a
    // direction.
    EXPECT_TRUE(Near(v, RwV3d{1.0f, 0.0f, 0.0f}));
    UtilGetObjectPosition(nullptr, &v);  // nothing happens
    UtilGetObjectAt(pClump, nullptr);
    RpClumpDestroy(pClump);

    RpClump* pBare = RpClumpCreate();  // no frame
    // Reset to nines before each call, so the zeros must be written by the function: a clump
    // without a frame yields a zero vector and does not leave the output untouched.
    v = {9, 9, 9};
    UtilGetObjectPosition(pBare, &v);
    EXPECT_TRUE(Near(v, RwV3d{0, 0, 0}));
    v = {9, 9, 9};
    UtilGetObjectAt(pBare, &v);
    EXPECT_TRUE(Near(v, RwV3d{0, 0, 0}));
    RpClumpDestroy(pBare);
}

}  // namespace
