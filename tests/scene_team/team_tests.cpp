// The player team in the scene: its dictionary from model files, its players' set-up, parts
// and activity, the level-of-detail measure, the players' pass with the bats, and its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/matfx/matfx.h"
#include "lib/camera/camera.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/shadow/shadow.h"
#include "platform/device/device.h"
#include "tests/scene_pose/pose_support.h"
#include "tests/scene_team/team_scene.h"
#include "tests/support/log_capture.h"

namespace {

// What the stand-in for the game's team builder saw.
struct S_TeamBuildSeen {
    // Counts calls, so a test can tell that one engineCreateTeam ran the builder once and not
    // twice.
    int iCalls = 0;
    // The texture dictionary that was current while the builder ran. It has to be caught inside
    // the call, because engineCreateTeam puts the earlier one back before it returns.
    RwTexDictionary* pCurrent = nullptr;
};
// One record shared by the builder below, which writes it, and the tests, which read it. It
// outlives a test, so assign {} to it before a call whose count matters.
S_TeamBuildSeen& TeamBuildSeen()
{
    static S_TeamBuildSeen s;
    return s;
}

}  // namespace

// The game's choice of models is not under test here: a bare team of 15 with three slots.
RpTeam* engineBuildCricketTeam(S_GameEngine* psEngine)
{
    ++TeamBuildSeen().iCalls;
    TeamBuildSeen().pCurrent = RwTexDictionaryGetCurrent();
    RpTeam* pTeam = RpTeamCreate(kEnginePlayerSlots, 3);
    RpTeamSetDictionary(pTeam, RpTeamDictionaryCreate(4));
    return pTeam;
}

namespace {

// Node flags of the test skeleton. A push saves the parent matrix for a later branch and a pop
// returns to it, so the four pushes need the four pops: the depth goes 1 at node 2, 2 at 5, 1 at
// 6, 2 at 7, 1 at 11, 0 at 16, 1 at 17 and 0 at 20.
std::vector<RwUInt32> TeamPlayerNodeFlags()
{
    std::vector<RwUInt32> a(scene_pose::kNodes, 0);
    for (int i : {2, 5, 7, 17})
        a[i] = rpHANIMNODEPUSH;
    for (int i : {6, 11, 16, 20})
        a[i] = rpHANIMNODEPOP;
    return a;
}

// Builds a hierarchy of any node count from the same flags: resize cuts the list when iNodes is
// smaller and fills with plain nodes when it is larger.
RpHAnimHierarchy* TeamSkeleton(int iNodes)
{
    std::vector<RwUInt32> aFlags = TeamPlayerNodeFlags();
    aFlags.resize(static_cast<size_t>(iNodes), 0);
    return RpHAnimHierarchyCreate(iNodes, aFlags.data(), nullptr, 0, static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)));
}

// Adds to the bare scene what a player needs: a skeleton for every test, and a base pose and a
// camera for the tests that ask for them. Models go in through Element, then Make turns a slot
// into a player.
class TeamTest : public team_scene::TeamScene {
protected:
    void SetUp() override
    {
        TeamScene::SetUp();
        m_pSkeleton = TeamSkeleton(scene_pose::kNodes);
        ASSERT_NE(m_pSkeleton, nullptr);
    }
    // Releases what this fixture added before the base class runs, since that destroys the team,
    // frees the engine record and stops the engine these objects belong to.
    void TearDown() override
    {
        if (m_pSkeleton != nullptr)
            RpHAnimHierarchyDestroy(m_pSkeleton);
        if (E()->AnimationList[0] != nullptr)
            RtAnimAnimationDestroy(static_cast<RtAnimAnimation*>(E()->AnimationList[0]));
        // The engine record is still used by engineDestroyTeam in the base TearDown, so it must
        // not keep a pointer to the freed animation.
        E()->AnimationList[0] = nullptr;
        if (m_pCamera != nullptr) {
            // Frame and rasters are read out first, because the camera is the only place their
            // pointers are kept and destroying it does not destroy them.
            RwFrame* pFrame = RwCameraGetFrame(m_pCamera);
            RwRaster* pRaster = RwCameraGetRaster(m_pCamera);
            RwRaster* pZ = RwCameraGetZRaster(m_pCamera);
            RwCameraSetFrame(m_pCamera, nullptr);
            RwCameraDestroy(m_pCamera);
            RwFrameDestroy(pFrame);
            RwRasterDestroy(pRaster);
            RwRasterDestroy(pZ);
        }
        TeamScene::TearDown();
    }
    // Puts an animation in entry 0, which engineCreateTeamPlayer needs to pose a new player. Call
    // it before Make, or Make returns null.
    void BasePose()
    {
        E()->AnimationList[0] =
            scene_pose::AnimFromChunk(scene_pose::AnimChunk(0.1f, scene_pose::BaseKey));
        ASSERT_NE(E()->AnimationList[0], nullptr);
    }
    // Makes the scene's main camera, to be called at most once per test because TearDown releases
    // a single one. The frame sync brings its matrices up to date, as the detail measure is taken
    // without a camera update around it.
    RwCamera* Camera()
    {
        m_pCamera = TeamTestCamera();
        E()->MainCamera = m_pCamera;
        RwFrameSyncDirty();
        return m_pCamera;
    }
    // Fills the three element slots of one player; a -1 means no element for that slot. Team must
    // have been called first, and the result is null when the engine refuses the player.
    RpTeamPlayer* Make(int iGoid, int iBody, int iHead, int iHair)
    {
        const int aiIds[3] = {iBody, iHead, iHair};
        return engineCreateTeamPlayer(E(), iGoid, 3, aiIds, E()->TeamObject, m_pSkeleton);
    }

