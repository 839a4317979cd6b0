// Teams, players and the dictionary: a new team's state, the entries' reference and active
// counts, level of detail and culling, the players' skeletons and the dictionary's slots.

#include <cstdint>

#include "tests/engine_team/team_fixture.h"
#include "tests/support/counted_memory.h"

namespace {

// A new team carries the new-team lock, which makes its first unlock build the lists, and it has
// working default callbacks in place of null ones.
TEST_F(TeamTest, NewTeamIsEmptyInactiveAndAligned) {
  pTeam = RpTeamCreate(15, 3);
  ASSERT_NE(pTeam, nullptr);
  EXPECT_EQ(RpTeamGetNumberOfPlayers(pTeam), 15u);
  EXPECT_EQ(RpTeamGetNumberOfElements(pTeam), 3u);
  EXPECT_EQ(pTeam->uLockFlags, static_cast<RwUInt32>(rpTEAMLOCKNEW));
  EXPECT_EQ(RpTeamGetDictionary(pTeam), nullptr);
  EXPECT_EQ(RpTeamGetLODFarRange(pTeam), 0.0f);
  RpTeamLODCallBack pfnLOD = nullptr;
  RpTeamCullCallBack pfnCull = nullptr;
  RpTeamGetLODCallBack(pTeam, &pfnLOD, nullptr);
  RpTeamGetCullCallBack(pTeam, &pfnCull, nullptr);
  EXPECT_EQ(pfnLOD, &RpTeamDefaultLODCallBack);
  EXPECT_EQ(pfnCull, &RpTeamDefaultCullCallBack);
  // The players lie inside the team's own allocation, which has 15 spare bytes so that their start
  // can be moved up to a multiple of 16.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(RpTeamGetPlayer(pTeam, 0)) % 16, 0u);
  for (RwInt32 p = 0; p < 15; ++p) {
    RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, p);
    EXPECT_EQ(pPlayer->pTeam, pTeam);
    EXPECT_FALSE(RpTeamPlayerGetActivity(pPlayer));
    EXPECT_FALSE(RpTeamPlayerGetShadowActivity(pPlayer));
    EXPECT_EQ(RpTeamPlayerGetLOD(pPlayer), 0);
    EXPECT_EQ(RpTeamPlayerGetHierarchyFrame(pPlayer), nullptr);
    // An empty slot is -1, because 0 is a valid dictionary index.
    for (RwUInt32 s = 0; s < 3; ++s) EXPECT_EQ(RpTeamPlayerGetElement(pPlayer, s), -1) << p << " " << s;
  }
  // Each player's slots are its own: writing one player's last slot leaves the next alone.
  RpTeamGetPlayer(pTeam, 3)->piElements[2] = 7;
  // With three slots per player in one run, player 3 ends at index 11 and player 4 begins at 12,
  // so a wrong stride would show the 7 here.
  EXPECT_EQ(RpTeamPlayerGetElement(RpTeamGetPlayer(pTeam, 4), 0), -1);
  // The 7 went straight into the array with no dictionary behind it. The slot is emptied again so
  // that no count is looked up for it when the team is destroyed.
  RpTeamGetPlayer(pTeam, 3)->piElements[2] = -1;
  EXPECT_EQ(TeamEngineBlock()->iNumTeams, 1);
}

