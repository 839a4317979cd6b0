// The generated characters read back from the built pack through the game's own readers: the
// base pose posed by the game reproduces every skin's bind, the skeleton's flags give the
// game's parent table, the figure is a mirror image of itself and stands on the ground in
// every body type; the element models, bat and face morphs load and fill the player team's
// dictionary; the textures the swaps look for are where they must be and nowhere else; and
// the character generators give the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/team/team.h"
#include "engine/tool/anim/anim.h"
#include "lib/match/database/database.h"
#include "lib/scene/bones/bones.h"
#include "lib/scene/scene.h"
#include "lib/scene/swap/swap.h"
#include "lib/scene/team/team.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/engine_team/team_engine.h"
#include "tests/support/pack_files.h"
#include "tests/support/log_capture.h"
#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"
#include "tests/support/file_bytes.h"

namespace {

// Model units to the metre: lengths below are written in metres and multiplied by this, so the
// bat's 0.7 m becomes 0.0777 units.
constexpr float kUnits = 0.111f;
// Used alike for the skeleton's nodes, the bones of each skin and the keys of one animation frame,
// so a node index also indexes all three.
constexpr int kNodes = 25;
// Ends in a separator because file names, some with a subfolder in front, are appended directly.
const char kModels[] = PACK_DATA_ROOT "\\Players\\Models\\";

// The element table of the player team: 56 elements x levels 0, 1, 2, then level 6.
std::vector<S_TeamElementRow> ElementTable(std::vector<std::string>* pasNames) {
  // An empty string means the element has no model at that level; the row is still emitted, with
  // an empty file name.
  std::vector<std::array<std::string, 4>> as(56);  // per element: levels 0, 1, 2, 6
  const char* const kBodies[5] = {"Batsman", "Bowler", "Bowler", "Keeper", ""};
  for (int e = 0; e < 4; ++e) {
    const std::string s = kBodies[e];
    as[e] = {s + "_H_Body00.dff", s + "_M_Body00.dff", s + "_L_Body00.dff", s + "_L_Body00.dff"};
  }
  as[4] = {"ump_hi.DFF", "ump_med.DFF", "ump_low.DFF", "ump_low.DFF"};
  // The suffix letter is counted up from 'a', so the eleven files run from face1a.dff to
  // face1k.dff.
  for (int i = 0; i < 11; ++i) as[5 + i][0] = std::string("face1") + static_cast<char>('a' + i) + ".dff";
  for (int i = 0; i < 7; ++i) as[16 + i][0] = std::string("face2") + static_cast<char>('a' + i) + ".dff";
  for (int i = 0; i < 7; ++i) as[23 + i][0] = std::string("face3") + static_cast<char>('a' + i) + ".dff";
  as[30] = {"hair10.dff", "hair10_m.dff", "", ""};
  as[31] = {"hair11.dff", "hair11_m.dff", "hair11_l.dff", ""};
  as[32] = {"hair12.dff", "", "", ""};
  as[33] = {"hair13.dff", "hair13_m.dff", "hair13_l.dff", ""};
  for (int i = 0; i < 9; ++i) {
    const std::string s = "hair" + std::to_string(i + 1) + "a";
    as[34 + i] = {s + ".dff", s + "_m.dff", "", ""};
  }
  as[43] = {"hair12.dff", "hair12_m.dff", "hair12_m.dff", ""};
  // These repeat the head of element 5 with the extension in capitals; DistinctModels folds case
  // and so counts the file once.
  as[44][0] = as[46][0] = as[48][0] = "face1a.DFF";
  as[45] = as[47] = {"hair1a.DFF", "hair1a_m.dff", "", ""};
  as[49] = {"hat_hi.DFF", "hat_hi.dff", "", ""};
  for (int i = 0; i < 6; ++i) as[50 + i][0] = std::string("face4") + static_cast<char>('a' + i) + ".DFF";
  pasNames->clear();
  pasNames->reserve(224);
  std::vector<S_TeamElementRow> rows;
  // Row order is fixed: first 168 rows with levels 0, 1, 2 of each element in turn, then 56 rows
  // of level 6. Element e at level l sits at row 3e + l, so face1a.dff of element 5 is row 15, and
  // its level 6 row is 168 + 5 = 173.
  for (int pass = 0; pass < 2; ++pass)
    for (int e = 0; e < 56; ++e)
      for (int l = 0; l < (pass == 0 ? 3 : 1); ++l) {
        const int iColumn = pass == 0 ? l : 3;
        pasNames->push_back(as[e][iColumn]);
        rows.push_back({e, pass == 0 ? l : 6, nullptr, 2});
      }
  // The pointers are taken once the name vector has stopped growing, since a reallocation could
  // move the characters of short strings. They point into the caller's vector, so it must outlive
  // the rows and stay unchanged while they are in use.
  for (size_t i = 0; i < rows.size(); ++i) rows[i].pszFile = (*pasNames)[i].c_str();
  return rows;
}

// The distinct model files of the table (pack keys ignore case).
std::vector<std::string> DistinctModels() {
  std::vector<std::string> asNames;
  ElementTable(&asNames);
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (const std::string& s : asNames) {
    std::string k = s;
    // The cast to unsigned char is needed because tolower is undefined for negative values.
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The first spelling met is kept and later ones are dropped, so hat_hi.DFF stands for
    // hat_hi.dff too. Output follows the table's order.
    if (!s.empty() && seen.insert(k).second) out.push_back(s);
  }
  return out;
}

// Picks the first atomic with more than 10 triangles, passing over tiny ones; the result is null
// when no atomic is that large.
RpAtomic* MeshOf(RpClump* pClump) {
  struct FIND {
    RpAtomic* p = nullptr;
  } s;
  RpClumpForAllAtomics(
      pClump,
      [](RpAtomic* a, void* pData) {
        auto* ps = static_cast<FIND*>(pData);
        if (ps->p == nullptr && RpGeometryGetNumTriangles(RpAtomicGetGeometry(a)) > 10) ps->p = a;
        // Returning the atomic keeps the walk going, as a null would end it; the null test above
        // is what preserves the first match.
        return a;
      },
      &s);
  return s.p;
}

RpAtomic* FirstAtomic(RpClump* pClump) { return engineGetFirstAtomic(pClump); }

// Looks at the clump's root frame alone, so a hierarchy attached to a child frame is not found and
// gives null.
RpHAnimHierarchy* SkeletonOf(RpClump* pClump) {
  RwFrame* pFrame = RpClumpGetFrame(pClump);
  return pFrame != nullptr ? RpHAnimFrameGetHierarchy(pFrame) : nullptr;
}

// Gives one name per material, in material order. A material without a texture yields an empty
// string rather than being skipped, so a lookup of the names fails on it.
std::vector<std::string> TextureNames(RpGeometry* pGeometry) {
  std::vector<std::string> as;
  for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
    RwTexture* p = RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, i));
    as.push_back(p != nullptr ? RwTextureGetName(p) : "");
  }
  return as;
}

