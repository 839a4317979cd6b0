// The generated grounds, read from the built pack with the engine's readers at the paths the
// match world builds: every venue's world, dictionary, floodlights, video screen,
// scoreboard, flags, crowd and skies exist and bind their textures; the worlds' collision
// trees answer lines the way the ball and the fielders expect; and the generator gives the
// same bytes on every run, the bytes the pack was built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/plugin/collis/collis.h"
#include "engine/tool/pitexd/pitexd.h"
#include "engine/tool/png/png.h"
#include "engine/world/world.h"
#include "lib/scene/paths/paths.h"
#include "lib/system/pack/pack.h"
#include "tests/datagen_stadiums/stadium_pack.h"
#include "tools/datagen/datagen.h"
#include "tests/support/file_bytes.h"

namespace {

constexpr float kStadUnits = 0.111f;
constexpr float kStadRopeX = 63.99f;
constexpr float kStadRopeZ = 65.93f;
constexpr float kStadPi = 3.14159265f;

// The venues whose crowd is laid out at three seat rows per unit of v, and the compass
// class of each venue's pavilion (the walk-out scenes start there), as the game has them.
const std::set<int> kStadThreeRowVenues = {1,  2,  5,  6,  7,  8,  9,  10, 13, 23, 24, 26, 27, 29, 33, 34, 35,
                                           36, 37, 38, 41, 42, 46, 47, 48, 49, 50, 53, 54, 55, 56, 57, 58, 61,
                                           64, 74, 76, 77};
int StadDirectionClass(int iVenue) {
  const std::vector<std::vector<int>> classes = {{},
                                                 {7, 17, 19, 28, 50, 63, 75},
                                                 {4, 16, 20, 24, 46},
                                                 {5, 9, 33, 62, 68, 77},
                                                 {8, 23, 25, 29, 36, 47, 49, 53, 54, 57, 58, 61, 64, 65, 69, 80},
                                                 {3, 15, 70, 76},
                                                 {1, 18, 48},
                                                 {2, 6, 10, 30, 34, 37, 74}};
  for (size_t c = 1; c < classes.size(); ++c)
    if (std::find(classes[c].begin(), classes[c].end(), iVenue) != classes[c].end()) return static_cast<int>(c);
  return 0;
}

// Reads the file's chunk of the type with the reader; NULL when absent or unreadable.
template <typename T, typename F>
T* StadRead(const std::string& sPath, RwUInt32 uChunk, F fnRead) {
  std::vector<uint8_t> bytes = StadPackBytes(sPath);
  if (bytes.empty()) return nullptr;
  RwMemory sMemory = {bytes.data(), static_cast<RwUInt32>(bytes.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) return nullptr;
  T* p = RwStreamFindChunk(pStream, uChunk, nullptr, nullptr) ? fnRead(pStream) : nullptr;
  RwStreamClose(pStream, &sMemory);
  return p;
}

RwTexDictionary* StadDictionary(const std::string& sPath) {
  return StadRead<RwTexDictionary>(sPath, 0x23, RtPITexDictionaryStreamRead);
}
RpClump* StadClump(const std::string& sPath) { return StadRead<RpClump>(sPath, rwID_CLUMP, RpClumpStreamRead); }
RpWorld* StadWorld(const std::string& sPath) { return StadRead<RpWorld>(sPath, rwID_WORLD, RpWorldStreamRead); }

std::set<std::string> StadTextureNames(RwTexDictionary* pDictionary) {
  std::set<std::string> names;
  RwTexDictionaryForAllTextures(
      pDictionary,
      [](RwTexture* pTexture, void* pData) -> RwTexture* {
        static_cast<std::set<std::string>*>(pData)->insert(RwTextureGetName(pTexture));
        return pTexture;
      },
      &names);
  return names;
}

// Largest side of any texture of the dictionary.
int StadLargestSide(RwTexDictionary* pDictionary) {
  int iSide = 0;
  RwTexDictionaryForAllTextures(
      pDictionary,
      [](RwTexture* pTexture, void* pData) -> RwTexture* {
        int* p = static_cast<int*>(pData);
        RwRaster* pRaster = RwTextureGetRaster(pTexture);
        *p = std::max({*p, RwRasterGetWidth(pRaster), RwRasterGetHeight(pRaster)});
        return pTexture;
      },
      &iSide);
  return iSide;
}

RpGeometry* StadGeometry(RpClump* pClump) {
  RpAtomic* pFirst = nullptr;
  RpClumpForAllAtomics(
      pClump,
      [](RpAtomic* pAtomic, void* pData) -> RpAtomic* {
        *static_cast<RpAtomic**>(pData) = pAtomic;
        return nullptr;
      },
      &pFirst);
  return pFirst != nullptr ? RpAtomicGetGeometry(pFirst) : nullptr;
}

// Every material's texture name ("" for an untextured one); a material whose file named a
// texture the current dictionary lacked comes out untextured, so "" also marks a miss.
std::vector<std::string> StadMaterialNames(RpGeometry* pGeometry) {
  std::vector<std::string> names;
  for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
    RwTexture* pTexture = RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, i));
    names.push_back(pTexture != nullptr ? RwTextureGetName(pTexture) : "");
  }
  return names;
}

