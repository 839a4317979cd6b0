// The effects drawn on the null device: how many passes each effect takes and the states of
// each pass, read from the device's call log, for devices with and without pixel shaders.

#include <cmath>

#include "tests/engine_matfx/matfx_fixture.h"

namespace {

// Draws small scenes on the null device and checks the calls and states each effect produces. A
// test first edits sConfig if it needs a special device, then calls StartScene, builds a material,
// puts it on a quad and calls Frame, which clears the log so that draw 0 is the first of that
// frame. States are looked up as they stood at a given draw, or at index -1 after the last one, to
// see that an effect cleans up behind itself. The validation results in g_sMatFXState outlast an
// engine start, so SetUp resets them for each test.
class MatFXDrawTest : public MatFXEngine {
 protected:
  void SetUp() override {
    MatFXEngine::SetUp();
    // The validation flags live for the process; each test starts as a fresh one.
    g_sMatFXState.addValidated = FALSE;
    g_sMatFXState.addValidationPending = TRUE;
    g_sMatFXState.modulate2xValidationPending = TRUE;
    // A refusal outlives closing and opening the pipelines, so without this the test that provokes
    // one would leave modulate2x off for those after it.
    g_sMatFXState.modulate2xRefused = FALSE;
  }

  // The engine on the null device as configured, a world, a camera, a base texture.
  void StartScene() {
    // The device's capabilities are taken from sConfig at this point, so a test has to make its
    // changes to the configuration before calling StartScene.
    ASSERT_TRUE(Start("null"));
    pWorld = World(rpGEOMETRYPRELIT);
    CameraIn(pWorld);
    Dictionary();
    pBase = Texture("base", 4, 0xFF806040);
  }

  // One frame drawing only the latest effect quad.
  void Frame() {
    // Drops what setting up the scene has logged, and the previous frame too, so that draws are
    // counted from 0 in every frame.
    ClearLog();
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    // With culling off the quad is drawn whichever way it faces the camera, so the draw counts do
    // not hang on its winding.
    RwD3D8SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Tests that loop over cases add a quad for each one; taking the last clump keeps the earlier
    // quads out of the counts.
    RpClumpRender(apClumps.back());
    RwCameraEndUpdate(pCamera);
  }

  static int Calls(const char* pszName) { return CountCalls(pszName); }

  // A frame of a (5, 6) dual quad over the base on a device of that many blend stages.
  void DrawDualOnStages(RwUInt32 uStages) {
    // Set ahead of StartScene, since the choice between one and two passes rests on the stage
    // count the device reports at the start.
    sConfig.asAdapters[0].sCaps.MaxTextureBlendStages = uStages;
    StartScene();
    RpMaterial* pDualMaterial = Material(pBase);
    RpMatFXMaterialSetEffects(pDualMaterial, rpMATFXEFFECTDUAL);
    // No blend modes are set: 5 and 6 are what the dual type starts with.
    RpMatFXMaterialSetDualTexture(pDualMaterial, Texture("dual", 4, 0x80FFFFFF));
    EffectQuad(pWorld, pDualMaterial, kQuadFlags);
    Frame();
  }

