// The generated pitches, props, weather, flags and lighting file as the game finds them in
// the built pack's tree: every path the match world's builders make for them exists and
// reads with the engine's readers, every texture a model names is in the dictionary its
// loader makes current, the shapes sit where the match puts them (the rope on the boundary,
// the creases at the wickets, the stumps on their capsules), the lighting file reads as its
// reader reads it, and the generators give the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/tool/png/png.h"
#include "engine/world/world.h"
#include "lib/femenu/femenu.h"
#include "lib/scene/load/load.h"
#include "lib/scene/morph/morph.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/textfile/textfile.h"
#include "tests/datagen_props/props_pack.h"
#include "tests/support/counted_memory.h"
#include "tests/support/test_paths.h"
#include "tools/datagen/datagen.h"
#include "tests/support/file_bytes.h"

namespace {

std::string& PropsPackRoot() { return props_pack::Root(); }
std::string PropsTreeFile(const char* pszName) { return props_pack::TreeFile(pszName); }

std::vector<uint8_t> PropsFileBytes(const std::string& sPath) { return FileBytes<std::vector<uint8_t>>(sPath); }

const int kPropsVenues[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                            24, 25, 26, 27, 28, 29, 30, 33, 34, 35, 36, 37, 38, 41, 42, 43, 46, 47, 48, 49, 50,
                            53, 54, 55, 56, 57, 58, 61, 62, 63, 64, 65, 68, 69, 70, 73, 74, 75, 76, 77, 80, 83};

// A path block of the builders, freed on the way out.
struct PropsPath {
  char* psz;
  explicit PropsPath(char* p) : psz(p) {}
  ~PropsPath() { RwFree(psz); }
  PropsPath(const PropsPath&) = delete;
  PropsPath& operator=(const PropsPath&) = delete;
};

class DatagenProps : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counted across the engine's whole life: the driver keeps some blocks (its palettes'
    // free list) from first use to the engine's end.
    m_iLiveAtStart = TheCountedMemory().iLive;
    ASSERT_TRUE(RwEngineInit(CountedMemoryFunctions(), 0, 0x180000));
    ASSERT_TRUE(RpWorldPluginAttach());
    RwEngineOpenParams sParams = {nullptr};
    ASSERT_TRUE(RwEngineOpen(&sParams));
    ASSERT_TRUE(RwEngineStart());
    ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr));
    props_pack::Install();
    m_iSavedPitch = theGame()->Settings.Pitch;
    m_uSavedType = FeGetRoot()->msTournament.eType;
  }
  void TearDown() override {
    theGame()->Settings.Pitch = m_iSavedPitch;
    FeGetRoot()->msTournament.eType = m_uSavedType;
    RwTexDictionarySetCurrent(nullptr);
    props_pack::Restore();
    EXPECT_TRUE(RwEngineStop());
    EXPECT_TRUE(RwEngineClose());
    EXPECT_TRUE(RwEngineTerm());
    EXPECT_EQ(TheCountedMemory().iLive, m_iLiveAtStart) << "blocks left out";
  }

  // Loads the dictionary at the path (made current) or fails the test.
  RwTexDictionary* Dictionary(const char* pszPath) {
    RwTexDictionary* p = engineLoadTexDictionary(pszPath);
    EXPECT_NE(p, nullptr) << pszPath;
    if (p != nullptr) RwTexDictionarySetCurrent(p);
    return p;
  }

  int m_iSavedPitch = 1;
  uint32_t m_uSavedType = 0;
  int m_iLiveAtStart = 0;
};

struct PropsTextureCheck {
  RwTexDictionary* pDictionary;
  int iTextured = 0;
  int iUntextured = 0;
  std::string sWrong;
};

// Counts the clump's textured and untextured materials and names any texture that is not
// the one of that name in the dictionary.
PropsTextureCheck PropsTextures(RpClump* pClump, RwTexDictionary* pDictionary) {
  PropsTextureCheck s{pDictionary};
  RpClumpForAllAtomics(
      pClump,
      [](RpAtomic* pAtomic, void* pData) -> RpAtomic* {
        auto* ps = static_cast<PropsTextureCheck*>(pData);
        RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
        for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
          RwTexture* pTexture = RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, i));
          if (pTexture == nullptr) {
            ++ps->iUntextured;
            continue;
          }
          ++ps->iTextured;
          if (ps->pDictionary == nullptr ||
              RwTexDictionaryFindNamedTexture(ps->pDictionary, RwTextureGetName(pTexture)) != pTexture)
            ps->sWrong += std::string(RwTextureGetName(pTexture)) + " ";
        }
        return pAtomic;
      },
      &s);
  return s;
}