// Names come in the dictionary's own order, which matters where two dictionaries are compared as
// vectors.
std::vector<std::string> DictionaryNames(RwTexDictionary* pDictionary) {
  std::vector<std::string> as;
  RwTexDictionaryForAllTextures(
      pDictionary,
      [](RwTexture* t, void* p) {
        static_cast<std::vector<std::string>*>(p)->push_back(RwTextureGetName(t));
        return t;
      },
      &as);
  return as;
}

RwV3d MirrorZ(RwV3d v) { return {v.x, v.y, -v.z}; }
// The node on the other side of the body. Nodes 0 to 6 lie on the centre line and map to
// themselves, 7 to 11 swap with 12 to 16, and 17 to 20 with 21 to 24. Applying it twice returns
// the start: 7 gives 12, and 12 gives 7.
int Partner(int i) {
  if (i <= 6) return i;
  if (i <= 11) return i + 5;
  if (i <= 16) return i - 5;
  if (i <= 20) return i + 4;
  return i - 4;
}

void ExpectNear(const RwV3d& a, const RwV3d& b, float fTolerance, const std::string& sWhat) {
  EXPECT_NEAR(a.x, b.x, fTolerance) << sWhat;
  EXPECT_NEAR(a.y, b.y, fTolerance) << sWhat;
  EXPECT_NEAR(a.z, b.z, fTolerance) << sWhat;
}

// The pack is mounted once for the suite, while each test gets its own RenderWare start, file
// interface and zeroed game engine. Clumps and dictionaries loaded through the helpers belong to
// the fixture, so tests must not destroy them; objects they create directly they free themselves.
class CharacterPackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* pszBuild = std::getenv("TV_BUILD_DIR");
    ASSERT_NE(pszBuild, nullptr);
    ASSERT_EQ(hpf_install((std::string(pszBuild) + "/Data/cricket_pc.gob").c_str()), 1);
  }
  static void TearDownTestSuite() { hpf_shutdown(); }

  void SetUp() override {
    ASSERT_TRUE(TeamTestEngineStart(&m_bInited, &m_bOpened, &m_bStarted));
    RwFileFunctions* ps = RwOsGetFileInterface();
    // The whole function table is copied before the pack's functions are installed over it, so
    // that TearDown can put the former ones back.
    m_sSaved = *ps;
    pack_files::Install(ps);
    m_psEngine = std::make_unique<S_GameEngine>();
    // Zeroing makes the animation and team pointers null; TearDown tests AnimationList[0] to
    // decide whether there is anything to release.
    std::memset(m_psEngine.get(), 0, sizeof(S_GameEngine));
    m_psSaved = theGame()->Engine;
    theGame()->Engine = m_psEngine.get();
    m_pLog = std::make_unique<LogCapture>();
  }
  void TearDown() override {
    // Everything made through RenderWare is released here before the engine is stopped at the end,
    // since these destroy calls need it running.
    for (RpClump* p : m_apClumps) RpClumpDestroy(p);
    if (m_pPose != nullptr) RpHAnimHierarchyDestroy(m_pPose);
    if (m_psEngine->AnimationList[0] != nullptr) {
      // The cache slot that PoseBind acquired is given up before the animation it was built from
      // is destroyed.
      engineBoneKeyCacheReleaseSlot(E(), 0);
      RtAnimAnimationDestroy(static_cast<RtAnimAnimation*>(m_psEngine->AnimationList[0]));
      m_psEngine->AnimationList[0] = nullptr;
    }
    engineFreeBoneKeyCache();
    // Cleared first so that the current dictionary is not one of those about to be destroyed.
    RwTexDictionarySetCurrent(nullptr);
    for (RwTexDictionary* p : m_apDictionaries) RwTexDictionaryDestroy(p);
    theGame()->Engine = m_psSaved;
    *RwOsGetFileInterface() = m_sSaved;
    TeamTestEngineStop(m_bInited, m_bOpened, m_bStarted);
  }

  S_GameEngine* E() { return m_psEngine.get(); }

  // A log line of the game's loaders fails the test.
  void ExpectQuietLog() {
    // The fragments leave out the first letter so that both "Error" and "error", or "Cannot" and
    // "cannot", are caught.
    for (const std::string& s : m_pLog->Take()) {
      EXPECT_EQ(s.find("rror"), std::string::npos) << s;
      EXPECT_EQ(s.find("Unable"), std::string::npos) << s;
      EXPECT_EQ(s.find("annot"), std::string::npos) << s;
    }
  }

  // A failed load is returned as null and not recorded, leaving the caller to assert on it; a
  // loaded dictionary lives until TearDown.
  RwTexDictionary* Dictionary(const std::string& sRelative) {
    RwTexDictionary* p = engineLoadTexDictionary((std::string(PACK_DATA_ROOT "\\") + sRelative).c_str());
    if (p != nullptr) m_apDictionaries.push_back(p);
    return p;
  }
  RpClump* Model(const std::string& sFile) {
    RpClump* p = engineLoadClump((std::string(kModels) + sFile).c_str());
    if (p != nullptr) m_apClumps.push_back(p);
    return p;
  }

  // The base pose loaded as the registry loads animation 0 and posed at time 0 on a skeleton
  // of the body's nodes: the skeleton's world matrices.
  const RwMatrix* PoseBind(RpHAnimHierarchy* pBodySkeleton) {
    // The steps depend on each other: the cache must exist, the animation must be in slot 0, and
    // the slot must be built and acquired before Repose applies a frame from it. A failed load
    // returns null before anything is posed.
    engineCreateBoneKeyCache();
    LoadAnimation(E(), 0, 0, "figure_pose.anm");
    if (m_psEngine->AnimationList[0] == nullptr) return nullptr;
    engineBoneKeyCacheBuild(E(), 0);
    engineBoneKeyCacheAcquire(E(), 0);
    // The pose gets a hierarchy of its own with the body's node layout, so posing leaves the
    // body's skeleton alone. Call PoseBind once per test: a second call would overwrite this
    // pointer, and TearDown destroys just the one it holds.
    m_pPose = RpHAnimHierarchyCreateFromHierarchy(pBodySkeleton, 0, static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)));
    return Repose(nullptr);
  }
  // The returned matrices belong to m_pPose and are overwritten by the next call, so a caller must
  // finish with one pose before asking for another.
  const RwMatrix* Repose(const BoneSizePair* psSizes) {
    // The frame is applied afresh on each call, so a body type starts from the plain base pose and
    // not from the sizes of the type before it.
    engineApplyAnimationFrame(E(), m_pPose, 0, 0.0f);
    if (psSizes != nullptr)
      engineApplyBoneSizes(psSizes, m_pPose, 0);
    else
      RpHAnimHierarchyUpdateMatrices(m_pPose);
    return RpHAnimHierarchyGetMatrixArray(m_pPose);
  }

  bool m_bInited = false, m_bOpened = false, m_bStarted = false;
  RwFileFunctions m_sSaved{};
  std::unique_ptr<S_GameEngine> m_psEngine;
  S_GameEngine* m_psSaved = nullptr;
  std::unique_ptr<LogCapture> m_pLog;
  std::vector<RpClump*> m_apClumps;
  std::vector<RwTexDictionary*> m_apDictionaries;
  // Null until PoseBind runs; the ground test uses that to build the pose once and share it among
  // its bodies.
  RpHAnimHierarchy* m_pPose = nullptr;
};

