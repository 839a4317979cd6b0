// The world library drawing on a device: the engine started on the null device (or the
// OpenGL one) with the world library attached, and small scenes to draw: a quad clump, a
// one-sector world of prelit triangles, a camera looking along +z.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/world/d3d8pipe/d3d8pipe.h"
#include "engine/world/mesh_internal.h"
#include "platform/device/device.h"
#include "platform/os/os.h"

class WorldPipeEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv(kPlatDeviceEnvFail);
    PlatNullDeviceResetConfig();
    PlatNullDeviceDefaultConfig(&sConfig);
  }
  void TearDown() override {
    for (RpClump* p : apClumps) {
      if (RpClumpGetWorld(p) != nullptr) RpWorldRemoveClump(RpClumpGetWorld(p), p);
      RpClumpDestroy(p);
    }
    for (RpLight* p : apLights) {
      if (RpLightGetWorld(p) != nullptr) RpWorldRemoveLight(RpLightGetWorld(p), p);
      RwFrame* pFrame = RpLightGetFrame(p);
      RpLightSetFrame(p, nullptr);
      RpLightDestroy(p);
      if (pFrame != nullptr) RwFrameDestroy(pFrame);
    }
    if (pCamera != nullptr) {
      if (RwCameraGetWorld(pCamera) != nullptr) RpWorldRemoveCamera(RwCameraGetWorld(pCamera), pCamera);
      RwFrame* pFrame = RwCameraGetFrame(pCamera);
      RwRaster* pRaster = RwCameraGetRaster(pCamera);
      RwRaster* pZ = RwCameraGetZRaster(pCamera);
      RwCameraSetFrame(pCamera, nullptr);
      RwCameraDestroy(pCamera);
      if (pFrame) RwFrameDestroy(pFrame);
      if (pRaster) RwRasterDestroy(pRaster);
      if (pZ) RwRasterDestroy(pZ);
    }
    for (RpWorld* p : apWorlds) RpWorldDestroy(p);
    if (pMaterial != nullptr) RpMaterialDestroy(pMaterial);
    if (bStarted) RwEngineStop();
    if (bOpened) RwEngineClose();
    if (bInited) RwEngineTerm();
    if (!bGl) {
      EXPECT_EQ(PlatNullDeviceCountResources(-1), 0u);
    }
    PlatNullDeviceResetConfig();
    if (pWindow) PlatDestroyWindow(pWindow);
  }

  // Plugins a test attaches besides the world library, before the engine opens.
  virtual bool AttachPlugins() { return true; }

  // The engine on the named device ("null" or "gl"), full screen 640 x 480 x 32 on the null
  // device, a 640 x 480 window on OpenGL. FALSE when the machine has no such device.
  bool Start(const char* pszDevice) {
    bGl = std::strcmp(pszDevice, "gl") == 0;
    setenv(kPlatDeviceEnvSelect, pszDevice, 1);
    PlatNullDeviceSetConfig(&sConfig);
    if (bGl) {
      if (!PlatRegisterWindowClass("World Pipe Test", PlatDefWindowProc)) return false;
      pWindow = PlatCreateWindow("World Pipe Test", "World Pipe Test", 0, 0, 640, 480);
      if (!pWindow) return false;
    }
    bInited = RwEngineInit(nullptr, 0, 1572864);
    if (!bInited || !RpWorldPluginAttach() || !AttachPlugins()) return false;
    RwEngineOpenParams sParams = {pWindow};
    bOpened = RwEngineOpen(&sParams);
    if (!bOpened) return false;
    for (RwInt32 i = 0; !bGl && i < RwEngineGetNumVideoModes(); i++) {
      RwVideoMode sMode;
      if (RwEngineGetVideoModeInfo(&sMode, i) && sMode.iWidth == 640 && sMode.iDepth == 32 &&
          (sMode.iFlags & rwVIDEOMODEEXCLUSIVE)) {
        RwEngineSetVideoMode(i);
        break;
      }
    }
    bStarted = RwEngineStart();
    if (!bStarted) return false;
    pMaterial = RpMaterialCreate();
    PlatNullDeviceLogClear();
    return true;
  }

  // Four vertices at (+-h, +-h, 0) facing -z, two triangles (0 1 2, 0 2 3) of the white
  // material; normals when the flags ask, prelit colours all of one colour.
  RpGeometry* Quad(RwUInt32 uFlags, RwReal h = 1.0f, RwRGBA sColour = {255, 255, 255, 255}) {
    RpGeometry* pGeometry = RpGeometryCreate(4, 2, uFlags);
    if (pGeometry == nullptr) return nullptr;
    const RwV3d aCorners[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    for (int i = 0; i < 4; ++i) {
      pGeometry->pMorphTargets[0].pVerts[i] = aCorners[i];
      if (pGeometry->pMorphTargets[0].pNormals) pGeometry->pMorphTargets[0].pNormals[i] = {0, 0, -1};
      if (pGeometry->pPreLitLum) pGeometry->pPreLitLum[i] = sColour;
    }
    RpTriangle* pTriangles = RpGeometryGetTriangles(pGeometry);
    RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[0], 0, 1, 2);
    RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[1], 0, 2, 3);
    RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[0], pMaterial);
    RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[1], pMaterial);
    RwSphere sSphere;
    RpMorphTargetCalcBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    RpMorphTargetSetBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    return RpGeometryUnlock(pGeometry);
  }

  // A clump of one atomic drawing the geometry (the clump takes the reference) at the point.
  RpClump* ClumpOf(RpGeometry* pGeometry, RwV3d sPos = {0, 0, 0}) {
    RpClump* pClump = RpClumpCreate();
    RwFrame* pFrame = RwFrameCreate();
    RwFrameTranslate(pFrame, &sPos, rwCOMBINEREPLACE);
    RpClumpSetFrame(pClump, pFrame);
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetFrame(pAtomic, pFrame);
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RpGeometryDestroy(pGeometry);
    RpClumpAddAtomic(pClump, pAtomic);
    apClumps.push_back(pClump);
    return pClump;
  }
  static RpAtomic* AtomicOf(RpClump* pClump) {
    RpAtomic* pFound = nullptr;
    RpClumpForAllAtomics(
        pClump, [](RpAtomic* p, void* pData) { *static_cast<RpAtomic**>(pData) = p; return p; }, &pFound);
    return pFound;
  }

  RpWorld* World(RwUInt32 uFlags) {
    const RwBBox sBox = {{50.0f, 50.0f, 50.0f}, {-50.0f, -50.0f, -50.0f}};
    RpWorld* pWorld = RpWorldCreate(const_cast<RwBBox*>(&sBox));
    if (pWorld != nullptr) {
      pWorld->uFlags = uFlags;
      apWorlds.push_back(pWorld);
    }
    return pWorld;
  }

  // The world's one sector gets these triangles (three vertices each, coloured per
  // triangle) of the white material.
  static RpWorldSector* FillSector(RpWorld* pWorld, const std::vector<RwV3d>& asVertices,
                                   const std::vector<RwRGBA>& asColours, RpMaterial* pMaterial) {
    auto* pSector = reinterpret_cast<RpWorldSector*>(pWorld->pRootSector);
    const RwUInt16 uCount = static_cast<RwUInt16>(asVertices.size());
    pSector->pVertices = static_cast<RwV3d*>(RwMalloc(sizeof(RwV3d) * uCount));
    pSector->pPreLitLum = static_cast<RwRGBA*>(RwMalloc(sizeof(RwRGBA) * uCount));
    pSector->pNormals = static_cast<RpVertexNormal*>(RwMalloc(sizeof(RpVertexNormal) * uCount));
    pSector->pPolygons = static_cast<RpPolygon*>(RwMalloc(sizeof(RpPolygon) * (uCount / 3)));
    for (RwUInt16 i = 0; i < uCount; ++i) {
      pSector->pVertices[i] = asVertices[i];
      pSector->pPreLitLum[i] = asColours[i / 3];
      pSector->pNormals[i] = {0, 0, -127, 0};
    }
    for (RwUInt16 t = 0; t < uCount / 3; ++t) {
      pSector->pPolygons[t] = {0, {static_cast<RwUInt16>(3 * t), static_cast<RwUInt16>(3 * t + 1),
                                   static_cast<RwUInt16>(3 * t + 2)}};
    }
    pSector->uNumVertices = uCount;
    pSector->uNumPolygons = static_cast<RwUInt16>(uCount / 3);
    RpMaterialListAppendMaterial(&pWorld->sMatList, pMaterial);
    RpMeshHeaderDestroy(pSector->pMeshHeader);
    pSector->pMeshHeader = nullptr;
    EXPECT_TRUE(RpWorldBuildSectorMeshes(pWorld));
    return pSector;
  }

  // A camera at (0, 0, -5) looking along +z with a 640 x 480 frame and a z-buffer, in the world.
  RwCamera* CameraIn(RpWorld* pWorld) {
    pCamera = RwCameraCreate();
    RwFrame* pFrame = RwFrameCreate();
    const RwV3d sPos = {0, 0, -5};
    RwFrameTranslate(pFrame, &sPos, rwCOMBINEREPLACE);
    RwCameraSetFrame(pCamera, pFrame);
    RwCameraSetRaster(pCamera, RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA));
    RwCameraSetZRaster(pCamera, RwRasterCreate(640, 480, 0, rwRASTERTYPEZBUFFER));
    RwCameraSetNearClipPlane(pCamera, 0.1f);
    RwCameraSetFarClipPlane(pCamera, 100.0f);
    RpWorldAddCamera(pWorld, pCamera);
    return pCamera;
  }

  RpLight* LightIn(RpWorld* pWorld, RwInt32 iType, RwRGBAReal sColour, RwV3d sPos = {0, 0, 0}, RwReal fRadius = 0) {
    RpLight* pLight = RpLightCreate(iType);
    RwFrame* pFrame = RwFrameCreate();
    RwFrameTranslate(pFrame, &sPos, rwCOMBINEREPLACE);
    RpLightSetFrame(pLight, pFrame);
    RpLightSetColor(pLight, &sColour);
    if (fRadius > 0) RpLightSetRadius(pLight, fRadius);
    RpWorldAddLight(pWorld, pLight);
    apLights.push_back(pLight);
    return pLight;
  }

  // One frame: clear to dark blue, draw (the world, then each clump), end.
  void DrawFrame(RpWorld* pWorld, bool bWorld = true) {
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    const RwRGBA sClear = {0, 0, 128, 255};
    RwCameraClear(pCamera, const_cast<RwRGBA*>(&sClear), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    RwD3D8SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    if (bWorld) RpWorldRender(pWorld);
    for (RpClump* p : apClumps) RpClumpRender(p);
    RwCameraEndUpdate(pCamera);
  }

  // Destroys the first kept clump (an original whose copy was read back) and draws a frame
  // of the clumps left, with the device's log cleared first; the frame must make no buffer.
  void DrawWithoutTheOriginal(RpWorld* pWorld) {
    RpClump* pOriginal = apClumps.front();
    apClumps.erase(apClumps.begin());
    RpClumpDestroy(pOriginal);
    PlatNullDeviceLogClear();
    DrawFrame(pWorld, false);
    EXPECT_EQ(CountCalls("CreateVertexBuffer") + CountCalls("CreateIndexBuffer"), 0);
  }

  // The back buffer's pixel at (x, y) from the top left, 0xRRGGBB.
  static uint32_t PixelAt(uint32_t x, uint32_t y) {
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    IDirect3DSurface8* pBack = nullptr;
    pDevice->pFuncs->GetBackBuffer(pDevice, 0, D3DBACKBUFFER_TYPE_MONO, &pBack);
    if (!pBack) return 0xFFFFFFFFu;
    D3DLOCKED_RECT sLocked = {};
    uint32_t uPixel = 0xFFFFFFFFu;
    if (pBack->pFuncs->LockRect(pBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      std::memcpy(&uPixel, static_cast<const uint8_t*>(sLocked.pBits) + static_cast<size_t>(y) * sLocked.Pitch + x * 4, 4);
      uPixel &= 0xFFFFFFu;
      pBack->pFuncs->UnlockRect(pBack, 0, 0);
    }
    pBack->pFuncs->Release(pBack);
    return uPixel;
  }

  // The log since the last clear as "Name a0 a1 ..." lines, for comparing two runs.
  static std::vector<std::string> CallLog() {
    std::vector<std::string> as;
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) {
      const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
      std::string s = p->pszName;
      for (uint32_t a = 0; a < p->uArgCount; ++a) s += " " + std::to_string(p->auArgs[a]);
      as.push_back(s);
    }
    return as;
  }
  static int CountCalls(const char* pszName) {
    int n = 0;
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) n += std::strcmp(PlatNullDeviceLogEntry(i)->pszName, pszName) == 0;
    return n;
  }
  static RwUInt32 RenderState(RwUInt32 uState) {
    RwUInt32 u = 0;
    RwD3D8GetRenderState(uState, &u);
    return u;
  }

  S_PlatNullDeviceConfig sConfig;
  bool bInited = false, bOpened = false, bStarted = false, bGl = false;
  PlatWindow* pWindow = nullptr;
  RpMaterial* pMaterial = nullptr;
  RwCamera* pCamera = nullptr;
  std::vector<RpClump*> apClumps;
  std::vector<RpLight*> apLights;
  std::vector<RpWorld*> apWorlds;
};
