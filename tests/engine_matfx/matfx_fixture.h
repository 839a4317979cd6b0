// What the material-effects tests share: the engine started with the world library and the
// plugin on a device, textures of one colour, textured quads, and the null device's call
// log read as the states each draw was made with.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/matfx/matfx_local.h"
#include "tests/engine_world/world_pipe_fixture.h"

class MatFXEngine : public WorldPipeEngine {
 protected:
  bool AttachPlugins() override { return RpMatFXPluginAttach(); }

  void TearDown() override {
    for (RwTexture* p : apTextures) RwTextureDestroy(p);
    apTextures.clear();
    if (pDictionary != nullptr) {
      RwTexDictionarySetCurrent(nullptr);
      RwTexDictionaryDestroy(pDictionary);
    }
    for (RpMaterial* p : apMaterials) RpMaterialDestroy(p);
    apMaterials.clear();
    WorldPipeEngine::TearDown();
  }

  // A current dictionary the textures made from now on go into.
  RwTexDictionary* Dictionary() {
    if (pDictionary == nullptr) {
      pDictionary = RwTexDictionaryCreate();
      RwTexDictionarySetCurrent(pDictionary);
    }
    return pDictionary;
  }

  // A texture of one colour (0xAARRGGBB), 32 bits, with alpha unless the colour is opaque,
  // named, in the current dictionary when there is one; the fixture holds the creation
  // reference.
  RwTexture* Texture(const char* pszName, RwInt32 iSize, RwUInt32 uArgb) {
    RwImage* pImage = RwImageCreate(iSize, iSize, 32);
    RwImageAllocatePixels(pImage);
    for (RwInt32 y = 0; y < iSize; ++y) {
      for (RwInt32 x = 0; x < iSize; ++x) {
        RwUInt8* p = pImage->pPixels + y * pImage->iStride + 4 * x;
        p[0] = static_cast<RwUInt8>(uArgb >> 16);
        p[1] = static_cast<RwUInt8>(uArgb >> 8);
        p[2] = static_cast<RwUInt8>(uArgb);
        p[3] = static_cast<RwUInt8>(uArgb >> 24);
      }
    }
    const RwInt32 iFormat = (uArgb >> 24) == 0xFF ? rwRASTERFORMAT888 : rwRASTERFORMAT8888;
    RwRaster* pRaster = RwRasterCreate(iSize, iSize, 32, static_cast<RwInt32>(rwRASTERTYPETEXTURE) | iFormat);
    EXPECT_NE(pRaster, nullptr);
    RwRasterSetFromImage(pRaster, pImage);
    RwImageDestroy(pImage);
    RwTexture* pTexture = RwTextureCreate(pRaster);
    RwTextureSetName(pTexture, pszName);
    RwTextureSetFilterMode(pTexture, rwFILTERLINEAR);
    if (RwTexDictionaryGetCurrent() != nullptr) {
      // The dictionary holds a reference of its own, as a read dictionary does.
      RwTexDictionaryAddTexture(RwTexDictionaryGetCurrent(), RwTextureAddRef(pTexture));
    }
    apTextures.push_back(pTexture);
    return pTexture;
  }

  RpMaterial* Material(RwTexture* pBase = nullptr) {
    RpMaterial* pNew = RpMaterialCreate();
    if (pBase != nullptr) RpMaterialSetTexture(pNew, pBase);
    apMaterials.push_back(pNew);
    return pNew;
  }