    // The pattern the players' skeletons are copied from. It stays the test's own, so it is
    // destroyed here and not with the team.
    RpHAnimHierarchy* m_pSkeleton = nullptr;
    RwCamera* m_pCamera = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The dictionary from model files

namespace {

// Writes small model files and lets the engine build a dictionary from them. Each file has its own
// triangle count, so the count found at an element and level tells which file, and which atomic of
// it, was taken.
class TeamDictionaryTest : public TeamTest {
protected:
    void SetUp() override
    {
        TeamTest::SetUp();
        scene_models::InstallRootedFiles();
        // Ends in a separator because Write joins the file name straight on to it.
        m_sFolder = std::string(SceneDataRoot()) + "Players\\Models\\";
        // The two dictionaries differ only in dual_dummy, so any difference in the materials built
        // over them comes from that texture.
        m_pPlayers = Textures({"bodynum", "skin", "facel", "face1", "eyes", "pick", "dual_dummy"});
        m_pNoDual = Textures({"bodynum", "skin", "facel", "face1", "eyes", "pick"});
        // No skeleton in the first file; one a frame down in the second; another in the head.
        Write("body_h.dff", {Named({"bodynum", "skin", "facel"}, 10)}, 0);
        // The first file in row order with a skeleton. Its node count differs from the 7 in
        // head.dff, so the count of the result shows which of the two was kept.
        Write("body_m.dff", {Named({"bodynum", "skin"}, 12)}, scene_pose::kNodes);
        Write("head.dff", {Named({"face1", "eyes"}, 11)}, 7);
        // Three atomics of 4, 12 and 20 triangles. Taking the first gives 4 and taking the largest
        // or last gives 20, so 12 can only come from the threshold rule.
        Write("pick.dff", {Named({"pick"}, 3), Named({"pick"}, 11), Named({"pick"}, 19)}, 0);
        // Atomics of 3 and 5 triangles, neither above ten, to reach the fallback.
        Write("small.dff", {Named({"pick"}, 2), Named({"pick"}, 4)}, 0);
    }
    void TearDown() override
    {
        // The current dictionary is one of those the base class destroys, so it is let go first.
        RwTexDictionarySetCurrent(nullptr);
        if (m_pBuilt != nullptr)
            RpHAnimHierarchyDestroy(m_pBuilt);
        TeamTest::TearDown();
    }
    // A model file of those geometries; with a skeleton of n nodes on a frame below the root.
    void Write(const char* pszFile, const std::vector<RpGeometry*>& apGeometries, int iNodes)
    {
        RpClump* pClump = scene_models::MakeClump(apGeometries);
        if (iNodes > 0) {
            RwFrame* pBones = RwFrameCreate();
            // The bones sit on a child frame and not on the clump's own, so the builder has to
            // search down the frame tree to find the skeleton.
            RwFrameAddChild(RpClumpGetFrame(pClump), pBones);
            RpHAnimFrameSetHierarchy(pBones, TeamSkeleton(iNodes));
        }
        scene_models::WriteClumpFile(m_sFolder + pszFile, pClump);
    }
    // Keeps both results in members for TearDown to destroy. A test that builds again must first
    // destroy the dictionary and the skeleton and clear both pointers, or the first pair is lost.
    RpTeamDictionary* Build(const std::vector<S_TeamElementRow>& asRows, int iElements, int iLevels)
    {
        m_pLooseDictionary = engineBuildTeamDictionary(E(), &m_pBuilt, iElements, iLevels, m_sFolder.c_str(),
                                                       asRows.data());
        return m_pLooseDictionary;
    }
    // Triangle count of the atomic at that place, or -1 when the place is empty, which no geometry
    // can return.
    static RwInt32 Triangles(RpTeamDictionary* pDictionary, int iLevel, int iElement)
    {
        RpAtomic* p = RpTeamDictionaryGetLODElement(pDictionary, static_cast<RwUInt32>(iLevel),
                                                    static_cast<RwUInt32>(iElement));
        return p != nullptr ? RpGeometryGetNumTriangles(RpAtomicGetGeometry(p)) : -1;
    }

