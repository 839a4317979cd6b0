// Material effect data: the effect types and their slots, references, bumped textures and
// their names, copies, and the sub-chunks of materials, atomics and world sectors.

#include <cstring>
#include <vector>

#include "tests/engine_matfx/matfx_fixture.h"

namespace {

// Checks the data side of material effects, with nothing drawn: which slots a type fills, who
// holds a reference to each texture, and what survives a copy or a trip through a stream. The
// fixture starts the engine on the null device and adds two ways to load. RoundTrip writes a whole
// material chunk and hands the bytes to ReadMaterial, while ReadPayload feeds bare sub-chunk bytes
// to the registered callback, so malformed data can be tried without a chunk around it. Reference
// counts are read before and after each step, so the order of the calls inside a test matters.
class MatFXDataTest : public MatFXEngine {
 protected:
  void SetUp() override {
    MatFXEngine::SetUp();
    ASSERT_TRUE(Start("null"));
  }

  // The material through a memory stream and back: its chunk written, then read.
  RpMaterial* RoundTrip(const RpMaterial* pFrom, std::vector<RwUInt8>* pBytes = nullptr) {
    // Starts empty: the write stream allocates the block itself, and closing the stream with &sOut
    // hands over its address and length. The block then belongs to the caller, hence the RwFree
    // below.
    RwMemory sOut = {nullptr, 0};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    EXPECT_NE(RpMaterialStreamWrite(pFrom, pStream), nullptr);
    RwStreamClose(pStream, &sOut);
    // Copied out before the free, so the bytes outlive the stream's block and can be read again
    // later, even after the dictionary has changed.
    std::vector<RwUInt8> aBytes(sOut.pStart, sOut.pStart + sOut.uLength);
    RwFree(sOut.pStart);
    if (pBytes != nullptr) *pBytes = aBytes;
    return ReadMaterial(aBytes);
  }