// A team does not own its dictionary: destroying it gives back the counts its slots held, while
// the clone in the dictionary lives on.
TEST_F(TeamTest, DestroyLeavesTheDictionaryAndUncountsTheTeam) {
  pDictionary = RpTeamDictionaryCreate(2);
  RpTeamDictionarySetElement(pDictionary, Source(Geometry(3, 4)), rpTEAMELEMENTSKINNED, 0);
  Team(2, 2);
  RpTeamPlayerSetElement(RpTeamGetPlayer(pTeam, 0), 0, 0);
  RpTeamPlayerSetActivity(RpTeamGetPlayer(pTeam, 0), TRUE);
  RpTeam* pSecond = RpTeamCreate(1, 1);
  EXPECT_EQ(TeamEngineBlock()->iNumTeams, 2);
  EXPECT_TRUE(RpTeamDestroy(pSecond));
  EXPECT_TRUE(RpTeamDestroy(pTeam));
  // The pointer is dead after the destroy. The remaining checks go through the engine block and
  // the dictionary only.
  pTeam = nullptr;
  EXPECT_EQ(TeamEngineBlock()->iNumTeams, 0);
  // The slots were emptied with the counts kept: nothing names the entry any more.
  EXPECT_EQ(pDictionary->pElements[0].uRefCount, 0u);
  EXPECT_EQ(pDictionary->pElements[0].uActiveCount, 0u);
  EXPECT_NE(RpTeamDictionaryGetElement(pDictionary, 0), nullptr);
}

// uRefCount is the number of slots that name an entry, and uActiveCount the number of those that
// belong to active players. The test follows both through setting, replacing, emptying and changes
// of activity.
TEST_F(TeamTest, CountsFollowSlotsAndActivity) {
  pDictionary = RpTeamDictionaryCreate(2);
  RpTeamDictionarySetElement(pDictionary, Source(Geometry(3, 4)), rpTEAMELEMENTSKINNED, 0);
  RpTeamDictionarySetElement(pDictionary, Source(Geometry(2), kTeamTestFirstNodeId), rpTEAMELEMENTRIGID, 1);
  Team(2, 3);
  RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, 0);
  // These are references and not copies, so each check below reads the counts as they stand at
  // that moment.
  const RpTeamDictionaryEntry& sSkinned = pDictionary->pElements[0];
  const RpTeamDictionaryEntry& sRigid = pDictionary->pElements[1];

  ASSERT_EQ(RpTeamPlayerSetActivity(pPlayer, TRUE), pPlayer);
  // The lists have to be valid before the slots change, otherwise the bValid checks below could
  // not tell an invalidated list from one that was never built.
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  RpTeamPlayerSetElement(pPlayer, 0, 0);
  RpTeamPlayerSetElement(pPlayer, 1, 0);
  // One player naming the entry in two slots counts twice.
  EXPECT_EQ(sSkinned.uRefCount, 2u);
  EXPECT_EQ(sSkinned.uActiveCount, 2u);
  EXPECT_FALSE(pTeam->sSkinned.bValid) << "a change on an active player invalidates its type's list";
  EXPECT_TRUE(pTeam->sRigid.bValid);
  EXPECT_EQ(pPlayer->uElementTypes, static_cast<RwUInt32>(rpTEAMELEMENTSKINNED));

  // Activating an active player changes nothing.
  EXPECT_EQ(RpTeamPlayerSetActivity(pPlayer, TRUE), nullptr);
  EXPECT_EQ(sSkinned.uActiveCount, 2u);

  // Replacing a slot moves both counts; the type mask only grows.
  RpTeamPlayerSetElement(pPlayer, 1, 1);
  EXPECT_EQ(sSkinned.uRefCount, 1u);
  EXPECT_EQ(sSkinned.uActiveCount, 1u);
  EXPECT_EQ(sRigid.uRefCount, 1u);
  EXPECT_EQ(sRigid.uActiveCount, 1u);
  // Emptying the slot takes rigid back to 0, yet its bit stays in uElementTypes. The mask says
  // which types the player may have, not which it has now.
  RpTeamPlayerSetElement(pPlayer, 1, -1);
  EXPECT_EQ(sRigid.uRefCount, 0u);
  EXPECT_EQ(pPlayer->uElementTypes, static_cast<RwUInt32>(rpTEAMELEMENTSKINNED | rpTEAMELEMENTRIGID));

  // Deactivating keeps the references and takes the active slots away.
  ASSERT_EQ(RpTeamUnlock(pTeam), nullptr) << "nothing asked for a rebuild";
  // Only slot 0 is still filled, so one reference remains while the active count goes from 1 to 0.
  EXPECT_EQ(RpTeamPlayerSetActivity(pPlayer, FALSE), pPlayer);
  EXPECT_EQ(sSkinned.uRefCount, 1u);
  EXPECT_EQ(sSkinned.uActiveCount, 0u);
  // A repeated deactivation must be refused too, as taking the slots off twice would wrap the
  // unsigned active count below 0.
  EXPECT_EQ(RpTeamPlayerSetActivity(pPlayer, FALSE), nullptr);

  // An inactive player's changes count references only, and invalidate nothing.
  RpTeamLock(pTeam, rpTEAMLOCKELEMENTS);
  // Rebuilt to get a valid list again, so that the last check shows the inactive player's change
  // left it alone.
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  RpTeamPlayerSetElement(RpTeamGetPlayer(pTeam, 1), 0, 0);
  // One reference from each player's slot 0, and neither player is active.
  EXPECT_EQ(sSkinned.uRefCount, 2u);
  EXPECT_EQ(sSkinned.uActiveCount, 0u);
  EXPECT_TRUE(pTeam->sSkinned.bValid);
}