    // Four elements of three levels: body, head, a pick of atomics, a missing file.
    const std::vector<S_TeamElementRow> m_asRows = {
        {0, 0, "body_h.dff", 2}, {0, 1, "body_m.dff", 2}, {0, 2, "", 2},
        {1, 0, "head.dff", 2},   {1, 1, nullptr, 2},      {1, 2, "", 2},
        {2, 0, "pick.dff", 1},   {2, 1, "small.dff", 1},  {2, 2, "", 1},
        {3, 0, "missing.dff", 2}, {3, 1, "", 2},          {3, 2, "", 2},
        {0, 6, "body_m.dff", 2}, {1, 6, "", 2},           {2, 6, "", 2}, {3, 6, "", 2},
    };
    std::string m_sFolder;
    RwTexDictionary* m_pPlayers = nullptr;
    RwTexDictionary* m_pNoDual = nullptr;
    // The skeleton the builder hands out. It is separate from the dictionary and has to be
    // destroyed on its own.
    RpHAnimHierarchy* m_pBuilt = nullptr;
};

}  // namespace

TEST_F(TeamDictionaryTest, EveryModelThatLoadsGoesInAtItsElementAndLevel)
{
    // The builder works over whichever dictionary is current, so this must come before Build.
    RwTexDictionarySetCurrent(m_pPlayers);
    RpTeamDictionary* pDictionary = Build(m_asRows, 4, 3);
    ASSERT_NE(pDictionary, nullptr);
    EXPECT_EQ(RpTeamDictionaryGetNumberOfElements(pDictionary), 4u);
    // Named makes one triangle per name plus the extra ones: 3 + 10 = 13 for body_h.dff, 2 + 12 =
    // 14 for body_m.dff and 2 + 11 = 13 for head.dff.
    EXPECT_EQ(Triangles(pDictionary, 0, 0), 13);
    EXPECT_EQ(Triangles(pDictionary, 1, 0), 14);
    // Level 6 comes from the rows after the first twelve, and shows that one file may fill two
    // levels of an element.
    EXPECT_EQ(Triangles(pDictionary, 6, 0), 14);
    EXPECT_EQ(Triangles(pDictionary, 0, 1), 13);
    // The last number of a row picks the type: 2 in the rows of element 0 gives a skinned element,
    // 1 in those of element 2 a rigid one.
    EXPECT_EQ(pDictionary->pElements[0].iType, rpTEAMELEMENTSKINNED);
    EXPECT_EQ(pDictionary->pElements[2].iType, rpTEAMELEMENTRIGID);
    // The mesh is the first atomic of more than ten triangles, else the last one.
    EXPECT_EQ(Triangles(pDictionary, 0, 2), 12);
    // small.dff has no atomic above ten triangles, so its last one, of 5, is used.
    EXPECT_EQ(Triangles(pDictionary, 1, 2), 5);
    // Empty names, a NULL name and a missing file leave empty elements.
    for (const auto& [iLevel, iElement] : std::vector<std::pair<int, int>>{{2, 0}, {1, 1}, {0, 3}, {6, 1}})
        EXPECT_EQ(Triangles(pDictionary, iLevel, iElement), -1) << iLevel << " " << iElement;
    // The skeleton of the first model that carries one, as a copy.
    ASSERT_NE(m_pBuilt, nullptr);
    EXPECT_EQ(m_pBuilt->nodeCount, scene_pose::kNodes);
    // The copy hangs on no frame, so it does not depend on the clump it was read from.
    EXPECT_EQ(m_pBuilt->frame, nullptr);
    // The node flags must survive both the file and the copy, as they steer the matrix stack when
    // a player is posed.
    EXPECT_EQ(m_pBuilt->nodes[5].flags, static_cast<RwInt32>(rpHANIMNODEPUSH));
}

TEST_F(TeamDictionaryTest, EveryMaterialGetsASecondPassOverThePlaceholderWhenThereIsOne)
{
    for (RwTexDictionary* pCurrent : {m_pPlayers, m_pNoDual}) {
        RwTexDictionarySetCurrent(pCurrent);
        RpTeamDictionary* pDictionary = Build(m_asRows, 4, 3);
        ASSERT_NE(pDictionary, nullptr);
        RpGeometry* pGeometry = RpAtomicGetGeometry(RpTeamDictionaryGetLODElement(pDictionary, 0, 0));
        // Without this a geometry with no materials would pass, since the loop below would check
        // nothing.
        ASSERT_GE(RpGeometryGetNumMaterials(pGeometry), 3);
        for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
            RpMaterial* pMaterial = RpGeometryGetMaterial(pGeometry, i);
            // With no placeholder to point a second pass at, the materials must stay plain and not
            // become dual with a null texture.
            if (pCurrent == m_pNoDual) {
                EXPECT_EQ(RpMatFXMaterialGetEffects(pMaterial), rpMATFXEFFECTNULL) << i;
                continue;
            }
            ASSERT_EQ(RpMatFXMaterialGetEffects(pMaterial), rpMATFXEFFECTDUAL) << i;
            ASSERT_NE(RpMatFXMaterialGetDualTexture(pMaterial), nullptr);
            EXPECT_STREQ(RwTextureGetName(RpMatFXMaterialGetDualTexture(pMaterial)), "dual_dummy");
            RwInt32 iSource = 0, iDestination = 0;
            RpMatFXMaterialGetDualBlendModes(pMaterial, &iSource, &iDestination);
            EXPECT_EQ(iSource, 5);
            EXPECT_EQ(iDestination, 6);
        }
        // The second round builds into the same members, so the first round's results go now.
        // Clearing the pointers keeps TearDown from destroying them again if the next build fails.
        RpTeamDictionaryDestroy(pDictionary);
        m_pLooseDictionary = nullptr;
        RpHAnimHierarchyDestroy(m_pBuilt);
        m_pBuilt = nullptr;
    }
}