// One line's hits, each with its fraction along the line and its texture name.
struct StadHit {
  float fDistance;
  std::string sTexture;
  RwV3d sNormal;
};

std::vector<StadHit> StadLineHits(RpWorld* pWorld, RwV3d sFrom, RwV3d sTo) {
  struct Walk {
    RpWorld* pWorld;
    std::vector<StadHit> hits;
  } sWalk = {pWorld, {}};
  RpIntersection sIntersection;
  sIntersection.type = rpINTERSECTLINE;
  sIntersection.t.line = {sFrom, sTo};
  RpCollisionWorldForAllIntersections(
      pWorld, &sIntersection,
      [](RpIntersection*, RpWorldSector* pSector, RpCollisionTriangle* pTriangle, RwReal fDistance,
         void* pData) -> RpCollisionTriangle* {
        auto* p = static_cast<Walk*>(pData);
        const RpPolygon& sPolygon = pSector->pPolygons[pTriangle->index];
        RpMaterial* pMaterial =
            RpMaterialListGetMaterial(&p->pWorld->sMatList, pSector->uMatListWindowBase + sPolygon.uMatIndex);
        RwTexture* pTexture = RpMaterialGetTexture(pMaterial);
        p->hits.push_back({fDistance, pTexture != nullptr ? RwTextureGetName(pTexture) : "", pTriangle->normal});
        return pTriangle;
      },
      &sWalk);
  std::sort(sWalk.hits.begin(), sWalk.hits.end(),
            [](const StadHit& a, const StadHit& b) { return a.fDistance < b.fDistance; });
  return sWalk.hits;
}

bool StadIsStand(const std::string& s) {
  return s.find("seat") != std::string::npos || s.find("stair") != std::string::npos;
}

// The crowd stand's triangles paired the way the crowd builds its seats: each triangle with
// the first free one after it that shares exactly two corners lying on a diagonal in
// texture space. The number of unpaired triangles.
int StadUnpaired(RpGeometry* pGeometry) {
  const RpTriangle* pTriangles = RpGeometryGetTriangles(pGeometry);
  const RwTexCoords* pUv = RpGeometryGetVertexTexCoords(pGeometry, 0);
  const int iCount = RpGeometryGetNumTriangles(pGeometry);
  std::vector<bool> used(static_cast<size_t>(iCount), false);
  int iUnpaired = 0;
  for (int a = 0; a < iCount; ++a) {
    if (used[a]) continue;
    used[a] = true;
    bool bFound = false;
    for (int b = a + 1; b < iCount && !bFound; ++b) {
      if (used[b]) continue;
      std::vector<RwUInt16> shared;
      for (RwUInt16 i : pTriangles[a].auVertIndex)
        for (RwUInt16 j : pTriangles[b].auVertIndex)
          if (i == j) shared.push_back(i);
      if (shared.size() == 2 && pUv[shared[0]].u != pUv[shared[1]].u && pUv[shared[0]].v != pUv[shared[1]].v) {
        used[b] = true;
        bFound = true;
      }
    }
    iUnpaired += bFound ? 0 : 1;
  }
  return iUnpaired;
}