// Unlock returns the team only if it rebuilt the lists. For other bits it returns null, which is
// no error.
TEST_F(TeamTest, UnlockRebuildsOnlyForTheElementBits) {
  pDictionary = RpTeamDictionaryCreate(1);
  Team(1, 1);
  // The last row mixes bits: 0x46 is 0x40 + 0x4 + 0x2. As 0x40 alone rebuilds nothing, the other
  // two must bring the rebuild about, and the extra bit must not prevent it.
  const struct {
    RwUInt32 uLock;
    bool bTeam;
  } asCases[] = {
      {rpTEAMLOCKNEW, true},
      {rpTEAMLOCKELEMENTS, true},
      {rpTEAMLOCKREBUILD, true},
      {rpTEAMLOCKSHADOWS, false},
      {0x1, false},
      {0x40, false},
      {rpTEAMLOCKALWAYS, true},
      {0x46, true},
  };
  for (const auto& c : asCases) {
    RpTeamLock(pTeam, c.uLock);
    // Without this a list still valid from the previous row would pass for a fresh rebuild.
    TeamRenderListsInvalidate(pTeam, rpTEAMLISTALL);
    EXPECT_EQ(RpTeamUnlock(pTeam) == pTeam, c.bTeam) << c.uLock;
    // The flags are cleared whether or not anything was rebuilt, so an ignored bit does not linger
    // until the next unlock.
    EXPECT_EQ(pTeam->uLockFlags, 0u);
    // Worked out from the lock bits themselves, as a second check beside the table's expected
    // return value.
    const bool bRebuilt = (c.uLock & (rpTEAMLOCKELEMENTS | rpTEAMLOCKREBUILD)) != 0;
    EXPECT_EQ(pTeam->sRigid.bValid != 0, bRebuilt) << c.uLock;
    EXPECT_EQ(pTeam->sSkinned.bValid != 0, bRebuilt) << c.uLock;
    EXPECT_EQ(pTeam->bShadowsReady != 0, bRebuilt) << c.uLock;
  }
}