// Every skinned model's skin against the game's pose of the base pose; the skeleton's flags
// against the game's parent table; the pose's symmetry and the neck's length.
TEST_F(CharacterPackTest, TheBasePosePosedByTheGameIsEverySkinsBind) {
  // Texture names in a model are resolved against the current dictionary while the model is being
  // read, so this has to come before the first Model call.
  RwTexDictionarySetCurrent(Dictionary("Players\\Textures\\combined_pc.txd"));
  RpClump* pBody = Model("Batsman_H_Body00.dff");
  ASSERT_NE(pBody, nullptr);
  RpHAnimHierarchy* pSkeleton = SkeletonOf(pBody);
  ASSERT_NE(pSkeleton, nullptr);
  ASSERT_EQ(pSkeleton->nodeCount, kNodes);

  // Replaying the flags gives the parent table.
  const int kParents[kNodes] = {-1, 0, 1, 2, 3, 4, 5, 4, 7, 8, 9, 10, 4, 12, 13, 14, 15, 1, 17, 18, 19, 1, 21, 22, 23};
  // Holds the parents to return to when a branch ends. Node 2 pushes its parent 1, node 5 pushes
  // 4, leaf 6 pops back to 4 so that 7 hangs from 4, and leaf 16 pops the 1 that becomes the
  // parent of 17.
  std::vector<int> stack;
  int iParent = -1;
  for (int i = 0; i < kNodes; ++i) {
    EXPECT_EQ(pSkeleton->nodes[i].id, i);
    // Compared before node i's own flags are applied, because those flags decide the parent of
    // node i + 1.
    EXPECT_EQ(iParent, kParents[i]) << "node " << i;
    const int f = pSkeleton->nodes[i].flags & 3;
    // A push saves the parent of this node, not the node itself: it marks that a later sibling
    // will hang from the same parent.
    if (f == rpHANIMNODEPUSH) stack.push_back(iParent);
    if (f != rpHANIMNODEPUSH + rpHANIMNODEPOP) iParent = i;
    if (f & rpHANIMNODEPOP) {
      ASSERT_FALSE(stack.empty()) << "node " << i;
      iParent = stack.back();
      stack.pop_back();
    }
  }
  // The last leaf has no later sibling, and by then the pushes and pops have cancelled out, so a
  // pop here would find the stack empty.
  EXPECT_EQ(pSkeleton->nodes[24].flags, 0);

  // The file's keys: partners differ only in z and in the mirrored rotation.
  engineCreateBoneKeyCache();
  LoadAnimation(E(), 0, 0, "figure_pose.anm");
  auto* pAnim = static_cast<RtAnimAnimation*>(m_psEngine->AnimationList[0]);
  ASSERT_NE(pAnim, nullptr);
  // Two frames of 25 keys each, 50 in all.
  ASSERT_EQ(pAnim->iNumFrames, 2 * kNodes);
  const auto* psKeys = static_cast<const RpHAnimStdKeyFrame*>(pAnim->pFrames);
  for (int k = 0; k < 2 * kNodes; ++k) {
    const RpHAnimStdKeyFrame& a = psKeys[k];
    // The partner is taken within the same frame: key 32 is node 7 of frame 1, so it is compared
    // with 25 + 12 = key 37.
    const RpHAnimStdKeyFrame& b = psKeys[(k / kNodes) * kNodes + Partner(k % kNodes)];
    // A centre node is its own partner, so for it this demands a z of exactly zero.
    EXPECT_EQ(a.translation.z, -b.translation.z) << "key " << k;
    EXPECT_EQ(a.translation.x, b.translation.x) << "key " << k;
    // The root's and the pelvis's raw keys carry the game's fixed turns; the pose they give
    // is checked below.
    if (k % kNodes > 1) {
      // Mirroring a rotation in the z plane negates the quaternion's x and y and keeps its z and
      // real part. Centre nodes, being their own partners, may therefore turn about z alone.
      EXPECT_EQ(a.rotation.imag.x, -b.rotation.imag.x) << "key " << k;
      EXPECT_EQ(a.rotation.imag.y, -b.rotation.imag.y) << "key " << k;
      EXPECT_EQ(a.rotation.imag.z, b.rotation.imag.z) << "key " << k;
      EXPECT_EQ(a.rotation.real, b.rotation.real) << "key " << k;
    }
    // After loading, the link is a pointer to the same node's key one frame earlier: key 30 points
    // at key 5.
    if (k >= kNodes) EXPECT_EQ(a.prev, &psKeys[k - kNodes]) << "key " << k;
  }
  // In the file, frame-major keys whose links name the same node one frame earlier, and each
  // first key's itself.
  {
    S_HpfFile* ps = hpf_open(PACK_DATA_ROOT "\\MCapCric\\players\\figure_pose.anm", "rb");
    ASSERT_NE(ps, nullptr);
    std::vector<uint8_t> bytes(ps->uSize);
    // Shrinks to the bytes actually read, so a short read fails the size check below instead of
    // passing as zeros.
    bytes.resize(hpf_read(bytes.data(), 1, bytes.size(), ps));
    hpf_close(ps);
    // 32 bytes stand ahead of the keys and each key takes 36, so the file has 32 + 1800 = 1832
    // bytes.
    ASSERT_EQ(bytes.size(), 12u + 20u + 36u * 2 * kNodes);
    for (int k = 0; k < 2 * kNodes; ++k) {
      int32_t iPrev = 0;
      // The link is the last four bytes of a key. It is copied out with memcpy because a byte
      // buffer promises no alignment or type for a direct read.
      std::memcpy(&iPrev, &bytes[12 + 20 + 36 * k + 32], 4);
      // In the file a link is a byte offset from the first key, so key 30 holds 36 * 5 = 180 and
      // key 3 holds its own offset, 108.
      EXPECT_EQ(iPrev, 36 * (k < kNodes ? k : k - kNodes)) << "key " << k;
    }
  }
  EXPECT_EQ(psKeys[2 * kNodes - 1].time, pAnim->fDuration);
  // The raw keys are finished with here; psKeys points into this animation and must not be used
  // afterwards. Clearing the slot lets PoseBind load it anew and keeps the freed pointer from
  // being destroyed twice.
  RtAnimAnimationDestroy(pAnim);
  m_psEngine->AnimationList[0] = nullptr;

  const RwMatrix* pmWorld = PoseBind(pSkeleton);
  ASSERT_NE(pmWorld, nullptr);
  // The bind pose is its own mirror image (to the cache's grid: the root's fixed turns cannot
  // be stored exactly), and the head stands clear of the neck.
  for (int i = 0; i < kNodes; ++i) {
    const RwMatrix& a = pmWorld[i];
    const RwMatrix& b = pmWorld[Partner(i)];
    const std::string s = "node " + std::to_string(i);
    ExpectNear(a.pos, MirrorZ(b.pos), 3e-5f, s);
    ExpectNear(a.right, MirrorZ(b.right), 5e-4f, s);
    ExpectNear(a.up, MirrorZ(b.up), 5e-4f, s);
    const RwV3d vAt = MirrorZ(b.at);
    // Mirroring all three axes would turn a right-handed frame into a left-handed one. Negating
    // the third restores the handedness, so partners match in right and up and are opposite in at.
    ExpectNear(a.at, RwV3d{-vAt.x, -vAt.y, -vAt.z}, 5e-4f, s);
  }
  const RwV3d d = {pmWorld[5].pos.x - pmWorld[6].pos.x, pmWorld[5].pos.y - pmWorld[6].pos.y,
                   pmWorld[5].pos.z - pmWorld[6].pos.z};
  // 0.01 units is about 9 cm at this scale.
  EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 0.01f);
  // The root faces -x: its y axis is the facing.
  ExpectNear(pmWorld[0].up, RwV3d{-1, 0, 0}, 1e-4f, "root facing");

  // Every skinned geometry: 25 bones, the inverse of the posed matrices, two weights at most,
  // summing to 1, none on the root.
  for (const std::string& sFile : DistinctModels()) {
    // Each clump stays loaded until TearDown, so the whole set is in memory by the end of the
    // loop.
    RpClump* pClump = Model(sFile);
    ASSERT_NE(pClump, nullptr) << sFile;
    RpAtomic* pMesh = MeshOf(pClump);
    ASSERT_NE(pMesh, nullptr) << sFile;
    // No small atomic may come before the mesh, or code that takes the first atomic of a clump
    // would get the wrong one.
    EXPECT_EQ(pMesh, FirstAtomic(pClump)) << sFile;
    RpSkin* pSkin = RpSkinGeometryGetSkin(RpAtomicGetGeometry(pMesh));
    ASSERT_NE(pSkin, nullptr) << sFile;
    ASSERT_EQ(RpSkinGetBoneCount(pSkin), static_cast<RwUInt32>(kNodes)) << sFile;
    const RwMatrix* pmInverse = RpSkinGetInverseMatrices(pSkin);
    for (int i = 0; i < kNodes; ++i) {
      RwMatrix mExpected;
      // With the skin's matrix equal to this inverse, bone matrix times inverse is the identity in
      // the base pose, so the vertices stay where they were modelled.
      RwMatrixInvert(&mExpected, &pmWorld[i]);
      const std::string s = sFile + " bone " + std::to_string(i);
      ExpectNear(pmInverse[i].right, mExpected.right, 1e-5f, s);
      ExpectNear(pmInverse[i].up, mExpected.up, 1e-5f, s);
      ExpectNear(pmInverse[i].at, mExpected.at, 1e-5f, s);
      ExpectNear(pmInverse[i].pos, mExpected.pos, 1e-5f, s);
    }
    const RwInt32 n = RpGeometryGetNumVertices(RpAtomicGetGeometry(pMesh));
    const RwMatrixWeights* psWeights = RpSkinGetVertexWeights(pSkin);
    const RwUInt32* puBones = RpSkinGetVertexBones(pSkin);
    for (RwInt32 v = 0; v < n; ++v) {
      const RwMatrixWeights& w = psWeights[v];
      ASSERT_EQ(w.w2, 0.0f) << sFile;
      ASSERT_EQ(w.w3, 0.0f) << sFile;
      // The heavier bone comes first, so a vertex bound to a single bone has weights 1 and 0.
      ASSERT_GE(w.w0, w.w1) << sFile;
      ASSERT_NEAR(w.w0 + w.w1, 1.0f, 1e-6f) << sFile;
      // Bone indices are packed one to a byte, the lowest byte for w0 and the next for w1. The
      // second is checked just when its weight is above zero, as an unused entry may well be 0.
      ASSERT_NE(puBones[v] & 0xFF, 0u) << sFile;
      if (w.w1 > 0.0f) ASSERT_NE((puBones[v] >> 8) & 0xFF, 0u) << sFile;
    }
    // Bodies carry the skeleton.
    if (sFile.find("Body") != std::string::npos || sFile.rfind("ump", 0) == 0)
      EXPECT_NE(SkeletonOf(pClump), nullptr) << sFile;
  }
  ExpectQuietLog();
}

