// Atomics and clumps: creation and teardown, members and their walks, rendering through the
// pipeline (a recording stand-in here), bounding spheres, instancing and cloning.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/src/pipe/p2/p2.h"
#include "tests/engine_world/world_fixture.h"

namespace {

// Exercises atomics and clumps on a running engine, from creation to teardown. Before the engine
// opens, the fixture zeroes the shared counters, resets the pipeline recorder and registers
// plugins whose constructors and destructors count live objects. A test then builds frames,
// geometries and atomics, often through the fixture's helpers, and checks reference counts, walk
// order, cached spheres and render results. Rendering ends either in a callback that appends to a
// global list or in a replacement for the pipeline execute function that logs its arguments. After
// the engine has closed, the fixture expects the atomic, clump and light counters to be back at
// zero.
struct ClumpPipelineCall {
  RxPipeline* pPipeline;
  void* pData;
  RwBool bHeapReset;
};

// With bFails set an execution is still logged and only its result becomes null, so a test can
// count failed runs as well as successful ones.
struct ClumpPipelineStandIn {
  std::vector<ClumpPipelineCall> asCalls;
  bool bFails = false;
};

// One instance, built on first use, is shared by the execute function and the tests. Assigning a
// default-constructed value to it clears the log and bFails together.
ClumpPipelineStandIn& ClumpPipelines() {
  static ClumpPipelineStandIn s_sStandIn;
  return s_sStandIn;
}

// Two distinct addresses that pass for pipelines. The tests in this file only compare the
// pointers, and the execute function below returns its argument without reading through it, so the
// bytes carry no pipeline contents.
RwUInt8 g_aucClumpPipelineA[8];
RwUInt8 g_aucClumpPipelineB[8];
RxPipeline* ClumpPipelineA() { return reinterpret_cast<RxPipeline*>(g_aucClumpPipelineA); }
RxPipeline* ClumpPipelineB() { return reinterpret_cast<RxPipeline*>(g_aucClumpPipelineB); }

// Counts live atomics, clumps, lights and cameras through extensions of their classes.
struct ClumpObjectCounts {
  int iAtomics = 0;
  int iClumps = 0;
  int iLights = 0;
  int iCameras = 0;
};
// Shared by the counting plugins of all four classes. It has to be zeroed before a test creates
// anything, since each construction adds to it and each destruction subtracts.
ClumpObjectCounts g_sClumpCounts;

// The counter is a template argument because the callbacks must convert to plain function
// pointers, which a capturing lambda cannot do. Each instantiation therefore gets its own pair of
// callbacks bound to one field.
template <int ClumpObjectCounts::*Member>
void RegisterClumpCounter(RwInt32 (*pfnRegister)(RwInt32, RwUInt32, RwPluginObjectConstructor,
                                                 RwPluginObjectDestructor, RwPluginObjectCopy)) {
  // Registration answers the extension's offset, and a negative value means it was refused. The
  // same id serves all four classes because each class keeps its own registry. There is no copy
  // callback, yet clones are counted too, since a clone is constructed like any other object: the
  // clone test goes from 3 atomics to 6.
  ASSERT_GE(pfnRegister(
                4, 0xF0010,
                [](void* p, RwInt32, RwInt32) -> void* {
                  ++(g_sClumpCounts.*Member);
                  return p;
                },
                [](void* p, RwInt32, RwInt32) -> void* {
                  --(g_sClumpCounts.*Member);
                  return p;
                },
                nullptr),
            0);
}

class ClumpTest : public WorldEngine {
 protected:
  // Registration has to happen here, because it is refused once the engine is open, as the last
  // test of this file shows. The counters are zeroed first so that nothing left from an earlier
  // test is carried into this one.
  void BeforeOpen() override {
    g_sClumpCounts = ClumpObjectCounts();
    ClumpPipelines() = ClumpPipelineStandIn();
    RegisterClumpCounter<&ClumpObjectCounts::iAtomics>(RpAtomicRegisterPlugin);
    RegisterClumpCounter<&ClumpObjectCounts::iClumps>(RpClumpRegisterPlugin);
    RegisterClumpCounter<&ClumpObjectCounts::iLights>(RpLightRegisterPlugin);
    RegisterClumpCounter<&ClumpObjectCounts::iCameras>(RwCameraRegisterPlugin);
  }
  // The base teardown must run first, because closing the modules calls the destructors that bring
  // the counters down. Checked earlier, a test that leaves objects alive on purpose would fail.
  // Cameras are not compared here; the test that creates one checks that counter itself.
  void TearDown() override {
    WorldEngine::TearDown();
    // The modules' close destroys whatever a test left.
    EXPECT_EQ(g_sClumpCounts.iAtomics, 0);
    EXPECT_EQ(g_sClumpCounts.iClumps, 0);
    EXPECT_EQ(g_sClumpCounts.iLights, 0);
  }

  // A geometry of one morph target per sphere.
  static RpGeometry* SphereGeometry(std::initializer_list<RwSphere> asSpheres) {
    // No vertices or triangles are needed, as the tests read only the spheres. The caller receives
    // the one reference made by creation and has to release it with RpGeometryDestroy.
    RpGeometry* pGeometry = RpGeometryCreate(0, 0, 0);
    if (pGeometry == nullptr) {
      return nullptr;
    }
    // A new geometry already has one morph target, so a list of three spheres adds two. The list
    // must hold at least one sphere, or the count passed would be -1.
    RpGeometryAddMorphTargets(pGeometry, static_cast<RwInt32>(asSpheres.size()) - 1);
    RwInt32 i = 0;
    for (const RwSphere& s : asSpheres) {
      pGeometry->pMorphTargets[i++].sBoundingSphere = s;
    }
    return pGeometry;
  }