// The level is the depth along the camera's view as a share of the far range, cut into five steps
// from 0 to 4.
TEST_F(TeamTest, DefaultLevelOfDetailFollowsTheViewDirection) {
  pDictionary = RpTeamDictionaryCreate(1);
  Team(1, 1);
  RpTeamSetLODCamera(pTeam, pCamera);
  RwFrame* pFrame = RpTeamPlayerGetHierarchyFrame(RpTeamGetPlayer(pTeam, 0));
  // Puts the player at a new position and returns its level. Replacing the translation keeps
  // successive calls from adding up, and the fixed height of 3 must not affect the result.
  const auto LodAt = [&](RwReal fZ, RwReal fX = 0) {
    const RwV3d sPos = {fX, 3, fZ};
    RwFrameTranslate(pFrame, &sPos, rwCOMBINEREPLACE);
    return RpTeamDefaultLODCallBack(pTeam, 0, nullptr);
  };
  EXPECT_EQ(LodAt(99), 0) << "far range 0: always the finest";
  RpTeamSetLODFarRange(pTeam, 100.0f);
  EXPECT_EQ(RpTeamGetLODFarRange(pTeam), 100.0f);
  // With a far range of 100 each level spans 20 units: 20 gives 1, 19.9 still gives 0 and 99 gives
  // 4. Depths past the range are held at 4 and those behind the camera at 0. In the last row the
  // 500 sideways is ignored, so depth 40 gives 2.
  const struct {
    RwReal fZ;
    RwReal fX;
    RwInt32 iLOD;
  } asCases[] = {{20, 0, 1}, {19.9f, 0, 0}, {99, 0, 4}, {1000, 0, 4}, {-20, 0, 0}, {-1000, 0, 0}, {40, 500, 2}};
  for (const auto& c : asCases) EXPECT_EQ(LodAt(c.fZ, c.fX), c.iLOD) << c.fZ << " " << c.fX;

  // Without a camera of its own the team measures from the camera in update.
  RpTeamSetLODCamera(pTeam, nullptr);
  // Called only to move the player to depth 60, the result is not needed. Once a camera is in
  // update, 60 falls in the fourth step, level 3.
  LodAt(60);
  EXPECT_EQ(RpTeamDefaultLODCallBack(pTeam, 0, nullptr), 0) << "no camera at all: the finest";
  ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
  EXPECT_EQ(RpTeamDefaultLODCallBack(pTeam, 0, nullptr), 3);
  RwCameraEndUpdate(pCamera);
}

TEST_F(TeamTest, DefaultCullTestsTheNearAndSidePlanesOnly) {
  pTeam = RpTeamCreate(1, 1);
  // A sphere at depth 1.5 with radius 1 reaches from 0.5 to 2.5. The near plane cuts it, and that
  // already counts as outside, whereas being cut by a side plane counts as crossing.
  const struct {
    RwSphere sSphere;
    RwInt32 iResult;
  } asCases[] = {
      {{{0, 0, 10}, 1}, rpTEAMCULLINSIDE},     {{{0, 0, 1.5f}, 1}, rpTEAMCULLOUTSIDE},  // crossing the near plane
      {{{0, 0, 0}, 0.5f}, rpTEAMCULLOUTSIDE},                                           // wholly before it
      {{{10, 0, 10}, 1}, rpTEAMCULLCROSSING},                                           // crossing the right side
      {{{0, -10, 10}, 1}, rpTEAMCULLCROSSING},                                          // crossing the bottom
      {{{30, 0, 10}, 1}, rpTEAMCULLOUTSIDE},                                            // beside the view
      {{{0, 0, 100}, 1}, rpTEAMCULLINSIDE},  // beyond the far plane: never culled by distance
      {{{0, 0, 50}, 1}, rpTEAMCULLINSIDE},   // crossing the far plane
  };
  for (const auto& c : asCases) {
    // The callback is called directly with a sphere supplied, so this team needs neither skeletons
    // nor a dictionary.
    EXPECT_EQ(RpTeamDefaultCullCallBack(pTeam, 0, pCamera, &c.sSphere, nullptr), c.iResult)
        << c.sSphere.center.x << " " << c.sSphere.center.y << " " << c.sSphere.center.z;
  }
  RpTeamSetCullCallBack(pTeam, nullptr, nullptr);
  RpTeamCullCallBack pfnCull = nullptr;
  RpTeamGetCullCallBack(pTeam, &pfnCull, nullptr);
  EXPECT_EQ(pfnCull, &RpTeamDefaultCullCallBack) << "NULL restores the default";
}