// Each body type of bones.txt keeps the posed figure's soles on the ground.
TEST_F(CharacterPackTest, EveryBodyTypeStandsOnTheGround) {
  // The size table lives outside the fixture, so it is emptied before loading and again at the end
  // to keep one test's types from reaching another.
  BoneSizesReset();
  LoadBoneSizes();
  ASSERT_EQ(BoneSizesGetTypeCount(), 17);
  for (int t = 0; t < 17; ++t) {
    const BoneSizePair* ps = BoneSizesGetType(t);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps[0][0], 1.0f) << "type " << t;
    for (int i = 0; i < kNodes; ++i) {
      // Both factors of each bone must stay within 15 percent of the unscaled size.
      EXPECT_GE(ps[i][0], 0.85f);
      EXPECT_LE(ps[i][0], 1.15f);
      EXPECT_GE(ps[i][1], 0.85f);
      EXPECT_LE(ps[i][1], 1.15f);
    }
  }
  RwTexDictionarySetCurrent(Dictionary("Players\\Textures\\combined_pc.txd"));
  for (const char* pszBody : {"Batsman_H_Body00.dff", "Keeper_M_Body00.dff", "ump_low.DFF"}) {
    RpClump* pBody = Model(pszBody);
    ASSERT_NE(pBody, nullptr);
    // The pose is built from the first body and reused for the others, which relies on all bodies
    // having the same node layout.
    if (m_pPose == nullptr) ASSERT_NE(PoseBind(SkeletonOf(pBody)), nullptr);
    RpGeometry* pGeometry = RpAtomicGetGeometry(MeshOf(pBody));
    RpSkin* pSkin = RpSkinGeometryGetSkin(pGeometry);
    const RwV3d* pvVertices = RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pGeometry, 0));
    for (int t = 0; t < 17; ++t) {
      const RwMatrix* pmWorld = Repose(BoneSizesGetType(t));
      float fLowest = 1e9f;
      for (RwInt32 v = 0; v < RpGeometryGetNumVertices(pGeometry); ++v) {
        const RwMatrixWeights& w = RpSkinGetVertexWeights(pSkin)[v];
        const RwUInt32 b = RpSkinGetVertexBones(pSkin)[v];
        float y = 0.0f;
        // Two influences are enough because the bind test requires the third and fourth weights to
        // be zero.
        for (int k = 0; k < 2; ++k) {
          const float fWeight = k == 0 ? w.w0 : w.w1;
          if (fWeight == 0.0f) continue;
          const int iBone = static_cast<int>((b >> (8 * k)) & 0xFF);
          RwMatrix m;
          // The inverse bind matrix is applied first, taking the vertex from model space to the
          // bone's space, and then the posed matrix takes it to the world.
          RwMatrixMultiply(&m, &RpSkinGetInverseMatrices(pSkin)[iBone], &pmWorld[iBone]);
          const RwV3d& p = pvVertices[v];
          // Height is all that is needed, so just the y part of the transformed point is worked
          // out and blended by weight.
          y += fWeight * (p.x * m.right.y + p.y * m.up.y + p.z * m.at.y + m.pos.y);
        }
        fLowest = std::min(fLowest, y);
      }
      EXPECT_GE(fLowest, 0.0f) << pszBody << " type " << t;
      // The lowest vertex may float at most 1 cm, which is 0.00111 units, and by the check above
      // may not sink at all.
      EXPECT_LE(fLowest, 0.01f * kUnits) << pszBody << " type " << t;
    }
  }
  ExpectQuietLog();
  BoneSizesReset();
}