// Seats the crowd makes of a stand whose quads come in triangle pairs: per quad, the rows
// from ceil(d x top v) to floor(d x bottom v) - 1.
int StadSeats(RpGeometry* pGeometry, int iRowsPerV) {
  const RpTriangle* pTriangles = RpGeometryGetTriangles(pGeometry);
  const RwTexCoords* pUv = RpGeometryGetVertexTexCoords(pGeometry, 0);
  int iSeats = 0;
  for (int q = 0; q + 1 < RpGeometryGetNumTriangles(pGeometry); q += 2) {
    float fTop = 1e9f, fBottom = -1e9f;
    for (int t = q; t <= q + 1; ++t)
      for (RwUInt16 i : pTriangles[t].auVertIndex) {
        fTop = std::min(fTop, pUv[i].v);
        fBottom = std::max(fBottom, pUv[i].v);
      }
    iSeats += std::max(0, static_cast<int>(std::floor(iRowsPerV * fBottom)) - static_cast<int>(std::ceil(iRowsPerV * fTop)));
  }
  return iSeats;
}

class DatagenStadiumsTest : public StadiumPackTest {
 protected:
  void SetUp() override {
    StadiumPackTest::SetUp();
    ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr));
  }

  static std::vector<int> Venues() {
    std::vector<int> venues;
    for (int v = 0; v <= 90; ++v)
      if (std::strcmp(StadiumGroundFolder(v), "Error") != 0) venues.push_back(v);
    return venues;
  }
};