TEST_F(TeamDictionaryTest, RowsThatNameNoPlaceAndBadCountsAreRefused)
{
    RwTexDictionarySetCurrent(m_pPlayers);
    std::vector<S_TeamElementRow> asRows = m_asRows;
    // Row 3 is head.dff for element 1, level 0. The dictionary has elements 0 to 3, so the row is
    // dropped and that place stays empty.
    asRows[3].iElement = 9;   // past the entries
    // Row 6 is pick.dff for element 2. Level 6 was accepted in the first test, so 7 is the nearest
    // level that must be refused.
    asRows[6].iLevel = 7;     // past the slots
    asRows[9].iElement = -1;
    LogCapture sLog;
    RpTeamDictionary* pDictionary = Build(asRows, 4, 3);
    ASSERT_NE(pDictionary, nullptr);
    EXPECT_EQ(Triangles(pDictionary, 0, 1), -1);
    EXPECT_EQ(Triangles(pDictionary, 0, 2), -1);
    // A refused row does not end the build: the good rows still load.
    EXPECT_EQ(Triangles(pDictionary, 0, 0), 13);
    EXPECT_TRUE(sLog.Saw("engineBuildTeamDictionary"));
    // A non-null marker that is never followed. It shows that the builder clears the skeleton
    // pointer even when it refuses the counts.
    RpHAnimHierarchy* pSkeleton = reinterpret_cast<RpHAnimHierarchy*>(1);
    EXPECT_EQ(engineBuildTeamDictionary(E(), &pSkeleton, 0, 3, m_sFolder.c_str(), asRows.data()), nullptr);
    EXPECT_EQ(pSkeleton, nullptr);
    EXPECT_EQ(engineBuildTeamDictionary(E(), &pSkeleton, 4, 3, m_sFolder.c_str(), nullptr), nullptr);
}

// ---------------------------------------------------------------------------------------
// Players