// The mean red, green and blue of the texture's top level, read back from its raster.
std::array<float, 3> PropsMeanColour(RwTexture* pTexture) {
  RwRaster* pRaster = RwTextureGetRaster(pTexture);
  RwImage* pImage = RwImageCreate(RwRasterGetWidth(pRaster), RwRasterGetHeight(pRaster), 32);
  std::array<float, 3> a = {0.0f, 0.0f, 0.0f};
  if (pImage == nullptr || RwImageAllocatePixels(pImage) == nullptr || RwImageSetFromRaster(pImage, pRaster) == nullptr) {
    ADD_FAILURE() << "no image of " << RwTextureGetName(pTexture);
  } else {
    for (int y = 0; y < pImage->iHeight; ++y)
      for (int x = 0; x < pImage->iWidth; ++x)
        for (int c = 0; c < 3; ++c) a[static_cast<size_t>(c)] += pImage->pPixels[y * pImage->iStride + 4 * x + c];
    for (float& f : a) f /= static_cast<float>(pImage->iWidth * pImage->iHeight);
  }
  if (pImage != nullptr) RwImageDestroy(pImage);
  return a;
}

// Triangles whose winding (counter-clockwise seen from the side they show) disagrees with
// their vertices' normals; degenerate ones are not counted.
int PropsWrongWay(RpClump* pClump) {
  RpGeometry* pGeometry = RpAtomicGetGeometry(engineGetFirstAtomic(pClump));
  RpMorphTarget* pTarget = RpGeometryGetMorphTarget(pGeometry, 0);
  const RwV3d* pv = RpMorphTargetGetVertices(pTarget);
  const RwV3d* pn = RpMorphTargetGetVertexNormals(pTarget);
  if (pn == nullptr) return 0;
  int iWrong = 0;
  for (RwInt32 t = 0; t < RpGeometryGetNumTriangles(pGeometry); ++t) {
    RwUInt16 i[3];
    RpGeometryTriangleGetVertexIndices(pGeometry, &RpGeometryGetTriangles(pGeometry)[t], &i[0], &i[1], &i[2]);
    const RwV3d e1 = {pv[i[1]].x - pv[i[0]].x, pv[i[1]].y - pv[i[0]].y, pv[i[1]].z - pv[i[0]].z};
    const RwV3d e2 = {pv[i[2]].x - pv[i[0]].x, pv[i[2]].y - pv[i[0]].y, pv[i[2]].z - pv[i[0]].z};
    const RwV3d c = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    if (c.x * c.x + c.y * c.y + c.z * c.z < 1e-18f) continue;
    float fDot = 0.0f;
    for (RwUInt16 k : i) fDot += c.x * pn[k].x + c.y * pn[k].y + c.z * pn[k].z;
    if (fDot <= 0.0f) ++iWrong;
  }
  return iWrong;
}

// Loads a model that must be fully textured from the current dictionary.
void ExpectTexturedModel(const char* pszPath, RwTexDictionary* pDictionary) {
  RpClump* pClump = engineLoadClump(pszPath);
  ASSERT_NE(pClump, nullptr) << pszPath;
  const PropsTextureCheck s = PropsTextures(pClump, pDictionary);
  EXPECT_GT(s.iTextured, 0) << pszPath;
  EXPECT_EQ(s.iUntextured, 0) << pszPath;
  EXPECT_EQ(s.sWrong, "") << pszPath;
  EXPECT_EQ(PropsWrongWay(pClump), 0) << pszPath;
  RpClumpDestroy(pClump);
}

// Loads a model drawn in plain colours (no texture at all).
void ExpectPlainModel(const char* pszPath) {
  RpClump* pClump = engineLoadClump(pszPath);
  ASSERT_NE(pClump, nullptr) << pszPath;
  const PropsTextureCheck s = PropsTextures(pClump, nullptr);
  EXPECT_EQ(s.iTextured, 0) << pszPath;
  EXPECT_GT(s.iUntextured, 0) << pszPath;
  EXPECT_EQ(PropsWrongWay(pClump), 0) << pszPath;
  RpClumpDestroy(pClump);
}

// The first atomic's vertices placed by the clump frame's matrix.
std::vector<RwV3d> PropsPlacedVertices(RpClump* pClump, std::vector<RwTexture*>* papTriangleTexture = nullptr,
                                       std::vector<RwInt32>* paiTriangles = nullptr) {
  RpAtomic* pAtomic = engineGetFirstAtomic(pClump);
  RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  const RwInt32 iVertices = RpGeometryGetNumVertices(pGeometry);
  std::vector<RwV3d> av(static_cast<size_t>(iVertices));
  RwV3dTransformPoints(av.data(), RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pGeometry, 0)), iVertices,
                       RwFrameGetLTM(RpClumpGetFrame(pClump)));
  if (papTriangleTexture != nullptr && paiTriangles != nullptr) {
    for (RwInt32 t = 0; t < RpGeometryGetNumTriangles(pGeometry); ++t) {
      const RpTriangle* p = &RpGeometryGetTriangles(pGeometry)[t];
      RwUInt16 a, b, c;
      RpGeometryTriangleGetVertexIndices(pGeometry, p, &a, &b, &c);
      paiTriangles->insert(paiTriangles->end(), {a, b, c});
      papTriangleTexture->push_back(RpMaterialGetTexture(RpGeometryTriangleGetMaterial(pGeometry, p)));
    }
  }
  return av;
}