  // A quad facing -z of half-size h with coordinates u = (x + h) / 2h, v = (y + h) / 2h, in
  // the material (which the geometry references); prelit in the colour when asked.
  RpGeometry* TexturedQuad(RpMaterial* pQuadMaterial, RwUInt32 uFlags, RwReal h = 1.0f,
                           RwRGBA sColour = {255, 255, 255, 255}) {
    RpGeometry* pGeometry = RpGeometryCreate(4, 2, uFlags | rpGEOMETRYPOSITIONS);
    const RwV3d aCorners[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    for (int i = 0; i < 4; ++i) {
      pGeometry->pMorphTargets[0].pVerts[i] = aCorners[i];
      if (pGeometry->pMorphTargets[0].pNormals) pGeometry->pMorphTargets[0].pNormals[i] = {0, 0, -1};
      if (pGeometry->pPreLitLum) pGeometry->pPreLitLum[i] = sColour;
      for (RwInt32 s = 0; s < pGeometry->iNumTexCoordSets; ++s) {
        pGeometry->apTexCoords[s][i] = {(aCorners[i].x + h) / (2 * h), (aCorners[i].y + h) / (2 * h)};
      }
    }
    RpTriangle* pTriangles = RpGeometryGetTriangles(pGeometry);
    RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[0], 0, 1, 2);
    RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[1], 0, 2, 3);
    RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[0], pQuadMaterial);
    RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[1], pQuadMaterial);
    RwSphere sSphere;
    RpMorphTargetCalcBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    RpMorphTargetSetBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    return RpGeometryUnlock(pGeometry);
  }

  // A clump of the quad in the world with effects enabled on its atomic.
  RpAtomic* EffectQuad(RpWorld* pWorld, RpMaterial* pQuadMaterial, RwUInt32 uFlags,
                       RwRGBA sColour = {255, 255, 255, 255}) {
    RpClump* pClump = ClumpOf(TexturedQuad(pQuadMaterial, uFlags, 1.0f, sColour));
    RpWorldAddClump(pWorld, pClump);
    RpAtomic* pAtomic = AtomicOf(pClump);
    RpMatFXAtomicEnableEffects(pAtomic);
    return pAtomic;
  }

  // ---------------------------------------------------------------------------------------
  // The call log as draws

  static bool IsDraw(const S_PlatNullCall* p) {
    return std::strcmp(p->pszName, "DrawIndexedPrimitive") == 0 || std::strcmp(p->pszName, "DrawPrimitive") == 0;
  }
  static int Draws() {
    int n = 0;
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i) n += IsDraw(PlatNullDeviceLogEntry(i));
    return n;
  }
  // Log entries before draw iDraw (0 first), from the last clear.
  static uint32_t EntriesBeforeDraw(int iDraw) {
    int n = 0;
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i) {
      if (IsDraw(PlatNullDeviceLogEntry(i)) && n++ == iDraw) return i;
    }
    return PlatNullDeviceLogCount();
  }

  // The device's render states and stage states when the log was last cleared.
  void ClearLog() {
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    for (uint32_t s = 0; s < D3DRS_COUNT; ++s) {
      pDevice->pFuncs->GetRenderState(pDevice, static_cast<D3DRENDERSTATETYPE>(s), &auInitialStates[s]);
    }
    for (uint32_t t = 0; t < D3DTSS_STAGES; ++t) {
      for (uint32_t k = 0; k < D3DTSS_COUNT; ++k) {
        pDevice->pFuncs->GetTextureStageState(pDevice, t, static_cast<D3DTEXTURESTAGESTATETYPE>(k),
                                              &aauInitialStages[t][k]);
      }
    }
    PlatNullDeviceLogClear();
  }

  // A render state as the device had it at draw iDraw (-1: as the next draw will have it).
  uint32_t StateAtDraw(int iDraw, uint32_t uState) const {
    if (iDraw < 0) {
      RwUInt32 uNext = 0;
      RwD3D8GetRenderState(uState, &uNext);
      return uNext;
    }
    uint32_t uValue = auInitialStates[uState];
    const uint32_t uEnd = EntriesBeforeDraw(iDraw);
    for (uint32_t i = 0; i < uEnd; ++i) {
      const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
      if (std::strcmp(p->pszName, "SetRenderState") == 0 && p->auArgs[0] == uState) uValue = p->auArgs[1];
    }
    return uValue;
  }
  uint32_t StageAtDraw(int iDraw, uint32_t uStage, uint32_t uType) const {
    if (iDraw < 0) {
      RwUInt32 uNext = 0;
      RwD3D8GetTextureStageState(uStage, uType, &uNext);
      return uNext;
    }
    uint32_t uValue = aauInitialStages[uStage][uType];
    const uint32_t uEnd = EntriesBeforeDraw(iDraw);
    for (uint32_t i = 0; i < uEnd; ++i) {
      const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
      if (std::strcmp(p->pszName, "SetTextureStageState") == 0 && p->auArgs[0] == uStage && p->auArgs[1] == uType) {
        uValue = p->auArgs[2];
      }
    }
    return uValue;
  }
  // The last value of a one-argument call (SetVertexShader, SetPixelShader) before draw iDraw.
  static uint32_t LastArgBeforeDraw(int iDraw, const char* pszName, uint32_t uDefault = 0xFFFFFFFFu) {
    uint32_t uValue = uDefault;
    const uint32_t uEnd = EntriesBeforeDraw(iDraw);
    for (uint32_t i = 0; i < uEnd; ++i) {
      const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
      if (std::strcmp(p->pszName, pszName) == 0 && p->uArgCount > 0) uValue = p->auArgs[0];
    }
    return uValue;
  }

  RwTexDictionary* pDictionary = nullptr;
  std::vector<RwTexture*> apTextures;
  std::vector<RpMaterial*> apMaterials;
  uint32_t auInitialStates[D3DRS_COUNT] = {};
  uint32_t aauInitialStages[D3DTSS_STAGES][D3DTSS_COUNT] = {};
};