  // Takes the bytes by value because RwMemory wants a pointer it may write through, and the copy
  // has to live until the stream is closed. Gives NULL when no material chunk is found or when its
  // read fails. A material that was read joins apMaterials, so a test that destroys one itself
  // must also take it off that list.
  RpMaterial* ReadMaterial(std::vector<RwUInt8> aBytes) {
    RwMemory sIn = {aBytes.data(), static_cast<RwUInt32>(aBytes.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
    RwUInt32 uLength = 0, uVersion = 0;
    RpMaterial* pRead = nullptr;
    if (RwStreamFindChunk(pStream, rwID_MATERIAL, &uLength, &uVersion)) pRead = RpMaterialStreamRead(pStream);
    RwStreamClose(pStream, nullptr);
    if (pRead != nullptr) apMaterials.push_back(pRead);
    return pRead;
  }

  // The material sub-chunk's payload read alone through the registered callback.
  bool ReadPayload(RpMaterial* pInto, const std::vector<RwUInt8>& aPayload) {
    // RwMemory needs a writable pointer and the payload is const, so the stream runs over a copy.
    std::vector<RwUInt8> aCopy = aPayload;
    RwMemory sIn = {aCopy.data(), static_cast<RwUInt32>(aCopy.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
    // No chunk header comes first, so the length passed here is the callback's only word on where
    // its data ends. That is what lets the cases with cut or surplus bytes be told apart from good
    // ones. A NULL return means the read failed.
    const bool bRead = MatFXMaterialStreamRead(pStream, static_cast<RwInt32>(aCopy.size()), pInto,
                                               g_sMatFXState.materialOffset, 0) != nullptr;
    RwStreamClose(pStream, nullptr);
    return bRead;
  }
};

// Appends the word lowest byte first, the order the stream reader expects: 0x01020304 becomes 04
// 03 02 01.
void MatFXPutWord(std::vector<RwUInt8>* pOut, RwUInt32 uWord) {
  for (int i = 0; i < 4; ++i) pOut->push_back(static_cast<RwUInt8>(uWord >> (8 * i)));
}

// The name takes one character from the base and one from the bump in turn, and once either runs
// out the rest of the other follows. "xyz" with "ab" gives x a, y b, then the left-over z.
TEST_F(MatFXDataTest, BumpedTextureNamesInterleaveBaseAndBump) {
  // The last two cases reach the length limit: 15 characters from each name make 30, and the rest
  // is dropped. Without a base the bump's name plays both parts, so "ab" doubles to "aabb".
  const struct {
    const char* pszBase;  // NULL: no base texture
    const char* pszBump;
    const char* pszName;
  } asCases[] = {
      {"xyz", "ab", "xaybz"},
      {nullptr, "ab", "aabb"},
      {"a", "bcd", "abcd"},
      {"abcdefghijklmnopq", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "aAbBcCdDeEfFgGhHiIjJkKlLmMnNoO"},
      {nullptr, "abcdefghijklmnopqrstuvwxyz", "aabbccddeeffgghhiijjkkllmmnnoo"},
  };
  for (const auto& c : asCases) {
    RwTexture sBase = {};
    RwTexture sBump = {};
    if (c.pszBase != nullptr) std::strcpy(sBase.szName, c.pszBase);
    std::strcpy(sBump.szName, c.pszBump);
    RwChar szOut[rpMATFXBUMPEDNAMEMAX + 1];
    // Filled with a visible character so that the terminator has to come from the function; a
    // buffer of zeros would end the string by itself and hide a missing one.
    std::memset(szOut, '#', sizeof(szOut));
    MatFXBumpedTextureName(szOut, c.pszBase != nullptr ? &sBase : nullptr, &sBump);
    EXPECT_STREQ(szOut, c.pszName);
    EXPECT_LE(std::strlen(szOut), static_cast<size_t>(rpMATFXBUMPEDNAMEMAX));
  }
}

// The bumped texture is built once and then found by its name in the dictionary, so the second
// material must end up with the same pointer and one more reference rather than a texture of its
// own.
TEST_F(MatFXDataTest, MaterialsWithTheSameTexturesShareOneBumpedTexture) {
  Dictionary();
  // Colours are given as alpha, red, green, blue: this one is opaque with red 0x10, green 0x20 and
  // blue 0x30, the three bytes checked in the image below.
  RwTexture* pBase = Texture("xyz", 4, 0xFF102030);
  RwTexture* pBump = Texture("ab", 2, 0xFF32C80A);  // largest channel 200
  RpMaterial* pFirst = Material(pBase);
  RpMaterial* pSecond = Material(pBase);
  ASSERT_NE(RpMatFXMaterialSetEffects(pFirst, rpMATFXEFFECTBUMPMAP), nullptr);
  ASSERT_NE(RpMatFXMaterialSetupBumpMap(pFirst, pBump, nullptr, 2.0f), nullptr);
  RwTexture* pBumped = RpMatFXMaterialGetBumpMapBumpedTexture(pFirst);
  ASSERT_NE(pBumped, nullptr);
  EXPECT_STREQ(pBumped->szName, "xaybz");
  EXPECT_EQ(RwTexDictionaryFindNamedTexture(pDictionary, "xaybz"), pBumped);
  // Taken while the first material already holds the texture, so the second one must raise it by
  // exactly one.
  const RwInt32 iRefs = pBumped->iRefCount;
  ASSERT_NE(RpMatFXMaterialSetEffects(pSecond, rpMATFXEFFECTBUMPMAP), nullptr);
  ASSERT_NE(RpMatFXMaterialSetBumpMapTexture(pSecond, pBump), nullptr);
  EXPECT_EQ(RpMatFXMaterialGetBumpMapBumpedTexture(pSecond), pBumped);
  EXPECT_EQ(pBumped->iRefCount, iRefs + 1);
  // One over the base's width, 1 / 4. The bump is 2 wide and would give 0.5, so the value also
  // shows which of the two textures is measured.
  EXPECT_FLOAT_EQ(RpMatFXMaterialGetData(pSecond)->asEffects[0].sBump.fInvBumpWidth, 0.25f);

  // The bumped texture: the base's colours at its size, the bump's largest channel as alpha.
  RwImage* pImage = RwImageCreate(4, 4, 32);
  RwImageAllocatePixels(pImage);
  ASSERT_NE(RwImageSetFromRaster(pImage, RwTextureGetRaster(pBumped)), nullptr);
  // One row down and one pixel of 4 bytes along: the texel at (1, 1).
  const RwUInt8* p = pImage->pPixels + pImage->iStride + 4;
  EXPECT_EQ(p[0], 0x10);
  EXPECT_EQ(p[1], 0x20);
  EXPECT_EQ(p[2], 0x30);
  // The bump's channels are 0x32, 0xC8 and 0x0A, that is 50, 200 and 10, and the largest becomes
  // the alpha.
  EXPECT_EQ(p[3], 200);
  RwImageDestroy(pImage);
  EXPECT_EQ(RwTextureGetFilterMode(pBumped), rwFILTERLINEAR);

  // Without a base the bump's own name stands for both and white takes the base's place.
  RpMaterial* pBare = Material();
  RpMatFXMaterialSetEffects(pBare, rpMATFXEFFECTBUMPMAP);
  ASSERT_NE(RpMatFXMaterialSetBumpMapTexture(pBare, pBump), nullptr);
  RwTexture* pWhite = RpMatFXMaterialGetBumpMapBumpedTexture(pBare);
  ASSERT_NE(pWhite, nullptr);
  EXPECT_STREQ(pWhite->szName, "aabb");
  RwRGBA sTexel;
  ASSERT_NE(RwRasterReadPixel(&sTexel, RwTextureGetRaster(pWhite), 1, 1), nullptr);
  EXPECT_EQ(sTexel.red, 255);
  EXPECT_EQ(sTexel.alpha, 200);

  // A NULL bump texture releases both and leaves the base's width.
  EXPECT_NE(RpMatFXMaterialSetBumpMapTexture(pFirst, nullptr), nullptr);
  EXPECT_EQ(RpMatFXMaterialGetBumpMapBumpedTexture(pFirst), nullptr);
  // Two holders made it iRefs + 1. The first has let go, and the second keeps the texture alive.
  EXPECT_EQ(pBumped->iRefCount, iRefs);
}

// Follows one texture's reference count through changes of type. A slot owns a reference to its
// texture, so the count shows whether a change kept the slot or emptied it.
TEST_F(MatFXDataTest, SettingATypeKeepsOrClearsTheSlots) {
  RwTexture* pDual = Texture("dual", 2, 0x80FFFFFF);
  const RwInt32 iRefs = pDual->iRefCount;
  RpMaterial* pDualMaterial = Material();
  ASSERT_NE(RpMatFXMaterialSetEffects(pDualMaterial, rpMATFXEFFECTDUAL), nullptr);
  ASSERT_NE(RpMatFXMaterialSetupDualTexture(pDualMaterial, pDual, 2, 2), nullptr);
  EXPECT_EQ(pDual->iRefCount, iRefs + 1);
  // Setting the type a material already has is not a no-op: the texture stays, but the blend modes
  // go from the 2, 2 given above back to 5, 6. Code that sets the type again must therefore set
  // its blend modes afterwards.
  ASSERT_NE(RpMatFXMaterialSetEffects(pDualMaterial, rpMATFXEFFECTDUAL), nullptr);
  RwInt32 iSrc = 0, iDst = 0;
  ASSERT_NE(RpMatFXMaterialGetDualBlendModes(pDualMaterial, &iSrc, &iDst), nullptr);
  EXPECT_EQ(RpMatFXMaterialGetDualTexture(pDualMaterial), pDual) << "the same type keeps its texture";
  EXPECT_EQ(iSrc, 5);
  EXPECT_EQ(iDst, 6);
  ASSERT_NE(RpMatFXMaterialSetEffects(pDualMaterial, rpMATFXEFFECTBUMPMAP), nullptr);
  EXPECT_EQ(pDual->iRefCount, iRefs) << "another type releases the dual texture";
  EXPECT_EQ(RpMatFXMaterialGetEffects(pDualMaterial), rpMATFXEFFECTBUMPMAP);
  EXPECT_EQ(RpMatFXMaterialGetDualTexture(pDualMaterial), nullptr);
  // The answer follows the type alone; no bump texture has been set on this material.
  EXPECT_TRUE(RpMatFXMaterialHasBumpMap(pDualMaterial));
  // Operations of a kind the type has no slot for fail.
  EXPECT_EQ(RpMatFXMaterialSetDualTexture(pDualMaterial, pDual), nullptr);
  EXPECT_EQ(RpMatFXMaterialSetEnvMapCoefficient(pDualMaterial, 1.0f), nullptr);
  // 4, the dual type, is the highest value accepted, so 5 is refused.
  EXPECT_EQ(RpMatFXMaterialSetEffects(pDualMaterial, static_cast<RpMatFXMaterialFlags>(5)), nullptr);

  // Type 3: bump in slot 0, environment in slot 1; type 0 empties but keeps the record.
  RpMaterial* pBoth = Material();
  ASSERT_NE(RpMatFXMaterialSetEffects(pBoth, rpMATFXEFFECTBUMPENVMAP), nullptr);
  // Only the environment half is filled in. The bump slot gets its kind from the type, which is
  // what the check on slot 0 relies on.
  ASSERT_NE(RpMatFXMaterialSetupEnvMap(pBoth, pDual, nullptr, TRUE, 0.5f), nullptr);
  const RpMatFXMaterialData* pData = RpMatFXMaterialGetData(pBoth);
  EXPECT_EQ(pData->asEffects[0].uKind, static_cast<RwUInt32>(rpMATFXEFFECTBUMPMAP));
  EXPECT_EQ(pData->asEffects[1].sEnv.pTexture, pDual);
  EXPECT_TRUE(RpMatFXMaterialGetEnvMapUseSurfaceAlpha(pBoth));
  ASSERT_NE(RpMatFXMaterialSetEffects(pBoth, rpMATFXEFFECTNULL), nullptr);
  // The same pointer as before: type 0 empties the slots without freeing the record, so pData is
  // still valid here.
  EXPECT_EQ(RpMatFXMaterialGetData(pBoth), pData);
  EXPECT_EQ(RpMatFXMaterialGetEffects(pBoth), rpMATFXEFFECTNULL);
  EXPECT_EQ(pDual->iRefCount, iRefs);
  // A material that never had effects gives the same answer as one set back to type 0. Only
  // RpMatFXMaterialGetData tells them apart, with NULL for the first.
  EXPECT_EQ(RpMatFXMaterialGetEffects(Material()), rpMATFXEFFECTNULL);
}

// Setting the texture a slot already holds, when the slot's reference is the last one, must
// not destroy it on the way.
TEST_F(MatFXDataTest, ResettingTheHeldTextureKeepsItAlive) {
  const RpMatFXMaterialFlags aeTypes[] = {rpMATFXEFFECTENVMAP, rpMATFXEFFECTDUAL, rpMATFXEFFECTBUMPMAP};
  for (RpMatFXMaterialFlags eType : aeTypes) {
    // Made directly and not through the fixture's Texture, so that no dictionary or list holds a
    // further reference and the slot's can really become the last.
    RwRaster* pRaster = RwRasterCreate(2, 2, 32, static_cast<RwInt32>(rwRASTERTYPETEXTURE) | rwRASTERFORMAT8888);
    RwTexture* pOnly = RwTextureCreate(pRaster);
    RwTextureSetName(pOnly, "only");
    RpMaterial* pHolder = Material();
    RpMatFXMaterialSetEffects(pHolder, eType);
    // The three setters share one signature, so the same sequence runs on an environment, a dual
    // and a bump slot.
    RpMaterial* (*pfnSet)(RpMaterial*, RwTexture*) =
        eType == rpMATFXEFFECTENVMAP ? RpMatFXMaterialSetEnvMapTexture
        : eType == rpMATFXEFFECTDUAL ? RpMatFXMaterialSetDualTexture
                                     : RpMatFXMaterialSetBumpMapTexture;
    ASSERT_NE(pfnSet(pHolder, pOnly), nullptr);
    RwTextureDestroy(pOnly);  // the slot's reference is the last
    // The count is 1 here. A setter that let go of the old texture first would take it to 0 and
    // destroy the very texture it is about to store, so the new reference has to be added before
    // the old one is dropped.
    ASSERT_NE(pfnSet(pHolder, pOnly), nullptr);
    EXPECT_EQ(pOnly->iRefCount, 1) << eType;
    // Reads through the pointer, which is only meaningful if the texture is still alive.
    EXPECT_STREQ(pOnly->szName, "only");
  }
}

// Cloning must give the copy its own record with its own texture references, so that destroying
// the copy leaves the original's textures as they were. Frames are carried over as plain pointers:
// both materials name the same one.
TEST_F(MatFXDataTest, CopiedMaterialHoldsItsOwnReferences) {
  Dictionary();
  RwTexture* pBase = Texture("base", 8, 0xFF808080);
  RwTexture* pBump = Texture("bump", 8, 0xFF404040);
  RpMaterial* pFrom = Material(pBase);
  RpMatFXMaterialSetEffects(pFrom, rpMATFXEFFECTBUMPENVMAP);
  RwFrame* pFrame = RwFrameCreate();
  RpMatFXMaterialSetupBumpMap(pFrom, pBump, pFrame, 3.0f);
  RpMatFXMaterialSetupEnvMap(pFrom, pBase, pFrame, FALSE, 0.25f);
  RwTexture* pBumped = RpMatFXMaterialGetBumpMapBumpedTexture(pFrom);
  // Counted after the source material is complete, so the clone's share shows as exactly one more.
  const RwInt32 iBumpedRefs = pBumped->iRefCount;
  RpMaterial* pCopy = RpMaterialClone(pFrom);
  ASSERT_NE(pCopy, nullptr);
  apMaterials.push_back(pCopy);
  const RpMatFXMaterialData* pA = RpMatFXMaterialGetData(pFrom);
  const RpMatFXMaterialData* pB = RpMatFXMaterialGetData(pCopy);
  ASSERT_NE(pB, nullptr);
  // Two records at different addresses. A shared one would be released twice, once with each
  // material.
  EXPECT_NE(pA, pB);
  EXPECT_EQ(pB->uEffectType, static_cast<RwUInt32>(rpMATFXEFFECTBUMPENVMAP));
  EXPECT_EQ(pB->asEffects[0].sBump.pBumpedTexture, pBumped);
  EXPECT_EQ(pB->asEffects[0].sBump.fInvBumpWidth, pA->asEffects[0].sBump.fInvBumpWidth) << "the same texel offset";
  EXPECT_EQ(pB->asEffects[0].sBump.fCoefficient, 3.0f);
  EXPECT_EQ(pB->asEffects[0].sBump.pFrame, pFrame);
  EXPECT_EQ(pB->asEffects[1].sEnv.pFrame, pFrame);
  EXPECT_EQ(pB->asEffects[1].sEnv.fCoefficient, 0.25f);
  EXPECT_EQ(pBumped->iRefCount, iBumpedRefs + 1);
  RpMaterialDestroy(pCopy);
  // The copy was destroyed by hand just above, so its pointer must leave the list as well.
  apMaterials.pop_back();
  EXPECT_EQ(pBumped->iRefCount, iBumpedRefs);
  RwFrameDestroy(pFrame);
}

// Sends a material of each type through its chunk and compares the records slot by slot. Textures
// are expected back as the same pointers, because the reader finds them by name in the dictionary
// that still holds them.
TEST_F(MatFXDataTest, EveryEffectKindRoundTripsThroughTheMaterialChunk) {
  Dictionary();
  RwTexture* pBase = Texture("base", 8, 0xFF808080);
  RwTexture* pOther = Texture("other", 8, 0x80FF0000);
  RpMaterial* pPlain = Material(pBase);
  // The size without effects is the yardstick: the materials below use the same base texture, so
  // any further bytes come from the effects sub-chunk.
  std::vector<RwUInt8> aPlain;
  RpMaterial* pPlainRead = RoundTrip(pPlain, &aPlain);
  ASSERT_NE(pPlainRead, nullptr);
  EXPECT_EQ(RpMatFXMaterialGetEffects(pPlainRead), rpMATFXEFFECTNULL);
  EXPECT_EQ(RpMatFXMaterialGetData(pPlainRead), nullptr) << "a material without effects writes no sub-chunk";

  RpMaterial* pBump = Material(pBase);
  RpMatFXMaterialSetEffects(pBump, rpMATFXEFFECTBUMPMAP);
  RpMatFXMaterialSetupBumpMap(pBump, pOther, nullptr, 1.5f);
  RpMaterial* pEnv = Material(pBase);
  RpMatFXMaterialSetEffects(pEnv, rpMATFXEFFECTENVMAP);
  RpMatFXMaterialSetupEnvMap(pEnv, pOther, nullptr, TRUE, 0.75f);
  RpMaterial* pBoth = Material(pBase);
  RpMatFXMaterialSetEffects(pBoth, rpMATFXEFFECTBUMPENVMAP);
  RpMatFXMaterialSetupBumpMap(pBoth, pOther, nullptr, 0.5f);
  RpMatFXMaterialSetupEnvMap(pBoth, pOther, nullptr, FALSE, 0.25f);
  RpMaterial* pDual = Material(pBase);
  RpMatFXMaterialSetEffects(pDual, rpMATFXEFFECTDUAL);
  // 9 and 3 differ from the 5, 6 that setting the type leaves behind, so blend modes lost on the
  // way would show.
  RpMatFXMaterialSetupDualTexture(pDual, pOther, 9, 3);
  for (RpMaterial* pFrom : {pBump, pEnv, pBoth, pDual}) {
    std::vector<RwUInt8> aBytes;
    RpMaterial* pRead = RoundTrip(pFrom, &aBytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_GT(aBytes.size(), aPlain.size());
    const RpMatFXMaterialData* pA = RpMatFXMaterialGetData(pFrom);
    const RpMatFXMaterialData* pB = RpMatFXMaterialGetData(pRead);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(pB->uEffectType, pA->uEffectType);
    // Both slots are compared, the empty ones too, so a record that lands in the wrong slot is
    // caught.
    for (int i = 0; i < 2; ++i) {
      const RpMatFXEffect& a = pA->asEffects[i];
      const RpMatFXEffect& b = pB->asEffects[i];
      // Stops the test on a mismatch, because the kind decides which of the slot's members may be
      // read below.
      ASSERT_EQ(b.uKind, a.uKind) << pA->uEffectType;
      if (a.uKind == rpMATFXEFFECTBUMPMAP) {
        EXPECT_EQ(b.sBump.pTexture, a.sBump.pTexture);
        EXPECT_EQ(b.sBump.pBumpedTexture, a.sBump.pBumpedTexture) << "found again in the dictionary";
        // Exact comparison is right here: the coefficient is stored and loaded as it is, not
        // computed again.
        EXPECT_EQ(b.sBump.fCoefficient, a.sBump.fCoefficient);
        EXPECT_EQ(b.sBump.fInvBumpWidth, a.sBump.fInvBumpWidth);
      } else if (a.uKind == rpMATFXEFFECTENVMAP) {
        EXPECT_EQ(b.sEnv.pTexture, a.sEnv.pTexture);
        EXPECT_EQ(b.sEnv.fCoefficient, a.sEnv.fCoefficient);
        EXPECT_EQ(b.sEnv.uUseSurfaceAlpha, a.sEnv.uUseSurfaceAlpha);
        EXPECT_EQ(b.sEnv.pFrame, nullptr) << "frames are not saved";
      } else if (a.uKind == rpMATFXEFFECTDUAL) {
        EXPECT_EQ(b.sDual.pTexture, a.sDual.pTexture);
        EXPECT_EQ(b.sDual.iSrcBlend, 9);
        EXPECT_EQ(b.sDual.iDstBlend, 3);
      }
    }
  }
}

// Loads materials whose textures have gone since they were saved. A missing bumped texture can be
// made again from its two sources, while a missing environment map just leaves its slot without a
// texture.
TEST_F(MatFXDataTest, MissingTexturesOnLoad) {
  Dictionary();
  RwTexture* pBase = Texture("xyz", 4, 0xFF808080);
  RwTexture* pBump = Texture("ab", 4, 0xFF404040);
  RwTexture* pGone = Texture("gone", 4, 0xFF404040);
  RpMaterial* pBumpMaterial = Material(pBase);
  RpMatFXMaterialSetEffects(pBumpMaterial, rpMATFXEFFECTBUMPMAP);
  RpMatFXMaterialSetupBumpMap(pBumpMaterial, pBump, nullptr, 1.0f);
  RwTexture* pOldBumped = RpMatFXMaterialGetBumpMapBumpedTexture(pBumpMaterial);
  RpMaterial* pEnvMaterial = Material(pBase);
  RpMatFXMaterialSetEffects(pEnvMaterial, rpMATFXEFFECTENVMAP);
  RpMatFXMaterialSetupEnvMap(pEnvMaterial, pGone, nullptr, FALSE, 1.0f);
  std::vector<RwUInt8> aBump, aEnv;
  // The bytes must be taken while the textures are still in the dictionary; the removal below then
  // changes only what a later read can find.
  RoundTrip(pBumpMaterial, &aBump);
  RoundTrip(pEnvMaterial, &aEnv);
  // Both the bumped texture and "gone" leave the dictionary (and have no image file).
  RwTexDictionaryRemoveTexture(pOldBumped);
  RwTexDictionaryRemoveTexture(pGone);

  RpMaterial* pRebuilt = ReadMaterial(aBump);
  ASSERT_NE(pRebuilt, nullptr);
  RwTexture* pNewBumped = RpMatFXMaterialGetBumpMapBumpedTexture(pRebuilt);
  ASSERT_NE(pNewBumped, nullptr) << "built again from the base and bump textures";
  // The old texture is still held by the first material, so its address cannot have been reused,
  // and a different pointer really means a new texture.
  EXPECT_NE(pNewBumped, pOldBumped);
  EXPECT_STREQ(pNewBumped->szName, "xaybz");
  EXPECT_EQ(RpMatFXMaterialGetBumpMapTexture(pRebuilt), pBump);

  RpMaterial* pWithout = ReadMaterial(aEnv);
  ASSERT_NE(pWithout, nullptr) << "a missing texture does not fail the model";
  EXPECT_EQ(RpMatFXMaterialGetEffects(pWithout), rpMATFXEFFECTENVMAP);
  EXPECT_EQ(RpMatFXMaterialGetEnvMapTexture(pWithout), nullptr);
  // The rest of the record is kept when its texture is not found.
  EXPECT_EQ(RpMatFXMaterialGetEnvMapCoefficient(pWithout), 1.0f);
  // The dictionary's own reference went with the removal; the fixture's and the first
  // material's stay.
  RwTextureDestroy(pOldBumped);
  RwTextureDestroy(pGone);
}

// Feeds hand-made payloads to the callback. A payload must have a type from 1 to 4, records that
// suit that type, and a length that the records use up exactly.
TEST_F(MatFXDataTest, BadMaterialSubChunksFailTheRead) {
  // A texture chunk of a texture the reader cannot take apart: its struct is no struct.
  std::vector<RwUInt8> aBadTexture;
  // The outer header announces 16 bytes: an inner header of 12 and its 4 bytes of data. The sizes
  // are right, so only the inner id, an extension where a struct is expected, can make the read
  // fail.
  MatFXPutWord(&aBadTexture, rwID_TEXTURE);
  MatFXPutWord(&aBadTexture, 16);
  MatFXPutWord(&aBadTexture, RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD));
  MatFXPutWord(&aBadTexture, rwID_EXTENSION);
  MatFXPutWord(&aBadTexture, 4);
  MatFXPutWord(&aBadTexture, RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD));
  MatFXPutWord(&aBadTexture, 0);
  // Lays out a payload word by word: the type, the kind of slot 0 with its record if it is dual,
  // the kind of slot 1, then surplus zero bytes. Dual(4, 4, 0, 0) gives 4, 4, 5, 6, 0, 0, or 24
  // bytes, where the fifth word says that no texture follows.
  const auto Dual = [](RwUInt32 uType, RwUInt32 uSlot0Kind, RwUInt32 uSlot1Kind, RwUInt32 uExtra) {
    std::vector<RwUInt8> a;
    MatFXPutWord(&a, uType);
    MatFXPutWord(&a, uSlot0Kind);
    if (uSlot0Kind == rpMATFXEFFECTDUAL) {
      MatFXPutWord(&a, 5);
      MatFXPutWord(&a, 6);
      MatFXPutWord(&a, 0);
    }
    MatFXPutWord(&a, uSlot1Kind);
    for (RwUInt32 i = 0; i < uExtra; ++i) a.push_back(0);
    return a;
  };
  std::vector<RwUInt8> aBadChunk = Dual(4, 4, 0, 0);
  // Cuts the last two words, the texture flag and the kind of slot 1, leaving 16 bytes. A flag of
  // 1, the broken texture chunk and a new kind word then take their place.
  aBadChunk.resize(aBadChunk.size() - 8);
  MatFXPutWord(&aBadChunk, 1);
  aBadChunk.insert(aBadChunk.end(), aBadTexture.begin(), aBadTexture.end());
  MatFXPutWord(&aBadChunk, 0);
  std::vector<RwUInt8> aCut = Dual(4, 4, 0, 0);
  // Three words are left: the type, the kind and the first blend mode. The record breaks off
  // before the second.
  aCut.resize(12);
  const struct {
    const char* pszWhat;
    std::vector<RwUInt8> aPayload;
    bool bRead;
  } asCases[] = {
      {"dual as written", Dual(4, 4, 0, 0), true},
      {"an unknown kind in the empty slot reads nothing more", Dual(4, 4, 7, 0), true},
      {"type 0", Dual(0, 0, 0, 0), false},
      {"type 5", Dual(5, 4, 0, 0), false},
      {"bytes past the records", Dual(4, 4, 0, 4), false},
      {"a record of a kind the type has no slot for", Dual(4, 4, 2, 0), false},
      {"cut inside a record", aCut, false},
      {"a texture chunk that fails to read", aBadChunk, false},
  };
  for (const auto& c : asCases) {
    // A new material for each case, so nothing from an earlier read, failed or not, can carry
    // over.
    RpMaterial* pInto = Material();
    EXPECT_EQ(ReadPayload(pInto, c.aPayload), c.bRead) << c.pszWhat;
  }
}

// Atomics and world sectors store just one flag word and share the size and write callbacks, with
// the plugin offset telling the two apart. Reading the flag must do the whole job of enabling
// effects, including putting the effects pipeline on the object.
TEST_F(MatFXDataTest, AtomicAndSectorFlagsRoundTrip) {
  RpWorld* pWorld = World(rpGEOMETRYPRELIT);
  RpAtomic* pAtomic = AtomicOf(ClumpOf(TexturedQuad(Material(), rpGEOMETRYTEXTURED)));
  auto* pSector = reinterpret_cast<RpWorldSector*>(pWorld->pRootSector);
  // Hides the object's type behind void*, so one loop can serve both; the lambdas cast back before
  // they ask.
  struct Object {
    void* pObject;
    RwInt32 iOffset;
    RwStream* (*pfnRead)(RwStream*, RwInt32, void*, RwInt32, RwInt32);
    RwBool (*pfnQuery)(void*);
    RxPipeline* pPipeline;
    // Points at the object's own pipeline field, so the loop sees what the read callback stored
    // there.
    RxPipeline** ppField;
  } asObjects[] = {
      {pAtomic, g_sMatFXState.atomicOffset, MatFXAtomicStreamRead,
       [](void* p) { return RpMatFXAtomicQueryEffects(static_cast<RpAtomic*>(p)); },
       RpMatFXGetD3D8Pipeline(rpMATFXD3D8ATOMICPIPELINE), &pAtomic->pPipeline},
      {pSector, g_sMatFXState.sectorOffset, MatFXSectorStreamRead,
       [](void* p) { return RpMatFXWorldSectorQueryEffects(static_cast<RpWorldSector*>(p)); },
       RpMatFXGetD3D8Pipeline(rpMATFXD3D8WORLDSECTORPIPELINE), &pSector->pPipeline},
  };
  for (const Object& o : asObjects) {
    ASSERT_NE(o.pPipeline, nullptr);
    // Must be asked before the read below turns the effects on. A size of 0 means the object gets
    // no sub-chunk.
    EXPECT_EQ(MatFXFlagStreamGetSize(o.pObject, o.iOffset, 4), 0) << "nothing written without effects";
    EXPECT_FALSE(o.pfnQuery(o.pObject));
    std::vector<RwUInt8> aPayload;
    MatFXPutWord(&aPayload, 1);
    RwMemory sIn = {aPayload.data(), 4};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
    ASSERT_NE(o.pfnRead(pStream, 4, o.pObject, o.iOffset, 4), nullptr);
    RwStreamClose(pStream, nullptr);
    EXPECT_TRUE(o.pfnQuery(o.pObject));
    // The flag alone would not change how the object is drawn; the pipeline has to be set with it.
    EXPECT_EQ(*o.ppField, o.pPipeline);
    EXPECT_EQ(MatFXFlagStreamGetSize(o.pObject, o.iOffset, 4), 4);
    RwMemory sOut = {nullptr, 0};
    pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    ASSERT_NE(MatFXFlagStreamWrite(pStream, 4, o.pObject, o.iOffset, 4), nullptr);
    RwStreamClose(pStream, &sOut);
    ASSERT_EQ(sOut.uLength, 4u);
    EXPECT_EQ(std::memcmp(sOut.pStart, aPayload.data(), 4), 0);
    RwFree(sOut.pStart);
    // A flag word cut short fails.
    pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
    // The stream still holds all 4 bytes; it is the stated length of 2 that makes the callback
    // refuse.
    EXPECT_EQ(o.pfnRead(pStream, 2, o.pObject, o.iOffset, 4), nullptr);
    RwStreamClose(pStream, nullptr);
  }
  // The clone is made after the loop has enabled effects on the atomic, so it shows that the flag
  // is copied too.
  RpAtomic* pClone = RpAtomicClone(pAtomic);
  ASSERT_NE(pClone, nullptr);
  EXPECT_TRUE(RpMatFXAtomicQueryEffects(pClone));
  RpAtomicDestroy(pClone);
}

}  // namespace