TEST_F(TeamTest, APlayerIsSetUpWithHisFramesSkeletonAndElements)
{
    BasePose();
    Team(4);
    for (int e = 0; e < 3; ++e)
        Element(e, 0, Named({"skin"}));
    S_EnginePlayer& sSlot = E()->EnginePlayers[3];
    // Old values are planted in the slot so that the checks below see them being overwritten: 7
    // must become 0, and part id 5 must become -1.
    sSlot.iFaceMorphKind = 7;
    sSlot.aPartIds[1] = 5;
    LogCapture sLog;
    RpTeamPlayer* pPlayer = Make(0x203, 0, -1, 2);
    ASSERT_EQ(pPlayer, Player(3));
    // The log shows the id in decimal: 0x203 is 2 * 256 + 3 = 515.
    EXPECT_TRUE(sLog.Saw("515: part 1 - id -1"));
    // The slot keeps the whole id, although 0x203 only selects slot 3.
    EXPECT_EQ(sSlot.iId, 0x203);
    EXPECT_EQ(sSlot.iFaceMorphKind, 0);
    EXPECT_EQ(sSlot.iFaceMorphActive, -1);
    EXPECT_EQ(sSlot.bLookAtBall, 1);
    EXPECT_EQ(sSlot.bKeepRootLength, 0);
    EXPECT_EQ(sSlot.pAC, nullptr);
    for (const float(&afPair)[2] : sSlot.aBoneSizes) {
        EXPECT_EQ(afPair[0], 1.0f);
        EXPECT_EQ(afPair[1], 1.0f);
    }
    // A negative id is recorded but leaves its element slot alone.
    EXPECT_EQ(sSlot.aPartIds[0], 0);
    EXPECT_EQ(sSlot.aPartIds[1], -1);
    EXPECT_EQ(sSlot.aPartIds[2], 2);
    EXPECT_EQ(RpTeamPlayerGetElement(pPlayer, 0), 0);
    // A slot that was never given an element reads -1, which is why a skipped id and an empty slot
    // look the same here.
    EXPECT_EQ(RpTeamPlayerGetElement(pPlayer, 1), -1);
    EXPECT_EQ(RpTeamPlayerGetElement(pPlayer, 2), 2);
    // Placement, scale, skeleton: a copy of the skeleton, a little apart from the others.
    RwFrame* pBones = RpTeamPlayerGetHierarchyFrame(pPlayer);
    ASSERT_NE(pBones, nullptr);
    RpHAnimHierarchy* pOwn = RpHAnimFrameGetHierarchy(pBones);
    ASSERT_NE(pOwn, nullptr);
    EXPECT_NE(pOwn, m_pSkeleton);
    EXPECT_EQ(pOwn->nodeCount, scene_pose::kNodes);
    RwFrame* pPlacement = engineGetPlayerFrame(E(), 0x203);
    ASSERT_NE(pPlacement, nullptr);
    // The skeleton's frame is two levels below the placement frame, with the scale frame between
    // them.
    EXPECT_EQ(RwFrameGetParent(RwFrameGetParent(pBones)), pPlacement);
    EXPECT_EQ(RwFrameGetParent(pPlacement), nullptr);
    EXPECT_NEAR(RwFrameGetMatrix(pPlacement)->pos.z, 0.5f, 1e-6f);
    EXPECT_EQ(RpTeamPlayerGetBoundingSphere(pPlayer)->radius, 0.1f);
    EXPECT_TRUE(RpTeamPlayerGetActivity(pPlayer));
    EXPECT_TRUE(RpTeamPlayerGetShadowActivity(pPlayer));
    EXPECT_EQ(RpTeamPlayerGetLODActivity(pPlayer), 1);
    // Posed in the base pose: the root's matrix is kept.
    EXPECT_EQ(pOwn->interpolator->pCurrentAnim, E()->AnimationList[0]);
    EXPECT_NEAR(sSlot.mRoot.pos.z, RpHAnimHierarchyGetMatrixArray(pOwn)[0].pos.z, 1e-6f);
    EXPECT_NEAR(sSlot.mRoot.pos.y, RpHAnimHierarchyGetMatrixArray(pOwn)[0].pos.y, 1e-6f);
    // The comparisons above would also hold if both sides were zero. This one shows that the 0.5
    // of the placement has reached the posed root.
    EXPECT_GT(sSlot.mRoot.pos.z, 0.4f);
    // The team's steps move every posed skeleton on.
    engineStepTeamAnimations(E(), 0.02f);
    EXPECT_NEAR(pOwn->interpolator->fCurrentTime, 0.02f, 1e-6f);
    // The update reports success although this player has no controller.
    EXPECT_EQ(engineUpdateAllAnimationControls(E(), 0.02f), 1);
}

// The pose is the last thing to fail, so a null result does not mean an untouched slot: frames,
// activity and id are already set.
TEST_F(TeamTest, APlayerMadeWithoutTheBasePoseIsRefusedButStaysAsMade)
{
    Team(4);
    Element(0, 0, Named({"skin"}));
    EXPECT_EQ(Make(0x102, 0, -1, -1), nullptr);
    EXPECT_NE(RpTeamPlayerGetHierarchyFrame(Player(2)), nullptr);
    EXPECT_TRUE(RpTeamPlayerGetActivity(Player(2)));
    EXPECT_EQ(E()->EnginePlayers[2].iId, 0x102);
    // A slot the team does not have.
    BasePose();
    // 0x20f selects slot 15, one past the last of the team's slots 0 to 14.
    EXPECT_EQ(Make(0x20f, 0, -1, -1), nullptr);
    const int aiIds[1] = {0};
    EXPECT_EQ(engineCreateTeamPlayer(E(), 3, 1, aiIds, nullptr, m_pSkeleton), nullptr);
}