TEST_F(DatagenProps, EveryPitchOfEveryVenueKindAndDetailLevelReadsWithItsTextures) {
  int iAdvertising = 0;
  std::vector<std::string> asSeen;
  for (int iDetail : {1, 0})
    for (int iVenue : kPropsVenues)
      for (int iPitch = 0; iPitch <= 9; ++iPitch) {
        theGame()->Settings.Pitch = iDetail;
        char szFolder[kSceneFolderBytes];
        ASSERT_TRUE(GetPitchFolder(iVenue, iPitch, szFolder));
        if (std::find(asSeen.begin(), asSeen.end(), szFolder) != asSeen.end()) continue;
        asSeen.push_back(szFolder);
        SCOPED_TRACE(szFolder);
        PropsPath sDictionary(GetPitchPath(iVenue, iPitch, 1));
        RwTexDictionary* pDictionary = Dictionary(sDictionary.psz);
        ASSERT_NE(pDictionary, nullptr);
        PropsPath sModel(GetPitchPath(iVenue, iPitch, 0));
        ExpectTexturedModel(sModel.psz, pDictionary);
        // An opaque picture is kept in 8 bits through a palette; none is over 256 texels.
        RwTexture* pStrip = RwTexDictionaryFindNamedTexture(pDictionary, "pitch");
        ASSERT_NE(pStrip, nullptr);
        EXPECT_NE(RwRasterGetFormat(RwTextureGetRaster(pStrip)) & rwRASTERFORMATPAL8, 0);
        // Soil and grass: far less blue than red or green.
        const std::array<float, 3> aSoil = PropsMeanColour(pStrip);
        EXPECT_GT(std::fmin(aSoil[0], aSoil[1]), aSoil[2] + 20.0f);
        RwTexDictionaryForAllTextures(
            pDictionary,
            [](RwTexture* pTexture, void*) -> RwTexture* {
              EXPECT_LE(RwRasterGetWidth(RwTextureGetRaster(pTexture)), 256);
              EXPECT_LE(RwRasterGetHeight(RwTextureGetRaster(pTexture)), 256);
              return pTexture;
            },
            nullptr);
        PropsPath sAds(GetPitchAdsPath(iVenue, iPitch));
        if (RwOsGetFileInterface()->pfnExists(sAds.psz)) {
          ++iAdvertising;
          ExpectTexturedModel(sAds.psz, pDictionary);
        }
        // The loose grass images, read through the image path as the loader does.
        RwTexDictionarySetCurrent(nullptr);
        PropsPath sImages(GetPitchTexturesPath(iVenue, iPitch));
        RwImageSetPath(sImages.psz);
        for (const char* pszGrass : {"grass11", "grass10"}) {
          RwTexture* pTexture = RwTextureRead(pszGrass, "");
          EXPECT_NE(pTexture, nullptr) << pszGrass;
          if (pTexture != nullptr) {
            EXPECT_LE(RwRasterGetWidth(RwTextureGetRaster(pTexture)), 256);
            RwTextureDestroy(pTexture);
          }
        }
        RwImageSetPath("");
        RwTexDictionaryDestroy(pDictionary);
      }
  // 14 condition folders and the practice ground's, at both levels of detail.
  EXPECT_EQ(asSeen.size(), 30u);
  EXPECT_GT(iAdvertising, 0);
  EXPECT_LT(iAdvertising, 30);
}

TEST_F(DatagenProps, CreasesLieAcrossTheStripAtTheWicketsOnceStoodUpright) {
  for (int iDetail : {1, 0}) {
    theGame()->Settings.Pitch = iDetail;
    PropsPath sDictionary(GetPitchPath(23, 2, 1));
    RwTexDictionary* pDictionary = Dictionary(sDictionary.psz);
    ASSERT_NE(pDictionary, nullptr);
    PropsPath sModel(GetPitchPath(23, 2, 0));
    S_GameEngine* psScene = new S_GameEngine();
    std::memset(static_cast<void*>(psScene), 0, sizeof(*psScene));
    ASSERT_TRUE(engineLoadPitchModel(psScene, sModel.psz));
    std::vector<RwTexture*> apTexture;
    std::vector<RwInt32> aiTriangles;
    const std::vector<RwV3d> av = PropsPlacedVertices(psScene->PitchModel, &apTexture, &aiTriangles);
    // Metres; the strip just above the ground, the creases' paint above it, both under the
    // lowest ground layer the shadows are laid on (0.001 engine units).
    float fMinX = 1e9f, fMaxX = -1e9f, fStrip = 0.0f, fPaint = 0.0f;
    std::vector<std::pair<float, float>> aCreaseAcross;   // z extent of creases wider than 2 m
    for (size_t t = 0; t < apTexture.size(); ++t) {
      const RwV3d& a = av[static_cast<size_t>(aiTriangles[3 * t])];
      const RwV3d& b = av[static_cast<size_t>(aiTriangles[3 * t + 1])];
      const RwV3d& c = av[static_cast<size_t>(aiTriangles[3 * t + 2])];
      const float x0 = std::fmin(a.x, std::fmin(b.x, c.x)) / 0.111f, x1 = std::fmax(a.x, std::fmax(b.x, c.x)) / 0.111f;
      const float z0 = std::fmin(a.z, std::fmin(b.z, c.z)) / 0.111f, z1 = std::fmax(a.z, std::fmax(b.z, c.z)) / 0.111f;
      const std::string sName = RwTextureGetName(apTexture[t]);
      if (sName == "pitch") {
        fMinX = std::fmin(fMinX, x0);
        fMaxX = std::fmax(fMaxX, x1);
        fStrip = a.y;
        EXPECT_GT(a.y, 0.0f);
        EXPECT_LT(a.y, 0.001f);
      } else if (sName == "crease") {
        fPaint = a.y;
        EXPECT_LT(a.y, 0.001f);
        if (x1 - x0 > 2.0f) aCreaseAcross.push_back({z0, z1});
      }
    }
    EXPECT_GT(fPaint, fStrip);
    EXPECT_NEAR(fMinX, -1.525f, 0.01f);
    EXPECT_NEAR(fMaxX, 1.525f, 0.01f);
    // The bowling creases run through the stumps, the popping creases 1.22 m in front.
    for (float fZ : {-10.06f, -8.84f, 8.84f, 10.06f}) {
      bool bFound = false;
      for (const auto& r : aCreaseAcross) bFound = bFound || (r.first <= fZ && fZ <= r.second && r.second - r.first < 0.1f);
      EXPECT_TRUE(bFound) << "no crease across the strip at z = " << fZ;
    }
    RpClumpDestroy(psScene->PitchModel);
    delete psScene;
    RwTexDictionaryDestroy(pDictionary);
  }
}