// The player gets one matrix for each node of the hierarchy. The array is allocated, resized and
// freed along with the frame.
TEST_F(TeamTest, HierarchyFrameGetsZeroedAlignedBoneMatrices) {
  pTeam = RpTeamCreate(1, 1);
  RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, 0);
  RwFrame* pFirst = Skeleton(25, {0, 0, 0});
  ASSERT_EQ(RpTeamPlayerSetHierarchyFrame(pPlayer, pFirst), pPlayer);
  EXPECT_EQ(RpTeamPlayerGetHierarchyFrame(pPlayer), pFirst);
  ASSERT_EQ(pPlayer->uNumMatrices, 25u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pPlayer->pMatrices) % 16, 0u);
  for (RwUInt32 i = 0; i < 25; ++i) {
    // One value from each row is enough to tell zeroed memory from an identity matrix, which would
    // have ones in right.x, up.y and at.z.
    const RwMatrix& m = pPlayer->pMatrices[i];
    EXPECT_TRUE(m.right.x == 0 && m.up.y == 0 && m.at.z == 0 && m.pos.x == 0 && m.flags == 0) << i;
  }
  // A frame without a hierarchy is refused and stays the caller's.
  RwFrame* pBare = RwFrameCreate();
  // The team does not take over a refused frame, so it goes on the fixture's list instead.
  apFrames.push_back(pBare);
  EXPECT_EQ(RpTeamPlayerSetHierarchyFrame(pPlayer, pBare), nullptr);
  // The refusal comes before anything is replaced, so the player still has its old skeleton.
  EXPECT_EQ(RpTeamPlayerGetHierarchyFrame(pPlayer), pFirst);
  // A new frame replaces the old one (destroyed with its tree) and sizes the matrices anew.
  ASSERT_EQ(RpTeamPlayerSetHierarchyFrame(pPlayer, Skeleton(3, {0, 0, 0})), pPlayer);
  // From here on pFirst must not be used, since its tree was destroyed by the replacement.
  EXPECT_EQ(pPlayer->uNumMatrices, 3u);
  // Null is accepted as a way to detach: the matrices go and their count returns to 0.
  ASSERT_EQ(RpTeamPlayerSetHierarchyFrame(pPlayer, nullptr), pPlayer);
  EXPECT_EQ(pPlayer->pMatrices, nullptr);
  EXPECT_EQ(pPlayer->uNumMatrices, 0u);
}