  // An atomic on its own frame, child of the root, added to the clump.
  static RpAtomic* AtomicOnChild(RpClump* pClump, RwFrame* pRoot, RwReal fX) {
    // The new frame holds a pure translation of fX along x, relative to the root. Since it hangs
    // below the root and the atomic joins the clump, destroying a clump whose frame is that root
    // releases both, and callers do not free the returned atomic.
    RwFrame* pFrame = RwFrameCreate();
    const RwV3d sOffset = {fX, 0.0f, 0.0f};
    RwFrameTranslate(pFrame, &sOffset, rwCOMBINEREPLACE);
    RwFrameAddChild(pRoot, pFrame);
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetFrame(pAtomic, pFrame);
    RpClumpAddAtomic(pClump, pAtomic);
    return pAtomic;
  }

  // Gives the atomics in walk order, which is newest first. The callback returns its atomic
  // because a null result would end the walk early.
  static std::vector<RpAtomic*> AtomicsOf(RpClump* pClump) {
    std::vector<RpAtomic*> apAtomics;
    RpClumpForAllAtomics(
        pClump,
        [](RpAtomic* pAtomic, void* pData) {
          static_cast<std::vector<RpAtomic*>*>(pData)->push_back(pAtomic);
          return pAtomic;
        },
        &apAtomics);
    return apAtomics;
  }
};

// The fixture does not reset this list, so a test that compares it has to clear it right before
// the render it checks.
std::vector<RpAtomic*> g_apClumpRendered;
RpAtomic* RecordClumpRender(RpAtomic* pAtomic) {
  g_apClumpRendered.push_back(pAtomic);
  return pAtomic;
}
// Records the atomic before failing, which lets a test see that the failing callback really ran
// and at what place in the order.
RpAtomic* FailClumpRender(RpAtomic* pAtomic) {
  g_apClumpRendered.push_back(pAtomic);
  return nullptr;
}

}  // namespace

// The pipeline system is not part of this program's subject: a recording stand-in runs
// every execution.
RxPipeline* RxPipelineExecute(RxPipeline* pPipeline, void* pData, RwBool bHeapReset) {
  // This definition sits outside the unnamed namespace so that the library's own calls link to it.
  // The call is logged before the outcome is chosen; returning the pipeline means success and null
  // means failure.
  ClumpPipelines().asCalls.push_back({pPipeline, pData, bHeapReset});
  return ClumpPipelines().bFails ? nullptr : pPipeline;
}