TEST_F(TeamTest, PartsChangeOnlyWhereAnIdIsGivenAndNotAfterTheTeamsEnd)
{
    BasePose();
    // 51 entries make 50 the highest valid element id and 51 the first bad one.
    Team(51);
    for (int e : {4, 49, 50})
        Element(e, 0, Named({"skin"}));
    ASSERT_NE(Make(0x40d, 4, 49, -1), nullptr);
    // Here a -1 leaves both the element and the recorded id as they were, unlike in Make, where
    // the -1 is recorded.
    const int aiHead[3] = {-1, 50, -1};
    EXPECT_EQ(engineSetPlayerParts(E(), 0x40d, 3, aiHead), Player(13));
    EXPECT_EQ(RpTeamPlayerGetElement(Player(13), 0), 4);
    EXPECT_EQ(RpTeamPlayerGetElement(Player(13), 1), 50);
    EXPECT_EQ(RpTeamPlayerGetElement(Player(13), 2), -1);
    const S_EnginePlayer& sSlot = E()->EnginePlayers[13];
    EXPECT_EQ(sSlot.aPartIds[0], 4);
    EXPECT_EQ(sSlot.aPartIds[1], 50);
    EXPECT_EQ(sSlot.aPartIds[2], -1);
    // An element the dictionary does not hold is refused.
    const int aiBad[2] = {51, 49};
    // One bad id does not spoil the call: 51 is skipped and slot 0 keeps 4, while 49 is still
    // applied and the player is returned. With a count of 2 the third slot is not looked at.
    EXPECT_EQ(engineSetPlayerParts(E(), 13, 2, aiBad), Player(13));
    EXPECT_EQ(RpTeamPlayerGetElement(Player(13), 0), 4);
    EXPECT_EQ(RpTeamPlayerGetElement(Player(13), 1), 49);
    EXPECT_EQ(sSlot.aPartIds[0], 4);
    EXPECT_EQ(engineSetPlayerParts(E(), 15, 3, aiHead), nullptr);
    engineDestroyTeam(E());
    EXPECT_EQ(E()->iTeamPartWord, -1);
    EXPECT_EQ(engineSetPlayerParts(E(), 13, 3, aiHead), nullptr);
    // Still 49 and not the 50 in aiHead, so the call after the team's end wrote nothing. The
    // slot's record itself outlives the team.
    EXPECT_EQ(sSlot.aPartIds[1], 49);
}

TEST_F(TeamTest, PlayersAreSwitchedOnAndOffWithTheirShadowsAndDetail)
{
    BasePose();
    Team(4);
    Element(0, 0, Named({"skin"}));
    ASSERT_NE(Make(0x000, 0, -1, -1), nullptr);
    engineSetPlayerActive(E(), 0, 0);
    EXPECT_EQ(engineIsPlayerActive(E(), 0), 0);
    EXPECT_FALSE(RpTeamPlayerGetShadowActivity(Player(0)));
    EXPECT_EQ(RpTeamPlayerGetLODActivity(Player(0)), 0);
    // 0x100 and 0 select the same slot, so this switches on the player that 0 switched off.
    engineSetPlayerActive(E(), 0x100, 1);
    EXPECT_EQ(engineIsPlayerActive(E(), 0), 1);
    EXPECT_TRUE(RpTeamPlayerGetShadowActivity(Player(0)));
    EXPECT_EQ(engineIsPlayerActive(E(), 7), 0);  // never made
    // Slot 20 does not exist; the call must change nothing, and asking about it must answer 0.
    engineSetPlayerActive(E(), 20, 1);
    EXPECT_EQ(engineIsPlayerActive(E(), 20), 0);
}

TEST_F(TeamTest, TheDetailMeasureGrowsWithDistanceAndAngleAndShrinksWithZoom)
{
    Camera();  // at the origin, looking along +z
    engineCameraSetZoom(E(), 256.0f);
    // At this zoom the values fit m / (m + 256), with m = 256 * distance * (2 - cosine of the
    // angle off the view axis). Ahead at 2: m = 512, giving 512 / 768. Beside at 1: cosine 0, m =
    // 512 again. Behind at 1: cosine -1, m = 768, giving 768 / 1024 = 0.75.
    const struct {
        const char* pszWhat;
        RwV3d vAt;
        float fExpected;
    } kCases[] = {
        {"ahead at 1", {0, 0, 1}, 0.5f},
        {"behind at 1", {0, 0, -1}, 0.75f},
        {"beside at 1", {1, 0, 0}, 512.0f / 768.0f},
        {"ahead at 2", {0, 0, 2}, 512.0f / 768.0f},
        {"on the camera", {0, 0, 0.005f}, 1.28f / 257.28f},
        {"at the camera", {0, 0, 0}, 0.0f},
    };
    for (const auto& c : kCases) {
        // The measure needs only the root position in the slot, so no team or player is made for
        // this test.
        E()->EnginePlayers[6].mRoot.pos = c.vAt;
        EXPECT_NEAR(engineGetPlayerLODMeasure(E(), 6), c.fExpected, 1e-5f) << c.pszWhat;
    }
    // Without a main camera there is no distance to measure, and the result is 0.
    E()->MainCamera = nullptr;
    EXPECT_EQ(engineGetPlayerLODMeasure(E(), 6), 0.0f);
}

