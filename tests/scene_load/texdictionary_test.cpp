// The scene's texture dictionary loader: a dictionary chunk when the file has one, else the
// platform-independent dictionary, over the engine's recording stand-in device.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/src/rwcore.h"
#include "lib/scene/scene.h"
#include "tests/engine_plcore/engine_fixture.h"
#include "tests/engine_src/standin_device.h"
#include "tools/datagen/datagen.h"

namespace {

class TexDictionaryLoadTest : public StartedEngine {
 protected:
  void SetUp() override {
    StartedEngine::SetUp();
    standin_device::Install();
    standin_device::Get().iMipLevels = 8;
  }
};

TEST_F(TexDictionaryLoadTest, NativeDictionaryFirstThenPlatformIndependent) {
  // A file with a native dictionary of one texture, "sightscreen".
  RwTexDictionary* pMade = RwTexDictionaryCreate();
  RwTexture* pTexture = RwTextureCreate(RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE));
  RwTextureSetName(pTexture, "sightscreen");
  RwTexDictionaryAddTexture(pMade, pTexture);
  RwStream* pOut = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, "native.txd");
  ASSERT_NE(pOut, nullptr);
  ASSERT_NE(RwTexDictionaryStreamWrite(pMade, pOut), nullptr);
  RwStreamClose(pOut, nullptr);
  RwTexDictionaryDestroy(pMade);

  RwTexDictionary* pNative = engineLoadTexDictionary("native.txd");
  ASSERT_NE(pNative, nullptr);
  EXPECT_NE(RwTexDictionaryFindNamedTexture(pNative, "sightscreen"), nullptr);
  RwTexDictionaryDestroy(pNative);

  ASSERT_EQ(DgGenerateCovers("."), 1);
  RwTexDictionary* pCovers = engineLoadTexDictionary("Covers\\covers_pc.txd");
  ASSERT_NE(pCovers, nullptr);
  EXPECT_NE(RwTexDictionaryFindNamedTexture(pCovers, "covers"), nullptr);
  RwTexDictionaryDestroy(pCovers);

  EXPECT_EQ(engineLoadTexDictionary("Covers\\missing.txd"), nullptr);
  // A broken native dictionary is not read as anything else.
  standin_device::Get().iFailSlot = rwSTANDARD_NATIVETEXTUREREAD;
  EXPECT_EQ(engineLoadTexDictionary("native.txd"), nullptr);
}

}  // namespace