TEST_F(DatagenProps, BallsOfEveryKindAndVariantReadAsTheRedBallTheModelNames) {
  for (int iDetail : {1, 0}) {
    theGame()->Settings.Pitch = iDetail;
    for (short sBallB : {0, 1})
      for (short sVariant = 0; sVariant <= 3; ++sVariant) {
        PropsPath sDictionary(GetBallPath(0, sBallB, sVariant, 1));
        RwTexDictionary* pDictionary = Dictionary(sDictionary.psz);
        ASSERT_NE(pDictionary, nullptr);
        RwTexture* pNamed = RwTexDictionaryFindNamedTexture(pDictionary, sBallB ? "ballB" : "ballA");
        ASSERT_NE(pNamed, nullptr) << sDictionary.psz;
        // A red leather ball for unlimited overs, a white one for the limited game.
        const std::array<float, 3> aLeather = PropsMeanColour(pNamed);
        if (sBallB) {
          EXPECT_GT(aLeather[2], 180.0f) << sDictionary.psz;
        } else {
          EXPECT_GT(aLeather[0], 2.5f * aLeather[1]) << sDictionary.psz;
          EXPECT_GT(aLeather[0], 2.5f * aLeather[2]) << sDictionary.psz;
        }
        if (sBallB) RwTextureSetName(pNamed, "ballA");
        PropsPath sModel(GetBallPath(0, 0, sVariant, 0));
        ExpectTexturedModel(sModel.psz, pDictionary);
        RwTexDictionaryDestroy(pDictionary);
      }
    // A sphere of the ball's radius about its centre.
    PropsPath sModel(GetBallPath(0, 0, 0, 0));
    RpClump* pBall = engineLoadClump(sModel.psz);
    ASSERT_NE(pBall, nullptr);
    for (const RwV3d& v : PropsPlacedVertices(pBall))
      ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 0.0542793f * 0.111f, 1e-6f);
    RpClumpDestroy(pBall);
  }
}

TEST_F(DatagenProps, RopeLiesOnTheBoundaryEllipseAfterTheLoadersTurn) {
  for (int iDetail : {1, 0}) {
    theGame()->Settings.Pitch = iDetail;
    PropsPath sDictionary(GetRopePath(0, 1));
    RwTexDictionary* pDictionary = Dictionary(sDictionary.psz);
    ASSERT_NE(pDictionary, nullptr);
    PropsPath sModel(GetRopePath(0, 0));
    ExpectTexturedModel(sModel.psz, pDictionary);
    S_Simple sRope = {nullptr, nullptr};
    ASSERT_TRUE(UtilLoadSimpleStruct(nullptr, &sRope, sModel.psz, 0, 0.0f, 0));
    const RwV3d vY = {0.0f, 1.0f, 0.0f};
    RwFrameRotate(RpClumpGetFrame(sRope.pModel), &vY, 90.0f, rwCOMBINEPOSTCONCAT);
    float fWorst = 0.0f;
    std::vector<float> afAngles;
    for (const RwV3d& v : PropsPlacedVertices(sRope.pModel)) {
      const float x = v.x / 0.111f, z = v.z / 0.111f;
      // The distance to the ellipse along the ray from the middle.
      const float fScale = std::sqrt((x / 63.99f) * (x / 63.99f) + (z / 65.93f) * (z / 65.93f));
      const float fRadius = std::sqrt(x * x + z * z);
      fWorst = std::fmax(fWorst, std::fabs(fRadius - fRadius / fScale));
      EXPECT_GE(v.y, -1e-6f);
      EXPECT_LT(v.y / 0.111f, 0.3f);
      afAngles.push_back(std::atan2(z, x));
    }
    EXPECT_LE(fWorst, 0.5f);
    // All the way round, without a gap.
    std::sort(afAngles.begin(), afAngles.end());
    float fGap = afAngles.front() + 6.2831853f - afAngles.back();
    for (size_t i = 1; i < afAngles.size(); ++i) fGap = std::fmax(fGap, afAngles[i] - afAngles[i - 1]);
    EXPECT_LT(fGap, 0.1f);
    UtilUnloadSimpleStruct(nullptr, &sRope, 0);
    RwTexDictionaryDestroy(pDictionary);
  }
}