// A slot holds a clone of the atomic passed in, with a frame of its own but sharing the geometry,
// so the source stays independent of the dictionary.
TEST_F(TeamTest, DictionarySlotsHoldCloneOnTheirPipelines) {
  pDictionary = RpTeamDictionaryCreate(2);
  EXPECT_EQ(RpTeamDictionaryGetNumberOfElements(pDictionary), 2u);
  // Empty slots are no failure when the dictionary is instanced.
  EXPECT_EQ(RpTeamDictionaryInstance(pDictionary), pDictionary);
  RpAtomic* pRigidSource = Source(Geometry(2), kTeamTestFirstNodeId + 2);
  RpGeometry* pRigidGeometry = RpAtomicGetGeometry(pRigidSource);
  // Sharing shows up in this count: every living clone adds one reference to the geometry.
  const RwInt16 iRefs = pRigidGeometry->iRefCount;

  // The 2 is the slot within the element and the 0 is the element.
  ASSERT_EQ(RpTeamDictionarySetLODElement(pDictionary, pRigidSource, rpTEAMELEMENTRIGID, 2, 0), pDictionary);
  RpAtomic* pClone = RpTeamDictionaryGetLODElement(pDictionary, 2, 0);
  ASSERT_NE(pClone, nullptr);
  EXPECT_NE(pClone, pRigidSource);
  EXPECT_EQ(RpAtomicGetGeometry(pClone), pRigidGeometry);
  EXPECT_EQ(pRigidGeometry->iRefCount, iRefs + 1);
  EXPECT_EQ(RpAtomicGetRenderCallBack(pClone), nullptr) << "never drawn through a world";
  RwFrame* pOwnFrame = RpAtomicGetFrame(pClone);
  ASSERT_NE(pOwnFrame, nullptr);
  EXPECT_NE(pOwnFrame, RpAtomicGetFrame(pRigidSource));
  // The node id is carried over to the clone's new frame, so it does not depend on the source's
  // frame.
  EXPECT_EQ(RpHAnimFrameGetID(pOwnFrame), kTeamTestFirstNodeId + 2);
  EXPECT_EQ(pClone->pPipeline, TeamPipelineGet(rpTEAMPIPELINERIGID));
  EXPECT_EQ(pDictionary->pElements[0].iType, rpTEAMELEMENTRIGID);

  // Replacing destroys the old clone (its geometry reference goes); NULL only empties.
  ASSERT_EQ(RpTeamDictionarySetLODElement(pDictionary, pRigidSource, rpTEAMELEMENTRIGID, 2, 0), pDictionary);
  // The new clone took a reference and the old one gave its back, so the total is still one above
  // the start.
  EXPECT_EQ(pRigidGeometry->iRefCount, iRefs + 1);
  ASSERT_EQ(RpTeamDictionarySetLODElement(pDictionary, nullptr, rpTEAMELEMENTRIGID, 2, 0), pDictionary);
  EXPECT_EQ(RpTeamDictionaryGetLODElement(pDictionary, 2, 0), nullptr);
  EXPECT_EQ(pRigidGeometry->iRefCount, iRefs);

  // Pipelines by type and slot: the shadow slots take the shadow pipelines.
  RpAtomic* pSkinnedSource = Source(Geometry(3, 4));
  // Slots 0 to 4 match the five levels of the default callback and take the drawing pipelines.
  // Slots 5 and 6 take the shadow ones, for rigid and skinned alike.
  const struct {
    RpAtomic* pSource;
    RwInt32 iType;
    RwUInt32 uSlot;
    RwInt32 iPipeline;
  } asCases[] = {
      {pSkinnedSource, rpTEAMELEMENTSKINNED, 0, rpTEAMPIPELINESKINNED},
      {pSkinnedSource, rpTEAMELEMENTSKINNED, 4, rpTEAMPIPELINESKINNED},
      {pSkinnedSource, rpTEAMELEMENTSKINNED, 6, rpTEAMPIPELINESKINNEDSHADOW},
      {pRigidSource, rpTEAMELEMENTRIGID, 5, rpTEAMPIPELINERIGIDSHADOW},
  };
  for (const auto& c : asCases) {
    RpTeamDictionarySetLODElement(pDictionary, c.pSource, c.iType, c.uSlot, 1);
    RpAtomic* p = RpTeamDictionaryGetLODElement(pDictionary, c.uSlot, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pPipeline, TeamPipelineGet(c.iPipeline)) << c.uSlot;
    EXPECT_NE(p->pPipeline, nullptr);
    EXPECT_EQ(p->pPipeline->uPluginId, rwID_TEAMPLUGIN);
    // Each pipeline is tagged with the plugin's id and its own index. The rights callback tested
    // below turns such an index back into the pipeline.
    EXPECT_EQ(p->pPipeline->uPluginData, static_cast<RwUInt32>(c.iPipeline));
  }
  EXPECT_EQ(TeamPipelineChoose(pSkinnedSource, 3, 0), 0) << "no pipeline for an unknown type";
}