// The models fill the player team's dictionary; the bat and face morphs are there and the
// morphs fit their heads.
TEST_F(CharacterPackTest, TheModelsFillThePlayerTeamsDictionary) {
  RwTexDictionarySetCurrent(Dictionary("Players\\Textures\\combined_pc.txd"));
  std::vector<std::string> asNames;
  const std::vector<S_TeamElementRow> rows = ElementTable(&asNames);
  // The sum is 9 player bodies, 3 umpires, 25 heads face1 to face3, 28 hair models, 1 hat and 6
  // face4 heads.
  EXPECT_EQ(DistinctModels().size(), 72u);
  RpHAnimHierarchy* pSkeleton = nullptr;
  // The dictionary and the skeleton it hands back are not recorded by the fixture, so this test
  // destroys both itself.
  RpTeamDictionary* pDictionary = engineBuildTeamDictionary(E(), &pSkeleton, 56, 3, kModels, rows.data());
  ASSERT_NE(pDictionary, nullptr);
  ASSERT_NE(pSkeleton, nullptr);
  EXPECT_EQ(pSkeleton->nodeCount, kNodes);
  int iFilled = 0;
  for (int e = 0; e < 56; ++e) {
    // Level 0 decides whether an element counts as filled, since the table names a level 0 model
    // for each of the 56.
    const bool bAny = RpTeamDictionaryGetLODElement(pDictionary, 0, static_cast<RwUInt32>(e)) != nullptr;
    iFilled += bAny ? 1 : 0;
    for (const S_TeamElementRow& r : rows)
      if (r.iElement == e)
        EXPECT_EQ(RpTeamDictionaryGetLODElement(pDictionary, static_cast<RwUInt32>(r.iLevel),
                                                static_cast<RwUInt32>(e)) != nullptr,
                  r.pszFile[0] != '\0')
            << "element " << e << " level " << r.iLevel;
  }
  EXPECT_EQ(iFilled, 56);
  RpHAnimHierarchyDestroy(pSkeleton);
  RpTeamDictionaryDestroy(pDictionary);

  RpClump* pBat = Model("Batsman_Bat.dff");
  ASSERT_NE(pBat, nullptr);
  RwBBox sBox;
  const RwV3d* pv = RpMorphTargetGetVertices(RpGeometryGetMorphTarget(RpAtomicGetGeometry(MeshOf(pBat)), 0));
  // The box is taken over the raw vertices, without the frame's transform, so the limits below are
  // in the bat's own space.
  RwBBoxCalculate(&sBox, pv, RpGeometryGetNumVertices(RpAtomicGetGeometry(MeshOf(pBat))));
  EXPECT_NEAR(sBox.sup.z, 0.7f * kUnits, 1e-5f);
  EXPECT_NEAR(sBox.inf.y, -0.06f * kUnits, 1e-5f);
  EXPECT_NEAR(sBox.sup.x, 0.06f * kUnits, 1e-5f);
  EXPECT_NEAR(sBox.inf.x, -0.06f * kUnits, 1e-5f);

  for (int f = 0; f < 25; ++f)
    for (const char* pszKind : {"_cheer.DFF", "_blink.DFF"}) {
      const std::string sFace = std::string("face") + kDgCharPlayerFaces[f];
      RpClump* pMorph = Model(std::string("FaceMorph\\") + sFace + pszKind);
      RpClump* pHead = Model(sFace + ".dff");
      ASSERT_NE(pMorph, nullptr) << sFace << pszKind;
      ASSERT_NE(pHead, nullptr) << sFace;
      RpGeometry* pMorphGeometry = RpAtomicGetGeometry(FirstAtomic(pMorph));
      RpGeometry* pHeadGeometry = RpAtomicGetGeometry(FirstAtomic(pHead));
      EXPECT_EQ(RpGeometryGetNumMorphTargets(pMorphGeometry), 3);
      // The counts must agree before the comparison below, which reads the head's number of
      // vertices from both arrays.
      ASSERT_EQ(RpGeometryGetNumVertices(pMorphGeometry), RpGeometryGetNumVertices(pHeadGeometry));
      const RwV3d* a = RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pMorphGeometry, 0));
      const RwV3d* b = RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pHeadGeometry, 0));
      // The first morph target must equal the plain head byte for byte, so a morph at rest has the
      // same shape as the head.
      EXPECT_EQ(std::memcmp(a, b, sizeof(RwV3d) * RpGeometryGetNumVertices(pHeadGeometry)), 0) << sFace;
    }
  ExpectQuietLog();
}