// The rest pose as the stump motions give it: frame 0 of knocked_out_left, each part's
// authoring position and angles taken to the match frame by the base turn (-90 degrees
// about x, then -180 about y) and scaled to engine units.
struct PropsRestPart {
  RwMatrix mPlace;
};

std::vector<PropsRestPart> PropsRestPose() {
  const std::vector<uint8_t> file = PropsFileBytes(PropsPackRoot() + "/Stumps/Motion/knocked_out_left.bin");
  std::vector<PropsRestPart> a;
  if (file.size() < 18 + 120) return a;
  RwMatrix mBase;
  std::memset(&mBase, 0, sizeof(mBase));
  const RwV3d vX = {1.0f, 0.0f, 0.0f}, vY = {0.0f, 1.0f, 0.0f};
  RwMatrixRotate(&mBase, &vX, -90.0f, rwCOMBINEREPLACE);
  RwMatrixRotate(&mBase, &vY, -180.0f, rwCOMBINEPOSTCONCAT);
  for (int i = 0; i < 5; ++i) {
    float af[6];
    std::memcpy(af, file.data() + 18 + 24 * i, sizeof(af));
    for (int k = 3; k < 6; ++k) EXPECT_EQ(af[k], 0.0f) << "part " << i << " turned at rest";
    RwV3d vPos = {af[0], af[1], af[2]};
    RwV3dTransformPoints(&vPos, &vPos, 1, &mBase);
    PropsRestPart s;
    s.mPlace = mBase;
    s.mPlace.pos = {vPos.x * 0.00109f, vPos.y * 0.00109f, vPos.z * 0.00109f};
    a.push_back(s);
  }
  return a;
}

struct PropsBox {
  float x0 = 1e9f, y0 = 1e9f, z0 = 1e9f, x1 = -1e9f, y1 = -1e9f, z1 = -1e9f;
};

// The box (metres) of the model's vertices placed by the matrix.
PropsBox PropsPlacedBox(const char* pszPath, const RwMatrix& mPlace) {
  PropsBox b;
  RpClump* pClump = engineLoadClump(pszPath);
  EXPECT_NE(pClump, nullptr) << pszPath;
  if (pClump == nullptr) return b;
  RpGeometry* pGeometry = RpAtomicGetGeometry(engineGetFirstAtomic(pClump));
  const RwV3d* pv = RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pGeometry, 0));
  for (RwInt32 i = 0; i < RpGeometryGetNumVertices(pGeometry); ++i) {
    RwV3d v;
    RwV3dTransformPoints(&v, &pv[i], 1, &mPlace);
    b.x0 = std::fmin(b.x0, v.x / 0.111f), b.x1 = std::fmax(b.x1, v.x / 0.111f);
    b.y0 = std::fmin(b.y0, v.y / 0.111f), b.y1 = std::fmax(b.y1, v.y / 0.111f);
    b.z0 = std::fmin(b.z0, v.z / 0.111f), b.z1 = std::fmax(b.z1, v.z / 0.111f);
  }
  RpClumpDestroy(pClump);
  return b;
}

TEST_F(DatagenProps, StumpsAndBailsStandOnTheStumpCapsulesInTheRestPose) {
  const std::vector<PropsRestPart> aRest = PropsRestPose();
  ASSERT_EQ(aRest.size(), 5u);
  for (int iDetail : {1, 0}) {
    theGame()->Settings.Pitch = iDetail;
    PropsPath sFolder(GetStumpsPath(0, 0, 0));
    const std::string sStump = std::string(sFolder.psz) + "stumps01.dff";
    const std::string sBail = std::string(sFolder.psz) + "bail01.dff";
    const std::string sShadows = PropsPath(GetStumpShadowsPath()).psz;
    // The capsules: x offsets +0.11, 0, -0.11 from the wicket, 0.7 m up from the ground.
    const float afStumpX[3] = {0.11f, 0.0f, -0.11f};
    for (int s = 0; s < 3; ++s) {
      for (const std::string& sPath : {sStump, sShadows + "Stump0" + std::to_string(s + 1) + ".dff"}) {
        const PropsBox b = PropsPlacedBox(sPath.c_str(), aRest[static_cast<size_t>(2 + s)].mPlace);
        EXPECT_NEAR(0.5f * (b.x0 + b.x1), afStumpX[s], 0.002f) << sPath;
        EXPECT_NEAR(0.5f * (b.z0 + b.z1), 0.0f, 0.002f) << sPath;
        EXPECT_NEAR(b.y0, 0.0f, 0.002f) << sPath;
        EXPECT_GE(b.y1, 0.7f) << sPath;
        EXPECT_LE(b.y1, 0.72f) << sPath;
        EXPECT_LE(b.x1 - b.x0, 0.04f) << sPath;
      }
    }
    // The bails lie across the tops, one over each gap, touching the stumps.
    for (int i = 0; i < 2; ++i) {
      for (const std::string& sPath : {sBail, sShadows + "Bail0" + std::to_string(i + 1) + ".dff"}) {
        const PropsBox b = PropsPlacedBox(sPath.c_str(), aRest[static_cast<size_t>(i)].mPlace);
        EXPECT_NEAR(0.5f * (b.x0 + b.x1), i == 0 ? 0.055f : -0.055f, 0.002f) << sPath;
        EXPECT_NEAR(b.x1 - b.x0, 0.11f, 0.002f) << sPath;
        EXPECT_NEAR(b.y0, 0.711f, 0.003f) << sPath;
        EXPECT_LT(b.y1, 0.74f) << sPath;
      }
    }
  }
}