TEST_F(DatagenStadiumsTest, EveryVenueHasItsFilesAndTheyBindTheirTextures) {
  ASSERT_EQ(Venues().size(), 63u);
  int iVideo = 0, iScore = 0;
  for (int v : Venues()) {
    SCOPED_TRACE(StadiumGroundFolder(v));
    RwTexDictionary* pStadium = StadDictionary(StadTaken(GetStadiumTexturesPath(v)));
    ASSERT_NE(pStadium, nullptr);
    EXPECT_LE(StadLargestSide(pStadium), 256);
    const std::set<std::string> names = StadTextureNames(pStadium);
    EXPECT_TRUE(names.count("m_lightN"));
    EXPECT_TRUE(names.count("flag"));
    RwTexDictionarySetCurrent(pStadium);

    RpWorld* pWorld = StadWorld(StadTaken(GetStadiumModelPath(v, 2)));
    ASSERT_NE(pWorld, nullptr);
    for (RwInt32 i = 0; i < pWorld->sMatList.iNumMaterials; ++i) {
      EXPECT_NE(RpMaterialGetTexture(RpMaterialListGetMaterial(&pWorld->sMatList, i)), nullptr) << i;
    }
    RpWorldDestroy(pWorld);

    // The floodlight towers carry one lamp material, the one the night swap looks for.
    RpClump* pTowers = StadClump(StadTaken(GetStadiumModelPath(v, 0)));
    ASSERT_NE(pTowers, nullptr);
    const std::vector<std::string> towers = StadMaterialNames(StadGeometry(pTowers));
    EXPECT_EQ(std::count(towers.begin(), towers.end(), "m_lightD"), 1);
    EXPECT_EQ(std::count(towers.begin(), towers.end(), ""), 0);
    RpClumpDestroy(pTowers);

    const std::string sVideo = StadTaken(GetVideoPath(v, 0));
    if (hpf_exists(sVideo.c_str())) {
      ++iVideo;
      RpClump* pVideo = StadClump(sVideo);
      ASSERT_NE(pVideo, nullptr);
      const std::vector<std::string> video = StadMaterialNames(StadGeometry(pVideo));
      EXPECT_EQ(std::count(video.begin(), video.end(), "zzz"), 1);
      EXPECT_EQ(std::count(video.begin(), video.end(), ""), 0);
      RpClumpDestroy(pVideo);
    }

    // The flood lights: lamp quads for the flares, and the flare with its own dictionary.
    const std::string sLights = StadTaken(GetFloodLightsPath(v));
    RwTexDictionary* pFlare = StadDictionary(sLights + "\\flare_pc.txd");
    ASSERT_NE(pFlare, nullptr);
    RwTexDictionarySetCurrent(pFlare);
    RpClump* pLamps = StadClump(sLights + "\\light.dff");
    RpClump* pFlareModel = StadClump(sLights + "\\flare.dff");
    ASSERT_NE(pLamps, nullptr);
    ASSERT_NE(pFlareModel, nullptr);
    RpGeometry* pLampGeometry = StadGeometry(pLamps);
    const RwInt32 iLampTriangles = RpGeometryGetNumTriangles(pLampGeometry);
    EXPECT_GT(iLampTriangles, 0);
    EXPECT_EQ(iLampTriangles % 2, 0);
    EXPECT_LE(iLampTriangles, 512);
    // Every lamp faces the field, so that the flare set in the plane its normal gives is
    // seen from the field.
    const RwV3d* pLampPoints = RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pLampGeometry, 0));
    for (RwInt32 t = 0; t < iLampTriangles; ++t) {
      const RwUInt16* pCorner = RpGeometryGetTriangles(pLampGeometry)[t].auVertIndex;
      const RwV3d& a = pLampPoints[pCorner[0]];
      const RwV3d& b = pLampPoints[pCorner[1]];
      const RwV3d& c = pLampPoints[pCorner[2]];
      const RwV3d e1 = {b.x - a.x, b.y - a.y, b.z - a.z}, e2 = {c.x - a.x, c.y - a.y, c.z - a.z};
      const RwV3d n = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
      EXPECT_LT(n.x * a.x + n.y * a.y + n.z * a.z, 0.0f) << t;
    }
    EXPECT_EQ(StadMaterialNames(StadGeometry(pFlareModel)), std::vector<std::string>{"flare"});
    RpClumpDestroy(pLamps);
    RpClumpDestroy(pFlareModel);
    RwTexDictionarySetCurrent(pStadium);

    RpClump* pFlags = StadClump(StadTaken(GetStadiumFlagsPath(v, 0)));
    ASSERT_NE(pFlags, nullptr);
    EXPECT_GE(RpGeometryGetNumTriangles(StadGeometry(pFlags)), 1);
    EXPECT_LE(RpGeometryGetNumTriangles(StadGeometry(pFlags)), 100);
    RpClumpDestroy(pFlags);

    // The scoreboard, read with its digits' dictionary current: 30 panels, 0 to 29.
    const std::string sScore = StadTaken(GetScoreboardPath(v, 0));
    if (hpf_exists(sScore.c_str())) {
      ++iScore;
      RwTexDictionary* pDigits = StadDictionary(StadTaken(GetScoreboardPath(v, 1)));
      ASSERT_NE(pDigits, nullptr);
      RwTexDictionarySetCurrent(pDigits);
      RpClump* pBoard = StadClump(sScore);
      ASSERT_NE(pBoard, nullptr);
      std::set<int> panels;
      for (const std::string& s : StadMaterialNames(StadGeometry(pBoard)))
        if (!s.empty()) panels.insert(std::atoi(s.c_str() + 3));
      EXPECT_EQ(panels.size(), 30u);
      EXPECT_EQ(*panels.begin(), 0);
      EXPECT_EQ(*panels.rbegin(), 29);
      RpClumpDestroy(pBoard);
      RwTexDictionarySetCurrent(nullptr);
      RwTexDictionaryDestroy(pDigits);
    }

    // The skies: each kind's dictionary holds the pair the loader renames, and the dome
    // binds both names once renamed.
    const char* const apszPairs[8][2] = {{"blueA", "blueB"}, {"blueA", "blueB"}, {"sunA", "sunB"},
                                         {"overA", "overB"}, {"grayA", "grayB"}, {"niteA", "niteB"},
                                         {"sunsA", "sunsB"}, {"niteA", "niteB"}};
    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(k);
      RwTexDictionary* pSky = StadDictionary(StadTaken(GetSkyPath(v, k, 1)));
      ASSERT_NE(pSky, nullptr);
      EXPECT_LE(StadLargestSide(pSky), 256);
      for (int j = 0; j < 2; ++j) {
        RwTexture* pTexture = RwTexDictionaryFindNamedTexture(pSky, apszPairs[k][j]);
        ASSERT_NE(pTexture, nullptr) << apszPairs[k][j];
        RwTextureSetName(pTexture, j == 0 ? "skyA" : "skyB");
      }
      RwTexDictionarySetCurrent(pSky);
      RpClump* pDome = StadClump(StadTaken(GetSkyPath(v, k, 0)));
      ASSERT_NE(pDome, nullptr);
      std::vector<std::string> dome = StadMaterialNames(StadGeometry(pDome));
      std::sort(dome.begin(), dome.end());
      EXPECT_EQ(dome, (std::vector<std::string>{"skyA", "skyB"}));
      RpClumpDestroy(pDome);
      RwTexDictionarySetCurrent(nullptr);
      RwTexDictionaryDestroy(pSky);
    }
    RwTexDictionarySetCurrent(nullptr);
    RwTexDictionaryDestroy(pFlare);
    RwTexDictionaryDestroy(pStadium);
  }
  EXPECT_GT(iVideo, 0);
  EXPECT_LT(iVideo, 63);
  EXPECT_GT(iScore, 0);
  EXPECT_LT(iScore, 63);
}