// The names the swaps search for: where they must be, and nowhere by accident.
TEST_F(CharacterPackTest, TheSwapsFindTheirTexturesAndNothingElse) {
  RwTexDictionary* pPlayers = Dictionary("Players\\Textures\\combined_pc.txd");
  ASSERT_NE(pPlayers, nullptr);
  RwTexDictionarySetCurrent(pPlayers);
  const std::vector<std::string> asPlayers = DictionaryNames(pPlayers);
  const std::set<std::string> names(asPlayers.begin(), asPlayers.end());
  for (const char* psz : {"dual_dummy", "ump", "umpx", "num00", "arm1", "arm2", "arm3", "face1a", "face1k", "face2g",
                          "face3g", "face4f", "face5a", "face5e", "hair1", "hair9", "turban", "kit01", "kit06"})
    EXPECT_EQ(names.count(psz), 1u) << psz;
  // No name holds a pattern it does not mean.
  const struct {
    const char* pszPattern;
    const char* pszPrefix;
  } kPatterns[] = {{"kit0", "kit0"}, {"num", "num"}, {"face", "face"}, {"tormast", "tormast"},
                   {"arm", "arm"},   {"hair", "hair"}, {"scrum", "scrum"}, {"ump", "ump"}};
  // A name that contains a pattern anywhere must also begin with it: "umpx" passes, while
  // "trumpet" would fail because "ump" starts at its third letter.
  auto check = [&](const std::string& s) {
    for (const auto& p : kPatterns)
      if (s.find(p.pszPattern) != std::string::npos) EXPECT_EQ(s.rfind(p.pszPrefix, 0), 0u) << s;
  };
  for (const std::string& s : asPlayers) check(s);
  RwTexDictionary* pCopy = Dictionary("Players\\Textures\\combined2_pc.txd");
  ASSERT_NE(pCopy, nullptr);
  // Compared as vectors, so the second dictionary must hold the same names in the same order.
  EXPECT_EQ(DictionaryNames(pCopy), asPlayers);

  // Every model's every material binds a texture of the players' dictionary.
  for (const std::string& sFile : DistinctModels()) {
    RpClump* pClump = Model(sFile);
    ASSERT_NE(pClump, nullptr) << sFile;
    for (const std::string& s : TextureNames(RpAtomicGetGeometry(MeshOf(pClump)))) {
      // A material without a texture arrives here as an empty name and fails too.
      EXPECT_EQ(names.count(s), 1u) << sFile << ": " << s;
      check(s);
    }
  }
  ExpectQuietLog();

  // On a team of the bodies, the swaps find the number, the arms, the kit and (at levels 1
  // and 2) the face and hair.
  RwTexDictionary* pKit = Dictionary("Kits\\Colored\\Test\\Aus\\team_pc.txd");
  RwTexDictionary* pNumbers = Dictionary("Kits\\Numbers\\team_pc.txd");
  ASSERT_NE(pKit, nullptr);
  ASSERT_NE(pNumbers, nullptr);
  std::vector<std::string> asRowNames;
  const std::vector<S_TeamElementRow> rows = ElementTable(&asRowNames);
  RpTeamDictionary* pDictionary = engineBuildTeamDictionary(E(), nullptr, 56, 3, kModels, rows.data());
  ASSERT_NE(pDictionary, nullptr);
  RpTeam* pTeam = RpTeamCreate(kEnginePlayerSlots, 3);
  RpTeamSetDictionary(pTeam, pDictionary);
  // The swaps are given the engine and not the team, so the team has to be placed here first.
  m_psEngine->TeamObject = pTeam;
  // Bodies 0 to 3 are players; 4, the umpire, wears no kit or number.
  for (int iBody = 0; iBody <= 4; ++iBody) {
    const int iSlot = iBody;
    const bool bUmpire = iBody == 4;
    // Each body goes into a slot of its own, so the swaps made for one leave no textures on the
    // next.
    RpTeamPlayerSetElement(RpTeamGetPlayer(pTeam, iSlot), 0, iBody);
    // The slot is expected back even for the umpire, who has no number to change, so the return
    // value alone does not prove a swap; the textures are checked below.
    EXPECT_EQ(engineSwapPlayerNumber(E(), iSlot, iBody, "num07", pNumbers), iSlot);
    EXPECT_EQ(engineSwapPlayerArm(E(), iSlot, iBody, "arm3", pPlayers), iSlot);
    EXPECT_EQ(engineSwapPlayerFace(E(), iSlot, iBody, "face2b", pPlayers), iSlot);
    EXPECT_EQ(engineSwapPlayerHair(E(), iSlot, iBody, "hair5", pPlayers), iSlot);
    EXPECT_EQ(EngineSwapPlayerUniformCricket(E(), iSlot, iBody, pKit), 1);
    for (int l = 0; l < 3; ++l) {
      RpGeometry* pGeometry = engineGetPlayerPartGeometry(pTeam, l, iSlot, iBody);
      ASSERT_NE(pGeometry, nullptr);
      std::set<RwTexture*> shown;
      std::set<std::string> wanted = {"arm3"};
      if (!bUmpire) wanted.insert({"num07", "kit01", "kit02", "kit03", "kit04", "kit05", "kit06"});
      // At level 0 face and hair are separate elements, so the body itself is not asked for them
      // there.
      if (l > 0) wanted.insert({"face2b", "hair5"});
      for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
        RwTexture* p = RpTeamMaterialGetPlayerTexture(RpGeometryGetMaterial(pGeometry, i), RpTeamGetPlayer(pTeam, iSlot));
        if (p != nullptr) {
          // Textures are kept by pointer as well as by name, because the kit and player
          // dictionaries both hold a "kit01" and the name cannot tell which one was put on.
          shown.insert(p);
          wanted.erase(RwTextureGetName(p));
        }
      }
      // The message reads the first missing name, which is valid because the streamed part is
      // evaluated only on failure, when the set is not empty.
      EXPECT_TRUE(wanted.empty()) << "body " << iBody << " level " << l << " misses " << *wanted.begin();
      // The kit swap put the kit dictionary's own textures on; the umpire keeps his coat.
      EXPECT_EQ(shown.count(RwTexDictionaryFindNamedTexture(pKit, "kit01")), bUmpire ? 0u : 1u);
      if (bUmpire) EXPECT_EQ(shown.count(RwTexDictionaryFindNamedTexture(pPlayers, "ump")), 1u);
    }
  }
  // The engine lets go of the team before it is destroyed, and the team goes before the dictionary
  // it uses.
  m_psEngine->TeamObject = nullptr;
  RpTeamDestroy(pTeam);
  RpTeamDictionaryDestroy(pDictionary);
}