TEST_F(DatagenProps, StumpDesignsOfEveryCompetitionReadWithTheModelsTextures) {
  for (int iDetail : {1, 0})
    for (int bLimited : {0, 1})
      for (uint32_t uType : {12u, 13u, 14u, 27u, 3u}) {
        theGame()->Settings.Pitch = iDetail;
        FeGetRoot()->msTournament.eType = uType;
        PropsPath sDictionary(GetStumpsPath(0, 1, bLimited));
        RwTexDictionary* pDictionary = Dictionary(sDictionary.psz);
        ASSERT_NE(pDictionary, nullptr);
        PropsPath sFolder(GetStumpsPath(0, 0, bLimited));
        for (const char* pszFile : {"bail01.dff", "stumps01.dff"})
          ExpectTexturedModel((std::string(sFolder.psz) + pszFile).c_str(), pDictionary);
        PropsPath sShadows(GetStumpShadowsPath());
        for (const char* pszFile : {"Bail01.dff", "Bail02.dff", "Stump01.dff", "Stump02.dff", "Stump03.dff"})
          ExpectPlainModel((std::string(sShadows.psz) + pszFile).c_str());
        RwTexDictionaryDestroy(pDictionary);
      }
}

TEST_F(DatagenProps, MarkersAndTheirOffScreenArrowsRead) {
  PropsPath sMarker(GetDataPath(SCENE_MARKER_FILE));
  ExpectPlainModel(sMarker.psz);
  for (int n = 1; n <= 5; ++n) {
    PropsPath sModel(GetMiscModelPath(("marker" + std::to_string(n) + ".dff").c_str()));
    ExpectPlainModel(sModel.psz);
    PropsPath sImage(GetMiscModelPath(("offscrn" + std::to_string(n) + "c.png").c_str()));
    RwImage* pImage = RtPNGImageRead(sImage.psz);
    ASSERT_NE(pImage, nullptr) << sImage.psz;
    EXPECT_LE(pImage->iWidth, 256);
    RwImageDestroy(pImage);
  }
  RwImageSetPath("");
}

TEST_F(DatagenProps, WeatherDictionariesHoldWhatTheEffectsTakeAndTheModelsRead) {
  PropsPath sMain(GetDataPath("Weatherwise\\weatherw1_pc.txd"));
  RwTexDictionary* pMain = Dictionary(sMain.psz);
  ASSERT_NE(pMain, nullptr);
  for (const char* pszName : {"raindrp", "rainspls", "dust"})
    EXPECT_NE(RwTexDictionaryFindNamedTexture(pMain, pszName), nullptr) << pszName;
  PropsPath sDrop(GetDataPath("Weatherwise\\raindrop.dff"));
  ExpectTexturedModel(sDrop.psz, pMain);
  RpClump* pDrop = engineLoadClump(sDrop.psz);
  ASSERT_NE(pDrop, nullptr);
  // The drop is its first three vertices: a tall thin triangle.
  const std::vector<RwV3d> av = PropsPlacedVertices(pDrop);
  ASSERT_GE(av.size(), 3u);
  const float fTall = std::fmax(av[0].y, std::fmax(av[1].y, av[2].y)) - std::fmin(av[0].y, std::fmin(av[1].y, av[2].y));
  const float fWide = std::fmax(av[0].x, std::fmax(av[1].x, av[2].x)) - std::fmin(av[0].x, std::fmin(av[1].x, av[2].x));
  EXPECT_GT(fTall, 5.0f * fWide);
  RpClumpDestroy(pDrop);
  for (int n = 1; n <= 4; ++n) {
    PropsPath sFlake(GetDataPath(("Weatherwise\\snow" + std::to_string(n) + ".dff").c_str()));
    ExpectPlainModel(sFlake.psz);
  }
  RwTexDictionaryDestroy(pMain);
  PropsPath sStreaks(GetDataPath("Weatherwise\\weatherw2_pc.txd"));
  RwTexDictionary* pStreaks = Dictionary(sStreaks.psz);
  ASSERT_NE(pStreaks, nullptr);
  for (const char* pszName : {"rain_1", "rain_2", "rain_3", "rain_4"})
    EXPECT_NE(RwTexDictionaryFindNamedTexture(pStreaks, pszName), nullptr) << pszName;
  RwTexDictionaryDestroy(pStreaks);
  RwTexDictionarySetCurrent(nullptr);
  PropsPath sFolder(GetDataPath("Weatherwise\\"));
  RwImageSetPath(sFolder.psz);
  RwTexture* pFog = RwTextureRead("fog", "");
  EXPECT_NE(pFog, nullptr);
  if (pFog != nullptr) RwTextureDestroy(pFog);
  RwImageSetPath("");
}