// ---------------------------------------------------------------------------------------
// The players' pass

namespace {

// The draws of each model the device saw since the log was cleared: every model sets its
// transform, then draws one call per material.
std::vector<RwUInt32> TeamDrawnPrimitives()
{
    // One entry per SetTransform, counting the draws that follow it: a transform, seven draws, a
    // transform and one draw give 7, 1. Transforms in a row leave zeros, and draws before the
    // first transform are skipped, as there is no entry to add them to.
    std::vector<RwUInt32> au;
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i) {
        const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
        if (std::strcmp(p->pszName, "SetTransform") == 0)
            au.push_back(0);
        else if (std::strcmp(p->pszName, "DrawIndexedPrimitive") == 0 && !au.empty())
            ++au.back();
    }
    return au;
}

// Looks for an exact count. It can name a model only while no other model in the scene has the
// same number of materials.
bool TeamDrew(const std::vector<RwUInt32>& au, RwUInt32 uPrimitives)
{
    for (RwUInt32 u : au)
        if (u == uPrimitives)
            return true;
    return false;
}

}  // namespace

TEST_F(TeamTest, TheBatsAreDrawnInTheHandsOfActiveBatsmenOnly)
{
    BasePose();
    Team(4);
    Element(0, 0, Named({"skin"}));
    ASSERT_NE(Make(0x000, 0, -1, -1), nullptr);
    ASSERT_NE(Make(0x001, 0, -1, -1), nullptr);
    engineInitTeamShadows(E());
    // The shadows are handed to the team and the team is unlocked before the first pass, once its
    // elements are all in.
    RpTeamSetShadows(E()->TeamObject, engineGetTeamShadows(E()));
    RpTeamUnlock(E()->TeamObject);
    E()->apBatModels[0] = scene_models::MakeClump({Named({"bat"}, 6)});   // 7 materials
    E()->apBatModels[1] = scene_models::MakeClump({Named({"bat"}, 8)});   // 9 materials
    for (int b = 0; b < 2; ++b) {
        RwMatrixSetIdentity(&E()->BatMatrices[b]);
        // Both bats stand 5 ahead of a camera that looks along +z from the origin, at x = 1 and x
        // = 2, so their positions cannot be mixed up unnoticed.
        E()->BatPositions[b] = {1.0f + b, 0.5f, 5.0f};
    }
    E()->afBatScales[0] = 2.0f;
    E()->afBatScales[1] = 0.5f;
    Camera();
    // All four combinations, so that each bat is seen to follow its own player and not the other
    // one.
    const struct {
        bool bFirst, bSecond;
    } kCases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : kCases) {
        engineSetPlayerActive(E(), 0, c.bFirst);
        engineSetPlayerActive(E(), 1, c.bSecond);
        ASSERT_EQ(RwCameraBeginUpdate(m_pCamera), m_pCamera);
        // A known state is set first, since the pass may change the alpha test for its own drawing
        // and has to put it back.
        RwD3D8SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        // Cleared after the camera update has begun, so that transforms set by its start are not
        // counted as models.
        PlatNullDeviceLogClear();
        EXPECT_EQ(engineRenderTeam(E()), 1);
        const std::vector<RwUInt32> au = TeamDrawnPrimitives();
        RwUInt32 uAlpha = 0;
        // Read before the update ends, so that the value is the one the pass left behind.
        RwD3D8GetRenderState(D3DRS_ALPHAFUNC, &uAlpha);
        RwCameraEndUpdate(m_pCamera);
        EXPECT_EQ(TeamDrew(au, 7), c.bFirst) << c.bFirst << c.bSecond;
        EXPECT_EQ(TeamDrew(au, 9), c.bSecond) << c.bFirst << c.bSecond;
        EXPECT_EQ(uAlpha, static_cast<RwUInt32>(D3DCMP_GREATEREQUAL));
    }
    // Each bat in its hand, at its place and size.
    const RwMatrix* pBat = RwFrameGetMatrix(RpClumpGetFrame(E()->apBatModels[0]));
    // The identity matrix times the scale of 2. The position below stays 1, so the scale must not
    // reach the translation.
    EXPECT_NEAR(pBat->right.x, 2.0f, 1e-6f);
    EXPECT_NEAR(pBat->at.z, 2.0f, 1e-6f);
    EXPECT_NEAR(pBat->pos.x, 1.0f, 1e-6f);
    EXPECT_NEAR(RwFrameGetMatrix(RpClumpGetFrame(E()->apBatModels[1]))->up.y, 0.5f, 1e-6f);
    // The shadows fall on the team's ground layer.
    EXPECT_NEAR(RwFrameGetMatrix(engineGetTeamShadows(E())->pGroundFrame)->pos.y, GetGroundLayerHeight(3), 1e-7f);
}