// Feeds each pipeline index to the rights callback, as reading a stream would, and expects the
// matching pipeline on the atomic.
TEST_F(TeamTest, StreamedRightToRenderValueGivesTheTeamPipeline) {
  RpAtomic* pAtomic = Source(Geometry(1));
  for (RwInt32 i = rpTEAMPIPELINERIGID; i < rpTEAMPIPELINECOUNT; ++i) {
    TeamAtomicRightsCallBack(pAtomic, 0, 0, static_cast<RwUInt32>(i));
    EXPECT_EQ(pAtomic->pPipeline, TeamPipelineGet(i)) << i;
  }
  // After the loop the atomic holds the last pipeline, so both a cleared pointer and a changed one
  // would be noticed.
  RxPipeline* pBefore = pAtomic->pPipeline;
  TeamAtomicRightsCallBack(pAtomic, 0, 0, 9);
  EXPECT_EQ(pAtomic->pPipeline, pBefore) << "an unknown index leaves the pipeline";
}

}  // namespace

namespace {

// Allocations the team plugin cannot have: each failure is recorded under the plugin and
// leaves what was there before.
class TeamMemoryTest : public TeamTest {
 protected:
  // Sends the engine's allocations through the counting functions, which record each size and can
  // refuse one chosen size.
  const RwMemoryFunctions* Memory() override { return CountedMemoryFunctions(); }
  // The counters are reset before the engine starts, because starting it already allocates.
  // Reading the error afterwards clears it, so that a leftover from the start is not taken for the
  // test's own.
  void SetUp() override {
    TheCountedMemory() = CountedMemory();
    TeamTest::SetUp();
    RwError sDiscard;
    RwErrorGet(&sDiscard);
  }
  // The counted memory outlives the test, so the refused size goes back to 0, which refuses
  // nothing.
  void TearDown() override {
    TeamTest::TearDown();
    TheCountedMemory().uRefuseSize = 0;
  }
  // Call this straight after the failing call: reading the error clears it, and the last recorded
  // size must still be the refused one. That also shows nothing further was requested after the
  // refusal.
  static void ExpectNoMemory(size_t uSize) {
    RwError sError = {0, 0};
    RwErrorGet(&sError);
    // Common codes are kept under the engine's own id, whoever raises them.
    EXPECT_EQ(sError.iErrorCode, E_RW_NOMEM);
    EXPECT_EQ(TheCountedMemory().auSizes.back(), uSize);
  }
};

TEST_F(TeamMemoryTest, TeamAndDictionaryWithoutMemoryAreNull) {
  // A team is a single block: the header, 15 bytes for alignment, 15 players and 15 * 3 = 45 slot
  // indices. Sizes are matched exactly, so a change of layout has to be repeated here.
  const size_t uTeam = sizeof(RpTeam) + 15 + sizeof(RpTeamPlayer) * 15 + sizeof(RwInt32) * 15 * 3;
  TheCountedMemory().uRefuseSize = uTeam;
  EXPECT_EQ(RpTeamCreate(15, 3), nullptr);
  ExpectNoMemory(uTeam);
  // The team is counted only once it exists, so a failed creation leaves the count at 0.
  EXPECT_EQ(TeamEngineBlock()->iNumTeams, 0);
  const size_t uDictionary = sizeof(RpTeamDictionary) + sizeof(RpTeamDictionaryEntry) * 9;
  TheCountedMemory().uRefuseSize = uDictionary;
  EXPECT_EQ(RpTeamDictionaryCreate(9), nullptr);
  ExpectNoMemory(uDictionary);
}

// A failed rebuild must leave empty, invalid lists that can be rendered without drawing anything,
// and a later lock and unlock must recover from it.
TEST_F(TeamMemoryTest, ListThatCannotBeBuiltStaysInvalidAndDrawsNothing) {
  pDictionary = RpTeamDictionaryCreate(2);
  RpTeamDictionarySetElement(pDictionary, Source(Geometry(3, 4)), rpTEAMELEMENTSKINNED, 0);
  RpTeamDictionarySetElement(pDictionary, Source(Geometry(5), kTeamTestFirstNodeId), rpTEAMELEMENTRIGID, 1);
  Team(2, 2);
  // Uses up the new-team lock while the slots are still empty, so the later unlock is the first
  // that needs memory for entries.
  ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  // Both players get the same two elements, so each type's list becomes one entry with an item per
  // player.
  for (RwInt32 p = 0; p < 2; ++p) {
    RpTeamPlayerSetElement(RpTeamGetPlayer(pTeam, p), 0, 0);
    RpTeamPlayerSetElement(RpTeamGetPlayer(pTeam, p), 1, 1);
    RpTeamPlayerSetActivity(RpTeamGetPlayer(pTeam, p), TRUE);
  }
  // Both lists are one entry of two items: the same size. Both fail.
  const size_t uList = sizeof(RpTeamRenderEntry) + 2 * sizeof(RpTeamRenderItem);
  TheCountedMemory().uRefuseSize = uList;
  RpTeamLock(pTeam, rpTEAMLOCKELEMENTS);
  // Null stands for a failed rebuild here, not for an unlock with nothing to do. Only the recorded
  // error tells the two apart.
  EXPECT_EQ(RpTeamUnlock(pTeam), nullptr);
  ExpectNoMemory(uList);
  EXPECT_FALSE(pTeam->sSkinned.bValid);
  EXPECT_EQ(pTeam->sSkinned.pEntries, nullptr);
  EXPECT_EQ(pTeam->sRigid.uNumEntries, 0u);
  // The shadow state is marked ready even though both lists failed.
  EXPECT_TRUE(pTeam->bShadowsReady);
  EXPECT_TRUE(Render().empty());
  TheCountedMemory().uRefuseSize = 0;
  RpTeamLock(pTeam, rpTEAMLOCKELEMENTS);
  EXPECT_EQ(RpTeamUnlock(pTeam), pTeam);
  // Draws are grouped by element and not by player: the skinned one for both players, then the
  // rigid one for both.
  EXPECT_EQ(Render(), (std::vector<RwUInt32>{3, 3, 5, 5}));
}

TEST_F(TeamMemoryTest, BoneMatricesAndReplacementsWithoutMemory) {
  pTeam = RpTeamCreate(2, 1);
  RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, 0);
  // Six matrices and 15 spare bytes for aligning them to 16.
  const size_t uMatrices = sizeof(RwMatrix) * 6 + 15;
  RwFrame* pFrame = Skeleton(6, {0, 0, 0});
  TheCountedMemory().uRefuseSize = uMatrices;
  // Unlike a frame without a hierarchy, this one is kept although the call returns null. A caller
  // must not destroy the frame after this failure.
  EXPECT_EQ(RpTeamPlayerSetHierarchyFrame(pPlayer, pFrame), nullptr);
  ExpectNoMemory(uMatrices);
  EXPECT_EQ(RpTeamPlayerGetHierarchyFrame(pPlayer), pFrame) << "the team owns the frame all the same";
  EXPECT_EQ(pPlayer->pMatrices, nullptr);
  EXPECT_EQ(pPlayer->uNumMatrices, 0u);

  // A plain entry for a team of two players has two texture pointers.
  const size_t uTextures = sizeof(RwTexture*) * 2;
  TheCountedMemory().uRefuseSize = uTextures;
  RwTexture* pShirt = Texture();
  const RwInt32 iRefs = pShirt->iRefCount;
  EXPECT_EQ(RpTeamMaterialSetPlayerTexture(pMaterial, pPlayer, pShirt), nullptr);
  ExpectNoMemory(uTextures);
  // Nothing is left half done: the texture gains no reference and the material no entry, so the
  // same call works once memory is available.
  EXPECT_EQ(pShirt->iRefCount, iRefs);
  EXPECT_EQ(TeamMaterialExt(pMaterial)->uNumEntries, 0u);
  TheCountedMemory().uRefuseSize = 0;
  EXPECT_EQ(RpTeamMaterialSetPlayerTexture(pMaterial, pPlayer, pShirt), pMaterial);
}

}  // namespace