TEST_F(DatagenStadiumsTest, CrowdStandsPairEveryTriangleAndSeatTheirSpectators) {
  for (int v : Venues()) {
    SCOPED_TRACE(StadiumGroundFolder(v));
    RpClump* pCrowd = StadClump(StadTaken(GetCrowdPath(v, 0)));
    ASSERT_NE(pCrowd, nullptr);
    RpGeometry* pStand = StadGeometry(pCrowd);
    ASSERT_NE(RpGeometryGetVertexTexCoords(pStand, 0), nullptr);
    ASSERT_NE(RpGeometryGetPreLightColors(pStand), nullptr);
    EXPECT_EQ(StadUnpaired(pStand), 0);
    const int iSeats = StadSeats(pStand, kStadThreeRowVenues.count(v) ? 3 : 5);
    EXPECT_GE(iSeats, 1);
    EXPECT_LE(iSeats, 16383);
    // Stored at a hundred times its size: the loader's hundredth puts it round the field.
    const RwSphere* pSphere = RpMorphTargetGetBoundingSphere(RpGeometryGetMorphTarget(pStand, 0));
    EXPECT_GT(pSphere->radius * 0.01f, kStadRopeX * kStadUnits);
    RpClumpDestroy(pCrowd);
    EXPECT_FALSE(StadPackBytes(StadTaken(GetCrowdPath(v, 1)) + ".png").empty());
  }
  // The shared copy reads as a picture of a size the crowd knows, masked by its alpha.
  const std::vector<uint8_t> png = StadPackBytes(std::string(SceneDataRoot()) + SCENE_CROWD_IMAGE_FOLDER +
                                                 "crowdandmaskmutesmall.png");
  ASSERT_FALSE(png.empty());
  {
    std::ofstream out("crowdandmaskmutesmall.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  RwImage* pImage = RwImageRead("crowdandmaskmutesmall.png");
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(pImage->iWidth, 512);
  EXPECT_EQ(pImage->iHeight, 128);
  ASSERT_EQ(pImage->iDepth, 32);
  int iClear = 0, iSolid = 0;
  for (int y = 0; y < pImage->iHeight; ++y)
    for (int x = 0; x < pImage->iWidth; ++x) {
      const RwUInt8 uAlpha = pImage->pPixels[y * pImage->iStride + 4 * x + 3];
      iClear += uAlpha == 0;
      iSolid += uAlpha == 255;
    }
  EXPECT_GT(iClear, 1000);
  EXPECT_GT(iSolid, 1000);
  RwImageDestroy(pImage);
}

TEST_F(DatagenStadiumsTest, WorldCollisionMeetsRopeThenBoardsThenStands) {
  for (int v : Venues()) {
    SCOPED_TRACE(StadiumGroundFolder(v));
    RwTexDictionary* pStadium = StadDictionary(StadTaken(GetStadiumTexturesPath(v)));
    ASSERT_NE(pStadium, nullptr);
    RwTexDictionarySetCurrent(pStadium);
    RpWorld* pWorld = StadWorld(StadTaken(GetStadiumModelPath(v, 2)));
    ASSERT_NE(pWorld, nullptr);
    int aiCounts[2] = {0, 0};
    RpWorldForAllWorldSectors(
        pWorld,
        [](RpWorldSector* pSector, void* pData) -> RpWorldSector* {
          auto* p = static_cast<int*>(pData);
          ++p[0];
          p[1] += RpCollisionWorldSectorGetData(pSector) != nullptr;
          return pSector;
        },
        aiCounts);
    EXPECT_GT(aiCounts[0], 1);
    EXPECT_EQ(aiCounts[1], aiCounts[0]);

    // Straight down at the middle: the ground, level, at height 0.
    const std::vector<StadHit> down = StadLineHits(pWorld, {0.0f, 2.0f, 0.0f}, {0.0f, -2.0f, 0.0f});
    ASSERT_FALSE(down.empty());
    EXPECT_NEAR(2.0f - 4.0f * down[0].fDistance, 0.0f, 1e-4f);
    EXPECT_GT(std::fabs(down[0].sNormal.y), 0.999f);

    const float fBearing = static_cast<float>(StadDirectionClass(v)) * kStadPi / 4.0f;
    const float fPavilion = std::atan2(std::cos(fBearing), std::sin(fBearing));
    for (int d = 0; d < 360; d += 10) {
      SCOPED_TRACE(d);
      const float a = (static_cast<float>(d) + 2.5f) * kStadPi / 180.0f;
      float fApart = std::fmod(std::fabs(a - fPavilion), 2.0f * kStadPi);
      fApart = std::min(fApart, 2.0f * kStadPi - fApart);
      if (fApart < 35.0f * kStadPi / 180.0f) continue;  // the pavilion's side
      const float fReach = 200.0f * kStadUnits;
      const RwV3d sFar = {std::cos(a) * fReach, 0.0f, std::sin(a) * fReach};
      // Where the line crosses the rope, as a fraction of it.
      const float fRope = 1.0f / std::sqrt(std::pow(std::cos(a) * 200.0f / kStadRopeX, 2.0f) +
                                           std::pow(std::sin(a) * 200.0f / kStadRopeZ, 2.0f));
      // Half a metre up: the boards first (past the rope), a stand behind them.
      const float fLow = 0.5f * kStadUnits;
      const std::vector<StadHit> low = StadLineHits(pWorld, {0.0f, fLow, 0.0f}, {sFar.x, fLow, sFar.z});
      ASSERT_FALSE(low.empty());
      EXPECT_NE(low[0].sTexture.find("ad"), std::string::npos) << low[0].sTexture;
      EXPECT_GT(low[0].fDistance, fRope);
      const auto stand = std::find_if(low.begin(), low.end(), [](const StadHit& h) { return StadIsStand(h.sTexture); });
      ASSERT_NE(stand, low.end());
      EXPECT_GT(stand->fDistance, low[0].fDistance);
      // Higher, clear of the boards and (away from the ends) of the sight screens: straight
      // into the seats or their stairs.
      if (std::fabs(std::cos(a)) < 0.25f) continue;
      const float fHigh = 3.0f * kStadUnits;
      const std::vector<StadHit> high = StadLineHits(pWorld, {0.0f, fHigh, 0.0f}, {sFar.x, fHigh, sFar.z});
      ASSERT_FALSE(high.empty());
      EXPECT_TRUE(StadIsStand(high[0].sTexture)) << high[0].sTexture;
    }
    // Towards the pavilion's side: its members' seats, the players' steps or its front.
    const float fHigh = 3.0f * kStadUnits, fReach = 200.0f * kStadUnits;
    const std::vector<StadHit> pavilion = StadLineHits(
        pWorld, {0.0f, fHigh, 0.0f}, {std::cos(fPavilion) * fReach, fHigh, std::sin(fPavilion) * fReach});
    ASSERT_FALSE(pavilion.empty());
    EXPECT_TRUE(pavilion[0].sTexture == "seatpav" || pavilion[0].sTexture == "stair" ||
                pavilion[0].sTexture == "pavilion" || pavilion[0].sTexture == "sightscr")
        << pavilion[0].sTexture;
    RpWorldDestroy(pWorld);
    RwTexDictionarySetCurrent(nullptr);
    RwTexDictionaryDestroy(pStadium);
  }
}

TEST_F(DatagenStadiumsTest, SharedFilesReadAndScoreboardsHoldTheirDigits) {
  RpClump* pNets = StadClump(std::string(SceneDataRoot()) + SCENE_NET_SHADOW_FILE);
  ASSERT_NE(pNets, nullptr);
  EXPECT_NE(RpGeometryGetPreLightColors(StadGeometry(pNets)), nullptr);
  RpClumpDestroy(pNets);
  for (int v : {1, 2}) {  // venue 1 uses the first set, venue 2 the second
    RwTexDictionary* pDigits = StadDictionary(StadTaken(GetScoreboardPath(v, 1)));
    ASSERT_NE(pDigits, nullptr);
    const std::set<std::string> names = StadTextureNames(pDigits);
    for (const char* psz : {"score0", "score1", "score2", "score3", "score4", "score5", "score6", "score7", "score8",
                            "score9", "blank"}) {
      EXPECT_TRUE(names.count(psz)) << psz;
    }
    EXPECT_LE(StadLargestSide(pDigits), 256);
    RwTexDictionaryDestroy(pDigits);
  }
}

std::string StadFileBytes(const std::filesystem::path& sPath) { return FileBytes(sPath); }

// This process's run against the build's own run of the generator (the files the pack was
// made from): two runs, the same bytes.
TEST_F(DatagenStadiumsTest, TwoRunsGiveTheSameBytesAsThePack) {
  std::filesystem::remove_all("stad_run");
  ASSERT_TRUE(DgGenerateStadiums("stad_run"));
  const std::filesystem::path sPackRoot = std::filesystem::path(std::getenv("TV_BUILD_DIR")) / "packroot";
  int iFiles = 0;
  for (const auto& rEntry : std::filesystem::recursive_directory_iterator("stad_run")) {
    if (!rEntry.is_regular_file()) continue;
    const std::filesystem::path sRelative = std::filesystem::relative(rEntry.path(), "stad_run");
    ASSERT_EQ(StadFileBytes(rEntry.path()), StadFileBytes(sPackRoot / sRelative)) << sRelative;
    ++iFiles;
  }
  EXPECT_GT(iFiles, 63 * 15);
  std::filesystem::remove_all("stad_run");
}

}  // namespace