// ---------------------------------------------------------------------------------------
// The team's beginning and end

TEST_F(TeamTest, TheTeamIsBuiltOverTheFirstKitAndLitInGrey)
{
    RwTexDictionary* pBefore = Textures({"x"});
    for (bool bBothKits : {true, false}) {
        // The kits are made directly and not through Textures, because engineDestroyTeam destroys
        // them; the fixture's list would destroy them a second time.
        RwTexDictionary* pKit1 = RwTexDictionaryCreate();
        RwTexDictionary* pKit2 = bBothKits ? RwTexDictionaryCreate() : nullptr;
        E()->apKitDictionaries[0] = pKit1;
        E()->apKitDictionaries[1] = pKit2;
        RwTexDictionarySetCurrent(pBefore);
        TeamBuildSeen() = {};
        RpTeam* pTeam = engineCreateTeam(E());
        ASSERT_NE(pTeam, nullptr);
        EXPECT_EQ(E()->TeamObject, pTeam);
        EXPECT_EQ(TeamBuildSeen().iCalls, 1);
        // The first kit is made current for the build only when both kits are there. With one
        // missing the build runs over whatever was current before.
        EXPECT_EQ(TeamBuildSeen().pCurrent, bBothKits ? pKit1 : pBefore);
        EXPECT_EQ(RwTexDictionaryGetCurrent(), pBefore);
        EXPECT_EQ(E()->iTeamPartWord, 0);
        // The colours are groups of four floats: indices 3, 7, 11 and so on are alpha at 1, the
        // rest are grey at 0.5.
        for (int i = 0; i < kTeamLightFloats; ++i)
            EXPECT_EQ(E()->TeamLightColours[i], i % 4 == 3 ? 1.0f : 0.5f) << i;
        EXPECT_EQ(E()->afBatScales[0], 1.0f);
        // Ends the team inside the loop so that the next round starts without a team and with
        // empty kit pointers.
        engineDestroyTeam(E());
        EXPECT_EQ(E()->apKitDictionaries[0], nullptr);
        EXPECT_EQ(E()->apKitDictionaries[1], nullptr);
    }
}

// Fills each thing engineDestroyTeam owns, then checks that every pointer is cleared. The
// fixture's TearDown calls it once more, so a pointer left behind would be released twice.
TEST_F(TeamTest, TheTeamsEndTakesEverythingOfItDown)
{
    BasePose();
    Team(4);
    Element(0, 0, Named({"skin"}));
    ASSERT_NE(Make(0x000, 0, -1, -1), nullptr);
    engineInitTeamShadows(E());
    E()->apBatModels[0] = scene_models::MakeClump({Named({"bat"})});
    E()->apBatModels[1] = scene_models::MakeClump({Named({"bat"})});
    E()->apKitDictionaries[0] = RwTexDictionaryCreate();
    E()->apKitDictionaries[1] = RwTexDictionaryCreate();
    engineDestroyTeam(E());
    EXPECT_EQ(E()->TeamObject, nullptr);
    EXPECT_EQ(E()->iTeamPartWord, -1);
    EXPECT_EQ(E()->apBatModels[0], nullptr);
    EXPECT_EQ(E()->apBatModels[1], nullptr);
    EXPECT_EQ(E()->apKitDictionaries[0], nullptr);
    EXPECT_EQ(engineGetTeamShadows(E())->pGroundFrame, nullptr);
    // The player's frames go with the team, so a lookup afterwards must return null and not a
    // freed frame.
    EXPECT_EQ(engineGetPlayerFrame(E(), 0), nullptr);
    // Nothing is left to take down twice.
    engineDestroyTeam(E());
    engineDestroyTeam(nullptr);
    // Drawing with no team is not an error: the pass has nothing to do and still returns 1.
    EXPECT_EQ(engineRenderTeam(E()), 1);
}