TEST_F(DatagenProps, FlagMorphsShareTheStillFlagsVerticesAndWrapWithoutAJump) {
  PropsPath sStill(GetDataPath("MorphedFlags\\flag_static.dff"));
  RpClump* pStill = engineLoadClump(sStill.psz);
  ASSERT_NE(pStill, nullptr);
  RpAtomic* pAtomic = engineGetFirstAtomic(pStill);
  RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  EXPECT_GT(RpGeometryGetNumTriangles(pGeometry), 10);
  const RwInt32 iVertices = RpGeometryGetNumVertices(pGeometry);
  // The pole's foot is the model's origin and its lowest point.
  float fLowest = 1e9f;
  for (const RwV3d& v : PropsPlacedVertices(pStill)) fLowest = std::fmin(fLowest, v.y);
  EXPECT_NEAR(fLowest, 0.0f, 1e-6f);
  std::vector<float> afSwing;
  for (const char* pszWave : {"N", "L", "M", "H"}) {
    PropsPath sMorph(GetDataPath((std::string("MorphedFlags\\flag_morph_") + pszWave + ".dff").c_str()));
    S_MorphAnim* psMorph = engineLoadMorphAnim(sMorph.psz);
    ASSERT_NE(psMorph, nullptr) << pszWave;
    EXPECT_EQ(psMorph->numVertices, iVertices) << pszWave;
    EXPECT_GE(psMorph->numTargets, 3) << pszWave;
    const RwV3d* pFirst = psMorph->positions;
    const RwV3d* pLast = psMorph->positions + static_cast<size_t>(psMorph->numTargets - 1) * psMorph->numVertices;
    EXPECT_EQ(std::memcmp(pFirst, pLast, sizeof(RwV3d) * static_cast<size_t>(psMorph->numVertices)), 0) << pszWave;
    // How far the cloth swings out of its plane over the wave.
    float fSwing = 0.0f;
    for (int i = 0; i < psMorph->numTargets * psMorph->numVertices; ++i)
      fSwing = std::fmax(fSwing, std::fabs(psMorph->positions[i].z));
    afSwing.push_back(fSwing);
    // Played onto the still flag, the wave moves its vertices.
    EXPECT_EQ(engineApplyMorphAnim(pAtomic, psMorph, 0.5f * psMorph->duration), 0);
    engineFreeMorphAnim(psMorph);
  }
  // Calm to strong.
  for (size_t i = 1; i < afSwing.size(); ++i) EXPECT_GT(afSwing[i], afSwing[i - 1]);
  RpClumpDestroy(pStill);
}

// The lighting file read item by item the way its reader counts tokens.
struct PropsLightBlock {
  std::string sName;
  float afColours[5][3];
  std::vector<std::array<float, 3>> aShadows;
};