// Every team's three kits and the practice kit answer the kit swap; the numbers and bat
// pictures are all there.
TEST_F(CharacterPackTest, EveryKitNumberAndBatPictureIsThere) {
  int iKits = 0;
  for (int iTeam = 0; iTeam < kTeamCount; ++iTeam) {
    const CRICKETTEAM* ps = TeamGetById(iTeam);
    // A team without a kit group has no folder of its own and is left out; the total after the
    // loop keeps too many from being skipped.
    if (ps->m_pszKitGroup[0] == '\0') continue;
    for (const char* pszKind : {"Colored", "White", "Sweater"}) {
      const std::string sPath = std::string("Kits\\") + pszKind + "\\" + ps->m_pszKitGroup + "\\" + ps->m_pszKitName +
                                "\\team_pc.txd";
      RwTexDictionary* p = Dictionary(sPath);
      ASSERT_NE(p, nullptr) << sPath;
      const std::vector<std::string> as = DictionaryNames(p);
      for (const char* pszKit : {"kit01", "kit02", "kit03", "kit04", "kit05", "kit06"})
        EXPECT_NE(std::find(as.begin(), as.end(), pszKit), as.end()) << sPath << " " << pszKit;
      ++iKits;
    }
  }
  // 65 teams with three kinds of kit each, 195 dictionaries.
  EXPECT_EQ(iKits, 65 * 3);
  ASSERT_NE(Dictionary("Kits\\Practice\\team_pc.txd"), nullptr);
  for (const char* pszFolder : {"Kits\\Numbers\\team_pc.txd", "Kits\\NumbersT\\team_pc.txd"}) {
    RwTexDictionary* p = Dictionary(pszFolder);
    ASSERT_NE(p, nullptr);
    for (int n = 0; n < 100; ++n) {
      char sz[8];
      // Two digits with a leading zero, so the hundred names run from num00 to num99.
      snprintf(sz, sizeof(sz), "num%02d", n);
      EXPECT_NE(RwTexDictionaryFindNamedTexture(p, sz), nullptr) << pszFolder << " " << sz;
    }
  }
  for (int n = 1; n <= 34; ++n) {
    char sz[64];
    snprintf(sz, sizeof(sz), "%s\\Bats\\bat%02d.tga", PACK_DATA_ROOT, n);
    S_HpfFile* ps = hpf_open(sz, "rb");
    ASSERT_NE(ps, nullptr) << sz;
    uint8_t auHeader[18];
    EXPECT_EQ(hpf_read(auHeader, 1, 18, ps), 18u);
    // In a TGA header byte 2 is the image type, where 2 means uncompressed true colour, and byte
    // 16 is the bits per pixel, so 32 means the picture has room for alpha.
    EXPECT_EQ(auHeader[2], 2);
    EXPECT_EQ(auHeader[16], 32);
    hpf_close(ps);
  }
  ExpectQuietLog();
}