namespace {

TEST_F(ClumpTest, CreationDefaults) {
  RpAtomic* pAtomic = RpAtomicCreate();
  ASSERT_NE(pAtomic, nullptr);
  EXPECT_EQ(pAtomic->sObject.sObject.uType, rpATOMIC);
  EXPECT_EQ(RpAtomicGetFlags(pAtomic), static_cast<RwUInt32>(rpATOMICCOLLISIONTEST | rpATOMICRENDER));
  // A new atomic starts with its world sphere marked out of date, so the first query has to
  // compute one instead of handing out an unset value.
  EXPECT_EQ(pAtomic->sObject.sObject.uPrivateFlags, rpATOMICPRIVATEWORLDBOUNDDIRTY);
  EXPECT_EQ(RpAtomicGetFrame(pAtomic), nullptr);
  EXPECT_EQ(RpAtomicGetGeometry(pAtomic), nullptr);
  EXPECT_EQ(RpAtomicGetClump(pAtomic), nullptr);
  EXPECT_EQ(RpAtomicGetRenderCallBack(pAtomic), RpAtomicDefaultRenderCallBack);
  EXPECT_EQ(pAtomic->sInterpolator.iFlags, rpINTERPOLATORDIRTYINSTANCE | rpINTERPOLATORDIRTYSPHERE);
  EXPECT_EQ(pAtomic->sInterpolator.fTime, 1.0f);
  EXPECT_EQ(pAtomic->sInterpolator.fRecipTime, 1.0f);
  EXPECT_EQ(pAtomic->sInterpolator.fPosition, 0.0f);
  EXPECT_TRUE(RwLinkListEmpty(&pAtomic->sLlWorldSectorsInAtomic));
  EXPECT_EQ(pAtomic->pPipeline, nullptr);
  EXPECT_EQ(g_sClumpCounts.iAtomics, 1);

  RpClump* pClump = RpClumpCreate();
  ASSERT_NE(pClump, nullptr);
  EXPECT_EQ(pClump->sObject.uType, rpCLUMP);
  EXPECT_EQ(RpClumpGetFrame(pClump), nullptr);
  EXPECT_EQ(RpClumpGetNumAtomics(pClump), 0);
  EXPECT_EQ(pClump->sInWorldLink.pNext, nullptr);
  // The getter answers null while the stored pointer is a working default that returns its clump,
  // as the direct call on the next line shows. Code that calls pfnCallBack on a new clump
  // therefore needs no null test, and setting null makes the getter answer null again.
  EXPECT_EQ(RpClumpGetCallBack(pClump), nullptr);
  EXPECT_EQ(pClump->pfnCallBack(pClump, nullptr), pClump);
  RpClumpCallBack pfnOwn = [](RpClump*, void*) -> RpClump* { return nullptr; };
  RpClumpSetCallBack(pClump, pfnOwn);
  EXPECT_EQ(RpClumpGetCallBack(pClump), pfnOwn);
  RpClumpSetCallBack(pClump, nullptr);
  EXPECT_EQ(RpClumpGetCallBack(pClump), nullptr);

  EXPECT_TRUE(RpAtomicDestroy(pAtomic));
  EXPECT_TRUE(RpClumpDestroy(pClump));
  EXPECT_EQ(g_sClumpCounts.iAtomics, 0);
  EXPECT_EQ(g_sClumpCounts.iClumps, 0);
}

TEST_F(ClumpTest, SetGeometryCountsReferencesAndTakesTheSphere) {
  RpGeometry* pA = SphereGeometry({{{1, 2, 3}, 4}});
  RpGeometry* pB = SphereGeometry({{{5, 6, 7}, 8}});
  RpAtomic* pAtomic = RpAtomicCreate();
  ASSERT_EQ(RpAtomicSetGeometry(pAtomic, pA, 0), pAtomic);
  // One reference belongs to the test from creation and one to the atomic.
  EXPECT_EQ(pA->iRefCount, 2);
  EXPECT_EQ(RpAtomicGetBoundingSphere(pAtomic)->radius, 4.0f);
  EXPECT_EQ(RpAtomicGetBoundingSphere(pAtomic)->center.y, 2.0f);
  // The same geometry again changes nothing.
  pAtomic->sBoundingSphere.radius = 50.0f;
  // The radius was changed to 50 by hand just before. Had this call copied the geometry's sphere
  // again, the radius would be back at 4.
  RpAtomicSetGeometry(pAtomic, pA, 0);
  EXPECT_EQ(pA->iRefCount, 2);
  EXPECT_EQ(RpAtomicGetBoundingSphere(pAtomic)->radius, 50.0f);
  // Flag 0x01 keeps the atomic's own sphere.
  RpAtomicSetGeometry(pAtomic, pB, rpATOMICSAMEBOUNDINGSPHERE);
  // Switching geometries releases the old one and takes the new one, so pA goes from 2 to 1 and pB
  // from 1 to 2.
  EXPECT_EQ(pA->iRefCount, 1);
  EXPECT_EQ(pB->iRefCount, 2);
  EXPECT_EQ(RpAtomicGetBoundingSphere(pAtomic)->radius, 50.0f);
  RpAtomicSetGeometry(pAtomic, nullptr, 0);
  EXPECT_EQ(pB->iRefCount, 1);
  EXPECT_EQ(RpAtomicGetGeometry(pAtomic), nullptr);
  // Attached once more so that the atomic has a reference to drop when it is destroyed; pB goes
  // from 1 to 2 here and back to 1 below.
  RpAtomicSetGeometry(pAtomic, pB, 0);
  // Destroying the atomic drops its reference.
  RpAtomicDestroy(pAtomic);
  EXPECT_EQ(pB->iRefCount, 1);
  RpGeometryDestroy(pA);
  RpGeometryDestroy(pB);
}

TEST_F(ClumpTest, InterpolatedSphereFollowsTheMorphTargets) {
  RpGeometry* pGeometry = SphereGeometry({{{0, 0, 0}, 1}, {{10, 0, 0}, 3}, {{0, 20, 0}, 5}});
  RpAtomic* pAtomic = RpAtomicCreate();
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  // The atomic now holds the only reference. The geometry lives until RpAtomicSetGeometry with
  // null further down, after which pGeometry must not be used.
  RpGeometryDestroy(pGeometry);
  struct Case {
    RwInt16 iStart;
    RwInt16 iEnd;
    RwReal fPosition;
    RwSphere sExpected;
  };
  // Centre and radius are both blended as start + (end - start) * position. For targets 2 to 1 at
  // 0.25, x is 0 + 0.25 * 10 = 2.5, y is 20 - 0.25 * 20 = 15 and the radius is 5 - 0.25 * 2 = 4.5.
  // Three targets make 0 to 2 the valid indices; one index outside that range, negative included,
  // gives target 0 with no blending.
  const Case aCases[] = {
      {1, 1, 0.5f, {{10, 0, 0}, 3}},    // equal and valid: that target unchanged
      {0, 1, 0.5f, {{5, 0, 0}, 2}},     // half-way
      {2, 1, 0.25f, {{2.5f, 15, 0}, 4.5f}},
      {0, 3, 0.5f, {{0, 0, 0}, 1}},     // beyond the count: target 0
      {3, 3, 0.5f, {{0, 0, 0}, 1}},
      {-1, 1, 0.5f, {{0, 0, 0}, 1}},
  };
  for (const Case& c : aCases) {
    pAtomic->sInterpolator.iStartMorphTarget = c.iStart;
    pAtomic->sInterpolator.iEndMorphTarget = c.iEnd;
    pAtomic->sInterpolator.fPosition = c.fPosition;
    // The interpolator fields were written directly, so the sphere is marked out of date by hand,
    // and the check below can show that the resync clears the mark.
    pAtomic->sInterpolator.iFlags |= rpINTERPOLATORDIRTYSPHERE;
    // Cleared so that the last check of the loop proves the resync itself sets the world-bound
    // flag: a new model sphere makes the cached world sphere stale.
    pAtomic->sObject.sObject.uPrivateFlags = 0;
    EXPECT_EQ(RpAtomicResyncInterpolatedSphere(pAtomic), pAtomic);
    const RwSphere& s = *RpAtomicGetBoundingSphere(pAtomic);
    EXPECT_FLOAT_EQ(s.center.x, c.sExpected.center.x) << c.iStart << "-" << c.iEnd;
    EXPECT_FLOAT_EQ(s.center.y, c.sExpected.center.y) << c.iStart << "-" << c.iEnd;
    EXPECT_FLOAT_EQ(s.radius, c.sExpected.radius) << c.iStart << "-" << c.iEnd;
    EXPECT_EQ(pAtomic->sInterpolator.iFlags & rpINTERPOLATORDIRTYSPHERE, 0);
    EXPECT_EQ(pAtomic->sObject.sObject.uPrivateFlags, rpATOMICPRIVATEWORLDBOUNDDIRTY);
  }
  // Without a geometry nothing happens.
  RpAtomicSetGeometry(pAtomic, nullptr, 0);
  pAtomic->sInterpolator.iFlags |= rpINTERPOLATORDIRTYSPHERE;
  RpAtomicResyncInterpolatedSphere(pAtomic);
  // Nothing was computed, so the mark has to stay set and the resync remains due.
  EXPECT_NE(pAtomic->sInterpolator.iFlags & rpINTERPOLATORDIRTYSPHERE, 0);
  RpAtomicDestroy(pAtomic);
}

TEST_F(ClumpTest, WorldSphereFollowsTheFrame) {
  RpGeometry* pGeometry = SphereGeometry({{{1, 0, 0}, 2}});
  RpAtomic* pAtomic = RpAtomicCreate();
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  RpGeometryDestroy(pGeometry);
  // No frame: the model sphere.
  EXPECT_EQ(RpAtomicGetWorldBoundingSphere(pAtomic)->center.x, 1.0f);

  RwFrame* pFrame = RwFrameCreate();
  const RwV3d sOffset = {0.0f, 5.0f, 0.0f};
  RwFrameTranslate(pFrame, &sOffset, rwCOMBINEREPLACE);
  RpAtomicSetFrame(pAtomic, pFrame);
  // The model centre (1, 0, 0) moved by (0, 5, 0) gives (1, 5, 0), and a translation leaves the
  // radius at 2. The query also clears the out-of-date flag, which is checked below.
  const RwSphere* pWorld = RpAtomicGetWorldBoundingSphere(pAtomic);
  EXPECT_FLOAT_EQ(pWorld->center.x, 1.0f);
  EXPECT_FLOAT_EQ(pWorld->center.y, 5.0f);
  EXPECT_FLOAT_EQ(pWorld->radius, 2.0f);
  EXPECT_EQ(pAtomic->sObject.sObject.uPrivateFlags & rpATOMICPRIVATEWORLDBOUNDDIRTY, 0);

  // A scale of 3 along one axis grows the radius by the largest axis.
  const RwV3d sScale = {1.0f, 3.0f, 1.0f};
  // Post-concatenation applies the scale after the translation, so the centre's y becomes 5 * 3 =
  // 15 and the radius 2 * 3 = 6. The query that follows has to see this although the test has not
  // called RwFrameSyncDirty yet.
  RwFrameScale(pFrame, &sScale, rwCOMBINEPOSTCONCAT);
  pWorld = RpAtomicGetWorldBoundingSphere(pAtomic);
  EXPECT_FLOAT_EQ(pWorld->radius, 6.0f);
  EXPECT_FLOAT_EQ(pWorld->center.y, 15.0f);

  // The frame sync marks the atomic out of date; between changes the sphere is cached.
  RwFrameSyncDirty();
  EXPECT_NE(pAtomic->sObject.sObject.uPrivateFlags & rpATOMICPRIVATEWORLDBOUNDDIRTY, 0);
  EXPECT_FLOAT_EQ(RpAtomicGetWorldBoundingSphere(pAtomic)->radius, 6.0f);
  // Writing the model radius directly sets no flag, so the query still answers the cached 6. Once
  // the flag is raised by hand, the new radius is used: 1 * 3 = 3.
  pAtomic->sBoundingSphere.radius = 1.0f;
  EXPECT_FLOAT_EQ(RpAtomicGetWorldBoundingSphere(pAtomic)->radius, 6.0f);  // cached
  pAtomic->sObject.sObject.uPrivateFlags |= rpATOMICPRIVATEWORLDBOUNDDIRTY;
  EXPECT_FLOAT_EQ(RpAtomicGetWorldBoundingSphere(pAtomic)->radius, 3.0f);
  // An atomic does not take its frame with it, so the frame is destroyed separately.
  RpAtomicDestroy(pAtomic);
  RwFrameDestroy(pFrame);
}

TEST_F(ClumpTest, MembersGoInFrontAndWalksSurviveRemoval) {
  RpClump* pClump = RpClumpCreate();
  RpAtomic* apAtomics[3];
  for (RpAtomic*& pAtomic : apAtomics) {
    pAtomic = RpAtomicCreate();
    EXPECT_EQ(RpClumpAddAtomic(pClump, pAtomic), pClump);
    EXPECT_EQ(RpAtomicGetClump(pAtomic), pClump);
  }
  // Each add puts the atomic at the front of the list, so adding 0, 1, 2 is walked as 2, 1, 0.
  EXPECT_EQ(AtomicsOf(pClump), (std::vector<RpAtomic*>{apAtomics[2], apAtomics[1], apAtomics[0]}));
  EXPECT_EQ(RpClumpGetNumAtomics(pClump), 3);

  // A walk whose callback removes and destroys the atomic it is given.
  RpClumpForAllAtomics(
      pClump,
      [](RpAtomic* pAtomic, void* pData) {
        // The walk has to fetch the next link before it calls back, because the current atomic is
        // unlinked and freed here. The pointer returned afterwards is dangling and may only be
        // tested against null.
        RpClumpRemoveAtomic(static_cast<RpClump*>(pData), pAtomic);
        RpAtomicDestroy(pAtomic);
        return pAtomic;
      },
      pClump);
  EXPECT_EQ(RpClumpGetNumAtomics(pClump), 0);
  EXPECT_EQ(g_sClumpCounts.iAtomics, 0);

  // Stops at the first NULL.
  RpClumpAddAtomic(pClump, RpAtomicCreate());
  // A second atomic is needed to tell a walk that stops from one that runs to the end: the counter
  // would reach 2.
  RpClumpAddAtomic(pClump, RpAtomicCreate());
  int iSeen = 0;
  RpClumpForAllAtomics(
      pClump,
      [](RpAtomic*, void* pData) -> RpAtomic* {
        ++*static_cast<int*>(pData);
        return nullptr;
      },
      &iSeen);
  EXPECT_EQ(iSeen, 1);

  // Lights and cameras keep the clump in their extension.
  RpLight* pLight = RpLightCreate(rpLIGHTDIRECTIONAL);
  RpLight* pOther = RpLightCreate(rpLIGHTAMBIENT);
  RwCamera* pCamera = RwCameraCreate();
  ASSERT_NE(pCamera, nullptr);
  EXPECT_EQ(RwCameraGetClump(pCamera), nullptr);
  RpClumpAddLight(pClump, pLight);
  RpClumpAddLight(pClump, pOther);
  RpClumpAddCamera(pClump, pCamera);
  EXPECT_EQ(RpLightGetClump(pLight), pClump);
  EXPECT_EQ(RwCameraGetClump(pCamera), pClump);
  EXPECT_EQ(RpClumpGetNumLights(pClump), 2);
  EXPECT_EQ(RpClumpGetNumCameras(pClump), 1);
  std::vector<RpLight*> apLights;
  RpClumpForAllLights(
      pClump,
      [](RpLight* p, void* pData) {
        static_cast<std::vector<RpLight*>*>(pData)->push_back(p);
        return p;
      },
      &apLights);
  // Lights go in at the front as atomics do, so the one added last comes first.
  EXPECT_EQ(apLights, (std::vector<RpLight*>{pOther, pLight}));
  EXPECT_EQ(RpClumpRemoveLight(pClump, pLight), pClump);
  EXPECT_EQ(RpLightGetClump(pLight), nullptr);
  EXPECT_EQ(RpClumpGetNumLights(pClump), 1);
  int iCameras = 0;
  RpClumpForAllCameras(
      pClump,
      [](RwCamera* p, void* pData) {
        ++*static_cast<int*>(pData);
        return p;
      },
      &iCameras);
  EXPECT_EQ(iCameras, 1);
  // A removed light no longer belongs to the clump and has to be destroyed by the test. The other
  // light, the camera and the two atomics added above stay behind for RpClumpDestroy.
  RpLightDestroy(pLight);

  // The clump takes its members with it.
  EXPECT_EQ(g_sClumpCounts.iCameras, 1);
  RpClumpDestroy(pClump);
  EXPECT_EQ(g_sClumpCounts.iAtomics, 0);
  EXPECT_EQ(g_sClumpCounts.iLights, 0);
  EXPECT_EQ(g_sClumpCounts.iCameras, 0);
}

TEST_F(ClumpTest, DestroyTakesTheFrameHierarchy) {
  RpClump* pClump = RpClumpCreate();
  RwFrame* pRoot = RwFrameCreate();
  RpClumpSetFrame(pClump, pRoot);
  const MemoryMark sMark = Mark();
  AtomicOnChild(pClump, pRoot, 1.0f);
  AtomicOnChild(pClump, pRoot, 2.0f);
  RpGeometry* pGeometry = RpGeometryCreateEmptySphere(1.0f);
  RpAtomicSetGeometry(AtomicOnChild(pClump, pRoot, 3.0f), pGeometry, 0);
  // Leaves the third atomic as the geometry's only owner, so the geometry can go only when the
  // clump destroys that atomic.
  RpGeometryDestroy(pGeometry);
  // The root and its three children.
  EXPECT_EQ(RwFrameCount(pRoot), 4);
  RpClumpDestroy(pClump);
  EXPECT_EQ(g_sClumpCounts.iAtomics, 0);
  EXPECT_EQ(g_sClumpCounts.iClumps, 0);
  // The geometry went with its last atomic.
  EXPECT_EQ(TheCountedMemory().iLive, sMark.iLive);
}

TEST_F(ClumpTest, RenderCallsEachVisibleAtomicAndReportsAnyFailure) {
  RpClump* pClump = RpClumpCreate();
  EXPECT_EQ(RpClumpRender(pClump), pClump);

  RwFrame* pRoot = RwFrameCreate();
  RpClumpSetFrame(pClump, pRoot);
  RpAtomic* pFirst = AtomicOnChild(pClump, pRoot, 1.0f);
  RpAtomic* pHidden = AtomicOnChild(pClump, pRoot, 2.0f);
  RpAtomic* pLast = AtomicOnChild(pClump, pRoot, 3.0f);
  // Leaving out rpATOMICRENDER hides the atomic. It still gets the recording callback below, so
  // its absence from the list proves that it was skipped.
  RpAtomicSetFlags(pHidden, rpATOMICCOLLISIONTEST);
  RpAtomicSetRenderCallBack(pFirst, RecordClumpRender);
  RpAtomicSetRenderCallBack(pHidden, RecordClumpRender);
  // The frames were moved without any sync by the test, so RpClumpRender has to bring the world
  // matrices up to date before it calls back. With the root at the origin, the child's offset of 3
  // is also its world x.
  RpAtomicSetRenderCallBack(pLast, [](RpAtomic* pAtomic) {
    // The world matrix is up to date by the time the callback runs.
    EXPECT_EQ(RpAtomicGetFrame(pAtomic)->pRoot->sObject.uPrivateFlags & rwFRAMEPRIVATEHIERARCHYSYNCLTM, 0);
    EXPECT_FLOAT_EQ(RpAtomicGetFrame(pAtomic)->sLTM.pos.x, 3.0f);
    return RecordClumpRender(pAtomic);
  });
  g_apClumpRendered.clear();
  EXPECT_EQ(RpClumpRender(pClump), pClump);
  EXPECT_EQ(g_apClumpRendered, (std::vector<RpAtomic*>{pLast, pFirst}));

  // A failure makes the result NULL but the others still draw.
  RpAtomicSetRenderCallBack(pLast, FailClumpRender);
  g_apClumpRendered.clear();
  EXPECT_EQ(RpClumpRender(pClump), nullptr);
  EXPECT_EQ(g_apClumpRendered, (std::vector<RpAtomic*>{pLast, pFirst}));
  RpClumpDestroy(pClump);
}

TEST_F(ClumpTest, DefaultRenderRunsTheAtomicsOrTheDefaultPipeline) {
  RpAtomic* pAtomic = RpAtomicCreate();
  // The world library's own pipeline is in force from the module's open.
  EXPECT_NE(RpAtomicGetDefaultPipeline(), nullptr);
  EXPECT_EQ(RpAtomicSetDefaultPipeline(ClumpPipelineA()), ClumpPipelineA());
  EXPECT_EQ(RpAtomicRender(pAtomic), pAtomic);
  // An atomic's own pipeline takes precedence over the default, so the second execution runs B
  // while the default is still A.
  RpAtomicSetPipeline(pAtomic, ClumpPipelineB());
  EXPECT_EQ(RpAtomicRender(pAtomic), pAtomic);
  ClumpPipelines().bFails = true;
  EXPECT_EQ(RpAtomicRender(pAtomic), nullptr);
  ASSERT_EQ(ClumpPipelines().asCalls.size(), 3u);
  EXPECT_EQ(ClumpPipelines().asCalls[0].pPipeline, ClumpPipelineA());
  EXPECT_EQ(ClumpPipelines().asCalls[1].pPipeline, ClumpPipelineB());
  for (const ClumpPipelineCall& sCall : ClumpPipelines().asCalls) {
    EXPECT_EQ(sCall.pData, pAtomic);
    EXPECT_TRUE(sCall.bHeapReset);
  }

  // Through a clump: two atomics, each drawn by the pipeline once.
  ClumpPipelines() = ClumpPipelineStandIn();
  RpAtomicSetDefaultPipeline(ClumpPipelineA());
  RpClump* pClump = RpClumpCreate();
  RpClumpAddAtomic(pClump, pAtomic);
  RpAtomic* pSecond = RpAtomicCreate();
  RpClumpAddAtomic(pClump, pSecond);
  EXPECT_EQ(RpClumpRender(pClump), pClump);
  ASSERT_EQ(ClumpPipelines().asCalls.size(), 2u);
  // pSecond was added last and is drawn first; having no pipeline of its own, it uses the default
  // A. pAtomic follows with B, which it kept from above.
  EXPECT_EQ(ClumpPipelines().asCalls[0].pData, pSecond);
  EXPECT_EQ(ClumpPipelines().asCalls[0].pPipeline, ClumpPipelineA());
  EXPECT_EQ(ClumpPipelines().asCalls[1].pPipeline, ClumpPipelineB());
  RpClumpDestroy(pClump);
}

TEST_F(ClumpTest, InstanceRunsTheRenderCallbackOnce) {
  // These are statics because the render callback is a plain function pointer and cannot capture
  // locals. The counter is set to zero on entry, since a static keeps its value if the test runs
  // again in the same process.
  static RwUInt32 s_uFlagsSeen;
  static int s_iRenders;
  s_iRenders = 0;
  RpAtomic* pAtomic = RpAtomicCreate();
  EXPECT_FALSE(RpAtomicInstance(pAtomic));  // no geometry
  RpAtomicSetRenderCallBack(pAtomic, [](RpAtomic* p) {
    ++s_iRenders;
    s_uFlagsSeen = RpGeometryGetFlags(RpAtomicGetGeometry(p));
    return p;
  });

  RpGeometry* pGeometry = RpGeometryCreate(3, 1, 0);
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  RpGeometryDestroy(pGeometry);
  EXPECT_TRUE(RpAtomicInstance(pAtomic));
  EXPECT_EQ(s_iRenders, 1);
  // During the render only the native-instance flag is set. Afterwards it has been exchanged for
  // the native flag, which the next call recognises and then skips the render.
  EXPECT_EQ(s_uFlagsSeen & (rpGEOMETRYNATIVEINSTANCE | rpGEOMETRYNATIVE), static_cast<RwUInt32>(rpGEOMETRYNATIVEINSTANCE));
  EXPECT_EQ(RpGeometryGetFlags(pGeometry) & (rpGEOMETRYNATIVEINSTANCE | rpGEOMETRYNATIVE),
            static_cast<RwUInt32>(rpGEOMETRYNATIVE));
  // Already native: no second render.
  EXPECT_TRUE(RpAtomicInstance(pAtomic));
  EXPECT_EQ(s_iRenders, 1);

  // More than one morph target cannot be instanced once.
  RpGeometry* pMorphing = RpGeometryCreate(3, 1, 0);
  RpGeometryAddMorphTarget(pMorphing);
  // Replacing the geometry drops the last reference to the first one, so pGeometry must not be
  // read from here on.
  RpAtomicSetGeometry(pAtomic, pMorphing, 0);
  RpGeometryDestroy(pMorphing);
  EXPECT_FALSE(RpAtomicInstance(pAtomic));
  EXPECT_EQ(s_iRenders, 1);

  // A render that fails instanced nothing: the geometry keeps its vertex data.
  RpGeometry* pPlain = RpGeometryCreate(3, 1, 0);
  RpAtomicSetGeometry(pAtomic, pPlain, 0);
  RpGeometryDestroy(pPlain);
  RpAtomicSetRenderCallBack(pAtomic, FailClumpRender);
  EXPECT_FALSE(RpAtomicInstance(pAtomic));
  // The native-instance flag raised for the render has to be taken back when the callback fails,
  // leaving neither flag set.
  EXPECT_EQ(RpGeometryGetFlags(pPlain) & (rpGEOMETRYNATIVEINSTANCE | rpGEOMETRYNATIVE), 0u);
  RpAtomicDestroy(pAtomic);
}

TEST_F(ClumpTest, CloneListsAtomicsInReverseOnClonedFrames) {
  RpClump* pClump = RpClumpCreate();
  RwFrame* pRoot = RwFrameCreate();
  RpClumpSetFrame(pClump, pRoot);
  RpGeometry* pGeometry = SphereGeometry({{{0, 0, 0}, 1}});
  RpAtomic* apSource[3];
  for (int i = 0; i < 3; ++i) {
    apSource[i] = AtomicOnChild(pClump, pRoot, static_cast<RwReal>(i + 1));
    RpAtomicSetGeometry(apSource[i], pGeometry, 0);
    // Has to follow RpAtomicSetGeometry, which would put the geometry's radius of 1 back. The
    // radii 10, 11 and 12 identify each atomic and show that a clone copies the atomic's sphere
    // and not the geometry's.
    apSource[i]->sBoundingSphere.radius = static_cast<RwReal>(10 + i);
  }
  RpAtomicSetPipeline(apSource[1], ClumpPipelineB());
  RpAtomicSetRenderCallBack(apSource[2], RecordClumpRender);
  apSource[0]->sInterpolator.fPosition = 0.5f;
  RpClumpCallBack pfnOwn = [](RpClump* p, void*) { return p; };
  RpClumpSetCallBack(pClump, pfnOwn);

  RpClump* pClone = RpClumpClone(pClump);
  ASSERT_NE(pClone, nullptr);
  // One reference from the test, three from the source atomics and three from their clones.
  // Destroying the clone clump takes it to 4, and destroying the source to 1.
  EXPECT_EQ(pGeometry->iRefCount, 7);
  EXPECT_EQ(RpClumpGetCallBack(pClone), pfnOwn);
  RwFrame* pCloneRoot = RpClumpGetFrame(pClone);
  ASSERT_NE(pCloneRoot, nullptr);
  EXPECT_NE(pCloneRoot, pRoot);
  EXPECT_EQ(RwFrameCount(pCloneRoot), 4);
  // The source's clone links are gone.
  EXPECT_EQ(RwFrameGetRoot(RpAtomicGetFrame(apSource[0])), pRoot);

  // Source order is 2, 1, 0; the clone reverses it.
  const std::vector<RpAtomic*> apClones = AtomicsOf(pClone);
  // The source is walked 2, 1, 0 and each copy goes to the front of the new clump, so its walk
  // gives 0, 1, 2 and apClones[i] matches apSource[i].
  ASSERT_EQ(apClones.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const RpAtomic* pCopy = apClones[i];
    EXPECT_EQ(pCopy->sBoundingSphere.radius, static_cast<RwReal>(10 + i));
    EXPECT_EQ(RpAtomicGetGeometry(pCopy), pGeometry);
    RwFrame* pFrame = RpAtomicGetFrame(pCopy);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(RwFrameGetRoot(pFrame), pCloneRoot);
    EXPECT_FLOAT_EQ(RwFrameGetMatrix(pFrame)->pos.x, static_cast<RwReal>(i + 1));
    EXPECT_EQ(RpAtomicGetClump(pCopy), pClone);
  }
  EXPECT_EQ(apClones[1]->pPipeline, ClumpPipelineB());
  EXPECT_EQ(RpAtomicGetRenderCallBack(apClones[2]), RecordClumpRender);
  EXPECT_EQ(apClones[0]->sInterpolator.fPosition, 0.5f);
  EXPECT_EQ(g_sClumpCounts.iAtomics, 6);

  RpClumpDestroy(pClone);
  EXPECT_EQ(pGeometry->iRefCount, 4);
  RpClumpDestroy(pClump);
  EXPECT_EQ(pGeometry->iRefCount, 1);
  RpGeometryDestroy(pGeometry);
}

TEST_F(ClumpTest, CloneFailsOnAnAtomicWithoutAFrame) {
  RpClump* pClump = RpClumpCreate();
  RwFrame* pRoot = RwFrameCreate();
  RpClumpSetFrame(pClump, pRoot);
  AtomicOnChild(pClump, pRoot, 1.0f);
  // The frameless atomic is added between two good ones. The walk meets the newest first, so one
  // atomic precedes the failure, and the counts of 1 clump and 3 atomics below show that no
  // partial clone survives.
  RpClumpAddAtomic(pClump, RpAtomicCreate());
  AtomicOnChild(pClump, pRoot, 2.0f);
  RwError sError;
  // Takes any error already pending, so that the next RwErrorGet reports what the clone raised.
  RwErrorGet(&sError);
  EXPECT_EQ(RpClumpClone(pClump), nullptr);
  RwErrorGet(&sError);
  EXPECT_EQ(sError.iPluginID, rwID_WORLDPLUGIN);
  EXPECT_EQ(sError.iErrorCode, E_RP_WORLD_ATOMICNOFRAME);
  EXPECT_EQ(g_sClumpCounts.iClumps, 1);
  EXPECT_EQ(g_sClumpCounts.iAtomics, 3);
  EXPECT_EQ(RwFrameGetRoot(RpAtomicGetFrame(AtomicsOf(pClump)[0])), pRoot);

  // A clump without a frame has no hierarchy to clone.
  RpClump* pBare = RpClumpCreate();
  EXPECT_EQ(RpClumpClone(pBare), nullptr);
  EXPECT_EQ(g_sClumpCounts.iClumps, 2);
  RpClumpDestroy(pBare);
  RpClumpDestroy(pClump);
}

TEST_F(ClumpTest, AtomicCloneCopiesAllButTheFrame) {
  RpAtomic* pAtomic = RpAtomicCreate();
  RwFrame* pFrame = RwFrameCreate();
  RpAtomicSetFrame(pAtomic, pFrame);
  // Differs from the default, which also has the collision flag, so equal flags on the clone show
  // a copy and not a fresh atomic's values.
  RpAtomicSetFlags(pAtomic, rpATOMICRENDER);
  RpGeometry* pGeometry = SphereGeometry({{{0, 0, 0}, 1}});
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  pAtomic->sBoundingSphere.radius = 9.0f;
  RpAtomic* pClone = RpAtomicClone(pAtomic);
  ASSERT_NE(pClone, nullptr);
  EXPECT_EQ(RpAtomicGetFrame(pClone), nullptr);
  EXPECT_EQ(RpAtomicGetFlags(pClone), static_cast<RwUInt32>(rpATOMICRENDER));
  EXPECT_EQ(pClone->sBoundingSphere.radius, 9.0f);
  EXPECT_EQ(pGeometry->iRefCount, 3);
  EXPECT_EQ(RpAtomicGetClump(pClone), nullptr);
  // The clone has no frame yet, so a world sphere cached by the source would not fit it and has to
  // be computed anew.
  EXPECT_NE(pClone->sObject.sObject.uPrivateFlags & rpATOMICPRIVATEWORLDBOUNDDIRTY, 0);
  RpAtomicDestroy(pClone);
  RpAtomicDestroy(pAtomic);
  RwFrameDestroy(pFrame);
  EXPECT_EQ(pGeometry->iRefCount, 1);
  RpGeometryDestroy(pGeometry);
}

TEST_F(ClumpTest, BoundingSphereClump) {
  const RwV3d sPosition = {4.0f, 5.0f, 6.0f};
  RpClump* pClump = RpClumpCreateBoundingSphere(&sPosition, 1.5f);
  ASSERT_NE(pClump, nullptr);
  const std::vector<RpAtomic*> apAtomics = AtomicsOf(pClump);
  ASSERT_EQ(apAtomics.size(), 1u);
  RpAtomic* pAtomic = apAtomics[0];
  EXPECT_EQ(RpAtomicGetFrame(pAtomic), RpClumpGetFrame(pClump));
  // The atomic is the geometry's only owner, so destroying the clump releases the geometry as
  // well.
  EXPECT_EQ(RpAtomicGetGeometry(pAtomic)->iRefCount, 1);
  const RwSphere* pWorld = RpAtomicGetWorldBoundingSphere(pAtomic);
  EXPECT_FLOAT_EQ(pWorld->radius, 1.5f);
  EXPECT_FLOAT_EQ(pWorld->center.z, 6.0f);
  RpClumpDestroy(pClump);
}

// Clumps, atomics and lights left alive are destroyed by the modules' close (checked by the
// fixture's teardown).
TEST_F(ClumpTest, ModuleCloseDestroysWhatIsLeft) {
  const RwV3d sOrigin = {0.0f, 0.0f, 0.0f};
  RpClump* pClump = RpClumpCreateBoundingSphere(&sOrigin, 1.0f);
  ASSERT_NE(pClump, nullptr);
  RpClumpAddLight(pClump, RpLightCreate(rpLIGHTPOINT));
  // This atomic and the light after it join no clump and their pointers are dropped, so only the
  // modules' own close can reach them. The count of 2 is this atomic plus the one inside the
  // sphere clump.
  RpAtomicCreate();
  RpLightCreate(rpLIGHTAMBIENT);
  EXPECT_EQ(g_sClumpCounts.iAtomics, 2);
}

TEST_F(ClumpTest, ExtensionRegistriesAnswerOffsets) {
  // Extension data lies behind the object's own structure, so a valid offset is at least its size.
  // An id that was not registered answers -1.
  EXPECT_GE(RpAtomicGetPluginOffset(0xF0010), static_cast<RwInt32>(sizeof(RpAtomic)));
  EXPECT_GE(RpClumpGetPluginOffset(0xF0010), static_cast<RwInt32>(sizeof(RpClump)));
  EXPECT_EQ(RpAtomicGetPluginOffset(0xF0011), -1);
  // Stream callbacks go to the extension of that id, rights included.
  RwPluginDataChunkRightsCallBack pfnRights = [](void* p, RwInt32, RwInt32, RwUInt32) { return p; };
  EXPECT_EQ(RpAtomicSetStreamRightsCallBack(0xF0010, pfnRights), RpAtomicGetPluginOffset(0xF0010));
  EXPECT_LT(RpAtomicSetStreamRightsCallBack(0xF0011, pfnRights), 0);
  EXPECT_EQ(RpClumpSetStreamAlwaysCallBack(0xF0010, [](void* p, RwInt32, RwInt32) { return p; }),
            RpClumpGetPluginOffset(0xF0010));
  // The clump module registers its own extension on lights and cameras under its chunk id; this is
  // where each keeps the pointer to its clump.
  EXPECT_GE(RpLightGetPluginOffset(rwID_CLUMP), static_cast<RwInt32>(sizeof(RpLight)));
  EXPECT_GE(RwCameraGetPluginOffset(rwID_CLUMP), static_cast<RwInt32>(sizeof(RwCamera)));
  // Registration is refused while the engine is open.
  EXPECT_LT(RpAtomicRegisterPlugin(4, 0xF0012, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(RpAtomicValidatePlugins(nullptr));
  EXPECT_TRUE(RpClumpValidatePlugins(nullptr));
}

}  // namespace