  RpWorld* pWorld = nullptr;
  RwTexture* pBase = nullptr;
  static constexpr RwUInt32 kQuadFlags = rpGEOMETRYTEXTURED | rpGEOMETRYNORMALS | rpGEOMETRYPRELIT;
};

// Without pixel shaders the relief comes from two blended passes over the bumped texture, whose
// alpha holds the bump height: one with the plain coordinates and one with coordinates shifted
// towards the light. The second half calls the vertex setup directly to check the size of that
// shift.
TEST_F(MatFXDrawTest, BumpMapWithoutPixelShadersDrawsTwoEmbossPasses) {
  StartScene();
  RwTexture* pBump = Texture("bump", 4, 0xFF808080);
  RpMaterial* pBumpMaterial = Material(pBase);
  RpMatFXMaterialSetEffects(pBumpMaterial, rpMATFXEFFECTBUMPMAP);
  RpLight* pLight = LightIn(pWorld, rpLIGHTPOINT, {1, 1, 1, 1}, {10000, 0, 0}, 1.0f);
  ASSERT_NE(RpMatFXMaterialSetupBumpMap(pBumpMaterial, pBump, RpLightGetFrame(pLight), 2.0f), nullptr);
  RpAtomic* pAtomic = EffectQuad(pWorld, pBumpMaterial, kQuadFlags);
  Frame();
  ASSERT_EQ(Draws(), 2);
  EXPECT_EQ(LastArgBeforeDraw(0, "SetVertexShader"), rpMATFXD3D8BUMPVERTEXFVF);
  // The first pass writes colour times (1 - a), the second adds colour times the alpha b at the
  // shifted place. Where the height is even, a = b and the sum is the plain colour; with a = 0.3
  // and b = 0.6 it is 0.7 + 0.6 = 1.3 times the colour, a lit slope.
  EXPECT_EQ(StateAtDraw(0, D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(StateAtDraw(0, D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_ZERO));
  EXPECT_EQ(StateAtDraw(0, D3DRS_ALPHATESTENABLE), 0u);
  EXPECT_EQ(StageAtDraw(0, 0, D3DTSS_TEXCOORDINDEX), 0u) << "the plain coordinates first";
  // Kept to compare with the value after the frame, since the second pass turns depth writes off.
  const uint32_t uZWrite = StateAtDraw(0, D3DRS_ZWRITEENABLE);
  EXPECT_NE(uZWrite, 0u);
  EXPECT_EQ(StateAtDraw(1, D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_SRCALPHA));
  EXPECT_EQ(StateAtDraw(1, D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_ONE));
  // The first pass has already written the depth of the same triangles.
  EXPECT_EQ(StateAtDraw(1, D3DRS_ZWRITEENABLE), 0u);
  EXPECT_EQ(StateAtDraw(1, D3DRS_ALPHATESTENABLE), 1u);
  EXPECT_EQ(StageAtDraw(1, 0, D3DTSS_TEXCOORDINDEX), 1u) << "then the shifted ones";
  // Afterwards: z-write and the coordinates back; the blend pair back to the engine's.
  RwInt32 iSrc = 0;
  RwD3D8RWGetRenderState(10, &iSrc);
  EXPECT_EQ(iSrc, 5);
  // Index -1 asks for the state after the last draw. An index left at 1 would make the next plain
  // mesh read a second coordinate set.
  EXPECT_EQ(StageAtDraw(-1, 0, D3DTSS_TEXCOORDINDEX), 0u);
  // Render states are held in a cache, so they must be flushed before the device itself is asked
  // for the restored value.
  RwD3D8RenderStateFlushCache();
  EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), uZWrite);

  // The shifted coordinates: u + k (T . L), v + k (B . L), with k = 2 / 4, T along +x and
  // the light far along +x, so u moves by k and v stays.
  ASSERT_NE(pAtomic->pGeometry->pRepEntry, nullptr);
  RxD3D8InstanceData* pMesh = RxD3D8ResEntryGetInstances(pAtomic->pGeometry->pRepEntry);
  std::vector<RpMatFXD3D8BumpVertex> asOut(pMesh->uNumVertices);
  const RwMatrix* pLTM = RwFrameGetLTM(RpAtomicGetFrame(pAtomic));
  // Outside a draw nothing has set the atomic's matrix, and the direction to the light has to be
  // worked out for the place where the quad stands.
  RwD3D8SetTransformWorld(pLTM);
  ASSERT_TRUE(RpMatFXD3D8BumpMapSetupVertices(pMesh, asOut.data()));
  for (const RpMatFXD3D8BumpVertex& v : asOut) {
    // The quad runs from -1 to 1 while u runs from 0 to 1: x = -1 gives 0 and x = 1 gives 1.
    EXPECT_NEAR(v.afTexCoords0[0], (v.afPosition[0] + 1) / 2, 1e-5);
    // The wider tolerance allows for a light that is far but not infinitely so: a vertex one unit
    // off the axis sees it tilted by 1 / 10000, which moves v by about 0.00005.
    EXPECT_NEAR(v.afTexCoords1[0] - v.afTexCoords0[0], 0.5f, 1e-3) << v.afPosition[0] << " " << v.afPosition[1];
    EXPECT_NEAR(v.afTexCoords1[1] - v.afTexCoords0[1], 0.0f, 1e-3);
    EXPECT_EQ(v.uColour, 0xFFFFFFFFu);
    EXPECT_EQ(v.afNormal[2], -1.0f);
  }
}

// A triangle strip's corners alternate in winding: with them right every vertex of this
// strip gets the same tangent (+x), so every shifted u moves by +k towards a light far along +x.
TEST_F(MatFXDrawTest, BumpVerticesOfAStripFollowItsWinding) {
  StartScene();
  // The member order and sizes must match uFVF below: position, normal and one coordinate pair, 32
  // bytes in all.
  struct StripVertex {
    RwReal afPosition[3];
    RwReal afNormal[3];
    RwReal afUv[2];
  };
  // The strip forms the triangles (0, 1, 2) and (1, 2, 3), the second wound the other way. u grows
  // with x and v with y throughout, so the true tangent is +x in both.
  const StripVertex asStrip[4] = {{{-1, -1, 0}, {0, 0, -1}, {0, 0}},
                                  {{1, -1, 0}, {0, 0, -1}, {1, 0}},
                                  {{-1, 1, 0}, {0, 0, -1}, {0, 1}},
                                  {{1, 1, 0}, {0, 0, -1}, {1, 1}}};
  const RwUInt32 uFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
  IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
  IDirect3DVertexBuffer8* pBuffer = nullptr;
  ASSERT_EQ(pDevice->pFuncs->CreateVertexBuffer(pDevice, sizeof(asStrip), 0, uFVF, D3DPOOL_MANAGED, &pBuffer), D3D_OK);
  uint8_t* pData = nullptr;
  ASSERT_EQ(pBuffer->pFuncs->Lock(pBuffer, 0, 0, &pData, 0), D3D_OK);
  std::memcpy(pData, asStrip, sizeof(asStrip));
  // Unlocked before the vertex setup runs, as that has to read the same buffer.
  pBuffer->pFuncs->Unlock(pBuffer);
  RpMaterial* pBumpMaterial = Material();
  RpMatFXMaterialSetEffects(pBumpMaterial, rpMATFXEFFECTBUMPMAP);
  RpLight* pLight = LightIn(pWorld, rpLIGHTPOINT, {1, 1, 1, 1}, {10000, 0, 0}, 1.0f);
  RpMatFXMaterialSetBumpMapFrame(pBumpMaterial, RpLightGetFrame(pLight));
  RpMatFXMaterialSetBumpMapCoefficient(pBumpMaterial, 2.0f);
  // Written straight into the record: with no base and no bump texture there is no width to derive
  // it from. Together with the coefficient it gives the expected shift, 2 * 0.25 = 0.5.
  RpMatFXMaterialGetData(pBumpMaterial)->asEffects[0].sBump.fInvBumpWidth = 0.25f;
  RxD3D8InstanceData sMesh = {};
  sMesh.uStride = sizeof(StripVertex);
  sMesh.uNumVertices = 4;
  sMesh.pMaterial = pBumpMaterial;
  sMesh.uVertexShader = uFVF;
  sMesh.uPrimType = D3DPT_TRIANGLESTRIP;
  sMesh.pVertexBuffer = pBuffer;
  RwMatrix sIdentity;
  // With an identity matrix object space and world space agree, so the light lies along the
  // object's own +x.
  RwMatrixSetIdentity(&sIdentity);
  RwD3D8SetTransformWorld(&sIdentity);
  RpMatFXD3D8BumpVertex asOut[4];
  ASSERT_TRUE(RpMatFXD3D8BumpMapSetupVertices(&sMesh, asOut));
  for (int i = 0; i < 4; ++i) {
    // Vertex 0 belongs only to the first triangle and vertex 3 only to the second, so each winding
    // is also tested by itself.
    EXPECT_NEAR(asOut[i].afTexCoords1[0] - asOut[i].afTexCoords0[0], 0.5f, 1e-3) << "vertex " << i;
    EXPECT_EQ(asOut[i].afTexCoords0[1], asStrip[i].afUv[1]);
    EXPECT_EQ(asOut[i].uColour, 0xFFFFFFFFu) << "no colour in the source";
  }
  pBuffer->pFuncs->Release(pBuffer);
}

// The coefficient, the base texture and the material's alpha together decide how the environment
// is added: not at all, within the base's pass on a texture stage, or in a pass of its own. Each
// case names the draw and the stage where it should be found.
TEST_F(MatFXDrawTest, EnvironmentPassesFollowTheCoefficient) {
  StartScene();
  RwTexture* pEnv = Texture("env", 4, 0xFF0000C0);
  struct Case {
    const char* pszWhat;
    RwReal fCoefficient;
    // With a base texture the environment has to move up to stage 1; without one it can take stage
    // 0.
    bool bBase;
    // Below 255 the material is blended with what lies behind it, so the environment can no longer
    // be added inside the base's pass and gets a second one.
    RwUInt8 uMaterialAlpha;
    int iDraws;
    // -1 stands for no environment at all, and the loop then skips the checks of its stage.
    int iEnvDraw;        // the draw that carries the environment
    RwUInt32 uEnvStage;  // its stage
    RwUInt32 uColourOp;
  } asCases[] = {
      {"coefficient 0: the base pass only", 0.0f, true, 255, 1, -1, 0, 0},
      {"1 without a base: added on stage 0", 1.0f, false, 255, 1, 0, 0, D3DTOP_ADD},
      {"1 over the base: added on stage 1", 1.0f, true, 255, 1, 0, 1, D3DTOP_ADD},
      {"0.5 over the base: multiply-add", 0.5f, true, 255, 1, 0, 1, D3DTOP_MULTIPLYADD},
      {"1 on a see-through material: a second pass", 1.0f, true, 128, 2, 1, 0, D3DTOP_SELECTARG1},
      {"0.5 on a see-through material: modulated by the factor", 0.5f, true, 128, 2, 1, 0, D3DTOP_MODULATE},
  };
  for (const Case& c : asCases) {
    SCOPED_TRACE(c.pszWhat);
    RpMaterial* pEnvMaterial = Material(c.bBase ? pBase : nullptr);
    const RwRGBA sColour = {255, 255, 255, c.uMaterialAlpha};
    RpMaterialSetColor(pEnvMaterial, &sColour);
    RpMatFXMaterialSetEffects(pEnvMaterial, rpMATFXEFFECTENVMAP);
    RpMatFXMaterialSetupEnvMap(pEnvMaterial, pEnv, nullptr, FALSE, c.fCoefficient);
    EffectQuad(pWorld, pEnvMaterial, kQuadFlags);
    Frame();
    ASSERT_EQ(Draws(), c.iDraws);
    if (c.iEnvDraw < 0) {
      // The plain coordinate set in stage 0 shows that coefficient 0 leaves the environment out
      // altogether instead of adding it with a weight of zero.
      EXPECT_EQ(StageAtDraw(0, 0, D3DTSS_TEXCOORDINDEX), 0u);
      continue;
    }
    EXPECT_EQ(StageAtDraw(c.iEnvDraw, c.uEnvStage, D3DTSS_COLOROP), c.uColourOp);
    // The coordinates are made from the normal in camera space, so the quad's own texture
    // coordinates play no part; the stage's texture matrix then turns two of them into a place in
    // the map.
    EXPECT_EQ(StageAtDraw(c.iEnvDraw, c.uEnvStage, D3DTSS_TEXCOORDINDEX), D3DTSS_TCI_CAMERASPACENORMAL);
    EXPECT_EQ(StageAtDraw(c.iEnvDraw, c.uEnvStage, D3DTSS_TEXTURETRANSFORMFLAGS),
              static_cast<uint32_t>(D3DTTFF_COUNT2));
    if (c.uColourOp == D3DTOP_MULTIPLYADD || c.uColourOp == D3DTOP_MODULATE) {
      // The coefficient 0.5 reaches the stage as a grey factor: 0.5 * 255 = 127.5, rounded to 128
      // or 0x80 in all four channels. A coefficient of 1 needs no factor, so those cases are not
      // checked for one.
      EXPECT_EQ(StateAtDraw(c.iEnvDraw, D3DRS_TEXTUREFACTOR), 0x80808080u);
    }
    if (c.iDraws == 2) {
      // Adds the environment, weighted by its source alpha, to the base already in the frame
      // buffer.
      EXPECT_EQ(StateAtDraw(1, D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_SRCALPHA));
      EXPECT_EQ(StateAtDraw(1, D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_ONE));
      EXPECT_EQ(StateAtDraw(1, D3DRS_ZWRITEENABLE), 0u);
      EXPECT_EQ(StateAtDraw(1, D3DRS_LIGHTING), 0u);
    }
    // Left as a plain draw expects: no generated coordinates, stage 1 off.
    EXPECT_EQ(StageAtDraw(-1, c.uEnvStage, D3DTSS_TEXCOORDINDEX), c.uEnvStage);
    EXPECT_EQ(StageAtDraw(-1, c.uEnvStage, D3DTSS_TEXTURETRANSFORMFLAGS), static_cast<uint32_t>(D3DTTFF_DISABLE));
    EXPECT_EQ(StageAtDraw(-1, 1, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_DISABLE));
  }
  // The answer is kept for the process, so later meshes can use the additive stages without asking
  // the device again.
  EXPECT_TRUE(g_sMatFXState.addValidated) << "the null device validates the additive stages";
  EXPECT_FALSE(g_sMatFXState.addValidationPending);
}

TEST_F(MatFXDrawTest, CubeEnvironmentUsesTheReflectionVectorAndNoTransform) {
  StartScene();
  RwTexture* pCube = Texture("cube", 4, 0xFF00C000);
  // The texture is an ordinary one marked as a cube by hand, because only the choice of states is
  // under test. The mark is taken off at the end, so that the raster is released as what it was
  // created as.
  RwD3D8RasterGetExt(pCube->pRaster)->uCube = 1;
  RwFrame* pEnvFrame = RwFrameCreate();
  RpMaterial* pEnvMaterial = Material();
  RpMatFXMaterialSetEffects(pEnvMaterial, rpMATFXEFFECTENVMAP);
  // A frame is passed on purpose: even then no texture matrix may be set for a cube map.
  RpMatFXMaterialSetupEnvMap(pEnvMaterial, pCube, pEnvFrame, FALSE, 1.0f);
  EffectQuad(pWorld, pEnvMaterial, kQuadFlags);
  Frame();
  ASSERT_EQ(Draws(), 1);
  EXPECT_EQ(StageAtDraw(0, 0, D3DTSS_TEXCOORDINDEX), D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
  EXPECT_EQ(StageAtDraw(0, 0, D3DTSS_TEXTURETRANSFORMFLAGS), static_cast<uint32_t>(D3DTTFF_DISABLE));
  // Searches all the calls up to the draw, since a matrix set at any earlier point of the frame
  // would still be in force.
  for (uint32_t i = 0; i < EntriesBeforeDraw(0); ++i) {
    const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
    EXPECT_FALSE(std::strcmp(p->pszName, "SetTransform") == 0 && p->auArgs[0] == D3DTS_TEXTURE0)
        << "a cube map takes no texture matrix";
  }
  RwD3D8RasterGetExt(pCube->pRaster)->uCube = 0;
  RwFrameDestroy(pEnvFrame);
}

// A (5, 6) dual over a base blends in the stages only when there are more than two.
TEST_F(MatFXDrawTest, DualBlendByAlphaOnTwoStagesTakesTwoPasses) {
  DrawDualOnStages(2);
  // The base goes down first and the dual is then blended over it in the frame buffer: dual * a +
  // base * (1 - a), with a = 128 / 255 for this texture.
  ASSERT_EQ(Draws(), 2);
  EXPECT_NE(StateAtDraw(0, D3DRS_ZWRITEENABLE), 0u);
  EXPECT_EQ(StateAtDraw(1, D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_SRCALPHA));
  EXPECT_EQ(StateAtDraw(1, D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(StateAtDraw(1, D3DRS_ZWRITEENABLE), 0u);
  // Guards against doing the blend twice, once in the stages and once in the frame buffer.
  EXPECT_NE(StageAtDraw(1, 1, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_BLENDTEXTUREALPHA));
}

TEST_F(MatFXDrawTest, DualBlendByAlphaOnThreeStagesTakesOnePass) {
  DrawDualOnStages(3);
  ASSERT_EQ(Draws(), 1);
  // Stage 0 only picks up the base, stage 1 blends the dual in by its alpha and stage 2 modulates
  // the result. Modulating in stage 0 already would affect the base and leave the dual out, which
  // is why a third stage is needed.
  EXPECT_EQ(StageAtDraw(0, 0, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_SELECTARG1));
  EXPECT_EQ(StageAtDraw(0, 1, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_BLENDTEXTUREALPHA));
  EXPECT_EQ(StageAtDraw(0, 2, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_MODULATE));
  EXPECT_EQ(StageAtDraw(0, 1, D3DTSS_TEXCOORDINDEX), 0u) << "one coordinate set serves both textures";
  // All three stages go back to what a plain draw expects; stage 2 left on would keep modulating
  // the meshes that follow.
  EXPECT_EQ(StageAtDraw(-1, 2, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_DISABLE));
  EXPECT_EQ(StageAtDraw(-1, 1, D3DTSS_TEXCOORDINDEX), 1u);
  EXPECT_EQ(StageAtDraw(-1, 0, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_MODULATE));
}

// A world sector with effects enabled is drawn by the effects pipeline: its dual material
// takes the single pass a plain sector would not.
TEST_F(MatFXDrawTest, SectorWithEffectsDrawsItsDualInOnePass) {
  StartScene();
  RpMaterial* pDualMaterial = Material(pBase);
  RpMatFXMaterialSetEffects(pDualMaterial, rpMATFXEFFECTDUAL);
  // The pair 9, 1 multiplies the dual by the destination colour and adds nothing. That is what a
  // modulate stage computes, so base and dual fit into one pass.
  RpMatFXMaterialSetupDualTexture(pDualMaterial, Texture("dual", 4, 0xFF808080), 9, 1);
  RpWorldSector* pSector =
      FillSector(pWorld, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}, {{255, 255, 255, 255}}, pDualMaterial);
  // The flags have to agree with the arrays the sector carries; the coordinates they announce are
  // supplied by hand on the next line, one for each of the three vertices.
  pWorld->uFlags = rpGEOMETRYPRELIT | rpGEOMETRYTEXTURED;
  pSector->apTexCoords[0] = static_cast<RwTexCoords*>(RwMalloc(sizeof(RwTexCoords) * 3));
  for (int i = 0; i < 3; ++i) pSector->apTexCoords[0][i] = {0.5f, 0.5f};
  // The upper corner comes first, then the lower one. The box has to enclose the triangle, because
  // it decides whether the sector counts as wholly inside the view.
  pSector->sTightBoundingBox = {{1, 1, 0}, {-1, -1, 0}};
  EXPECT_EQ(RpMatFXWorldSectorEnableEffects(pSector), pSector);
  EXPECT_EQ(pSector->pPipeline, RpMatFXGetD3D8Pipeline(rpMATFXD3D8WORLDSECTORPIPELINE));
  ClearLog();
  // Frame renders only the last clump, so a sector needs the fixture's DrawFrame, which draws the
  // world.
  DrawFrame(pWorld, true);
  ASSERT_EQ(Draws(), 1);
  EXPECT_EQ(StageAtDraw(0, 1, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_MODULATE));
  EXPECT_EQ(StageAtDraw(0, 1, D3DTSS_COLORARG2), D3DTA_CURRENT);
  EXPECT_EQ(StateAtDraw(0, D3DRS_CLIPPING), 0u) << "the sector lies inside the view";
}

// The device claims to support modulate2x but refuses the setup when asked to validate it. The
// mesh must still be drawn correctly in two passes, and the refusal must hold from then on.
TEST_F(MatFXDrawTest, FailedValidationTurnsModulate2xOffForGood) {
  sConfig.iValidateResult = D3DERR_UNSUPPORTEDCOLOROPERATION;
  StartScene();
  // The capabilities alone allow it, so the change further down can only come from the failed
  // validation.
  ASSERT_TRUE(g_sMatFXState.modulate2x);
  RwTexture* pDual = Texture("dual", 4, 0xFF808080);
  RpMaterial* pDualMaterial = Material(pBase);
  RpMatFXMaterialSetEffects(pDualMaterial, rpMATFXEFFECTDUAL);
  // The pair 9, 3 gives dual * base + base * dual, twice the product, which one modulate2x stage
  // can do: 0.5 and 0.5 give 0.5.
  RpMatFXMaterialSetupDualTexture(pDualMaterial, pDual, 9, 3);
  EffectQuad(pWorld, pDualMaterial, kQuadFlags);
  Frame();
  EXPECT_EQ(Calls("ValidateDevice"), 1);
  EXPECT_EQ(Draws(), 2) << "the failing mesh goes to two passes";
  // The fallback keeps the same result by letting the frame buffer do the doubled product.
  EXPECT_EQ(StateAtDraw(1, D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_DESTCOLOR));
  EXPECT_EQ(StateAtDraw(1, D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_SRCCOLOR));
  EXPECT_NE(StageAtDraw(0, 1, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_MODULATE2X));
  Frame();
  // The question is put to the device once and not in each frame.
  EXPECT_EQ(Calls("ValidateDevice"), 0);
  EXPECT_EQ(Draws(), 2);
  // Opening the pipelines again reads the capabilities again; the refusal stands.
  RpMatFXD3D8PipelinesClose();
  RpMatFXD3D8PipelinesOpen();
  EXPECT_FALSE(g_sMatFXState.modulate2x);
  // The refusal covers modulate2x only; other effects may still use several texture stages.
  EXPECT_TRUE(g_sMatFXState.multiTexture);
}

// The counterpart to the refused case: the device accepts, so the doubled product stays in stage 1
// and the second frame draws the same way without asking again.
TEST_F(MatFXDrawTest, Modulate2xValidatesOnceAndDrawsInOnePass) {
  StartScene();
  RwTexture* pDual = Texture("dual", 4, 0xFF808080);
  RpMaterial* pDualMaterial = Material(pBase);
  RpMatFXMaterialSetEffects(pDualMaterial, rpMATFXEFFECTDUAL);
  RpMatFXMaterialSetupDualTexture(pDualMaterial, pDual, 9, 3);
  EffectQuad(pWorld, pDualMaterial, kQuadFlags);
  Frame();
  EXPECT_EQ(Calls("ValidateDevice"), 1);
  ASSERT_EQ(Draws(), 1);
  EXPECT_EQ(StageAtDraw(0, 1, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_MODULATE2X));
  Frame();
  EXPECT_EQ(Calls("ValidateDevice"), 0);
  EXPECT_EQ(Draws(), 1);
}

// The geometry has normals but no prelight colours and the scene has no light, so there is nothing
// to light the quad with. It is drawn once in opaque black, and the bump passes are skipped even
// though the material has a bump map.
TEST_F(MatFXDrawTest, UnlitObjectWithoutPrelightIsFlatBlack) {
  StartScene();
  RpMaterial* pBumpMaterial = Material(pBase);
  RpMatFXMaterialSetEffects(pBumpMaterial, rpMATFXEFFECTBUMPMAP);
  RpMatFXMaterialSetBumpMapTexture(pBumpMaterial, Texture("bump", 4, 0xFF808080));
  EffectQuad(pWorld, pBumpMaterial, rpGEOMETRYTEXTURED | rpGEOMETRYNORMALS);
  Frame();
  ASSERT_EQ(Draws(), 1);
  EXPECT_EQ(StateAtDraw(0, D3DRS_LIGHTING), 0u);
  EXPECT_EQ(StateAtDraw(0, D3DRS_TEXTUREFACTOR), 0xFF000000u);
  // Selecting the second argument ignores the texture altogether, and that argument is the black
  // factor, so the base cannot shine through.
  EXPECT_EQ(StageAtDraw(0, 0, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_SELECTARG2));
  EXPECT_EQ(StageAtDraw(0, 0, D3DTSS_COLORARG2), D3DTA_TFACTOR);
  EXPECT_NE(LastArgBeforeDraw(0, "SetVertexShader"), rpMATFXD3D8BUMPVERTEXFVF);
  // The argument must go back to the vertex colour, or the next mesh would be drawn with the
  // factor as well.
  EXPECT_EQ(StageAtDraw(-1, 0, D3DTSS_COLORARG2), D3DTA_DIFFUSE);
}

// The pixel-shader branches on a device that keeps the programs: one pass each, with the
// shader of the case.
TEST_F(MatFXDrawTest, PixelShaderBranchesDrawInOnePass) {
  sConfig.bPixelShader10 = 1;
  StartScene();
  // A program that could not be created would have the handle 0, and the checks of the shader in
  // use below would prove nothing.
  for (RwUInt32 uShader : g_sMatFXState.pixelShaders) ASSERT_NE(uShader, 0u);
  // Half-transparent on purpose: the case of an environment over the base expects the shader meant
  // for maps with alpha.
  RwTexture* pEnvAlpha = Texture("envalpha", 4, 0x800000C0);
  RwTexture* pBump = Texture("bump", 4, 0xFF808080);
  struct Case {
    const char* pszWhat;
    RpMatFXMaterialFlags eType;
    RwBool bSurfaceAlpha;
    MatFXPixelShader eShader;
    // The environment takes the first stage after the other textures: 1 behind a base, 2 when
    // there is a bump map as well.
    RwUInt32 uEnvStage;  // 0: none
  } asCases[] = {
      {"bump", rpMATFXEFFECTBUMPMAP, FALSE, kMatFXShaderBump, 0},
      {"environment with alpha over the base", rpMATFXEFFECTENVMAP, FALSE, kMatFXShaderEnvOverBase, 1},
      {"bump and environment", rpMATFXEFFECTBUMPENVMAP, FALSE, kMatFXShaderBumpEnv, 2},
      {"bump and environment by surface alpha", rpMATFXEFFECTBUMPENVMAP, TRUE, kMatFXShaderBumpEnvAlpha, 2},
  };
  for (const Case& c : asCases) {
    SCOPED_TRACE(c.pszWhat);
    RpMaterial* pEffectMaterial = Material(pBase);
    RpMatFXMaterialSetEffects(pEffectMaterial, c.eType);
    // Each type gets only the setters it has a slot for; the others would return NULL and change
    // nothing.
    if (c.eType != rpMATFXEFFECTENVMAP) RpMatFXMaterialSetBumpMapTexture(pEffectMaterial, pBump);
    if (c.eType != rpMATFXEFFECTBUMPMAP) {
      RpMatFXMaterialSetupEnvMap(pEffectMaterial, pEnvAlpha, nullptr, c.bSurfaceAlpha, 0.5f);
    }
    EffectQuad(pWorld, pEffectMaterial, kQuadFlags);
    Frame();
    ASSERT_EQ(Draws(), 1);
    EXPECT_EQ(LastArgBeforeDraw(0, "SetPixelShader"), g_sMatFXState.pixelShaders[c.eShader]);
    if (c.uEnvStage != 0) {
      // One constant is enough for the environment, so a second call would mean that the setup ran
      // twice.
      EXPECT_EQ(Calls("SetPixelShaderConstant"), 1);
      EXPECT_EQ(StageAtDraw(0, c.uEnvStage, D3DTSS_TEXCOORDINDEX), D3DTSS_TCI_CAMERASPACENORMAL);
      EXPECT_EQ(StageAtDraw(-1, c.uEnvStage, D3DTSS_TEXCOORDINDEX), c.uEnvStage);
    }
    if (c.eType != rpMATFXEFFECTENVMAP) {
      // The alpha of the bumped texture is a height and not an opacity, so letting it blend would
      // make the surface see-through.
      EXPECT_EQ(StateAtDraw(0, D3DRS_ALPHABLENDENABLE), 0u);
      EXPECT_EQ(RwD3D8GetDeviceState()->uVertexShader, rpMATFXD3D8BUMPVERTEXFVF);
    }
    // With the shader done, stage 1 must be off again, or the next mesh drawn without a shader
    // would still sample from it.
    EXPECT_EQ(StageAtDraw(-1, 1, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_DISABLE));
  }
}

}  // namespace