// Files of a folder tree by relative path.
std::map<std::string, std::vector<char>> ReadTree(const std::filesystem::path& root) {
  std::map<std::string, std::vector<char>> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    // Keys are relative to the root, so trees written under different folders can be compared
    // directly. The map sorts them, which removes the directory iterator's unspecified order.
    files[e.path().lexically_relative(root).string()] = FileBytes<std::vector<char>>(e.path());
  }
  return files;
}

// The character generators twice: the same bytes both times, and the pack's.
TEST(CharacterGenerators, GiveTheSameBytesOnEveryRun) {
  namespace fs = std::filesystem;
  // A folder of this run's own, should two runs share the working folder.
  const fs::path base =
      fs::current_path() / ("charruns" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::remove_all(base);
  int (*const kGenerators[])(const char*) = {DgGenerateCharacterRig, DgGeneratePlayerTextures, DgGenerateCharacterModels,
                                            DgGenerateFaceMorphs,   DgGenerateBatModel,       DgGenerateKits,
                                            DgGenerateKitNumbers,   DgGenerateBatImages,      DgGenerateBoneSizes};
  const char* pszFont = std::getenv("TV_FONT_SANS");
  ASSERT_NE(pszFont, nullptr);
  // Set once before either run, so both draw on the same font.
  DgCharSetNumberFont(pszFont);
  for (const char* pszRun : {"a", "b"}) {
    // The engine is started and stopped around each run, so the second does not inherit engine
    // state from the first.
    ASSERT_TRUE(DgEngineStartCharacters());
    for (auto pfn : kGenerators) EXPECT_EQ(pfn((base / pszRun).string().c_str()), 1);
    DgEngineStop();
  }
  const auto a = ReadTree(base / "a");
  const auto b = ReadTree(base / "b");
  // Keeps two empty or half-written trees from passing as equal: more than 322 files must be
  // there.
  EXPECT_GT(a.size(), 72u + 50u + 200u);
  EXPECT_TRUE(a == b);
  const char* pszBuild = std::getenv("TV_BUILD_DIR");
  ASSERT_NE(pszBuild, nullptr);
  // This test stands outside the fixture, so it mounts the pack and shuts it down itself.
  ASSERT_EQ(hpf_install((std::string(pszBuild) + "/Data/cricket_pc.gob").c_str()), 1);
  for (const char* psz : {"MCapCric/players/figure_pose.anm", "Players/Models/Batsman_H_Body00.dff",
                          "Players/Models/bones.txt", "Kits/Colored/Test/Aus/team_pc.txd"}) {
    std::string sKey = std::string(PACK_DATA_ROOT "\\") + psz;
    // Pack keys use backslashes, while the tree's map is looked up below with the forward-slash
    // name.
    std::replace(sKey.begin(), sKey.end(), '/', '\\');
    S_HpfFile* ps = hpf_open(sKey.c_str(), "rb");
    ASSERT_NE(ps, nullptr) << psz;
    std::vector<char> bytes(ps->uSize);
    bytes.resize(hpf_read(bytes.data(), 1, bytes.size(), ps));
    hpf_close(ps);
    EXPECT_TRUE(bytes == a.at(psz)) << psz;
  }
  hpf_shutdown();
  fs::remove_all(base);
}

}  // namespace