class PropsLightingReader {
 public:
  explicit PropsLightingReader(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {
    m_sFile = {m_bytes.data(), static_cast<uint32_t>(m_bytes.size()), 0};
  }
  int Next(std::string* ps) {
    char sz[kTextTokenBytes];
    const int iKind = TextFileGetToken(sz, &m_sFile);
    *ps = sz;
    return iKind;
  }
  bool Skip(int iLabels) {
    std::string s;
    for (int i = 0; i < iLabels; ++i) {
      const int iKind = Next(&s);
      if (iKind == TEXT_TOKEN_END || iKind == TEXT_TOKEN_REAL) return false;  // a value where a label belongs
    }
    return true;
  }
  bool Reals(float* pf) {
    std::string s;
    for (int i = 0; i < 3; ++i) {
      const int iKind = Next(&s);
      if (iKind != TEXT_TOKEN_REAL && iKind != TEXT_TOKEN_INTEGER) return false;
      pf[i] = static_cast<float>(std::atof(s.c_str()));
    }
    return true;
  }
  // Reads the next block; false at the end of the text or on a token out of place.
  bool Block(PropsLightBlock* pb, bool* pbBroken) {
    std::string s;
    int iKind;
    while ((iKind = Next(&s)) != TEXT_TOKEN_END && s != "BEGIN") {
    }
    if (iKind == TEXT_TOKEN_END) return false;
    *pbBroken = true;
    if (!Skip(1) || Next(&pb->sName) != TEXT_TOKEN_WORD) return false;
    if (!Skip(1) || !Reals(pb->afColours[0]) || !Skip(1) || !Reals(pb->afColours[1])) return false;
    if (Next(&s) != TEXT_TOKEN_WORD || s != "PitchAmbient" || !Reals(pb->afColours[2])) return false;
    if (!Skip(1) || !Reals(pb->afColours[3]) || !Skip(2) || !Reals(pb->afColours[4])) return false;
    std::array<float, 3> a;
    if (!Skip(4) || !Reals(a.data())) return false;
    pb->aShadows.push_back(a);
    if (Next(&s) == TEXT_TOKEN_WORD && s == "END") {
      *pbBroken = false;
      return true;
    }
    // Four lights: that token was the first label of the second light.
    if (!Skip(1) || !Reals(a.data())) return false;
    pb->aShadows.push_back(a);
    for (int i = 0; i < 2; ++i) {
      if (!Skip(2) || !Reals(a.data())) return false;
      pb->aShadows.push_back(a);
    }
    *pbBroken = !(Next(&s) == TEXT_TOKEN_WORD && s == "END");
    return !*pbBroken;
  }

 private:
  std::vector<uint8_t> m_bytes;
  S_TextFile m_sFile;
};

TEST_F(DatagenProps, LightingFileReadsSevenBlocksOfARealDay) {
  const std::string sPath = PropsTreeFile(PropsPath(GetDataPath(SCENE_LIGHTING_OPTIONS_FILE)).psz);
  PropsLightingReader reader(PropsFileBytes(sPath));
  std::vector<PropsLightBlock> aBlocks;
  PropsLightBlock b;
  bool bBroken = false;
  while (reader.Block(&b, &bBroken)) {
    aBlocks.push_back(b);
    b = PropsLightBlock();
  }
  ASSERT_FALSE(bBroken) << "block " << aBlocks.size() << " does not keep the reader's token counts";
  const char* apszNames[] = {"MORNING", "LUNCH", "AFTERNOON", "END_OF_AFTERNOON", "EVENING", "NIGHT", "GREY"};
  ASSERT_EQ(aBlocks.size(), 7u);
  float afHeight[7] = {};
  for (size_t i = 0; i < aBlocks.size(); ++i) {
    const PropsLightBlock& s = aBlocks[i];
    EXPECT_EQ(s.sName, apszNames[i]);
    EXPECT_EQ(s.aShadows.size(), s.sName == "NIGHT" ? 4u : 1u) << s.sName;
    for (const auto& c : s.afColours)
      for (float f : c) {
        EXPECT_GE(f, 0.0f) << s.sName;
        EXPECT_LE(f, 1.0f) << s.sName;
      }
    for (const auto& l : s.aShadows) {
      EXPECT_GT(l[0], 0.0f) << s.sName;
      EXPECT_LT(l[0], 1.0f) << s.sName;
      // Aimed as the lights are: about x, then about y; the light travels along its at.
      RwMatrix m;
      std::memset(&m, 0, sizeof(m));
      const RwV3d vX = {1.0f, 0.0f, 0.0f}, vY = {0.0f, 1.0f, 0.0f};
      RwMatrixRotate(&m, &vX, l[1], rwCOMBINEREPLACE);
      RwMatrixRotate(&m, &vY, l[2], rwCOMBINEPOSTCONCAT);
      const float fHeight = std::asin(-m.at.y) * 57.29578f;
      EXPECT_GE(fHeight, 15.0f) << s.sName;
      if (&l == &s.aShadows[0]) afHeight[i] = fHeight;
    }
  }
  // The sun climbs to midday and sinks to a low evening sun; the evening is orange (red
  // well above blue), the night's floodlights blue-white, the grey day's light flat.
  EXPECT_GT(afHeight[1], afHeight[0]);
  EXPECT_GT(afHeight[1], afHeight[3]);
  EXPECT_LT(afHeight[4], afHeight[3]);
  EXPECT_GT(aBlocks[4].afColours[1][0], aBlocks[4].afColours[1][2] + 0.4f);
  EXPECT_GE(aBlocks[5].afColours[1][2], aBlocks[5].afColours[1][0]);
  EXPECT_LT(std::fabs(aBlocks[6].afColours[1][0] - aBlocks[6].afColours[1][2]), 0.05f);
  EXPECT_GT(aBlocks[6].aShadows[0][0], aBlocks[1].aShadows[0][0]);
}

// Every file under the folder, by relative path.
std::vector<std::string> PropsFilesUnder(const std::filesystem::path& sFolder) {
  std::vector<std::string> as;
  for (const auto& e : std::filesystem::recursive_directory_iterator(sFolder))
    if (e.is_regular_file()) as.push_back(std::filesystem::relative(e.path(), sFolder).string());
  std::sort(as.begin(), as.end());
  return as;
}

TEST_F(DatagenProps, GeneratorsWriteTheSameBytesOnEveryRunAsInThePack) {
  for (const char* pszRun : {"props_run_a", "props_run_b"}) {
    std::filesystem::remove_all(pszRun);
    ASSERT_TRUE(DgGeneratePitches(pszRun));
    ASSERT_TRUE(DgGenerateProps(pszRun));
    ASSERT_TRUE(DgGenerateWeather(pszRun));
    ASSERT_TRUE(DgGenerateLighting(pszRun));
  }
  const std::vector<std::string> asFiles = PropsFilesUnder("props_run_a");
  EXPECT_EQ(asFiles, PropsFilesUnder("props_run_b"));
  EXPECT_GT(asFiles.size(), 150u);
  for (const std::string& s : asFiles) {
    const std::vector<uint8_t> a = PropsFileBytes("props_run_a/" + s);
    ASSERT_FALSE(a.empty()) << s;
    EXPECT_EQ(a, PropsFileBytes("props_run_b/" + s)) << s;
    EXPECT_EQ(a, PropsFileBytes(PropsPackRoot() + "/" + s)) << s;
  }
}

}  // namespace
